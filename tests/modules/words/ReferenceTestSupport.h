#pragma once
// The reference screens' tests: a program folder with a small English-Vietnamese dictionary (for
// the manager the screens look English words up in), the GUI resource file with the screens'
// templates and pictures, and the reference tables each test writes with contentgen's writers.

#include "DictTestSupport.h"
#include "DictTemplates.h"
#include "LessonText.h"
#include "ReferenceTables.h"

#include "imaging/DibObject.h"
#include "imaging/ResourcePackWriter.h"
#include "richtext/engine/HyperLinks.h"
#include "shell/ConfigFile.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

struct TRefRun {
    QString Text;
    std::uint8_t Format { 0 };
    // A link's target, empty for none.
    QString Link;
};

// A document of one paragraph a line, each a list of runs, on a template's formats.
class TRefDocument {
public:
    explicit TRefDocument(int item) : FDoc(nullptr, QRectF(0, 0, 600, 800)), FText(FDoc)
    {
        if (!BuildDictTemplate(FDoc, item))
            BuildReferenceTemplate(FDoc, item);
        FDoc.SetEditorType(dtUseTemplate);
    }
    TRefDocument& Line(const std::vector<TRefRun>& runs)
    {
        FText.Paragraph(0);
        for (const TRefRun& r : runs) {
            const auto start = std::int32_t(FDoc.TextLength());
            FText.Run(r.Text, r.Format);
            if (!r.Link.isEmpty())
                FDoc.Links().SetHyperLinkAt(start, std::int32_t(FDoc.TextLength()), r.Link, 0, u"");
        }
        return *this;
    }
    QByteArray Packed()
    {
        FText.Finish();
        return PackedLessonDocument(FDoc);
    }
    QString FormatText()
    {
        FText.Finish();
        return FDoc.EditorBuffer().FormatText();
    }

private:
    TEditorInfo FDoc;
    TDocumentText FText;
};

inline QByteArray Article(const QString& text, std::uint8_t format = 0)
{
    return TRefDocument(EVDicTemplateItem).Line({ { text, format, {} } }).Packed();
}

class ReferenceScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(D.Written) << qPrintable(D.Error);
        TResourcePackWriter pack;
        for (const int item : { EVDicTemplateItem })
            ASSERT_TRUE(pack.SetData(item, QStringLiteral("dic.itf"), DictTemplateData(item)));
        for (const int item : { ThesaurusTemplateItem, GrammarHintTemplateItem })
            ASSERT_TRUE(pack.SetData(item, QStringLiteral("ref.itf"), ReferenceTemplateData(item)));
        QString error;
        ASSERT_TRUE(pack.SaveToFile(Path(QStringLiteral("KyGUI.rsf")), error)) << qPrintable(error);
    }
    QString Path(const QString& name) const { return D.DataFolder() + u'/' + name; }
    void WriteVEDic(const std::vector<TVERecord>& records, std::uint16_t version)
    {
        QString error;
        ASSERT_TRUE(WriteVEDicTable(Path(QStringLiteral("VEDic.oda")), D.WorkFolder(), records, version, error))
            << qPrintable(error);
    }
    void WriteArticles(TArticleTable kind, const std::vector<TArticleRecord>& records, const QString& name)
    {
        QString error;
        ASSERT_TRUE(WriteArticleTable(Path(name), D.WorkFolder(), kind, records, error)) << qPrintable(error);
    }
    void Store(const char* key, int value)
    {
        ASSERT_TRUE(WriteConfigInt(D.Data->ConfigFilename, QString::fromLatin1(key), value));
    }
    int Stored(const char* key) { return ReadConfigInt(D.Data->ConfigFilename, QString::fromLatin1(key), -99); }

    TTestDictionary D { { Entry("cat"), Entry("house") } };
};
