#pragma once
// Small dictionaries whose entries are real documents in the screens' formats: a paragraph of
// runs each, built on the dictionary templates.

#include "DictTable.h"
#include "DictTemplates.h"
#include "LessonText.h"

#include "richtext/engine/EditorInfo.h"

#include <QRectF>

#include <utility>
#include <vector>

struct TRun {
    const char* Text;
    std::uint8_t Format;
};
struct TPara {
    std::uint8_t Para;
    std::vector<TRun> Runs;
};

// The document of the paragraphs, packed as a "Meanings" memo holds it.
inline QByteArray EntryDocument(int item, const std::vector<TPara>& paras)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    BuildDictTemplate(doc, item);
    doc.eiEditorType = dtUseTemplate;
    TDocumentText t(doc);
    for (const TPara& p : paras) {
        t.Paragraph(p.Para);
        for (const TRun& r : p.Runs)
            t.Run(QString::fromUtf8(r.Text), r.Format);
    }
    t.Finish();
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    return doc.eiBuffers->SaveToStream(&buffer) ? PackDocument(stream) : QByteArray();
}

inline TDictRecord DocEntry(int item, const char* word, const std::vector<TPara>& paras, std::uint8_t ord = 0,
    std::int32_t sound = 0, std::uint32_t attributes = 0)
{
    TDictRecord r;
    r.Word = QString::fromUtf8(word);
    r.Ord = ord;
    r.SoundPos = sound;
    r.Attributes = attributes;
    r.Meanings = EntryDocument(item, paras);
    return r;
}
