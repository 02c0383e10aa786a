// The tracker: its buffer in both forms and as a stream, damaged buffers, the item text syntax,
// answer checks, sentences and SelText, scrolling, the hot region's union, and touches, typing and
// view scales on a form.
#include "exercises/TrackerControl.h"

#include "ExerciseTestSupport.h"

#include "controls/DibEdit.h"
#include "foundation/ByteStream.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/SentenceList.h"
#include "imaging/DibObject.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Borrows the bytes of the array, which must stay alive and unchanged as long as the span is used.
std::span<const std::byte> Bytes(const QByteArray& a) { return std::as_bytes(std::span(a.constData(), std::size_t(a.size()))); }

// A picture of bands, 200 wide and h high, each 100 high in its own shade.
QImage Bands(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // The factor and the remainder are worked out from left to right: row 1450 is in band 14, 14 *
    // 15 = 210, 210 % 200 = 10, so red is 50. The remainder keeps red between 40 and 239, inside
    // the range of a colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor(40 + (y / 100) * 15 % 200, 200, 120));
    return image;
}

// A loaded model: a vertical picture 200 x 1500 and three items.
void Fill(TTrackerModel& m, const QString& longText = QString(150, u'x'))
{
    TDibObject dib;
    dib.AssignBitmap(Bands(200, 1500));
    m.SetImage(dib);
    // Tests refer to these items by index, so their order matters. The first text is a sound
    // number and a range, and the 1 before the colon reads back as SoundID.
    m.AddItem(QRect(10, 20, 50, 20), u"1:100-200"_qs);
    m.AddItem(QRect(10, 900, 50, 20), longText);
    m.AddItem(QRect(70, 20, 50, 20), u"word"_qs);
}

TEST(TrackerBuffer, RoundTripsAsBufferAndStream)
{
    TTrackerModel m(QRectF(0, 0, 200, 300));
    Fill(m);
    // DataSize gives the size at quality 100, so it is compared with a buffer of that quality and
    // not with the one of 90 below.
    EXPECT_EQ(m.DataSize(), std::uint32_t(m.GetDataBuffer(100).size()));
    const QByteArray data = m.GetDataBuffer(90);
    ASSERT_FALSE(data.isEmpty());

    TTrackerModel b(QRectF(0, 0, 200, 300));
    ASSERT_TRUE(b.SetDataBuffer(Bytes(data)));
    ASSERT_EQ(b.ItemCount(), 3);
    EXPECT_EQ(b.GetItem(1)->Text().size(), 150) << "a text longer than 126 characters";
    EXPECT_EQ(b.GetItem(0)->Region, QRect(10, 20, 50, 20));
    EXPECT_EQ(b.GetItem(0)->SoundID, 1);
    EXPECT_EQ(b.DataHeight(), 1500);
    // The picture is 1500 high and the view 300, so 1500 - 300 = 1200 is as far as it scrolls.
    EXPECT_EQ(b.ScrollLimit(), 1200);

    QBuffer stream;
    // Five foreign bytes stand before the buffer, so loading has to start at the stream's current
    // position and count its offsets from there.
    stream.setData(QByteArray(5, 'z') + data);
    stream.open(QIODevice::ReadOnly);
    stream.seek(5);
    TTrackerModel s(QRectF(0, 0, 200, 300));
    ASSERT_TRUE(s.LoadFromStream(stream));
    EXPECT_EQ(s.GetItem(1)->Text(), QString(150, u'x'));
    EXPECT_EQ(s.GetItem(2)->Text(), u"word"_qs);
    // Only the pictures are dropped and read back. The reload is told where the buffer starts,
    // here 5, because the stream has moved on since the load.
    s.ReleaseImages();
    EXPECT_EQ(s.Dib(), nullptr);
    EXPECT_TRUE(s.ReloadImagesFrom(stream, 5));
    ASSERT_NE(s.Dib(), nullptr);
    EXPECT_EQ(s.Dib()->Height(), 1500);

    QByteArray noMagic = data;
    noMagic[0] = 0;
    QBuffer bad(&noMagic);
    bad.open(QIODevice::ReadOnly);
    EXPECT_FALSE(s.LoadFromStream(bad)) << "the stream reader checks the magic";
    EXPECT_EQ(s.ItemCount(), 0);
}

TEST(TrackerBuffer, ReadsTheOlderForm)
{
    TDibObject dib;
    dib.AssignBitmap(Bands(120, 300));
    const QByteArray dex = dib.SaveDexToBytes(100);
    TByteWriter w;
    w.u32(TrackerOldMagic);
    // Magic, 8 bytes and the item count make a header of 14 bytes; the picture follows at once,
    // then the items.
    w.zeros(8);
    w.u16(2);
    w.bytes(dex);
    for (const char* text : { "apple", "a text of twenty ch!" }) {
        // The older form stores left, top, right and bottom. A region 5, 6, 55, 26 becomes 55 - 5
        // = 50 wide and 26 - 6 = 20 high.
        for (int v : { 5, 6, 55, 26 })
            w.i32(v);
        // The text field is 20 bytes, filled up with zeros. The second text takes all 20 and so
        // has no closing zero; a reader that looked for one would run into the byte 0xEE behind
        // the field.
        QByteArray t(20, '\0');
        t.replace(0, int(qstrlen(text)), text);
        w.bytes(t);
        w.u8(0xEE);
    }
    const QByteArray old = w.take();
    TTrackerModel m(QRectF(0, 0, 200, 300));
    ASSERT_TRUE(m.SetDataBuffer(Bytes(old))) << m.LastError().Text.toStdString();
    ASSERT_EQ(m.ItemCount(), 2);
    EXPECT_EQ(m.GetItem(0)->Text(), u"apple"_qs);
    EXPECT_EQ(m.GetItem(1)->Text(), u"a text of twenty ch!"_qs);
    EXPECT_EQ(m.GetItem(0)->Region, QRect(5, 6, 50, 20));
    EXPECT_EQ(m.BitmapScale(), 1);
    EXPECT_EQ(m.DataHeight(), 300);
}

TEST(TrackerBuffer, RefusesDamagedBuffers)
{
    TTrackerModel m(QRectF(0, 0, 200, 300));
    Fill(m);
    const QByteArray good = m.GetDataBuffer(90);
    const auto patch = [&](int offset, std::initializer_list<std::uint8_t> bytes) { return Patched(good, offset, bytes); };
    // Reads the picture size at offset 8, low byte first. Each char goes through uint8_t before it
    // is widened, because a signed char of 0x80 or more would otherwise fill the upper bits with
    // ones.
    const std::size_t pictureSize = std::uint32_t(std::uint8_t(good[8])) | std::uint32_t(std::uint8_t(good[9])) << 8
        | std::uint32_t(std::uint8_t(good[10])) << 16 | std::uint32_t(std::uint8_t(good[11])) << 24;
    // The header is 27 bytes and the picture block follows it. There is no background block here,
    // so the items start right behind the picture.
    const int firstItem = int(27 + pictureSize);
    struct Case {
        const char* name;
        QByteArray data;
    };
    // Offsets from the start of the buffer: picture size 8, background size 12, item count 17. In
    // the picture block, width and height take 8 bytes, then the tile count, and the tile data
    // starts at 10. In an item the region takes 16 bytes before the text size. The last case
    // passes its length of 14, since its zero bytes would otherwise end the string.
    const Case cases[] = {
        { "another magic", patch(0, { 1, 2, 3, 4 }) },
        { "cut inside the header", good.left(20) },
        { "a picture block past the end", patch(8, { 0xFF, 0xFF, 0xFF, 0x7F }) },
        { "a background block past the end", patch(12, { 0xFF, 0xFF, 0xFF, 0xFF }) },
        { "more items than bytes", patch(17, { 0xFF, 0xFF }) },
        { "a text size past the end", patch(firstItem + 16, { 0xFF, 0xFF }) },
        { "a tile count the block cannot hold", patch(27 + 8, { 0xFF, 0xFF }) },
        { "a picture of impossible size", patch(27, { 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F }) },
        { "a tile that does not decode", patch(27 + 10, { 0xAB, 0xCD, 0xEF, 0x01, 0x02 }) },
        { "the items cut short", good.chopped(3) },
        { "an older form without its picture", QByteArray("\xDB\xBE\xED\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00", 14) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTrackerModel b(QRectF(0, 0, 200, 300));
        EXPECT_FALSE(b.SetDataBuffer(Bytes(c.data)));
        // Some cases fail only after the picture or some items have been read; those parts must be
        // gone as well.
        EXPECT_EQ(b.ItemCount(), 0);
        EXPECT_EQ(b.Dib(), nullptr);
        EXPECT_NE(b.LastError().Code, TReadError::None);
    }
    EXPECT_FALSE(m.SetDataBuffer({})) << "nothing only clears";
    EXPECT_EQ(m.ItemCount(), 0);
    EXPECT_TRUE(m.GetDataBuffer(90).isEmpty()) << "no picture, no buffer";
}

TEST(TrackerBuffer, ADamagedMemoDoesNotLoad)
{
    TTrackerModel source(QRectF(0, 0, 200, 300));
    Fill(source);
    const QByteArray good = source.GetDataBuffer(90);
    // Only tile data is overwritten, so header, sizes and items still look right and the damage
    // shows when the picture is decoded.
    const QByteArray damaged = Patched(good, 27 + 10, { 0xAB, 0xCD, 0xEF, 0x01, 0x02 });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftMemo, u"Data", 0, 0);
    // The fields' positions are settled after the last Add and before the structure is moved into
    // the new table.
    structure->UpdatePosition();
    {
        auto t = TODFFile::CreateNew(dir.filePath(u"units.odf"_qs), std::move(structure));
        // Record numbers count from 1, so record 1 holds the good buffer and record 2 the damaged
        // one.
        for (const QByteArray* data : { &good, &damaged }) {
            ASSERT_TRUE(t->AppendBlank());
            ASSERT_EQ(t->SaveToMemo(u"Data", *data, msData), 0);
        }
        ASSERT_TRUE(t->Flush());
        // The archive is made after the flush, when both records are written out. The block then
        // ends, which destroys the table object before the file is opened again below.
        ASSERT_TRUE(t->CreateArchive(dir.filePath(u"units.oda"_qs)));
    }
    TODFObj table, archive;
    table.SetFilename(dir.filePath(u"units.odf"_qs));
    table.SetActive(true);
    archive.SetFilename(dir.filePath(u"units.oda"_qs));
    archive.SetActive(true);
    ASSERT_TRUE(table.Active() && archive.Active());

    struct Case {
        const char* name;
        std::function<Result<void>(TTrackerModel&, int)> load;
    };
    // Both loaders get the same signature here, so the checks below run unchanged for either way
    // of reading.
    const Case cases[] = {
        { "memo read whole", [&](TTrackerModel& m, int rec) { return m.LoadFromODFMemo(&table, u"Data"_qs, rec); } },
        { "memo read in place", [&](TTrackerModel& m, int rec) { return m.LoadFromODAMemo(&archive, u"Data"_qs, rec); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTrackerModel m(QRectF(0, 0, 200, 300));
        // The good record loads first, so the failed load has three items and a picture to clear
        // away.
        ASSERT_TRUE(c.load(m, 1)) << m.LastError().Text.toStdString();
        EXPECT_EQ(m.ItemCount(), 3);
        const Result<void> loaded = c.load(m, 2);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(m.ItemCount(), 0);
        EXPECT_EQ(m.Dib(), nullptr);
        EXPECT_NE(m.LastError().Code, TReadError::None);
    }
    TTrackerModel m(QRectF(0, 0, 200, 300));
    EXPECT_FALSE(m.LoadFromODAMemo(&table, u"Data"_qs, 1)) << "in place only from a packed table";
    EXPECT_FALSE(m.LoadFromODFMemo(nullptr, u"Data"_qs, 1));
}

TEST(TrackerItem, ExtendedTextSyntax)
{
    struct Case {
        const char* value;
        const char16_t* text;
        const char16_t* lead;
        const char16_t* extent;
        const char16_t* answers;
        int alignment;
        bool editable;
    };
    // The text between two # is the word, with what stands around it as lead and extent; with a
    // single # there is no lead. After = come further answers, stored with a closing backslash. A
    // number after | sets the alignment, and a second | makes the item read-only. The number may
    // stand before the answers too, as in "x|2=late". The lead keeps its space before the word,
    // while the extent loses the one after it.
    const Case cases[] = {
        { "house =home|2", u"house", u"", u"", u"home\\", 2, true },
        { "house=home|2", u"house", u"", u"", u"home\\", 2, true },
        { "cat||", u"cat", u"", u"", u"", 0, false },
        { "a #word# b", u"word", u"a ", u"b", u"", 0, true },
        { "word# after", u"word", u"", u"after", u"", 0, true },
        { "x|2=late", u"x", u"", u"", u"late\\", 2, true },
        { "plain|", u"plain", u"", u"", u"", 0, true },
        { "  spaced  ", u"spaced", u"", u"", u"", 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TTrackerItem item(true);
        item.SetText(QString::fromLatin1(c.value));
        EXPECT_EQ(item.Text(), QString::fromUtf16(c.text));
        EXPECT_EQ(item.LeadingText(), QString::fromUtf16(c.lead));
        EXPECT_EQ(item.ExtentText(), QString::fromUtf16(c.extent));
        EXPECT_EQ(item.Answers(), QString::fromUtf16(c.answers));
        EXPECT_EQ(item.Alignment(), c.alignment);
        EXPECT_EQ(item.Editable(), c.editable);
    }
    TTrackerItem plain;
    plain.SetText(u"a #b# c=d"_qs);
    EXPECT_EQ(plain.Text(), u"a #b# c=d"_qs) << "without UseExtentText the text is taken as it is";
}

TEST(TrackerItem, ChecksWholeAnswers)
{
    TTrackerItem item(true);
    item.SetText(u"New  York=big apple|2"_qs);
    struct Case {
        const char* typed;
        bool right;
    };
    // Case does not matter, but the whole answer must match. "apple" and "ig apple" are tails of
    // an accepted answer, so a search for the typed text inside the answer list would wrongly take
    // them.
    const Case cases[] = { { "new  york", true }, { "NEW  YORK", true }, { "big apple", true }, { "BIG APPLE", true },
        { "apple", false }, { "ig apple", false }, { "york", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case needs a new item: after one right answer Check keeps returning true, as the
        // end of this test shows.
        TTrackerItem fresh(true);
        fresh.SetText(u"New  York=big apple|2"_qs);
        EXPECT_EQ(fresh.Check(QString::fromLatin1(c.typed)), c.right);
    }
    EXPECT_TRUE(item.Check(u"big apple"_qs));
    EXPECT_TRUE(item.Check(u"wrong"_qs)) << "a shown text stays shown";
}

TEST(TrackerModel, SentencesAndSelText)
{
    TTrackerModel m(QRectF(0, 0, 200, 300));
    Fill(m);
    // These become items 3 to 5. Item 3 repeats the range of item 0 under another prefix, and item
    // 5 has a range with no decimal start.
    m.AddItem(QRect(10, 1200, 50, 20), u"b:100-200"_qs);
    m.AddItem(QRect(10, 600, 50, 20), u"c:50-60"_qs);
    m.AddItem(QRect(10, 650, 50, 20), u"d:x-60"_qs);
    // Besides building the list, this rewrites the item texts: "1:100-200" becomes
    // "0:0000100-0000200". SetSelText below searches for that form, so this call has to come
    // first. The zeros in front also make sorting as text agree with sorting by number.
    auto sentences = m.GetSentences();
    ASSERT_EQ(sentences->Count(), 2) << "a repeated range counts once; a range that is not decimal is skipped";
    EXPECT_EQ(sentences->Items(0)->Content, u"0:0000050-0000060"_qs) << "sorted as text";
    EXPECT_EQ(sentences->Items(1)->WaveStart, 100u);
    EXPECT_EQ(m.GetItem(0)->Text(), u"0:0000100-0000200"_qs);
    EXPECT_EQ(m.GetItem(5)->Text(), u"d:x-60"_qs);
    m.ShowHotRegion = true;
    m.SetSelText(u"0:0000100-0000200"_qs);
    EXPECT_EQ(m.SelItem(), m.GetItem(3)) << "the last of them is selected";
    // The union runs from 20 to 1220, taller than the view, so its lower end is brought in with 8
    // units to spare: 1220 - 300 + 8 = 928.
    EXPECT_EQ(m.Offset(), 1200 + 20 - 300 + 8) << "their union is scrolled into view";
    m.SetSelText(u"0:0000050-0000060"_qs);
    // The item from 600 to 620 lies above the view at 928, so the view moves up until the item's
    // top is its first line.
    EXPECT_EQ(m.Offset(), 600);
    m.SetSelText(QString());
    EXPECT_EQ(m.SelItem(), nullptr);
}

TEST(TrackerModel, HotRegionsAreOneOutline)
{
    TTrackerModel m(QRectF(0, 0, 200, 300));
    TDibObject dib;
    QImage white(200, 300, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    dib.AssignBitmap(white);
    m.SetImage(dib);
    // The two items overlap from 60 to 80 across and 40 to 60 down. They share a text, so
    // selecting one makes both hot.
    m.AddItem(QRect(20, 20, 60, 40), u"w"_qs);
    m.AddItem(QRect(60, 40, 60, 40), u"w"_qs);
    m.ShowHotRegion = true;
    m.HotLineWidth = 2;
    m.SetSelItem(m.GetItem(0));
    // At scale 1 a unit is one pixel, so the points checked below can be read straight from the
    // item rectangles.
    m.DibCanvas()->SetScaleFactor(1);
    m.PrepareContext();
    const auto draw = [&] {
        TDibCanvas& dc = *m.DibCanvas();
        dc.BeginScene();
        dc.Clear();
        m.DrawControl(dc);
        dc.EndScene();
        // A copy, because the canvas draws the next shot into its own bitmap.
        return dc.Bitmap()->copy();
    };
    QImage shot = draw();
    SaveShot(shot, u"tracker-hot-frame"_qs);
    EXPECT_EQ(QColor(shot.pixel(50, 20)).red(), 255) << "the outline's top edge";
    EXPECT_EQ(QColor(shot.pixel(50, 20)).green(), 0);
    // This point is on the right edge of the first item but inside the second, so a line would
    // show here if each item had its own frame.
    EXPECT_EQ(QColor(shot.pixel(80, 41)).green(), 255) << "no line inside the union";
    m.HotType = TTrackerRegionType::hrFill;
    shot = draw();
    // The point lies in the overlap, on a white picture, so any colour laid over it lowers green
    // from 255.
    EXPECT_LT(QColor(shot.pixel(70, 50)).green(), 255) << "filled over the picture";
    EXPECT_EQ(QColor(shot.pixel(150, 150)).green(), 255);
    m.HotType = TTrackerRegionType::hrBar;
    shot = draw();
    EXPECT_EQ(QColor(shot.pixel(70, 50)).green(), 255) << "under an opaque picture";
}

using TrackerOnForm = ExerciseOnForm<TTrackerControl>;

TEST_F(TrackerOnForm, TouchesScrollAndTyping)
{
    TTrackerModel m(QRectF(0, 0, 200, 300));
    Fill(m, u"typed"_qs);
    // Set before the load, so that the texts are read with the extended syntax.
    Control->TrackerModel()->SetUseExtentText(true);
    ASSERT_TRUE(Control->SetDataBuffer(Bytes(m.GetDataBuffer(90))));
    QStringList touched;
    Control->OnHottrack = [&](QObject*, const QRect&, const QString& id) { touched << id; };
    Tap(QPointF(90, 30));
    EXPECT_EQ(touched, QStringList({ u"word"_qs }));
    Press(QPointF(90, 130));
    MoveTo(QPointF(90, 100));
    MoveTo(QPointF(90, 80));
    Release(QPointF(90, 80));
    EXPECT_EQ(touched.size(), 1) << "a drag to scroll reports no touch";

    QWheelEvent wheel(QPointF(50, 50), Control->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // The drag has moved the view, so it goes back to 0 and the 12 below is the wheel's share
    // alone.
    Control->SetOrigin(QPointF(0, 0));
    QApplication::sendEvent(Control, &wheel);
    EXPECT_EQ(Control->TrackerModel()->Offset(), 12);
    Control->SetOrigin(QPointF(0, 0));

    Control->MouseDownHottrack = true;
    Press(QPointF(90, 30));
    Release(QPointF(90, 30));
    EXPECT_EQ(touched.size(), 2) << "reported at the press, not again at the release";
    Control->MouseDownHottrack = false;

    Control->SetEditMode(true);
    ASSERT_NE(Control->EditBox(), nullptr);
    Shot(u"tracker-edit"_qs);
    // The tap goes 2 units inside the right edge of item 2. The check makes sure that this edge
    // lies beyond item 0, so the tap cannot land there.
    const QRectF box = Control->GetItem(2)->DrawRegion();
    ASSERT_GT(box.right() - 2, Control->GetItem(0)->DrawRegion().right());
    Tap(QPointF(box.right() - 2, box.center().y()));
    EXPECT_TRUE(Control->EditBox()->isVisible());
    EXPECT_EQ(Control->TrackerModel()->CurrentEditItem(), Control->GetItem(2));
    QString done;
    Control->OnEditDone = [&](QObject*, const QString& id) { done = id; };
    QTest::keyClicks(Control->EditBox(), u"wrd"_qs);
    QTest::keyClick(Control->EditBox(), Qt::Key_Return);
    EXPECT_TRUE(done.isEmpty()) << "a wrong answer leaves the box open";
    EXPECT_TRUE(Control->EditBox()->isVisible());
    // The typed case differs on purpose: the answer is accepted, and OnEditDone reports the item's
    // own text, "word", not what was typed.
    Control->EditBox()->SetText(u"WORD"_qs);
    QTest::keyClick(Control->EditBox(), Qt::Key_Return);
    EXPECT_EQ(done, u"word"_qs);
    EXPECT_FALSE(Control->EditBox()->isVisible());
    EXPECT_TRUE(Control->GetItem(2)->ShowText());
    Control->SetEditMode(false);
    TClock::Advance(10);
}

TEST_F(TrackerOnForm, ViewScales)
{
    TTrackerModel m(QRectF(0, 0, 200, 300));
    TDibObject dib;
    dib.AssignBitmap(Bands(800, 1500));
    m.SetImage(dib);
    // The buffer is taken before the next SetImage replaces the picture, so one model can supply
    // both widths. It has no items, and such a buffer must load too.
    const QByteArray wide = m.GetDataBuffer(80);
    dib.AssignBitmap(Bands(200, 1500));
    m.SetImage(dib);
    const QByteArray narrow = m.GetDataBuffer(80);
    struct Case {
        const char* name;
        const QByteArray* data;
        bool stretch;
        float scale;
    };
    // The control is 400 wide: 400 / 800 = 0.5 shrinks the wide picture to fit. A picture of 200
    // stays at 1 unless stretching is allowed, and then gets 400 / 200 = 2.
    const Case cases[] = { { "twice as wide", &wide, false, 0.5f }, { "narrower", &narrow, false, 1.0f },
        { "narrower, stretched", &narrow, true, 2.0f } };
    Control->AutoScale = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the load, which works out the scale.
        Control->EnableStretch = c.stretch;
        ASSERT_TRUE(Control->SetDataBuffer(Bytes(*c.data)));
        EXPECT_FLOAT_EQ(Control->ViewScale(), c.scale);
        // The model's width is in picture units: 400 / 0.5 = 800 for the wide picture and 400 / 2
        // = 200 for the stretched one.
        EXPECT_FLOAT_EQ(Control->TrackerModel()->Width(), 400 / c.scale);
    }
    Shot(u"tracker-stretched"_qs);
}

} // namespace
