// The editor's whole documents: set and written streams, document, template and text files, a
// new or emptied document, search, replace and the building operations.
#include "richtext/editor/FormatEditor.h"

#include "EngineTestSupport.h"
#include "FileTestSupport.h"
#include "KillSupport.h"
#include "ObjectTestSupport.h"
#include "UiTestSupport.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/UndoOperator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A document of two paragraphs, the second word bold, as a stream.
QByteArray LessonStream(TEditorInfo** out = nullptr)
{
    // Static so that the pointer given out through out outlives the call. The next call replaces
    // the document and ends the one before, so a caller must be done with its pointer by then.
    static std::unique_ptr<TEditorInfo> doc;
    doc = NewDocument();
    SetText(*doc, u"Hello bold\r\nworld");
    // A copy of the first format, so the new entry differs in caBold alone and entry 0 stays
    // plain.
    TCharFormat bold = doc->Fonts().GetFormatItem(0)->Format();
    bold.ftAttr |= caBold;
    const int id = doc->Fonts().AddFontFormat(bold);
    // "Hello " takes indexes 0 to 5, so 6 to 9 are the four letters of "bold". The format buffer
    // runs beside the text with one byte a character, which is why the id is narrowed to a byte.
    for (std::uint32_t i = 6; i < 10; ++i)
        BufferOf(*doc).FormatBuffer()[i] = std::uint8_t(id);
    if (out)
        *out = doc.get();
    return doc->EditorBuffer().GetData();
}

// The file closes when f goes out of scope, so the bytes are written out before a caller opens the
// returned path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// A file that will not open reads as empty, so a missing one shows up as a failed comparison with
// the expected bytes.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers every message box that opens with Button, noting each text it showed.
class TMessageAnswer {
public:
    // A modal box runs its own event loop while the calling code waits, so a timer ticking every 5
    // ms still fires and can press the button from there. The object has to exist before the call
    // that opens the box. The lambda holds this, and its connection ends with FTimer, a member of
    // the same object.
    explicit TMessageAnswer(QMessageBox::StandardButton Button, const QString& Shot = {})
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this, Button, Shot] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks also come while no box is open; the cast then gives null, as it does for a
            // modal widget of another kind, and the tick does nothing.
            if (!box || !box->isVisible())
                return;
            // Noted before the click, which closes the box. Button has to be one the box offers:
            // otherwise nothing is pressed, the box stays open and the next tick notes the same
            // text again.
            Texts << box->text();
            if (!Shot.isEmpty())
                SaveShot(box->grab().toImage(), Shot);
            if (QAbstractButton* b = box->button(Button))
                b->click();
        });
        FTimer.start();
    }

    QStringList Texts;

private:
    QTimer FTimer;
};

class FormatEditorDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        Editor.OnFormatChanged = [this](QObject*) { ++FormatChanges; };
        Editor.show();
    }

    TEditorProcessor& E() { return Editor.Engine(); }
    // toString makes a copy, so a text kept from here can still be compared after later edits have
    // changed the buffer.
    QString Text() { return E().EditorBuffer().Text().toString(); }

    TFormatEditor Editor;
    int FormatChanges { 0 };
};

TEST_F(FormatEditorDocuments, SetDataLoadsAndStartsFresh)
{
    // This first load is ground to dirty: caret, selection, highlight and an undo entry are set on
    // it so that the second load has something to reset.
    EXPECT_TRUE(Editor.SetData(BytesOf(LessonStream())));
    E().Caret().SetPosition(8);
    E().SetSelText(2, 5);
    E().SetHighlight(1, 3, false);
    E().SetUndoing(false);
    Editor.UndoObj().List.push_back(std::make_unique<TUndoInfo>());
    // Zeroed here so that the single change expected below belongs to the second load alone.
    FormatChanges = 0;

    EXPECT_TRUE(Editor.SetData(BytesOf(LessonStream())));
    EXPECT_EQ(Text(), u"Hello bold\r\nworld");
    // Index 7 is the "o" of "bold", and the bold format was added as entry 1, after the default 0.
    EXPECT_EQ(E().FormatAt(7), 1);
    EXPECT_EQ(E().eiIndex(), 0u);
    EXPECT_FALSE(E().eiSelecting());
    EXPECT_EQ(E().eiHighStart(), E().eiHighEnd());
    EXPECT_FALSE(Editor.IsModified());
    EXPECT_EQ(Editor.UndoObj().Count(), 0);
    EXPECT_EQ(FormatChanges, 1);
    // Two paragraphs need at least two lines; wrapping in a narrow window may add more.
    EXPECT_GE(E().Lines().Count(), 2);

    // An undo snapshot being restored keeps the undo list.
    Editor.UndoObj().List.push_back(std::make_unique<TUndoInfo>());
    E().SetUndoing(true);
    EXPECT_TRUE(Editor.SetData(BytesOf(LessonStream())));
    EXPECT_EQ(Editor.UndoObj().Count(), 1);
    E().SetUndoing(false);

    // The stream written back is the one read.
    QByteArray written;
    QBuffer sink(&written);
    sink.open(QIODevice::WriteOnly);
    // Two bytes already in the sink show that the stream starts at the device's current position
    // and that the returned count covers the stream alone. mid(2) drops them again before the
    // stream is read back.
    sink.write("xy");
    const std::uint32_t n = Editor.SaveDataToStream(sink);
    EXPECT_EQ(qint64(n), written.size() - 2);
    TFormatEditor other;
    EXPECT_TRUE(other.SetData(BytesOf(written.mid(2))));
    EXPECT_EQ(other.Engine().EditorBuffer().Text(), u"Hello bold\r\nworld");
    EXPECT_EQ(other.Engine().FormatAt(7), 1);
}

TEST_F(FormatEditorDocuments, AStreamThatDoesNotReadWholeLeavesTheUsersWork)
{
    EXPECT_TRUE(Editor.SetData(BytesOf(LessonStream())));
    // Caret 5 is right behind "Hello", so the unsaved work reads "Hello unsaved bold" and differs
    // from what any reload of the lesson would give.
    Editor.SetCaretIndex(5);
    Editor.TypeText(QStringLiteral(" unsaved"), -1);
    ASSERT_TRUE(Editor.IsModified());
    const QString work = Text();
    EXPECT_FALSE(Editor.SetData(BytesOf(LessonStream().left(40))));
    EXPECT_EQ(Text(), work);
    EXPECT_TRUE(Editor.IsModified()) << "the work is still there to save";
    EXPECT_FALSE(Editor.LoadMessage().isEmpty());
    // A load that succeeds also clears the message left by the failed one.
    EXPECT_TRUE(Editor.SetData(BytesOf(LessonStream())));
    EXPECT_TRUE(Editor.LoadMessage().isEmpty());
}

TEST_F(FormatEditorDocuments, LoadDocumentReadsAsksOrRefuses)
{
    QTemporaryDir dir;
    const QString lesson = WriteFile(dir, QStringLiteral("lesson.etf"), LessonStream());
    // Read as UTF-16: "hi", a lone LF, "yo", a stray object mark, a line of 10 letters.
    const QByteArray utf16 = QByteArray("h\0i\0\n\0y\0o\0\x01\0\r\0", 14) + QByteArray("a\0", 2).repeated(10);
    // The length is given because the zero bytes would end a plain literal. The 7 units before the
    // letters lose the mark, and the lone LF and lone CR each grow to CR LF, so 17 units come out
    // as 18 characters.
    const QString text = WriteFile(dir, QStringLiteral("notes.txt"), utf16);
    const QString header = WriteFile(dir, QStringLiteral("short.etf"), LessonStream().left(23));
    const QString before = QStringLiteral("before");
    const QString invalid = QStringLiteral("Invalid file format.\nDo you want to load it as a text file?");
    struct Case {
        const char* name;
        QString file;
        QMessageBox::StandardButton answer;
        bool result;
        QString text;
        QStringList messages;
        // A text file loaded has the default tables.
        int formats;
    } cases[] = {
        { "a document", lesson, QMessageBox::Yes, true, QStringLiteral("Hello bold\r\nworld"), {}, 2 },
        { "a missing file", dir.filePath(QStringLiteral("none.etf")), QMessageBox::Yes, false, before, {}, 2 },
        { "no more than the header", header, QMessageBox::Yes, false, before, {}, 2 },
        { "a text file, read as text", text, QMessageBox::Yes, true, QStringLiteral("hi\r\nyo\r\naaaaaaaaaa"), { invalid }, 1 },
        { "a text file, refused", text, QMessageBox::No, false, before, { invalid }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the lesson's two fonts with its text swapped for "before". A
        // refused load therefore shows "before" and 2 formats, while a text file that was read
        // shows 1, and no case leans on the one before it.
        EXPECT_TRUE(Editor.SetData(BytesOf(LessonStream())));
        BufferOf(Editor.Engine()).Clear();
        BufferOf(Editor.Engine()).InsertChar(before, 0, 0);
        // Made anew for each case, so Texts holds only the questions of this load.
        TMessageAnswer answer(c.answer);
        EXPECT_EQ(bool(Editor.LoadDocument(c.file)), c.result);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(answer.Texts, c.messages);
        EXPECT_EQ(E().Fonts().Count(), c.formats);
    }
}

TEST(FormatEditorDocumentsShots, TheQuestionBeforeATextFileLoads)
{
    QTemporaryDir dir;
    // Forty bytes are longer than the cut file that is refused without a word in the test above,
    // so this load gets as far as the question.
    const QString text = WriteFile(dir, QStringLiteral("notes.txt"), QByteArray(40, 'a'));
    TFormatEditor editor;
    editor.show();
    TMessageAnswer answer(QMessageBox::No, QStringLiteral("editor-load-text-question"));
    EXPECT_FALSE(editor.LoadDocument(text));
    ASSERT_EQ(answer.Texts.size(), 1);
}

TEST_F(FormatEditorDocuments, LoadTextFileKeepsTheModifiedFlag)
{
    QTemporaryDir dir;
    const QString text = WriteFile(dir, QStringLiteral("a.txt"), QByteArray("a\0b\0", 4));
    EXPECT_TRUE(Editor.SetData(BytesOf(LessonStream())));
    // Set by hand because the load is expected to leave the flag as it finds it, unlike SetData,
    // which clears it.
    Editor.DoChanged();
    E().SetSelText(1, 3);
    EXPECT_TRUE(Editor.LoadTextFile(text));
    EXPECT_EQ(Text(), u"ab");
    EXPECT_TRUE(Editor.IsModified());
    EXPECT_FALSE(E().eiSelecting());
    EXPECT_EQ(E().eiIndex(), 0u);
    EXPECT_EQ(Editor.DefFontID(), 0);
    EXPECT_FALSE(Editor.LoadTextFile(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_EQ(Text(), u"ab");
}

TEST_F(FormatEditorDocuments, SaveDocumentWritesAStreamEvenOfAnEmptyDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.etf"));
    // An untouched document would be unmodified anyway; marking it first lets the check below see
    // that saving clears the flag.
    Editor.DoChanged();
    ASSERT_TRUE(Editor.SaveDocument(path));
    EXPECT_FALSE(Editor.IsModified());
    const QByteArray bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 23);
    // The version is the first two bytes, low byte first: 34 12 in hex reads as 0x1234. The casts
    // to unsigned keep a byte above 0x7F from spreading its sign over the other half.
    EXPECT_TRUE(TEditorBuffer::ValidVersion(std::uint16_t(std::uint8_t(bytes[0]) | std::uint8_t(bytes[1]) << 8)));
    TFormatEditor other;
    EXPECT_TRUE(other.LoadDocument(path));
    EXPECT_EQ(other.Engine().TextLength(), 0u);

    // A folder that does not exist: nothing written, still modified.
    Editor.DoChanged();
    EXPECT_FALSE(Editor.SaveDocument(dir.filePath(QStringLiteral("no/such/folder.etf"))));
    EXPECT_TRUE(Editor.IsModified());
}

TEST_F(FormatEditorDocuments, SavedDocumentIsOldOrNewAfterAKillOrAFullDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.etf"));
    // An empty document serves as the old file. Both expected contents are made in memory first,
    // so the file on disk can be compared byte for byte with each.
    TFormatEditor old;
    QByteArray oldFile;
    {
        QBuffer b(&oldFile);
        b.open(QIODevice::WriteOnly);
        old.SaveDataToStream(b);
    }
    EXPECT_TRUE(Editor.SetData(BytesOf(LessonStream())));
    QByteArray newFile;
    {
        QBuffer b(&newFile);
        b.open(QIODevice::WriteOnly);
        Editor.SaveDataToStream(b);
    }
    // The old file is the starting point, the save over it is the step to be interrupted, and the
    // last lambda looks at what is left. The save confirms only after SaveDocument has returned
    // true.
    const int kills = WalkKills([&] { ASSERT_TRUE(old.SaveDocument(path)); },
        [&](const TConfirm& confirm) {
            if (Editor.SaveDocument(path))
                confirm(1);
        },
        [&](const TKillRun& run) {
            const QByteArray now = ReadFile(path);
            EXPECT_TRUE(now == oldFile || now == newFile);
            // Either content is accepted while the save has not reported success; once it has, the
            // old one would mean lost work.
            if (run.Confirmed == 1)
                EXPECT_EQ(now, newFile);
            // The list has to hold this one name, so a working file left beside it under a visible
            // name fails the check.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("lesson.etf") });
        });
    EXPECT_GE(kills, 2) << "a write and the rename";

    ASSERT_TRUE(old.SaveDocument(path));
    // The limit below is one byte short of the new file. The old one has to be smaller than the
    // new, so that it fits under the limit and only the new content does not.
    ASSERT_LT(oldFile.size(), newFile.size());
    Editor.DoChanged();
    {
        FileSizeLimit full(rlim_t(newFile.size() - 1));
        EXPECT_FALSE(Editor.SaveDocument(path));
    }
    EXPECT_TRUE(Editor.IsModified());
    EXPECT_EQ(ReadFile(path), oldFile);
}

TEST_F(FormatEditorDocuments, NewDocumentAndClearEmptyAllButATemplate)
{
    for (const bool clear : { false, true }) {
        for (const TEditorDocumentType type : { dtNormal, dtUseTemplate }) {
            SCOPED_TRACE(::testing::Message() << (clear ? "Clear" : "NewDocument") << " type " << int(type));
            // Loaded as a normal document in each round, so both types begin with the same two
            // fonts and only the emptying is done under the type being tried.
            Editor.SetDocumentType(dtNormal);
            EXPECT_TRUE(Editor.SetData(BytesOf(LessonStream())));
            Editor.SetDocumentType(type);
            E().SetSelText(1, 4);
            Editor.DoChanged();
            Editor.UndoObj().List.push_back(std::make_unique<TUndoInfo>());
            FormatChanges = 0;
            if (clear)
                Editor.Clear();
            else
                Editor.NewDocument();
            EXPECT_EQ(E().TextLength(), 0u);
            EXPECT_FALSE(E().eiSelecting());
            EXPECT_EQ(E().eiIndex(), 0u);
            EXPECT_FALSE(Editor.IsModified());
            EXPECT_EQ(FormatChanges, 1);
            // A document that uses a template keeps the template's fonts when emptied; a normal
            // one falls back to the single default.
            EXPECT_EQ(E().Fonts().Count(), type == dtUseTemplate ? 2 : 1);
            EXPECT_EQ(E().Lines().Count(), 1);
            if (!clear)
                EXPECT_EQ(Editor.UndoObj().Count(), 0);
        }
    }
}

TEST_F(FormatEditorDocuments, TemplatesGiveTheirTablesOrLeaveTheDocument)
{
    TEditorInfo* source = nullptr;
    // Called for the document behind the stream, which is changed further and written out again
    // below. LessonStream must not be called again while source is in use.
    LessonStream(&source);
    TParaFormat centred = source->Paragraphs().GetFormatItem(0)->Format();
    centred.ptBefore = 6;
    source->Paragraphs().AddParaFormat(centred);
    // Set before GetData so that the written stream carries the template type.
    source->SetEditorType(dtTemplate);
    QTemporaryDir dir;
    const QString itf = WriteFile(dir, QStringLiteral("lesson.itf"), source->EditorBuffer().GetData());
    const QString bad = WriteFile(dir, QStringLiteral("bad.itf"), QByteArray(40, 'x'));

    Editor.NewDocument();
    EXPECT_FALSE(Editor.LoadTemplate(bad));
    EXPECT_EQ(E().Paragraphs().Count(), 1);
    EXPECT_TRUE(Editor.LoadTemplate(itf));
    EXPECT_EQ(E().Fonts().Count(), 2);
    EXPECT_EQ(E().Paragraphs().Count(), 2);
    const QByteArray block = ReadFile(itf);
    TFormatEditor other;
    EXPECT_FALSE(other.LoadTemplateFromBuffer(BytesOf(block.left(30))));
    EXPECT_TRUE(other.LoadTemplateFromBuffer(BytesOf(block)));
    EXPECT_EQ(other.Engine().Paragraphs().Count(), 2);
}

TEST_F(FormatEditorDocuments, GetTextIsClampedToTheText)
{
    EXPECT_TRUE(Editor.SetData(BytesOf(LessonStream())));
    // The text has 10 + 2 + 5 = 17 characters, the break counting as two. A request for 100 from
    // 12 is cut to the 5 that remain, and one starting at 17 gives nothing.
    const int n = int(E().TextLength());
    struct Case {
        int start, len;
        const char16_t* text;
    } cases[] = {
        { 0, n, u"Hello bold\r\nworld" },
        { 6, 4, u"bold" },
        { 12, 100, u"world" },
        { 3, 0, u"" },
        { 3, -2, u"" },
        { n, 1, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << ", " << c.len);
        EXPECT_EQ(Editor.GetText(c.start, c.len), QString::fromUtf16(c.text));
    }
}

TEST_F(FormatEditorDocuments, EveryObjectKindIsEditedSavedAndReloadedUnchanged)
{
    InstallGlyphTable();
    auto doc = NewDocument();
    AddEveryKind(*doc);
    EXPECT_TRUE(Editor.SetData(BytesOf(doc->EditorBuffer().GetData())));
    ASSERT_EQ(E().Objects().Count(), 6);

    // Typing before the objects, replacing after them, a format over them all, a deletion.
    Editor.SetCaretIndex(0);
    Editor.TypeText(QStringLiteral("Now "), -1);
    E().SetSelText(0, 0);
    // The empty selection set just before keeps the one left by typing or loading out of the
    // search; the returned 1 is the number of places replaced.
    EXPECT_EQ(Editor.ReplaceAll(QStringLiteral("end"), -1, QStringLiteral("the end"), nullptr, 0), 1);
    TCharFormat bold = E().Fonts().GetFormatItem(0)->Format();
    bold.ftAttr |= caBold;
    E().SetSelText(0, E().TextLength());
    Editor.ReplaceWith(QString(), &bold);
    Editor.DeleteRange(4, 5);
    const QString text = Text();
    // Three marks stand for six objects, so text and object count are checked apart: losing an
    // object that has no mark would not show in the text.
    ASSERT_EQ(text.count(QChar(chObject)), 3);
    ASSERT_EQ(E().Objects().Count(), 6);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("every kind.etf"));
    ASSERT_TRUE(Editor.SaveDocument(path));
    TFormatEditor back;
    ASSERT_TRUE(back.LoadDocument(path));
    TEditorProcessor& b = back.Engine();
    EXPECT_EQ(b.EditorBuffer().Text(), text);
    EXPECT_EQ(FormatsOf(b), FormatsOf(E()));
    ASSERT_EQ(b.Objects().Count(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TObjectItem* want = E().Objects().GetObject(i);
        const TObjectItem* got = b.Objects().GetObject(i);
        EXPECT_EQ(Stored(got->Info), Stored(want->Info));
    }
    // The link over "kind" moved with its text.
    ASSERT_NE(E().Links().HyperLinkAt(11), nullptr);
    EXPECT_NE(b.Links().HyperLinkAt(11), nullptr);
    // The reloaded document writes the very stream it was read from.
    EXPECT_EQ(back.GetData(), Editor.GetData());
    // The file is also compared with the stream of the reloaded document, which ties the bytes on
    // disk to both editors and not just the two editors to each other.
    EXPECT_EQ(ReadFile(path), [&] {
        QByteArray bytes;
        QBuffer sink(&bytes);
        sink.open(QIODevice::WriteOnly);
        back.SaveDataToStream(sink);
        return bytes;
    }());
}

} // namespace
