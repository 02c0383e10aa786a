/*
 * Checks the character format record and the font item built around it, from stored bytes to the
 * changes an editor makes. Format() builds a TCharFormat, which is stored and read back as 84
 * bytes, compared, or wrapped in a TFontItem. The item turns it into text, a description or a
 * system font structure, and applies changes of face, size and colour to it. Besides the current
 * format the item remembers the size, face and colour it was made with, and several tests rely on
 * the two differing. Only the test of the creation handler needs a document, because the handler
 * belongs to its font table.
 */
#include "EngineTestSupport.h"

#include "richtext/engine/EditorFonts.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Fields without a parameter keep the defaults of TCharFormat, among them a scale of 0. The height
// is narrowed to 16 bits, so it has to fit.
TCharFormat Format(const char16_t* face, int height, std::uint8_t attr = 0, std::uint32_t color = 0)
{
    TCharFormat f;
    f.SetFaceName(face);
    f.ftHeight = std::int16_t(height);
    f.ftAttr = attr;
    f.ftColor = color;
    return f;
}

TEST(CharFormatTest, TheRecordIsStoredFieldByFieldAndReadsBackByteForByte)
{
    // 0x40 is a bit without a name here; it has to survive storing like the named ones. The
    // negative shadow, script and reserved values below do the same for the sign.
    TCharFormat f = Format(u"Merriweather", 12, caBold | caHotLink | 0x40, 0x00A05000);
    f.ftShadow = -3;
    f.ftShadColor = 0x112233;
    f.ftScale = 90;
    f.ftScript = -1;
    f.ftUnderline = 14;
    f.ftUnderlineColor = 0x445566;
    f.ftStrikethrough = 2;
    f.ftStrikeColor = 0x778899;
    f.ftReserved = -7;
    // "Merriweather" ends with its terminator at index 12, so index 40 lies in the unused tail of
    // the name.
    f.ftFaceName[40] = 0xEE; // bytes after the terminator are kept as stored
    const QByteArray b = Stored(f);
    ASSERT_EQ(b.size(), 84);
    // The length is given so that the terminator belongs to the comparison: 12 letters and one
    // zero byte.
    EXPECT_EQ(b.left(13), QByteArray("Merriweather\0", 13));
    EXPECT_EQ(std::uint8_t(b[40]), 0xEE);
    TByteReader r(b);
    // The fields follow each other without padding: 51 bytes of face name, the height at 51, the
    // attributes at 53, the colour at 54, the shadow at 58. Multi-byte values therefore sit at odd
    // addresses and are read through the Load functions.
    EXPECT_EQ(LoadU16(reinterpret_cast<const std::uint8_t*>(b.constData()) + 51), 12);
    EXPECT_EQ(std::uint8_t(b[53]), caBold | caHotLink | 0x40);
    EXPECT_EQ(LoadU32(reinterpret_cast<const std::uint8_t*>(b.constData()) + 54), 0x00A05000u);
    EXPECT_EQ(std::int16_t(LoadU16(reinterpret_cast<const std::uint8_t*>(b.constData()) + 58)), -3);
    EXPECT_EQ(LoadU16(reinterpret_cast<const std::uint8_t*>(b.constData()) + 68), 14);
    EXPECT_EQ(std::int32_t(LoadU32(reinterpret_cast<const std::uint8_t*>(b.constData()) + 80)), -7);
    const TCharFormat back = TCharFormat::Read(r);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(back, f);
    // Comparing the bytes again also covers what an equality of formats may pass over, such as the
    // tail of the name.
    EXPECT_EQ(Stored(back), b);

    // One byte less than a record. The failure shows in the reader's state, not in the returned
    // format, so a caller has to ask the reader.
    const QByteArray cut = b.left(83);
    TByteReader shortReader(cut);
    TCharFormat::Read(shortReader);
    EXPECT_TRUE(shortReader.failed());
}

TEST(CharFormatTest, FaceNamesAreEightBitAndCutAtFifty)
{
    TCharFormat f;
    f.SetFaceName(QString(60, u'x'));
    EXPECT_EQ(f.FaceName(), QString(50, u'x'));
    // The array has 51 places, so even a name cut to 50 letters keeps its terminator at index 50.
    EXPECT_EQ(f.ftFaceName[50], 0);
    f.SetFaceName(u"Caf\u00e9");
    // One letter is one byte: é follows the three letters of "Caf" as the single byte 0xE9.
    EXPECT_EQ(f.ftFaceName[3], 0xE9);
    EXPECT_EQ(f.FaceName(), u"Caf\u00e9");
}

TEST(CharFormatTest, EqualityIgnoresFaceCaseReservedAndAbsentDecorationColours)
{
    const TCharFormat base = Format(u"Seravek", 12);
    struct Case {
        const char* name;
        void (*change)(TCharFormat&);
        bool equal;
    };
    // Every case changes one thing in a copy of the base format. A decoration's colour counts only
    // while that decoration is present, and the scale of 0 in the base equals 100.
    const Case cases[] = {
        { "face case", [](TCharFormat& f) { f.SetFaceName(u"SERAVEK"); }, true },
        { "reserved", [](TCharFormat& f) { f.ftReserved = 5; }, true },
        { "underline colour without underline", [](TCharFormat& f) { f.ftUnderlineColor = 9; }, true },
        { "strike colour without strike", [](TCharFormat& f) { f.ftStrikeColor = 9; }, true },
        { "shadow colour without shadow", [](TCharFormat& f) { f.ftShadColor = 9; }, true },
        { "face", [](TCharFormat& f) { f.SetFaceName(u"Seravek2"); }, false },
        { "height", [](TCharFormat& f) { f.ftHeight = 13; }, false },
        { "attributes", [](TCharFormat& f) { f.ftAttr = caItalic; }, false },
        { "colour", [](TCharFormat& f) { f.ftColor = 1; }, false },
        { "scale 0 reads as 100", [](TCharFormat& f) { f.ftScale = 100; }, true },
        { "scale", [](TCharFormat& f) { f.ftScale = 150; }, false },
        { "script", [](TCharFormat& f) { f.ftScript = 1; }, false },
        { "shadow", [](TCharFormat& f) { f.ftShadow = 1; }, false },
        { "strikethrough", [](TCharFormat& f) { f.ftStrikethrough = 1; }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCharFormat other = base;
        c.change(other);
        EXPECT_EQ(SameCharFormat(base, other), c.equal);
        // Compared the other way round as well, since the rules for absent decorations and for
        // scale 0 must not depend on which side has them.
        EXPECT_EQ(SameCharFormat(other, base), c.equal);
    }
    // With the decorations present, their colours count.
    TCharFormat a = base;
    // Now underline, strikethrough and shadow are present on both sides, so a difference in a
    // single one of their colours has to be noticed.
    a.ftUnderline = a.ftStrikethrough = 1;
    a.ftShadow = 2;
    for (std::uint32_t TCharFormat::*color :
         { &TCharFormat::ftUnderlineColor, &TCharFormat::ftStrikeColor, &TCharFormat::ftShadColor }) {
        TCharFormat b = a;
        b.*color = 9;
        EXPECT_FALSE(SameCharFormat(a, b));
    }
}

TEST(CharFormatTest, TheTextFormReadsBackEqualWithItsShadow)
{
    TCharFormat f = Format(u"MyriadProCond", -20, caItalic, 0x0000FF);
    f.ftShadow = 2;
    f.ftShadColor = 0x808080;
    f.ftScale = 120;
    f.ftScript = 1;
    f.ftUnderline = 3;
    f.ftUnderlineColor = 0x00FF00;
    f.ftStrikethrough = 1;
    f.ftStrikeColor = 0xABCDEF;
    const TFontItem item(f);
    const QString text = item.ToText();
    // Colours are held with red in the lowest byte and written with red first: 0x0000FF becomes
    // FF0000 and 0xABCDEF becomes EFCDAB. The attributes are written as a decimal number, 2 for
    // italic.
    EXPECT_EQ(text, u"Font(Fontname:MyriadProCond;Height:-20;Attr:2;Color:FF0000;Shadow:2;ShadColor:808080;"
                    u"Scale:120;Script:1;Underline:3;UnderlineColor:00FF00;Strikethrough:1;StrikeColor:EFCDAB)");
    const auto back = TFontItem::InitFromText(text);
    EXPECT_TRUE(back->CompareWith(item));
    // Checked by itself, as the shadow colour is easily lost without the comparison of the other
    // fields showing which one it was.
    EXPECT_EQ(back->Format().ftShadColor, 0x808080u);
    EXPECT_EQ(back->EmSize(), -20);
    EXPECT_EQ(back->EmFontname(), u"MyriadProCond");
}

TEST(CharFormatTest, TheTextFormSkipsWhatItDoesNotKnow)
{
    struct Case {
        const char16_t* text;
        const char16_t* face;
        int height;
        std::uint32_t color;
    };
    // Blanks around names and values are trimmed, but the one inside "A b" stays. Entries without
    // a colon, without a name or with an unknown name are skipped, a "#" before a colour is
    // allowed, and a height that is no number gives 0. Without "Font(" or the closing bracket
    // nothing is taken, not even a valid height.
    for (const Case c : { Case { u"Font( Height : 9 ;nothing;:5;Colour:FFFFFF;Color:#00FF00)", u"", 9, 0x00FF00 },
                          Case { u"Font(Height:x;Fontname: A b )", u"A b", 0, 0 },
                          Case { u"Height:9", u"", 0, 0 }, Case { u"Font(Height:9", u"", 0, 0 },
                          Case { u"", u"", 0, 0 } }) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const auto item = TFontItem::InitFromText(QString::fromUtf16(c.text));
        EXPECT_EQ(item->Format().FaceName(), QString::fromUtf16(c.face));
        EXPECT_EQ(item->Format().ftHeight, c.height);
        EXPECT_EQ(item->Format().ftColor, c.color);
        EXPECT_EQ(item->FOpacity, 100);
        EXPECT_EQ(item->FBackgroundColor, 0xFFFFFFu);
    }
}

TEST(CharFormatTest, DescriptionsInBothLanguages)
{
    TCharFormat f = Format(u"Seravek", 12, caBold | caItalic);
    f.ftUnderline = 1;
    f.ftScale = 100;
    f.ftScript = 1;
    // The text is compared exactly, so the empty entry after "Underline" and the blanks before the
    // line breaks belong to the expected form.
    EXPECT_EQ(TFontItem(f).EnglishDescription(),
              u"~BCharacter format:~b\r\n     Font name: Seravek; Font size: 12;\r\n     Bold; Italic; Underline; ; "
              u"\r\n     No shadow; Scale: 100%; Superscript");
    // The same format, changed so that the other branches show: no attributes, a shadow with its
    // size, and script -1 for subscript where 1 was superscript.
    f.ftAttr = 0;
    f.ftUnderline = 0;
    f.ftStrikethrough = 2;
    f.ftShadow = 2;
    f.ftScript = -1;
    EXPECT_EQ(TFontItem(f).Description(),
              QStringLiteral("~BĐịnh dạng chữ:~b\r\n     Font chữ: Seravek; Cỡ chữ: 12;\r\n     Bình thường; Gạch giữa; "
                             "\r\n     Đổ bóng: 2; Co giãn: 100%; Chỉ số dưới"));
}

TEST(CharFormatTest, SystemFontDescriptionsConvertBothWays)
{
    TFontTypeEx lf;
    lf.lfHeight = 16;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 2;
    lf.lfStrikeOut = 1;
    lf.lfFaceName = QStringLiteral("Merriweather");
    lf.lfColor = 0x123456;
    lf.lfScale = 80;
    lf.lfUnderlineColor = 7;
    const auto item = TFontItem::Create(lf);
    const TCharFormat& f = item->Format();
    EXPECT_EQ(f.FaceName(), u"Merriweather");
    EXPECT_EQ(f.ftHeight, 16);
    EXPECT_EQ(f.ftAttr, caBold | caItalic);
    // The underline carries its style number over and is not reduced to on or off.
    EXPECT_EQ(f.ftUnderline, 2);
    EXPECT_EQ(f.ftStrikethrough, 1);
    EXPECT_EQ(f.ftShadColor, TFontItem::NoShadowColor) << "no shadow";
    EXPECT_EQ(f.ftScale, 80);

    TFontItem hot(Format(u"Seravek", 10, caHotLink));
    TFontTypeEx back;
    hot.GetAttrToStdType(back);
    EXPECT_EQ(back.lfWeight, 0);
    EXPECT_EQ(back.lfHotLink, 1);
    // The structure is filled a second time, so values left by the hot link font, such as its
    // weight of 0, have to be overwritten.
    item->GetAttrToStdType(back);
    EXPECT_EQ(back.lfWeight, 400);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.lfUnderlineColor, 7u);
    EXPECT_EQ(back.lfFaceName, u"Merriweather");
}

TEST(CharFormatTest, FaceReplacementFollowsItsRequest)
{
    TCharFormat start = Format(u"Times New Roman", 14, caBold);
    start.ftUnderline = 1;
    struct Case {
        const char* name;
        TChangeFont rec;
        const char16_t* face;
        int height;
        std::uint8_t attr;
        std::uint16_t underline;
    };
    // In a request -1 keeps an attribute, 0 clears it and 1 sets it. An old size of 0 matches
    // every size, and a new size of 0 keeps the height.
    const auto req = [](const char16_t* oldName, int oldSize, int bold, int italic, int underline, int size) {
        TChangeFont r;
        r.OldName = QString::fromUtf16(oldName);
        r.NewName = QStringLiteral("Seravek");
        r.OldSize = oldSize;
        r.Bold = bold;
        r.Italic = italic;
        r.Underline = underline;
        r.Size = size;
        return r;
    };
    // The old name is compared without regard to case. If the name or the size does not match, the
    // whole request is ignored. In the last case 14 matches: bold is cleared and italic set, so
    // only caItalic remains, the underline goes and the height becomes 20.
    const Case cases[] = {
        { "keep everything", req(u"times new roman", 0, -1, -1, -1, 0), u"Seravek", 14, caBold, 1 },
        { "other face", req(u"Arial", 0, -1, -1, -1, 0), u"Times New Roman", 14, caBold, 1 },
        { "other size", req(u"Times New Roman", 12, -1, -1, -1, 0), u"Times New Roman", 14, caBold, 1 },
        { "matching size, set and clear", req(u"Times New Roman", 14, 0, 1, 0, 20), u"Seravek", 20, caItalic, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFontItem item(start);
        item.ChangeFontName(c.rec);
        EXPECT_EQ(item.Format().FaceName(), QString::fromUtf16(c.face));
        EXPECT_EQ(item.Format().ftHeight, c.height);
        EXPECT_EQ(item.Format().ftAttr, c.attr);
        EXPECT_EQ(item.Format().ftUnderline, c.underline);
    }
}

TEST(CharFormatTest, SizeChangesAndMonochrome)
{
    TFontItem item(Format(u"Seravek", 12, 0, 0x30A0F0));
    // The first number is the size to look for, the second the new one. The item is 12 high, so 11
    // changes nothing and 12 makes it 20.
    item.ChangeFontSize(11, 20);
    EXPECT_EQ(item.Format().ftHeight, 12);
    item.ChangeFontSize(12, 20);
    EXPECT_EQ(item.Format().ftHeight, 20);
    EXPECT_EQ(item.Format().ftShadColor, TFontItem::NoShadowColor);
    // The amount is added to the current height: 20 - 25 = -5. The next call gives -5 + 40000 =
    // 39995, more than the 16-bit field can hold, and stops at 32767.
    item.EnlargeReduceSize(-25);
    EXPECT_EQ(item.Format().ftHeight, -5);
    item.EnlargeReduceSize(40000);
    EXPECT_EQ(item.Format().ftHeight, 32767) << "clamped, not wrapped";
    item.Monochrome();
    EXPECT_EQ(item.Format().ftColor, 0xFFFFFFu);
    EXPECT_EQ(item.Format().ftShadColor, 0xFFFFFFu);
    EXPECT_EQ(item.Format().ftUnderlineColor, 0u);
    EXPECT_EQ(item.EmSize(), 12) << "the original size stays";
}

TEST(CharFormatTest, TheFontCreationHandlerMayChangeTheFormat)
{
    const auto doc = NewDocument();
    int calls = 0;
    // The handler gets the format by pointer and writes into it before the font is used. The item
    // keeps the colour it was made with, so GetFontColor and EmColor differ afterwards.
    doc->Fonts().SetOnCreateFont([&](QObject*, TCharFormat* f, TFontItem* item) {
        ++calls;
        EXPECT_NE(item, nullptr);
        f->ftColor = 0x0000FF;
    });
    const int added = doc->Fonts().SearchFont(Format(u"Seravek", 9));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doc->Fonts().GetFontColor(added), 0x0000FFu);
    EXPECT_EQ(doc->Fonts().GetFormatItem(added)->EmColor(), 0u) << "the colour it was made with";
    doc->Fonts().RecreateFonts();
    // Recreating asks the handler once for each format in the table, here the document's default
    // and the added one: 1 + 2 = 3.
    EXPECT_EQ(calls, 3);
}

TEST(CharFormatTest, ItemsReadFromAStreamStopAtItsEnd)
{
    QByteArray two = Stored(Format(u"A", 1)) + Stored(Format(u"B", 2));
    QBuffer buffer(&two);
    buffer.open(QIODevice::ReadOnly);
    // Each read takes one record and leaves the device at the next, so the second call finds "B"
    // without any seeking.
    EXPECT_EQ(TFontItem::Read(buffer).value()->Format().FaceName(), u"A");
    EXPECT_EQ(TFontItem::Read(buffer).value()->Format().ftHeight, 2);
    const auto past = TFontItem::Read(buffer);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().Code, TReadError::Truncated);
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    EXPECT_TRUE(TFontItem(Format(u"A", 1)).Write(sink));
    EXPECT_EQ(out, Stored(Format(u"A", 1)));
}

} // namespace
