// The complex picture exercise: its buffer with every item kind, older forms built byte by byte,
// damaged buffers, the check-box answer codes, marking, sentences and SelText, embedded arrangers
// and blocks, and the control's scale, boxes and Enter on a form.
#include "exercises/ComplexControl.h"

#include "ExerciseTestSupport.h"

#include "exercises/QAExercise.h"
#include "foundation/ByteStream.h"
#include "foundation/SentenceList.h"
#include "imaging/DibObject.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A view and not a copy: the array must live as long as the span is used. A temporary passed in a
// call lasts until the end of that full expression.
std::span<const std::byte> Bytes(const QByteArray& a) { return std::as_bytes(std::span(a.constData(), std::size_t(a.size()))); }

// A pale sheet with a thin line every 40 pixels from y = 40 on, so scrolling and scaling can be
// seen in the shots.
QImage Sheet(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(255, 255, 240));
    QPainter p(&image);
    for (int y = 40; y < h; y += 40)
        p.fillRect(0, y, w, 1, QColor(180, 200, 230));
    return image;
}

// The tile size limits how wide a piece may be: a sheet 300 wide at 256 gives two columns, while
// the default holds the 800 wide sheet below in one.
std::unique_ptr<TLargeImage> Tiles(const QImage& image, int tile = 1024)
{
    auto picture = std::make_unique<TLargeImage>(tile);
    picture->SplitFromBitmap(image);
    return picture;
}

using K = TExerComplexItemType;

// The order of the braces is the record's field order: kind, region, data, text.
TComplexItemRecord Item(K kind, QRect r, const QString& text, int data = 0)
{
    return { std::uint8_t(kind), r, data, text };
}

// The settings of an embedded arranger: no font name, size 0, bold, colours, numbers from 5.
const QString kArranger = u"000" "000" "001" "000000000" "001" "005" "000000128" "001" "000000000" "000000000"_qs
    + u"Two\nOne\\2,1"_qs;
// Of an embedded block: numbers always shown from 3, number width not a number (40).
const QString kBlock = u"000" "000" "001" "000000000" "001" "003" "000000128" "abc"_qs + u"Q\\1\\\r\na\r\nb\\"_qs;

// One item of every kind.
std::vector<TComplexItemRecord> EveryKind()
{
    // The tests address these by index, for example 1 the edit, 2 the check, 9 the arranger and 10
    // the block, so a further kind belongs at the end. In the check's "1#3" the part after # is
    // the group, the backtick in the list marks the right choice, and the upper 16 bits of the
    // multi-line item's data give its line height of 12.
    return {
        Item(K::diTrack, QRect(10, 10, 100, 20), u"one:100-200"_qs),
        Item(K::diEdit, QRect(10, 50, 100, 24), u"goes\\go"_qs, 1),
        Item(K::diCheck, QRect(10, 90, 20, 20), u"1#3"_qs),
        Item(K::diList, QRect(10, 130, 120, 24), u"red\\`blue\\green"_qs),
        Item(K::diSpace, QRect(150, 10, 60, 60), u"apple"_qs),
        Item(K::diMulti, QRect(10, 170, 200, 60), u"a longer answer"_qs, (12 << 16) | 1),
        Item(K::diUnderline, QRect(150, 90, 40, 20), u"x"_qs),
        Item(K::diLeftConnect, QRect(10, 250, 80, 24), u"cat"_qs),
        Item(K::diRightConnect, QRect(200, 250, 80, 24), u"cat"_qs),
        Item(K::diArranger, QRect(10, 300, 280, 150), kArranger),
        Item(K::diQA, QRect(10, 460, 280, 150), kBlock),
    };
}

// The picture is needed just while the buffer is written; the array returned stands on its own.
QByteArray EveryKindBuffer(int scale = 1, const QString& font = u"DejaVu Sans"_qs)
{
    const auto picture = Tiles(Sheet(300, 700), 256);
    return exercises::WriteComplexBuffer(font, 12, 0, scale, picture.get(), EveryKind(), 90);
}

TEST(ComplexBuffer, RoundTripsEveryKind)
{
    TExerComplexModel m(QRectF(0, 0, 300, 400));
    const QByteArray data = EveryKindBuffer();
    ASSERT_TRUE(m.SetDataBuffer(Bytes(data))) << m.LastError().Text.toStdString();
    ASSERT_EQ(m.ItemCount(), 11);
    EXPECT_EQ(m.Picture()->SubImageCount(), 2) << "two columns of 256";
    EXPECT_EQ(m.ExerciseHeight(), 700);
    EXPECT_EQ(m.Fontname(), u"DejaVu Sans"_qs);
    // The other seven kinds have no widget among the children: arranger and block hold models of
    // their own, and the rest are drawn or linked items.
    EXPECT_EQ(m.Children().Count(), 4) << "edit, check, list and multi-line widgets";
    EXPECT_EQ(m.GetItem(1)->frEditor->Tag, 1);
    EXPECT_EQ(m.GetItem(1)->frEditor->Alignment, TTextAlign::Center);
    EXPECT_EQ(static_cast<TExerciseMultilineEdit*>(m.GetItem(5)->frEditor)->LineHeightPts, 12);
    EXPECT_EQ(static_cast<TExerciseCheck*>(m.GetItem(2)->frEditor)->GroupID, 3);
    EXPECT_EQ(m.GetItem(3)->frEditor->Answer(), u"blue"_qs);
    ASSERT_NE(m.GetItem(9)->Arranger(), nullptr);
    EXPECT_EQ(m.GetItem(9)->Arranger()->Count(), 2);
    ASSERT_NE(m.GetItem(10)->QABlock(), nullptr);
    EXPECT_EQ(m.GetItem(10)->QABlock()->Count(), 1);
    EXPECT_EQ(m.GetItem(10)->QABlock()->NumberWidth(), 40);
    EXPECT_EQ(m.GetItem(10)->QABlock()->StartNumber(), 3);
    EXPECT_EQ(m.GetItem(9)->Arranger()->StartNumber(), 5);

    // Compares two models and not two buffers, so the round trip promises the same kinds, texts
    // and regions rather than the same bytes.
    const QByteArray again = m.GetDataBuffer(90);
    TExerComplexModel b(QRectF(0, 0, 300, 400));
    ASSERT_TRUE(b.SetDataBuffer(Bytes(again)));
    ASSERT_EQ(b.ItemCount(), 11);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.GetItem(i)->frStyle, m.GetItem(i)->frStyle);
        EXPECT_EQ(b.GetItem(i)->frText, m.GetItem(i)->frText);
        EXPECT_EQ(b.GetItem(i)->frRegion, m.GetItem(i)->frRegion);
    }
    // The underline's data is the learner's mark, not part of the exercise, so it comes up cleared
    // after loading.
    EXPECT_EQ(b.GetItem(6)->frData, 0) << "an underline starts not underlined";

    TExerComplexModel empty(QRectF(0, 0, 300, 400));
    EXPECT_TRUE(empty.GetDataBuffer(90).isEmpty()) << "no picture, no buffer";
    EXPECT_EQ(empty.ExerciseHeight(), 0);
    int stops = 0;
    empty.OnStopSwiping = [&](QObject*) { ++stops; };
    empty.SetOrigin(QPointF(0, 50));
    EXPECT_EQ(stops, 0) << "no picture: SetOrigin does nothing, not even stopping a swipe";
}

TEST(ComplexBuffer, OlderFormsAndHeaderDefaults)
{
    // Scale byte 0, no font name, the older magic and a single DEX picture (tile count 0).
    TDibObject dib;
    dib.AssignBitmap(Sheet(200, 300));
    const QByteArray dex = dib.SaveDexToBytes(100);
    TByteWriter w;
    // Six bytes for five letters, because the closing zero belongs to the magic. With the fields
    // down to the two single bytes before the picture, the header comes to 23 bytes; the damaged
    // buffers below count on the same offsets.
    w.bytes("WUXDF", 6);
    w.u32(0);
    w.u32(0);
    w.u16(1);
    w.u8(0);
    w.u16(14);
    w.u16(0);
    w.u8(0);
    w.u8(0);
    w.bytes(dex);
    w.u8(std::uint8_t(K::diEdit));
    // Left, top, right and bottom with the corners swapped: x runs from 30 to 10 and y from 40 to
    // 20. Loading must turn this into a rectangle at 10, 20 that is 20 wide and 20 high.
    for (int v : { 30, 40, 10, 20 })
        w.i32(v);
    w.i32(0);
    // The length counts bytes, not characters: two letters and a closing zero at 2 bytes each make
    // 6. The zero is not part of the text read back.
    w.u16(6);
    for (char16_t c : { u'o', u'k', u'\0' })
        w.u16(c);
    const QByteArray old = w.take();
    TExerComplexModel m(QRectF(0, 0, 300, 400));
    // Taken before the load, since an empty font name must leave the family alone while the size
    // still changes to 14.
    const QString family = m.Font().family();
    ASSERT_TRUE(m.SetDataBuffer(Bytes(old))) << m.LastError().Text.toStdString();
    EXPECT_EQ(m.PictureScale(), 1) << "scale 0 reads as 1";
    EXPECT_TRUE(m.Fontname().isEmpty());
    EXPECT_EQ(m.Font().family(), family);
    EXPECT_EQ(m.Font().pointSizeF(), 14);
    EXPECT_EQ(m.ExerciseHeight(), 300);
    ASSERT_EQ(m.ItemCount(), 1);
    EXPECT_EQ(m.GetItem(0)->frRegion, QRect(10, 20, 20, 20)) << "the region is normalised";
    EXPECT_EQ(m.GetItem(0)->frText, u"ok"_qs);
}

TEST(ComplexBuffer, RefusesDamagedBuffers)
{
    const QByteArray good = EveryKindBuffer();
    // Patches a fresh copy each time, so a case carries its own damage and no other.
    const auto patch = [&](int offset, std::initializer_list<std::uint8_t> bytes) { return Patched(good, offset, bytes); };
    // Where the picture block starts: 23 bytes of header, then the 12 bytes that the name DejaVu
    // Sans takes up.
    const int picture = 23 + 12;
    struct Case {
        const char* name;
        QByteArray data;
    };
    // Header offsets used here are 0 for the magic, 10 for the size of the picture block, 14 for
    // the item count and 19 for the length of the font name. Inside the picture block width and
    // height take 4 bytes each, so the tile count is at + 8 and the first tile at + 10. FF FF FF
    // 7F is the largest positive 32-bit value, 2147483647, which a test for negative sizes alone
    // would let through.
    const Case cases[] = {
        { "an unknown magic", patch(0, { 'X' }) },
        { "cut inside the header", good.left(10) },
        { "a font name past the end", patch(19, { 0xFF, 0xFF }) },
        { "a picture block past the end", patch(10, { 0xFF, 0xFF, 0xFF, 0x7F }) },
        { "more items than bytes", patch(14, { 0xFF, 0xFF }) },
        { "a tile count the block cannot hold", patch(picture + 8, { 0xFF, 0xFF }) },
        { "a picture of impossible size", patch(picture, { 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F }) },
        { "a tile that does not decode", patch(picture + 10, { 0x01, 0x02, 0x03, 0x04 }) },
        { "a text past the end", good.chopped(5) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExerComplexModel m(QRectF(0, 0, 300, 400));
        // A refusal must leave nothing behind: even when the damage sits in the last text, the
        // items read before it and the picture are gone.
        EXPECT_FALSE(m.SetDataBuffer(Bytes(c.data)));
        EXPECT_EQ(m.ItemCount(), 0);
        EXPECT_EQ(m.Picture(), nullptr);
        EXPECT_EQ(m.Children().Count(), 0);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(u"bad.cpx"_qs);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cases[0].data);
    // Closed before loading, because the bytes could otherwise still be waiting in QFile's write
    // buffer.
    f.close();
    TExerComplexModel m(QRectF(0, 0, 300, 400));
    EXPECT_FALSE(m.LoadFromFile(file)) << "a file that does not load answers false";
    EXPECT_FALSE(m.LoadFromFile(dir.filePath(u"missing"_qs)));
    const QString goodFile = dir.filePath(u"good.cpx"_qs);
    // The same model that has just refused two files takes a good buffer, so a failed load does
    // not block later ones.
    ASSERT_TRUE(m.SetDataBuffer(Bytes(good)));
    ASSERT_TRUE(m.SaveToFile(goodFile));
    TExerComplexModel n(QRectF(0, 0, 300, 400));
    EXPECT_TRUE(n.LoadFromFile(goodFile));
    EXPECT_EQ(n.ItemCount(), 11);
}

TEST(ComplexModel, SettingsThatAreNoNumbersFallBack)
{
    TExerComplexModel m(QRectF(0, 0, 300, 400));
    QString text = kArranger;
    // The fields in front are 3 + 3 + 3 + 9 + 3 = 21 characters long, so this overwrites the 005
    // of the start number and keeps the length, leaving the later fields in place.
    text.replace(21, 3, u"x1y"_qs);
    TExerComplexItem* item = m.AddItem(QRect(0, 0, 200, 100), text, K::diArranger, 0);
    item->CreateEdit();
    ASSERT_NE(item->Arranger(), nullptr);
    EXPECT_EQ(item->Arranger()->StartNumber(), 1) << "a start number that is no number starts at 1";
    EXPECT_EQ(item->Arranger()->Count(), 2);
    // Two characters do not fill even the first field. The block is still made, so callers get an
    // empty model and no null pointer.
    TExerComplexItem* shortText = m.AddItem(QRect(0, 0, 200, 100), u"00"_qs, K::diQA, 0);
    shortText->CreateEdit();
    EXPECT_EQ(shortText->QABlock()->Count(), 0) << "settings cut short";
}

TEST(ComplexModel, CheckAnswerCodesByMode)
{
    struct Case {
        TExerComplexOptions options;
        const char* code;
        const char* answer;
        TExerciseCheckMode mode;
    };
    const TExerComplexOptions normal { TExerComplexOption::dmNormalCheck };
    const TExerComplexOptions option { TExerComplexOption::dmOptionCheck };
    const TExerComplexOptions three { TExerComplexOption::dmThreeState };
    // The answer is the check value as text. In normal mode an empty code, 0 and 2 give 2, -1
    // gives 0, and other numbers such as 7 give 1. In option mode the part before # decides: 1
    // gives 1 and 0 gives 2. With three states empty and 0 give 0, 1 gives 1, and 5 gives 2.
    const Case cases[] = {
        { normal, "", "2", TExerciseCheckMode::cmNormal }, { normal, "0", "2", TExerciseCheckMode::cmNormal },
        { normal, "2", "2", TExerciseCheckMode::cmNormal }, { normal, "-1", "0", TExerciseCheckMode::cmNormal },
        { normal, "1", "1", TExerciseCheckMode::cmNormal }, { normal, "7", "1", TExerciseCheckMode::cmNormal },
        { option, "1#2", "1", TExerciseCheckMode::cmOption }, { option, "0#2", "2", TExerciseCheckMode::cmOption },
        { three, "", "0", TExerciseCheckMode::cmThreeState }, { three, "0", "0", TExerciseCheckMode::cmThreeState },
        { three, "1", "1", TExerciseCheckMode::cmThreeState }, { three, "5", "2", TExerciseCheckMode::cmThreeState },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TExerComplexModel m(QRectF(0, 0, 300, 400));
        // Set ahead of CreateEdit, since the widget takes its mode and its answer from the options
        // when it is made.
        m.Options = c.options;
        TExerComplexItem* item = m.AddItem(QRect(0, 0, 20, 20), QString::fromLatin1(c.code), K::diCheck, 0);
        item->CreateEdit();
        // The cast holds because the item was added as diCheck; frEditor itself is a pointer to
        // the common base.
        auto* check = static_cast<TExerciseCheck*>(item->frEditor);
        EXPECT_EQ(check->Answer(), QString::fromLatin1(c.answer));
        EXPECT_EQ(check->Mode, c.mode);
    }
}

TEST(ComplexModel, Marking)
{
    TExerComplexModel m(QRectF(0, 0, 300, 400));
    ASSERT_TRUE(m.SetDataBuffer(Bytes(EveryKindBuffer())));
    EXPECT_EQ(m.Done(), 0) << "nothing answered";
    // Done has closed the exercise, so it is opened again before the answers are put in.
    m.ReDo();
    // Edit right, check wrong (unticked), list right, multi wrong, underline right, link right,
    // arranger 2 entries, block 1 question.
    m.GetItem(1)->frEditor->SetText(u"go"_qs);
    m.GetItem(3)->frEditor->SetText(u"blue"_qs);
    // 1 stands for underlined, which is right here because the item's text is not empty.
    m.GetItem(6)->frData = 1;
    m.GetItem(7)->CurrentConnect = m.GetItem(8);
    TExerciseArrangerModel& arranger = *m.GetItem(9)->Arranger();
    // Answer followed by ReDo puts the arranger back to work, and its rows may then stand in
    // either order.
    arranger.Answer();
    arranger.ReDo();
    // With two rows, either both are in place or neither is, so the number of the first row tells
    // the whole score.
    const int arrangerRight = arranger.GetItemData(0) == 1 ? 2 : 0;
    TQAExerciseModel& block = *m.GetItem(10)->QABlock();
    block.GetItem(0)->CurrentSelect = 0;
    const float mark = m.Done();
    // Right are the edit, the list, the underline and the link, then the arranger's rows and the
    // block's question. Six single items, two rows and one question make 9, so the mark is 7 / 9
    // or 5 / 9 depending on the rows. Track, space and right handle do not count.
    EXPECT_FLOAT_EQ(mark, float(4 + arrangerRight + 1) / float(6 + 2 + 1));
    EXPECT_EQ(m.Status(), TExerciseState::esDone);
    m.Answer();
    EXPECT_EQ(m.HintCount(), 2);
    EXPECT_EQ(m.GetItem(7)->CurrentConnect, m.GetItem(8)) << "linked to the first right handle of its text";
    // A check box keeps its answer as a check value; its text stays empty.
    EXPECT_EQ(m.GetItem(2)->frEditor->Text(), QString());
    EXPECT_EQ(static_cast<TExerciseCheck*>(m.GetItem(2)->frEditor)->CheckValue(), 1);
    m.ReDo();
    EXPECT_EQ(m.GetItem(7)->CurrentConnect, nullptr);
    EXPECT_EQ(m.GetItem(6)->frData, 0);

    TExerComplexModel o(QRectF(0, 0, 300, 400));
    o.Options = TExerComplexOption::dmOptionCheck;
    // Three boxes of group 1, of which the first is the right one. Ticking it gives the full mark
    // although the other two stay unticked, so they neither add to the total nor take from it.
    for (const char* code : { "1#1", "0#1", "0#1" })
        o.AddItem(QRect(0, 0, 20, 20), QString::fromLatin1(code), K::diCheck, 0)->CreateEdit();
    o.AddItem(QRect(0, 0, 20, 20), QString(), K::diUnderline, 0);
    static_cast<TExerciseCheck*>(o.GetItem(0)->frEditor)->SetCheckValue(1);
    EXPECT_FLOAT_EQ(o.Done(), 1.0f) << "only boxes expected ticked count; an empty underline is right unmarked";
}

TEST(ComplexModel, SentencesAndSelText)
{
    TExerComplexModel m(QRectF(0, 0, 300, 200));
    ASSERT_TRUE(m.SetDataBuffer(Bytes(EveryKindBuffer())));
    // These become items 11, 12 and 13. Item 11 has the same times as item 0 under another name,
    // and item 13 has a start that is no number.
    m.AddItem(QRect(10, 600, 50, 20), u"two:100-200"_qs, K::diTrack, 0);
    m.AddItem(QRect(10, 300, 50, 20), u"three:5-9"_qs, K::diTrack, 0);
    m.AddItem(QRect(10, 320, 50, 20), u"bad:x-9"_qs, K::diTrack, 0);
    // Besides building the list this rewrites the texts of the track items: "one:100-200" becomes
    // "0:0000100-0000200". Items 0 and 11 then read alike and give one sentence, so the list holds
    // two, with the earlier time first.
    auto list = m.GetSentences();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items(0)->Content, u"0:0000005-0000009"_qs);
    EXPECT_EQ(m.GetItem(0)->frText, u"0:0000100-0000200"_qs);
    EXPECT_EQ(m.GetItem(13)->frText, u"bad:x-9"_qs) << "a time that is no number is skipped, not an error";
    // Needs the rewritten texts, so it has to come after GetSentences.
    m.SetSelText(u"0:0000100-0000200"_qs);
    EXPECT_EQ(m.CurrentItem(), m.GetItem(11)) << "the later one";
    // The item's bottom is at 600 + 20 = 620; less the view height of 200 and plus a margin of 8
    // the origin is 428, which just brings the item into view from below.
    EXPECT_EQ(m.Origin().y(), 620 - 200 + 8);
    const double y = m.Origin().y();
    m.SetSelText(u"0:0000100-0000200"_qs.toLower());
    EXPECT_EQ(m.Origin().y(), y) << "the current text in another case changes nothing";
    // A text that no item has clears the current item instead of keeping the last one.
    m.SetSelText(u"unknown"_qs);
    EXPECT_EQ(m.CurrentItem(), nullptr);
}

using ComplexOnForm = ExerciseOnForm<TExerciseComplex>;

TEST_F(ComplexOnForm, ScaleBoxesAndEnter)
{
    const auto picture = Tiles(Sheet(800, 900));
    const std::vector<TComplexItemRecord> items = { Item(K::diEdit, QRect(40, 40, 200, 40), u"first"_qs),
        Item(K::diTrack, QRect(40, 100, 100, 40), u"t:1-2"_qs), Item(K::diEdit, QRect(40, 160, 200, 40), u"second"_qs) };
    const QByteArray data = exercises::WriteComplexBuffer(u"DejaVu Sans"_qs, 12, 0, 1, picture.get(), items, 90);
    // Set before the load, so that the scale is worked out from the picture: 400 / 800 = 0.5.
    Control->SetAutoScale(true);
    ASSERT_TRUE(Control->SetDataBuffer(Bytes(data)));
    EXPECT_FLOAT_EQ(Control->ViewScale(), 0.5f) << "a picture twice as wide as the control";
    EXPECT_FLOAT_EQ(Control->ComplexModel()->Width(), 800);
    // In control coordinates: at scale 0.5 this is 120, 60 on the picture, inside the first edit,
    // which spans 40 to 240 and 40 to 80.
    const QPointF first(60, 30);
    Tap(first);
    ASSERT_NE(Control->EditBox(), nullptr);
    EXPECT_TRUE(Control->EditBox()->isVisible());
    QTest::keyClicks(Control->EditBox(), u"first"_qs);
    // Enter stores the text and passes over item 1, a track without an edit, to open item 2.
    QTest::keyClick(Control->EditBox(), Qt::Key_Return);
    EXPECT_EQ(Control->GetItem(0)->frEditor->Text(), u"first"_qs) << "the box's text goes back to the widget";
    EXPECT_EQ(Control->ComplexModel()->Children().ActiveItem(), Control->GetItem(2)->frEditor) << "Enter opens the next";
    EXPECT_TRUE(Control->EditBox()->isVisible());
    Shot(u"complex-typing"_qs);
    QTest::keyClicks(Control->EditBox(), u"wrong"_qs);
    QTest::keyClick(Control->EditBox(), Qt::Key_Return);
    EXPECT_EQ(Control->ComplexModel()->Children().ActiveItem(), nullptr) << "no wrap from the last item";
    EXPECT_FALSE(Control->EditBox()->isVisible());
    // One of the two edits is right; the track between them does not count.
    EXPECT_FLOAT_EQ(Control->Done(), 0.5f);
    Shot(u"complex-marked"_qs);

    // A picture narrower than the control is not enlarged by automatic scaling alone; with
    // stretching on, the scale becomes 400 / 200 = 2.
    const auto narrow = Tiles(Sheet(200, 900));
    ASSERT_TRUE(Control->SetDataBuffer(Bytes(exercises::WriteComplexBuffer(QString(), 12, 0, 1, narrow.get(), items, 90))));
    EXPECT_FLOAT_EQ(Control->ViewScale(), 1.0f);
    Control->SetEnableStretch(true);
    EXPECT_FLOAT_EQ(Control->ViewScale(), 2.0f);
    // Starts from the top, so that the 12 read below is the whole step of one notch.
    Control->SetOrigin(QPointF(0, 0));
    QWheelEvent wheel(QPointF(50, 50), Control->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Control, &wheel);
    EXPECT_EQ(Control->Origin().y(), 12);
}

TEST_F(ComplexOnForm, DemoWorksheet)
{
    // One list serves all three settings. The test owns it, so the three pointers are cleared at
    // the end, before the list goes and while the control still exists.
    auto check = MarkImages();
    Control->SetBitmapCheck(check.get());
    Control->SetBitmapQA(check.get());
    Control->SetConnectBitmap(check.get());
    ASSERT_TRUE(Control->SetDataBuffer(Bytes(EveryKindBuffer())));
    TClock::Advance(30);
    Control->ComplexModel()->SetCurrentItem(Control->GetItem(0));
    Shot(u"complex-demo"_qs);
    // Brings the lower kinds into the shot: the link handles start at 250, the arranger at 300 and
    // the block at 460.
    Control->SetOrigin(QPointF(0, 250));
    Shot(u"complex-demo-lower"_qs);
    Control->SetBitmapCheck(nullptr);
    Control->SetBitmapQA(nullptr);
    Control->SetConnectBitmap(nullptr);
}

} // namespace
