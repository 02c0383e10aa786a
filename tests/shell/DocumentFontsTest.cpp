/*
 * Checks three display routines for documents: font records get the program's own faces and a size
 * two larger, line spacing becomes a multiple in tenths, and paragraphs are rescaled from their
 * stored format. Small local types supply just the members the routines use, so no document view
 * is needed.
 */
#include "shell/DocumentFonts.h"

#include "richtext/engine/ParagraphItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The font record a document view hands its font hook.
struct TFontRecord {
    QString ftFaceName;
    std::uint16_t ftHeight { 0 };
    std::uint32_t ftColor { 0 };
    std::uint32_t ftIndex { 0 };
    std::uint16_t ftEmSize { 0 };
};

TEST(DocumentFonts, FacesBecomeTheProgramsOwnAndEverySizeGrowsByTheOffset)
{
    struct Case {
        const char16_t* face;
        const char16_t* expected;
    };
    // Names match whole and without regard to case: UTOPIA is replaced, Charter Bold is not. An
    // unlisted or empty name passes through.
    const Case cases[] = {
        { u"Noto Serif", u"Merriweather" }, { u"charter", u"Merriweather" }, { u"MS Reference Serif", u"Merriweather" },
        { u"UTOPIA", u"Merriweather" }, { u"Swiss Condense", u"MyriadProCond" }, { u"Swis721 Cn BT", u"MyriadProCond" },
        { u"myriad condense", u"MyriadProCond" }, { u"Pronunciations", u"Segoe UI" }, { u"Arial", u"Arial" },
        { u"Charter Bold", u"Charter Bold" }, { u"", u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.face).toStdString());
        // The height starts at 99 to show that it is overwritten and not added to: the result is
        // the em size 11 plus 2.
        TFontRecord font { QString::fromUtf16(c.face), 99, 0x123456, 3, 11 };
        AdjustDocumentFont(font);
        EXPECT_EQ(font.ftFaceName, QString::fromUtf16(c.expected));
        EXPECT_EQ(font.ftHeight, 13);
        EXPECT_EQ(font.ftColor, 0x123456u);
        EXPECT_EQ(font.ftEmSize, 11);
    }
    // 16-bit arithmetic.
    TFontRecord big { u"Arial"_qs, 0, 0, 0, 65535 };
    // 65535 + 2 = 65537, which wraps to 1 in the 16-bit height field.
    AdjustDocumentFont(big);
    EXPECT_EQ(big.ftHeight, 1);
}

TEST(DocumentFonts, EverySpacingIsShownAsAMultipleWithAFifthOfALineMore)
{
    struct Case {
        const char* name;
        std::uint16_t kind;
        std::uint16_t value;
        std::uint16_t tenths;
    };
    // Two tenths are added to each multiple, so one and a half lines become 17. For lsMultiple, 15
    // is read as tenths and gives 15 + 2 = 17, while 2 and 10 are read as whole lines and give 20
    // + 2 and 100 + 2. The at-least and exact kinds ignore their value and become 12.
    const Case cases[] = {
        { "single", lsSingle, 0, 12 },
        { "one and a half", lsOneAndHalf, 0, 17 },
        { "double", lsDouble, 0, 22 },
        { "at least", lsAtLeast, 14, 12 },
        { "exactly", lsExactly, 20, 12 },
        { "a multiple in tenths", lsMultiple, 15, 17 },
        { "a whole multiple", lsMultiple, 2, 22 },
        { "ten is not in tenths", lsMultiple, 10, 102 },
        { "an unknown kind", 9, 3, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TParaFormat format = DefaultParaFormat();
        // The value sits in the upper 16 bits and the kind in the lower; the result is packed the
        // same way.
        SetDocumentLineSpacing(format, std::uint32_t(c.value) << 16 | c.kind);
        EXPECT_EQ(format.ptLineSpacing & 0xFFFF, lsMultiple);
        EXPECT_EQ(format.ptLineSpacing >> 16, c.tenths);
    }
}

// A view as the routine reads it: its paragraph-format items.
struct TFakeView {
    int GetParagraphCount() const { return int(Items.size()); }
    TParagraphItem* GetParaFormat(int i) const { return i >= 0 && i < GetParagraphCount() ? Items[std::size_t(i)].get() : nullptr; }
    std::vector<std::unique_ptr<TParagraphItem>> Items;
};

TEST(DocumentFonts, ParagraphsAreRescaledFromTheirStoredFormatEveryTime)
{
    TParaFormat stored = DefaultParaFormat();
    stored.ptIndent = { 0.25, 0.5, 0.75 };
    stored.ptBorder.btLeft.beSpace = 3;
    stored.ptBorder.btBottom.beSpace = 6;
    stored.ptBullet.blSize = 9;
    stored.ptBullet.blIndent = 0.3;
    stored.ptTabs[0] = { 1.5, 1, 0, 0 };
    stored.ptTabs[1] = { 2.0, 0, 0, 1 };
    stored.ptBefore = 4;
    stored.ptAfter = 8;
    stored.ptAlign = 2;
    stored.ptShading = 0x00FF00;
    stored.ptLineSpacing = lsOneAndHalf;
    TFakeView view;
    view.Items.push_back(TParagraphItem::InitFrom(stored));
    view.Items.push_back(TParagraphItem::InitFrom(DefaultParaFormat()));
    // The format in force has drifted (a recolour, an earlier pass): the stored one counts.
    TParaFormat drifted = stored;
    drifted.ptIndent.inFirst = 9;
    drifted.ptTabs[1].tbPosition = 2.5;
    // Replaces only the format in force; the one given to InitFrom stays as the stored base.
    view.Items[0]->SetFormat(drifted);

    // 14 / 12, divided as float and then widened. Dividing in double would give a slightly
    // different factor, too far off for the comparisons below.
    const double f = double((2 + 12) / 12.0f);
    // The second pass must give the same numbers as the first; scaling from the format in force
    // would turn the first indent into 0.25 * f * f.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ScaleDocumentParagraphs(view);
        const TParaFormat& n = view.Items[0]->Format();
        EXPECT_DOUBLE_EQ(n.ptIndent.inFirst, 0.25 * f);
        EXPECT_DOUBLE_EQ(n.ptIndent.inLeft, 0.5 * f);
        EXPECT_DOUBLE_EQ(n.ptIndent.inRight, 0.75);
        EXPECT_DOUBLE_EQ(n.ptBorder.btLeft.beSpace, 3 * f);
        EXPECT_DOUBLE_EQ(n.ptBorder.btBottom.beSpace, 6 * f);
        EXPECT_EQ(n.ptBullet.blSize, 10); // 10.5 to the even neighbour
        EXPECT_DOUBLE_EQ(n.ptBullet.blIndent, 0.3 * f);
        EXPECT_DOUBLE_EQ(n.ptTabs[0].tbPosition, 1.5 * f);
        EXPECT_DOUBLE_EQ(n.ptTabs[1].tbPosition, 2.5) << "an automatic stop keeps the position in force";
        EXPECT_EQ(n.ptLineSpacing, (17u << 16) | lsMultiple);
        EXPECT_EQ(n.ptBefore, 4);
        EXPECT_EQ(n.ptAfter, 8);
        EXPECT_EQ(n.ptAlign, 2);
        EXPECT_EQ(n.ptShading, 0x00FF00u);
        EXPECT_EQ(view.Items[1]->Format().ptLineSpacing, (12u << 16) | lsMultiple);
    }
}

} // namespace
