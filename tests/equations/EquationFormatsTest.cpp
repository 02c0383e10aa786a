/*
 * Checks how an equation row is written and read back as text, binary stream, binary buffer and
 * .eqf file. A number in the text form is a three-digit length followed by that many characters,
 * so 97 is 00297, and strings use the same prefix. The binary forms are built from 32-bit
 * little-endian words. A file is 26 header bytes, 136 bytes with the font record, then the buffer
 * form. Tests either write a row, read it into a fresh TEquation and compare EquationTree dumps,
 * or feed in hand-built data to pin exact layouts and failures.
 */
#include "EquationTestSupport.h"

#include "equations/EQSimpleItems.h"
#include "equations/EQSymbolChar.h"
#include "equations/Equation.h"
#include "equations/EquationTree.h"
#include "foundation/ByteStream.h"

#include "FileTestSupport.h"
#include "KillSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

using eq_test::BufferForm;
using eq_test::StreamForm;
using eq_test::TextForm;
using eq_test::TextRun;

namespace {

// Lays the words out one after another in 32 bits, low byte first. A trailing 'y' thus becomes 79
// 00 00 00, which is one UTF-16 character and two zero bytes.
QByteArray Bytes(std::initializer_list<std::int32_t> words)
{
    TByteWriter w;
    for (std::int32_t v : words)
        w.i32(v);
    return w.take();
}

// A row of every kind of running text, with values off their defaults.
void FillRow(TEquation& row)
{
    // This run ends up holding U+2013 and U+2019 in place of the hyphen and the apostrophe; the
    // round-trip test searches the tree for them.
    row.Add(TextRun(QStringLiteral("a-b'c")));
    auto sup = std::make_unique<TEQSimpleSuperscript>();
    sup->Add(TextRun(QStringLiteral("2")));
    row.Add(std::move(sup));
    auto sub = std::make_unique<TEQSimpleSubscript>();
    sub->Add(TextRun(QStringLiteral("i")));
    row.Add(std::move(sub));
    auto sym = std::make_unique<TEQSymbolChar>();
    sym->SetCharCode(97);
    sym->SetColor(0x0000FF);
    row.Add(std::move(sym));
    auto vec = std::make_unique<TEQSimpleVectorEx>();
    vec->SetStyle(2);
    vec->SetSuper(1);
    vec->Add(TextRun(QStringLiteral("v")));
    vec->Add1(TextRun(QStringLiteral("n")));
    row.Add(std::move(vec));
    auto hat = std::make_unique<TEQSimpleAngleEx>();
    hat->Add(TextRun(QStringLiteral("x")));
    row.Add(std::move(hat));
    auto box = std::make_unique<TEQSimpleRect>();
    box->SetStyle(1);
    // The first two characters lie above 255, so the text form has to write them as references,
    // U+0111 as &#273#.
    box->Add(TextRun(QString::fromUtf16(u"\u0111\u1ED3ng")));
    box->SetTextColor(0x123456);
    row.Add(std::move(box));
    // Left at their defaults, these two still count as text runs: with the seven TextRun elements
    // above they make the nine that the buffer size check expects.
    row.Add(std::make_unique<TEQSimpleValue>());
    row.Add(std::make_unique<TEQSimpleAngle>());
}

} // namespace

TEST(EquationFormats, TheExamplesOfTheFormats)
{
    TEquation row;
    row.Add(TextRun(QStringLiteral("x")));
    // Read in fours: 0011 is one element, 0011 is kind 1, 0010 and 0010 are the two colours, and
    // 001x is a string of length 1.
    EXPECT_EQ(TextForm(row), QStringLiteral("0011001100100010001x"));

    // Row count 4, kind 4, colours and version word 12, then 8 for the character count, one UTF-16
    // character and two spare bytes. That makes 28, and GetSize adds the 136 bytes in front of the
    // equation: 164.
    EXPECT_EQ(row.GetObjectSize(), 4u + 4 + 12 + 8);
    EXPECT_EQ(row.GetSize(), 164u);
    const QByteArray block = row.SaveToBuffer(QFont(QStringLiteral("Times New Roman"), 12));
    ASSERT_EQ(block.size(), 164);
    // The words are the row count, kind, two colours, version marker and number of characters. The
    // text takes two bytes, and the last two zeros are the spare bytes at the end of the block.
    QByteArray buffer = Bytes({ 1, 1, 0, 0, 141072, 1 });
    buffer += QByteArray("x\0\0\0", 4);
    EXPECT_EQ(block.mid(136), buffer);

    // Writing the buffer form marked the element as of the current version.
    QByteArray stream = Bytes({ 1, 1, 0, 0, 0x00020000, 4 });
    // The stream counts the string in bytes and includes two zero bytes after the text, so its
    // count word is 4 where the buffer has 1.
    stream += QByteArray("x\0\0\0", 4);
    EXPECT_EQ(StreamForm(row), stream);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.eqf"));
    ASSERT_TRUE(row.SaveToFile(file, QFont(QStringLiteral("Arial"), 14)));
    // 26 header bytes and the 164-byte block.
    EXPECT_EQ(QFileInfo(file).size(), 190);
    TEquation back;
    QFont font;
    ASSERT_TRUE(back.LoadFromFile(file, &font));
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_EQ(EquationTree(back), EquationTree(row));
}

TEST(EquationFormats, AnEmptyTextRunIsAZeroCountAndItsFileReloads)
{
    TEquation row;
    row.Add(TextRun({}));
    // Row count, kind, colours with version word, and a zero length. An empty string stores no
    // terminator, unlike the 4 bytes written for x.
    EXPECT_EQ(StreamForm(row).size(), 4 + 4 + 12 + 4);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("empty.eqf"));
    ASSERT_TRUE(row.SaveToFile(file, QFont()));
    TEquation back;
    // The font pointer may be null when the caller has no use for the stored font.
    EXPECT_TRUE(back.LoadFromFile(file, nullptr));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0)->GetExpression(), QString());
}

// The word after the two colours tells the layouts apart. If it is 141072 it is the marker and the
// character count follows; in the old record the 1 found there is the count itself.
TEST(EquationFormats, OldBufferRecordsHaveNoVersionMarker)
{
    struct Case {
        const char* Name;
        QByteArray Data;
        std::uint32_t Version;
    };
    const Case cases[] = {
        { "current", Bytes({ 1, 1, 5, 6, 141072, 1, 'y' }), EquationVersion },
        // Without the marker the third word is already the character count.
        { "old", Bytes({ 1, 1, 5, 6, 1, 'y' }), EquationOldVersion },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TEquation row;
        TByteReader in(c.Data);
        ASSERT_TRUE(row.LoadItems(in));
        ASSERT_EQ(row.Count(), 1);
        EXPECT_EQ(row.Items(0)->Version(), c.Version);
        EXPECT_EQ(row.Items(0)->Color(), 5u);
        EXPECT_EQ(row.Items(0)->TextColor(), 6u);
        EXPECT_EQ(row.Items(0)->GetExpression(), QStringLiteral("y"));
    }
}

// A stored count below the kind's own leaves the remaining rows empty, and a larger one adds rows:
// 1 gives two rows with the second empty, 3 gives three.
TEST(EquationFormats, StoredRowCountsAddOrLeaveRows)
{
    struct Case {
        std::int32_t Stored;
        int Rows;
        bool SecondEmpty;
    };
    // The vector accent has two rows.
    for (const Case& c : { Case { 3, 3, false }, Case { 1, 2, true }, Case { 2, 2, false } }) {
        SCOPED_TRACE(c.Stored);
        // One element, kind 39, two zero colours, then the row count under test.
        QString text = QStringLiteral("0011") + QStringLiteral("00239") + QStringLiteral("00100010")
            + QStringLiteral("001") + QString::number(c.Stored);
        for (int i = 0; i < c.Stored; ++i)
            text += QStringLiteral("0011001100100010001") + QChar(u'a' + i);
        // The kind's two own numbers, 1 and 0, stand after its rows. They are found in the right
        // place only if all stored rows were consumed, which the index check confirms.
        text += QStringLiteral("0011") + QStringLiteral("0010");
        TEquation row;
        int index = 0;
        ASSERT_TRUE(row.ImportFrom(text, index)) << row.LastError().Text.toStdString();
        EXPECT_EQ(index, text.size());
        ASSERT_EQ(row.Count(), 1);
        EXPECT_EQ(row.Items(0)->Count(), c.Rows);
        EXPECT_EQ(row.Items(0)->Items(1)->Count() == 0, c.SecondEmpty);
    }
}

TEST(EquationFormats, EveryKindRoundTripsInEveryForm)
{
    TEquation row;
    FillRow(row);
    const QString tree = EquationTree(row);
    // The three symbols of the box's text and the run's substitutions survive every form.
    EXPECT_TRUE(tree.contains(QString::fromUtf16(u"\"a\u2013b\u2019c\""))) << tree.toStdString();

    {
        SCOPED_TRACE("stream");
        TEquation back;
        const QByteArray stream = StreamForm(row);
        TByteReader in(stream);
        ASSERT_TRUE(back.Read(in));
        // Leftover bytes would mean that something was written and not read, which a matching tree
        // alone might not show.
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(EquationTree(back), tree);
    }
    {
        SCOPED_TRACE("buffer");
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSize(20);
        font.setBold(true);
        const QByteArray block = row.SaveToBuffer(font);
        // Two spare bytes for each of the nine text runs.
        EXPECT_EQ(block.size() - 136 - BufferForm(row).size(), 2 * 9);
        TEquation back;
        QFont read;
        ASSERT_TRUE(back.LoadFromBuffer(std::as_bytes(std::span(block.constData(), std::size_t(block.size()))), &read));
        EXPECT_EQ(EquationTree(back), tree);
        EXPECT_TRUE(read.bold());
        EXPECT_EQ(read.pointSize(), 20);
    }
    {
        SCOPED_TRACE("text");
        TEquation back;
        const QString text = TextForm(row);
        int index = 0;
        ASSERT_TRUE(back.ImportFrom(text, index));
        // The text form does not carry the box's style.
        QString expected = tree;
        // Box style 1 comes back as 0, and the rest of the tree has to match unchanged.
        expected.replace(QStringLiteral("44 TEQSimpleRect colour=000000 text=123456 fields: 1"),
            QStringLiteral("44 TEQSimpleRect colour=000000 text=123456 fields: 0"));
        EXPECT_EQ(EquationTree(back), expected);
    }
}

TEST(EquationFormats, ReadOnlyCodesBecomeTheirCurrentKind)
{
    // A symbol stored as 42 and a vector accent stored as 13 write 10 and 39.
    const QString text = QStringLiteral("0012") + QStringLiteral("00242") + QStringLiteral("00100010")
        + QStringLiteral("00297") + QStringLiteral("00216") + QStringLiteral("0011") + QStringLiteral("00213")
        + QStringLiteral("00100010") + QStringLiteral("0012") + QStringLiteral("0010") + QStringLiteral("0010")
        + QStringLiteral("0011") + QStringLiteral("0010");
    // Broken down, the text holds two elements: kind 42 with zero colours and the numbers 97, 16
    // and 1, then kind 13 with zero colours, two empty rows and the numbers 1 and 0.
    TEquation row;
    int index = 0;
    ASSERT_TRUE(row.ImportFrom(text, index)) << row.LastError().Text.toStdString();
    ASSERT_EQ(row.Count(), 2);
    EXPECT_EQ(row.Items(0)->ItemStyle(), 10);
    EXPECT_EQ(static_cast<TEQSymbolChar*>(row.Items(0))->CharID(), 40);
    EXPECT_EQ(row.Items(1)->ItemStyle(), 39);
    const QString written = TextForm(row);
    EXPECT_TRUE(written.startsWith(QStringLiteral("001200210")));
    // 16 and 1 are the symbol's last numbers, so the 39 directly after them is the kind of the
    // second element.
    EXPECT_TRUE(written.contains(QStringLiteral("00216" "0011" "00239")));
}

TEST(EquationFormats, TextFormKeepsHyphensAndStreamFormSubstitutes)
{
    TEquation row;
    // The import does not append after this run: Items(0) below already shows the imported text.
    auto run = std::make_unique<TEQSimpleExpression>();
    row.Add(std::move(run));
    // Text form of a run holding "-'" as typed, with a character above 255.
    const QString text = QStringLiteral("0011001100100010") + QStringLiteral("009-'&#8364#");
    // The length 9 counts the encoded characters, two plain ones and the seven of &#8364#, not the
    // three characters they decode to.
    int index = 0;
    ASSERT_TRUE(row.ImportFrom(text, index));
    EXPECT_EQ(row.Items(0)->GetExpression(), QString::fromUtf16(u"-'\u20AC"));
    TEquation back;
    const QByteArray stream = StreamForm(row);
    TByteReader in(stream);
    ASSERT_TRUE(back.Read(in));
    // The stream round trip is where - becomes U+2013 and ' becomes U+2019, while U+20AC passes
    // unchanged. Importing text makes no such replacement.
    EXPECT_EQ(back.Items(0)->GetExpression(), QString::fromUtf16(u"\u2013\u2019\u20AC"));
    EXPECT_TRUE(TextForm(back).endsWith(QStringLiteral("&#8211#&#8217#&#8364#")));
}

TEST(EquationFormats, TextRunsLongerThanTheTextFormHoldsAreCut)
{
    TEquation row;
    row.Add(TextRun(QString(1000, u'w')));
    TEquation back;
    const QString text = TextForm(row);
    int index = 0;
    ASSERT_TRUE(back.ImportFrom(text, index));
    // The length prefix has three digits, so 999 is the longest string it can express and the
    // thousandth character is dropped.
    EXPECT_EQ(back.Items(0)->GetExpression(), QString(999, u'w'));
}

// A failed import returns false and sets LastError, but elements completed before the damage stay
// in the row. A caller must not take false to mean that the row is empty.
TEST(EquationFormats, DamagedDataFailsCleanlyKeepingWhatWasRead)
{
    const QString x = QStringLiteral("0011001100100010001x");
    struct Case {
        const char* Name;
        QString Text;
        int Kept;
    };
    // Each level is kind 8 with one row of one element, which opens the next level. After 300
    // levels the innermost row still announces an element that the text does not contain.
    QString deep = QStringLiteral("0011");
    for (int i = 0; i < 300; ++i)
        deep += QStringLiteral("0018") + QStringLiteral("00100010") + QStringLiteral("0011") + QStringLiteral("0011");
    // x.mid(4) drops the row count of x and leaves a bare element, so another count can go in
    // front. In the second case the length 009 asks for nine characters with one left; in the
    // fourth, 0079999999 is the seven-digit number 9999999.
    const Case cases[] = {
        { "bad string length", QStringLiteral("0012") + x.mid(4) + QStringLiteral("001100100010") + QStringLiteral("0a1y"), 1 },
        { "string past the end", QStringLiteral("0012") + x.mid(4) + QStringLiteral("001100100010") + QStringLiteral("009y"), 1 },
        { "unknown kind stops the row", QStringLiteral("0013") + x.mid(4) + QStringLiteral("00299") + x.mid(4), 1 },
        { "more elements than characters", QStringLiteral("0079999999") + x.mid(4), 0 },
        { "ends inside a number", QStringLiteral("0012") + x.mid(4) + QStringLiteral("00"), 1 },
        { "endless nesting", deep, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TEquation row;
        int index = 0;
        EXPECT_FALSE(row.ImportFrom(c.Text, index));
        EXPECT_EQ(row.Count(), c.Kept);
        EXPECT_NE(row.LastError().Code, TReadError::None);
    }
    // A number that is not decimal reads as 0.
    TEquation row;
    int index = 0;
    // 002 is a valid length, so az is consumed as the colour and the reader stays in step for the
    // rest. A damaged length such as 0a1 is fatal instead, because the start of the next field is
    // then unknown.
    ASSERT_TRUE(row.ImportFrom(QStringLiteral("00110011002az0010001x"), index));
    EXPECT_EQ(row.Items(0)->Color(), 0u);
}

TEST(EquationFormats, DamagedBinaryFormsFailCleanly)
{
    struct Case {
        const char* Name;
        QByteArray Data;
    };
    // At two bytes a character, 0x40000000 characters need 0x80000000 bytes, one more than a
    // signed 32-bit integer holds. With the count -5 the first run is empty, and the row fails on
    // its second element, which has a kind but no colours.
    const Case cases[] = {
        { "row count past the data", Bytes({ 100000 }) },
        { "string count past the data", Bytes({ 1, 1, 0, 0, 141072, 0x40000000 }) },
        { "negative string count is empty, then the data ends", Bytes({ 2, 1, 0, 0, 141072, -5, 1 }) },
        { "child rows past the data", Bytes({ 1, 8, 0, 0, 141072, 99999 }) },
        { "unknown kind", Bytes({ 1, 3000, 0, 0 }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TEquation row;
        TByteReader in(c.Data);
        EXPECT_FALSE(row.LoadItems(in));
    }
}

// When LoadFromFile returns false, both the row and the caller's font must be as they were, so
// that a caller can go on with the equation it had.
TEST(EquationFormats, EquationFilesAreCheckedBeforeTheEquationChanges)
{
    TEquation row;
    row.Add(TextRun(QStringLiteral("x")));
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.eqf"));
    ASSERT_TRUE(row.SaveToFile(good, QFont()));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    struct Case {
        const char* Name;
        QByteArray Data;
    };
    QByteArray badSignature = bytes;
    // Offset 3 lies in the signature and offset 18 in the length field, both within the 26-byte
    // header. The appended and cut cases leave that field as it was and change the file's real
    // size instead.
    badSignature[3] = 'e';
    QByteArray badLength = bytes;
    badLength[18] = char(bytes[18] + 1);
    const Case cases[] = { { "signature", badSignature }, { "length field", badLength },
        { "header only", bytes.left(26) }, { "appended bytes", bytes + "zz" }, { "cut in the font record", bytes.left(100) } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QStringLiteral("bad.eqf"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.Data);
        // Closing flushes the buffered data, so the load below sees the complete damaged file.
        out.close();
        TEquation target;
        target.Add(TextRun(QStringLiteral("kept")));
        QFont font(QStringLiteral("Untouched"));
        EXPECT_FALSE(target.LoadFromFile(path, &font));
        EXPECT_EQ(target.Count(), 1);
        EXPECT_EQ(font.family(), QStringLiteral("Untouched"));
    }
    TEquation target;
    EXPECT_FALSE(target.LoadFromFile(dir.filePath(QStringLiteral("missing.eqf")), nullptr));
    EXPECT_FALSE(row.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/x.eqf")), QFont()));
}

TEST(EquationFormats, ASaveKilledOrMetByAFullDiskLeavesTheOldFileOrTheNewOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.eqf"));
    TEquation before;
    before.Add(TextRun(QStringLiteral("old")));
    TEquation after;
    after.Add(TextRun(QString(5000, u'n')));
    // Gives the tree of the file on disk, or an empty string if it does not load, so a
    // half-written file matches neither expected tree.
    const auto tree = [&] {
        TEquation back;
        return back.LoadFromFile(path, nullptr) ? EquationTree(back) : QString();
    };
    // The first callback puts the old file in place, the second attempts the save and confirms it
    // if it succeeded, and the third inspects the disk. Both equations are accepted there because
    // a kill may come before or after the new file takes over.
    WalkKills([&] { ASSERT_TRUE(before.SaveToFile(path, QFont())); },
        [&](const TConfirm& confirm) {
            if (after.SaveToFile(path, QFont()))
                confirm(1);
        },
        [&](const TKillRun&) {
            const QString now = tree();
            EXPECT_TRUE(now == EquationTree(before) || now == EquationTree(after));
        });
    // The walk may leave either equation in the file, so the old one is saved again before the
    // full-disk check.
    ASSERT_TRUE(before.SaveToFile(path, QFont()));
    {
        // 5000 characters need 10000 bytes as UTF-16, well over the limit of 1000. The inner
        // braces end the limit before the file is read back.
        const FileSizeLimit full { 1000 };
        EXPECT_FALSE(after.SaveToFile(path, QFont()));
    }
    EXPECT_EQ(tree(), EquationTree(before));
}

TEST(EquationFormats, FontRecords)
{
    QFont f(QString(60, u'F'));
    f.setPointSizeF(12.5);
    f.setItalic(true);
    f.setUnderline(true);
    const TFontID id = FontToFontID(f);
    // The face name keeps at most 50 characters, at indexes 0 to 49, with a zero at 50, so the
    // 60-letter family is cut.
    EXPECT_EQ(id.ftFaceName[49], 'F');
    EXPECT_EQ(id.ftFaceName[50], 0);
    // The record holds whole points: 12.5 is stored as 12.
    EXPECT_EQ(id.ftSize, 12);
    EXPECT_TRUE(id.ftItalic);
    EXPECT_FALSE(id.ftBold);
    // Underline is not carried from the font into the record, and further down a flag set in the
    // record does not reach the font either.
    EXPECT_FALSE(id.ftUnderline);

    TFontID stored = TFontID::FromBytes(id.Bytes());
    stored.ftUnderline = true;
    stored.ftBold = true;
    QFont g(QStringLiteral("Other"));
    g.setStrikeOut(true);
    // The target's earlier settings do not survive: its strikeout is cleared, and the italic flag
    // arrives as an oblique style.
    SetFontIDToFont(stored, g);
    EXPECT_EQ(g.family(), QString(50, u'F'));
    EXPECT_EQ(g.pointSize(), 12);
    EXPECT_TRUE(g.bold());
    EXPECT_EQ(g.style(), QFont::StyleOblique);
    EXPECT_FALSE(g.underline());
    EXPECT_FALSE(g.strikeOut());
}

TEST(EquationFormats, TextThatLooksLikeACharacterReferenceSurvivesTheTextForm)
{
    // These texts hold all or part of a reference as plain characters. A typed &#65# must come
    // back as those five characters, where an unescaped export would be decoded to A.
    for (const QString& text : { QStringLiteral("&#65#"), QStringLiteral("a&#"), QStringLiteral("&&#38#"),
             QString::fromUtf16(u"&#8364#\u20AC") }) {
        SCOPED_TRACE(text.toStdString());
        TEquation source;
        source.Add(TextRun(text));
        QString written;
        int index = 0;
        source.ExportTo(written, index);
        TEquation back;
        // The same variable served the export, and reading has to start at the first character.
        index = 0;
        ASSERT_TRUE(back.ImportFrom(written, index));
        EXPECT_EQ(back.Items(0)->GetExpression(), text);
    }
}
