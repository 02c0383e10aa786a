#pragma once
// A listening course's data file "Listen.dat": the course name, its levels and the two skin
// records (the unit player's and the contents page's), read field by field and written back by
// the content generator. Its byte layout stands at the top of LisCourseFile.cpp.

#include "foundation/Result.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class QIODevice;

inline constexpr char ListeningCourseMagic[] = "OrvLSIFF";
inline constexpr std::size_t ListeningCourseHeaderSize = 112;
inline constexpr std::size_t ListeningLevelSize = 53;
inline constexpr std::size_t ListeningItemInfoSize = 921;
inline constexpr std::size_t ListeningContentGUISize = 428;
inline constexpr int ListeningPicSlotCount = 41;

// A rectangle as the skin stores it: right and bottom lie just outside it.
struct TLisRect {
    std::int32_t Left { 0 };
    std::int32_t Top { 0 };
    std::int32_t Right { 0 };
    std::int32_t Bottom { 0 };

    // 64-bit so that extreme values from a file cannot overflow.
    qint64 Width() const { return qint64(Right) - Left; }
    qint64 Height() const { return qint64(Bottom) - Top; }
    bool operator==(const TLisRect&) const = default;
};

// One picture of the skin: its number in "Listen.rsf" and where its control goes.
struct TListeningPicSlot {
    std::uint16_t Picture { 0 };
    std::int32_t X { 0 };
    std::int32_t Y { 0 };
    bool operator==(const TListeningPicSlot&) const = default;
};

// The indexes of the picture slots that have a role.
namespace lis_slot {
inline constexpr int Background = 0, LeftSide = 1, RightSide = 2, Back = 4, Done = 5, Key = 7, Redo = 8, Play = 9,
                     CloseExtra = 10, Stop = 11, Vocabulary = 12, Script = 13, Remove = 14, FirstPart = 17,
                     FirstTask = 18, Main = 19, Help = 20, ExLeft = 22, ExRight = 23, AutoRepeat = 25, Highlight = 26,
                     ContentsHelp = 27, ContentsHelpPicture = 28, Open = 29, Download = 30, ContentsBackground = 34,
                     LeftShadow = 36, RightShadow = 37, PrevTask = 39, NextTask = 40;
}

// The unit player's skin (921 bytes).
struct TListeningItemInfo {
    std::uint16_t liButtonStyle { 0 };
    std::uint16_t liMainButtonOrient { 0 };
    std::uint16_t liSubButtonOrient { 0 };
    std::uint16_t liContentStyle { 0 };
    std::uint16_t liPartButtonCount { 0 };
    std::uint16_t liTaskButtonCount { 0 };
    QString liMainButtonHint;
    QString liScriptButtonHint;
    QString liHelpButtonHint;
    QString liDictationButtonHint;
    std::array<TListeningPicSlot, ListeningPicSlotCount> liPictures {};
    std::uint16_t liRegion1 { 0 };
    std::uint16_t liRegion2 { 0 };
    std::uint16_t liRegion3 { 0 };
    TLisRect liTaskButtonRegion;
    TLisRect liLoadingRegion;
    std::array<TLisRect, 8> liExRegions {};
    std::uint16_t liTileMode { 0 };
    QPoint liUnitPos;
    QPoint liBookPos;
    QPoint liPartNamePos;
    TLisRect liMediaBar;
    TLisRect liContent;
    TLisRect liSubContent;
    TLisRect liBigContent;
    std::uint32_t liBackgroundColor { 0 };
    std::uint32_t liControlColor { 0 };
    std::uint32_t liVocabularyColor { 0 };
    std::uint32_t liScriptColor { 0 };
    bool liEnableSlowPlay { false };
    bool liEnablePlayList { false };
    bool liEnableHighlight { false };
    std::uint32_t liIntervalColor { 0 };
    std::array<std::int32_t, 4> liMore {};

    const TListeningPicSlot& Slot(int index) const { return liPictures[std::size_t(index)]; }
};

// The contents page's skin (428 bytes).
struct TListeningContentGUI {
    QString lcFolder;
    std::uint32_t lcColor { 0 };
    std::uint8_t lcStyle { 0 };
    bool lcHasDescriptions { false };
    bool lcHasHelp { false };
    TLisRect lcListRegion;
    TLisRect lcDescRegion;
    TLisRect lcTitleRegion;
    std::uint8_t lcLevelButtonAlign { 0 };
    QPoint lcOpenButton;
    QPoint lcRemoveButton;
    QPoint lcHelpButton;
    TLisRect lcIndicator;
    TLisRect lcProgress;
    QString lcListFontname;
    std::int32_t lcListFontSize { 0 };
    std::uint32_t lcListFontColor { 0 };
    std::uint32_t lcListLabelColor { 0 };
    bool lcShowLine { false };
    std::uint32_t lcLineColor { 0 };
    QString lcTitleFontname;
    std::int32_t lcTitleFontSize { 0 };
    std::uint32_t lcTitleFontColor { 0 };
    std::uint32_t lcTitleLabelColor { 0 };
    std::uint32_t lcTextColor { 0 };
};

// One level of a course (53 bytes).
class TListeningLevelItem {
public:
    QString lvName;
    std::uint16_t lvPicture { 0 };
    std::uint16_t lvButton { 0 };
    QPoint lvButtonPos;
};

// What "Listen.dat" holds.
struct TListeningCourseData {
    QString Name;
    std::vector<TListeningLevelItem> Levels;
    TListeningItemInfo GUIInfo;
    TListeningContentGUI GUIContent;
};

// Whether the data starts with the course magic, compared case-sensitively.
bool HasListeningCourseMagic(std::span<const std::byte> data);
// The course from the bytes of "Listen.dat"; refused when the magic differs or the data is shorter
// than the levels it counts and the two skin records. Bytes after the records are ignored.
[[nodiscard]] Result<TListeningCourseData> ReadListeningCourse(std::span<const std::byte> data);
// The same from a file, of which only what the records need is read.
[[nodiscard]] Result<TListeningCourseData> ReadListeningCourseFile(const QString& path);
// "Listen.dat" for the course; texts are cut to their fields, characters above 255 become "?".
QByteArray WriteListeningCourse(const TListeningCourseData& course);

// 8-bit texts of the course files: Latin-1, up to the first zero byte or the field's maximum.
QString LisAnsiText(std::span<const std::byte> field, std::size_t maximum);
// text in Latin-1 cut to maximum characters, zero-padded to width bytes.
QByteArray LisAnsiField(const QString& text, std::size_t maximum, std::size_t width);
