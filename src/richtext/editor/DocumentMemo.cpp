#include "richtext/editor/DocumentMemo.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "richtext/engine/AbstractFormatEditor.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>

namespace {

std::span<const std::byte> BytesOf(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

void LoadOrClear(TAbstractFormatEditor* editor, const QByteArray& document)
{
    if (document.isEmpty())
        editor->Clear();
    else
        editor->SetData(BytesOf(document));
}

} // namespace

void LoadEditorFromMemo(TODFObj* todf, int Num, TAbstractFormatEditor* editor, const QString& AName)
{
    if (!editor)
        return;
    TODFFile* table = MemoTableAt(todf, Num);
    if (!table) {
        editor->Clear();
        return;
    }
    const TMemoField field = table->GetFm(AName);
    if (field.mfSize == 0 || (field.mfStyle != msFmtText && field.mfStyle != msData && field.mfStyle != msCFText)) {
        editor->Clear();
        return;
    }
    std::uint32_t size = 0;
    const QByteArray bytes = table->ReadFromMemo(AName, size);
    if (bytes.isEmpty()) {
        editor->Clear();
        return;
    }
    // A packed memo that does not inflate must not leave the previous record's document shown.
    LoadOrClear(editor, field.mfStyle == msFmtText ? bytes : ZDecompressBuffer(bytes));
}

bool SaveEditorToMemo(TODFObj* todf, int Num, TAbstractFormatEditor* editor, const QString& AName)
{
    if (!editor || editor->TextLength() <= 0)
        return false;
    TODFFile* table = MemoTableAt(todf, Num);
    if (!table)
        return false;
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    if (editor->SaveDataToStream(buffer) == 0 || stream.isEmpty())
        return false;
    const QByteArray packed = ZCompressBuffer(stream);
    if (packed.isEmpty())
        return false;
    return table->SaveToMemo(AName, packed, msCFText) == 0;
}

void LoadEditorFromPackedBuffer(const void* source, std::uint32_t size, TAbstractFormatEditor* editor)
{
    if (!editor)
        return;
    if (!source || size == 0) {
        editor->Clear();
        return;
    }
    const QByteArray copy(static_cast<const char*>(source), qsizetype(size));
    LoadOrClear(editor, ZDecompressBuffer(copy));
}

void LoadEditorFromPackedStream(QIODevice* stream, std::uint32_t size, TAbstractFormatEditor* view)
{
    if (!view)
        return;
    if (!stream) {
        view->Clear();
        return;
    }
    // A size beyond what a file or buffer holds must not be allocated in full before reading.
    const qint64 want = stream->isSequential() ? qint64(size) : std::min(qint64(size), stream->bytesAvailable());
    LoadOrClear(view, ZDecompressBuffer(stream->read(want)));
}
