// The exercise holder and its package: the package parse as a table (every text style, styles 0
// and 11, data size 0, damaged and oversized packages), the option word, single and sequence mode
// with CanDone and CanAnswer, the request pane and its height.
#include "exercises/ExerciseHolder.h"

#include "ExerciseTestSupport.h"

#include "exercises/ExerciseChecker.h"
#include "exercises/ExerciseMatcher.h"
#include "exercises/ExerciseMultiCheck.h"
#include "exercises/ExercisePackage.h"
#include "exercises/FillingExercise.h"
#include "exercises/QAExercise.h"
#include "exercises/TrackerControl.h"
#include "imaging/DibObject.h"
#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "richtext/view/DocumentView.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Packs the fields through the same writer the program uses, so the parse tests start from a
// well-formed compressed block. The defaults leave the option word 0, no request and request type
// 0, the type whose request the holder shows in its pane.
QByteArray Package(std::uint8_t style, const QByteArray& data, std::uint32_t option = 0, const QByteArray& request = {},
    std::uint8_t type = 0)
{
    TExercisePackage p;
    p.Style = style;
    p.Option = option;
    p.Data = data;
    p.Request = request;
    p.RequestType = type;
    return exercises::WriteExercisePackage(p);
}

QByteArray Text(const QString& t) { return exercises::PackageData(t); }

// A short document in the stream form, made by a view of our own.
QByteArray RequestDocument(int paragraphs)
{
    TDocumentView view;
    view.resize(600, 400);
    QString text;
    for (int i = 0; i < paragraphs; ++i)
        text += QStringLiteral("Read the sentences and answer, paragraph %1.\r\n").arg(i + 1);
    view.SetFormatText(text);
    QBuffer out;
    // A QBuffer must be open before the view can write to it. The bytes returned at the end are a
    // copy that shares its data, so they outlive both the buffer and the view.
    out.open(QIODevice::WriteOnly);
    view.SaveDataToStream(out);
    return out.data();
}

// Gives the holder a known size. The height of 300 is the number the request pane test calculates
// with, and the width of 400 is just wide enough to avoid the narrower matcher spacing that
// OptionWords sets up for itself.
class HolderOnForm : public ExerciseOnForm<TExerciseHolder> {
protected:
    void SetUp() override
    {
        ExerciseOnForm<TExerciseHolder>::SetUp();
        Control->SetBounds(10, 10, 400, 300);
    }
};

TEST_F(HolderOnForm, PackagesOfEveryTextStyle)
{
    struct Case {
        std::uint8_t style;
        const char* content;
        bool created;
    };
    // Style 1 has no demo file and takes the short sentence with one gap instead. Styles 0 and 11
    // get the valid checker text, so the style number alone can be the reason they are refused.
    const Case cases[] = {
        { 1, nullptr, true }, { 2, "multiple-choice.txt", true }, { 3, "checker.txt", true }, { 4, "arranger.txt", true },
        { 5, "matcher.txt", true }, { 6, "multicheck.txt", true }, { 0, "checker.txt", false }, { 11, "checker.txt", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        const QString text = c.content ? DemoText(QString::fromLatin1(c.content)) : u"She #goes# to school."_qs;
        QByteArray package = Package(c.style, Text(text));
        TExerciseItem* item = Control->AddExerciseEx(package, u"help"_qs);
        // Stands before the test for a null item on purpose: the block is emptied for a refused
        // style as well. A caller who still needs the bytes must keep a copy.
        EXPECT_TRUE(package.isEmpty()) << "the holder takes the block";
        EXPECT_EQ(item != nullptr, c.created);
        if (!item)
            continue;
        EXPECT_EQ(Control->ExerciseCount(), 1) << "single mode replaces the exercise";
        EXPECT_EQ(Control->ExerciseIndex(), 0);
        EXPECT_EQ(Control->Exercise(), item->Exercise);
        EXPECT_TRUE(item->Exercise->isVisible());
        EXPECT_EQ(Control->HelpText(), u"help"_qs);
        // A newly added exercise has mark -1, meaning not marked yet. That differs from 0, which
        // is a real mark and also what an emptied holder reports.
        EXPECT_EQ(Control->CurrentMark(), -1);
        Shot(QStringLiteral("holder-style-%1").arg(c.style));
    }
    // Styles 0 and 11 ran last, so this is the exercise left standing after two refusals. A null
    // pointer here would crash at the visibility check below, which means a refused style must not
    // remove the current exercise either.
    TExerciseControl* before = Control->Exercise();
    QByteArray empty = Package(3, QByteArray());
    EXPECT_EQ(Control->AddExerciseEx(empty), nullptr);
    EXPECT_EQ(Control->Exercise(), before) << "data size 0 keeps the previous exercise";
    EXPECT_TRUE(before->isVisible());
}

TEST_F(HolderOnForm, RefusesDamagedPackages)
{
    const QByteArray good = Package(3, Text(u"1\\a"_qs));
    const QByteArray inflated = ZDecompressBuffer(good);
    // Damages the inflated bytes and compresses them again. The zlib stream itself stays valid, so
    // the refusal has to come from the size checks and not from the decompressor. Writing into d
    // detaches it from the shared data, so inflated stays intact for the next case.
    const auto repack = [&](int offset, std::initializer_list<std::uint8_t> bytes, qsizetype cut = 0) {
        QByteArray d = inflated;
        int i = offset;
        for (std::uint8_t b : bytes)
            d[i++] = char(b);
        return ZCompressBuffer(d.chopped(cut));
    };
    // A stream that inflates to far more than it may.
    const QByteArray bomb = ZCompressBuffer(QByteArray(qsizetype(MaxPackageSize) + 1024, '\0'));
    struct Case {
        const char* name;
        QByteArray data;
    };
    // In the inflated header the data size is at offset 26 and the request size at offset 30, four
    // bytes each. Cutting at 30 therefore keeps the first and loses the second. The request size
    // with all bits set matters because a sum in 32 bits would wrap: 34 + 0xFFFFFFFF gives 33,
    // which looks like a small size. The block of zeros compresses to very little, so its excess
    // shows up only while inflating.
    const Case cases[] = {
        { "not a zlib stream", QByteArray("not zlib at all") },
        { "a stream cut short", good.left(good.size() / 2) },
        { "a data size past the block", repack(26, { 0xFF, 0xFF, 0xFF, 0x0F }) },
        { "a request size past the block", repack(30, { 0xFF, 0xFF, 0xFF, 0xFF }) },
        { "bytes beyond the sizes", ZCompressBuffer(inflated + QByteArray(5, 'x')) },
        { "shorter than its header", ZCompressBuffer(inflated.left(30)) },
        { "past the absolute limit", bomb },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call empties the block it is given, and the table is const, so each round hands over
        // its own copy.
        QByteArray data = c.data;
        EXPECT_EQ(Control->AddExerciseEx(data), nullptr);
        EXPECT_TRUE(data.isEmpty());
        EXPECT_NE(Control->LastError().Code, TReadError::None);
        EXPECT_EQ(Control->ExerciseCount(), 0);
    }
}

// Here the package is sound and only the exercise data inside is bad. Unlike a damaged package,
// this still yields an item, so a non-null result does not prove that the exercise loaded: callers
// have to look at LastError too.
TEST_F(HolderOnForm, ExerciseDataThatDoesNotLoadMakesAnEmptyExerciseAndSaysWhy)
{
    // Styles 7 to 10 read binary data; these bytes are none of them.
    for (std::uint8_t style : { 7, 8, 9, 10 }) {
        SCOPED_TRACE(int(style));
        QByteArray package = Package(style, QByteArray("no exercise data here"));
        TExerciseItem* item = Control->AddExerciseEx(package);
        ASSERT_NE(item, nullptr) << "the item is made either way";
        EXPECT_EQ(item->Exercise->ExerciseHeight(), 0);
        EXPECT_NE(Control->LastError().Code, TReadError::None);
        EXPECT_FALSE(Control->LastError().Text.isEmpty());
    }
    // Style 3 reads text, so this one loads. The error must be reset by a later success, otherwise
    // the failure of style 10 would be reported for a good exercise.
    QByteArray good = Package(3, Text(u"1\\a"_qs));
    ASSERT_NE(Control->AddExerciseEx(good), nullptr);
    EXPECT_EQ(Control->LastError().Code, TReadError::None) << "the next exercise that loads clears it";
}

// The option word has a different meaning for each style, so each package here pairs a style with
// a word and then reads the setting back from that style's model.
TEST_F(HolderOnForm, OptionWords)
{
    QByteArray p = Package(3, Text(u"1\\a"_qs), 1);
    Control->AddExerciseEx(p);
    // The cast is unchecked and relies on style 3 having made a checker. If the add failed,
    // Exercise() could still be an older exercise of another class, so the style in the package
    // and the class in the cast must be changed together.
    EXPECT_EQ(static_cast<TExerciseChecker*>(Control->Exercise())->CheckerModel()->StatusNumber(), 1);
    p = Package(6, Text(DemoText(u"multicheck.txt"_qs)), 7);
    Control->AddExerciseEx(p);
    EXPECT_EQ(static_cast<TExerciseMultiChecker*>(Control->Exercise())->MultiCheckModel()->Style(),
        TExerciseMultiCheckStyle::mcChecks);
    // The narrower width is set before the matcher is added, because the space between its columns
    // depends on the holder's width.
    Control->SetBounds(10, 10, 380, 300);
    // The high word is the right column and the low word the left one: 120 * 65536 + 90 = 7864410.
    // Together with the space of 45 and a margin of 8 they need 263 of the 380 units, so the
    // matcher has no cause to shrink them.
    p = Package(5, Text(DemoText(u"matcher.txt"_qs)), (120u << 16) | 90u);
    Control->AddExerciseEx(p);
    auto* matcher = static_cast<TExerciseMatcher*>(Control->Exercise());
    EXPECT_FLOAT_EQ(matcher->MatcherModel()->RightWidth(), 120);
    EXPECT_FLOAT_EQ(matcher->MatcherModel()->LeftWidth(), 90);
    EXPECT_EQ(matcher->MatcherModel()->BetweenSpace(), 45) << "a holder narrower than 400 gives 45";
    p = Package(1, Text(u"#x# is #y#"_qs), 3);
    Control->AddExerciseEx(p);
    EXPECT_EQ(static_cast<TExerciseFilling*>(Control->Exercise())->FillingModel()->Style(), TExerciseFillingType::efsCheck);
    TDibObject dib;
    // QImage leaves its pixels uninitialised, so the fill is needed for a defined picture.
    QImage white(100, 500, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    dib.AssignBitmap(white);
    TTrackerModel t(QRectF(0, 0, 100, 100));
    t.SetImage(dib);
    t.AddItem(QRect(1, 1, 10, 10), u"a"_qs);
    // The two top bits switch on the hot region and its bar form, and the low bits carry the
    // colour, giving the word 0xC000FF00. The literals are unsigned because bit 31 does not fit a
    // signed int.
    p = Package(8, t.GetDataBuffer(80), (1u << 31) | (1u << 30) | 0x00FF00);
    Control->AddExerciseEx(p);
    TTrackerModel& tracker = *static_cast<TTrackerControl*>(Control->Exercise())->TrackerModel();
    EXPECT_TRUE(tracker.ShowHotRegion);
    EXPECT_EQ(tracker.HotType, TTrackerRegionType::hrBar);
    EXPECT_EQ(tracker.HotColor, 0x00FF00u);
    EXPECT_FALSE(Control->CanDone()) << "never for a tracker";
}

TEST_F(HolderOnForm, SequenceModeAndMarks)
{
    // Has to be set before the packages are added: in this mode an add appends to the sequence,
    // where single mode replaces the exercise.
    Control->UseMultiple = true;
    QByteArray a = Package(3, Text(u"1\\a\n2\\b"_qs));
    QByteArray b = Package(2, Text(DemoText(u"multiple-choice.txt"_qs)));
    Control->AddExerciseEx(a);
    Control->AddExerciseEx(b);
    EXPECT_EQ(Control->ExerciseCount(), 2);
    // With index -1 there is no current exercise, so CanDone and CanAnswer have to cope with that
    // and answer false.
    EXPECT_EQ(Control->ExerciseIndex(), -1) << "nothing is shown until the screen asks";
    EXPECT_FALSE(Control->CanDone());
    EXPECT_FALSE(Control->CanAnswer());
    Control->ShowExerise(1);
    EXPECT_EQ(Control->ExerciseIndex(), 1);
    EXPECT_TRUE(Control->GetExerciseItem(1)->Exercise->isVisible());
    EXPECT_FALSE(Control->GetExerciseItem(0)->Exercise->isVisible());
    EXPECT_TRUE(Control->CanAnswer());
    Control->ShowExerise(0);
    auto* checker = static_cast<TExerciseChecker*>(Control->Exercise());
    // Sets the answer in the model directly, without a click. The text expects 1 for the first
    // item and 2 for the second, so with the second untouched one of two is right and the mark is
    // 0.5. One answered item is already enough for CanDone.
    checker->CheckerModel()->GetItem(0)->Status = 1;
    EXPECT_TRUE(Control->CanDone());
    EXPECT_FLOAT_EQ(Control->Done(), 0.5f);
    EXPECT_TRUE(Control->CanAnswer());
    Control->Answer();
    EXPECT_FALSE(Control->CanAnswer()) << "answered";
    Control->Redo();
    // After this add the index still says 0 although exercise 0 is hidden. Index and visibility
    // can therefore disagree, and the next call shows the consequence: ShowExerise returns without
    // work when the index is unchanged, so it does not bring the exercise back.
    QByteArray c = Package(3, Text(u"1\\x"_qs));
    Control->AddExerciseEx(c);
    EXPECT_FALSE(Control->GetExerciseItem(0)->Exercise->isVisible()) << "adding hides the current exercise";
    EXPECT_EQ(Control->ExerciseIndex(), 0);
    Control->ShowExerise(0);
    EXPECT_FALSE(Control->GetExerciseItem(0)->Exercise->isVisible()) << "showing the current index does nothing";
    // Three items exist, so index 7 is out of range and gives null rather than a read past the
    // list.
    EXPECT_EQ(Control->GetExerciseItem(7), nullptr);
    Control->Clear();
    EXPECT_EQ(Control->ExerciseCount(), 0);
    EXPECT_EQ(Control->CurrentMark(), 0);
    EXPECT_EQ(Control->Done(), 0);
}

TEST_F(HolderOnForm, RequestPane)
{
    const QByteArray request = RequestDocument(2);
    QByteArray p = Package(3, Text(u"1\\a"_qs), 0, request);
    Control->AddExerciseEx(p);
    ASSERT_TRUE(Control->RequestPane()->isVisible());
    const int doc = Control->RequestDocument()->GetDocumentHeight();
    // The pane gets the document's full height plus 20 only while request and exercise fit into
    // the holder together, as they do with this one short item. The cases further down cover the
    // lack of room.
    EXPECT_EQ(Control->RequestPane()->height(), doc + 20);
    EXPECT_EQ(Control->Exercise()->y(), doc + 20) << "the exercise fills the space below";
    Shot(u"holder-request"_qs);
    // Request type 1 is stored but not shown. The pane is still visible here because the package
    // before it opened it, not because of this one.
    QByteArray hidden = Package(3, Text(u"1\\a"_qs), 0, request, 1);
    TExerciseItem* item = Control->AddExerciseEx(hidden);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Request.riRequestType, 1) << "kept with the item";
    EXPECT_TRUE(Control->RequestPane()->isVisible()) << "a request of another type leaves the pane as it is";
    QByteArray none = Package(3, Text(u"1\\a"_qs));
    Control->AddExerciseEx(none);
    EXPECT_FALSE(Control->RequestPane()->isVisible());

    // The height rule: document 150 (+ 20), cap 100, exercise 200.
    QByteArray tall = Package(3, Text(u"1\\a\n1\\b\n1\\c\n1\\d\n1\\e\n1\\f"_qs), 0, RequestDocument(12));
    // Set before the add, since the add lays out the pane and the cap has to be known by then.
    Control->MaxRequestHeight = 100;
    Control->AddExerciseEx(tall);
    // Text heights depend on the fonts of the machine, so the test measures both parts and applies
    // the rule to them instead of comparing with fixed numbers.
    const int r = Control->RequestDocument()->GetDocumentHeight() + 20;
    const int e = Control->ExerciseHeight();
    const int h = 300;
    int expected = r;
    if (e + r > h) {
        // With a request of 170 and an exercise of 200, 370 exceeds 300 and the pane is cut to
        // 100. With an exercise of 150 the sum 320 is still too much, but the cut to 100 would
        // leave 50 units empty, so the pane grows back to 300 - 150 = 150.
        expected = std::min(r, 100);
        if (h > expected + e)
            expected = h - e;
    }
    EXPECT_EQ(Control->RequestPane()->height(), expected);

    Control->MergeRequest = true;
    QByteArray merged = Package(2, Text(DemoText(u"multiple-choice.txt"_qs)), 0, request);
    Control->AddExerciseEx(merged);
    EXPECT_FALSE(Control->RequestPane()->isVisible());
    // In merged mode the request is handed to the exercise as a bitmap and the pane stays closed,
    // so the reader sees it once.
    ASSERT_NE(Control->Exercise()->RequestBitmap(), nullptr) << "the request drawn into the exercise";
    TClock::Advance(30);
    Shot(u"holder-merged"_qs);
}

} // namespace
