#pragma once
// The subtitles of the current film: a list of timed texts read from SRT, imported from SMI and
// ASS, written as SRT, and turned into the film's script in a document view.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TDocumentView;

// One subtitle, shown while siTimeFrom <= t < siTimeTo (milliseconds).
class TSubtitleItem {
public:
    const QString& Title() const { return siTitle; }
    // Stores the text as read (with its tags) and derives the plain text from it.
    void SetTitle(const QString& Value);
    const QString& Text() const { return siText; }

    QString ToString() const;
    // The number highlighted in red through the drawing surface's "~" markup.
    QString ToStringWithFormat() const;
    // The plain text as one flowing text: lines end only after a sentence end.
    QString GetOptimizedTitle() const;
    // The item's three SRT parts as UTF-16 text.
    QString SrtText() const;

    int siID { 0 };
    std::int64_t siTimeFrom { 0 };
    std::int64_t siTimeTo { 0 };
    int siDocStart { 0 };
    int siDocLen { 0 };

private:
    QString siTitle;
    QString siText;
};

class TMovieSubtitleManager {
public:
    TMovieSubtitleManager();
    ~TMovieSubtitleManager();

    int Count() const { return int(FList.size()); }
    const TSubtitleItem* Items(int Index) const { return GetItems(Index); }
    TSubtitleItem* Items(int Index) { return GetItems(Index); }
    const TSubtitleItem* GetItems(int Index) const;
    TSubtitleItem* GetItems(int Index);
    int IndexOf(const TSubtitleItem* AItem) const;
    bool HasModified() const { return FModified; }

    // Every change of the items' times comes here or through the calls below, which forget the
    // look-up index of ItemAtTime.
    void Changed();
    void Clear();

    // Each replaces all items by the file's; a failure when the file cannot be read or holds no
    // cue (the list is then empty). FModified is false afterwards.
    Result<void> LoadSRTFile(const QString& AName);
    Result<void> ImportFromSMI(const QString& AName);
    Result<void> ImportFromASS(const QString& AName);
    // The same from a file's text, as ReadSubtitleText gives it.
    Result<void> LoadSRTText(const QString& AText);
    Result<void> ImportSMIText(const QString& AText);
    Result<void> ImportASSText(const QString& AText);

    // Renumbers and writes the SRT file through a temporary file renamed over the target, so a
    // failed save keeps the old file; false when it cannot be written.
    bool SaveToFile(const QString& AName);
    // The bytes SaveToFile writes: UTF-16LE with its byte-order mark.
    QByteArray SrtBytes() const;

    // The first item in list order shown at ATime.
    const TSubtitleItem* ItemAtTime(std::int64_t ATime) const;
    TSubtitleItem* ItemAtTime(std::int64_t ATime);
    // Every item shown at ATime, overlapping cues together, in list order.
    std::vector<TSubtitleItem*> ItemsAtTime(std::int64_t ATime) const;
    // The plain texts of items shown together, joined by line breaks.
    static QString ShownText(const std::vector<TSubtitleItem*>& AItems);
    const TSubtitleItem* ItemAtText(int APos) const;
    TSubtitleItem* ItemAtText(int APos);
    void Sort();
    void UpdateList();
    TSubtitleItem* AddItemAtTime(std::int64_t AStart, std::int64_t AEnd);
    void DeleteItem(int idx);
    void RemoveItem(TSubtitleItem* AItem);
    void OffsetList(int AFrom, int ATo, std::int64_t ADelta);
    void OffsetFrom(TSubtitleItem* AItem, std::int64_t ADelta);

    // Builds the film's script in Doc, one range per item (siDocStart, siDocLen).
    void ConvertToDoc(TDocumentView& Doc, std::uint32_t FontColor);
    // The script's text and one format index per character (0 plain, 1 bold, 2 italic,
    // 3 underlined), filling each item's range; what ConvertToDoc puts into the view.
    void BuildScript(QString& AText, QByteArray& AFormats);

    static QString TimeToStr(std::int64_t t);
    static QString TimeToStrShort(std::int64_t t);
    // hh:mm:ss,mmm as written in SRT files.
    static QString TimeToFileStr(std::int64_t t);
    // [h:]m:s[,mmm] by fields (hours optional, "," or "." before 1 to 3 digits of a second);
    // 0 for a text that is no time.
    static std::int64_t TimeToLong(const QString& st);
    static void SplitTime(const QString& st, QString& stFrom, QString& stTo);
    static QString ASSTimeToText(const QString& st);
    // An ASS time read by fields as TimeToLong reads it, without building a text.
    static std::int64_t ASSTimeToLong(QStringView st);

    QString DefaultFontname { QStringLiteral("Segoe UI") };

private:
    TSubtitleItem* Append(std::int64_t AFrom, std::int64_t ATo, const QString& ATitle);
    void Invalidate() { FIndexed = false; }
    // The end of every reader: a failure when nothing was read.
    Result<void> Cues() const;
    // The running maximum of the ends, when the list is sorted by start, for ItemAtTime's
    // search by halves.
    void BuildIndex() const;

    std::vector<std::unique_ptr<TSubtitleItem>> FList;
    bool FModified { false };
    mutable std::vector<std::int64_t> FMaxEnd;
    mutable bool FIndexed { false };
    mutable bool FSorted { false };
};

// Subtitle files larger than this are not read: a two-hour film's subtitles take well under 1 MB.
inline constexpr qint64 MaxSubtitleFileSize = qint64(16) << 20;

// A subtitle file's bytes as text: a byte-order mark selects UTF-8, UTF-16LE or UTF-16BE;
// without one, zero bytes show UTF-16, else the bytes are UTF-8 when valid, else Windows-1252.
// ASS style switches become tags.
QString ReadSubtitleBytes(const QByteArray& ABytes);
// The file's text; refused when it cannot be read or is larger than MaxSubtitleFileSize.
Result<QString> ReadSubtitleText(const QString& AName);

// The text as UTF-16LE after its byte-order mark, as the SRT and word files are written.
QByteArray Utf16LEWithMark(const QString& AText);
// Whether a line is an SRT time line ("start --> end", each read by fields), and its times.
bool ParseSubtitleTimeLine(QStringView line, std::int64_t& from, std::int64_t& to);
// The lines of a text, at CR, LF or CR LF; a break at the very end makes no empty last line.
QStringList SplitTextLines(const QString& AText);
// The script's text helpers, exposed for the tests of their rules.
QString RemoveBraceTags(const QString& st);
QString JoinTitleLines(const QString& ATitle);
void StripFormatTags(const QString& st, QString& AText, QByteArray& AFormats);
