// exdump FILE: prints an exercise buffer as lines, for people and for tests.
//
//   complex magic=OrvDF total=N picture=N items=N style=N font=NAME size=N tiles=N scale=N
//   tracker magic=15585260 total=N picture=N background=N orientation=vertical items=N form=1 tiles=N background-tiles=N scale=N
//   tracker-old magic=15580891 items=N
//   picture WxH tiles=N            (and "background WxH tiles=N" for a tracker with one)
//   tile N rect=X,Y,W,H
//   item N kind=KIND rect=LEFT,TOP,RIGHT,BOTTOM data=N text=TEXT
//
// NAME and TEXT have \t, \n, \r, \\ and spaces escaped (space as \s). A file that is no exercise
// buffer gets one line on stderr saying why and exit status 1; wrong arguments status 2.
#include "exercises/ComplexFormat.h"
#include "exercises/TrackerFormat.h"
#include "foundation/ByteStream.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

QByteArray Escaped(const QString& text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case ' ': out += "\\s"; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out;
}

int Fail(const QByteArray& what)
{
    std::fprintf(stderr, "exdump: %s\n", what.constData());
    return 1;
}

const char* ComplexKind(std::uint8_t kind)
{
    static const char* const kNames[] = { "diTrack", "diEdit", "diCheck", "diList", "diSpace", "diMulti",
        "diUnderline", "diLeftConnect", "diRightConnect", "diArranger", "diQA" };
    return kind < std::size(kNames) ? kNames[kind] : "unknown";
}

void PrintPicture(const char* what, const TLargeImage* picture)
{
    if (!picture)
        return;
    std::printf("%s %dx%d tiles=%d\n", what, picture->Width(), picture->Height(), int(picture->SubImageCount()));
    for (std::size_t i = 0; i < picture->List.size(); ++i) {
        const QRect r = picture->List[i]->Region;
        std::printf("tile %zu rect=%d,%d,%d,%d\n", i, r.x(), r.y(), r.width(), r.height());
    }
}

void PrintRegion(const QRect& r)
{
    std::printf("rect=%d,%d,%d,%d", r.left(), r.top(), exercises::RegionRight(r), exercises::RegionBottom(r));
}

int DumpComplex(std::span<const std::byte> data)
{
    auto read = exercises::ReadComplexBuffer(data);
    if (!read)
        return Fail("not a complex exercise: " + read.error().Text.toUtf8() + " (offset "
            + QByteArray::number(qlonglong(read.error().Offset)) + ")");
    const TComplexData& c = read.value();
    TByteReader head(data);
    head.skip(6);
    const std::uint32_t total = head.u32();
    std::printf("complex magic=%s total=%u picture=%u items=%zu style=%d font=%s size=%d tiles=%d scale=%d\n",
        c.OlderMagic ? "WUXDF" : "OrvDF", total, c.PictureSize, c.Items.size(), int(c.Style),
        Escaped(c.FontName).constData(), c.FontSize, int(c.TileCount), c.Scale);
    PrintPicture("picture", c.Picture.get());
    for (std::size_t i = 0; i < c.Items.size(); ++i) {
        const TComplexItemRecord& item = c.Items[i];
        std::printf("item %zu kind=%s ", i, ComplexKind(item.Kind));
        PrintRegion(item.Region);
        std::printf(" data=%d text=%s\n", item.Data, Escaped(item.Text).constData());
    }
    return 0;
}

int DumpTracker(std::span<const std::byte> data)
{
    auto read = exercises::ReadTrackerBuffer(data);
    if (!read)
        return Fail("not a tracker exercise: " + read.error().Text.toUtf8() + " (offset "
            + QByteArray::number(qlonglong(read.error().Offset)) + ")");
    const TTrackerData& t = read.value();
    if (t.OldForm) {
        std::printf("tracker-old magic=%u items=%zu\n", TrackerOldMagic, t.Items.size());
    } else {
        TByteReader head(data);
        head.skip(4);
        const std::uint32_t total = head.u32();
        std::printf("tracker magic=%u total=%u picture=%u background=%u orientation=%s items=%zu form=1 tiles=%d "
                    "background-tiles=%d scale=%d\n",
            TrackerMagic, total, t.PictureSize, t.BackgroundSize, t.Horizontal ? "horizontal" : "vertical",
            t.Items.size(), int(t.PictureTiles), int(t.BackgroundTiles), t.Scale);
    }
    PrintPicture("picture", t.Picture.get());
    PrintPicture("background", t.Background.get());
    for (std::size_t i = 0; i < t.Items.size(); ++i) {
        std::printf("item %zu kind=tracker ", i);
        PrintRegion(t.Items[i].Region);
        std::printf(" data=0 text=%s\n", Escaped(t.Items[i].Text).constData());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: exdump FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return Fail("cannot open: " + file.errorString().toUtf8());
    const QByteArray bytes = file.readAll();
    const std::span<const std::byte> data(reinterpret_cast<const std::byte*>(bytes.constData()), std::size_t(bytes.size()));
    if (bytes.startsWith("OrvDF") || bytes.startsWith("WUXDF"))
        return DumpComplex(data);
    TByteReader magic(data);
    const std::uint32_t m = magic.u32();
    if (magic.ok() && (m == TrackerMagic || m == TrackerOldMagic))
        return DumpTracker(data);
    return Fail("not an exercise buffer: unknown magic");
}
