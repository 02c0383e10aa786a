// The Vietnamese-English dictionary frame over small tables: the whole-word finder (its matches,
// its stop button, a new look-up, the frame freed while it runs), the entries of version 1 and 2
// tables by every way of showing one, typing, keys and the stored row.
#include "ChildOf.h"
#include "ReferenceTestSupport.h"
#include "UiTestSupport.h"

#include "controls/AnimateButton.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/ODFList.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/VietTables.h"
#include "modules/words/SearchEdit.h"
#include "modules/words/SubDictFrm.h"
#include "modules/words/VEDicFrm.h"
#include "platform/ui/Clock.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/view/DocumentView.h"

#include <QFontMetricsF>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Accented letters take several bytes in UTF-8, so the Vietnamese literals must come through here;
// fromLatin1 would turn each byte into a character of its own.
QString Q(const char* s)
{
    return QString::fromUtf8(s);
}

QString Text(TDocumentView* view)
{
    return QString::fromUtf16(view->GetTextBuffer(), view->GetTextLength());
}

// The rows come in the list's own order, so comparing the result with a QStringList checks the
// sorting as well as the matches.
QStringList Found(const TKyVEDicFrm& frame)
{
    QStringList words;
    for (int i = 0; i < ChildOf<TOrvListControl>(frame, "VietFindList")->Count(); ++i)
        words << ChildOf<TOrvListControl>(frame, "VietFindList")->GetItem(i);
    return words;
}

// Each test writes its own table first and then makes the frame over it. The helpers look words up
// by headword because a record's number comes from the written table's order, which can differ
// from the order of the words passed in: "xây nhà" is passed first in the first test and is the
// last record.
class VEDic : public ReferenceScreens {
protected:
    // Version 2 entries: "entry of " and the headword, the last one stored plain.
    void WriteWords(const std::vector<const char*>& words, std::uint16_t version = 2)
    {
        std::vector<TVERecord> records;
        for (std::size_t i = 0; i < words.size(); ++i) {
            TVERecord r;
            r.Word = Q(words[i]);
            const QString text = QStringLiteral("entry of ") + r.Word;
            TReferenceArticle a(EVDicTemplateItem);
            // A version 1 record carries a packed article in Meanings; a version 2 record carries
            // the article's formatted text in Content. Filling the field of the other version
            // would leave the entry without its text.
            if (version <= 1)
                r.Meanings = Lines(a, { { { text, 0 } } }).Packed();
            else
                r.Content = Lines(a, { { { text, 0 } } }).FormatText();
            // Last means last in the argument, not in the written table. With more than one word
            // the table therefore mixes both ways of storing, and a single word is stored plain.
            r.Plain = i + 1 == words.size();
            records.push_back(r);
        }
        WriteVEDic(records, version);
    }
    // Gives the number of the record whose headword equals the word exactly, or 0 when there is
    // none. It moves the current record of the table that D.Data holds, and the tests call it once
    // their frame exists.
    std::int32_t RecordOf(const char* word)
    {
        TODFFile* t = D.Data->odfVEDic->ODF();
        for (std::uint32_t r = 1; r <= t->Reccount(); ++r) {
            t->Go(r);
            if (t->GetStringValue(u"Word") == Q(word))
                return std::int32_t(r);
        }
        return 0;
    }
    // Calls the button's handler directly instead of clicking, so it works on a frame that is not
    // shown and also for texts, such as spaces, that disable the button.
    void LookUp(TKyVEDicFrm& frame, const QString& text)
    {
        ChildOf<TSearchEdit>(frame, "edViet")->SetText(text);
        frame.cmdVietGoClick();
    }
    // Runs the event loop until the finder is done, for at most 20 seconds, and gives false if the
    // time runs out. Having no finder counts as done, so a test that needs a search must check
    // Finder() itself.
    bool WaitForFinder(TKyVEDicFrm& frame)
    {
        return QTest::qWaitFor([&] { return !frame.Finder() || frame.Finder()->Finished(); }, 20000);
    }
};

TEST_F(VEDic, TheFinderListsEveryHeadwordHoldingTheTextAsAWholeWordToTheLastRecord)
{
    // "xây nhà" sorts last: the finder must examine the last record too.
    // "nhàn nhà" holds the word only at its second match.
    WriteWords({ "xây nhà", "nhà", "nhàn", "ngôi nhà", "nhà cửa", "cửa", "nhàn rỗi", "căn nhà", "nhàn nhà" });
    TKyVEDicFrm frame(nullptr, *D.Context);
    ASSERT_EQ(RecordOf("xây nhà"), int(D.Data->odfVEDic->ODF()->Reccount()));
    // The event loop does not run between this call and the checks up to the wait, so they see the
    // frame with its search still under way: panel open, stop button showing, entry already
    // chosen.
    LookUp(frame, Q("nhà"));
    EXPECT_FALSE(ChildOf<QWidget>(frame, "panSearch")->isHidden());
    EXPECT_FALSE(ChildOf<TAnimateButton>(frame, "cmdFinding")->isHidden());
    EXPECT_EQ(ChildOf<TFxLabel>(frame, "lbFind")->Text(), Q("~BWords contain \"nhà\""));
    // The headword itself is shown at once.
    EXPECT_EQ(frame.ShownRecord(), RecordOf("nhà"));
    EXPECT_EQ(ChildOf<TODFList>(frame, "VEList")->SelIndex(), RecordOf("nhà"));
    ASSERT_TRUE(WaitForFinder(frame));
    // Six of the nine headwords match. "nhàn" and "nhàn rỗi" hold the letters only as the start of
    // a longer word, and "cửa" does not hold them.
    EXPECT_EQ(Found(frame), QStringList({ Q("căn nhà"), Q("ngôi nhà"), Q("nhà"), Q("nhà cửa"), Q("nhàn nhà"), Q("xây nhà") }));
    EXPECT_TRUE(ChildOf<TAnimateButton>(frame, "cmdFinding")->isHidden());

    // A text that is no headword shows no entry but still finds.
    LookUp(frame, Q("rỗi"));
    EXPECT_EQ(frame.ShownRecord(), RecordOf("nhà"));
    ASSERT_TRUE(WaitForFinder(frame));
    EXPECT_EQ(Found(frame), QStringList({ Q("nhàn rỗi") }));

    // Choosing a found word shows its entry.
    ChildOf<TOrvListControl>(frame, "VietFindList")->SetItemIndex(0);
    // Setting the index of the found list is enough to show the entry; the main word list, in the
    // tests below, needs its OnClick called as well.
    EXPECT_EQ(frame.ShownRecord(), RecordOf("nhàn rỗi"));
    EXPECT_EQ(ChildOf<TFxLabel>(frame, "lbWord")->Text(), Q("~Bnhàn rỗi"));
}

TEST(VEDicFinder, WholeWordMatchesOnlyWhereWordsOfTheTextStartAndEnd)
{
    struct Case {
        const char* name;
        const char* text;
        const char* word;
        bool holds;
    };
    // A match counts when no letter touches it on either side, and a failed try must not end the
    // search: in "nhàn nhà" the first occurrence is followed by "n", the second ends the text and
    // decides the answer. An empty word is held by no text, although a plain substring search
    // would find it at position 0.
    const Case cases[] = {
        { "the whole text", "nhà", "nhà", true },
        { "first word", "nhà cửa", "nhà", true },
        { "last word", "ngôi nhà", "nhà", true },
        { "a longer word only", "nhàn", "nhà", false },
        { "inside a word", "anhàn", "nhà", false },
        { "ending a word", "anhà", "nhà", false },
        { "at the second try", "nhàn nhà", "nhà", true },
        { "two words", "ngôi nhà cửa mới", "nhà cửa", true },
        { "two words after a false start", "nhà nhà cửa", "nhà cửa", true },
        { "two words, the second longer", "nhà cửah", "nhà cửa", false },
        { "a leading space", " nhà", "nhà", true },
        { "doubled spaces", "ngôi  nhà  cửa", "nhà", true },
        { "case counts", "Nhà", "nhà", false },
        { "word longer than the text", "nh", "nhà", false },
        { "empty text", "", "nhà", false },
        { "empty word", "nhà", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TFindWordThread::HoldsWholeWord(Q(c.text), Q(c.word)), c.holds);
    }
}

TEST_F(VEDic, FoundRowsTakeOneLineExactlyWhenTheWordFitsTheListsWidth)
{
    // Words of many spaces, growing a narrow letter at a time, pass the list's edge somewhere.
    std::vector<QByteArray> names;
    // 11 times 12 gives 132 headwords. Each extra " mưa" adds a long step and each extra "i" a
    // very short one, so some rows end just inside the width limit and others just outside it. All
    // of them hold "nhà" as a whole word and must be found.
    for (int k = 0; k < 11; ++k) {
        for (int j = 0; j < 12; ++j)
            names.push_back((Q("nhà") + Q(" mưa").repeated(k) + u' ' + QString(j + 1, u'i')).toUtf8());
    }
    // These pointers lead into the byte arrays of names, so names must be complete before they are
    // taken and must stay unchanged until the table is written.
    std::vector<const char*> words;
    for (const QByteArray& n : names)
        words.push_back(n.constData());
    WriteWords(words);
    TKyVEDicFrm frame(nullptr, *D.Context);
    LookUp(frame, Q("nhà"));
    ASSERT_TRUE(WaitForFinder(frame));
    ASSERT_EQ(ChildOf<TOrvListControl>(frame, "VietFindList")->Count(), int(names.size()));

    TOrvListControl& list = *ChildOf<TOrvListControl>(frame, "VietFindList");
    // The heights the frame gave are copied before the list is told to measure for itself, because
    // row->Height is read again below as the expected value for wrapped rows.
    std::vector<int> heights;
    for (int i = 0; i < list.Count(); ++i)
        heights.push_back(list.GetListItem(i)->Height);
    // The list's own measure, for the words that do not fit.
    list.SetAutoLineHeight(true);
    list.ListModel()->SetEnableUpdate(false);
    list.ListModel()->SetEnableUpdate(true);

    const QFontMetricsF metrics(list.ListModel()->Font());
    // One line is the font's height rounded up, plus the list's item spacing and 4 more. The
    // frame's height for a fitting word must equal this exactly.
    const int single = int(std::ceil(metrics.height())) + list.ItemSpacing() + 4;
    int fitting = 0;
    int wrapped = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TOrvListItem* row = list.GetListItem(i);
        SCOPED_TRACE(row->Content.toStdString());
        // The room for text is the list's width less the row's indent and 40. A word exactly as
        // wide as that room still counts as fitting.
        const bool fits = metrics.horizontalAdvance(row->Content) <= list.width() - row->Indent - 40;
        fitting += fits;
        wrapped += heights[std::size_t(i)] > single;
        EXPECT_EQ(heights[std::size_t(i)], fits ? single : row->Height);
    }
    // Both kinds must occur, or the loop above would have checked just one side of the limit
    // without anyone noticing.
    EXPECT_GT(fitting, 0);
    EXPECT_GT(wrapped, 0);
}

TEST_F(VEDic, ShortLongOrLetterlessTextsStartNoFinder)
{
    WriteWords({ "nhà", "nhà cửa" });
    TKyVEDicFrm frame(nullptr, *D.Context);
    const QString long26(26, u'a');
    struct Case {
        const char* name;
        QString text;
        bool finds;
    };
    // The cases share one frame and their order matters. "only spaces" follows a text that did
    // start a finder, so a refused look-up must also drop the earlier finder and hide the panel
    // again, not merely start nothing.
    const Case cases[] = {
        { "one letter", QStringLiteral("a"), false },
        { "26 letters", long26, false },
        { "25 letters", long26.left(25), true },
        { "only spaces", QStringLiteral("     "), false },
        { "only marks", QStringLiteral("-- ?"), false },
        { "two letters", Q("ửa"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LookUp(frame, c.text);
        EXPECT_EQ(frame.Finder() != nullptr, c.finds);
        EXPECT_EQ(ChildOf<QWidget>(frame, "panSearch")->isHidden(), !c.finds);
        // The finder, the panel and ContFinding must agree after each look-up: all three on for a
        // text that is searched, all three off for one that is refused.
        EXPECT_EQ(frame.ContFinding, c.finds);
        ASSERT_TRUE(WaitForFinder(frame));
    }
}

TEST_F(VEDic, StopKeepsWhatWasFoundAndANewLookUpEndsTheOldFinder)
{
    std::vector<QByteArray> names;
    // The first 600 names all hold "nhà", so each record examined among them adds one row and the
    // row count tells how far the finder got. The name after them is the only one with "sổ"; "số"
    // in the others differs by its tone mark and must not match.
    for (int i = 0; i < 600; ++i)
        names.push_back(QStringLiteral("nhà số %1").arg(i, 3, 10, QChar(u'0')).toUtf8());
    names.push_back(QByteArray("xóa sổ"));
    std::vector<const char*> words;
    for (const QByteArray& n : names)
        words.push_back(n.constData());
    WriteWords(words);
    TKyVEDicFrm frame(nullptr, *D.Context);

    LookUp(frame, Q("nhà"));
    ASSERT_NE(frame.Finder(), nullptr);
    // Steps brings the finder to a known point, here five records in, so that the stop falls at
    // the same place on every run.
    ASSERT_TRUE(frame.Finder()->Steps(5));
    frame.cmdFindingClick();
    ASSERT_TRUE(WaitForFinder(frame));
    // The stop ended the finder after its five records; they stay listed.
    EXPECT_EQ(ChildOf<TOrvListControl>(frame, "VietFindList")->Count(), 5);
    EXPECT_TRUE(ChildOf<TAnimateButton>(frame, "cmdFinding")->isHidden());

    // A look-up while a finder runs: nothing of the first one reaches the second's list, and
    // its end does not stop the second's button.
    LookUp(frame, Q("nhà"));
    // Ten records in, the first search still has hundreds of matches to deliver. If one of them
    // reached the list after the next look-up, the count of 0 or the final single row would be
    // wrong.
    ASSERT_TRUE(frame.Finder()->Steps(10));
    LookUp(frame, Q("sổ"));
    EXPECT_FALSE(ChildOf<TAnimateButton>(frame, "cmdFinding")->isHidden());
    EXPECT_EQ(ChildOf<TOrvListControl>(frame, "VietFindList")->Count(), 0);
    ASSERT_TRUE(WaitForFinder(frame));
    EXPECT_EQ(Found(frame), QStringList({ Q("xóa sổ") }));
}

TEST_F(VEDic, TheFrameFreedWhileItsFinderRunsEndsTheFinderFirst)
{
    std::vector<QByteArray> names;
    for (int i = 0; i < 2000; ++i)
        names.push_back(QStringLiteral("từ %1").arg(i, 4, 10, QChar(u'0')).toUtf8());
    std::vector<const char*> words;
    for (const QByteArray& n : names)
        words.push_back(n.constData());
    WriteWords(words);
    auto* frame = new TKyVEDicFrm(nullptr, *D.Context);
    LookUp(*frame, Q("từ"));
    // One batch of the 2000 records is handled and the finder is checked to be unfinished, which
    // makes sure that the delete falls in the middle of a search.
    ASSERT_TRUE(frame->Finder()->Steps(TFindWordThread::BatchSize));
    ASSERT_FALSE(frame->Finder()->Finished());
    delete frame;
    // Under the address sanitizer a later step on the freed frame would stop the test here.
    QTest::qWait(50);
    // Stored gives -99 for a key that is not there, so 1 also shows that a row had been written by
    // the time the frame was gone.
    EXPECT_EQ(Stored("VEDic"), 1);
}

TEST_F(VEDic, EntriesOfBothVersionsShowByEveryWay)
{
    for (const std::uint16_t version : { 1, 2 }) {
        SCOPED_TRACE(version);
        // The fixture's tables outlive the first round, so the table is closed before its file is
        // written again in the other version.
        D.Data->odfVEDic->SetActive(false);
        WriteWords({ "nhà", "nhà cửa", "cửa" }, version);
        // The template file beside the table is made in this test alone; the double-click test at
        // the end reads a version 2 entry without one.
        if (version == 2) {
            TEditorInfo templ(nullptr, QRectF(0, 0, 600, 800));
            BuildDictTemplate(templ, EVDicTemplateItem);
            ASSERT_TRUE(templ.EditorBuffer().SaveToFile(Path(QStringLiteral("VEDic.itf"))));
        }
        // Resets the row, which the frame of the round before may have changed, so that both
        // rounds open on record 1.
        Store("VEDic", 1);
        TKyVEDicFrm frame(nullptr, *D.Context);
        EXPECT_EQ(frame.DicVersion(), version);
        // mid(2) drops the "~B" that the label carries in front of the headword, leaving the word
        // that the entry's text must end with.
        EXPECT_EQ(Text(ChildOf<TDocumentView>(frame, "docVDic")), QStringLiteral("entry of ") + ChildOf<TFxLabel>(frame, "lbWord")->Text().mid(2));

        struct Way {
            const char* name;
            std::function<void()> show;
            const char* word;
        };
        const Way ways[] = {
            { "list click",
                [&] {
                    ChildOf<TODFList>(frame, "VEList")->SetSelIndex(RecordOf("cửa"));
                    ChildOf<TODFList>(frame, "VEList")->OnClick(ChildOf<TODFList>(frame, "VEList"));
                },
                "cửa" },
            { "look-up", [&] { LookUp(frame, Q("nhà cửa")); }, "nhà cửa" },
            { "found list",
                [&] {
                    // Looking up "cửa" shows that word's own entry first, so the pick has to
                    // change the entry. The list then holds "cửa" at 0 and "nhà cửa" at 1.
                    LookUp(frame, Q("cửa"));
                    ASSERT_TRUE(WaitForFinder(frame));
                    ASSERT_EQ(ChildOf<TOrvListControl>(frame, "VietFindList")->Count(), 2);
                    ChildOf<TOrvListControl>(frame, "VietFindList")->SetItemIndex(1);
                },
                "nhà cửa" },
            { "link with character references",
                [&] {
                    THyperTextInfo link;
                    link.SetText(EncodeCharRefs(Q("nhà")));
                    ChildOf<TDocumentView>(frame, "docVDic")->OnHyperLink(ChildOf<TDocumentView>(frame, "docVDic"), &link);
                },
                "nhà" },
        };
        for (const Way& w : ways) {
            SCOPED_TRACE(w.name);
            w.show();
            EXPECT_EQ(frame.ShownRecord(), RecordOf(w.word));
            EXPECT_EQ(Text(ChildOf<TDocumentView>(frame, "docVDic")), QStringLiteral("entry of ") + Q(w.word));
            EXPECT_EQ(ChildOf<TFxLabel>(frame, "lbWord")->Text(), QStringLiteral("~B") + Q(w.word));
        }
        // A link keeps the list's row; one to a missing headword does nothing.
        const int row = ChildOf<TODFList>(frame, "VEList")->SelIndex();
        // The character references stand for "không có". It is a well-formed link whose headword
        // is not in the table, so the entry of "nhà" from the last way must stay.
        THyperTextInfo missing;
        missing.SetText(QStringLiteral("kh&#244;ng c&#243;"));
        ChildOf<TDocumentView>(frame, "docVDic")->OnHyperLink(ChildOf<TDocumentView>(frame, "docVDic"), &missing);
        EXPECT_EQ(frame.ShownRecord(), RecordOf("nhà"));
        EXPECT_EQ(ChildOf<TODFList>(frame, "VEList")->SelIndex(), row);
        WaitForFinder(frame);
    }
}

TEST_F(VEDic, TypingMovesTheListUnlessTheSelectedHeadwordIsTyped)
{
    // With manual time the pause after typing passes through Advance instead of a real wait. The
    // clock is switched through static calls, so real time has to be put back at the end for the
    // tests that follow.
    TClock::UseManualTime();
    WriteWords({ "nhà", "ngôi nhà", "nhà cửa" });
    TKyVEDicFrm frame(nullptr, *D.Context);
    ASSERT_TRUE(ShowAndActivate(&frame));
    ChildOf<TODFList>(frame, "VEList")->SetSelIndex(RecordOf("nhà cửa"));
    ChildOf<TODFList>(frame, "VEList")->OnClick(ChildOf<TODFList>(frame, "VEList"));
    // The text differs from the selected headword in case alone and still counts as that headword,
    // unlike in the finder, where case matters.
    ChildOf<TSearchEdit>(frame, "edViet")->SetText(Q("NHÀ CỬA"));
    TClock::Advance(3000);
    EXPECT_EQ(ChildOf<TODFList>(frame, "VEList")->SelIndex(), RecordOf("nhà cửa"));
    // "ngô" is no headword but the start of "ngôi nhà", which is enough for the list to move
    // there.
    ChildOf<TSearchEdit>(frame, "edViet")->SetText(Q("ngô"));
    TClock::Advance(3000);
    EXPECT_EQ(ChildOf<TODFList>(frame, "VEList")->SelIndex(), RecordOf("ngôi nhà"));
    // Typing selects without showing.
    EXPECT_EQ(frame.ShownRecord(), RecordOf("nhà cửa"));
    EXPECT_TRUE(ChildOf<TDexButton>(frame, "cmdVietGo")->isEnabled());
    ChildOf<TSearchEdit>(frame, "edViet")->SetText(QStringLiteral("   "));
    EXPECT_FALSE(ChildOf<TDexButton>(frame, "cmdVietGo")->isEnabled());

    // A letter or 0 or 1 typed in the entry goes to the box; other digits compose letters.
    for (const auto& [key, text, moves] : { std::tuple { Qt::Key_2, "2", false }, std::tuple { Qt::Key_1, "1", true },
             std::tuple { Qt::Key_K, "k", true } }) {
        SCOPED_TRACE(text);
        // Starting each key from "x" shows that a key sent on to the box replaces its text: "1"
        // gives "1", not "x1". A key that stays in the entry leaves the "x".
        ChildOf<TSearchEdit>(frame, "edViet")->SetText(QStringLiteral("x"));
        ChildOf<TDocumentView>(frame, "docVDic")->setFocus();
        QTest::keyClick(ChildOf<TDocumentView>(frame, "docVDic"), key);
        EXPECT_EQ(ChildOf<TSearchEdit>(frame, "edViet")->Text(), moves ? QString::fromLatin1(text) : QStringLiteral("x"));
        EXPECT_EQ(ChildOf<TSearchEdit>(frame, "edViet")->hasFocus(), moves);
    }
    TClock::UseRealTime();
}

TEST_F(VEDic, TheStoredRowIsClampedToTheTable)
{
    WriteWords({ "a", "b", "c" });
    for (const auto& [stored, shown] : { std::pair { 99, 3 }, std::pair { 0, 1 }, std::pair { -5, 1 }, std::pair { 2, 2 } }) {
        SCOPED_TRACE(stored);
        Store("VEDic", stored);
        {
            TKyVEDicFrm frame(nullptr, *D.Context);
            EXPECT_EQ(ChildOf<TODFList>(frame, "VEList")->SelIndex(), shown);
            EXPECT_EQ(frame.ShownRecord(), shown);
            EXPECT_TRUE(ChildOf<QWidget>(frame, "panSearch")->isHidden());
        }
        // The frame was destroyed at the end of the block above. With 99 stored and three records,
        // it opened on row 3 and 3 is what remains stored; 0 and -5 both become 1.
        EXPECT_EQ(Stored("VEDic"), shown);
    }
}

} // namespace

TEST(VEDicFinder, FoundWordsAreInVietnameseOrderABracketedWordFiledUnderTheWordsAfterIt)
{
    QStringList words = { Q("(bao nhiêu) tuổi"), Q("tuổi trẻ"), Q("đi"), Q("tuổi"), Q("ăn"), Q("dao"), Q("(cà phê) đặc"),
        Q("an"), Q("âm"), Q("(ít tuổi)") };
    // A bracketed part is skipped for the order: "(cà phê) đặc" files as "đặc", before "đi", and
    // "(bao nhiêu) tuổi" comes right after the plain "tuổi". "(ít tuổi)" has no word after its
    // bracket and goes first. The letters follow a, ă, â and d, đ, not their character codes.
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) { return FoundWordBefore(a, b); });
    EXPECT_EQ(words, QStringList({ Q("(ít tuổi)"), Q("an"), Q("ăn"), Q("âm"), Q("dao"), Q("(cà phê) đặc"), Q("đi"), Q("tuổi"),
                         Q("(bao nhiêu) tuổi"), Q("tuổi trẻ") }));
}

TEST_F(VEDic, TheFinderListsBracketedHeadwordsUnderTheirWordsAndKeepsThePickedRow)
{
    // "đến tuổi" is the table's last record (its letter's code is the highest) and Vietnamese
    // files it before "tuổi": it joins the list above the row the user picked.
    WriteWords({ "(bao nhiêu) tuổi", "(ít) tuổi", "bao nhiêu tuổi", "tuổi", "tuổi già", "tuổi trẻ", "xem tuổi", "đến tuổi" });
    TKyVEDicFrm frame(nullptr, *D.Context);
    frame.resize(300, 560);
    ASSERT_TRUE(ShowAndActivate(&frame));
    ChildOf<TSearchEdit>(frame, "edViet")->SetText(Q("tuổi"));
    ASSERT_TRUE(ChildOf<TDexButton>(frame, "cmdVietGo")->isEnabled());
    QTest::mouseClick(ChildOf<TDexButton>(frame, "cmdVietGo"), Qt::LeftButton, {}, ChildOf<TDexButton>(frame, "cmdVietGo")->rect().center());
    ASSERT_TRUE(frame.Finder());
    // The user picks a word while the finder is still on its way.
    ASSERT_TRUE(frame.Finder()->Steps(5));
    ASSERT_GE(ChildOf<TOrvListControl>(frame, "VietFindList")->Count(), 1);
    const QString picked = ChildOf<TOrvListControl>(frame, "VietFindList")->GetItem(ChildOf<TOrvListControl>(frame, "VietFindList")->Count() - 1);
    // "bao nhiêu tuổi" is the one word that stays above "đến tuổi". Picking it would leave its row
    // number unchanged, and the test would not show whether the selection follows the word.
    ASSERT_NE(picked, Q("bao nhiêu tuổi")) << "a row that \"đến tuổi\" comes in above";
    ChildOf<TOrvListControl>(frame, "VietFindList")->SetItemIndex(ChildOf<TOrvListControl>(frame, "VietFindList")->Count() - 1);
    ASSERT_TRUE(WaitForFinder(frame));
    EXPECT_EQ(Found(frame), QStringList({ Q("bao nhiêu tuổi"), Q("đến tuổi"), Q("tuổi"), Q("(bao nhiêu) tuổi"), Q("(ít) tuổi"),
                                Q("tuổi già"), Q("tuổi trẻ"), Q("xem tuổi") }));
    ASSERT_GE(ChildOf<TOrvListControl>(frame, "VietFindList")->ItemIndex(), 0);
    // The selection is compared by word, since its number is expected to shift. If "tuổi già" was
    // picked at row 4, "đến tuổi" coming in at row 1 moves it to row 5.
    EXPECT_EQ(ChildOf<TOrvListControl>(frame, "VietFindList")->GetItem(ChildOf<TOrvListControl>(frame, "VietFindList")->ItemIndex()), picked);
    SaveShot(frame.grab().toImage(), QStringLiteral("vedic-found-in-order"));
}

TEST_F(VEDic, TheSearchPanelLeavesTheWordListsRowsWholeAndUncovered)
{
    // A look-up near the table's end scrolls the list as far as it goes; the search panel that
    // then takes part of its height must leave its top row whole, at any height and width.
    WriteWords({ "a", "ba", "bà", "ca", "cá", "da", "đi", "em", "ga", "gà", "ha", "tuổi" });
    // A roomy frame, a short one and a narrow one, each with a new frame, as the height left to
    // the list and the panel differs in each.
    for (const QSize size : { QSize(300, 560), QSize(300, 430), QSize(150, 560) }) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        TKyVEDicFrm frame(nullptr, *D.Context);
        frame.resize(size);
        ASSERT_TRUE(ShowAndActivate(&frame));
        auto* list = ChildOf<TODFList>(frame, "VEList");
        auto* go = ChildOf<TDexButton>(frame, "cmdVietGo");
        ChildOf<TSearchEdit>(frame, "edViet")->SetText(Q("tuổi"));
        QTest::mouseClick(go, Qt::LeftButton, {}, go->rect().center());
        ASSERT_TRUE(WaitForFinder(frame));
        QWidget* search = ChildOf<QWidget>(frame, "panSearch");
        ASSERT_TRUE(search->isVisible());
        EXPECT_EQ(list->SelIndex(), 12);
        // The origin is how far the list is scrolled. A remainder of 0 means that a row starts
        // exactly at the top edge, and the next check asks the same of the bottom edge through the
        // height.
        EXPECT_EQ(list->Origin() % list->ItemHeight(), 0) << "the top row is cut";
        EXPECT_EQ(list->height() % list->ItemHeight(), 0) << "the bottom row is cut";
        // Both rectangles are mapped to the frame because a widget's own geometry is relative to
        // its parent, and the two need not share one.
        const QRect listRect(list->mapTo(&frame, QPoint()), list->size());
        const QRect searchRect(search->mapTo(&frame, QPoint()), search->size());
        EXPECT_FALSE(listRect.intersects(searchRect));
        EXPECT_TRUE(frame.rect().contains(searchRect));
        // The selected last row shows whole above the panel.
        EXPECT_LE(list->ItemRect(12).bottom(), list->height());
        SaveShot(frame.grab().toImage(), QStringLiteral("vedic-search-panel-%1x%2@%3x").arg(size.width()).arg(size.height()).arg(ExpectedScale()));
        // A click on the list hides the panel: the taller list shows no blank rows below its last.
        QTest::mouseClick(list, Qt::LeftButton, {}, list->ItemRect(12).center().toPoint());
        ASSERT_TRUE(search->isHidden());
        // Hiding the panel makes the list taller, so the old scroll position could leave a gap
        // below row 12. The last row's bottom must meet the list's bottom edge exactly.
        EXPECT_EQ(list->ItemRect(12).bottom(), list->height());
    }
}

// An English word double-clicked in an entry goes to the popup dictionary the screens' context
// installs, on the English-Vietnamese dictionary; the frame keeps its entry.
TEST_F(VEDic, AnEnglishWordDoubleClickedInAnEntryOpensTheContextsPopupOnIt)
{
    TVERecord r;
    r.Word = Q("nhà");
    TReferenceArticle a(EVDicTemplateItem);
    r.Content = Lines(a, { { { QStringLiteral("a house, a home"), 0 } } }).FormatText();
    WriteVEDic({ r }, 2);
    // The popup dictionary has to be installed in the context before the double-click, which finds
    // it there.
    InstallSubDictionary(*D.Context);
    int shown = 0;
    D.Manager->OnShowSubDict = [&](QObject*) { ++shown; };
    TKyVEDicFrm frame(nullptr, *D.Context);
    frame.resize(300, 560);
    ASSERT_TRUE(ShowAndActivate(&frame));
    ASSERT_EQ(frame.ShownRecord(), 1);
    auto* doc = ChildOf<TDocumentView>(frame, "docVDic");
    // "house" starts at character 2, so adding 1 aims at its "o", inside the word and away from
    // the space before it.
    const QPoint point = PointOfChar(*doc, Text(doc).indexOf(u"house"_qs) + 1);
    // A negative x would put the double-click outside the view, and the checks below would then
    // fail for a misleading reason.
    ASSERT_GE(point.x(), 0);
    QTest::mouseDClick(doc, Qt::LeftButton, {}, point);
    EXPECT_EQ(shown, 1);
    auto* popup = dynamic_cast<TSubDictFrm*>(D.Manager->SubDict());
    ASSERT_NE(popup, nullptr);
    // The word is taken without the comma after it. "house" is one of the two entries of the
    // fixture's English dictionary.
    EXPECT_EQ(popup->EWordDisplaying(), u"house"_qs);
    EXPECT_EQ(frame.ShownRecord(), 1);
}
