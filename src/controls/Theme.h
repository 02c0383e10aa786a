#pragma once
// The program's look in one place: its colours by the role they play, its fonts by role and the
// makers of its buttons by role. A screen names the role a control plays here, never a colour.

#include "controls/DexButton.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

#include <cstdint>

class QWidget;
class TOrvResourceFile;

namespace theme {

// One colour, written as on a web page (0xRRGGBB), handed out in the form each kind of call takes.
struct TThemeColor {
    std::uint32_t Rgb { 0 };

    // As controls store a colour (0x00BBGGRR).
    constexpr std::uint32_t Stored() const
    {
        return ((Rgb & 0xFFu) << 16) | (Rgb & 0xFF00u) | ((Rgb >> 16) & 0xFFu);
    }
    // Opaque alpha colour (0xFFRRGGBB), as panels take it.
    constexpr std::uint32_t Argb() const { return 0xFF000000u | Rgb; }
    QColor Q(int alpha = 255) const
    {
        QColor c = QColor::fromRgb(Rgb);
        c.setAlpha(alpha);
        return c;
    }
};

// One font: a Windows family (mapped to its free family where drawn), a size in logical pixels,
// so it holds at every screen scale, and its weight.
struct TThemeFont {
    const char16_t* Family { u"Segoe UI" };
    float Pixels { 12 };
    bool Bold { false };

    TButtonTextSettings Button() const;
    QFont Font() const;
};

// Colours every screen shares.
inline constexpr TThemeColor TextOnDark { 0xFFFFFF };
inline constexpr TThemeColor Accent { 0xF7931E };     // the orange of the main actions
inline constexpr TThemeColor AccentDown { 0xC96F0F }; // an accent button while pressed
inline constexpr TThemeColor FlatTint { 0xDFEEFB };   // a flat caption button under the pointer
inline constexpr TThemeColor DisabledInk { 0xC0C0C0 };

// Fonts every screen shares.
inline constexpr TThemeFont CaptionFont { u"Segoe UI", 12, false };
inline constexpr TThemeFont BarCaptionFont { u"Segoe UI", 14, true };
inline constexpr TThemeFont PillFont { u"MyriadProCond", 18, true };

// A filled button with rounded corners and one caption colour in every state.
struct TPillLook {
    TThemeColor Fill;
    TThemeColor Down;
    TThemeColor Ink { TextOnDark };
    TThemeFont Font { PillFont };
    TPicButtonLayout Layout { TPicButtonLayout::blTwoPic };
    TThemeColor InkDisabled { DisabledInk };
    float Radius { 6 };
    bool Outlined { false };
    TThemeColor Outline {};
};

inline constexpr TPillLook ActionPill { Accent, AccentDown };
inline constexpr QSize ToolButtonSize { 44, 44 }; // a glyph button of a tool bar

// The reading screens: the book library, its shelf and preview, and the reader.
namespace reading {
inline constexpr TThemeColor LibraryGround { 0x2F4F6F }; // when the pack has no tiled ground
inline constexpr TThemeColor LibraryBar { 0x1B2A3A };    // the top bar, over the ground at 0xE0
inline constexpr TThemeColor DeviceBar { 0x101C28 };     // the device strip, over the ground at 0xB0
inline constexpr TThemeColor SortPanel { 0xFAFAF6 };
inline constexpr TThemeColor SortInk { 0x1B2A3A };
inline constexpr TPillLook LibraryBarPill { { 0x2A3440 }, { 0x4A5460 }, TextOnDark, BarCaptionFont };
inline constexpr TThemeColor ShelfGround { 0x2A3140 };
inline constexpr TThemeColor ItemInfoInk { 0xC8CED8 };
inline constexpr TThemeColor PreviewGround { 0x1E2430 };
inline constexpr TThemeColor BookStyleInk { 0xF7B05A };
inline constexpr TThemeColor SizeInfoInk { 0xDDE2EA };
inline constexpr TThemeColor ProgressTrack { 0x3A4455 };
inline constexpr TPillLook HidePreviewPill { { 0x3C4A5A }, { 0x5C6A7A } };
inline constexpr TPillLook RemovePill { { 0xF4E8E8 }, { 0xDCC8C8 }, { 0xA81A1A } };
inline constexpr TThemeColor ReaderGround { 0xE7DCC6 }; // when the pack has no framed ground
inline constexpr TThemeColor PagePaper { 0xFFFAF0 };    // when the pack has no page pictures
inline constexpr TThemeColor PageLabelInk { 0x6A5A44 };
inline constexpr std::uint32_t ReadHighlight = 0xFF1830B8; // the sentence being read, ARGB
inline constexpr TThemeColor NoBookInk { 0x20303A };
inline constexpr TThemeColor ToolsBar { 0xF4ECDA }; // light, so the dark tool icons stand out
inline constexpr TThemeColor ToolsBarLine { 0xC8B898 };
inline constexpr TThemeColor BookNameInk { 0x3A2A1E };
inline constexpr TThemeColor ChapterList { 0xF6F0E2 };
inline constexpr TThemeColor CurrentChapterInk { 0xC02020 };
inline constexpr TThemeColor WordSoundInk { 0x7A2A9A };
inline constexpr TThemeColor WordSoundHighInk { 0xFFFFA0 };
inline constexpr TThemeColor HelpPanel { 0x634F13 };
inline constexpr TThemeColor HelpOutline { 0xFCF9D8 };
inline constexpr TThemeColor HelpInk { 0xFCF9D8 };
inline constexpr TThemeColor ScrollHandle { 0xCCD2D8 };
} // namespace reading

} // namespace theme

// A pill button: the look's fill, its darker fill while pressed, rounded corners and no outline.
TDexButton* NewPillButton(QWidget* parent, const QString& name, const QString& caption, const theme::TPillLook& look);

// An image button whose face is item AID of the pack, stored at twice the logical size, sized to
// one of its glyphs.
TDexButton* NewGlyphButton(QWidget* parent, TOrvResourceFile& pack, int AID);
// An image button of a tool bar at a fixed size; without a pack it stays blank.
TDexButton* NewGlyphButton(QWidget* parent, const QString& name, TOrvResourceFile* pack, int item, QSize size);

// A flat caption button: no face but a tint under the pointer and while pressed; colours are
// stored 0x00BBGGRR values.
TDexButton* NewTextButton(QWidget* parent, const QString& text, int pixels, std::uint32_t textColor, bool bold,
    std::uint32_t tint = theme::FlatTint.Stored());
// A bar button: a flat caption beside the glyph item of the pack, at a fixed size.
TDexButton* NewBarButton(QWidget* parent, const QString& name, const QString& caption, const theme::TThemeFont& font,
    theme::TThemeColor ink, TOrvResourceFile* pack, int item, QSize size);
