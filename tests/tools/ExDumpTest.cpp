// Runs exdump on complex and tracker buffers made here, and on files that are neither.
#include "exercises/ComplexFormat.h"
#include "exercises/TrackerFormat.h"

#include "ToolRunSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TRun RunDump(const QString& file) { return RunTool(QStringLiteral(EXDUMP_PATH), { file }); }

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& data)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

std::unique_ptr<TLargeImage> Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // With tiles of 256, a 300x200 picture splits into a column 256 wide and one of 44, in a
    // single row. That is the tiles=2 expected below.
    auto picture = std::make_unique<TLargeImage>(256);
    picture->SplitFromBitmap(image);
    return picture;
}

} // namespace

TEST(ExDump, PrintsComplexAndTrackerBuffers)
{
    // The application refers to argc and argv until it is destroyed; being declared first, they
    // outlive it.
    int argc = 1;
    char name[] = "exdump_test";
    char* argv[] = { name, nullptr };
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const auto picture = Picture(300, 200);
    const std::vector<TComplexItemRecord> items = { { 1, QRect(10, 20, 30, 40), 2, QStringLiteral("go es") },
        { 10, QRect(0, 0, 5, 5), 0, QString() } };
    const QByteArray complex = exercises::WriteComplexBuffer(QStringLiteral("DejaVu Sans"), 12, 0, 1, picture.get(), items, 90);
    TRun run = RunDump(Write(dir, "a.cpx", complex));
    ASSERT_EQ(run.Status, 0) << run.Err.constData();
    const QList<QByteArray> lines = run.Out.split('\n');
    // Spaces separate the fields, so a space inside a value is printed as a backslash and an s.
    // The picture size is asked for with the same 90 that was given to WriteComplexBuffer,
    // otherwise the two could differ.
    EXPECT_EQ(lines[0], "complex magic=OrvDF total=" + QByteArray::number(complex.size()) + " picture="
            + QByteArray::number(picture->GetImageSize(90)) + " items=2 style=0 font=DejaVu\\sSans size=12 tiles=2 scale=1");
    EXPECT_EQ(lines[1], "picture 300x200 tiles=2");
    EXPECT_EQ(lines[2], "tile 0 rect=0,0,256,200");
    // QRect takes x, y, width and height, but the dump prints left, top, right and bottom: 10+30
    // gives 40 and 20+40 gives 60.
    EXPECT_EQ(lines[4], "item 0 kind=diEdit rect=10,20,40,60 data=2 text=go\\ses");
    EXPECT_EQ(lines[5], "item 1 kind=diQA rect=0,0,5,5 data=0 text=");

    const std::vector<TTrackerItemRecord> marks = { { QRect(1, 2, 3, 4), QStringLiteral("1:10-20") } };
    // The null background picture is what background-tiles=0 reports below.
    const QByteArray tracker = exercises::WriteTrackerBuffer(picture.get(), nullptr, true, 2, marks, 80);
    run = RunDump(Write(dir, "a.trk", tracker));
    ASSERT_EQ(run.Status, 0) << run.Err.constData();
    EXPECT_TRUE(run.Out.startsWith("tracker magic=15585260 total=" + QByteArray::number(tracker.size())));
    EXPECT_TRUE(run.Out.contains(" orientation=horizontal items=1 form=1 tiles=2 background-tiles=0 scale=2\n"));
    EXPECT_TRUE(run.Out.contains("\nitem 0 kind=tracker rect=1,2,4,6 data=0 text=1:10-20\n"));

    struct Case {
        const char* name;
        QByteArray data;
        const char* why;
    };
    // The cut buffers still begin with their magic, so the tool knows which format it has and
    // names it in the refusal. The plain text fails earlier, at the magic.
    const Case cases[] = { { "text.txt", "hello", "unknown magic" },
        { "cut.cpx", complex.left(40), "not a complex exercise" }, { "cut.trk", tracker.left(30), "not a tracker exercise" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run = RunDump(Write(dir, c.name, c.data));
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Err.contains(c.why)) << run.Err.constData();
    }
    EXPECT_EQ(RunTool(QStringLiteral(EXDUMP_PATH), {}).Status, 2);
}
