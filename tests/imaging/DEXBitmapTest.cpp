// The DEX bitmap holder: its "Data" stream form (and damaged data), loading from packs, memo
// fields and files, Assign, Add and Reduce on the strip, and drawing frames by their pixels.
#include "imaging/DEXBitmap.h"

#include "foundation/ByteStream.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "imaging/DexFrameList.h"
#include "imaging/OrvResourceFile.h"
#include "imaging/ResourcePackWriter.h"

#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage Filled(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return image;
}

// Starts fully transparent, so an alpha of 0 after drawing means that nothing was painted there.
QImage Canvas(int w, int h) { return Filled(w, h, Qt::transparent); }

// A 20 x 10 strip: left half red, right half blue, cut into two 10 x 10 frames.
std::unique_ptr<TDibObject> TwoFrames()
{
    QImage image = Filled(20, 10, Qt::red);
    // The temporary painter is destroyed at the end of this statement, so painting is finished
    // before the image is handed on.
    QPainter(&image).fillRect(10, 0, 10, 10, Qt::blue);
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image);
    dib->CreateFrames(2, true);
    return dib;
}

std::unique_ptr<TDibObject> Plain(int w, int h, QColor c)
{
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(Filled(w, h, c));
    return dib;
}

// An empty bitmap must also report success here: it writes no bytes, and callers see an empty
// array. The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
QByteArray DataOf(const TDEXBitmap& bitmap)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(bitmap.WriteData(buffer));
    return buffer.data();
}

// The bytes are taken by value because QBuffer needs an array it may modify, even when it is only
// read.
Result<void> ReadData(TDEXBitmap& bitmap, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return bitmap.ReadData(buffer);
}

// Does nothing unless KY_TEST_SHOTS names a folder, and a failed save does not fail the test. A
// repeated name overwrites the earlier picture, so a loop that uses one name leaves its last case.
void SaveShot(const QImage& image, const char* name)
{
    const QString folder = qEnvironmentVariable("KY_TEST_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(QDir(folder).filePath(QString::fromLatin1(name) + u".png"_qs));
}

// Gives each test its own bitmap, temporary folder and count of change notifications. Tests set
// the count to 0 just before the step they measure, since filling the bitmap with SetDEX counts as
// a change too.
class DEXBitmapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A process may hold only one application object, so an existing one is reused.
        // QGuiApplication keeps references to argc and argv, which must outlive it; hence the
        // statics. The object is left alive until the process ends, for the suites that follow.
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "imaging_tests";
            static char* argv[] = { name, nullptr };
            new QGuiApplication(argc, argv);
        }
    }

    void SetUp() override
    {
        FBitmap.OnChanged = [this](TDEXBitmap* sender) {
            EXPECT_EQ(sender, &FBitmap);
            ++FChanges;
        };
    }

    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir FDir;
    TDEXBitmap FBitmap;
    int FChanges { 0 };
};

} // namespace

TEST_F(DEXBitmapTest, DataStreamKeepsPixelsAndFramesAndIsAbsentWithoutImage)
{
    EXPECT_FALSE(FBitmap.HasData());
    EXPECT_TRUE(DataOf(FBitmap).isEmpty());

    FBitmap.SetDEX(TwoFrames());
    // Setting an image notifies once, not once for dropping the old state and again for the new
    // one.
    EXPECT_EQ(FChanges, 1);
    EXPECT_EQ(FBitmap.FrameCount(), 2);
    ASSERT_TRUE(FBitmap.HasData());
    const QByteArray data = DataOf(FBitmap);

    TDEXBitmap copy;
    ASSERT_TRUE(ReadData(copy, data));
    ASSERT_NE(copy.DEX(), nullptr);
    EXPECT_EQ(*copy.DEX()->Image(), *FBitmap.DEX()->Image());
    ASSERT_EQ(copy.FrameCount(), 2);
    // The frame layout travels in the stream with the pixels: the copy was never cut itself, yet
    // its second frame starts at x = 10. Valid indices are 0 and 1, and index 2 gives null instead
    // of failing.
    EXPECT_EQ(copy.Frames(1)->Position, QPoint(10, 0));
    EXPECT_EQ(copy.Frames(1)->Size, QSize(10, 10));
    EXPECT_EQ(copy.Frames(2), nullptr);
}

// Runs five loaders over six kinds of damage and expects the same outcome from each pair: an error
// with a code and a text, an empty bitmap and one notification. A new loader or kind of damage
// needs just one more entry in its table.
TEST_F(DEXBitmapTest, EveryLoaderFailsOnDamagedDataWithAReasonAndLeavesTheBitmapEmpty)
{
    FBitmap.SetDEX(TwoFrames());
    const QByteArray good = DataOf(FBitmap);
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
    };
    const Case cases[] = {
        { "nothing", [] { return QByteArray(); } },
        { "header cut short", [&] { return good.left(10); } },
        { "image block cut short", [&] { return good.left(good.size() / 2); } },
        { "wrong magic",
            [&] {
                QByteArray b = good;
                // XOR with a nonzero value changes the byte whatever it was. Writing through b
                // detaches it from good, which the other cases still need intact.
                b[0] = char(b[0] ^ 0x55);
                return b;
            } },
        { "image block size beyond the data",
            [&] {
                QByteArray b = good;
                // 0x7FFFFFF0 stays positive as a signed 32-bit number, so a test for negative
                // sizes would not catch it; the size has to be compared with the bytes that are
                // there.
                StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + 14, 0x7FFFFFF0u);
                return b;
            } },
        { "image block not a picture",
            [&] {
                QByteArray b = good;
                // Overwrites bytes 24 to 59 at most and leaves the size field at offset 14 and the
                // total length alone, so the failure has to come from the content of the block.
                for (int i = 24; i < 60 && i < b.size(); ++i)
                    b[i] = char(0xA5);
                return b;
            } },
    };
    // One record a case, so the memo loader reads the same bytes as the stream and file ones.
    {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftWord, u"ID", 0, 0);
        s->Add(ftMemo, u"Pic", 0, 0);
        s->UpdatePosition();
        // The enclosing block ends before the same file is opened read-only below, so t is out of
        // scope by then.
        auto t = TODFFile::CreateNew(Path("damaged.odf"), std::move(s));
        for (const Case& c : cases) {
            // Each case gets a record, even the one without bytes, so that record numbers stay in
            // step with the table: case 0 is record 1, case 5 is record 6.
            ASSERT_TRUE(t->AppendBlank());
            // For the "nothing" case the memo is left unwritten, which makes the memo loader meet
            // a blank field.
            if (const QByteArray b = c.bytes(); !b.isEmpty()) {
                ASSERT_EQ(t->SaveToMemo(u"Pic", b, msData), 0);
            }
        }
    }
    auto table = TODFFile::Create(Path("damaged.odf"), odfReadOnly);
    ASSERT_EQ(table->State(), 0);
    // Both the bytes and the record number are passed to each loader. The memo loader ignores the
    // bytes and reads the record; the others do the reverse.
    struct Loader {
        const char* name;
        std::function<Result<void>(const QByteArray&, int record)> load;
    };
    const Loader loaders[] = {
        { "form data", [&](const QByteArray& b, int) { return ReadData(FBitmap, b); } },
        { "stream",
            [&](QByteArray b, int) {
                QBuffer buffer(&b);
                buffer.open(QIODevice::ReadOnly);
                return FBitmap.LoadFromStream(buffer);
            } },
        { "DEX file",
            [&](const QByteArray& b, int) {
                QFile f(Path("damaged.dex"));
                // The name is reused by every case, so the file must start empty each time. If the
                // open fails, the write is skipped and the check fails. For the "nothing" case
                // write returns 0, which equals the size.
                EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size());
                // Closing flushes the buffered bytes before the loader opens the file by name.
                f.close();
                return FBitmap.LoadFromFile(f.fileName());
            } },
        { "any file",
            [&](const QByteArray& b, int) {
                QFile f(Path("damaged-any.dex"));
                EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size());
                f.close();
                return FBitmap.LoadFromAnyFile(f.fileName());
            } },
        { "memo", [&](const QByteArray&, int record) { return FBitmap.LoadFromMemo(table.get(), record, u"Pic"_qs); } },
    };
    for (const Loader& l : loaders) {
        // Starts again for each loader and is raised before use, because records count from 1.
        int record = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << l.name << ": " << c.name);
            ++record;
            // The bitmap is filled again before each load, so finding it empty afterwards is the
            // work of the failed load and not left over from the case before. The count is reset
            // after this, as SetDEX notifies too.
            FBitmap.SetDEX(TwoFrames());
            FChanges = 0;
            const Result<void> loaded = l.load(c.bytes(), record);
            ASSERT_FALSE(loaded);
            EXPECT_NE(loaded.error().Code, TReadError::None);
            EXPECT_FALSE(loaded.error().Text.isEmpty()) << "the failure says why";
            EXPECT_TRUE(FBitmap.Empty());
            EXPECT_EQ(FBitmap.DEX(), nullptr);
            EXPECT_EQ(FChanges, 1) << "users hear that the old image is gone";
            EXPECT_EQ(FBitmap.FrameCount(), 0);
            EXPECT_EQ(FBitmap.Width(), 0);
            EXPECT_FALSE(FBitmap.HasData());
            QImage canvas = Canvas(8, 8);
            QPainter p(&canvas);
            // Both drawing calls must accept an empty bitmap and leave the canvas untouched.
            FBitmap.DrawFrame(p, 0, 0, 1, 1, 1);
            FBitmap.Draw(p, 0, 0);
            p.end();
            EXPECT_EQ(canvas, Canvas(8, 8));
        }
    }
    EXPECT_TRUE(ReadData(FBitmap, good)) << "the same bitmap takes good data afterwards";
    EXPECT_EQ(FBitmap.FrameCount(), 2);
}

TEST_F(DEXBitmapTest, LoadsFromPacksMemoFieldsAndFiles)
{
    const auto red = Plain(6, 4, Qt::red);
    TResourcePackWriter writer;
    ASSERT_TRUE(writer.SetImage(1, *red, 100));
    // A valid item of the wrong kind: it is found in the pack, but loading it as a picture has to
    // fail.
    ASSERT_TRUE(writer.SetData(2, u"notes"_qs, QByteArray("not a picture")));
    const Result<void> saved = writer.SaveToFile(Path("gui.rsf"));
    ASSERT_TRUE(saved) << saved.error().Text.toStdString();

    EXPECT_TRUE(FBitmap.LoadFromLib(Path("gui.rsf"), 1));
    EXPECT_EQ(FBitmap.DEX()->Image()->pixelColor(5, 3), QColor(Qt::red));
    TOrvResourceFile pack(Path("gui.rsf"));
    struct PackCase {
        const char* name;
        TOrvResourceFile* pack;
        int id;
        bool loads;
    };
    for (const PackCase c : { PackCase { "image", &pack, 1, true }, PackCase { "data item", &pack, 2, false },
             PackCase { "missing item", &pack, 7, false }, PackCase { "no pack", nullptr, 1, false } }) {
        SCOPED_TRACE(c.name);
        // Emptied first, so that a picture from the case before cannot pass for a successful load.
        FBitmap.Clear();
        const Result<void> loaded = FBitmap.LoadFromResource(c.pack, c.id);
        EXPECT_EQ(loaded.ok(), c.loads);
        // error() can be read after a success too, and its text is then empty.
        EXPECT_EQ(loaded.error().Text.isEmpty(), c.loads) << "a failure says why";
        EXPECT_EQ(FBitmap.Empty(), !c.loads);
    }
    EXPECT_FALSE(FBitmap.LoadFromLib(Path("missing.rsf"), 1));
    EXPECT_TRUE(FBitmap.Empty());

    // Record 1 holds a picture, record 2 nothing.
    {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftWord, u"ID", 0, 0);
        s->Add(ftMemo, u"Pic", 0, 0);
        s->UpdatePosition();
        auto t = TODFFile::CreateNew(Path("pics.odf"), std::move(s));
        ASSERT_TRUE(t->AppendBlank());
        // SaveToMemo returns 0 on success. The record appended after this one keeps its memo
        // blank.
        ASSERT_EQ(t->SaveToMemo(u"Pic", red->SaveDexToBytes(100), msData), 0);
        ASSERT_TRUE(t->AppendBlank());
    }
    auto table = TODFFile::Create(Path("pics.odf"), odfReadOnly);
    ASSERT_EQ(table->State(), 0);
    EXPECT_TRUE(FBitmap.LoadFromMemo(table.get(), 1, u"Pic"_qs));
    EXPECT_EQ(FBitmap.Width(), 6);
    EXPECT_FALSE(FBitmap.LoadFromMemo(table.get(), 2, u"Pic"_qs));
    EXPECT_TRUE(FBitmap.Empty());
    // Loads the picture again so that there is something to keep. A blank memo empties the bitmap,
    // as just seen, whereas a null table is turned away before anything changes and sends no
    // notification.
    ASSERT_TRUE(FBitmap.LoadFromMemo(table.get(), 1, u"Pic"_qs));
    FChanges = 0;
    EXPECT_FALSE(FBitmap.LoadFromMemo(nullptr, 1, u"Pic"_qs));
    EXPECT_FALSE(FBitmap.Empty()) << "no table changes nothing";
    EXPECT_EQ(FChanges, 0);

    // Saves the picture of record 1, which is still loaded because the null table left it alone.
    // The width of 6 expected for red.dex below depends on this.
    ASSERT_TRUE(FBitmap.SaveToFile(Path("red.dex")));
    ASSERT_TRUE(Filled(3, 2, Qt::green).save(Path("green.png")));
    struct FileCase {
        const char* name;
        bool any;
        const char* file;
        int width;
    };
    // The width doubles as the expected result: 0 means that the load fails. The green PNG is
    // refused by LoadFromFile but read by LoadFromAnyFile.
    for (const FileCase c :
        { FileCase { "DEX file", false, "red.dex", 6 }, FileCase { "DEX as any file", true, "red.dex", 6 },
            FileCase { "PNG as any file", true, "green.png", 3 },
            FileCase { "PNG is no DEX stream", false, "green.png", 0 }, FileCase { "missing", true, "none.png", 0 } }) {
        SCOPED_TRACE(c.name);
        FChanges = 0;
        const QString path = Path(c.file);
        EXPECT_EQ((c.any ? FBitmap.LoadFromAnyFile(path) : FBitmap.LoadFromFile(path)).ok(), c.width > 0);
        EXPECT_EQ(FBitmap.Width(), c.width);
        // Success and failure both notify once. The missing file does so even though the case
        // before it had already left the bitmap empty.
        EXPECT_EQ(FChanges, 1);
    }
}

TEST_F(DEXBitmapTest, AssignTakesOnlyAnotherBitmap)
{
    FBitmap.SetDEX(TwoFrames());
    FChanges = 0;
    // A null source is ignored, whereas an empty bitmap as source, at the end of this test,
    // empties the target.
    FBitmap.Assign(nullptr);
    EXPECT_EQ(FChanges, 0);
    EXPECT_EQ(FBitmap.FrameCount(), 2);

    TDEXBitmap other;
    other.SetDEX(Plain(5, 5, Qt::green));
    FBitmap.Assign(&other);
    EXPECT_EQ(FChanges, 1);
    ASSERT_FALSE(FBitmap.Empty());
    EXPECT_NE(FBitmap.DEX(), other.DEX()) << "a copy, not the same image";
    // The two frames held before are gone: the frame layout comes from the source, which has none.
    EXPECT_EQ(FBitmap.FrameCount(), 0);
    EXPECT_EQ(FBitmap.DEX()->Image()->pixelColor(4, 4), QColor(Qt::green));

    TDEXBitmap empty;
    FBitmap.Assign(&empty);
    EXPECT_TRUE(FBitmap.Empty());
}

TEST_F(DEXBitmapTest, AddAppendsTheWholePictureAndReduceCutsTheRightEnd)
{
    const auto blue = Plain(40, 30, Qt::blue);
    // Add does not take ownership, so the same picture can be passed again below.
    FBitmap.Add(blue.get());
    EXPECT_TRUE(FBitmap.Empty()) << "nothing to add to";

    FBitmap.SetDEX(Plain(40, 30, Qt::red));
    FChanges = 0;
    FBitmap.Add(nullptr);
    EXPECT_EQ(FChanges, 0);
    FBitmap.Add(blue.get());
    EXPECT_EQ(FChanges, 1);
    // A QImage copy keeps its own pixels, so the probes read the joined strip of 40 + 40 = 80
    // columns.
    const QImage strip = *FBitmap.DEX()->Image();
    ASSERT_EQ(strip.size(), QSize(80, 30));
    struct Probe {
        int x, y;
        QColor colour;
    };
    // The last column and row of both pictures are kept.
    for (const Probe p :
        { Probe { 0, 0, Qt::red }, Probe { 39, 29, Qt::red }, Probe { 40, 0, Qt::blue }, Probe { 79, 29, Qt::blue } }) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(strip.pixelColor(p.x, p.y), p.colour);
    }

    FBitmap.Reduce(100);
    EXPECT_EQ(FBitmap.DEX()->Width(), 80) << "narrower than the cut: unchanged";
    // Takes 40 of the 80 columns off the right end, which removes the blue picture and leaves the
    // red one whole.
    FBitmap.Reduce(40);
    ASSERT_EQ(FBitmap.DEX()->Image()->size(), QSize(40, 30));
    EXPECT_EQ(FBitmap.DEX()->Image()->pixelColor(39, 29), QColor(Qt::red));
}

TEST_F(DEXBitmapTest, DrawFramePlacesTheFrameByScaleAndOffset)
{
    auto dib = TwoFrames();
    // The offset is set before the move, after which dib is null and FBitmap owns the image.
    dib->Frames(1)->Offset = QPoint(2, 0);
    FBitmap.SetDEX(std::move(dib));
    FBitmap.SetScale(2);
    struct Case {
        const char* name;
        int index;
        QColor inside;
        QPoint probeIn, probeOut;
    };
    // Frame at (X, Y) = (3, 1) logical with Scale 1 and the bitmap's Scale 2: destination
    // (3 + offset / 2, 1) with half the frame's pixel size.
    const Case cases[] = {
        { "frame 1 moved by its offset", 1, Qt::blue, QPoint(4, 1), QPoint(3, 1) },
        { "an index outside draws frame 0", 5, Qt::red, QPoint(3, 1), QPoint(8, 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage canvas = Canvas(12, 8);
        QPainter p(&canvas);
        FBitmap.DrawFrame(p, 3, 1, c.index, 1, 1);
        p.end();
        SaveShot(canvas, "dexbitmap-frame");
        EXPECT_EQ(canvas.pixelColor(c.probeIn), c.inside);
        // The 10 x 10 frame is drawn 5 x 5. Frame 1 starts at 3 + 2 / 2 = 4 and covers x 4 to 8, y
        // 1 to 5, so the probes hit its first and last pixel, with (3, 1) just to its left. Frame
        // 0 has no offset and covers x 3 to 7, with (8, 1) just to its right.
        EXPECT_EQ(canvas.pixelColor(c.probeIn + QPoint(4, 4)), c.inside);
        EXPECT_EQ(canvas.pixelColor(c.probeOut).alpha(), 0);
    }
    // At half opacity with canvas scale 2: the frame covers (6 + 2, 2) ... 10 x 10 device pixels.
    QImage canvas = Canvas(24, 16);
    QPainter p(&canvas);
    FBitmap.DrawFrame(p, 3, 1, 1, 0.5f, 2);
    p.end();
    // The frame covers x 8 to 17 and y 2 to 11. Half of 255 is 127.5, hence the tolerance; (7, 6)
    // is just outside the left edge and (17, 11) is the last pixel inside.
    EXPECT_NEAR(canvas.pixelColor(12, 6).alpha(), 128, 2);
    EXPECT_EQ(canvas.pixelColor(7, 6).alpha(), 0);
    EXPECT_EQ(canvas.pixelColor(17, 11).alpha(), canvas.pixelColor(12, 6).alpha());
}

TEST_F(DEXBitmapTest, WithoutFramesTheWholeImageIsDrawnAtItsLogicalSize)
{
    FBitmap.SetDEX(Plain(45, 31, Qt::green));
    FBitmap.SetScale(2);
    EXPECT_EQ(FBitmap.Width(), 22) << "22.5 rounds to even";
    EXPECT_EQ(FBitmap.Height(), 16) << "15.5 rounds to even";
    // Width and Height are logical and divided by the scale, while FrameWidth stays in image
    // pixels and, without frames, is that of the whole image.
    EXPECT_EQ(FBitmap.FrameWidth(), 45);
    QImage canvas = Canvas(30, 20);
    QPainter p(&canvas);
    FBitmap.DrawFrame(p, 1, 1, 3, 1, 1);
    p.end();
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::green));
    // Drawn from (1, 1) at 22 x 16, the picture covers x 1 to 22 and y 1 to 16. This is its last
    // pixel, and (23, 17) is the first one past the corner.
    EXPECT_EQ(canvas.pixelColor(22, 16), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(23, 17).alpha(), 0);
    EXPECT_EQ(canvas.pixelColor(0, 0).alpha(), 0);
}

TEST_F(DEXBitmapTest, AlphaValueReadsThePictureAtTheScaledPoint)
{
    QImage image = Filled(10, 10, Qt::transparent);
    QPainter(&image).fillRect(4, 4, 2, 2, Qt::black);
    auto dib = std::make_unique<TDibObject>();
    dib->AssignBitmap(image);
    FBitmap.SetDEX(std::move(dib));
    FBitmap.SetScale(2);
    // The logical point is multiplied by the scale: (2, 2) reads pixel (4, 4), the first of the
    // black square. (5, 0) would be pixel (10, 0), one past the last column, and gives 0 like a
    // transparent pixel.
    EXPECT_EQ(FBitmap.AlphaValue(2, 2), 255);
    EXPECT_EQ(FBitmap.AlphaValue(0, 0), 0);
    EXPECT_EQ(FBitmap.AlphaValue(5, 0), 0) << "outside the picture";
    FBitmap.Clear();
    EXPECT_EQ(FBitmap.AlphaValue(2, 2), 0);
}
