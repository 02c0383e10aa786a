/*
 * Converts a listening course between the bytes of "Listen.dat" and a TListeningCourseData. Both
 * directions walk the records field by field in file order, so each Read helper has a Write helper
 * with the same sequence and widths, and a change to one must be made in the other and in the size
 * constants. Loading from disk only gathers as many bytes as the level count calls for, then
 * passes them to the parser that works on memory. That parser checks the total length once, before
 * it reads any record, so the record readers themselves carry no error handling.
 */
#include "modules/courses/listening/LisCourseFile.h"

#include "foundation/ByteStream.h"

#include <QFile>

#include <cstring>

// "Listen.dat", little-endian; 8-bit texts are Latin-1, zero-padded to their width:
//   offset      size  field
//   0           9     magic "OrvLSIFF" (only its 8 letters are compared) and a zero byte
//   9           101   course name, at most 100 characters
//   110         2     u16 level count n
//   112         53 n  level records
//   112 + 53n   921   unit player's skin TListeningItemInfo
//   1033 + 53n  428   contents page's skin TListeningContentGUI
// The file is 1461 + 53n bytes; anything after the records is not read.
//
// Level record (53 bytes):
//   0   41  lvName, at most 40 characters     43  2  u16 lvButton
//   41  2   u16 lvPicture                     45  8  lvButtonPos: i32 X, i32 Y
//
// TListeningItemInfo (921 bytes):
//   0    2 x 6  u16 liButtonStyle, liMainButtonOrient, liSubButtonOrient, liContentStyle,
//               liPartButtonCount, liTaskButtonCount
//   12   51 x 4 liMainButtonHint, liScriptButtonHint, liHelpButtonHint, liDictationButtonHint
//               (at most 50 characters each)
//   216  410    41 picture slots: u16 picture, i32 X, i32 Y
//   626  2 x 3  u16 liRegion1, liRegion2, liRegion3
//   632  16     liTaskButtonRegion (a rectangle: i32 Left, Top, Right, Bottom)
//   648  16     liLoadingRegion
//   664  128    liExRegions, 8 rectangles
//   792  2      u16 liTileMode
//   794  8 x 3  liUnitPos, liBookPos, liPartNamePos (i32 X, i32 Y)
//   818  16 x 4 liMediaBar, liContent, liSubContent, liBigContent
//   882  4 x 4  colours liBackgroundColor, liControlColor, liVocabularyColor, liScriptColor
//   898  1 x 3  liEnableSlowPlay, liEnablePlayList, liEnableHighlight
//   901  4      liIntervalColor
//   905  16     liMore1 ... liMore4, i32
//
// TListeningContentGUI (428 bytes):
//   0    41     lcFolder, at most 40 characters
//   41   4      lcColor
//   45   1 x 3  lcStyle, lcHasDescriptions, lcHasHelp
//   48   16 x 3 lcListRegion, lcDescRegion, lcTitleRegion
//   96   1      lcLevelButtonAlign
//   97   8 x 3  lcOpenButton, lcRemoveButton, lcHelpButton
//   121  16 x 2 lcIndicator, lcProgress
//   153  121    lcListFontname, at most 120 characters
//   274  4 x 3  i32 lcListFontSize, lcListFontColor, lcListLabelColor
//   286  1      lcShowLine
//   287  4      lcLineColor
//   291  121    lcTitleFontname
//   412  4 x 4  i32 lcTitleFontSize, lcTitleFontColor, lcTitleLabelColor, lcTextColor
// Colours are 0x00BBGGRR.

namespace {

// Offsets from the start of the data, needed only in the header; the records after it are read one
// after another from wherever the reader stands.
constexpr std::size_t kNameOffset = 9;
constexpr std::size_t kNameWidth = 101;
// The name ends at 9 + 101 = 110, and the two bytes of the count bring the header to its 112
// bytes.
constexpr std::size_t kLevelCountOffset = 110;

// Takes the whole field from the reader even when the text ends early, so the next read starts at
// the next field. Callers pass a maximum one below the width: a 41-byte field without any zero
// byte still gives 40 characters.
QString ReadText(TByteReader& r, std::size_t width, std::size_t maximum)
{
    return LisAnsiText(r.span(width), maximum);
}

QPoint ReadPoint(TByteReader& r)
{
    // X is read in a statement of its own because C++ leaves the evaluation order of function
    // arguments open; two reads inside the call could swap X and Y.
    const std::int32_t x = r.i32();
    return QPoint(x, r.i32());
}

TLisRect ReadRect(TByteReader& r)
{
    TLisRect rect;
    rect.Left = r.i32();
    rect.Top = r.i32();
    rect.Right = r.i32();
    rect.Bottom = r.i32();
    return rect;
}

// Holds the text to width - 1 characters so that a zero byte always ends the field: 50 characters
// written to a 41-byte field become 40 and a zero.
void WriteText(TByteWriter& w, const QString& text, std::size_t width)
{
    w.bytes(LisAnsiField(text, width - 1, width));
}

void WritePoint(TByteWriter& w, QPoint p)
{
    w.i32(p.x());
    w.i32(p.y());
}

void WriteRect(TByteWriter& w, const TLisRect& r)
{
    w.i32(r.Left);
    w.i32(r.Top);
    w.i32(r.Right);
    w.i32(r.Bottom);
}

// The picture number comes before the button number in the file, the same order as in WriteLevel.
// Both are 16-bit, so swapping them would pass every size check and only show as wrong pictures.
TListeningLevelItem ReadLevel(TByteReader& r)
{
    TListeningLevelItem level;
    level.lvName = ReadText(r, 41, 40);
    level.lvPicture = r.u16();
    level.lvButton = r.u16();
    level.lvButtonPos = ReadPoint(r);
    return level;
}

void WriteLevel(TByteWriter& w, const TListeningLevelItem& level)
{
    WriteText(w, level.lvName, 41);
    w.u16(level.lvPicture);
    w.u16(level.lvButton);
    WritePoint(w, level.lvButtonPos);
}

// The statements are the layout: moving one shifts the meaning of all that follow it without any
// read failing. The caller must have made sure that 921 bytes remain.
TListeningItemInfo ReadItemInfo(TByteReader& r)
{
    TListeningItemInfo g;
    g.liButtonStyle = r.u16();
    g.liMainButtonOrient = r.u16();
    g.liSubButtonOrient = r.u16();
    g.liContentStyle = r.u16();
    g.liPartButtonCount = r.u16();
    g.liTaskButtonCount = r.u16();
    g.liMainButtonHint = ReadText(r, 51, 50);
    g.liScriptButtonHint = ReadText(r, 51, 50);
    g.liHelpButtonHint = ReadText(r, 51, 50);
    g.liDictationButtonHint = ReadText(r, 51, 50);
    // Each slot takes 2 + 4 + 4 = 10 bytes with no padding, so slot 34 starts 216 + 340 = 556
    // bytes into this record. The array's length sets how many are read.
    for (TListeningPicSlot& slot : g.liPictures) {
        slot.Picture = r.u16();
        slot.X = r.i32();
        slot.Y = r.i32();
    }
    g.liRegion1 = r.u16();
    g.liRegion2 = r.u16();
    g.liRegion3 = r.u16();
    g.liTaskButtonRegion = ReadRect(r);
    g.liLoadingRegion = ReadRect(r);
    for (TLisRect& rect : g.liExRegions)
        rect = ReadRect(r);
    g.liTileMode = r.u16();
    g.liUnitPos = ReadPoint(r);
    g.liBookPos = ReadPoint(r);
    g.liPartNamePos = ReadPoint(r);
    g.liMediaBar = ReadRect(r);
    g.liContent = ReadRect(r);
    g.liSubContent = ReadRect(r);
    g.liBigContent = ReadRect(r);
    g.liBackgroundColor = r.u32();
    g.liControlColor = r.u32();
    g.liVocabularyColor = r.u32();
    g.liScriptColor = r.u32();
    // Any non-zero byte counts as true, while the writer stores only 0 or 1; a flag stored as 2
    // therefore comes back as 1 after a load and save.
    g.liEnableSlowPlay = r.u8() != 0;
    g.liEnablePlayList = r.u8() != 0;
    g.liEnableHighlight = r.u8() != 0;
    g.liIntervalColor = r.u32();
    for (std::int32_t& more : g.liMore)
        more = r.i32();
    return g;
}

// Must put out exactly ListeningItemInfoSize bytes, in the order ReadItemInfo takes them; the
// assertion at the end of WriteListeningCourse catches a difference in total length, but not two
// swapped fields of equal width.
void WriteItemInfo(TByteWriter& w, const TListeningItemInfo& g)
{
    w.u16(g.liButtonStyle);
    w.u16(g.liMainButtonOrient);
    w.u16(g.liSubButtonOrient);
    w.u16(g.liContentStyle);
    w.u16(g.liPartButtonCount);
    w.u16(g.liTaskButtonCount);
    WriteText(w, g.liMainButtonHint, 51);
    WriteText(w, g.liScriptButtonHint, 51);
    WriteText(w, g.liHelpButtonHint, 51);
    WriteText(w, g.liDictationButtonHint, 51);
    for (const TListeningPicSlot& slot : g.liPictures) {
        w.u16(slot.Picture);
        w.i32(slot.X);
        w.i32(slot.Y);
    }
    w.u16(g.liRegion1);
    w.u16(g.liRegion2);
    w.u16(g.liRegion3);
    WriteRect(w, g.liTaskButtonRegion);
    WriteRect(w, g.liLoadingRegion);
    for (const TLisRect& rect : g.liExRegions)
        WriteRect(w, rect);
    w.u16(g.liTileMode);
    WritePoint(w, g.liUnitPos);
    WritePoint(w, g.liBookPos);
    WritePoint(w, g.liPartNamePos);
    WriteRect(w, g.liMediaBar);
    WriteRect(w, g.liContent);
    WriteRect(w, g.liSubContent);
    WriteRect(w, g.liBigContent);
    w.u32(g.liBackgroundColor);
    w.u32(g.liControlColor);
    w.u32(g.liVocabularyColor);
    w.u32(g.liScriptColor);
    w.u8(g.liEnableSlowPlay ? 1 : 0);
    w.u8(g.liEnablePlayList ? 1 : 0);
    w.u8(g.liEnableHighlight ? 1 : 0);
    w.u32(g.liIntervalColor);
    for (std::int32_t more : g.liMore)
        w.i32(more);
}

// Follows directly on the player's skin without a marker between them, so an error of one byte in
// ReadItemInfo would garble every field here.
TListeningContentGUI ReadContentGUI(TByteReader& r)
{
    TListeningContentGUI c;
    c.lcFolder = ReadText(r, 41, 40);
    c.lcColor = r.u32();
    // Kept as a number and not reduced to a flag, so values above 1 survive a load and save.
    c.lcStyle = r.u8();
    c.lcHasDescriptions = r.u8() != 0;
    c.lcHasHelp = r.u8() != 0;
    c.lcListRegion = ReadRect(r);
    c.lcDescRegion = ReadRect(r);
    c.lcTitleRegion = ReadRect(r);
    c.lcLevelButtonAlign = r.u8();
    c.lcOpenButton = ReadPoint(r);
    c.lcRemoveButton = ReadPoint(r);
    c.lcHelpButton = ReadPoint(r);
    c.lcIndicator = ReadRect(r);
    c.lcProgress = ReadRect(r);
    c.lcListFontname = ReadText(r, 121, 120);
    // Signed, unlike the colours beside it, so a negative size keeps its sign.
    c.lcListFontSize = r.i32();
    c.lcListFontColor = r.u32();
    c.lcListLabelColor = r.u32();
    c.lcShowLine = r.u8() != 0;
    c.lcLineColor = r.u32();
    c.lcTitleFontname = ReadText(r, 121, 120);
    c.lcTitleFontSize = r.i32();
    c.lcTitleFontColor = r.u32();
    c.lcTitleLabelColor = r.u32();
    c.lcTextColor = r.u32();
    return c;
}

void WriteContentGUI(TByteWriter& w, const TListeningContentGUI& c)
{
    WriteText(w, c.lcFolder, 41);
    w.u32(c.lcColor);
    w.u8(c.lcStyle);
    w.u8(c.lcHasDescriptions ? 1 : 0);
    w.u8(c.lcHasHelp ? 1 : 0);
    WriteRect(w, c.lcListRegion);
    WriteRect(w, c.lcDescRegion);
    WriteRect(w, c.lcTitleRegion);
    w.u8(c.lcLevelButtonAlign);
    WritePoint(w, c.lcOpenButton);
    WritePoint(w, c.lcRemoveButton);
    WritePoint(w, c.lcHelpButton);
    WriteRect(w, c.lcIndicator);
    WriteRect(w, c.lcProgress);
    WriteText(w, c.lcListFontname, 121);
    w.i32(c.lcListFontSize);
    w.u32(c.lcListFontColor);
    w.u32(c.lcListLabelColor);
    w.u8(c.lcShowLine ? 1 : 0);
    w.u32(c.lcLineColor);
    WriteText(w, c.lcTitleFontname, 121);
    w.i32(c.lcTitleFontSize);
    w.u32(c.lcTitleFontColor);
    w.u32(c.lcTitleLabelColor);
    w.u32(c.lcTextColor);
}

// The one formula behind the length check, the amount read from disk and both assertions. With 3
// levels it gives 112 + 159 + 921 + 428 = 1620 bytes.
std::size_t CourseSize(std::size_t levels)
{
    return ListeningCourseHeaderSize + ListeningLevelSize * levels + ListeningItemInfoSize + ListeningContentGUISize;
}

} // namespace

QString LisAnsiText(std::span<const std::byte> field, std::size_t maximum)
{
    std::size_t n = 0;
    // The two length tests come before the byte is looked at, so an empty field gives an empty
    // text and a field without a zero byte is not overrun.
    while (n < field.size() && n < maximum && field[n] != std::byte { 0 })
        ++n;
    return QString::fromLatin1(reinterpret_cast<const char*>(field.data()), qsizetype(n));
}

QByteArray LisAnsiField(const QString& text, std::size_t maximum, std::size_t width)
{
    // Latin-1 gives one byte for each UTF-16 unit, so cutting the text first also bounds the
    // bytes. "Unit" in a 41-byte field is 4 letters and 37 zeros; with maximum equal to width, a
    // long text would leave no closing zero.
    QByteArray bytes = text.left(qsizetype(std::min(maximum, width))).toLatin1();
    bytes.resize(qsizetype(width), '\0');
    return bytes;
}

bool HasListeningCourseMagic(std::span<const std::byte> data)
{
    // The length is tested first because memcmp reads all 8 bytes; the zero byte after the letters
    // is not examined.
    return data.size() >= 8 && std::memcmp(data.data(), ListeningCourseMagic, 8) == 0;
}

Result<TListeningCourseData> ReadListeningCourse(std::span<const std::byte> data)
{
    // Covers the magic, the name and the count read below. It comes before the magic test, so a
    // 50-byte file of some other kind is reported as truncated, not as bad magic.
    if (data.size() < ListeningCourseHeaderSize)
        return Result<TListeningCourseData>::Fail(TReadError::Truncated, 0, QStringLiteral("shorter than the course header"));
    if (!HasListeningCourseMagic(data))
        return Result<TListeningCourseData>::Fail(TReadError::BadMagic, 0, QStringLiteral("no course magic"));
    TByteReader r(data);
    r.seek(kNameOffset);
    TListeningCourseData course;
    course.Name = ReadText(r, kNameWidth, 100);
    r.seek(kLevelCountOffset);
    const std::uint16_t levels = r.u16();
    // Runs before the reserve and the record reads, so a damaged count cannot cause a large
    // allocation or reads past the end. For example, 2 levels need 1567 bytes, and 1566 are
    // refused.
    if (data.size() < CourseSize(levels))
        return Result<TListeningCourseData>::Fail(TReadError::Truncated, qint64(data.size()),
            QStringLiteral("%1 levels and the skin records need %2 bytes").arg(levels).arg(CourseSize(levels)));
    course.Levels.reserve(levels);
    for (int i = 0; i < levels; ++i)
        course.Levels.push_back(ReadLevel(r));
    course.GUIInfo = ReadItemInfo(r);
    course.GUIContent = ReadContentGUI(r);
    // Every size was checked against the data above, so no read can have failed.
    Q_ASSERT(r.ok() && r.position() == CourseSize(levels));
    return course;
}

Result<TListeningCourseData> ReadListeningCourseFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<TListeningCourseData>::Fail(TReadError::Io, 0, file.errorString());
    QByteArray head = file.read(qint64(ListeningCourseHeaderSize));
    // A shorter file has no count to look at; its bytes go to the parser as they are, which
    // refuses them as truncated.
    if (head.size() == qsizetype(ListeningCourseHeaderSize)) {
        // Each byte is made unsigned first, since plain char may be signed and a byte above 127
        // would turn negative. Bytes 3 and 1 give 3 + 256 = 259 levels, so 15188 - 112 = 15076
        // more bytes are requested.
        const std::size_t levels = std::uint8_t(head[110]) | (std::size_t(std::uint8_t(head[111])) << 8);
        head += file.read(qint64(CourseSize(levels) - ListeningCourseHeaderSize));
    }
    // The span only borrows head, which is enough because the texts in the result are copies.
    return ReadListeningCourse(std::as_bytes(std::span(head.constData(), std::size_t(head.size()))));
}

QByteArray WriteListeningCourse(const TListeningCourseData& course)
{
    TByteWriter w;
    w.bytes(ListeningCourseMagic, 8);
    // Completes the 9-byte magic; without it the name would start one byte early.
    w.u8(0);
    WriteText(w, course.Name, kNameWidth);
    // The count field holds 16 bits, so levels past 65535 are dropped. The same limited number
    // drives the loop, which keeps the count and the records in agreement; an unlimited 70000
    // would be stored as 4464 and put the skin records in the wrong place for a reader.
    const std::size_t levels = std::min<std::size_t>(course.Levels.size(), 0xFFFF);
    w.u16(std::uint16_t(levels));
    for (std::size_t i = 0; i < levels; ++i)
        WriteLevel(w, course.Levels[i]);
    WriteItemInfo(w, course.GUIInfo);
    WriteContentGUI(w, course.GUIContent);
    Q_ASSERT(w.position() == CourseSize(levels));
    return w.take();
}
