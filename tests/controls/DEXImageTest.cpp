// The image list: its change message reaching subscribers, cell geometry by Scale and Count,
// drawing image n (plain, fitted, mirrored, through the drawing context), damaged "Data", and
// adding and removing cells.
#include "controls/DEXImage.h"

#include "UiTestSupport.h"

#include "imaging/DGContext.h"
#include "imaging/DexFrameList.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Red, green, blue and yellow all differ, so the colour read at a pixel tells which cell was drawn
// there.
const QColor kCells[] = { Qt::red, Qt::green, Qt::blue, Qt::yellow };

// A strip of equal cells, cell i in kCells[i], each w x h pixels.
std::unique_ptr<TDibObject> Strip(int cells, int w, int h)
{
    QImage image(cells * w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // The colours repeat after four cells, so a fifth cell would be red again and could not be
    // told from cell 0.
    for (int i = 0; i < cells; ++i)
        p.fillRect(i * w, 0, w, h, kCells[i % 4]);
    p.end();
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image);
    return dib;
}

// One picture, left half red and right half blue, top row of the right half green: every flip
// shows where it went.
std::unique_ptr<TDibObject> Halves(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    QPainter p(&image);
    p.fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
    // Painted last, over the blue: for 20 x 10 the green covers columns 10 to 19 of rows 0 to 4,
    // and blue stays visible in rows 5 to 9. Taking w - w / 2 lets the right half reach the edge
    // for an odd width too.
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.end();
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image);
    return dib;
}

// A new QImage holds undefined pixels, so the fill is needed. Alpha 0 then proves that a pixel was
// not drawn on, and a fresh canvas serves as the expected picture where nothing may be drawn.
QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Records the sender of each image message sent through the shared default manager. Messages of
// several lists end up in one vector, so the tests count them by sender address and clear the
// vector before the step they measure.
class DEXImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSubscription = TMessageManager::DefaultManager().SubscribeToMessage<TDexImageMessage>(
            [this](const void* sender, const TDexImageMessage&) { FSenders.push_back(sender); });
    }

    int MessagesFrom(const TDEXImage& list) const { return int(std::count(FSenders.begin(), FSenders.end(), &list)); }

    // Addresses for comparison only; they are not dereferenced, so an entry may outlive its list.
    std::vector<const void*> FSenders;
    // Declared after FSenders and therefore destroyed before it, as the callback writes to that
    // vector.
    TMessageSubscription FSubscription;
};

} // namespace

TEST_F(DEXImageTest, ChangesReachSubscribersWithTheListAsSender)
{
    TDEXImage list;
    TDEXImage other;
    int changed = 0;
    list.OnChanged = [&](TDEXImage* sender) {
        EXPECT_EQ(sender, &list);
        ++changed;
    };
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.IsEmpty());

    // The test keeps the strip, because it is loaded again further down.
    const auto strip = Strip(3, 10, 10);
    list.AssignDib(strip.get());
    EXPECT_EQ(MessagesFrom(list), 2) << "the bitmap's change and the list's own";
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(MessagesFrom(other), 0);

    struct Case {
        const char* name;
        std::function<void()> change;
        int messages;
        int count;
    };
    // The cases build on each other and must run in this order. Count 0 is stored as 1, so the
    // following -5 also gives 1 and is no change. Loading straight into the bitmap sends one
    // message, where AssignDib on the list sends two.
    const Case cases[] = {
        { "a new count", [&] { list.SetCount(3); }, 1, 3 },
        { "the same count", [&] { list.SetCount(3); }, 0, 3 },
        { "count 0 becomes 1", [&] { list.SetCount(0); }, 1, 1 },
        { "a negative count is 1 as well", [&] { list.SetCount(-5); }, 0, 1 },
        { "scale sends nothing", [&] { list.SetScale(2); }, 0, 1 },
        { "a picture loaded into the bitmap", [&] { list.DEXBitmap()->AssignDib(strip.get()); }, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FSenders.clear();
        c.change();
        EXPECT_EQ(MessagesFrom(list), c.messages);
        EXPECT_EQ(list.Count(), c.count);
    }
    EXPECT_EQ(list.DEXBitmap()->Scale(), 2.0f) << "the list's scale is the bitmap's";

    FSubscription.Reset();
    FSenders.clear();
    list.AssignDib(strip.get());
    EXPECT_TRUE(FSenders.empty()) << "an ended subscription hears nothing";
}

TEST_F(DEXImageTest, FramesSetTheCount)
{
    TDEXImage list;
    auto dib = Strip(4, 10, 12);
    dib->CreateFrames(4, true);
    // The frames are created before this call, since the move hands the picture over to the
    // bitmap.
    list.DEXBitmap()->SetDEX(std::move(dib));
    EXPECT_EQ(list.Count(), 4);
    FSenders.clear();
    list.SetCount(2);
    EXPECT_EQ(list.Count(), 4) << "a list of frames counts its frames";
    EXPECT_TRUE(FSenders.empty());
    // A frame is 10 x 12 pixels, so scale 2 gives 5 x 6 logical units.
    list.SetScale(2);
    EXPECT_EQ(list.Width(), 5);
    EXPECT_EQ(list.Height(), 6);
    EXPECT_FLOAT_EQ(list.FrameWidth(), 5.0f);
}

TEST_F(DEXImageTest, StripCellsFollowScaleAndCountAndImageNComesFromItsCell)
{
    TDEXImage list;
    list.SetScale(2);
    list.SetCount(4);
    // The temporary strip is destroyed at the end of this statement, so the list must not need it
    // afterwards. It is 200 pixels wide: 200 / 4 cells = 50 pixels, and 50 / scale 2 = 25 units.
    list.AssignDib(Strip(4, 50, 50).get());
    EXPECT_EQ(list.Width(), 25);
    EXPECT_EQ(list.Height(), 25);

    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        QImage canvas = Canvas(60, 60);
        QPainter p(&canvas);
        list.Draw(p, 5, 5, index, 1, 2);
        p.end();
        // 25 logical units at canvas scale 2: 50 device pixels from (10, 10).
        EXPECT_EQ(canvas.pixelColor(10, 10), kCells[index]);
        EXPECT_EQ(canvas.pixelColor(59 - 1, 59 - 1), kCells[index]);
        EXPECT_EQ(canvas.pixelColor(9, 30).alpha(), 0);
        if (index == 3)
            SaveShot(canvas, u"dex-image-3"_qs);
    }
    // Four cells make 0 to 3 the valid indices; 4 and -1 are the nearest values outside.
    QImage canvas = Canvas(60, 60);
    QPainter p(&canvas);
    list.Draw(p, 0, 0, 4);
    list.Draw(p, 0, 0, -1);
    p.end();
    EXPECT_EQ(canvas, Canvas(60, 60)) << "an index outside the list draws nothing";
}

TEST_F(DEXImageTest, DrawInRectFitsAndMirrorsInsideTheRectangle)
{
    TDEXImage list;
    list.AssignDib(Halves(20, 10).get());
    // Exactly twice the 20 x 10 picture, so fitting fills the whole rectangle: columns 100 to 139,
    // rows 40 to 59.
    const QRectF rt(100, 40, 40, 20);
    struct Case {
        const char* name;
        int flipX, flipY;
        QColor topLeft, topRight, bottomLeft;
    };
    // A flip value below 1 mirrors that axis. With both mirrored, the top left shows the picture's
    // bottom right (blue) and the bottom left shows its top right (green).
    const Case cases[] = {
        { "as it is", 1, 1, Qt::red, Qt::green, Qt::red },
        { "mirrored left to right", -1, 1, Qt::green, Qt::red, Qt::blue },
        { "0 mirrors too, upside down", 1, 0, Qt::red, Qt::blue, Qt::red },
        { "both", 0, -1, Qt::blue, Qt::red, Qt::green },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage canvas = Canvas(160, 80);
        QPainter p(&canvas);
        list.DrawInRect(p, rt, 100, 0, c.flipX, c.flipY);
        p.end();
        EXPECT_EQ(canvas.pixelColor(101, 41), c.topLeft);
        EXPECT_EQ(canvas.pixelColor(138, 41), c.topRight);
        EXPECT_EQ(canvas.pixelColor(101, 58), c.bottomLeft);
        EXPECT_EQ(canvas.pixelColor(99, 50).alpha(), 0) << "nothing outside the rectangle";
        EXPECT_EQ(canvas.pixelColor(140, 50).alpha(), 0);
        if (c.flipX < 1)
            SaveShot(canvas, u"dex-image-flipped"_qs);
    }

    // A frame placed by its offset inside a larger nominal frame is scaled with it.
    auto dib = Strip(1, 10, 10);
    // The 10 x 10 picture sits 10 pixels in from the left of a 20 x 10 frame. Doubled into the
    // rectangle it covers columns 120 to 139, which leaves column 110 empty.
    dib->AddFrameInfo(QPoint(0, 0), QPoint(10, 0), QSize(10, 10), QSize(20, 10), u"f"_qs);
    dib->SetFrameDimension(20, 10);
    list.AssignDib(dib.get());
    QImage canvas = Canvas(160, 80);
    QPainter p(&canvas);
    list.DrawInRect(p, rt, 50, 0, 1, 1);
    p.end();
    EXPECT_EQ(canvas.pixelColor(110, 50).alpha(), 0) << "the frame's empty left half";
    // Half of 255 is 127.5; the tolerance allows for rounding.
    EXPECT_NEAR(canvas.pixelColor(130, 50).alpha(), 128, 2) << "at 50 percent";
}

TEST_F(DEXImageTest, DrawExMirrorsAboutTheImageCentreAndDrawOnContextTakesCellN)
{
    TDEXImage list;
    list.AssignDib(Halves(20, 10).get());
    QImage canvas = Canvas(40, 30);
    QPainter p(&canvas);
    list.DrawEx(p, 10, 10, -1, 1, 0);
    p.end();
    // Row 19 is the bottom row of the image, where the right half is blue and not green.
    EXPECT_EQ(canvas.pixelColor(10, 19), QColor(Qt::blue)) << "the right half now on the left";
    EXPECT_EQ(canvas.pixelColor(29, 19), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(9, 15).alpha(), 0) << "in place: same rectangle";

    list.SetCount(2);
    list.AssignDib(Strip(2, 10, 10).get());
    TDGDibContext context(30, 20);
    list.DrawOnContext(&context, 5, 5, 100, 1, 1, 1);
    // The scene is ended before the context's bitmap is read.
    context.EndScene();
    const QImage& drawn = *context.Bitmap();
    EXPECT_EQ(drawn.pixelColor(5, 5), kCells[1]);
    EXPECT_EQ(drawn.pixelColor(14, 14), kCells[1]);
    EXPECT_EQ(drawn.pixelColor(15, 5).alpha(), 0);
}

TEST_F(DEXImageTest, DamagedDataLeavesTheListEmptyAndUsable)
{
    TDEXImage list;
    list.SetCount(2);
    list.AssignDib(Strip(2, 10, 10).get());
    QBuffer good;
    good.open(QIODevice::WriteOnly);
    ASSERT_TRUE(list.DEXBitmap()->WriteData(good));
    // The data is damaged twice: the last 20 bytes are cut off and one byte is inverted. left()
    // gives a separate array, so the good data stays intact for the second read.
    QByteArray bad = good.data().left(good.data().size() - 20);
    bad[30] = char(bad[30] ^ 0xFF);

    FSenders.clear();
    QBuffer damaged(&bad);
    damaged.open(QIODevice::ReadOnly);
    // A failed read also drops the picture the list held before.
    EXPECT_FALSE(list.DEXBitmap()->ReadData(damaged));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Width(), 0);
    EXPECT_EQ(MessagesFrom(list), 1) << "users learn that the images are gone";
    // Each way of drawing has to accept an empty list, with mirroring and with index 1 too.
    QImage canvas = Canvas(30, 20);
    QPainter p(&canvas);
    list.Draw(p, 0, 0, 0);
    list.DrawInRect(p, QRectF(0, 0, 20, 20), 100, 1, -1, -1);
    list.DrawEx(p, 0, 0, -1, -1, 0);
    p.end();
    EXPECT_EQ(canvas, Canvas(30, 20));
    EXPECT_TRUE(list.CreateNewBitmap().isNull());

    QByteArray bytes = good.data();
    QBuffer again(&bytes);
    again.open(QIODevice::ReadOnly);
    EXPECT_TRUE(list.DEXBitmap()->ReadData(again));
    // The strip is 20 pixels wide, so a width of 10 shows that the count of 2 outlived the failed
    // read.
    EXPECT_EQ(list.Width(), 10);
}

TEST_F(DEXImageTest, AddAndRemoveWorkAtTheRightEndOfTheStrip)
{
    TDEXImage list;
    list.SetCount(2);
    list.AssignDib(Strip(2, 20, 10).get());
    FSenders.clear();
    list.Add(nullptr);
    EXPECT_EQ(list.Count(), 2) << "nothing added, nothing counted";
    EXPECT_TRUE(FSenders.empty());

    auto blue = std::make_unique<TDibObject>();
    QImage b(20, 10, QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::blue);
    blue->AssignBitmap(b);
    list.Add(blue.get());
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Width(), 20);
    QImage canvas = Canvas(20, 10);
    QPainter p(&canvas);
    list.Draw(p, 0, 0, 2);
    p.end();
    EXPECT_EQ(canvas.pixelColor(19, 9), QColor(Qt::blue));

    // The argument is a number of cells, not an index: two of the three go from the right, and the
    // red cell 0 remains.
    list.Remove(2);
    EXPECT_EQ(list.Count(), 1);
    const QImage left = list.CreateNewBitmap();
    ASSERT_EQ(left.size(), QSize(20, 10));
    EXPECT_EQ(left.pixelColor(19, 9), kCells[0]);
    list.Remove(5);
    EXPECT_EQ(list.Count(), 1) << "never below 1";
}

namespace {

// A control holding a lent list forgets it when the list goes, and hears of it once.
TEST(WatchedImage, ForgetsAListThatIsDestroyed)
{
    QObject owner;
    TWatchedImage watched;
    int gone = 0;
    auto list = std::make_unique<TDEXImage>();
    watched.Set(&owner, list.get(), [&] { ++gone; });
    EXPECT_EQ(watched.data(), list.get());
    list.reset();
    EXPECT_EQ(watched.data(), nullptr);
    EXPECT_EQ(gone, 1);

    // Watching another list drops the first watch: its end is no news any more.
    auto first = std::make_unique<TDEXImage>();
    // Declared after gone and watched, so at the end of the test it is destroyed while both still
    // exist for its callback.
    auto second = std::make_unique<TDEXImage>();
    watched.Set(&owner, first.get(), [&] { ++gone; });
    watched.Set(&owner, second.get(), [&] { ++gone; });
    first.reset();
    EXPECT_EQ(watched.data(), second.get());
    // The 1 is still the one from the first list above.
    EXPECT_EQ(gone, 1);
}

} // namespace
