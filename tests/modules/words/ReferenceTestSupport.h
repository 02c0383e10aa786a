#pragma once
// The reference screens' tests: a program folder with a small English-Vietnamese dictionary (for
// the manager the screens look English words up in), the GUI resource file with the screens'
// templates and pictures, and the reference tables each test writes with contentgen's writers.

#include "DictTestSupport.h"
#include "DictTemplates.h"
#include "WordReferences.h"

#include "imaging/DibObject.h"
#include "imaging/ResourcePackWriter.h"
#include "shell/ConfigFile.h"


#include <gtest/gtest.h>

#include <utility>
#include <vector>

// An article of one paragraph a line, each a list of runs in their formats.
using TRefLine = std::vector<std::pair<QString, std::uint8_t>>;
inline TReferenceArticle& Lines(TReferenceArticle& a, const std::vector<TRefLine>& lines)
{
    for (const TRefLine& line : lines) {
        a.Paragraph(0);
        for (const auto& [text, format] : line)
            a.Run(text, format);
    }
    return a;
}

inline QByteArray Article(const QString& text, std::uint8_t format = 0)
{
    TReferenceArticle a(EVDicTemplateItem);
    return Lines(a, { { { text, format } } }).Packed();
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
        const Result<void> saved = pack.SaveToFile(Path(QStringLiteral("KyGUI.rsf")));
        ASSERT_TRUE(saved) << qPrintable(saved.error().Text);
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
