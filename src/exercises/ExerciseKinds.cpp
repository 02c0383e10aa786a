/*
 * Holds the helpers the exercise models lean on: wrappers that put a fixed sender into a host's
 * measuring and drawing hooks, and tolerant readers that turn content text into lines, numbers,
 * time ranges and colours. The readers keep no state and answer bad input with a plain result such
 * as 0, a fallback or a skipped item. SplitLines and ToIntOrZero feed the matcher's SetDataText,
 * and its Shuffle draws its swaps from RandomOther.
 */
#include "exercises/ExerciseKinds.h"

#include "foundation/GeneralTypes.h"
#include "foundation/SentenceList.h"
#include "platform/ui/Screen.h"

#include <QRandomGenerator>

#include <map>

namespace exercises {

TExerciseMeasureItem WithSender(QObject* Sender, TExerciseMeasureItem handler)
{
    // Wrapping an empty handler would give a non-empty function that throws std::bad_function_call
    // when called, and the models' test of the hook would still pass.
    if (!handler)
        return nullptr;
    // Sender is kept as a bare pointer, so it has to outlive the returned function.
    return [Sender, handler = std::move(handler)](QObject*, const QRectF& Rt, const QString& Content, float& AHeight) {
        handler(Sender, Rt, Content, AHeight);
    };
}

TExerciseDrawItem WithSender(QObject* Sender, TExerciseDrawItem handler)
{
    if (!handler)
        return nullptr;
    return [Sender, handler = std::move(handler)](
               QObject*, TDibCanvas& ACanvas, const QRectF& Rt, const QString& Content, float& AHeight) {
        handler(Sender, ACanvas, Rt, Content, AHeight);
    };
}

int LeastRowHeight() { return IsTouchPlatform() ? 32 : 24; }

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // As a string list reads a text: a final line break starts no further line.
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

QString TrimLineBreaks(QStringView text)
{
    qsizetype a = 0;
    qsizetype b = text.size();
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    while (a < b && isBreak(text[a]))
        ++a;
    while (b > a && isBreak(text[b - 1]))
        --b;
    return text.mid(a, b - a).toString();
}

int ToIntOrZero(QStringView text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

std::unique_ptr<TSentenceList> TimedSentences(
    int count, const std::function<QString(int)>& text, const std::function<void(int, const QString&)>& setText)
{
    struct Range {
        int start;
        int end;
    };
    std::map<QString, Range> keys;
    for (int i = 0; i < count; ++i) {
        const QString t = text(i);
        const qsizetype colon = t.indexOf(u':');
        // The first dash after the colon ends the start time, so "a:-5-10" has an empty start,
        // fails to parse and is skipped.
        const qsizetype dash = colon >= 0 ? t.indexOf(u'-', colon + 1) : -1;
        if (dash < 0)
            continue;
        bool okStart = false;
        bool okEnd = false;
        const int start = QStringView(t).mid(colon + 1, dash - colon - 1).trimmed().toInt(&okStart);
        const int end = QStringView(t).mid(dash + 1).trimmed().toInt(&okEnd);
        // A time that is not a decimal number: that item's time is skipped.
        if (!okStart || !okEnd)
            continue;
        const QString key = IntToStrZeroPad(start, 7) + u'-' + IntToStrZeroPad(end, 7);
        // The rewritten text parses to the same range again: "x:5-12" becomes "0:0000005-0000012",
        // which a second call leaves unchanged.
        setText(i, QStringLiteral("0:") + key);
        // emplace keeps the first entry of a repeated key. The padding makes text order follow
        // number order for non-negative times of up to seven digits.
        keys.emplace(key, Range { start, end });
    }
    auto list = std::make_unique<TSentenceList>();
    for (const auto& [key, range] : keys) {
        auto s = std::make_unique<TWaveSentence>();
        s->WaveStart = std::uint32_t(std::max(range.start, 0));
        // An end such as the -3 in "a:5--3" parses as negative; clamping it to 0 stops the
        // unsigned cast from wrapping it to a huge time.
        s->WaveEnd = std::uint32_t(std::max(range.end, 0));
        s->Used = true;
        s->Content = QStringLiteral("0:") + key;
        list->Add(std::move(s));
    }
    list->Optimize();
    return list;
}

int RandomOther(int i, int n)
{
    QRandomGenerator* random = QRandomGenerator::global();
    int j = i;
    // With n of 1 and i of 0 there is no other index and the loop would not end, which is why
    // Shuffle checks the count first.
    while (j == i)
        j = int(random->bounded(n));
    return j;
}

std::uint32_t ColorFromText(QStringView text, std::uint32_t fallback)
{
    const QStringView t = text.trimmed();
    bool ok = false;
    if (t.startsWith(u'$')) {
        const std::uint32_t v = t.mid(1).toUInt(&ok, 16);
        return ok ? v : fallback;
    }
    const qint64 v = t.toLongLong(&ok, 10);
    // The cast keeps the low 32 bits, so "-1" reads as 0xFFFFFFFF.
    if (ok)
        return std::uint32_t(v);
    // Stored colours, 0x00BBGGRR.
    static const struct {
        const char16_t* name;
        std::uint32_t color;
    } kNames[] = { { u"clBlack", 0x000000 }, { u"clMaroon", 0x000080 }, { u"clGreen", 0x008000 },
        { u"clOlive", 0x008080 }, { u"clNavy", 0x800000 }, { u"clPurple", 0x800080 }, { u"clTeal", 0x808000 },
        { u"clGray", 0x808080 }, { u"clSilver", 0xC0C0C0 }, { u"clRed", 0x0000FF }, { u"clLime", 0x00FF00 },
        { u"clYellow", 0x00FFFF }, { u"clBlue", 0xFF0000 }, { u"clFuchsia", 0xFF00FF }, { u"clAqua", 0xFFFF00 },
        { u"clWhite", 0xFFFFFF } };
    for (const auto& n : kNames)
        if (t.compare(QStringView(n.name), Qt::CaseInsensitive) == 0)
            return n.color;
    return fallback;
}

} // namespace exercises
