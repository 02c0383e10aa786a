// Inflates arbitrary bytes as Deflate and as Deflate64. Whatever they hold, the inflater must end
// with a status, write no more than its limit, and agree with zlib on plain deflate.
#include "platform/Inflate.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr qint64 kLimit = 1 << 20;
    const auto input = std::as_bytes(std::span(data, size));
    QByteArray ours;
    const TInflateResult deflate = InflateBuffer(EInflateFormat::Deflate, input, ours, kLimit);
    if (ours.size() > kLimit || (!deflate.Ok() && !ours.isEmpty()))
        std::abort();
    QByteArray wide;
    const TInflateResult deflate64 = InflateBuffer(EInflateFormat::Deflate64, input, wide, kLimit);
    if (wide.size() > kLimit || (!deflate64.Ok() && !wide.isEmpty()))
        std::abort();

    // zlib's raw inflate must give the same bytes whenever it reads a complete stream in the limit.
    z_stream zs {};
    if (inflateInit2(&zs, -15) != Z_OK)
        return 0;
    std::vector<unsigned char> out(std::size_t(kLimit) + 1);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    const int rc = inflate(&zs, Z_FINISH);
    const bool zlibOk = rc == Z_STREAM_END && zs.total_out <= uLong(kLimit);
    if (zlibOk != deflate.Ok())
        std::abort();
    if (zlibOk && (qsizetype(zs.total_out) != ours.size() || std::memcmp(out.data(), ours.constData(), zs.total_out) != 0))
        std::abort();
    inflateEnd(&zs);
    return 0;
}
