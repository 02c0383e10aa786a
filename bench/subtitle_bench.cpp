// The subtitles of a two-hour film (1,500 lines): the ASS import beside libass reading the same
// bytes, the SRT reader beside a simple competent one, and an SRT load with the script built in a
// document view, the path the movies screen takes when a film opens; ItemAtTime as the screen
// asks it every 100 ms. Each also at 10x.
#include "BenchSupport.h"
#include "WidgetBenchSupport.h"

#include "modules/movies/SubtitleManager.h"
#include "richtext/view/DocumentView.h"

#include <ass/ass.h>
#include <benchmark/benchmark.h>

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The fixtures are well formed; one that does not read would make every figure meaningless.
void MustRead(const Result<void>& read)
{
    if (!read) {
        std::fprintf(stderr, "subtitle_bench: a fixture does not read: %s\n", qPrintable(read.error().Text));
        std::abort();
    }
}

// 7,200,000 ms. The cues are spread over this length, and BM_ItemAtTime wraps its clock at it.
constexpr std::int64_t kFilmMs = 2 * 3600 * 1000;

// Sentence takes its index modulo 20, the number of words here, so a word added or removed means
// changing that number as well. The one word with tags puts markup into some of the lines.
const char* const kWords[] = { "the", "train", "leaves", "in", "ten", "minutes", "and", "we", "will", "see", "sea",
    "tomorrow", "morning", "if", "weather", "is", "good", "<i>really</i>", "never", "again" };

QString Sentence(int i, int words)
{
    // The text depends on nothing but the arguments, so each run gets the same bytes. Sentence(0,
    // 6) takes words 0, 3, 6, 9, 12 and 15 and gives "The in and see morning is?". At least one
    // word must be asked for, as the first is capitalised.
    QStringList out;
    for (int k = 0; k < words; ++k)
        out << QString::fromLatin1(kWords[(i * 7 + k * 3) % 20]);
    // A sentence that starts with the tagged word keeps its "<" unchanged, as for i = 11, where 77
    // % 20 is 17.
    out[0][0] = out[0][0].toUpper();
    return out.join(u' ') + (i % 3 ? u'.' : u'?');
}

QString AssTime(std::int64_t ms)
{
    // Hours, minutes, seconds and hundredths: 5,403,600 ms becomes 1:30:03.60. The last digit of
    // the milliseconds is dropped, which loses nothing at 1,500 and 15,000 lines, where the times
    // are multiples of 10.
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000)
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000 / 10, 2, 10, QLatin1Char('0'));
}

QByteArray AssBytes(int lines)
{
    QString out = QStringLiteral("[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n[V4+ Styles]\n"
                                 "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                                 "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                                 "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
                                 "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,"
                                 "0,0,1,2,0,2,10,10,10,1\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, "
                                 "MarginR, MarginV, Effect, Text\n");
    // With 1,500 lines a cue starts every 4,800 ms and shows for 3,600, three quarters of the
    // step; with 15,000 it is 480 and 360. So cues never overlap and their starts rise. The count
    // must not be zero.
    const std::int64_t step = kFilmMs / lines;
    for (int i = 0; i < lines; ++i)
        out += QStringLiteral("Dialogue: 0,%1,%2,Default,,0,0,0,,%3\\N%4\n")
                   .arg(AssTime(i * step), AssTime(i * step + step * 3 / 4), Sentence(i, 6), Sentence(i + 1, 5));
    return out.toUtf8();
}

QByteArray SrtBytes(int lines)
{
    TMovieSubtitleManager m;
    // The SRT fixture comes from the ASS one through the program's own import and writer, so both
    // hold the same film and the SRT benchmarks depend on that import working.
    MustRead(m.ImportASSText(ReadSubtitleBytes(AssBytes(lines))));
    return m.SrtBytes();
}

struct TSubtitleFixture {
    explicit TSubtitleFixture(int n) : Ass(AssBytes(n)), Srt(SrtBytes(n)) { }
    QByteArray Ass;
    QByteArray Srt;
};

// The benchmarks keep references into the fixture while they run, so it has to outlive them.
TSubtitleFixture& Fixture(int n) { return FixtureOfSize<TSubtitleFixture>(n); }

void BM_ImportASS(benchmark::State& state)
{
    const QByteArray& bytes = Fixture(int(state.range(0))).Ass;
    for (auto _ : state) {
        // A new manager for each iteration, so no cues carry over; making it, decoding the bytes
        // and destroying it are all part of the time.
        TMovieSubtitleManager m;
        MustRead(m.ImportASSText(ReadSubtitleBytes(bytes)));
        benchmark::DoNotOptimize(m.Count());
    }
}
BENCHMARK(BM_ImportASS)->Arg(1500)->Arg(15000)->Unit(benchmark::kMillisecond);

void BM_LibassRead(benchmark::State& state)
{
    const QByteArray& bytes = Fixture(int(state.range(0))).Ass;
    ASS_Library* lib = ass_library_init();
    for (auto _ : state) {
        // libass parses in place, so it gets its own copy, as our reader decodes its own.
        QByteArray copy = bytes;
        // The copy shares the fixture's bytes until this non-const data() detaches it, so the real
        // copying happens here, inside the timed loop, and the fixture stays as it was. The null
        // code page means no conversion: the bytes are UTF-8 already.
        ASS_Track* track = ass_read_memory(lib, copy.data(), std::size_t(copy.size()), nullptr);
        benchmark::DoNotOptimize(track ? track->n_events : 0);
        ass_free_track(track);
    }
    ass_library_done(lib);
}
BENCHMARK(BM_LibassRead)->Arg(1500)->Arg(15000)->Unit(benchmark::kMillisecond);

// The peer: a simple competent SRT reader. Blocks split at blank lines, the time line read field
// by field as sscanf would, tags stripped in one pass.
struct TPeerCue {
    std::int64_t From;
    std::int64_t To;
    QString Text;
};

bool PeerNumber(QStringView s, qsizetype& i, std::int64_t& v)
{
    // Reads digits from i on and leaves i at the first character that is not one; false when there
    // was no digit at all.
    const qsizetype start = i;
    v = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
        v = v * 10 + (s[i++].unicode() - u'0');
    return i > start;
}

// hh:mm:ss,mmm
bool PeerTime(QStringView s, qsizetype& i, std::int64_t& ms)
{
    std::int64_t h = 0, m = 0, sec = 0, milli = 0;
    // Moves on only when the character matches, so after a failed try for the comma the full stop
    // can be tried at the same place.
    const auto sep = [&](QChar c) { return i < s.size() && s[i] == c ? (++i, true) : false; };
    if (!PeerNumber(s, i, h) || !sep(u':') || !PeerNumber(s, i, m) || !sep(u':') || !PeerNumber(s, i, sec)
        || !(sep(u',') || sep(u'.')) || !PeerNumber(s, i, milli))
        return false;
    // 01:02:03,450 gives 3,600,000 + 120,000 + 3,000 + 450 = 3,723,450. When a field is missing,
    // ms is left untouched.
    ms = h * 3600000 + m * 60000 + sec * 1000 + milli;
    return true;
}

std::vector<TPeerCue> PeerReadSrt(const QByteArray& bytes)
{
    // UTF-16LE after its mark, as the program writes its subtitles.
    QString text;
    // The two bytes of the mark are not counted, so the input must hold at least those.
    text.resize((bytes.size() - 2) / 2);
    // Copies the code units with no byte swapping, which relies on a little-endian machine.
    std::memcpy(text.data(), bytes.constData() + 2, std::size_t(text.size()) * 2);
    std::vector<TPeerCue> cues;
    const QStringView all(text);
    const qsizetype n = all.size();
    qsizetype pos = 0;
    // Hands out one line at a time without its ending. Taking off the carriage return is what
    // makes a blank CRLF line count as empty, and so end a cue. The last line may lack a line
    // feed: end is then n, and pos passes it so that the next call returns false.
    const auto nextLine = [&](QStringView& line) {
        if (pos >= n)
            return false;
        qsizetype end = all.indexOf(u'\n', pos);
        if (end < 0)
            end = n;
        line = all.sliced(pos, end - pos);
        if (line.endsWith(u'\r'))
            line.chop(1);
        pos = end + 1;
        return true;
    };
    QStringView line;
    // One turn reads one cue. Blank lines before it are skipped, and the first line that is not
    // blank is taken for the cue's number and dropped unchecked.
    while (nextLine(line)) {
        if (line.isEmpty())
            continue;
        QStringView timeLine;
        if (!nextLine(timeLine))
            break;
        TPeerCue cue {};
        qsizetype i = 0;
        bool ok = PeerTime(timeLine, i, cue.From);
        // The first time has left i just behind it; this steps over the arrow and its spaces to
        // the second one.
        while (i < timeLine.size() && (timeLine[i] == u' ' || timeLine[i] == u'-' || timeLine[i] == u'>'))
            ++i;
        ok = ok && PeerTime(timeLine, i, cue.To);
        // The text is read even when the time line was bad, so that the next turn starts at the
        // next block; the cue itself is then dropped below.
        while (nextLine(line) && !line.isEmpty()) {
            if (!cue.Text.isEmpty())
                cue.Text += QStringLiteral("\r\n");
            for (qsizetype k = 0; k < line.size(); ++k) {
                if (line[k] == u'<') {
                    // A "<" with no ">" after it stays as text, since close is then -1. Otherwise
                    // k jumps to the ">" and the loop's own step passes it: in "<i>really</i>" k
                    // goes from 0 to 2, then on to the "r" at 3.
                    const qsizetype close = line.indexOf(u'>', k);
                    if (close > k) {
                        k = close;
                        continue;
                    }
                }
                cue.Text += line[k];
            }
        }
        if (ok)
            cues.push_back(std::move(cue));
    }
    return cues;
}

// Both readers give the same cues, or the comparison means nothing.
void CheckSameCues(const QByteArray& bytes)
{
    TMovieSubtitleManager m;
    MustRead(m.LoadSRTText(ReadSubtitleBytes(bytes)));
    const std::vector<TPeerCue> peer = PeerReadSrt(bytes);
    // The counts are compared first, which keeps the index into the peer's cues within bounds; the
    // loop then stops at the first cue that differs in either time or in its text.
    bool same = int(peer.size()) == m.Count();
    for (int i = 0; same && i < m.Count(); ++i)
        same = peer[std::size_t(i)].From == m.Items(i)->siTimeFrom && peer[std::size_t(i)].To == m.Items(i)->siTimeTo
            && peer[std::size_t(i)].Text == m.Items(i)->Text();
    std::printf("SRT reader and peer: %d and %zu cues, %s\n", m.Count(), peer.size(), same ? "the same" : "DIFFERENT");
    if (!same)
        std::exit(1);
}

void BM_SrtRead(benchmark::State& state)
{
    const QByteArray& bytes = Fixture(int(state.range(0))).Srt;
    for (auto _ : state) {
        TMovieSubtitleManager m;
        MustRead(m.LoadSRTText(ReadSubtitleBytes(bytes)));
        benchmark::DoNotOptimize(m.Count());
    }
}
BENCHMARK(BM_SrtRead)->Arg(1500)->Arg(15000)->Unit(benchmark::kMillisecond);

void BM_PeerSrtRead(benchmark::State& state)
{
    const QByteArray& bytes = Fixture(int(state.range(0))).Srt;
    for (auto _ : state) {
        const std::vector<TPeerCue> cues = PeerReadSrt(bytes);
        benchmark::DoNotOptimize(cues.size());
    }
}
BENCHMARK(BM_PeerSrtRead)->Arg(1500)->Arg(15000)->Unit(benchmark::kMillisecond);

void BM_SrtLoadAndScript(benchmark::State& state)
{
    const QByteArray& bytes = Fixture(int(state.range(0))).Srt;
    // The view is made and sized once, outside the time, and takes the script of every iteration;
    // the manager is new each time.
    TDocumentView doc;
    doc.resize(292, 400);
    for (auto _ : state) {
        TMovieSubtitleManager m;
        MustRead(m.LoadSRTText(ReadSubtitleBytes(bytes)));
        m.Sort();
        m.ConvertToDoc(doc, 0xFFFFFF);
        benchmark::DoNotOptimize(doc.GetTextLength());
    }
}
BENCHMARK(BM_SrtLoadAndScript)->Arg(1500)->Arg(15000)->Unit(benchmark::kMillisecond);

void BM_ItemAtTime(benchmark::State& state)
{
    TMovieSubtitleManager m;
    MustRead(m.LoadSRTText(ReadSubtitleBytes(Fixture(int(state.range(0))).Srt)));
    std::int64_t t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.ItemAtTime(t));
        // Steps through the film as playing does, 72,000 questions from start to end, then starts
        // over. About three quarters of the times fall inside a cue and the rest in the gaps, at
        // both sizes.
        t = (t + 100) % kFilmMs;
    }
}
BENCHMARK(BM_ItemAtTime)->Arg(1500)->Arg(15000)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    TBenchApplication app("subtitle_bench");
    // Runs before anything is timed and ends the program if the readers disagree, so no ratio is
    // printed for unlike work. Only the 1,500-cue fixture is compared. The application object
    // comes first because the document view is a widget.
    CheckSameCues(Fixture(1500).Srt);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The number after the slash is the benchmark's Arg, so these names must follow any change of
    // the sizes above.
    reporter.PrintRatio("BM_ImportASS/1500", "BM_LibassRead/1500",
        "goal <= 2; the same 1,500 lines; libass parses its own copy of the bytes in place");
    reporter.PrintRatio("BM_ImportASS/15000", "BM_ImportASS/1500", "growth at 10x the lines");
    reporter.PrintRatio("BM_SrtRead/1500", "BM_PeerSrtRead/1500",
        "goal <= 1.5; the same 1,500 cues; the peer splits at blank lines and strips tags in one pass");
    reporter.PrintRatio("BM_SrtRead/15000", "BM_PeerSrtRead/15000", "the same at 10x the cues");
    reporter.PrintRatio("BM_SrtLoadAndScript/15000", "BM_SrtLoadAndScript/1500", "growth at 10x the cues");
    // Halving takes about 11 steps for 1,500 cues and 14 for 15,000, so a ratio near 1.3 is to be
    // expected, where a search from the start would come near 10.
    reporter.PrintRatio("BM_ItemAtTime/15000", "BM_ItemAtTime/1500", "growth at 10x: a search by halves");
    benchmark::Shutdown();
    return 0;
}
