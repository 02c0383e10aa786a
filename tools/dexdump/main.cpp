// dexdump FILE [--png OUT]: prints a DEX image or thumbnail as lines, for people and for tests.
//
//   dex magic=56842 version=0x00030000 total=1234 kind=24 image=1000 alpha=186 header=24 frames=1
//   picture 48x32 alpha-plane=1 old=0
//   framelist width=20 height=24 count=2                 (only when a frame list was read)
//   frame N name=NAME rect=X,Y,W,H offset=X,Y origin=W,H flip=X,Y   (one per frame, N from 0)
//
// NAME has \t, \n, \r, \\ and spaces escaped (space as \s). alpha-plane tells whether any pixel is
// below full opacity. --png writes the composed picture, alpha included, as a PNG file. A file
// that is no DEX image gets one line on stderr and exit status 1; wrong arguments status 2.
#include "foundation/ByteStream.h"
#include "imaging/DexFormat.h"
#include "imaging/DibObject.h"

#include <QFile>
#include <QImageWriter>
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
    std::fprintf(stderr, "dexdump: %s\n", what.constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString pngOut;
    const qsizetype png = args.indexOf(QStringLiteral("--png"));
    if (png >= 0) {
        if (png + 1 >= args.size())
            args.clear();
        else {
            pngOut = args[png + 1];
            args.remove(png, 2);
        }
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: dexdump FILE [--png OUT]\n");
        return 2;
    }

    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly))
        return Fail("not a DEX image: " + file.errorString().toUtf8());
    const QByteArray data = file.readAll();
    TByteReader r(data);
    const auto header = ReadDexHeader(r);
    if (!header)
        return Fail("not a DEX image: " + header.error().Text.toUtf8());
    const TDexHeader& h = header.value();

    TDibObject dib(true);
    std::span<const std::byte> rest(reinterpret_cast<const std::byte*>(data.constData()), std::size_t(data.size()));
    if (!dib.LoadFromBuffer(rest)) {
        std::size_t consumed = 0;
        const auto decoded = ReadDex(std::span(rest), false, consumed);
        return Fail("not a DEX image: " + (decoded ? QByteArray("unreadable") : decoded.error().Text.toUtf8()));
    }

    std::printf("dex magic=%u version=0x%08X total=%u kind=%u image=%u alpha=%u header=%u frames=%u\n", h.Magic,
        h.Version, h.TotalSize, h.Kind, h.ImageSize, h.AlphaSize, h.HeaderSize, h.HasFrames);
    std::printf("picture %dx%d alpha-plane=%d old=%d\n", dib.Width(), dib.Height(), dib.HasAlphaChannel() ? 1 : 0,
        dib.IsOldFormat() ? 1 : 0);
    if (const TDexFrameList* list = dib.FrameList()) {
        std::printf("framelist width=%d height=%d count=%d\n", list->FWidth, list->FHeight, list->Count());
        for (int i = 0; i < list->Count(); ++i) {
            const TDexFrameItem& f = *list->Frames(i);
            std::printf("frame %d name=%s rect=%d,%d,%d,%d offset=%d,%d origin=%d,%d flip=%d,%d\n", i,
                Escaped(f.Name).constData(), f.Position.x(), f.Position.y(), f.Size.width(), f.Size.height(),
                f.Offset.x(), f.Offset.y(), f.OriginSize.width(), f.OriginSize.height(), f.flipOffset.x(),
                f.flipOffset.y());
        }
    }

    if (!pngOut.isEmpty()) {
        if (dib.IsEmpty())
            return Fail("no picture to write");
        QImageWriter writer(pngOut, "png");
        if (!writer.write(*dib.Image()))
            return Fail("cannot write " + pngOut.toUtf8() + ": " + writer.errorString().toUtf8());
    }
    return 0;
}
