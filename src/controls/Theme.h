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
    // The colour with an alpha (0xAARRGGBB, opaque unless told), as panels take it.
    constexpr std::uint32_t Argb(std::uint32_t alpha = 0xFF) const { return (alpha << 24) | Rgb; }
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
inline constexpr TThemeColor SkyInk { 0x87CEEB }; // the messages of the start-up and update screens

// Fonts every screen shares.
inline constexpr TThemeFont CaptionFont { u"Segoe UI", 12, false };
inline constexpr TThemeFont BarCaptionFont { u"Segoe UI", 14, true };
inline constexpr TThemeFont PillFont { u"MyriadProCond", 18, true };

// A filled button with rounded corners: its fills, caption inks by state, and an optional outline.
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
    TThemeColor InkPressed { Ink };
};

inline constexpr TPillLook ActionPill { Accent, AccentDown };
inline constexpr QSize ToolButtonSize { 44, 44 }; // a glyph button of a tool bar
// The disc of a round glyph button (#EAE3DC, white while pressed), stored as the face takes it.
inline constexpr std::uint32_t RoundButtonFace = 0xFFDCE3EA;
inline constexpr std::uint32_t RoundButtonHigh = 0xFFFFFFFF;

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

// The courses: grammar, listening, speaking, pronunciation, conversation and writing.
namespace courses {
inline constexpr TThemeFont GrammarBarFont { u"Segoe UI", 15, true };
inline constexpr TThemeFont BoxFont { u"Segoe UI", 13, true };
inline constexpr TPillLook ListeningBoxPill { .Fill = { 0x4C6E3D }, .Down = { 0x628A4F }, .Font = BoxFont,
    .Radius = 4, .Outlined = true, .Outline = { 0xBAD3B0 } };
inline constexpr TPillLook ListeningTaskPill { .Fill = { 0x4C6E3D }, .Down = { 0x628A4F },
    .Font = { u"Segoe UI", 12, true }, .Radius = 4, .Outlined = true, .Outline = { 0xBAD3B0 } };
inline constexpr TPillLook SpeakingPagePill { .Fill = { 0x2B4A6F }, .Down = { 0x4F6A8A }, .Font = BoxFont,
    .Radius = 4 };
// The pronunciation screen's buttons: light ones on its tool bar, dark ones on its title bars.
inline constexpr TThemeFont PronunciationFont { u"Segoe UI", 12, true };
inline constexpr TPillLook PronunciationToolPill { .Fill = { 0xFFFFFF }, .Down = { 0xCCD6E0 }, .Ink = { 0x223A5E },
    .Font = PronunciationFont, .Layout = TPicButtonLayout::blLeft, .InkDisabled = { 0x909090 } };
inline constexpr TPillLook PronunciationDonePill { .Fill = { 0x3A8F1E }, .Down = { 0x2A6F0F },
    .Font = PronunciationFont, .Layout = TPicButtonLayout::blLeft, .InkDisabled = { 0x909090 } };
inline constexpr TPillLook PronunciationBarPill { .Fill = { 0x425A7E }, .Down = { 0x223A5E },
    .Font = PronunciationFont, .Layout = TPicButtonLayout::blLeft, .InkDisabled = { 0x909090 } };
// The conversation pages' buttons: sounds in blue, stopping in grey, the main action in the accent.
inline constexpr TThemeFont ConversationFont { u"MyriadProCond", 16, true };
inline constexpr TPillLook ConversationSoundPill { .Fill = { 0x2A62A4 }, .Down = { 0x18447A },
    .Font = ConversationFont, .Layout = TPicButtonLayout::blLeft };
inline constexpr TPillLook ConversationStopPill { .Fill = { 0x6A6A6A }, .Down = { 0x4A4A4A },
    .Font = ConversationFont, .Layout = TPicButtonLayout::blLeft };
inline constexpr TPillLook ConversationActionPill { .Fill = Accent, .Down = AccentDown, .Font = ConversationFont,
    .Layout = TPicButtonLayout::blLeft };
inline constexpr TPillLook ConversationRemovePill { .Fill = { 0x9A5A5A }, .Down = { 0x7A3A3A },
    .Font = ConversationFont, .Layout = TPicButtonLayout::blLeft };
// The role practice of the speaking and conversation pages.
inline constexpr TThemeColor PracticeInk { 0x222A3A };
inline constexpr TThemeColor PracticeTitleBar { 0x223A5E };
inline constexpr TThemeColor PracticeBoard { 0x2A3344 };
inline constexpr TThemeColor PracticePage { 0xFAF7F2 };
inline constexpr TThemeFont PracticeFont { u"MyriadProCond", 17, true };
inline constexpr TPillLook PracticeTitlePill { .Fill = { 0x223A5E }, .Down = { 0x425A7E }, .Font = PracticeFont,
    .Layout = TPicButtonLayout::blLeft };
inline constexpr TPillLook PracticeQuietPill { .Fill = { 0xDADFE6 }, .Down = { 0xBFC6CF }, .Ink = { 0x222A3A },
    .Font = PracticeFont, .Layout = TPicButtonLayout::blLeft };
inline constexpr TPillLook PracticeActionPill { .Fill = Accent, .Down = AccentDown, .Font = PracticeFont,
    .Layout = TPicButtonLayout::blLeft };
inline constexpr TPillLook PracticeSoundPill { .Fill = { 0x2A62A4 }, .Down = { 0x18447A }, .Font = PracticeFont,
    .Layout = TPicButtonLayout::blLeft };
inline constexpr TPillLook PracticeBackPill { .Fill = { 0xF2EEE8 }, .Down = { 0xDAD2C8 }, .Ink = { 0x222A3A },
    .Font = ConversationFont, .Layout = TPicButtonLayout::blLeft };
inline constexpr TPillLook ConversationQuietPill { .Fill = { 0xDADFE6 }, .Down = { 0xBFC6CF }, .Ink = { 0x222A3A },
    .Font = ConversationFont, .Layout = TPicButtonLayout::blLeft };
inline constexpr TThemeColor PracticeSpokenLine { 0xFFE68C };
inline constexpr TThemeColor PracticeRule { 0xD8D0C8 }; // under the dialogue, also the normalizing bar's track
inline constexpr TThemeColor PracticeNoteInk { 0x444A55 };
inline constexpr TThemeColor PracticeNoRecordInk { 0xB02020 };
inline constexpr TThemeColor PracticeSilentInk { 0xC02828 };
inline constexpr TThemeColor PracticeRoleHot { 0xEEE6DC };
inline constexpr TThemeColor PracticeRolePressed { 0xF7C98E };
inline constexpr TThemeColor ConversationPracticeTitle { 0x5E3A22 };
} // namespace courses

// The listening courses.
namespace listening {
inline constexpr TThemeColor PanelFill { 0x335C46 };
inline constexpr TThemeColor PanelBorder { 0x5BA17B };
inline constexpr TThemeColor TitleInk { 0x8BFF00 };
inline constexpr TThemeColor DeepGreen { 0x1D442F }; // the tiles' task bar and the download track
inline constexpr TThemeColor TaskLine { 0xBAD3B0 };
inline constexpr TThemeColor Tile { 0x1E3C2D };
inline constexpr TThemeColor InstalledTile { 0x2C6044 };
inline constexpr TThemeColor Shade { 0x000000 }; // laid over a page at an alpha
inline constexpr TThemeColor UnitTitleInk { 0x202020 };
inline constexpr TThemeColor ResultPanel { 0x2D4A3C }; // nearly opaque, at 0xF0
inline constexpr TThemeColor ScriptTitle { 0x3A5A4A };
inline constexpr TThemeColor VocabularyPanel { 0xFFFFFF };
inline constexpr TThemeColor ExtraPanel { 0xF4F4F0 };
inline constexpr TThemeColor ExtraTop { 0x2E5E4E };
inline constexpr TThemeColor TranslationPanel { 0xFFFFFF }; // at 0xF8
inline constexpr TThemeColor TranslationInk { 0x2E5E4E };
} // namespace listening

// The speaking course: its pages, phrase lines and instructions.
namespace speaking {
inline constexpr TThemeColor MoreDialogsPage { 0xE9EEF3 };
inline constexpr TThemeColor MoreDialogsTop { 0x2B4A6F };
inline constexpr TThemeColor PhraseSeparator { 0x75CACA };
inline constexpr TThemeColor PhraseLabelInk { 0x007100 };
inline constexpr TThemeColor PhrasePageGround { 0xC0CFDB };
inline constexpr TThemeColor InstructionsGround { 0x1F354A };
inline constexpr TThemeColor InstructionsTitleInk { 0xFFE060 };
inline constexpr TThemeColor InstructionsSubInk { 0xD8E4F0 };
inline constexpr TThemeColor InstructionsRule { 0xFFFFFF }; // under the title, at 110
inline constexpr TThemeColor HubBar { 0x2B4A6F };
inline constexpr TThemeColor HubLoading { 0x3A6A96 };
inline constexpr TThemeColor MoreDialogsBackTint { 0x2B4A6F };
inline constexpr TThemeColor MoreDialogsErrorInk { 0x403030 };
inline constexpr TThemeColor MoreDialogsLoadingInk { 0x304050 };
inline constexpr TThemeColor MoreDialogsScrollHandle { 0xB8A89A };
inline constexpr TThemeColor MoreDialogsNumbers { 0xD5DDE6 }; // the strip of jump numbers
inline constexpr TThemeColor TileBoard { 0x4A5E78 };          // a tile's board when the pack has none
inline constexpr TThemeColor TileFramedBoard { 0x3A7D5A };    // the same, for a framed tile
inline constexpr TThemeColor DownloadTitleInk { 0x203040 };
inline constexpr TThemeColor DownloadTrack { 0xC8D2DC };
inline constexpr TThemeColor DownloadBar { 0x2B4A6F };
inline constexpr TThemeColor LoadErrorInk { 0x902020 };
inline constexpr TThemeColor PhraseLoadingInk { 0x505050 };
inline constexpr TThemeColor PhraseTitleInk { 0x1E3C5A };
inline constexpr TThemeColor PhraseList { 0xF4F1E8 };
inline constexpr TThemeColor PhraseListLine { 0x2E5A8A };
inline constexpr TThemeColor PhrasePaper { 0xFFFDF3 }; // when the pack has no paper picture
} // namespace speaking

// The pronunciation screen.
namespace pronunciation {
inline constexpr TThemeColor Ground { 0x1E2A38 };
inline constexpr TThemeColor TitleBar { 0x223A5E };
inline constexpr TThemeColor Page { 0xFAF7F2 };
inline constexpr TThemeColor Splitter { 0x9AA8B6 };
inline constexpr TThemeColor Tools { 0xE9EEF3 };
inline constexpr TThemeColor IntroChooseInk { 0xD8E2EE };
inline constexpr TThemeColor Loading { 0x000000 };
inline constexpr TThemeColor ItemLine { 0xB8C2CC };
inline constexpr TThemeColor ItemHighlight { 0xFFFFFF }; // over the item at 110
inline constexpr TPillLook DeletePill { .Fill = { 0xC03030 }, .Down = { 0x902020 },
    .Font = { u"DejaVu Sans", 14, true }, .Radius = 16 };
} // namespace pronunciation

// The conversation pages.
namespace conversation {
inline constexpr TThemeColor RequestInk { 0x1D5793 };
inline constexpr TThemeColor CompletionLetterInk { 0x005CAA };
inline constexpr TThemeColor SpokenHighlight { 0x00A1FF };
inline constexpr TThemeColor CaptionInk { 0x005CAA };
inline constexpr TThemeColor Page { 0xFFFFFF };
inline constexpr TThemeColor TitleInk { 0x223A5E };
inline constexpr TThemeColor ListShadow { 0x000000 }; // dims the page behind the shown list
inline constexpr TThemeColor IndexPanel { 0x2A62A4 }; // the dialogue's number on the intro page
inline constexpr TThemeColor IntroBar { 0xF2EEE8 };
inline constexpr TThemeColor DialoguesPage { 0xF7F4EE };
inline constexpr TThemeColor DownloadInk { 0x333A44 };
inline constexpr TThemeColor WaitingInk { 0x444A55 };
inline constexpr TThemeColor DownloadTrack { 0xD8D0C8 };
inline constexpr TThemeColor DownloadBar { 0x2A62A4 };
inline constexpr TThemeColor CompletionBar { 0xF4F1EA };
inline constexpr TThemeColor NoteInk { 0x555A62 };
} // namespace conversation

// The writing screens: the guide's contents, the common errors and the essays.
namespace writing {
inline constexpr TThemeColor TopBar { 0x237CAD };
inline constexpr TThemeColor Loading { 0x3093B2 };
inline constexpr TThemeColor LoadingBorder { 0xFFFFFF };
inline constexpr TThemeColor InstructionsGround { 0xE3E9D8 }; // when the pack has no ground picture
inline constexpr TThemeColor ContentGround { 0xDDE7F1 };      // when the pack has no ground picture
inline constexpr TThemeColor ContentList { 0xC1D7EF };
inline constexpr TThemeColor ContentTitleInk { 0x006CCB };
inline constexpr TThemeColor Page { 0xFFFFFF };
inline constexpr TThemeColor List { 0x325175 }; // the errors' and essays' lists and the letter picker
inline constexpr TThemeColor ListInk { 0xFFFFFF };
inline constexpr TThemeColor ErrorsTitleInk { 0xBF3700 };
inline constexpr TThemeColor ErrorsHeadingInk { 0x3F6087 }; // a group's heading in the errors' list
inline constexpr TThemeColor WordsLine { 0x7791B1 };
inline constexpr TThemeColor SearchPanel { 0x34507C }; // over the page at 0xBE
inline constexpr TThemeColor SearchBorder { 0xFFFFFF };
inline constexpr TThemeColor EssaysTitleInk { 0x9A0091 };
inline constexpr TThemeColor EssayLines { 0xE0E0E0 };
inline constexpr TThemeColor EssaysBar { 0x1B3451 }; // behind the topics' header and the level buttons
inline constexpr TThemeColor LevelTint { 0x305070 };
inline constexpr TThemeColor EssaysSearchTop { 0x0C5255 };
inline constexpr TThemeColor GlyphDisc { 0xE8EEF4 }; // under the pack's dark glyphs on the dark headers
} // namespace writing

// The grammar screens.
namespace grammar {
inline constexpr TThemeColor FindTreeLines { 0x808080 };
inline constexpr TThemeColor FindRowInk { 0x202020 };
inline constexpr TThemeColor FindRowDots { 0xC0C0C0 };
inline constexpr TThemeColor HintCallout { 0xFCF9D8 };
inline constexpr TThemeColor HintCalloutBorder { 0x634F13 };
inline constexpr TThemeColor HintInk { 0x634F13 };
inline constexpr TThemeColor Page { 0xF4F1E6 };
inline constexpr TThemeColor UnitTitleInk { 0x006428 };
inline constexpr TThemeColor SentenceMark { 0xFFF77B }; // the sentence being spoken
inline constexpr TThemeColor BarInk { 0x26543E };       // the captions of the bars and lists
inline constexpr TThemeColor ExercisePaper { 0xFFFFFF };
inline constexpr TThemeColor MarkInk { 0xA0522D };
inline constexpr TThemeColor ContentsList { 0xDFF0D4 };
inline constexpr TThemeColor BeginnersPage { 0xF0F7C8 };
inline constexpr TThemeColor BeginnersTitleInk { 0x0076B8 };
inline constexpr TThemeColor BeginnersHeaderInk { 0x305A1E };
inline constexpr TThemeColor BeginnersLoading { 0x3093B2 };
} // namespace grammar

// The movies screen, its subtitle editor and its full-screen frame.
namespace movies {
inline constexpr TThemeColor Ground { 0x15191D };
inline constexpr TThemeColor Bar { 0x20262C };
inline constexpr TThemeColor Column { 0x262D34 };
inline constexpr TThemeColor LightInk { 0xE8EEF3 };
inline constexpr TThemeColor DimInk { 0xB8C4CE };
inline constexpr TThemeColor SelectedItem { 0x9C1616 };
inline constexpr TThemeColor Item { 0x2A5CA6 };
inline constexpr TThemeColor ScriptInk { 0xFFFFFF }; // the script's words on the dark column
inline constexpr TThemeColor ListInk { 0xF0F0F0 };
inline constexpr TThemeColor ListLine { 0x3E444A };
inline constexpr TThemeColor ListCurrentInk { 0xFFB44A };
inline constexpr TThemeColor ScriptHighlight { 0x1E4A5A };
inline constexpr TThemeColor MeterGround { 0x262B2F };
inline constexpr TThemeColor MeterPosition { 0xFB5C5C };
inline constexpr TThemeColor MeterInk { 0xE0E0FF };
inline constexpr TThemeColor Indicator { 0x000000 };
inline constexpr TThemeColor ScrollGround { 0x181C1F };
inline constexpr TThemeColor EditTools { 0x2E353B };
inline constexpr TThemeColor FullScreenBar { 0x182C3D }; // over the movie at 0x80
} // namespace movies

// The updater's window and its download panel.
namespace updater {
inline constexpr TPillLook PanelPill { .Fill = { 0x3094D2 }, .Down = { 0x1E70A0 }, .Font = { u"Segoe UI", 14, false },
    .Radius = 16 };
inline constexpr TThemeColor WindowGround { 0x2A5874 };
inline constexpr TThemeColor HeadLine { 0x3094D2 };
} // namespace updater

// The main window's download panel: two-line orange buttons, their caption over a detail.
namespace shell {
inline constexpr TPillLook DownloadCaptionPill { .Fill = Accent, .Down = AccentDown,
    .Font = { u"Segoe UI", 16, true } };
inline constexpr TPillLook DownloadPill { .Fill = Accent, .Down = AccentDown, .Font = { u"MyriadProCond", 16, false } };
inline constexpr TThemeFont DownloadDetailFont { u"Segoe UI", 11, false };
inline constexpr TThemeColor SplashGround { 0x061B2A };
inline constexpr TThemeColor StartInstructionsInk { 0x2A5A85 };
inline constexpr TThemeColor MenuText { 0xFEFFFF };
inline constexpr TThemeColor MenuNumber { 0x29BCF3 };
inline constexpr TThemeColor MenuLine { 0x1F72A1 };
inline constexpr TThemeColor MenuBackground { 0x173F58 };
inline constexpr TThemeColor AboutButtonTint { 0x0E3A55 };
inline constexpr TThemeColor SettingsGround { 0x207AAD };
inline constexpr TThemeColor SettingsHeader { 0x0F384E };
inline constexpr TThemeColor SettingsKeyboardLine { 0x185B80 };
inline constexpr TThemeColor SettingsPicInfo { 0x19577A };
inline constexpr TThemeColor SettingsPicInfoLine { 0x46A4DA };
inline constexpr TThemeColor SettingsDoneInk { 0x69FF84 };
inline constexpr TThemeColor SettingsTabInk { 0x89D4FF };
inline constexpr TThemeColor SettingsTab { 0x207AAD };
inline constexpr TThemeColor SettingsTabPressed { 0x0F384E };
// A tab of the settings: outlined, filled in its ink while chosen. 12 pt in the condensed face, so
// "Illustrations" fits a third of the panel at a readable size.
inline constexpr TPillLook SettingsTabPill { .Fill = SettingsTab, .Down = SettingsTabInk, .Ink = SettingsTabInk,
    .Font = { u"MyriadProCond", 16, true }, .Radius = 5, .Outlined = true, .Outline = SettingsTabInk,
    .InkPressed = SettingsTabPressed };
inline constexpr TThemeColor SettingsHeaderLine { 0x0A2636 };
inline constexpr TThemeColor SettingsRowLine { 0xFFFFFF }; // under the sound rows, at 160
inline constexpr TThemeColor SettingsNoteInk { 0xD6E6F0 };
inline constexpr TThemeColor HoverVeil { 0xFFFFFF }; // over a drawn button under the pointer, faint
inline constexpr TThemeColor TextButtonInk { 0x1E90FF }; // the message box's and placeholders' buttons
// The hub: its ground, the caption bar, the references' tab and the side panel.
inline constexpr TThemeColor HubGround { 0x30485F };
inline constexpr TThemeColor HubCaptionBar { 0x195B80 };
inline constexpr TThemeColor HubReferencesTab { 0xB2BBBF };
inline constexpr TThemeColor HubRefPanel { 0xF4F5F6 };
inline constexpr TThemeColor HubRefBorder { 0x9E9E9E };
inline constexpr TThemeColor HubTablesMenu { 0xFFFFFF };
inline constexpr TThemeColor TaskTitleInk { 0xFDFDFD };
// The message box: a top bar in the colour of the message's kind.
inline constexpr TThemeColor WarningBar { 0xDFC046 };
inline constexpr TThemeColor ErrorBar { 0x9F231A };
inline constexpr TThemeColor ConfirmationBar { 0x268A31 };
inline constexpr TThemeColor InformationBar { 0x1687CC };
inline constexpr TThemeColor MessagePaper { 0xFFFFFF };
inline constexpr TThemeColor MessageDetailInk { 0x000000 }; // at 153, softer than the message
inline constexpr TThemeColor MessageButtonsLine { 0x9CBCE4 };
inline constexpr TThemeColor MessageShade { 0x000000 }; // over the window behind, at 0x96
// The stand-ins of screens not yet opened.
inline constexpr TThemeColor PlaceholderGround { 0xEEF1F4 };
inline constexpr TThemeColor PlaceholderFrame { 0xB8C2CC };
inline constexpr TThemeColor PlaceholderTitleInk { 0x1C2B39 };
inline constexpr TThemeColor PlaceholderLineInk { 0x44515E };
inline constexpr TThemeColor PlaceholderLineOnDark { 0xEEF2F0 };
// The splash picture: a night sky with a glow, an open book and the titles.
inline constexpr TThemeColor SplashSkyTop { 0x0B3C5D }; // down to the splash ground
inline constexpr TThemeColor SplashGlow { 0x3A9BD5 };
inline constexpr TThemeColor SplashPage { 0xFFFFFF };
inline constexpr TThemeColor SplashPageShade { 0xDDE8F0 }; // at the book's spine
inline constexpr TThemeColor SplashBookLine { 0x8FB5CF };
inline constexpr TThemeColor SplashMottoInk { 0xE8F1F7 };
// The start screen: a card per module on a tiled ground, the instructions and the quick tips.
inline constexpr TThemeColor StartGround { 0x2F4F6F }; // when the pack has no tiled ground
inline constexpr TThemeColor StartScrollHandle { 0xD2D9DD };
inline constexpr TThemeColor GrammarCard { 0x3975AF };
inline constexpr TThemeColor VocabularyCard { 0x904646 };
inline constexpr TThemeColor ListeningCard { 0x478061 };
inline constexpr TThemeColor SpeakingCard { 0xA5571F };
inline constexpr TThemeColor ReadingCard { 0x363F91 };
inline constexpr TThemeColor WritingCard { 0x91368B };
inline constexpr TThemeColor TestCard { 0x913636 };
inline constexpr TThemeColor ToolsCard { 0x526E24 };
inline constexpr TThemeColor InstructionsPanel { 0xD5D7AF };
inline constexpr TThemeColor InstructionsRule { 0x4681B0 };
inline constexpr TThemeColor QuickTipsBar { 0xB0B297 };
inline constexpr TThemeColor BulbDisc { 0x244E6E }; // the quick tips' light bulb button
inline constexpr TThemeColor BulbDiscLit { 0x015C86 };
inline constexpr TThemeColor BulbGlass { 0xFFE06A };
inline constexpr TThemeColor BulbBase { 0xDDE4EA };
inline constexpr TThemeColor TipsShade { 0x000000 }; // over the start screen, at 0x80
inline constexpr TThemeColor TipPaper { 0xFCFFDE };
inline constexpr TThemeColor TipBorder { 0xFFFFFF };
inline constexpr TThemeColor TipBar { 0x015C86 };
inline constexpr TThemeColor TipInk { 0x000000 }; // at 217
} // namespace shell

// The exams: the run screens and the options.
namespace exams {
inline constexpr TThemeColor RunInk { 0x3A3A3A };
inline constexpr TThemeColor RedoFace { 0xD2781E };
inline constexpr TThemeColor PassageTitleInk { 0x1A66A4 };
inline constexpr TThemeColor AnswerGreen { 0x02963C };
inline constexpr TThemeColor DoneFace { 0x2A7AB0 };
inline constexpr TThemeColor DownloadSucceededInk { 0x95D9F9 };
inline constexpr TThemeColor DownloadFailedInk { 0xF97307 };
inline constexpr TThemeColor OptionsDetailInk { 0xF4E0E8 };
inline constexpr TThemeColor OptionsScrollHandle { 0xF4E0E8 };
inline constexpr TThemeColor OptionsPanel { 0x2A1420 }; // the options list, over the ground at 0x9A
inline constexpr TThemeColor SourceLine { 0xFFFFFF };   // between the sources, at 0x60
// The ground of the sources, the start strip, the chosen option and the loading and result boxes.
inline constexpr TThemeColor DarkPanel { 0x301A24 };
inline constexpr TThemeColor StartDisabledInk { 0xB8B8B8 };
inline constexpr TThemeColor StartNormalFace { 0x1E8B2E };
inline constexpr TThemeColor StartNormalDown { 0x12641E };
inline constexpr TThemeColor StartFunnyFace { 0xD86F1C };
inline constexpr TThemeColor StartFunnyDown { 0xA05010 };
// Light top bars, so that the blue number of the total reads on them.
inline constexpr TThemeColor FunnyTopBar { 0xF3E6D6 };
inline constexpr TThemeColor FunnyTopBarLine { 0xD0BCA4 };
inline constexpr TThemeColor NormalTopBar { 0xE3EAF2 };
inline constexpr TThemeColor NormalTopBarLine { 0xB8C4D0 };
inline constexpr TThemeColor PassagePaper { 0xFFFFFF };
inline constexpr TThemeColor PassageFrame { 0xC8CED6 };
inline constexpr TThemeColor PassageBar { 0x2A4A6E };
inline constexpr TThemeColor NumberInk { 0x9A2085 }; // the questions' numbers
inline constexpr TThemeColor RuleLine { 0x6FABD5 };  // between the questions
inline constexpr TThemeColor ProgressTrack { 0xDDE2E8 };
inline constexpr TThemeColor ProgressBar { 0x2A7AB0 };
// The run screens' command buttons: outlined in their own face, in the dialogs' blue while pressed.
inline constexpr TPillLook RunButtonPill { .Fill = DoneFace, .Down = { 0x3A6EA5 }, .Font = { u"Segoe UI", 13, true },
    .Radius = 4, .Outlined = true, .Outline = DoneFace };
} // namespace exams

// The question and answer editor frames of the library editor.
namespace exams {
inline constexpr TThemeColor QADotRule { 0xB3B19D };    // the ruled lines under the question and answers
inline constexpr TThemeColor QAEditorInk { 0x222A3A };  // the question, the answers and their captions
inline constexpr TThemeColor QAEditorGround { 0xFFFFFF };
inline constexpr TThemeColor QAFrameRule { 0xD6D2C2 };  // the bottom rule between question frames
inline constexpr TThemeColor QARemoveInk { 0xA81A1A };
inline constexpr TThemeColor QAToolInk { 0x2A4A6E };    // bold, italic, underline and import
inline constexpr TThemeColor QAToolDown { 0xC8D8EA };   // a style button while its style is on
inline constexpr TThemeColor QAAddAnswerInk { 0x6A6852 };
inline constexpr TThemeFont QAAnswerCaptionFont { u"Segoe UI", 13, true };
} // namespace exams

// The words screens: the vocabulary pages, the keywords, the pictures catalogue and the lexicon.
namespace words {
inline constexpr TThemeColor CaptionButtonDown { 0x203040 };
inline constexpr TThemeFont CaptionButtonFont { u"Segoe UI", 11, true };
inline constexpr TPillLook GoPill { .Fill = { 0x2E7D4F }, .Down = CaptionButtonDown, .Font = CaptionButtonFont,
    .InkDisabled = TextOnDark, .Radius = 5 };
inline constexpr TPillLook StopPill { .Fill = { 0xB03030 }, .Down = CaptionButtonDown, .Font = CaptionButtonFont,
    .InkDisabled = TextOnDark, .Radius = 5 };
inline constexpr TPillLook ShowPill { .Fill = { 0x3C5A6E }, .Down = CaptionButtonDown,
    .Font = { u"Segoe UI", 12, true }, .InkDisabled = TextOnDark, .Radius = 5 };
// The pictures catalogue's round tool buttons, their symbols drawn as text.
inline constexpr TThemeColor RoundToolDown { 0x303030 };
inline constexpr TThemeFont RoundToolFont { u"Segoe UI", 15, true };
inline constexpr TPillLook DownloadRoundTool { .Fill = { 0x1E6A9A }, .Down = RoundToolDown, .Font = RoundToolFont,
    .Radius = 22 };
inline constexpr TPillLook OpenRoundTool { .Fill = { 0x2E8A3C }, .Down = RoundToolDown, .Font = RoundToolFont,
    .Radius = 22 };
inline constexpr TPillLook RemoveRoundTool { .Fill = { 0xB03030 }, .Down = RoundToolDown, .Font = RoundToolFont,
    .Radius = 22 };
inline constexpr TPillLook BackRoundTool { .Fill = { 0x304860 }, .Down = RoundToolDown, .Font = RoundToolFont,
    .Radius = 22 };
inline constexpr QSize RoundToolSize { 44, 44 };
inline constexpr QSize SmallToolSize { 36, 36 }; // the glyph buttons of the lexicon and the keywords
inline constexpr TThemeColor PicturesGround { 0x262E38 };
inline constexpr TThemeColor PicturesPaper { 0xFAF8F3 };
inline constexpr TThemeColor FocusedFill { 0x60A272 };
inline constexpr TThemeColor Fill { 0x4E6E82 };
inline constexpr TThemeColor LexGroupFocused { 0x60A272 };
inline constexpr TThemeColor LexGroup { 0x4E6E82 };
inline constexpr TThemeColor TableHeader { 0xE4ECF3 }; // the irregular verbs' and elements' tables
inline constexpr TThemeColor TableHeaderInk { 0x0F384E };
inline constexpr TThemeColor SubDictTitleInk { 0x13458B };
inline constexpr TThemeColor SubDictButtonTint { 0xD8E6F5 };
inline constexpr TThemeColor PopupTitle { 0x1F5F8B };
inline constexpr TThemeColor PopupBorder { 0x9AA8B6 };
inline constexpr TThemeColor FormInk { 0x303038 }; // the vocabulary forms' headings and loading notes
inline constexpr TThemeColor ListPaper { 0xFFFFFF };
inline constexpr TThemeColor PlaceholderGround { 0xF4F1E8 }; // also a picture tile's ground
inline constexpr TThemeColor ChildTitleLine { 0x9AA8B8 };
inline constexpr TThemeColor ToolsLine { 0x5A6A7A };         // right of the vocabulary's tool strip
inline constexpr TThemeColor InstructsRule { 0xFFFFFF };     // under an instruction's title, at 128
inline constexpr TThemeColor LessonGround { 0xE8E2CF };      // when the pack has no tiled ground
inline constexpr TThemeColor LessonTitleBar { 0x2C4A63 };
inline constexpr TThemeColor ExampleInk { 0x3A3428 };
inline constexpr TThemeColor WeekendInk { 0xD03434 };
inline constexpr TThemeColor TileChosen { 0xFFE8A8 };
inline constexpr TThemeColor TileChosenFrame { 0xD08010 };
inline constexpr TThemeColor TileFrame { 0xB0B8C0 };
inline constexpr TThemeColor BrowseStrip { 0xB4BCC6 };
inline constexpr TThemeColor BrowseStripLine { 0x6E7A84 };
inline constexpr TThemeColor RandomsGround { 0x2A3038 };
// The keywords' selected words: chips, a red one for the word chosen.
inline constexpr TThemeColor WordChipFill { 0xECF6F9 };
inline constexpr TThemeColor WordChipFrame { 0x3E6E85 };
inline constexpr TThemeColor SelectedWordFill { 0xCD0000 };
inline constexpr TThemeColor SelectedWordFrame { 0xFFFFFF };
// The lexicon's group tiles: light texts on the slate panel, dark ones on the green focused one,
// so each reads at a contrast of 3.5 or more; the group's name keeps a red tint, its gloss a violet one.
inline constexpr TThemeColor LexTitleInk { 0xFFFFFF };
inline constexpr TThemeColor LexDescInk { 0xE0E8F0 };
inline constexpr TThemeColor LexRowsInk { 0xF2F5F8 };
inline constexpr TThemeColor LexNameInk { 0xFFE2B9 };
inline constexpr TThemeColor LexGlossInk { 0xF0DCFF };
inline constexpr TThemeColor LexFocusedTitleInk { 0x101010 };
inline constexpr TThemeColor LexFocusedDescInk { 0x202020 };
inline constexpr TThemeColor LexFocusedRowsInk { 0x202020 };
inline constexpr TThemeColor LexFocusedNameInk { 0x781400 };
inline constexpr TThemeColor LexFocusedGlossInk { 0x5A006E };
// The dictionaries.
inline constexpr TThemeColor VDicHeadInk { 0xBF3700 };
inline constexpr TThemeColor VDicExampleInk { 0x347A18 };
inline constexpr TThemeColor EverydayGround { 0xE4ECF5 };
inline constexpr TThemeColor ReferenceTitleBar { 0x2B578C };
inline constexpr TThemeColor ReferenceButtonRow { 0xE4ECF5 };
inline constexpr TThemeColor CaptionLine { 0xC0C8D4 }; // under a word reference's caption
inline constexpr TThemeColor SubDictPaper { 0xF4F8FC };
inline constexpr TThemeColor SubDictFrame { 0x9CBCE4 };
inline constexpr TThemeColor SubDictShadow { 0x000000 }; // at 153
// The words screens' panels and labels.
inline constexpr TThemeColor PanelPaper { 0xFFFFFF }; // the white panels, some at an alpha
inline constexpr TThemeColor TextInk { 0x202020 };    // words, rows and cards
inline constexpr TThemeColor LabelInk { 0x303030 };   // a panel's small headings
inline constexpr TThemeColor NoteInk { 0x404040 };    // explanations and the close cross
inline constexpr TThemeColor DescInk { 0x505050 };
inline constexpr TThemeColor NotFoundInk { 0x000000 }; // the word that was not found
inline constexpr TThemeColor HeadWordInk { 0x103080 };
inline constexpr TThemeColor PanelTitleInk { 0x13458B }; // the dictionaries' and everyday panels' titles
inline constexpr TThemeColor PanelFrame { 0x7F9CC4 };
inline constexpr TThemeColor ToolPanel { 0xF1F4F8 }; // the dictionaries' search and button panels
inline constexpr TThemeColor IndexList { 0xF2F5F8 }; // the irregular verbs' and measures' indexes
inline constexpr TThemeColor StripeLine { 0xE8EFF7 }; // the elements' stripes
inline constexpr TThemeColor MeasuresHot { 0xA8D8F5 }; // a measure under the pointer
inline constexpr TThemeColor VocabularyTools { 0x24303C };
inline constexpr TThemeColor LoadingInk { 0x202830 };
inline constexpr TThemeColor LessonNotes { 0xF6F0DC };
inline constexpr TThemeColor CardWordInk { 0x1C2A8C };
inline constexpr TThemeColor CardKindInk { 0x606060 };
inline constexpr TPillLook CategoriesPill { .Fill = { 0x364A5E }, .Down = { 0x162A3E },
    .Font = { u"Segoe UI", 18, true }, .Radius = 6 };
inline constexpr TThemeColor PicturesTop { 0x1C222A };
inline constexpr TThemeColor PicturesDownload { 0x181C22 };
inline constexpr TThemeColor PicturesDownloadBox { 0x2E3844 };
inline constexpr TThemeColor PicturesWordBar { 0xCCE4F7 }; // pale, so the entries' own inks read on it
// The keywords: the ground, the two words' inks, the flying word and a fill per category.
inline constexpr TThemeColor KeywordsGround { 0xF2EFE4 };
inline constexpr TThemeColor MainWordInk { 0x8C3C1C };
inline constexpr TThemeColor SubWordInk { 0x1C1C8C };
inline constexpr TThemeColor FlyingWordPanel { 0xFFF4C0 }; // at 0xE0
inline constexpr TThemeColor BasicsCategory { 0x2F6DB5 };
inline constexpr TThemeColor GeneralNounsCategory { 0x6A4FB0 };
inline constexpr TThemeColor LivingThingsCategory { 0x2E8B57 };
inline constexpr TThemeColor ThingsCategory { 0xB5652F };
inline constexpr TThemeColor PeopleCategory { 0xB53A5E };
inline constexpr TThemeColor SocialCategory { 0x2F8F9D };
inline constexpr TThemeColor AdverbsCategory { 0x7D6B1F };
inline constexpr TThemeColor IdiomsCategory { 0x9D3FA0 };
inline constexpr TThemeColor OthersCategory { 0x5A6470 };
inline constexpr TThemeColor AmericanBritishCategory { 0xB03030 };
// The lexicon's pages.
inline constexpr TThemeColor LexiconGround { 0xEEF3F8 };
inline constexpr TThemeColor LexHeadingInk { 0x2A3A4A };
inline constexpr TThemeColor SetOfPanel { 0xD6E0EA };
inline constexpr TThemeColor PageTitleInk { 0x1E3A5A }; // also the user's board and settings titles
inline constexpr TThemeColor SetDescInk { 0x404850 };
inline constexpr TThemeColor SubjectInk { 0x5A3A1E };
inline constexpr TThemeColor CategoryHover { 0xFFFFFF };   // at 0x40
inline constexpr TThemeColor CategoryPressed { 0xD0A040 }; // at 0x60
// The user's words: the input page, the sticker board, the calendar and the settings.
inline constexpr TThemeColor UserGround { 0xE8E2CF }; // when the pack has no tiled ground
inline constexpr TThemeColor CountInk { 0xB01010 };
inline constexpr TThemeColor SpecialWordInk { 0xC02010 };
inline constexpr TThemeColor UserScrollHandle { 0x9A9A9A };
inline constexpr TThemeColor SettingsPanel { 0xE4E9EF };
inline constexpr TThemeColor SettingsList { 0xF3F5F8 };
inline constexpr TThemeColor CreateFilePanel { 0x33414F };
inline constexpr TThemeColor CreateFileInk { 0xF0F0F0 };
inline constexpr TThemeColor StickerBoard { 0x3B4A5A };
inline constexpr TThemeColor StickerHelpInk { 0xE8E8E8 };
inline constexpr TThemeColor CalendarRed { 0xD03434 };    // the calendar sheet's month strip and day name
inline constexpr TThemeColor CalendarChosen { 0xE07B00 }; // the chosen day in the date picker
inline constexpr TThemeColor PaperInk { 0x2D4A66 };       // dark ink on the cream sheets
inline constexpr TThemeColor PromptInk { 0x6A6A6A };
inline constexpr TThemeColor PopupPaper { 0xFBF7EE };
inline constexpr TThemeColor PopupLine { 0x9AA3AB };
inline constexpr TThemeColor FiltersInk { 0x664A2D };
inline constexpr TThemeColor FilterRowLine { 0xABA39A };
inline constexpr TThemeColor ClickCatcher { 0x000000 }; // all but clear (0x01), so it takes the clicks
inline constexpr TThemeColor StickerWordInk { 0xBF3700 };
inline constexpr TThemeColor StickerMeaningInk { 0x006CCB };
inline constexpr TThemeColor InstructsGround { 0x1E2A36 };
inline constexpr TThemeColor InstructsSubInk { 0xF0E4D8 };
// The instructions' texts on their dark ground: black turns white, the headings yellow.
inline constexpr TThemeColor InstructsTextInk { 0xFFFFFF };
inline constexpr TThemeColor InstructsHeadingInk { 0xFFFF00 };
// The entries' paragraph grounds and the usage and affix articles' inks.
inline constexpr TThemeColor EntryParaGround { 0xFFFFFF };
inline constexpr TThemeColor UsedWordInk { 0x006CCB };
inline constexpr TThemeColor AffixInk { 0x327EAA };
inline constexpr TThemeColor AffixMeaningInk { 0xA01474 };
} // namespace words

// The control kit's own faces: the track bar, the spin box's arrows, the on-screen keyboard's
// keys, the colour selector's page dots and a list's deleted rows.
namespace controls {
inline constexpr TThemeColor TrackGroove { 0xD0D0D0 };
inline constexpr TThemeColor TrackGrooveLine { 0x9A9A9A };
inline constexpr TThemeColor TrackThumb { 0xF5F5F5 };
inline constexpr TThemeColor TrackThumbLine { 0x505050 };
inline constexpr TThemeColor SpinGlyph { 0x404040 };
inline constexpr TThemeColor SpinGlyphOnDark { 0xD8D8D8 };
inline constexpr TThemeColor SpinGlyphDisabled { 0xA0A0A0 };
inline constexpr TThemeColor KeyFace { 0x2A3542 };
inline constexpr TThemeColor KeyFacePressed { 0x4F6275 };
inline constexpr TThemeColor KeyFaceDown { 0x00A7FD }; // a shift key held down
inline constexpr TThemeColor PageKeyInk { 0x00A7FD };  // the keys that turn the keyboard's pages
inline constexpr TThemeColor SelectorDotBar { 0x3F3F3F }; // the frame is dark: it goes on the pages' grey
inline constexpr TThemeColor SelectorActiveDot { 0xF0F0F0 };
inline constexpr TThemeColor SelectorDot { 0x909090 };
inline constexpr TThemeColor DeletedRowInk { 0xC0C0C0 };
} // namespace controls

// The exercises: the marks of a checked answer.
namespace exercises {
inline constexpr TThemeColor RightAnswer { 0x00FF00 };
inline constexpr TThemeColor WrongAnswer { 0xFF0000 };
} // namespace exercises

// The equation editor's form: a blue top bar, a grey tool strip and white caption buttons.
namespace equations {
inline constexpr TPillLook BarPill { .Fill = { 0xFFFFFF }, .Down = { 0x3A6EA5 }, .Ink = { 0x202020 },
    .Font = { u"Segoe UI", 14, true }, .Radius = 4, .Outlined = true, .Outline = { 0x9AA7B1 },
    .InkPressed = TextOnDark };
inline constexpr TThemeColor TopBar { 0x719CB7 };
inline constexpr TThemeColor ToolStrip { 0xE9E9E9 };
inline constexpr TThemeColor BottomBar { 0xDDE6EE };
inline constexpr TThemeColor Paper { 0xFFFFFF };
inline constexpr TThemeColor Frame { 0x9AA7B1 };
inline constexpr TThemeColor ToolHighlight { 0x61C5FF };
// The designer: the base line and the chosen box in blue, the edit box's frame and the caret's line in red.
inline constexpr TThemeColor DesignerScrollHandle { 0x808080 };
inline constexpr TThemeColor DesignerLine { 0x0000FF };   // the chosen box's tint at 20
inline constexpr TThemeColor DesignerEdit { 0xFF0000 };   // the caret's line at 30 %
inline constexpr TThemeColor DesignerPaper { 0xFFFFFF };
inline constexpr TThemeColor DesignerCaret { 0x000000 };
} // namespace equations

// The document editor: its quick tools, ruler, font and paragraph dialogs, and the view's message band.
namespace richtext {
inline constexpr TThemeColor QuickToolsCallout { 0x485364 };
inline constexpr TThemeColor QuickToolButton { 0x5A6678 };
inline constexpr TThemeColor QuickToolButtonDown { 0x2F7BD8 };
inline constexpr TThemeColor RulerGround { 0xF1F1F1 };
inline constexpr TThemeColor RulerMarginBand { 0xE8E8E8 };
inline constexpr TThemeColor FontSampleGuide { 0x00D9FF };
inline constexpr TThemeColor UnderlineSample { 0xDDDDDD };
inline constexpr TThemeColor MessageGround { 0xFDECEA };
inline constexpr TThemeColor MessageEdge { 0xC62828 };
inline constexpr TThemeColor MessageInk { 0x8E1212 };
inline constexpr TThemeColor ParagraphSketch { 0xD3D3D3 };
} // namespace richtext

// The dialogs' command buttons: a face a step lighter than their strip, blue while pressed.
namespace dialogs {
inline constexpr TThemeColor ButtonFace { 0x4A4A4A };
inline constexpr TThemeColor ButtonOutline { 0x8A8A8A };
inline constexpr TThemeColor ButtonPressed { 0x3A6EA5 };
// The dark form, its bars (over it at 0x70), the fields, their outlines and the light inks.
inline constexpr TThemeColor Form { 0x3F3F3F };
inline constexpr TThemeColor Bar { 0x000000 };
inline constexpr TThemeColor Field { 0x2C2C2C };
inline constexpr TThemeColor FieldOutline { 0x777777 };
inline constexpr TThemeColor CaptionInk { 0xFEFFFF }; // just short of white
inline constexpr TThemeColor FieldInk { 0xF5F5F5 };
} // namespace dialogs

} // namespace theme

// A pill button in the look: its fill, its darker fill while pressed, its inks and outline.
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
// A round button of a dark bar: a light disc, white under the pointer, with the single picture AID
// of the pack (stored at twice its size) and a hint; without the picture it is a bare disc.
TDexButton* NewRoundGlyphButton(QWidget* parent, TOrvResourceFile* pack, int AID, const QString& hint, float size);
// A bar button: a flat caption beside the glyph item of the pack, at a fixed size.
TDexButton* NewBarButton(QWidget* parent, const QString& name, const QString& caption, const theme::TThemeFont& font,
    theme::TThemeColor ink, TOrvResourceFile* pack, int item, QSize size);
