// The subtitle file readers: the bytes decoded, SRT cues found by their time lines, SMI read as
// markup and ASS by its Format line.
#include "modules/movies/SubtitleManager.h"
#include "modules/movies/SubtitleManager_p.h"

#include "foundation/Cp1252.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

// Digits from st[i] on, at most maxDigits of them; false when there are none or more.
bool ReadField(QStringView st, qsizetype& i, int maxDigits, std::int64_t& value)
{
    const qsizetype start = i;
    value = 0;
    while (i < st.size() && IsDigit(st[i])) {
        if (i - start == maxDigits)
            return false;
        value = value * 10 + (st[i].unicode() - u'0');
        ++i;
    }
    return i > start;
}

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

enum class TUtf16Guess { None, LittleEndian, BigEndian };

// UTF-16 without its mark shows by its zero bytes: most characters of a subtitle file (digits,
// arrows, Latin letters) have a zero high byte, while 8-bit and UTF-8 text has no zero byte.
TUtf16Guess GuessUtf16(QByteArrayView b)
{
    const qsizetype pairs = std::min<qsizetype>(b.size() / 2, 4096);
    if (pairs < 2)
        return TUtf16Guess::None;
    qsizetype even = 0, odd = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        even += b[2 * i] == 0;
        odd += b[2 * i + 1] == 0;
    }
    if (odd * 3 >= pairs && even * 8 < odd)
        return TUtf16Guess::LittleEndian;
    if (even * 3 >= pairs && odd * 8 < even)
        return TUtf16Guess::BigEndian;
    return TUtf16Guess::None;
}

// A cue whose end comes before its start shows for the default time instead of never.
std::int64_t SoundEnd(std::int64_t from, std::int64_t to) { return to < from ? from + kDefaultCueMs : to; }

bool IsNumberLine(QStringView line)
{
    line = line.trimmed();
    return !line.isEmpty() && std::all_of(line.begin(), line.end(), IsDigit);
}

// The non-empty lines of lines[first, end), each trimmed, joined with CR LF.
QString JoinCueLines(const std::vector<QStringView>& lines, std::size_t first, std::size_t end)
{
    QString title;
    for (std::size_t k = first; k < end; ++k) {
        const QStringView line = lines[k].trimmed();
        if (line.isEmpty())
            continue;
        if (!title.isEmpty())
            title += kSubtitleCRLF;
        title += line;
    }
    return title;
}

} // namespace

bool ParseSubtitleTime(QStringView st, std::int64_t& ms)
{
    st = st.trimmed();
    // Nine digits a field keep every sum far inside 64 bits.
    std::int64_t fields[3] {};
    int count = 0;
    qsizetype i = 0;
    for (;;) {
        if (!ReadField(st, i, 9, fields[count]))
            return false;
        ++count;
        if (count == 3 || i >= st.size() || st[i] != u':')
            break;
        ++i;
    }
    if (count < 2)
        return false;
    std::int64_t millis = 0;
    if (i < st.size() && (st[i] == u',' || st[i] == u'.')) {
        const qsizetype start = ++i;
        std::int64_t fraction = 0;
        if (!ReadField(st, i, 3, fraction))
            return false;
        for (qsizetype d = i - start; d < 3; ++d)
            fraction *= 10;
        millis = fraction;
    }
    if (i != st.size())
        return false;
    const std::int64_t h = count == 3 ? fields[0] : 0;
    ms = h * 3600000 + fields[count - 2] * 60000 + fields[count - 1] * 1000 + millis;
    return true;
}

bool ParseSubtitleTimeLine(QStringView line, std::int64_t& from, std::int64_t& to)
{
    const qsizetype arrow = line.indexOf(u"-->");
    if (arrow < 0)
        return false;
    // Settings after the end time (WebVTT's "line:0", SRT's "X1:") are not part of it.
    QStringView right = line.sliced(arrow + 3).trimmed();
    qsizetype k = 0;
    while (k < right.size() && !IsBlank(right[k]))
        ++k;
    return ParseSubtitleTime(line.left(arrow), from) && ParseSubtitleTime(right.left(k), to);
}

qsizetype SubtitleTagEnd(QStringView st, qsizetype at)
{
    qsizetype j = at + 1;
    if (j >= st.size())
        return -1;
    if (st[j] == u'!') {
        ++j;
    } else {
        if (st[j] == u'/')
            ++j;
        if (j >= st.size() || !IsAsciiLetter(st[j]))
            return -1;
    }
    for (; j < st.size(); ++j) {
        if (st[j] == u'>')
            return j;
        if (st[j] == u'<')
            return -1;
    }
    return -1;
}

std::vector<QStringView> SubtitleLineViews(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.push_back(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(text.sliced(start));
    return lines;
}

// --- Bytes ----------------------------------------------------------------------------------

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
    } else if (const TUtf16Guess guess = GuessUtf16(b); guess != TUtf16Guess::None) {
        text = DecodeUtf16(b, guess == TUtf16Guess::BigEndian);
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

Result<QString> ReadSubtitleText(const QString& AName)
{
    QFile f(AName);
    if (!f.open(QIODevice::ReadOnly))
        return TError { TReadError::Io, 0, QStringLiteral("%1 cannot be opened.").arg(AName) };
    if (f.size() > MaxSubtitleFileSize)
        return TError { TReadError::Refused, 0, QStringLiteral("%1 is larger than a subtitle file can be.").arg(AName) };
    return ReadSubtitleBytes(f.read(MaxSubtitleFileSize));
}

Result<void> TMovieSubtitleManager::Cues() const
{
    if (Count() == 0)
        return TError { TReadError::Inconsistent, 0, QStringLiteral("The text holds no cue.") };
    return {};
}

// --- SRT ------------------------------------------------------------------------------------

Result<void> TMovieSubtitleManager::LoadSRTText(const QString& AText)
{
    Clear();
    // A cue is its time line and the lines up to the next one, less that one's number line, so
    // missing numbers, headers, junk and blank lines inside a text cannot shift the cues.
    const std::vector<QStringView> lines = SubtitleLineViews(AText);
    std::int64_t from = 0, to = 0;
    bool open = false;
    std::size_t first = 0;
    const auto close = [&](std::size_t end, bool beforeTimeLine) {
        if (!open)
            return;
        if (beforeTimeLine && end > first && IsNumberLine(lines[end - 1]))
            --end;
        const QString title = JoinCueLines(lines, first, end);
        if (!title.isEmpty())
            Append(from, SoundEnd(from, to), title);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::int64_t f = 0, t = 0;
        if (!ParseSubtitleTimeLine(lines[i], f, t))
            continue;
        close(i, true);
        open = true;
        from = f;
        to = t;
        first = i + 1;
    }
    close(lines.size(), false);
    FModified = false;
    return Cues();
}

// --- SMI ------------------------------------------------------------------------------------

namespace {

// The "<" of the first tag named name (any case) at or after from, or -1.
qsizetype FindSmiTag(QStringView text, qsizetype from, QStringView name)
{
    for (qsizetype at = text.indexOf(u'<', from); at >= 0; at = text.indexOf(u'<', at + 1)) {
        const qsizetype after = at + 1 + name.size();
        if (after <= text.size() && text.sliced(at + 1, name.size()).compare(name, Qt::CaseInsensitive) == 0
            && (after == text.size() || IsBlank(text[after]) || text[after] == u'>' || text[after] == u'/'))
            return at;
    }
    return -1;
}

// A number attribute of a tag's inside, any case, its value quoted or bare; false when absent
// or not a number.
bool SmiAttribute(QStringView attrs, QStringView name, std::int64_t& value)
{
    qsizetype i = 0;
    const qsizetype n = attrs.size();
    while (i < n) {
        while (i < n && IsBlank(attrs[i]))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !IsBlank(attrs[i]) && attrs[i] != u'=')
            ++i;
        const QStringView key = attrs.sliced(nameStart, i - nameStart);
        while (i < n && IsBlank(attrs[i]))
            ++i;
        QStringView val;
        if (i < n && attrs[i] == u'=') {
            ++i;
            while (i < n && IsBlank(attrs[i]))
                ++i;
            if (i < n && (attrs[i] == u'"' || attrs[i] == u'\'')) {
                const QChar quote = attrs[i++];
                const qsizetype start = i;
                while (i < n && attrs[i] != quote)
                    ++i;
                val = attrs.sliced(start, i - start);
                if (i < n)
                    ++i;
            } else {
                const qsizetype start = i;
                while (i < n && !IsBlank(attrs[i]))
                    ++i;
                val = attrs.sliced(start, i - start);
            }
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            val = val.trimmed();
            qsizetype k = 0;
            return ReadField(val, k, 15, value) && k == val.size();
        }
    }
    return false;
}

// The character an entity at text[at] ("&" ...) stands for, with its length; 0 for none.
char32_t SmiEntity(QStringView text, qsizetype at, qsizetype& length)
{
    // The longest entity read, "&#x10FFFF;", is ten characters.
    const qsizetype semi = text.sliced(at, std::min<qsizetype>(10, text.size() - at)).indexOf(u';') + at;
    if (semi <= at)
        return 0;
    const QStringView name = text.sliced(at + 1, semi - at - 1);
    length = semi - at + 1;
    static const std::pair<const char16_t*, char32_t> kNames[] = {
        { u"amp", U'&' }, { u"lt", U'<' }, { u"gt", U'>' }, { u"quot", U'"' }, { u"apos", U'\'' }, { u"nbsp", U' ' },
    };
    for (const auto& [n, c] : kNames)
        if (name.compare(QStringView(n), Qt::CaseInsensitive) == 0)
            return c;
    if (name.size() < 2 || name[0] != u'#')
        return 0;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    bool ok = false;
    const uint code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    return ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? char32_t(code) : 0;
}

// A sync's content as a title: markup line ends and runs of blanks are one space, every <br> a
// line break, paragraph tags dropped, other tags kept, entities decoded; empty lines dropped.
QString SmiCueText(QStringView content)
{
    QString out;
    bool space = false;
    const auto put = [&](QStringView s) {
        if (space && !out.isEmpty() && !out.endsWith(u'\n'))
            out += u' ';
        space = false;
        out += s;
    };
    const qsizetype n = content.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = content[i];
        if (IsBlank(c)) {
            space = true;
            continue;
        }
        if (c == u'<') {
            const qsizetype end = SubtitleTagEnd(content, i);
            if (end > i) {
                const QStringView tag = content.sliced(i + 1, end - i - 1);
                qsizetype k = tag.startsWith(u'/') ? 1 : 0;
                const qsizetype nameStart = k;
                while (k < tag.size() && IsAsciiLetter(tag[k]))
                    ++k;
                const QStringView name = tag.sliced(nameStart, k - nameStart);
                if (name.compare(u"br", Qt::CaseInsensitive) == 0) {
                    out += kSubtitleCRLF;
                    space = false;
                } else if (name.compare(u"p", Qt::CaseInsensitive) != 0
                    && name.compare(u"sync", Qt::CaseInsensitive) != 0 && !tag.startsWith(u'!')) {
                    put(content.sliced(i, end - i + 1));
                }
                i = end;
                continue;
            }
        }
        if (c == u'&') {
            qsizetype length = 0;
            if (const char32_t decoded = SmiEntity(content, i, length)) {
                i += length - 1;
                if (decoded == U' ') {
                    space = true;
                    continue;
                }
                const QString s = QString::fromUcs4(&decoded, 1);
                put(s);
                continue;
            }
        }
        put(QStringView(&c, 1));
    }
    const std::vector<QStringView> lines = SubtitleLineViews(out);
    return JoinCueLines(lines, 0, lines.size());
}

} // namespace

Result<void> TMovieSubtitleManager::ImportSMIText(const QString& AText)
{
    Clear();
    const QStringView text(AText);
    const qsizetype body = FindSmiTag(text, 0, u"body");
    if (body < 0)
        return TError { TReadError::BadMagic, 0, QStringLiteral("The text has no body.") };
    qsizetype bodyEnd = FindSmiTag(text, body, u"/body");
    if (bodyEnd < 0)
        bodyEnd = text.size();
    // A text item's end comes with the next sync; until then it is open.
    TSubtitleItem* open = nullptr;
    const auto endBefore = [](TSubtitleItem* item, std::int64_t next) {
        // A second before the next line, but never at or before the item's own start.
        std::int64_t end = next - 1000;
        if (end <= item->siTimeFrom)
            end = next;
        if (end <= item->siTimeFrom)
            end = item->siTimeFrom + kDefaultCueMs;
        item->siTimeTo = end;
    };
    qsizetype sync = FindSmiTag(text, body, u"sync");
    while (sync >= 0 && sync < bodyEnd) {
        const qsizetype tagEnd = text.indexOf(u'>', sync);
        if (tagEnd < 0)
            break;
        qsizetype next = FindSmiTag(text, tagEnd + 1, u"sync");
        const qsizetype limit = next < 0 || next > bodyEnd ? bodyEnd : next;
        const QStringView attrs = text.sliced(sync + 5, tagEnd - sync - 5);
        std::int64_t start = 0, end = 0;
        if (SmiAttribute(attrs, u"start", start)) {
            const QString title = SmiCueText(text.sliced(tagEnd + 1, std::max<qsizetype>(0, limit - tagEnd - 1)));
            if (title.isEmpty()) {
                // A blank sync ends the text before it at its own start.
                if (open)
                    open->siTimeTo = start > open->siTimeFrom ? start : open->siTimeFrom + kDefaultCueMs;
                open = nullptr;
            } else {
                if (open)
                    endBefore(open, start);
                const bool hasEnd = SmiAttribute(attrs, u"end", end);
                TSubtitleItem* item = Append(start, hasEnd ? SoundEnd(start, end) : 0, title);
                open = hasEnd ? nullptr : item;
            }
        }
        sync = next;
    }
    // The last line without a closing blank sync would never show.
    if (open)
        open->siTimeTo = open->siTimeFrom + kDefaultCueMs;
    FModified = false;
    return Cues();
}

// --- ASS ------------------------------------------------------------------------------------

namespace {

// Where a Dialogue line's fields stand, from the events' Format line.
struct TAssLayout {
    int Fields { 10 };
    int Start { 1 };
    int End { 2 };
    int Text { 9 };
};

bool StartsWithKey(QStringView line, QStringView key)
{
    return line.size() >= key.size() && line.left(key.size()).compare(key, Qt::CaseInsensitive) == 0;
}

TAssLayout AssLayoutFrom(QStringView names)
{
    TAssLayout layout { 0, -1, -1, -1 };
    qsizetype from = 0;
    for (;;) {
        const qsizetype comma = names.indexOf(u',', from);
        const QStringView name = names.sliced(from, (comma < 0 ? names.size() : comma) - from).trimmed();
        if (name.compare(u"Start", Qt::CaseInsensitive) == 0)
            layout.Start = layout.Fields;
        else if (name.compare(u"End", Qt::CaseInsensitive) == 0)
            layout.End = layout.Fields;
        else if (name.compare(u"Text", Qt::CaseInsensitive) == 0)
            layout.Text = layout.Fields;
        ++layout.Fields;
        if (comma < 0)
            break;
        from = comma + 1;
    }
    return layout;
}

// The dialogue text as a title: "\N" and "\n" break the line, "\h" is a space, and so is what
// an SMI-minded writer left as <br>.
QString AssTitle(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < n) {
            const QChar e = text[i + 1];
            if (e == u'N' || e == u'n') {
                out += kSubtitleCRLF;
                ++i;
                continue;
            }
            if (e == u'h') {
                out += u' ';
                ++i;
                continue;
            }
        }
        if (c == u'<' && i + 3 < n && text.sliced(i, 4).compare(u"<br>", Qt::CaseInsensitive) == 0) {
            out += kSubtitleCRLF;
            i += 3;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

Result<void> TMovieSubtitleManager::ImportASSText(const QString& AText)
{
    Clear();
    TAssLayout layout;
    bool inEvents = true;
    std::vector<QStringView> values;
    for (QStringView line : SubtitleLineViews(AText)) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            inEvents = line.compare(u"[Events]", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inEvents && StartsWithKey(line, u"Format:")) {
            layout = AssLayoutFrom(line.sliced(7));
            continue;
        }
        if (!StartsWithKey(line, u"Dialogue:") || layout.Start < 0 || layout.End < 0 || layout.Text < 0)
            continue;
        // The last field takes the rest of the line, commas and all; a line with fewer fields
        // than its format is no dialogue.
        const QStringView rest = line.sliced(9);
        values.clear();
        qsizetype from = 0;
        for (int field = 0; field + 1 < layout.Fields; ++field) {
            const qsizetype comma = rest.indexOf(u',', from);
            if (comma < 0)
                break;
            values.push_back(rest.sliced(from, comma - from));
            from = comma + 1;
        }
        if (int(values.size()) + 1 < layout.Fields)
            continue;
        values.push_back(rest.sliced(from));
        std::int64_t start = 0, end = 0;
        if (!ParseSubtitleTime(values[std::size_t(layout.Start)], start)
            || !ParseSubtitleTime(values[std::size_t(layout.End)], end))
            continue;
        Append(start, SoundEnd(start, end), AssTitle(values[std::size_t(layout.Text)]));
    }
    FModified = false;
    return Cues();
}
