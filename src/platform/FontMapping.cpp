#include "platform/FontMapping.h"

namespace {

// Metric-compatible clones where Debian has one (Liberation for Arial, Times New Roman and Courier
// New; URW's Symbol clone, which keeps the Symbol encoding, so "a" still draws an alpha). The rest
// go to DejaVu, which like the originals covers Vietnamese: Caladea would match Cambria's metrics
// but lacks the Vietnamese letters, and a title drawn half in a fallback font is worse.
// The condensed faces and "Pronunciations" are document faces that the program's own font hook
// renames; they are listed for text that reaches the platform without it.
constexpr TFontFamilyMapping Mappings[] = {
    { u"Arial", u"Liberation Sans" },
    { u"Arial Black", u"DejaVu Sans" },
    { u"Times New Roman", u"Liberation Serif" },
    { u"Courier New", u"Liberation Mono" },
    { u"Cambria", u"Liberation Serif" },
    { u"Symbol", u"Standard Symbols PS" },
    { u"Segoe UI", u"DejaVu Sans" },
    { u"Tahoma", u"DejaVu Sans" },
    { u"Verdana", u"DejaVu Sans" },
    { u"MS Reference Serif", u"DejaVu Serif" },
    { u"Charter", u"DejaVu Serif" },
    { u"Utopia", u"DejaVu Serif" },
    { u"Swiss Condense", u"DejaVu Sans" },
    { u"Swis721 Cn BT", u"DejaVu Sans" },
    { u"Myriad Condense", u"DejaVu Sans" },
    { u"Pronunciations", u"DejaVu Sans" },
    // The program's own three families. Their files in the data folder are copies of these free
    // fonts, so a family that the program installs from there answers to the mapped name.
    { u"Merriweather", u"Charis SIL" },
    { u"MyriadProCond", u"Roboto Condensed" },
    { u"Seravek", u"Open Sans" },
};

} // namespace

std::span<const TFontFamilyMapping> FontFamilyMappings()
{
    return Mappings;
}

QString MapFontFamily(QStringView family)
{
    for (const TFontFamilyMapping& m : Mappings) {
        if (family.compare(m.Windows, Qt::CaseInsensitive) == 0)
            return m.Debian.toString();
    }
    return family.toString();
}
