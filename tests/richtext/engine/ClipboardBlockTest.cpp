/*
 * Checks how a selection travels over the clipboard, as the editor's own binary block and as the
 * plain text beside it. Source() supplies a document with coloured text and three objects;
 * GetClipboardBlock or CopyToClipboard turns a range of it into a block, and InsertDataFrom or
 * PasteFromClipboard puts that into another document. Format bytes are indexes into a document's
 * tables, or object ids at object marks, so a paste has to translate them for the target. A
 * damaged block inserts nothing, and PasteFromClipboard then falls back to the text.
 */
#include "ObjectTestSupport.h"

#include "foundation/ByteStream.h"
#include "richtext/engine/DocumentStream.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

std::uint32_t U32At(const QByteArray& b, int at)
{
    return LoadU32(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
}

// "Every <kind>: ..." with "kind" in red, and a document of its own defaults.
std::unique_ptr<TEditorInfo> Source()
{
    // "kind" stands at positions 7 to 10, behind the seven characters of "Every <". One format
    // byte belongs to each character, so these four bytes are set to the index of the red format.
    auto doc = NewDocument();
    AddEveryKind(*doc);
    TCharFormat red = doc->Fonts().GetFormatItem(0)->Format();
    red.ftColor = 0x0000FF;
    const int r = doc->Fonts().SearchFont(red);
    for (int i = 7; i < 11; ++i)
        BufferOf(*doc).FormatBuffer()[i] = std::uint8_t(r);
    return doc;
}

TEST(ClipboardBlock, HoldsTheSelectionWithTheWholeTables)
{
    auto doc = Source();
    // The end is given before the start: the range may come either way round, and the paste tests
    // use 7, 19 for the same characters.
    const QByteArray block = doc->EditorBuffer().GetClipboardBlock(19, 7); // "kind>: \x01 \x01 \x01"
    const std::uint32_t n = 12;
    EXPECT_EQ(LoadU16(reinterpret_cast<const std::uint8_t*>(block.constData())), 1793);
    // Two bytes for each of the 12 characters and two for the terminator, 26 in all. The format
    // bytes below are one per character and have no terminator.
    EXPECT_EQ(U32At(block, 2), 2 * n + 2);
    EXPECT_EQ(U32At(block, 6), n);
    // The header takes 23 bytes and the two character formats 84 each. Black and red are both
    // there because the tables are stored whole.
    EXPECT_EQ(U32At(block, 14), 23u + 2 * 84 + 722);
    EXPECT_EQ(U32At(block, 18), 3u) << "the picture, the sound and the equation";
    EXPECT_EQ(block[22], 0);
    std::uint32_t objects = 0;
    for (int id = 1; id <= 3; ++id)
        objects += doc->Objects().FindObjectByID(std::uint8_t(id))->GetDataSize();
    // The parts follow in this order: header, tables, text with its terminator, objects, format
    // bytes.
    EXPECT_EQ(std::uint32_t(block.size()), 23 + 2 * 84 + 722 + 2 * n + 2 + objects + n);
    // The last 12 bytes are the formats. The first four belong to "kind" and hold 1, the index of
    // red in the source's table.
    EXPECT_EQ(block.right(int(n)).left(4), QByteArray(4, '\x01')) << "the format bytes as they stand";
}

TEST(ClipboardBlock, PastedTextKeepsItsFormatsAndObjects)
{
    auto from = Source();
    const QByteArray block = from->EditorBuffer().GetClipboardBlock(7, 19);

    auto to = NewDocument();
    SetText(*to, u"[]");
    TCharFormat blue = to->Fonts().GetFormatItem(0)->Format();
    blue.ftColor = 0xFF0000;
    // Blue is given to "]" in a table of its own, so a paste that copied the block's indexes
    // unchanged would show the wrong colour.
    BufferOf(*to).FormatBuffer()[1] = std::uint8_t(to->Fonts().SearchFont(blue));
    // This sound already has id 1, which an object in the block has too. The pasted one has to get
    // another id.
    to->Objects().Add(std::make_unique<TSoundObject>(to.get(), 1, TObjectInfo {}, std::span<const std::byte> {}));
    to->Caret().SetPosition(1);
    const Result<std::uint32_t> pasted = BufferOf(*to).InsertDataFrom(BytesOf(block));
    ASSERT_TRUE(pasted);
    ASSERT_EQ(*pasted, 12u);
    EXPECT_EQ(TextOf(*to), QString::fromUtf16(u"[kind>: \x01 \x01 \x01]"));
    const std::uint8_t* f = to->FormatBuffer();
    EXPECT_EQ(to->Fonts().GetFormatItem(f[1])->Format().ftColor, 0x0000FFu) << "the pasted red";
    EXPECT_EQ(to->Fonts().GetFormatItem(f[5])->Format().ftColor, 0u);
    EXPECT_EQ(to->Fonts().GetFormatItem(f[13])->Format().ftColor, 0xFF0000u) << "the character after keeps its blue";
    EXPECT_EQ(to->Objects().Count(), 4);
    // The object marks are at 8, 10 and 12 of the joined text. At a mark the format byte is the
    // object's id, not a format index.
    for (int at : { 8, 10, 12 }) {
        TObjectItem* obj = to->Objects().FindObjectByID(f[at]);
        ASSERT_NE(obj, nullptr);
        // Pasted objects have to belong to the target, since the source document may be destroyed
        // first.
        EXPECT_EQ(obj->EditorInfo, to.get());
    }
    EXPECT_EQ(to->Objects().FindObjectByID(f[8])->Style(), osPicture);
    EXPECT_NE(f[8], 1) << "a new id beside the document's own object";

    auto plain = NewDocument();
    plain->Caret().SetPosition(99); // beyond the text: pasted at its end
    const Result<std::uint32_t> atEnd = BufferOf(*plain).InsertDataFrom(BytesOf(block));
    ASSERT_TRUE(atEnd);
    EXPECT_EQ(*atEnd, 12u);
    EXPECT_EQ(plain->TextLength(), 12u);
}

TEST(ClipboardBlock, BlocksThatDoNotHoldWhatTheySayInsertNothing)
{
    auto from = Source();
    const QByteArray good = from->EditorBuffer().GetClipboardBlock(0, 23);
    // The offset at which the text begins. The case with the object's data adds 48 for the text, 2
    // * 23 + 2, to reach the first object's record and writes a size of 1 MiB into it.
    const int tables = 23 + 2 * 84 + 722;
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
    };
    // Each patch breaks one promise of an otherwise good block: its identifier, a size or count in
    // the header, an object's size, or the length of the whole.
    const Case cases[] = {
        { "a template's identifier", [](QByteArray& b) { b[0] = 0x03; } },
        { "an old identifier", [](QByteArray& b) { b[1] = 0x06; } },
        { "a text size of 0", [](QByteArray& b) { StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + 2, 0); } },
        { "characters past the block", [](QByteArray& b) { StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + 2, 1u << 30); } },
        { "tables past the block", [](QByteArray& b) { b[12] = 90; } },
        { "objects past the block", [](QByteArray& b) { b[18] = 9; } },
        { "format bytes cut off", [](QByteArray& b) { b.chop(1); } },
        { "an object's data cut", [tables](QByteArray& b) { StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + tables + 48 + 136, 1u << 20); } },
        { "shorter than a header", [](QByteArray& b) { b.truncate(20); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray block = good;
        c.patch(block);
        auto to = NewDocument();
        SetText(*to, u"keep");
        // The refusal has to come before the first change, so text and objects are checked as well
        // as the result.
        EXPECT_FALSE(BufferOf(*to).InsertDataFrom(BytesOf(block)));
        EXPECT_EQ(TextOf(*to), u"keep");
        EXPECT_EQ(to->Objects().Count(), 0);
    }
}

TEST(ClipboardBlock, StrayTerminatorsAndBreaksBecomeBlanks)
{
    // A block another program made: "a", U+0000, "b", a CR without its LF, "x", an LF alone.
    TDocumentHeader h;
    // Six characters of two bytes and the terminator make 14; the six format bytes are counted
    // apart. Both have to match what is written below, or the block is refused for its sizes.
    h.TextBytes = 2 * 6 + 2;
    h.SectionBytes = 6;
    TByteWriter block;
    h.Write(block);
    for (char16_t c : { u'a', char16_t(0), u'b', u'\r', u'x', u'\n' })
        block.u16(c);
    block.u16(0);
    block.zeros(6);
    auto doc = NewDocument();
    SetText(*doc, u"end");
    const Result<std::uint32_t> pasted = BufferOf(*doc).InsertDataFrom(BytesOf(block.data()));
    ASSERT_TRUE(pasted);
    ASSERT_EQ(*pasted, 6u);
    // Each stray character is replaced and not removed, so the count stays 6 and the format bytes
    // still match their characters.
    EXPECT_EQ(TextOf(*doc), u"a b x end") << "the rest of the document is not cut off";
}

TEST(ClipboardPaste, PlainTextBecomesWholeParagraphs)
{
    struct Case {
        const char* name;
        QString in;
        QString out;
    };
    // Only CR followed by LF is one break, so LF CR makes two. The strings with a zero inside are
    // built with an explicit length, because they would otherwise end there.
    const Case cases[] = {
        { "LF, CR LF and their mix", QStringLiteral("a\nb\r\nc"), QStringLiteral("a\r\nb\r\nc") },
        { "a lone CR", QStringLiteral("a\rb"), QStringLiteral("a\r\nb") },
        { "LF CR is two breaks", QStringLiteral("a\n\rb"), QStringLiteral("a\r\n\r\nb") },
        { "a break at either end", QStringLiteral("\nx\r"), QStringLiteral("\r\nx\r\n") },
        { "terminators and object marks dropped", QString::fromUtf16(u"x\u0000y\u0001z", 5), QStringLiteral("xyz") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TEditorBuffer::PasteableText(c.in), c.out);
    }

    auto doc = NewDocument();
    SetText(*doc, u"[]");
    TCharFormat red = doc->Fonts().GetFormatItem(0)->Format();
    red.ftColor = 0x0000FF;
    BufferOf(*doc).FormatBuffer()[1] = std::uint8_t(doc->Fonts().SearchFont(red));
    doc->Caret().SetPosition(1);
    // The length of 8 takes in the zero written in the literal and the one that ends it. Both are
    // dropped, and the two breaks become CR LF, which leaves 7 characters.
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"a\nb\r\nc\u0000", 8));
    ASSERT_TRUE(TEditorBuffer::CanPaste());
    ASSERT_EQ(BufferOf(*doc).PasteFromClipboard(), 7u);
    EXPECT_EQ(TextOf(*doc), QStringLiteral("[a\r\nb\r\nc]"));
    EXPECT_EQ(doc->TextLength(), 9u) << "nothing after the paste is cut off";
    const std::uint8_t* f = doc->FormatBuffer();
    // a, b and c stand at 1, 4 and 7, and "]" with its red format has moved from 1 to 8.
    for (int at : { 1, 4, 7 })
        EXPECT_EQ(f[at], f[8]) << "the format of the character at the caret, at " << at;
    EXPECT_NE(f[8], 0);
    // The two bytes of a break describe the paragraph, its format at the CR and its alignment at
    // the LF, so the caret's character format must not be written there.
    EXPECT_EQ(f[2], 0) << "each break ends a paragraph of format 0";
    EXPECT_EQ(f[3], 0) << "left-aligned";
}

TEST(ClipboardPaste, OwnBlockFirstThenItsText)
{
    auto from = Source();
    QGuiApplication::clipboard()->clear();
    from->EditorBuffer().CopyToClipboard(7, 19);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(EditorClipboardMimeType)));
    // Six blanks follow the colon: three typed ones and one for each of the three objects.
    EXPECT_EQ(data->text(), QStringLiteral("kind>:      ")) << "objects as blanks in the plain text";

    auto to = NewDocument();
    ASSERT_EQ(BufferOf(*to).PasteFromClipboard(), 12u);
    EXPECT_EQ(to->Objects().Count(), 3) << "the block, not the text, was pasted";

    // A damaged block gives way to the text beside it.
    auto* damaged = new QMimeData;
    // Copied out before the clipboard is given new data, since the old data belongs to the
    // clipboard and goes with it.
    QByteArray block = data->data(QString::fromLatin1(EditorClipboardMimeType));
    block.chop(1);
    damaged->setData(QString::fromLatin1(EditorClipboardMimeType), block);
    damaged->setText(QStringLiteral("plain"));
    // The clipboard takes ownership of the new data, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(damaged);
    auto other = NewDocument();
    ASSERT_EQ(BufferOf(*other).PasteFromClipboard(), 5u);
    EXPECT_EQ(TextOf(*other), u"plain");
    EXPECT_EQ(other->Objects().Count(), 0);
}

TEST(ClipboardPaste, NothingToPaste)
{
    auto doc = NewDocument();
    SetText(*doc, u"keep");
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(TEditorBuffer::CanPaste());
    EXPECT_EQ(BufferOf(*doc).PasteFromClipboard(), 0u);
    // The clipboard does hold text this time, but nothing is left of it after cleaning. That has
    // to end like an empty clipboard, with 0 and an unchanged document.
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"\u0001", 1));
    EXPECT_EQ(BufferOf(*doc).PasteFromClipboard(), 0u) << "only a dropped object mark";
    EXPECT_EQ(TextOf(*doc), u"keep");
}

} // namespace
