#include "modules/movies/SubtitleManager.h"

#include "foundation/Cp1252.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString DecodeCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (const char c : bytes)
        *d++ = QChar(DecodeCp1252Char(std::uint8_t(c)));
    return out;
}

QString DecodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // An odd last byte is half a character: it is dropped.
    const qsizetype n = bytes.size() / 2;
    QString out(n, Qt::Uninitialized);
    QChar* d = out.data();
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (qsizetype i = 0; i < n; ++i, p += 2)
        *d++ = QChar(bigEndian ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]));
    return out;
}

} // namespace

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

namespace {

// A text of decimal digits only; anything else counts 0.
std::int64_t DecimalOrZero(QStringView st)
{
    if (st.isEmpty() || st.size() > 18)
        return 0;
    std::int64_t v = 0;
    for (QChar c : st) {
        if (c < u'0' || c > u'9')
            return 0;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

QString ReplaceFirstBreak(QString st)
{
    const qsizetype at = st.indexOf(QStringLiteral("<br>"));
    if (at >= 0)
        st.replace(at, 4, kCRLF);
    return st;
}

QString TwoDigits(std::int64_t v) { return QString::number(v).rightJustified(2, u'0'); }

} // namespace

// --- Reading --------------------------------------------------------------------------------

QString ReadSubtitleBytes(const QByteArray& ABytes)
{
    QString text;
    const QByteArrayView b(ABytes);
    if (b.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(b.sliced(3));
    } else if (b.startsWith("\xFF\xFE")) {
        text = DecodeUtf16(b.sliced(2), false);
    } else if (b.startsWith("\xFE\xFF")) {
        text = DecodeUtf16(b.sliced(2), true);
    } else {
        // No code page stands behind a file without a mark here: UTF-8 when it is valid, else
        // the Western code page most such files were written in.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(b);
        if (utf8.hasError())
            text = DecodeCp1252(b);
        else if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    }
    static const std::pair<const char*, const char*> kStyles[] = {
        { "{\\i1}", "<i>" }, { "{\\i0}", "</i>" }, { "{\\b1}", "<b>" },
        { "{\\b0}", "</b>" }, { "{\\u1}", "<u>" }, { "{\\u0}", "</u>" },
    };
    if (text.contains(u'{'))
        for (const auto& [from, to] : kStyles)
            text.replace(QLatin1StringView(from), QLatin1StringView(to), Qt::CaseInsensitive);
    return text;
}

QString ReadSubtitleText(const QString& AName)
{
    QFile f(AName);
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxSubtitleFileSize)
        return {};
    return ReadSubtitleBytes(f.read(MaxSubtitleFileSize));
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
        const bool ended = out.endsWith(u'.') || out.endsWith(u'!') || out.endsWith(u'?');
        out += (ended ? kCRLF : QStringLiteral(" ")) + line;
    }
    return out;
}

QString TSubtitleItem::SrtText() const
{
    return QString::number(siID) + kCRLF + TMovieSubtitleManager::TimeToFileStr(siTimeFrom) + QStringLiteral(" --> ")
        + TMovieSubtitleManager::TimeToFileStr(siTimeTo) + kCRLF + siTitle + kCRLF + kCRLF;
}

void TASSItem::ConvertFrom(QStringView ARest)
{
    qsizetype from = 0;
    for (int field = 0; field < 9; ++field) {
        const qsizetype comma = ARest.indexOf(u',', from);
        if (comma < 0)
            break;
        Values[field] = ARest.sliced(from, comma - from);
        from = comma + 1;
    }
    Values[9] = ARest.sliced(from);
}

// --- Times ----------------------------------------------------------------------------------

QString TMovieSubtitleManager::TimeToStrShort(std::int64_t t)
{
    if (t < 0)
        t = 0;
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
    return TwoDigits(t / 3600000) + u':' + TwoDigits(t / 60000 % 60) + u':' + TwoDigits(t / 1000 % 60) + u','
        + QString::number(t % 1000).rightJustified(3, u'0');
}

namespace {

std::int64_t ColumnsToLong(QStringView v)
{
    const auto part = [&](qsizetype from, qsizetype len) {
        return from < v.size() ? DecimalOrZero(v.mid(from, std::min(len, v.size() - from))) : 0;
    };
    return part(0, 2) * 3600000 + part(3, 2) * 60000 + part(6, 2) * 1000 + part(9, 3);
}

} // namespace

std::int64_t TMovieSubtitleManager::TimeToLong(const QString& st) { return ColumnsToLong(st); }

std::int64_t TMovieSubtitleManager::ASSTimeToLong(QStringView st)
{
    // The steps of ASSTimeToText in a small buffer: an ASS time is a dozen characters.
    st = st.trimmed();
    if (st.size() > 24)
        return ColumnsToLong(ASSTimeToText(st.toString()));
    char16_t buf[32];
    qsizetype n = 0;
    if (st.size() <= 10)
        buf[n++] = u'0';
    for (QChar c : st)
        buf[n++] = c.unicode();
    const qsizetype dot = QStringView(buf, n).indexOf(u'.');
    if (dot > 0) {
        buf[dot] = u',';
        while (n - dot - 1 < 3)
            buf[n++] = u'0';
    }
    return ColumnsToLong(QStringView(buf, n));
}

void TMovieSubtitleManager::SplitTime(const QString& st, QString& stFrom, QString& stTo)
{
    const qsizetype at = st.indexOf(QStringLiteral("-->"));
    if (at < 0)
        return;
    stFrom = st.left(at).trimmed();
    stTo = st.mid(at + 3).trimmed();
}

QString TMovieSubtitleManager::ASSTimeToText(const QString& st)
{
    QString t = st.trimmed();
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

TSubtitleItem* TMovieSubtitleManager::GetItems(int Index) const
{
    return Index >= 0 && Index < Count() ? FList[std::size_t(Index)].get() : nullptr;
}

int TMovieSubtitleManager::IndexOf(const TSubtitleItem* AItem) const
{
    if (!AItem)
        return -1;
    const auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& p) { return p.get() == AItem; });
    return it == FList.end() ? -1 : int(it - FList.begin());
}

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

bool TMovieSubtitleManager::LoadSRTFile(const QString& AName)
{
    Clear();
    return LoadSRTText(ReadSubtitleText(AName));
}

bool TMovieSubtitleManager::ImportFromSMI(const QString& AName)
{
    Clear();
    return ImportSMIText(ReadSubtitleText(AName));
}

bool TMovieSubtitleManager::ImportFromASS(const QString& AName)
{
    Clear();
    return ImportASSText(ReadSubtitleText(AName));
}

bool TMovieSubtitleManager::LoadSRTText(const QString& AText)
{
    Clear();
    if (AText.isEmpty())
        return false;
    const QStringList lines = SplitTextLines(AText);
    const qsizetype n = lines.size();
    // A group without "-->" keeps the times of the group before it.
    QString stFrom, stTo;
    qsizetype i = 0;
    while (i < n) {
        // Blank lines between groups are not groups: taking one as a number line would swallow
        // the next subtitle.
        if (lines[i].trimmed().isEmpty()) {
            ++i;
            continue;
        }
        const QString number = lines[i].trimmed();
        const QString timeLine = i + 1 < n ? lines[i + 1].trimmed() : QString();
        QStringList text;
        qsizetype k = i + 2;
        for (; k < n; ++k) {
            const QString line = lines[k].trimmed();
            if (line.isEmpty()) {
                ++k;
                break;
            }
            text.append(line);
        }
        i = k;
        const QString title = text.join(kCRLF);
        if (number.isEmpty() || timeLine.isEmpty() || title.isEmpty())
            continue;
        SplitTime(timeLine, stFrom, stTo);
        Append(TimeToLong(stFrom), TimeToLong(stTo), title);
    }
    FModified = false;
    return true;
}

bool TMovieSubtitleManager::ImportSMIText(const QString& AText)
{
    Clear();
    const QStringList lines = SplitTextLines(AText);
    const qsizetype n = lines.size();
    qsizetype i = 0;
    while (i < n && lines[i].trimmed().compare(QStringLiteral("<BODY>"), Qt::CaseInsensitive) != 0)
        ++i;
    if (i >= n)
        return false;
    ++i;
    // A text item's end is fixed by the next sync; until then it is 0.
    TSubtitleItem* last = nullptr;
    const auto endBefore = [](TSubtitleItem* item, std::int64_t next) {
        // A second before the next line, but never at or before the item's own start.
        std::int64_t end = next - 1000;
        if (end <= item->siTimeFrom)
            end = next;
        if (end <= item->siTimeFrom)
            end = item->siTimeFrom + 5000;
        item->siTimeTo = end;
    };
    for (; i < n; ++i) {
        const QString line = lines[i].trimmed().toUpper();
        if (line == QStringLiteral("</BODY>"))
            break;
        if (!line.startsWith(QStringLiteral("<SYNC START=")))
            continue;
        if (i + 1 >= n)
            break;
        const qsizetype eq = line.indexOf(u'=');
        const qsizetype gt = line.indexOf(u'>');
        const std::int64_t time = gt > eq ? DecimalOrZero(QStringView(line).mid(eq + 1, gt - eq - 1).trimmed()) : 0;
        const QString& textLine = lines[++i];
        const qsizetype tagEnd = textLine.indexOf(u'>');
        const QString text = tagEnd >= 0 ? textLine.mid(tagEnd + 1) : textLine;
        if (text.trimmed() == QStringLiteral("&nbsp;")) {
            if (last)
                last->siTimeTo = time;
            continue;
        }
        if (last && last->siTimeTo == 0)
            endBefore(last, time);
        last = Append(time, 0, ReplaceFirstBreak(text));
    }
    // The last line without a closing blank sync would never show.
    if (last && last->siTimeTo == 0)
        last->siTimeTo = last->siTimeFrom + 5000;
    FModified = false;
    return true;
}

bool TMovieSubtitleManager::ImportASSText(const QString& AText)
{
    Clear();
    if (AText.isEmpty())
        return false;
    TASSItem ass;
    const QStringView text(AText);
    const qsizetype n = text.size();
    for (qsizetype start = 0; start < n;) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.sliced(start, end - start);
        start = end + (end + 1 < n && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        if (line.size() < 9 || line.left(9).compare(u"Dialogue:", Qt::CaseInsensitive) != 0)
            continue;
        ass.ConvertFrom(line.sliced(9));
        QString title = ass.Values[9].toString();
        if (title.contains(u'<'))
            title = ReplaceFirstBreak(title);
        if (title.contains(u'\\'))
            title.replace(QStringLiteral("\\N"), kCRLF);
        Append(ASSTimeToLong(ass.Values[1]), ASSTimeToLong(ass.Values[2]), title);
    }
    FModified = false;
    return true;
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
    for (QChar c : AText) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

bool TMovieSubtitleManager::SaveToFile(const QString& AName)
{
    UpdateList();
    if (!SaveWholeFile(AName, SrtBytes()))
        return false;
    FModified = false;
    return true;
}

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

TSubtitleItem* TMovieSubtitleManager::ItemAtTime(std::int64_t ATime) const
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
    if (j >= Count())
        return nullptr;
    TSubtitleItem* item = FList[std::size_t(j)].get();
    return item->siTimeFrom <= ATime ? item : nullptr;
}

TSubtitleItem* TMovieSubtitleManager::ItemAtText(int APos) const
{
    for (const auto& item : FList)
        if (item->siDocStart <= APos && APos <= item->siDocStart + item->siDocLen)
            return item.get();
    return nullptr;
}

void TMovieSubtitleManager::Sort()
{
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

void TMovieSubtitleManager::OffsetList(int AFrom, int ATo, std::int64_t ADelta)
{
    for (int i = std::max(AFrom, 0); i <= ATo && i < Count(); ++i) {
        FList[std::size_t(i)]->siTimeFrom += ADelta;
        FList[std::size_t(i)]->siTimeTo += ADelta;
    }
    Changed();
}

void TMovieSubtitleManager::OffsetFrom(TSubtitleItem* AItem, std::int64_t ADelta)
{
    const int idx = IndexOf(AItem);
    if (idx < 0)
        return;
    OffsetList(idx, Count() - 1, ADelta);
}
