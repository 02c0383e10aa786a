// Runs rsfdump on packs made here and compares what it prints and extracts.
#include "imaging/DibObject.h"
#include "imaging/ResourcePackWriter.h"

#include "ToolRunSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TRun RunDump(const QStringList& args)
{
    return RunTool(QStringLiteral(RSFDUMP_PATH), args);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing extract shows up as a failed
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RsfDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage picture(12, 7, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(10, 200, 30));
        TDibObject dib;
        dib.AssignBitmap(picture);
        FDex = dib.SaveDexToBytes(100);
        TResourcePackWriter w;
        ASSERT_TRUE(w.SetImage(1, FDex, QMargins(2, 3, 4, 5)));
        ASSERT_TRUE(w.SetData(2, QStringLiteral("buzz sound"), QByteArray("RIFF....WAVE")));
        // Number 3 is skipped so that the pack has a gap, and number 4 is given no name.
        ASSERT_TRUE(w.SetData(4, QString(), QByteArray("x")));
        FPack = FDir.filePath("KyGUI.rsf");
        const Result<void> saved = w.SaveToFile(FPack);
        ASSERT_TRUE(saved) << saved.error().Text.toStdString();
        // The size is taken from the file on disk, after the save, to compare with the size in the
        // listing.
        FSize = QFile(FPack).size();
    }

    QTemporaryDir FDir;
    QByteArray FDex;
    QString FPack;
    qint64 FSize { 0 };
};

} // namespace

TEST_F(RsfDumpTest, ListsEveryNumberWithItsKind)
{
    const TRun run = RunDump({ FPack });
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // The count is the highest number, so the gap at 3 is listed as "none". An image's size is 17
    // bytes more than the dex bytes given to SetImage, while data counts its bytes without the
    // name: "RIFF....WAVE" is 12. A missing name prints as a dash, and a space in a name is
    // escaped.
    EXPECT_EQ(run.Out, "pack id=44470 version=current count=4 size=" + QByteArray::number(FSize) + "\n"
            "1 image " + QByteArray::number(FDex.size() + 17) + " 12x7 margins=2,3,4,5\n"
            "2 data 12 buzz\\ssound\n"
            "3 none 0 -\n"
            "4 data 1 -\n");
    EXPECT_TRUE(run.Err.isEmpty());
}

TEST_F(RsfDumpTest, ExtractsImagesAsStoredAndDataWithoutName)
{
    const QString image = FDir.filePath("1.dex");
    const QString data = FDir.filePath("2.bin");
    EXPECT_EQ(RunDump({ FPack, "--extract", "1", image }).Status, 0);
    // Extraction gives back exactly the bytes that were stored, without the margins or the 17
    // extra bytes in the listed size.
    EXPECT_EQ(ReadFile(image), FDex);
    EXPECT_EQ(RunDump({ FPack, "--extract", "2", data }).Status, 0);
    EXPECT_EQ(ReadFile(data), QByteArray("RIFF....WAVE"));

    // These are the number below the first, the gap and the number past the last. Each must fail
    // with one line and leave no output file behind.
    for (const char* item : { "0", "3", "5" }) {
        SCOPED_TRACE(item);
        const TRun run = RunDump({ FPack, "--extract", item, FDir.filePath("none.bin") });
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(FDir.filePath("none.bin")));
    }
}

TEST_F(RsfDumpTest, AFileThatIsNoPackGetsOneLineAndStatusOne)
{
    const QString junk = FDir.filePath("junk.rsf");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(9100, 'j'));
    f.close();
    for (const QString& file : { junk, FDir.filePath("missing.rsf") }) {
        const TRun run = RunDump({ file });
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
        // A missing file gets the same reason as one with the wrong content.
        EXPECT_TRUE(run.Err.contains("not a resource pack")) << run.Err.toStdString();
    }
    EXPECT_EQ(RunDump({}).Status, 2);
    // An item that is not a number is a command line error with status 2, unlike a number the pack
    // does not hold, which gives 1.
    EXPECT_EQ(RunDump({ FPack, "--extract", "x", "out" }).Status, 2);
}
