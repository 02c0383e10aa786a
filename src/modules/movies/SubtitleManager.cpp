/*
 * Keeps the film's subtitles in list order, finds them by time or script position, shifts and
 * edits them, and writes them as SRT text. Loading empties the list, decodes the file and hands
 * the text to a reader, which adds cues through Append. Look-ups by time share an index built on
 * first use, so whatever changes the list or an item's times must end in Invalidate or Changed.
 * The list owns its items on the heap: a pointer to one survives sorting and growth, but not Clear
 * or the item's removal.
 */
#include "modules/movies/SubtitleManager.h"
#include "modules/movies/SubtitleManager_p.h"

#include "platform/SaveFile.h"

#include <algorithm>
#include <utility>

namespace {

// Pads but never cuts: 5 gives "05", 100 hours stay "100".
QString TwoDigits(std::int64_t v) { return QString::number(v).rightJustified(2, u'0'); }

} // namespace

// Copies the views into strings of their own, so the result may outlive text.
QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    for (const QStringView line : SubtitleLineViews(text))
        lines.append(line.toString());
    return lines;
}

// --- Items ----------------------------------------------------------------------------------

QString TSubtitleItem::ToString() const
{
    return QStringLiteral("(%1) %2->%3")
        .arg(siID)
        .arg(TMovieSubtitleManager::TimeToStr(siTimeFrom), TMovieSubtitleManager::TimeToStr(siTimeTo));
}

QString TSubtitleItem::ToStringWithFormat() const
{
    return QStringLiteral("~M%1~m - %2->%3")
        .arg(siID)
        .arg(TMovieSubtitleManager::TimeToStr(siTimeFrom), TMovieSubtitleManager::TimeToStr(siTimeTo));
}

QString TSubtitleItem::GetOptimizedTitle() const
{
    QString out;
    const QStringList lines = SplitTextLines(siText);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (i == 0) {
            out = line;
            continue;
        }
        // Looks at the text joined so far, that is, at the end of the line before. "Hello.", "How
        // are", "you?" become "Hello." and "How are you?" on two lines.
        const bool ended = out.endsWith(u'.') || out.endsWith(u'!') || out.endsWith(u'?');
        out += (ended ? kSubtitleCRLF : QStringLiteral(" ")) + line;
    }
    return out;
}

QString TSubtitleItem::SrtText() const
{
    // Writes siTitle, not siText, so the tags survive a save. The second line break at the end
    // makes the blank line that closes an SRT cue.
    return QString::number(siID) + kSubtitleCRLF + TMovieSubtitleManager::TimeToFileStr(siTimeFrom) + QStringLiteral(" --> ")
        + TMovieSubtitleManager::TimeToFileStr(siTimeTo) + kSubtitleCRLF + siTitle + kSubtitleCRLF + kSubtitleCRLF;
}

// --- Times ----------------------------------------------------------------------------------

QString TMovieSubtitleManager::TimeToStrShort(std::int64_t t)
{
    if (t < 0)
        t = 0;
    // Hours are not padded: 3725000 ms reads "1:02:05".
    return QString::number(t / 3600000) + u':' + TwoDigits(t / 60000 % 60) + u':' + TwoDigits(t / 1000 % 60);
}

QString TMovieSubtitleManager::TimeToStr(std::int64_t t)
{
    if (t < 0)
        t = 0;
    return TimeToStrShort(t) + u',' + QString::number(t % 1000).rightJustified(3, u'0');
}

QString TMovieSubtitleManager::TimeToFileStr(std::int64_t t)
{
    if (t < 0)
        t = 0;
    // Unlike TimeToStr this pads the hours too: 3725040 ms is "01:02:05,040".
    return TwoDigits(t / 3600000) + u':' + TwoDigits(t / 60000 % 60) + u':' + TwoDigits(t / 1000 % 60) + u','
        + QString::number(t % 1000).rightJustified(3, u'0');
}

std::int64_t TMovieSubtitleManager::TimeToLong(const QString& st)
{
    std::int64_t ms = 0;
    return ParseSubtitleTime(st, ms) ? ms : 0;
}

std::int64_t TMovieSubtitleManager::ASSTimeToLong(QStringView st)
{
    // Hundredths are one to three digits of a second as in any other time: ".23" is 230 ms.
    std::int64_t ms = 0;
    return ParseSubtitleTime(st, ms) ? ms : 0;
}

void TMovieSubtitleManager::SplitTime(const QString& st, QString& stFrom, QString& stTo)
{
    // Without an arrow both outputs keep what the caller had in them.
    const qsizetype at = st.indexOf(QStringLiteral("-->"));
    if (at < 0)
        return;
    stFrom = st.left(at).trimmed();
    stTo = st.mid(at + 3).trimmed();
}

QString TMovieSubtitleManager::ASSTimeToText(const QString& st)
{
    QString t = st.trimmed();
    // An ASS time with a one-digit hour, "0:01:02.23", has ten characters and gains a leading
    // zero; the steps below then make it "00:01:02,230".
    if (t.size() <= 10)
        t.prepend(u'0');
    const qsizetype dot = t.indexOf(u'.');
    if (dot <= 0)
        return t;
    t[dot] = u',';
    // Hundredths become milliseconds: ",23" reads as 230.
    const qsizetype digits = t.size() - dot - 1;
    if (digits < 3)
        t.append(QString(3 - digits, u'0'));
    return t;
}

// --- The list -------------------------------------------------------------------------------

TMovieSubtitleManager::TMovieSubtitleManager() = default;
TMovieSubtitleManager::~TMovieSubtitleManager() = default;

const TSubtitleItem* TMovieSubtitleManager::GetItems(int Index) const
{
    return Index >= 0 && Index < Count() ? FList[std::size_t(Index)].get() : nullptr;
}

TSubtitleItem* TMovieSubtitleManager::GetItems(int Index)
{
    // The cast only takes off the const that as_const put on here; the items themselves are not
    // const.
    return const_cast<TSubtitleItem*>(std::as_const(*this).GetItems(Index));
}

// Compares addresses, not contents, in a linear search; -1 for null or an item that is not in the
// list.
int TMovieSubtitleManager::IndexOf(const TSubtitleItem* AItem) const
{
    if (!AItem)
        return -1;
    const auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& p) { return p.get() == AItem; });
    return it == FList.end() ? -1 : int(it - FList.begin());
}

// Needed after writing siTimeFrom or siTimeTo directly: FSorted and FMaxEnd are derived from those
// times, and a stale index would find the wrong item.
void TMovieSubtitleManager::Changed()
{
    FModified = true;
    Invalidate();
}

void TMovieSubtitleManager::Clear()
{
    FList.clear();
    FModified = false;
    Invalidate();
}

// Leaves FModified alone, since reading a file is no edit. The SMI reader keeps the returned
// pointer to set the end once it meets the next sync.
TSubtitleItem* TMovieSubtitleManager::Append(std::int64_t AFrom, std::int64_t ATo, const QString& ATitle)
{
    auto item = std::make_unique<TSubtitleItem>();
    item->siID = Count() + 1;
    item->siTimeFrom = AFrom;
    item->siTimeTo = ATo;
    item->SetTitle(ATitle);
    FList.push_back(std::move(item));
    Invalidate();
    return FList.back().get();
}

Result<void> TMovieSubtitleManager::LoadSRTFile(const QString& AName)
{
    // Emptied before reading, so a file that cannot be read does not leave the previous film's
    // subtitles in place.
    Clear();
    const QString text = KY_TRY(ReadSubtitleText(AName));
    return LoadSRTText(text);
}

Result<void> TMovieSubtitleManager::ImportFromSMI(const QString& AName)
{
    Clear();
    const QString text = KY_TRY(ReadSubtitleText(AName));
    return ImportSMIText(text);
}

Result<void> TMovieSubtitleManager::ImportFromASS(const QString& AName)
{
    Clear();
    const QString text = KY_TRY(ReadSubtitleText(AName));
    return ImportASSText(text);
}

QByteArray TMovieSubtitleManager::SrtBytes() const
{
    QString text;
    for (const auto& item : FList)
        text += item->SrtText();
    return Utf16LEWithMark(text);
}

QByteArray Utf16LEWithMark(const QString& AText)
{
    QByteArray out("\xFF\xFE", 2);
    out.reserve(2 + AText.size() * 2);
    // Splitting each unit by hand puts the low byte first on any machine; "A" becomes 41 00.
    // Surrogate pairs pass through as two units.
    for (QChar c : AText) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

bool TMovieSubtitleManager::SaveToFile(const QString& AName)
{
    // SrtText prints siID, so the numbers must follow the list order before the bytes are made.
    UpdateList();
    if (!SaveWholeFile(AName, SrtBytes()))
        return false;
    FModified = false;
    return true;
}

// FMaxEnd runs parallel to FList and never falls, even where the ends do: ends 3000, 9000, 5000
// give 3000, 9000, 9000. That is what permits a binary search. An unsorted list gets no maxima and
// is scanned instead.
void TMovieSubtitleManager::BuildIndex() const
{
    FSorted = std::is_sorted(
        FList.begin(), FList.end(), [](const auto& a, const auto& b) { return a->siTimeFrom < b->siTimeFrom; });
    FMaxEnd.clear();
    if (FSorted) {
        FMaxEnd.reserve(FList.size());
        std::int64_t top = INT64_MIN;
        for (const auto& item : FList)
            FMaxEnd.push_back(top = std::max(top, item->siTimeTo));
    }
    FIndexed = true;
}

const TSubtitleItem* TMovieSubtitleManager::ItemAtTime(std::int64_t ATime) const
{
    if (!FIndexed)
        BuildIndex();
    if (!FSorted) {
        for (const auto& item : FList)
            if (item->siTimeFrom <= ATime && ATime < item->siTimeTo)
                return item.get();
        return nullptr;
    }
    // Sorted by start: the first item whose end passes ATime is the first with the running
    // maximum of the ends above it; it is shown when it has started.
    const auto j = std::upper_bound(FMaxEnd.begin(), FMaxEnd.end(), ATime) - FMaxEnd.begin();
    // Every item has ended by ATime, or the list is empty.
    if (j >= Count())
        return nullptr;
    TSubtitleItem* item = FList[std::size_t(j)].get();
    // All items before j have ended. If j has not started, none after it has either, as the starts
    // ascend.
    return item->siTimeFrom <= ATime ? item : nullptr;
}

TSubtitleItem* TMovieSubtitleManager::ItemAtTime(std::int64_t ATime)
{
    return const_cast<TSubtitleItem*>(std::as_const(*this).ItemAtTime(ATime));
}

std::vector<TSubtitleItem*> TMovieSubtitleManager::ItemsAtTime(std::int64_t ATime) const
{
    std::vector<TSubtitleItem*> shown;
    if (!FIndexed)
        BuildIndex();
    if (!FSorted) {
        for (const auto& item : FList)
            if (item->siTimeFrom <= ATime && ATime < item->siTimeTo)
                shown.push_back(item.get());
        return shown;
    }
    // From the first item shown, as ItemAtTime finds it, up to the last that has started.
    const auto first = std::upper_bound(FMaxEnd.begin(), FMaxEnd.end(), ATime) - FMaxEnd.begin();
    // A later item may be over already while a longer one before it still shows, so each end is
    // tested. For 0-9000, 1000-2000 and 3000-8000 at 4000 the search starts at the first item and
    // returns the first and third.
    for (auto j = std::size_t(first); j < FList.size() && FList[j]->siTimeFrom <= ATime; ++j)
        if (ATime < FList[j]->siTimeTo)
            shown.push_back(FList[j].get());
    return shown;
}

QString TMovieSubtitleManager::ShownText(const std::vector<TSubtitleItem*>& AItems)
{
    QString text;
    for (const TSubtitleItem* item : AItems) {
        if (!text.isEmpty())
            text += kSubtitleCRLF;
        text += item->Text();
    }
    return text;
}

// Both ends of a range count, so a caret right behind an item's last character still finds it;
// where two ranges touch, the earlier item wins. The ranges are those BuildScript last filled in.
const TSubtitleItem* TMovieSubtitleManager::ItemAtText(int APos) const
{
    for (const auto& item : FList)
        if (item->siDocStart <= APos && APos <= item->siDocStart + item->siDocLen)
            return item.get();
    return nullptr;
}

TSubtitleItem* TMovieSubtitleManager::ItemAtText(int APos)
{
    return const_cast<TSubtitleItem*>(std::as_const(*this).ItemAtText(APos));
}

void TMovieSubtitleManager::Sort()
{
    // Stable, so items with equal starts keep their order. The numbers in siID are not touched.
    std::stable_sort(
        FList.begin(), FList.end(), [](const auto& a, const auto& b) { return a->siTimeFrom < b->siTimeFrom; });
    Invalidate();
}

void TMovieSubtitleManager::UpdateList()
{
    for (std::size_t i = 0; i < FList.size(); ++i)
        FList[i]->siID = int(i) + 1;
}

TSubtitleItem* TMovieSubtitleManager::AddItemAtTime(std::int64_t AStart, std::int64_t AEnd)
{
    auto item = std::make_unique<TSubtitleItem>();
    item->siTimeFrom = AStart;
    item->siTimeTo = AEnd;
    item->SetTitle(QStringLiteral(" "));
    // Taken before the move empties item; the address stays good while sorting moves the owning
    // pointers.
    TSubtitleItem* added = item.get();
    FList.push_back(std::move(item));
    UpdateList();
    Sort();
    Changed();
    return added;
}

void TMovieSubtitleManager::DeleteItem(int idx)
{
    if (idx < 0 || idx >= Count())
        return;
    FList.erase(FList.begin() + idx);
    UpdateList();
    Changed();
}

void TMovieSubtitleManager::RemoveItem(TSubtitleItem* AItem)
{
    const int idx = IndexOf(AItem);
    if (idx >= 0)
        FList.erase(FList.begin() + idx);
    UpdateList();
    Changed();
}

// Shifts both ends of the index range inclusive, clipped to the list, and keeps each duration.
// Times may go below zero, which the time texts show as zero. Shifting part of a list can break
// its order: starts 1000, 5000, 9000 with items 1 to 2 moved by -4500 become 1000, 500, 4500, and
// the next look-up then scans.
void TMovieSubtitleManager::OffsetList(int AFrom, int ATo, std::int64_t ADelta)
{
    for (int i = std::max(AFrom, 0); i <= ATo && i < Count(); ++i) {
        FList[std::size_t(i)]->siTimeFrom += ADelta;
        FList[std::size_t(i)]->siTimeTo += ADelta;
    }
    Changed();
}

// "From" goes by list position, not by time: the item and all behind it move. An item not in the
// list changes nothing.
void TMovieSubtitleManager::OffsetFrom(TSubtitleItem* AItem, std::int64_t ADelta)
{
    const int idx = IndexOf(AItem);
    if (idx < 0)
        return;
    OffsetList(idx, Count() - 1, ADelta);
}
