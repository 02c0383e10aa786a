// Reads arbitrary bytes as DEX data, from memory and from a stream, draws what was read and
// writes it again. Nothing may crash, hang or read out of bounds; the block may only move within
// the data; a picture that was read must read back from its own saved bytes with its size and
// its frames.
#include "imaging/DibObject.h"

#include <QBuffer>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void Draw(const TDibObject& dib)
{
    QImage canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    dib.Draw(p, QPointF(1, 1), 2, 0.5f);
    dib.DrawFrame(p, QPointF(0, 0), 0, 1, 1);
    dib.Draw9Patches(p, QRectF(0, 0, 30, 30), 1, 1);
    QPoint des;
    if (dib.PosInFrame(QPoint(3, 3), 0, 2, false, -1, 1, des))
        dib.AlphaAt(des.x(), des.y());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto bytes = std::as_bytes(std::span(data, size));

    TDibObject dib(true);
    std::span<const std::byte> rest = bytes;
    const bool read = dib.LoadFromBuffer(rest).ok();
    if (rest.data() < bytes.data() || rest.data() + rest.size() != bytes.data() + bytes.size())
        std::abort();
    if (!read && rest.size() != size)
        std::abort();
    if (dib.HasAlphaChannel() && dib.AlphaBuffer().size() != qsizetype(dib.Width()) * dib.Height())
        std::abort();
    Draw(dib);

    QByteArray copy(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    TDibObject streamed;
    // Read as a stream or not, a damaged picture is drawn empty; only a crash counts.
    (void)streamed.LoadFromStream(in);
    Draw(streamed);

    // Encoding is slow for large pictures; small ones are enough to check the round trip.
    if (dib.IsEmpty() || dib.Width() > 4096 || dib.Height() > 4096 || qint64(dib.Width()) * dib.Height() > 256 * 256)
        return 0;
    for (std::uint16_t quality : { 70, 100 }) {
        QByteArray saved(qsizetype(dib.GetDEXSize(quality)), '\0');
        if (dib.SaveDexToBuffer(std::as_writable_bytes(std::span(saved.data(), std::size_t(saved.size()))), quality)
            != std::uint32_t(saved.size()))
            std::abort();
        TDibObject again;
        std::span<const std::byte> back = std::as_bytes(std::span(saved.constData(), std::size_t(saved.size())));
        if (!again.LoadFromBuffer(back) || !back.empty() || again.Width() != dib.Width()
            || again.Height() != dib.Height() || again.FrameCount() != dib.FrameCount())
            std::abort();
    }
    return 0;
}
