// Reads arbitrary bytes as a tile buffer, from memory and from a stream, draws what was read and
// writes it again. Nothing may crash, hang or read out of bounds; a set whose tiles all read
// from memory must read back from its own saved bytes with the same tiles.
#include "imaging/LargeImage.h"

#include <QBuffer>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void Draw(const TLargeImage& set)
{
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    set.Draw(p, QRectF(0, 0, 128, 64), QRectF(0, 0, 64, 64), 0.5f);
}

std::uint64_t Pixels(const TLargeImage& set)
{
    std::uint64_t n = 0;
    for (const auto& item : set.List)
        n += std::uint64_t(item->Width()) * std::uint64_t(item->Height());
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto bytes = std::as_bytes(std::span(data, size));

    TLargeImage set(1024);
    const std::uint32_t read = set.LoadFromBuffer(bytes);
    if (read > size)
        std::abort();
    Draw(set);

    QByteArray copy(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    TLargeImage streamed(1024);
    streamed.LoadFromStream(in);
    Draw(streamed);

    // Encoding is slow for large tiles; small sets are enough to check the round trip.
    if (Pixels(set) > 512 * 512)
        return 0;
    QByteArray saved(qsizetype(set.GetImageSize(100)), '\0');
    if (set.SaveToBuffer(std::as_writable_bytes(std::span(saved.data(), std::size_t(saved.size()))), 100)
        != std::uint32_t(saved.size()))
        std::abort();
    TLargeImage again(1024);
    again.LoadFromBuffer(std::as_bytes(std::span(saved.constData(), std::size_t(saved.size()))));
    bool complete = true;
    for (const auto& item : set.List)
        complete = complete && !item->Image.isNull();
    if (!complete)
        return 0;
    if (again.SubImageCount() != set.SubImageCount() || again.Width() != set.Width() || again.Height() != set.Height())
        std::abort();
    for (std::size_t i = 0; i < set.List.size(); ++i)
        if (again.List[i]->Region != set.List[i]->Region || again.List[i]->Image.size() != set.List[i]->Image.size())
            std::abort();
    return 0;
}
