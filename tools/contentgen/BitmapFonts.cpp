#include "BitmapFonts.h"

#include "foundation/Cp1252.h"
#include "imaging/DibFont.h"

#include <QChar>
#include <QDir>
#include <QFileInfo>

namespace {

// Both faces need every Vietnamese base letter and the five combining tone marks as glyphs of
// their own, since the bitmap font places the marks itself; among Debian's free fonts only
// Charis SIL, Linux Libertine and Biolinum, DejaVu and Liberation have them all.
struct TFontJob {
    const char* File;     // written into the Data folder
    const char* Source;   // the TrueType font
    const char* Package;  // the Debian package that holds it
    const char* Face;     // the face name stored in the font
    int PixelSize;
    bool Capitals;        // lower-case letters drawn as capitals, as the inscriptional face is
};

const TFontJob kFonts[] = {
    { "Charter22_A.dfu", "/usr/share/fonts/truetype/charis/CharisSIL-Regular.ttf", "fonts-sil-charis", "Charter",
      22, false },
    // The bold, italic and bold italic faces of the same size, from Charis SIL's own faces, for
    // the "~B", "~I", "~M" and "~N" codes of format text.
    { "Charter22_B.dfu", "/usr/share/fonts/truetype/charis/CharisSIL-Bold.ttf", "fonts-sil-charis", "Charter", 22,
      false },
    { "Charter22_I.dfu", "/usr/share/fonts/truetype/charis/CharisSIL-Italic.ttf", "fonts-sil-charis", "Charter", 22,
      false },
    { "Charter22_BI.dfu", "/usr/share/fonts/truetype/charis/CharisSIL-BoldItalic.ttf", "fonts-sil-charis", "Charter",
      22, false },
    { "Litho24.dfu", "/usr/share/fonts/opentype/linux-libertine/LinBiolinum_R.otf", "fonts-linuxlibertine",
      "Lithograph", 24, true },
};

// The slot of a Windows-1252 character, or -1 when the glyph space has none for it.
int SlotOf(char16_t c)
{
    const std::uint8_t b = EncodeCp1252Char(c);
    if (b < 32 || DecodeCp1252Char(b) != c)
        return -1;
    return b - 32;
}

// Points every lower-case slot at its capital's cell, and every lower-case composed letter's tone
// mark at the place it has over the capital.
void MakeCapitals(TDibFont& font)
{
    TDibFontFileHeader h = font.Header();
    for (int g = 0; g < 224; ++g) {
        const char16_t c = DecodeCp1252Char(std::uint8_t(g + 32));
        const char16_t upper = QChar(c).toUpper().unicode();
        const int slot = upper == c ? -1 : SlotOf(upper);
        if (slot >= 0)
            h.dfTable[std::size_t(g)] = h.dfTable[std::size_t(slot)];
    }
    const struct {
        int Lower, Upper;
    } bases[] = {
        { DibFontGlyphAbreve, DibFontGlyphAbreveUpper }, { DibFontGlyphOhorn, DibFontGlyphOhornUpper },
        { DibFontGlyphUhorn, DibFontGlyphUhornUpper }, { DibFontGlyphDstroke, SlotOf(u'\u00D0') } /* đ over Ð, the glyph of Đ */,
        { DibFontGlyphDotlessI, SlotOf(u'I') },
    };
    for (const auto& b : bases)
        h.dfTable[std::size_t(b.Lower)] = h.dfTable[std::size_t(b.Upper)];

    const auto composed = DibFontComposedChars();
    for (std::size_t i = 0; i < composed.size(); ++i) {
        const char16_t upper = QChar(composed[i].Code).toUpper().unicode();
        if (upper == composed[i].Code)
            continue;
        for (std::size_t j = 0; j < composed.size(); ++j) {
            if (composed[j].Code == upper)
                h.dfAccents[i] = h.dfAccents[j];
        }
    }
    font.SetHeader(h);
}

} // namespace

bool WriteBitmapFonts(const QString& data, QStringList& made, QString& error)
{
    for (const TFontJob& job : kFonts) {
        const QString source = QString::fromLatin1(job.Source);
        if (!QFileInfo::exists(source)) {
            error = QStringLiteral("%1 is missing: install the Debian package %2").arg(source, job.Package);
            return false;
        }
        TDibFontBuildSpec spec;
        spec.FontFile = source;
        spec.PixelSize = job.PixelSize;
        spec.FaceName = QString::fromLatin1(job.Face);
        // Scenes may ask for an outlined or shadowed text; both sheets come with the font.
        spec.OutlineWidth = 1;
        spec.Shadow = true;
        TDibFont font;
        if (!font.BuildFromPlatformFont(spec)) {
            error = QStringLiteral("cannot render %1 from %2").arg(job.File, source);
            return false;
        }
        if (job.Capitals)
            MakeCapitals(font);
        const QString file = QDir(data).filePath(QString::fromLatin1(job.File));
        if (!font.SaveToFile(file)) {
            error = QStringLiteral("cannot write %1").arg(file);
            return false;
        }
        made.append(file);
    }
    return true;
}
