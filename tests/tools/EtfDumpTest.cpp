/*
 * Checks etfdump on one small document that holds text, a floating text box and a link. Lesson
 * builds it in memory, and it reaches the tool as a saved file, as raw stream bytes or inside a
 * table's memo. The expected lines repeat the values set in Lesson, so a change there has to be
 * followed in the tests. A refused input must give status 1 and a reason on the error output.
 */
#include "ToolRunSupport.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/TextObject.h"

#include <QFile>
#include <QGuiApplication>
#include <QRectF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Tool()
{
    return QStringLiteral(ETFDUMP_PATH);
}

// "a<b>" and a floating text box, with a link over "a".
std::unique_ptr<TEditorInfo> Lesson()
{
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static like the application itself. A later call to Lesson in the same process reuses
    // the one application.
    static int argc = 1;
    static char name[] = "etfdump_test";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
    auto doc = std::make_unique<TEditorInfo>(nullptr, QRectF(0, 0, 600, 800));
    doc->ReplaceRange(0, 0, u"a<b>\r\nc", 0);
    TObjectInfo rec;
    rec.oiWidth = 100;
    rec.oiHeight = 40;
    doc->Objects().Add(std::make_unique<TTextObject>(doc.get(), 1, rec, TTextInfo {}, QStringLiteral("Mẹo\thay")));
    doc->Links().SetHyperLinkAt(0, 1, u"http://example.org", 2, u"");
    return doc;
}

QByteArray Stream(TEditorInfo& doc)
{
    // The last byte of GetData is left off. The memo test shows that etfdump reads what remains as
    // a complete document.
    QByteArray data = doc.EditorBuffer().GetData();
    data.chop(1);
    return data;
}

TEST(EtfDump, PrintsADocumentOneItemALine)
{
    QTemporaryDir dir;
    auto doc = Lesson();
    const QString file = dir.filePath(QStringLiteral("lesson.etf"));
    ASSERT_TRUE(doc->EditorBuffer().SaveToFile(file));
    const TRun run = RunTool(Tool(), { file });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    // The output ends in a newline, and skipping empty parts keeps that from counting as a seventh
    // line. The six are stream, font, paragraph, text, object and link.
    const QStringList lines = QString::fromUtf8(run.Out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << run.Out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("stream id=0x0701 kind=document layout=current text=16 ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" fonts=1 paras=1 offset=829 objects=1 links=1")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("font 0 Font(Fontname:Times New Roman;")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("para 0 ")));
    // The angle brackets typed in the text come out as marks of their own, so they cannot be
    // mistaken for the font and paragraph tags around them.
    EXPECT_EQ(lines[3], QStringLiteral("text <f0>a</>b<\\\\><p0:0>c<e0:0>"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("object 0 style=9 textbox id=1 name= size=100x40 below=0 data=118 ")));
    // The tab in the box's text is printed as a backslash and a t, which keeps the object on one
    // line.
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" text=Mẹo\\thay")));
    EXPECT_EQ(lines[5], QStringLiteral("link 0 start=0 end=1 data=2 target=http://example.org"));

    doc->SetEditorType(dtTemplate);
    ASSERT_TRUE(doc->EditorBuffer().SaveToFile(file));
    const TRun templ = RunTool(Tool(), { file });
    ASSERT_EQ(templ.Status, 0);
    EXPECT_TRUE(templ.Out.startsWith("stream id=0x0703 kind=template"));
    // The leading newline ties the search to the start of a line; a bare "text" could also match a
    // field inside another line.
    EXPECT_FALSE(templ.Out.contains("\ntext ")) << "a template holds formats only";
}

TEST(EtfDump, SaysWhyAStreamIsDamaged)
{
    QTemporaryDir dir;
    auto doc = Lesson();
    QByteArray data = Stream(*doc);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* why;
    };
    // Writing to the copy detaches it, so data stays whole for the "cut short" case.
    QByteArray wrongId = data;
    wrongId[1] = 0x09;
    // The cut works because the stream is longer than 900 bytes. With a shorter lesson, left(900)
    // would return it whole and the case would no longer test damage.
    const Case cases[] = {
        { "cut short", data.left(900), "runs past the data" },
        { "not a stream", wrongId, "is no document stream" },
        { "tiny", QByteArray("etf"), "23-byte header" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing writes out what QFile still buffers, before the tool opens the same file.
        f.close();
        const TRun run = RunTool(Tool(), { file });
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(run.Err.contains(c.why)) << run.Err.toStdString();
    }
    EXPECT_EQ(RunTool(Tool(), {}).Status, 2);
}

TEST(EtfDump, ReadsALessonFromATableMemo)
{
    QTemporaryDir dir;
    auto doc = Lesson();
    const QString path = dir.filePath(QStringLiteral("Lessons.odf"));
    {
        // The table lives in this block so that it is closed before etfdump opens it.
        auto structure = std::make_unique<TODFStructure>();
        structure->Add(ftMemo, u"Content", 0, 0);
        structure->UpdatePosition();
        auto table = TODFFile::CreateNew(path, std::move(structure));
        ASSERT_EQ(table->State(), 0);
        ASSERT_TRUE(table->AppendBlank());
        // Record 1 holds the stream compressed and record 2 holds it as it is, each under its own
        // memo kind. Record 3 holds plain words, which must be refused even though the memo itself
        // can be read.
        ASSERT_EQ(table->SaveToMemo(u"Content", ZCompressBuffer(Stream(*doc)), msCFText), 0);
        ASSERT_TRUE(table->AppendBlank());
        ASSERT_EQ(table->SaveToMemo(u"Content", Stream(*doc), msFmtText), 0);
        ASSERT_TRUE(table->AppendBlank());
        ASSERT_EQ(table->SaveToMemo(u"Content", QByteArray("words"), msUnicode), 0);
        ASSERT_TRUE(table->Flush());
    }
    for (const char* record : { "1", "2" }) {
        const TRun run = RunTool(Tool(), { path, QString::fromLatin1(record), QStringLiteral("Content") });
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        // The link is the last line of a dump, so finding it shows that the stream was read to its
        // end.
        EXPECT_TRUE(run.Out.contains("\nlink 0 start=0 end=1 "));
    }
    const TRun text = RunTool(Tool(), { path, QStringLiteral("3"), QStringLiteral("Content") });
    EXPECT_EQ(text.Status, 1);
    EXPECT_TRUE(text.Err.contains("holds no document"));
    // The table has three records, so 4 is past its end.
    EXPECT_EQ(RunTool(Tool(), { path, QStringLiteral("4"), QStringLiteral("Content") }).Status, 1);
}

} // namespace
