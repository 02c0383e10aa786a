/*
 * Checks the subtitle code from raw bytes to saved file: ReadSubtitleBytes turns bytes into text,
 * the manager's load and import calls cut that text into items, and SaveToFile writes the list
 * back as numbered SRT cues. Times are whole milliseconds throughout, and titles hold their lines
 * parted by CR LF. Further tests cover searching and editing the list, and the joining of items
 * into one running script with a format byte per character. The failure tests set the global
 * FileStepHook or run WalkKills to break off a save, then compare the file on disk with the old
 * and the new bytes.
 */
#include "KillSupport.h"

#include "modules/movies/SubtitleManager.h"

#include "platform/FileStream.h"
#include "richtext/view/DocumentView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Encodes text as UTF-16 with its byte-order mark in front, in the order asked for. "é" is U+00E9,
// so it becomes E9 00 with the low byte first and 00 E9 with the high byte first.
QByteArray Utf16(const QString& text, bool bigEndian)
{
    // The length 2 is given outright, so the array holds exactly the two mark bytes.
    QByteArray out(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

// A plain copy of an item's times and title, which stays valid when the manager's list changes
// later.
struct TItemView {
    std::int64_t From;
    std::int64_t To;
    QString Title;
};

// Copies the list in its own order, so a test can check the count once and then index without
// going back to the manager.
std::vector<TItemView> Items(const TMovieSubtitleManager& m)
{
    std::vector<TItemView> out;
    for (int i = 0; i < m.Count(); ++i)
        out.push_back({ m.Items(i)->siTimeFrom, m.Items(i)->siTimeTo, m.Items(i)->Title() });
    return out;
}

} // namespace

TEST(SubtitleTimes, ConvertTextsAndNumbers)
{
    // 3600000 + 120000 + 3456 = 3723456 ms, which is 1 h, 2 min, 3 s and 456 ms. The hour, minute
    // and second differ, so a swapped field would show.
    const std::int64_t t = 3600000 + 2 * 60000 + 3456;
    EXPECT_EQ(TMovieSubtitleManager::TimeToStr(t), QStringLiteral("1:02:03,456"));
    EXPECT_EQ(TMovieSubtitleManager::TimeToStrShort(t), QStringLiteral("1:02:03"));
    // The file form pads the hour to two digits, where the two display forms leave it at one.
    EXPECT_EQ(TMovieSubtitleManager::TimeToFileStr(t), QStringLiteral("01:02:03,456"));
    // What is written to a file must read back to the same millisecond.
    EXPECT_EQ(TMovieSubtitleManager::TimeToLong(TMovieSubtitleManager::TimeToFileStr(t)), t);

    struct Case {
        const char* name;
        QString text;
        std::int64_t ms;
    };
    // Two fields count as minutes and seconds, so "01:02" is 62000 ms. One bad field spoils the
    // whole time: "00:x1:02,000" gives 0 and not 2000, and four digits after the comma give 0 as
    // well. ASS fractions are hundredths: ".23" is 230 ms, and 2:10:00.05 is 7200000 + 600000 + 50
    // = 7800050.
    const Case cases[] = {
        { "file form", QStringLiteral("00:01:02,500"), 62500 },
        { "dot before ms", QStringLiteral("00:00:05.250"), 5250 },
        { "no time counts 0", QStringLiteral("00:x1:02,000"), 0 },
        { "minutes and seconds", QStringLiteral("01:02"), 62000 },
        { "four digits of a second", QStringLiteral("00:00:01,0000"), 0 },
        { "empty", QString(), 0 },
        { "ass hundredths", TMovieSubtitleManager::ASSTimeToText(QStringLiteral("0:00:01.23")), 1230 },
        { "ass two hours", TMovieSubtitleManager::ASSTimeToText(QStringLiteral("2:10:00.05")), 7800050 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TMovieSubtitleManager::TimeToLong(c.text), c.ms);
    }
    // A time without a fraction gets its hour padded and no milliseconds added.
    EXPECT_EQ(TMovieSubtitleManager::ASSTimeToText(QStringLiteral("0:00:01")), QStringLiteral("00:00:01"));
    // The import's own path reads the same as the two steps.
    for (const char* t : { "0:00:01.23", " 1:02:03.4 ", "0:00:01", ".5", "10:00:00.999", "x:y", "", "12345678901.2" }) {
        SCOPED_TRACE(t);
        const QString text = QString::fromLatin1(t);
        // The two ways are compared with each other and not with a fixed number, so malformed
        // input such as "x:y" or an eleven-digit field must also give the same result in both.
        EXPECT_EQ(TMovieSubtitleManager::ASSTimeToLong(text),
            TMovieSubtitleManager::TimeToLong(TMovieSubtitleManager::ASSTimeToText(text)));
    }

    // Both strings start with a known value, because a line without an arrow must leave them
    // untouched.
    QString from = QStringLiteral("old"), to = QStringLiteral("old");
    TMovieSubtitleManager::SplitTime(QStringLiteral("no arrow"), from, to);
    EXPECT_EQ(from + to, QStringLiteral("oldold"));
    // Blanks at the ends of the line and around the arrow do not get into the two times.
    TMovieSubtitleManager::SplitTime(QStringLiteral(" 00:00:01,000 --> 00:00:02,000 "), from, to);
    EXPECT_EQ(from, QStringLiteral("00:00:01,000"));
    EXPECT_EQ(to, QStringLiteral("00:00:02,000"));
}

TEST(SubtitleItem, PlainTextDropsTagsAndBraces)
{
    struct Case {
        const char* name;
        QString title;
        QString text;
    };
    // Removing a brace block leaves the blanks on both sides of it, hence the two spaces in "one
    // two". Tag names match in either case, and a "<" or "{" without its closing sign stays as
    // text.
    const Case cases[] = {
        { "style tags", QStringLiteral("<i>Hello</I> <B>you</b>"), QStringLiteral("Hello you") },
        { "other tags", QStringLiteral("<font color=red>Red</font> sky"), QStringLiteral("Red sky") },
        { "a < that opens no tag is text", QStringLiteral("a < b <3"), QStringLiteral("a < b <3") },
        { "unclosed tag is text", QStringLiteral("a <i b"), QStringLiteral("a <i b") },
        { "brace block between words", QStringLiteral("one {\\pos(1,2)} two"), QStringLiteral("one  two") },
        { "lone brace stays", QStringLiteral("one { two"), QStringLiteral("one { two") },
        { "tilde is a space", QStringLiteral("a~b"), QStringLiteral("a b") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSubtitleItem item;
        item.SetTitle(c.title);
        // The title is kept as given, tags included; Text() is derived from it. Saving and script
        // building need those tags, so stripping must not write back into the title.
        EXPECT_EQ(item.Title(), c.title);
        EXPECT_EQ(item.Text(), c.text);
    }
    TSubtitleItem item;
    // Three lines become two. The break after "Wait." stays since a sentence ends there, while
    // "now" continues "and see" and is joined to it with one space. The blanks that led the second
    // line are dropped.
    item.SetTitle(QStringLiteral("Wait.\r\n  and see\r\nnow"));
    EXPECT_EQ(item.GetOptimizedTitle(), QStringLiteral("Wait.\r\nand see now"));
    item.siID = 3;
    item.siTimeFrom = 1000;
    item.siTimeTo = 2500;
    EXPECT_EQ(item.ToString(), QStringLiteral("(3) 0:00:01,000->0:00:02,500"));
    // This form wraps the number as ~M3~m and sets a dash before the times, where ToString puts
    // the number in brackets.
    EXPECT_EQ(item.ToStringWithFormat(), QStringLiteral("~M3~m - 0:00:01,000->0:00:02,500"));
}

// The same one-cue file is given in several encodings and line ends, and the result must not
// depend on which one was used.
TEST(SubtitleFiles, ReadAnyMarkAndLineEnd)
{
    const QString srt = QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\nCafé\r\n\r\n");
    // QByteArray::replace changes the array in place, so the LF and the CR variant each start from
    // a fresh UTF-8 copy of the CR LF text.
    QByteArray lf = srt.toUtf8();
    lf.replace("\r\n", "\n");
    QByteArray cr = srt.toUtf8();
    cr.replace("\r\n", "\r");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // In the 8-bit case "é" is the lone byte E9 followed by CR. That is not valid UTF-8, which is
    // how the reader can tell it from the unmarked UTF-8 cases.
    const Case cases[] = {
        { "utf-8 mark", "\xEF\xBB\xBF" + srt.toUtf8() },
        { "utf-16le", Utf16(srt, false) },
        { "utf-16be", Utf16(srt, true) },
        { "utf-16le odd length", Utf16(srt, false) + "\x00" },
        { "utf-8 without mark, LF", lf },
        { "utf-8 without mark, CR", cr },
        { "windows-1252", srt.toLatin1() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMovieSubtitleManager m;
        // Decoding and parsing are separate steps: ReadSubtitleBytes settles the encoding, and
        // LoadSRTText sees text alone.
        ASSERT_TRUE(m.LoadSRTText(ReadSubtitleBytes(c.bytes)));
        ASSERT_EQ(m.Count(), 1);
        EXPECT_EQ(m.Items(0)->Title(), QStringLiteral("Café"));
        EXPECT_EQ(m.Items(0)->siTimeTo, 2000);
    }
    // Bytes 93 and 94 are curly quotes in Windows-1252 but control characters in Latin-1, so this
    // pins down which 8-bit table is used.
    EXPECT_EQ(ReadSubtitleBytes("\x93Hi\x94"), QStringLiteral("\u201CHi\u201D"));
    // Brace codes for italic, bold and underline turn into tags while the bytes are read, with the
    // letter in either case: {\I1} gives <i> and {\B0} gives </b>. The parsers after this step
    // therefore meet one kind of style mark.
    EXPECT_EQ(ReadSubtitleBytes("{\\I1}a{\\i0}{\\b1}b{\\B0}{\\u1}c{\\u0}"), QStringLiteral("<i>a</i><b>b</b><u>c</u>"));
}

// Five numbered groups go in and three items come out. Group 8 has no time line and joins the text
// of 7, and group 10 has no text and is dropped, so 7, 9 and 11 remain.
TEST(SubtitleFiles, SrtGroupsSkipWhatIsMalformed)
{
    TMovieSubtitleManager m;
    // Text without a cue is reported as a failure and not as a successful load of an empty list.
    EXPECT_FALSE(m.LoadSRTText(QString()));
    // A group without a time line belongs to the text before it; a cue without text is none.
    ASSERT_TRUE(m.LoadSRTText(QStringLiteral("7\n00:00:01,000 --> 00:00:02,000\n  one  \n two\n\n"
                                             "8\nno times\nstill the first\n\n\n\n"
                                             "9\n00:00:05,000 --> 00:00:04,500\nends before start\n\n"
                                             "10\n00:00:06,000 --> 00:00:07,000\n\n"
                                             "11\n00:00:08.000 --> 00:00:09.500\nlast")));
    const std::vector<TItemView> items = Items(m);
    ASSERT_EQ(items.size(), 3u);
    // Lines are trimmed and blank lines vanish, but the number 8 stays, because without a time
    // line after it, it is ordinary text.
    EXPECT_EQ(items[0].Title, QStringLiteral("one\r\ntwo\r\n8\r\nno times\r\nstill the first"));
    EXPECT_EQ(items[1].From, 5000);
    // The cue ends at 4500, before its start at 5000. The end is replaced by the start plus five
    // seconds: 5000 + 5000 = 10000.
    EXPECT_EQ(items[1].To, 10000);
    EXPECT_EQ(items[2].To, 9500);
    // Ids follow the position in the list: the cue numbered 11 in the text is the third item and
    // gets 3.
    EXPECT_EQ(m.Items(2)->siID, 3);
    // Loading builds the list but does not count as an edit.
    EXPECT_FALSE(m.HasModified());
}

// The first cue starts at over an hour and the second at one second. Both the file and the
// reloaded list keep that order, so saving does not sort by time.
TEST(SubtitleFiles, SaveRoundTripsThroughTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("film.srt"));
    TMovieSubtitleManager m;
    ASSERT_TRUE(m.LoadSRTText(QStringLiteral("5\n01:02:03,456 --> 01:02:04,000\n<i>Hi</i>\nthere\n\n"
                                             "9\n00:00:01,000 --> 00:00:02,000\nSecond\n")));
    // This number must not reach the file. The save counts the cues itself, so the second one is
    // written as 2 and not as 77.
    m.Items(1)->siID = 77;
    m.Changed();
    ASSERT_TRUE(m.SaveToFile(path));
    // A successful save clears the modified flag; the failed save in a later test must leave it
    // set.
    EXPECT_FALSE(m.HasModified());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file is UTF-16 with the low byte first and carries its mark, whatever encoding the
    // subtitles were loaded from.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Between cues stands one blank line, and the title's own line break is written as CR LF with
    // its tags unchanged.
    EXPECT_TRUE(ReadSubtitleBytes(bytes).startsWith(QStringLiteral("1\r\n01:02:03,456 --> 01:02:04,000\r\n<i>Hi</i>\r\nthere\r\n\r\n2\r\n")));

    TMovieSubtitleManager back;
    ASSERT_TRUE(back.LoadSRTFile(path));
    ASSERT_EQ(back.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back.Items(i)->siID, i + 1);
        EXPECT_EQ(back.Items(i)->Title(), m.Items(i)->Title());
        EXPECT_EQ(back.Items(i)->siTimeFrom, m.Items(i)->siTimeFrom);
        EXPECT_EQ(back.Items(i)->siTimeTo, m.Items(i)->siTimeTo);
    }
}

// A failed load has to give a code that tells the causes apart, a text to show, and an empty list.
TEST(SubtitleFiles, AFileThatCannotBeReadSaysWhy)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(u"big.srt"_qs);
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused. Resizing reaches it
        // without building the content in memory.
        ASSERT_TRUE(f.resize(MaxSubtitleFileSize + 1));
    }
    const QString cueless = dir.filePath(u"cueless.srt"_qs);
    {
        QFile f(cueless);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\nno time line here\n");
    }
    struct Case {
        const char* name;
        QString file;
        TReadError code;
    } cases[] = {
        { "missing", dir.filePath(u"missing.srt"_qs), TReadError::Io },
        { "larger than a subtitle file", big, TReadError::Refused },
        { "no cue", cueless, TReadError::Inconsistent },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMovieSubtitleManager m;
        // The list is filled first, so that the count of 0 further down proves the failed load
        // emptied it. On a fresh manager that check would pass by itself.
        ASSERT_TRUE(m.LoadSRTText(u"1\n00:00:01,000 --> 00:00:02,000\nA\n"_qs));
        const Result<void> loaded = m.LoadSRTFile(c.file);
        // This has to stop the test on a success, since the next lines read the error of the
        // result.
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().Code, c.code);
        EXPECT_FALSE(loaded.error().Text.isEmpty());
        EXPECT_EQ(m.Count(), 0);
        // The SMI import shares the codes for a missing and for an oversized file. Text that is no
        // SMI file is BadMagic there, where the SRT reader calls a file without cues Inconsistent.
        EXPECT_EQ(m.ImportFromSMI(c.file).error().Code, c.code == TReadError::Inconsistent ? TReadError::BadMagic : c.code);
    }
}

// Two ways for a save to fail: a write that breaks off over an existing file, and a folder that
// does not exist.
TEST(SubtitleFiles, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("film.srt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old subtitles");
    old.close();
    TMovieSubtitleManager m;
    // Adding an item marks the list as modified, which gives the failed save a flag to preserve.
    m.AddItemAtTime(0, 1000);
    // The write of the new bytes fails; the old file must stay whole and the changes unsaved.
    FileStepHook = [](TFileStep step) { return step != TFileStep::Write; };
    EXPECT_FALSE(m.SaveToFile(path));
    // The hook is global and would go on failing the writes of later tests if it stayed set.
    FileStepHook = nullptr;
    EXPECT_TRUE(m.HasModified());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old subtitles"));
    // The save reports the missing folder as a failure and does not create it.
    EXPECT_FALSE(m.SaveToFile(dir.filePath(QStringLiteral("missing/film.srt"))));
}

// An SMI sync gives a start but no end, so the end is worked out from the sync that follows.
TEST(SubtitleFiles, SmiSyncsEndTheirText)
{
    TMovieSubtitleManager m;
    // Without a <body> tag the import fails, even though a sync with text is there.
    EXPECT_FALSE(m.ImportSMIText(QStringLiteral("<SAMI>\n<SYNC Start=1000>\n<P>no body\n")));
    ASSERT_TRUE(m.ImportSMIText(QStringLiteral("<SAMI><HEAD></HEAD>\r\n <body> \r\n"
                                               "<SYNC Start=2000><P Class=ENCC>\r\n<P Class=ENCC>First<br>line\r\n"
                                               "<SYNC Start=5000>\r\n<P Class=ENCC>Second\r\n"
                                               "<SYNC Start=9000>\r\n<P>&nbsp;\r\n"
                                               "<SYNC Start=9500>\r\n<P>Too close\r\n"
                                               "<SYNC Start=9900>\r\nLast without end\r\n"
                                               "</BODY>\r\n<SYNC Start=20000>\r\n<P>after the body\r\n")));
    const std::vector<TItemView> items = Items(m);
    // Six syncs give four items: the one that holds just &nbsp; ends the item before it and makes
    // none itself, and the one after </BODY> is left out.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].From, 2000);
    // The next sync has text and starts at 5000, so this item ends one second earlier: 5000 - 1000
    // = 4000.
    EXPECT_EQ(items[0].To, 4000);
    // <br> becomes a line break, and the empty first paragraph leaves no blank line at the top.
    EXPECT_EQ(items[0].Title, QStringLiteral("First\r\nline"));
    // The next sync is blank and marks the end itself, so its start is taken whole, without the
    // second subtracted.
    EXPECT_EQ(items[1].To, 9000);
    // Next start − 1000 would fall before the start: the item runs up to the next one.
    EXPECT_EQ(items[2].To, 9900);
    // The last item without a blank sync still shows, for five seconds.
    EXPECT_EQ(items[3].From, 9900);
    // 9900 + 5000 = 14900.
    EXPECT_EQ(items[3].To, 14900);
    // 12000 lies within 9900 to 14900, so the worked-out end is also what the search uses.
    EXPECT_EQ(m.ItemAtTime(12000), m.Items(3));
}

// Four event lines give two items. The keyword matches in lower case as well; a line with too few
// fields and a Comment line are skipped.
TEST(SubtitleFiles, AssDialogueLines)
{
    TMovieSubtitleManager m;
    EXPECT_FALSE(m.ImportASSText(QString()));
    // The bytes pass through ReadSubtitleBytes first, which is where {\i1} turns into <i>. Nine
    // commas stand before the text field.
    ASSERT_TRUE(m.ImportASSText(ReadSubtitleBytes(QByteArray("[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, "
                                               "MarginV, Effect, Text\n"
                                               "Dialogue: 0,0:00:01.23,0:00:03.00,Default,,0,0,0,,One\\Ntwo, three\\Nfour\n"
                                               "dialogue: 0,0:00:04.00,0:00:05.50,Default,,0,0,0,,{\\i1}Soft{\\i0}<br>x\n"
                                               "Dialogue: short,line\n"
                                               "Comment: 0,0:00:09.00,0:00:10.00,Default,,0,0,0,,skipped\n"))));
    const std::vector<TItemView> items = Items(m);
    ASSERT_EQ(items.size(), 2u);
    // 0:00:01.23 is 1 s and 23 hundredths, so 1230 ms.
    EXPECT_EQ(items[0].From, 1230);
    EXPECT_EQ(items[0].To, 3000);
    // Both \N marks must become line breaks: two breaks make three lines.
    EXPECT_EQ(items[0].Title.split(QStringLiteral("\r\n")).size(), 3);
    // <br> is taken as a line break here too, next to the format's own \N.
    EXPECT_EQ(items[1].Title, QStringLiteral("<i>Soft</i>\r\nx"));
    EXPECT_EQ(m.Items(1)->Text(), QStringLiteral("Soft\r\nx"));
}

// Works through one list step by step, so the checks depend on each other's order: C 5000-8000, A
// 1000-6000 and B 2000-3000 are sorted, shifted, added to and deleted from.
TEST(SubtitleList, FindSortShiftAndEdit)
{
    TMovieSubtitleManager m;
    ASSERT_TRUE(m.LoadSRTText(QStringLiteral("1\n00:00:05,000 --> 00:00:08,000\nC\n\n"
                                             "2\n00:00:01,000 --> 00:00:06,000\nA\n\n"
                                             "3\n00:00:02,000 --> 00:00:03,000\nB\n")));
    // Unsorted: the first item in list order that shows.
    EXPECT_EQ(m.ItemAtTime(5500)->Title(), QStringLiteral("C"));
    // After sorting the order is A, B, C by start time.
    m.Sort();
    m.UpdateList();
    EXPECT_EQ(m.Items(0)->Title(), QStringLiteral("A"));
    struct Case {
        std::int64_t at;
        const char* title;
    };
    // Overlapping cues give the earlier one; the end itself is outside.
    const Case cases[] = { { 0, nullptr }, { 1000, "A" }, { 2500, "A" }, { 5999, "A" }, { 6000, "C" },
        { 7999, "C" }, { 8000, nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // B lies wholly inside A, so at 2500 the answer is still A. A ends at 6000 and no longer
        // counts at that moment, which lets C through.
        const TSubtitleItem* item = m.ItemAtTime(c.at);
        EXPECT_EQ(item ? item->Title() : QString(), c.title ? QString::fromLatin1(c.title) : QString());
    }
    TSubtitleItem* b = m.Items(1);
    // Moves B and the items after it by ten seconds: B becomes 12000-13000 and C 15000-18000,
    // while A before it stays at 1000.
    m.OffsetFrom(b, 10000);
    EXPECT_TRUE(m.HasModified());
    EXPECT_EQ(m.Items(0)->siTimeFrom, 1000);
    EXPECT_EQ(m.Items(2)->siTimeTo, 18000);
    EXPECT_EQ(m.ItemAtTime(12500), b);
    // A range that reaches beyond the list is cut to it, so this moves the whole list back one
    // second. A now starts at 1000 - 1000 = 0.
    m.OffsetList(-3, 99, -1000);
    EXPECT_EQ(m.Items(0)->siTimeFrom, 0);

    // The new item is put in by its start: 500 comes after A at 0 and before B at 11000, so its
    // index is 1. Its title is one space and not empty.
    TSubtitleItem* added = m.AddItemAtTime(500, 900);
    EXPECT_EQ(m.IndexOf(added), 1);
    EXPECT_EQ(added->Title(), QStringLiteral(" "));
    // A now runs from 0 to 5000 and also covers 600; being earlier in the list, it wins over the
    // added item.
    EXPECT_EQ(m.ItemAtTime(600), m.Items(0));
    m.RemoveItem(added);
    // From here on the pointer serves as a value to compare and must not be followed.
    EXPECT_EQ(m.IndexOf(added), -1);
    // An index outside the list is ignored; the next call takes out A and leaves B and C.
    m.DeleteItem(7);
    m.DeleteItem(0);
    ASSERT_EQ(m.Count(), 2);
    // The ids close up after a deletion: C is now the second item and has 2.
    EXPECT_EQ(m.Items(1)->siID, 2);
    // The checked access gives null one past the end, and looking up a null item gives -1.
    EXPECT_EQ(m.GetItems(2), nullptr);
    EXPECT_EQ(m.IndexOf(nullptr), -1);
}

// The joining rules for the lines of one title, then the splitting of tagged text into plain text
// and formats.
TEST(SubtitleScript, JoinAndStripRules)
{
    struct Case {
        const char* name;
        QString title;
        QString joined;
    };
    // A break turns into a space when the next line goes on in lower case. A capital, a dash or a
    // sentence end before the break keeps it. In "<i>done.</i>" the last character is ">", so the
    // full stop has to be looked for behind the closing tag. Blank lines are dropped before the
    // rule is applied.
    const Case cases[] = {
        { "lower case continues", QStringLiteral("we went\r\nhome"), QStringLiteral("we went home") },
        { "capital starts a line", QStringLiteral("we went\r\nHome"), QStringLiteral("we went\r\nHome") },
        { "dash starts a line", QStringLiteral("Yes?\r\n- no"), QStringLiteral("Yes?\r\n- no") },
        { "after sentence end", QStringLiteral("done.\r\nnext"), QStringLiteral("done.\r\nnext") },
        { "through a closing tag", QStringLiteral("<i>done.</i>\r\nnext"), QStringLiteral("<i>done.</i>\r\nnext") },
        { "empty lines", QStringLiteral("\r\n a \r\n\r\nb"), QStringLiteral("a b") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JoinTitleLines(c.title), c.joined);
    }
    QString text;
    QByteArray formats;
    // A ">" or "<" outside a tag is text.
    StripFormatTags(QStringLiteral("a<B>b</b><i>c<u>d</x>e>f<font>g <3"), text, formats);
    // Tags vanish even when their name is unknown, as with </x> and <font>, while the loose ">"
    // and "<3" stay.
    EXPECT_EQ(text, QStringLiteral("abcde>fg <3"));
    // One byte per character of the stripped text: 0 plain, 1 bold, 2 italic, 3 underlined. The
    // values do not add up: "d" is inside both <i> and <u> and gets 3. The unknown closing tag
    // </x> puts the format back to 0. The length 11 is given because the array contains zeros.
    EXPECT_EQ(formats, QByteArray("\0\1\2\3\0\0\0\0\0\0\0", 11));
    // The same two variables are used again, so the earlier text must be replaced and not added
    // to.
    StripFormatTags(QStringLiteral("x<i"), text, formats);
    EXPECT_EQ(text, QStringLiteral("x<i"));
}

// Items are joined by the rules for lines, so a sentence spread over several cues reads as one.
TEST(SubtitleScript, ItemsFlowIntoOneScript)
{
    TMovieSubtitleManager m;
    ASSERT_TRUE(m.LoadSRTText(QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nI said <i>this</i> \n\n"
                                             "2\n00:00:02,000 --> 00:00:03,000\nand that...\n\n"
                                             "3\n00:00:03,000 --> 00:00:04,000\n...then left.\n\n"
                                             "4\n00:00:04,000 --> 00:00:05,000\nquietly\n\n"
                                             "5\n00:00:05,000 --> 00:00:06,000\nBye\n")));
    QString text;
    QByteArray formats;
    m.BuildScript(text, formats);
    // "and" continues the first cue in lower case. The dots that end cue 2 and open cue 3 are
    // merged into one set followed by a space. "quietly" starts a new line despite its small
    // letter, since "left." ended a sentence.
    EXPECT_EQ(text, QStringLiteral("I said this and that... then left.\r\nquietly\r\nBye"));
    ASSERT_EQ(formats.size(), text.size());
    // "this" starts at 7, so 7 to 10 are italic and 11, the space after it, is plain again. The
    // tags themselves take up no positions.
    const int word = int(text.indexOf(QStringLiteral("this")));
    EXPECT_EQ(formats[word], 2);
    EXPECT_EQ(formats[word + 3], 2);
    EXPECT_EQ(formats[word + 4], 0);
    EXPECT_EQ(m.Items(0)->siDocStart, 0);
    // The items' stretches of the script join without a gap: the second starts where the first
    // ends.
    EXPECT_EQ(m.Items(1)->siDocStart, m.Items(0)->siDocLen);
    // At the boundary between two items the earlier one is found.
    EXPECT_EQ(m.ItemAtText(m.Items(1)->siDocStart), m.Items(0));
    // One character further in, the position belongs to the second item.
    EXPECT_EQ(m.ItemAtText(m.Items(1)->siDocStart + 1), m.Items(1));
    // A position past the end of the script belongs to no item.
    EXPECT_EQ(m.ItemAtText(int(text.size()) + 5), nullptr);

    // ConvertToDoc must give the document the same text and formats as BuildScript, so positions
    // found in one hold in the other.
    TDocumentView doc;
    doc.resize(300, 400);
    m.ConvertToDoc(doc, 0xFFFFFF);
    ASSERT_EQ(doc.GetTextLength(), text.size());
    EXPECT_EQ(QString::fromUtf16(doc.TextBuffer(), text.size()), text);
    EXPECT_EQ(doc.GetFormatID(word), 2);
    EXPECT_EQ(doc.GetFormatID(word + 4), 0);
    // The format bytes are indexes into the document's font formats, so entries 1, 2 and 3 must be
    // bold, italic and underlined in that order.
    EXPECT_TRUE(doc.GetFontFormat(1).Bold());
    EXPECT_TRUE(doc.GetFontFormat(2).Italic());
    EXPECT_EQ(doc.GetFontFormat(3).ftUnderline, 1);
    EXPECT_EQ(doc.GetFontFormat(0).ftHeight, 14);
}

// A kill before any write or rename of a save leaves the old file whole, or the new one once the
// save said it stored.
TEST(SubtitleFiles, KilledSavesLeaveOneWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("film.srt"));
    TMovieSubtitleManager old, changed;
    ASSERT_TRUE(old.LoadSRTText(QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nOld line\n")));
    ASSERT_TRUE(changed.LoadSRTText(QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nNew line\n\n"
                                                   "2\n00:00:03,000 --> 00:00:04,000\nAnd another\n")));
    // Both contents are taken before the walk, so that what is found on disk can be compared byte
    // for byte.
    const QByteArray oldBytes = old.SrtBytes();
    const QByteArray newBytes = changed.SrtBytes();
    // WalkKills takes three parts: one that puts the old file in place, one that saves, and one
    // that looks at what a kill left behind.
    const int kills = WalkKills(
        [&] {
            QFile::remove(path);
            QFile f(path);
            // An ASSERT inside a lambda leaves that lambda and not the test around it.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(oldBytes);
        },
        [&](const TConfirm& confirm) {
            // The save is confirmed after it has returned true, so a confirmed run is one whose
            // caller was told that the file is stored.
            if (changed.SaveToFile(path))
                confirm(1);
        },
        [&](const TKillRun& run) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray now = f.readAll();
            // Once confirmed, the old bytes are no longer acceptable. Without a confirmation both
            // are, since the kill may fall on either side of the moment the new file takes the old
            // one's place.
            if (run.Confirmed == 1)
                EXPECT_EQ(now, newBytes);
            else
                EXPECT_TRUE(now == oldBytes || now == newBytes);
        });
    // A walk that met no step of the save would pass without having checked anything.
    EXPECT_GE(kills, 2);
}
