// Small subtitle files of the kinds users bring, each with the cues it must give.
#include "modules/movies/SubtitleManager.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Selects the parser that Load calls; the format is given by the test, not detected from the
// bytes.
enum class TFormat { Srt, Smi, Ass };

// A plain copy of one subtitle, times in milliseconds, so that a whole list can be compared with
// ==. Line breaks in Text are \r\n whatever the source file used.
struct TCue {
    std::int64_t From;
    std::int64_t To;
    QString Text;
    bool operator==(const TCue&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TCue.
// Without it a failed comparison would print raw bytes instead of times and text.
void PrintTo(const TCue& c, std::ostream* os) { *os << c.From << "-" << c.To << " \"" << c.Text.toStdString() << "\""; }

// Takes bytes rather than a string so that decoding is tested together with parsing. The result is
// only the parser's ok state; the cues are read from the manager afterwards.
bool Load(TMovieSubtitleManager& m, TFormat format, const QByteArray& bytes)
{
    const QString text = ReadSubtitleBytes(bytes);
    switch (format) {
    case TFormat::Srt:
        return m.LoadSRTText(text).ok();
    case TFormat::Smi:
        return m.ImportSMIText(text).ok();
    case TFormat::Ass:
        return m.ImportASSText(text).ok();
    }
    // Reached only if format holds a value outside the enumerators, as each case above returns.
    return false;
}

std::vector<TCue> Cues(const TMovieSubtitleManager& m)
{
    std::vector<TCue> out;
    for (int i = 0; i < m.Count(); ++i)
        out.push_back({ m.Items(i)->siTimeFrom, m.Items(i)->siTimeTo, m.Items(i)->Text() });
    return out;
}

// Writes each UTF-16 code unit as two bytes and adds no byte order mark, so the reader has to work
// out the encoding from the content.
QByteArray Utf16NoMark(const QString& text, bool bigEndian)
{
    QByteArray out;
    for (QChar c : text) {
        // For U+1EDF hi is 1E and lo is DF, so little endian appends DF 1E and big endian 1E DF.
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

// Mixes ASCII, whose high byte is zero in UTF-16, with letters such as U+1EDF whose high byte is
// not.
const QString kCafe = QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\nCafé ở đây\r\n\r\n");

} // namespace

// The SRT rows fix how a digit line is read: directly above a time line it is the cue's number,
// even with no blank line before it, while "101" followed by a blank line stays text. Fractions
// are decimal, so "2,5" is 2500 ms and "04.05" is 4050 ms. A cue that ends before it starts gets
// 5000 ms, here 5000 to 10000.
TEST(SubtitleFileCases, EachFileGivesItsCues)
{
    struct Case {
        const char* name;
        TFormat format;
        QByteArray bytes;
        std::vector<TCue> cues;
    };
    // In the SMI rows a blank sync ends the cue before it, 1000 to 3000, and an End attribute is
    // taken as given. With neither, "Quoted" ends at 6000 although the next sync is at 7000. In
    // the ASS rows the Format line decides the order of the columns, and the last field keeps its
    // commas.
    const Case cases[] = {
        // SRT
        { "srt without numbers", TFormat::Srt,
            "00:00:01,000 --> 00:00:02,000\nOne\n\n00:00:03,000 --> 00:00:04,000\nTwo\n",
            { { 1000, 2000, "One" }, { 3000, 4000, "Two" } } },
        { "webvtt header and settings", TFormat::Srt,
            "WEBVTT\n\n00:01.000 --> 00:02.500\nHi\n\n00:03.000 --> 00:04.000 line:0 align:start\nThere\n",
            { { 1000, 2500, "Hi" }, { 3000, 4000, "There" } } },
        { "junk before the first cue", TFormat::Srt,
            "Subtitles by someone\nwww.example.org\n1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:03,000 --> "
            "00:00:04,000\nTwo\n",
            { { 1000, 2000, "One" }, { 3000, 4000, "Two" } } },
        { "blank line inside a text", TFormat::Srt,
            "1\n00:00:01,000 --> 00:00:03,000\nFirst line\n\nstill the first\n\n2\n00:00:04,000 --> 00:00:05,000\n"
            "Second\n",
            { { 1000, 3000, "First line\r\nstill the first" }, { 4000, 5000, "Second" } } },
        { "number-like last line stays text", TFormat::Srt,
            "1\n00:00:01,000 --> 00:00:02,000\nRoom\n101\n\n2\n00:00:03,000 --> 00:00:04,000\nTwo\n",
            { { 1000, 2000, "Room\r\n101" }, { 3000, 4000, "Two" } } },
        { "no blank line before the next cue", TFormat::Srt,
            "1\n00:00:01,000 --> 00:00:02,000\nOne\n2\n00:00:03,000 --> 00:00:04,000\nTwo\n",
            { { 1000, 2000, "One" }, { 3000, 4000, "Two" } } },
        { "times by fields", TFormat::Srt,
            "1\n0:00:01,000 --> 0:00:02,5\nA\n\n2\n00:05,000 --> 00:06,50\nB\n\n3\n01:02:03.456 --> 1:02:04.05\nC\n",
            { { 1000, 2500, "A" }, { 5000, 6500, "B" }, { 3723456, 3724050, "C" } } },
        { "a < that opens no tag", TFormat::Srt,
            "1\n00:00:01,000 --> 00:00:02,000\nI <3 you\nif x < y, <i>then</i> z\n",
            { { 1000, 2000, "I <3 you\r\nif x < y, then z" } } },
        { "end before start shows the default time", TFormat::Srt, "1\n00:00:05,000 --> 00:00:04,000\nOops\n",
            { { 5000, 10000, "Oops" } } },
        { "utf-16le without mark", TFormat::Srt, Utf16NoMark(kCafe, false), { { 1000, 2000, "Café ở đây" } } },
        { "utf-16be without mark", TFormat::Srt, Utf16NoMark(kCafe, true), { { 1000, 2000, "Café ở đây" } } },
        // SMI
        { "smi text on the sync line", TFormat::Smi,
            "<SAMI><BODY>\n<SYNC Start=1000><P Class=ENCC>One\n<SYNC Start=3000><P Class=ENCC>&nbsp;\n"
            "<SYNC Start=4000><P Class=ENCC>Two\n<SYNC Start=6000><P Class=ENCC>&nbsp;\n</BODY></SAMI>",
            { { 1000, 3000, "One" }, { 4000, 6000, "Two" } } },
        { "smi attributes in any case, quoted or not", TFormat::Smi,
            "<body>\n<sync start=\"5000\"><p>Quoted\n<SYNC  START = '7000' ><P>Blanks</P>\n"
            "<Sync Start=9000 End=9500><p>Ended\n<SYNC Start=12000><P>&nbsp;</P></SYNC>\n</body>",
            { { 5000, 6000, "Quoted" }, { 7000, 8000, "Blanks" }, { 9000, 9500, "Ended" } } },
        { "smi entities and every break", TFormat::Smi,
            "<BODY><SYNC Start=1000><P>Tom &amp; Jerry<br>1 &lt; 2 &gt; 0<BR>&quot;Hi&quot; &#233;t&#xE9;<br/>\n"
            "  on two\n  source lines\n<SYNC Start=2000><P>&nbsp;\n</BODY>",
            { { 1000, 2000, "Tom & Jerry\r\n1 < 2 > 0\r\n\"Hi\" été\r\non two source lines" } } },
        // ASS
        { "ass reordered format", TFormat::Ass,
            "[V4+ Styles]\nFormat: Name, Fontname, Fontsize\nStyle: Default,Arial,20\n\n[Events]\n"
            "Format: Layer, Style, End, Start, Name, MarginL, MarginR, MarginV, Effect, Text\n"
            "Dialogue: 0,Default,0:00:02.50,0:00:01.00,,0,0,0,,Swapped, with a comma\n",
            { { 1000, 2500, "Swapped, with a comma" } } },
        { "ass breaks and hard spaces", TFormat::Ass,
            "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,one\\ntwo\\Nthree\\hfour\n",
            { { 1000, 2000, "one\r\ntwo\r\nthree four" } } },
        { "ass line with too few fields", TFormat::Ass,
            "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default\n"
            "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,Kept\n",
            { { 3000, 4000, "Kept" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each row, so that no cue or modified state carries over from the row
        // before.
        TMovieSubtitleManager m;
        EXPECT_TRUE(Load(m, c.format, c.bytes));
        EXPECT_EQ(Cues(m), c.cues);
        // Loading must not count as an edit, even where the parser had to repair times or drop
        // lines.
        EXPECT_FALSE(m.HasModified());
    }
}

TEST(SubtitleFileCases, FilesWithoutCuesAreRefused)
{
    // The seed is fixed and the standard defines this generator's sequence, so the noise is the
    // same on every run.
    std::mt19937 random(90);
    QByteArray noise(4096, '\0');
    for (char& b : noise)
        b = char(random());
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The second row puts an arrow on a line of its own inside the noise: finding "-->" is not
    // enough, there must be times around it.
    const Case cases[] = {
        { "random bytes", noise },
        { "random bytes around an arrow", noise.left(100) + "\n-->\n" + noise.mid(100) },
        { "text without a time line", "1\nno arrow\nfirst\n" },
        { "smi body without syncs", "<SAMI><BODY><P>nothing timed</BODY>" },
        { "ass without dialogues", "[Events]\nFormat: Layer, Start, End, Text\nComment: 0,0:00:01.00,0:00:02.00,x\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every file goes through all three parsers, so a file of one format is also refused by
        // the other two.
        for (TFormat format : { TFormat::Srt, TFormat::Smi, TFormat::Ass }) {
            TMovieSubtitleManager m;
            // Puts an item in the list first, so that the zero count below shows that a refused
            // load still empties it.
            m.AddItemAtTime(0, 1000);
            EXPECT_FALSE(Load(m, format, c.bytes));
            EXPECT_EQ(m.Count(), 0);
        }
    }
}

TEST(SubtitleFileCases, OverlappingCuesShowTogether)
{
    TMovieSubtitleManager m;
    ASSERT_TRUE(m.LoadSRTText(QStringLiteral("1\n00:00:01,000 --> 00:00:05,000\nA\n\n"
                                             "2\n00:00:02,000 --> 00:00:03,000\nB\n\n"
                                             "3\n00:00:04,000 --> 00:00:06,000\nC\n")));
    struct Case {
        std::int64_t at;
        const char* shown;
    };
    // A cue shows from its start up to but not including its end: at 6000 C is already gone. At
    // 4500 both A (1000 to 5000) and C (4000 to 6000) show, in list order.
    const Case cases[] = { { 500, "" }, { 2500, "A\r\nB" }, { 3500, "A" }, { 4500, "A\r\nC" }, { 5500, "C" },
        { 6000, "" } };
    const auto check = [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.at);
            const std::vector<TSubtitleItem*> shown = m.ItemsAtTime(c.at);
            EXPECT_EQ(TMovieSubtitleManager::ShownText(shown), QString::fromLatin1(c.shown));
            // ItemAtTime must agree with the first of the overlapping items, and give null when
            // there are none.
            EXPECT_EQ(shown.empty() ? nullptr : shown.front(), m.ItemAtTime(c.at));
        }
    };
    check();
    // The same out of order, where no index by start helps.
    std::swap(*m.Items(0), *m.Items(2));
    // The items were altered behind the manager's back, so it has to be told before the next
    // lookup.
    m.Changed();
    const std::vector<TSubtitleItem*> shown = m.ItemsAtTime(4500);
    EXPECT_EQ(TMovieSubtitleManager::ShownText(shown), QStringLiteral("C\r\nA"));
    // Sorting restores the order by start, after which the same table must hold again.
    m.Sort();
    check();
}
