/*
 * Checks the font family mapping from two sides: single names go through MapFontFamily, and the
 * table behind FontFamilyMappings is compared with itself, row against row. The first test fixes
 * how a name is matched, the second the rules that new rows must keep.
 */
#include "platform/FontMapping.h"

#include <gtest/gtest.h>

TEST(FontMapping, MapsWindowsFamiliesAndKeepsOthers)
{
    struct Case {
        const char* name;
        QString family;
        QString expected;
    };
    // Names match whole and without regard to case, and a name with no match comes back as given.
    // "Arial Narrow" therefore stays itself instead of becoming Liberation Sans, and " Arial"
    // keeps its space.
    const Case cases[] = {
        { "Arial", u"Arial"_qs, u"Liberation Sans"_qs },
        { "case ignored", u"aRIAL"_qs, u"Liberation Sans"_qs },
        { "Arial Black is not Arial", u"Arial Black"_qs, u"DejaVu Sans"_qs },
        { "Times New Roman", u"Times New Roman"_qs, u"Liberation Serif"_qs },
        { "Courier New", u"Courier New"_qs, u"Liberation Mono"_qs },
        { "Cambria", u"Cambria"_qs, u"Liberation Serif"_qs },
        { "Symbol", u"Symbol"_qs, u"Standard Symbols PS"_qs },
        { "Segoe UI", u"Segoe UI"_qs, u"DejaVu Sans"_qs },
        { "Tahoma", u"Tahoma"_qs, u"DejaVu Sans"_qs },
        { "Verdana", u"Verdana"_qs, u"DejaVu Sans"_qs },
        { "MS Reference Serif", u"MS Reference Serif"_qs, u"DejaVu Serif"_qs },
        { "Charter", u"Charter"_qs, u"DejaVu Serif"_qs },
        { "condensed face", u"Swis721 Cn BT"_qs, u"DejaVu Sans"_qs },
        { "program's own serif", u"Merriweather"_qs, u"Charis SIL"_qs },
        { "program's own condensed family", u"MyriadProCond"_qs, u"Roboto Condensed"_qs },
        { "program's own sans", u"seravek"_qs, u"Open Sans"_qs },
        { "a Debian family", u"DejaVu Sans"_qs, u"DejaVu Sans"_qs },
        { "a prefix is not the family", u"Arial Narrow"_qs, u"Arial Narrow"_qs },
        { "surrounding spaces are part of the name", u" Arial"_qs, u" Arial"_qs },
        { "empty", QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapFontFamily(c.family), c.expected);
    }
}

TEST(FontMapping, TableNamesEachWindowsFamilyOnceAndNeverMapsOntoAnother)
{
    const auto mappings = FontFamilyMappings();
    // With an empty table the loops below would pass without checking anything.
    ASSERT_FALSE(mappings.empty());
    for (const TFontFamilyMapping& m : mappings) {
        SCOPED_TRACE(m.Windows.toString().toStdString());
        int seen = 0;
        for (const TFontFamilyMapping& other : mappings) {
            // Each row also meets itself, so a unique name is seen once; a second row differing
            // only in case would make it 2.
            seen += m.Windows.compare(other.Windows, Qt::CaseInsensitive) == 0;
            // A target that were itself mapped would make the result depend on the order of calls.
            EXPECT_NE(m.Debian.compare(other.Windows, Qt::CaseInsensitive), 0);
        }
        EXPECT_EQ(seen, 1);
    }
}
