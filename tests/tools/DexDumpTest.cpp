// Runs dexdump on DEX images made here and compares what it prints.
#include "imaging/DibObject.h"

#include "ToolRunSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TRun RunDump(const QStringList& args)
{
    return RunTool(QStringLiteral(DEXDUMP_PATH), args);
}

// The first column is fully transparent, which gives the DEX file an alpha plane to store.
// Premultiplying turns that column's colours to zero, so pictures are compared in this format,
// where colour hidden under zero alpha cannot differ.
QImage Picture()
{
    QImage image(8, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgba(x * 30, y * 60, 100, x == 0 ? 0 : 255));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TEST(DexDump, PrintsHeaderPictureAndFrames)
{
    QTemporaryDir dir;
    TDibObject dib;
    dib.AssignBitmap(Picture());
    dib.SetFrameDimension(4, 4);
    // The arguments are place, offset, size and origin, as the dump shows: rect=0,0,3,4 offset=1,0
    // origin=4,4.
    dib.AddFrameInfo(QPoint(0, 0), QPoint(1, 0), QSize(3, 4), QSize(4, 4), QStringLiteral("run left"));
    dib.AddFrameInfo(QPoint(4, 0), QPoint(0, 0), QSize(4, 4), QSize(4, 4), QString());
    const QString file = dir.filePath("sprite.dex");
    ASSERT_TRUE(dib.SaveToDexFile(file, 100));
    const std::uint32_t size = dib.GetDEXSize(100);
    // The compressed length is not known beforehand, so it is worked out from the total less the
    // 24-byte header and 106 bytes more: a total of 1000 would leave 870.
    const std::uint32_t image = size - 24 - (20 + 34 + 18 + 34);

    const QString png = dir.filePath("out.png");
    const TRun run = RunDump({ file, "--png", png });
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // The whole output must match to the byte. The space in the first name is printed as \s, which
    // keeps the fields separable by spaces, and the empty second name leaves nothing after its
    // equals sign.
    EXPECT_EQ(run.Out,
        QByteArray("dex magic=56842 version=0x00030000 total=") + QByteArray::number(size)
            + " kind=32 image=" + QByteArray::number(image) + " alpha=0 header=24 frames=1\n"
            + "picture 8x4 alpha-plane=1 old=0\n"
              "framelist width=4 height=4 count=2\n"
              "frame 0 name=run\\sleft rect=0,0,3,4 offset=1,0 origin=4,4 flip=0,0\n"
              "frame 1 name= rect=4,0,4,4 offset=0,0 origin=4,4 flip=0,0\n");
    EXPECT_TRUE(run.Err.isEmpty());
    const QImage written(png);
    // At quality 100 the picture has to come back pixel for pixel.
    EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32_Premultiplied), Picture());
}

TEST(DexDump, JpegKindWithPlaneAndNoFrames)
{
    QTemporaryDir dir;
    TDibObject dib;
    dib.AssignBitmap(Picture());
    const QString file = dir.filePath("photo.dex");
    // Quality 80 instead of 100 changes the expected kind from 32 to 24 and gives the alpha plane
    // a length of its own.
    ASSERT_TRUE(dib.SaveToDexFile(file, 80));
    const TRun run = RunDump({ file });
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    const QList<QByteArray> lines = run.Out.split('\n');
    // Two lines, each ended by a newline, split into three parts, the last one empty. The
    // assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(" kind=24 ")) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(" alpha=0 "));
    EXPECT_TRUE(lines[0].endsWith(" frames=0"));
    EXPECT_EQ(lines[1], "picture 8x4 alpha-plane=1 old=0");
}

TEST(DexDump, AFileThatIsNoDexGetsOneLineAndStatusOne)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath("junk.dex"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a picture, only some text");
    // Closing writes the text out before the tool opens the file.
    junk.close();
    for (const QString& file : { junk.fileName(), dir.filePath("missing.dex") }) {
        const TRun run = RunDump({ file });
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains("not a DEX image")) << run.Err.toStdString();
    }
    EXPECT_EQ(RunDump({}).Status, 2);
    // The file is the one that gave status 1 above; with the path after --png left out, the faulty
    // command line decides the status instead.
    EXPECT_EQ(RunDump({ junk.fileName(), "--png" }).Status, 2);
}
