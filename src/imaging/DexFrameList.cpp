#include "imaging/DexFrameList.h"

#include "foundation/ByteStream.h"
#include "foundation/StreamOps.h"
#include "imaging/DexFormat.h"
#include "platform/Rounding.h"

#include <QIODevice>

#include <algorithm>
#include <limits>

// Frame list, behind the alpha block when byte 23 of the DEX header is 1:
//
//   offset size field
//   0      4    magic 14613999 (0x00DEFDEF)
//   4      4    i32 nominal frame width
//   8      4    i32 nominal frame height
//   12     2    head size, always 20
//   14     4    size of the whole list: 20 + the frames' sizes
//   18     2    number of frames
//   20     ...  the frames, one after another
//
// One frame:
//
//   offset size field
//   0      8    Position x, y (i32 each)
//   8      8    Offset x, y
//   16     8    Size width, height
//   24     8    OriginSize width, height
//   32     2    n: bytes of the name including its zero character (2 x chars + 2), 0 when empty
//   34     n    Name in UTF-16 ending with a zero character

namespace {

constexpr std::size_t kFrameFixedSize = 34;
// The stored length n is 16 bits, so a longer name is cut to what it can describe.
constexpr qsizetype kMaxNameChars = (std::numeric_limits<std::uint16_t>::max() - 2) / 2;
// The stored count is 16 bits; frames beyond it are not written.
constexpr std::size_t kMaxFrames = std::numeric_limits<std::uint16_t>::max();

qsizetype StoredNameChars(const QString& name) { return std::min(name.size(), kMaxNameChars); }

std::int32_t WriteThrough(const auto& item, std::span<std::byte> buf)
{
    const auto size = std::size_t(item.DataSize());
    if (buf.size() < size)
        return 0;
    TByteWriter w(buf.first(size));
    item.Write(w);
    return w.ok() ? std::int32_t(size) : 0;
}

std::int32_t WriteThrough(const auto& item, QIODevice& f)
{
    TByteWriter w;
    item.Write(w);
    if (!WriteExact(f, w.data().constData(), w.data().size()))
        return 0;
    return std::int32_t(w.data().size());
}

// Reads one frame from a stream; the bytes consumed (34 + n), 0 when the stream ends first.
std::size_t ReadStreamed(TDexFrameItem& item, QIODevice& f)
{
    QByteArray bytes(qsizetype(kFrameFixedSize), Qt::Uninitialized);
    if (!ReadExact(f, bytes.data(), bytes.size()))
        return 0;
    const std::uint16_t n = LoadU16(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + 32);
    bytes.resize(qsizetype(kFrameFixedSize) + n);
    if (!ReadExact(f, bytes.data() + kFrameFixedSize, n))
        return 0;
    TByteReader r(bytes);
    return item.Read(r) ? std::size_t(bytes.size()) : 0;
}

std::size_t FramesToWrite(const TDexFrameList& list) { return std::min(list.FList.size(), kMaxFrames); }

} // namespace

std::int32_t TDexFrameItem::DataSize() const
{
    const qsizetype chars = StoredNameChars(Name);
    return std::int32_t(kFrameFixedSize) + (chars ? std::int32_t(2 * chars + 2) : 0);
}

void TDexFrameItem::CalculateFlip()
{
    // Sums of any values a file holds, in 64 bits and held inside int: a frame that far out is
    // never inside a picture anyway.
    const auto flipped = [](std::int64_t origin, std::int64_t offset, std::int64_t size) {
        return int(std::clamp<std::int64_t>(origin - offset - size, std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max()));
    };
    flipOffset = QPoint(flipped(OriginSize.width(), Offset.x(), Size.width()),
        flipped(OriginSize.height(), Offset.y(), Size.height()));
}

void TDexFrameItem::Write(TByteWriter& w) const
{
    w.i32(Position.x());
    w.i32(Position.y());
    w.i32(Offset.x());
    w.i32(Offset.y());
    w.i32(Size.width());
    w.i32(Size.height());
    w.i32(OriginSize.width());
    w.i32(OriginSize.height());
    const qsizetype chars = StoredNameChars(Name);
    w.u16(chars ? std::uint16_t(2 * chars + 2) : 0);
    for (qsizetype i = 0; i < chars; ++i)
        w.u16(Name[i].unicode());
    if (chars)
        w.u16(0);
}

Result<void> TDexFrameItem::Read(TByteReader& r)
{
    TByteReader probe = r;
    probe.skip(kFrameFixedSize - 2);
    const std::uint16_t n = probe.u16();
    if (probe.failed() || probe.remaining() < n)
        return Result<void>::Fail(TReadError::Truncated, std::int64_t(r.position()),
            QStringLiteral("the frame ends past the data"));
    const auto x = r.i32(), y = r.i32();
    const auto ox = r.i32(), oy = r.i32();
    const auto w = r.i32(), h = r.i32();
    const auto ow = r.i32(), oh = r.i32();
    r.u16();
    const auto name = r.span(n);
    Position = QPoint(x, y);
    Offset = QPoint(ox, oy);
    Size = QSize(w, h);
    OriginSize = QSize(ow, oh);
    // The name ends at its first zero character or at its stored length, whichever comes first.
    Name.clear();
    for (std::size_t i = 0; i + 1 < name.size(); i += 2) {
        const auto c = char16_t(std::uint8_t(name[i]) | (std::uint8_t(name[i + 1]) << 8));
        if (c == 0)
            break;
        Name.append(QChar(c));
    }
    CalculateFlip();
    return {};
}

std::int32_t TDexFrameItem::WriteToBuffer(std::span<std::byte> buf) const { return WriteThrough(*this, buf); }

std::int32_t TDexFrameItem::WriteToStream(QIODevice& f) const { return WriteThrough(*this, f); }

std::int32_t TDexFrameItem::ReadFromBuffer(std::span<const std::byte>& buf)
{
    TByteReader r(buf);
    if (!Read(r))
        return 0;
    buf = buf.subspan(r.position());
    return DataSize();
}

std::int32_t TDexFrameItem::ReadFromStream(QIODevice& f) { return ReadStreamed(*this, f) ? DataSize() : 0; }

TDexFrameList& TDexFrameList::operator=(const TDexFrameList& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

TDexFrameItem* TDexFrameList::Frames(int index) const
{
    if (index < 0 || std::size_t(index) >= FList.size())
        return nullptr;
    return FList[std::size_t(index)].get();
}

void TDexFrameList::AddFrameInfo(QPoint pos, QPoint ofs, QSize size, QSize originSize, const QString& name)
{
    auto item = std::make_unique<TDexFrameItem>();
    item->Position = pos;
    item->Offset = ofs;
    item->Size = size;
    item->OriginSize = originSize;
    item->Name = name;
    item->CalculateFlip();
    FList.push_back(std::move(item));
}

void TDexFrameList::Assign(const TDexFrameList& list)
{
    if (&list == this)
        return;
    Clear();
    FWidth = list.FWidth;
    FHeight = list.FHeight;
    for (const auto& f : list.FList)
        AddFrameInfo(f->Position, f->Offset, f->Size, f->OriginSize, f->Name);
}

void TDexFrameList::Scale(float scale)
{
    const auto s = [scale](int v) { return RoundHalfEven(double(v) * double(scale)); };
    for (auto& f : FList) {
        f->Position = QPoint(s(f->Position.x()), s(f->Position.y()));
        f->Offset = QPoint(s(f->Offset.x()), s(f->Offset.y()));
        f->Size = QSize(s(f->Size.width()), s(f->Size.height()));
        f->OriginSize = QSize(s(f->OriginSize.width()), s(f->OriginSize.height()));
        f->CalculateFlip();
    }
    FWidth = s(FWidth);
    FHeight = s(FHeight);
}

std::int32_t TDexFrameList::DataSize() const
{
    std::int64_t size = DexFrameListHeadSize;
    for (std::size_t i = 0; i < FramesToWrite(*this); ++i)
        size += FList[i]->DataSize();
    return std::int32_t(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
}

void TDexFrameList::Write(TByteWriter& w) const
{
    const std::size_t count = FramesToWrite(*this);
    w.u32(DexFrameListMagic);
    w.i32(FWidth);
    w.i32(FHeight);
    w.u16(DexFrameListHeadSize);
    w.u32(std::uint32_t(DataSize()));
    w.u16(std::uint16_t(count));
    for (std::size_t i = 0; i < count; ++i)
        FList[i]->Write(w);
}

std::int32_t TDexFrameList::SaveToBuffer(std::span<std::byte> buf) const { return WriteThrough(*this, buf); }

std::int32_t TDexFrameList::SaveToStream(QIODevice& f) const { return WriteThrough(*this, f); }

std::int32_t TDexFrameList::LoadFromBuffer(std::span<const std::byte>& buf)
{
    Clear();
    TByteReader r(buf);
    const std::uint32_t magic = r.u32();
    const std::int32_t w = r.i32();
    const std::int32_t h = r.i32();
    const std::uint16_t headSize = r.u16();
    r.u32(); // the stated list size; the frames themselves say how long they are
    const std::uint16_t count = r.u16();
    if (r.failed() || magic != DexFrameListMagic || headSize != DexFrameListHeadSize)
        return 0;
    FWidth = w;
    FHeight = h;
    for (std::uint16_t i = 0; i < count; ++i) {
        auto item = std::make_unique<TDexFrameItem>();
        TByteReader frame = r;
        if (!item->Read(frame))
            break; // a count longer than the data: keep the frames that are complete
        r = frame;
        FList.push_back(std::move(item));
    }
    buf = buf.subspan(r.position());
    return std::int32_t(r.position());
}

std::int32_t TDexFrameList::LoadFromStream(QIODevice& f)
{
    Clear();
    QByteArray head(DexFrameListHeadSize, Qt::Uninitialized);
    if (!ReadExact(f, head.data(), head.size()))
        return 0;
    TByteReader r(head);
    const std::uint32_t magic = r.u32();
    const std::int32_t w = r.i32();
    const std::int32_t h = r.i32();
    const std::uint16_t headSize = r.u16();
    r.u32();
    const std::uint16_t count = r.u16();
    if (magic != DexFrameListMagic || headSize != DexFrameListHeadSize)
        return 0;
    FWidth = w;
    FHeight = h;
    std::int32_t consumed = DexFrameListHeadSize;
    for (std::uint16_t i = 0; i < count; ++i) {
        auto item = std::make_unique<TDexFrameItem>();
        const std::size_t n = ReadStreamed(*item, f);
        if (!n)
            break;
        consumed += std::int32_t(n);
        FList.push_back(std::move(item));
    }
    return consumed;
}
