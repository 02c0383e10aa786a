#include "platform/Inflate.h"

#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

// The stream, as RFC 1951 lays it out, bits taken from the low end of each byte:
//   block header  1 bit BFINAL, 2 bits BTYPE (0 stored, 1 fixed codes, 2 dynamic codes, 3 bad)
//   stored        to the byte boundary, LEN (16), NLEN (16, ~LEN), LEN bytes
//   dynamic       HLIT (5) + 257, HDIST (5) + 1, HCLEN (4) + 4, HCLEN code-length lengths (3 each,
//                 in the order kClOrder), then HLIT + HDIST code lengths in the code-length code
//   data          literal/length symbols; 0..255 literals, 256 end of block, 257..285 lengths with
//                 extra bits, each length followed by a distance symbol 0..29 with extra bits
// Deflate64 differs only in a 64 KiB window, symbol 285 meaning 3 + 16 extra bits instead of 258,
// and distance symbols 30 and 31 (32769 and 49153, 14 extra bits each).

namespace {

constexpr int kMaxBits = 15;
constexpr int kLitRootBits = 10;
constexpr int kDistRootBits = 8;
constexpr int kClRootBits = 7;

// A table entry: what the code means (Kind), the bits it takes, and its value.
enum : std::uint8_t { kLiteral = 0, kBase = 1, kEnd = 2, kLink = 3, kInvalid = 4 };
struct TCode {
    std::uint16_t Value { 0 };
    std::uint8_t Bits { 0 };
    std::uint8_t Op { kInvalid << 5 }; // kind << 5 | extra bits
};
static_assert(sizeof(TCode) == 4);

constexpr std::uint8_t Op(std::uint8_t kind, std::uint8_t extra = 0)
{
    return std::uint8_t(kind << 5 | extra);
}

constexpr std::array<std::uint16_t, 29> kLengthBase { 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35,
    43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258 };
constexpr std::array<std::uint8_t, 29> kLengthExtra { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4,
    4, 4, 4, 5, 5, 5, 5, 0 };
constexpr std::array<std::uint16_t, 32> kDistBase { 1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257,
    385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153 };
constexpr std::array<std::uint8_t, 32> kDistExtra { 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9,
    10, 10, 11, 11, 12, 12, 13, 13, 14, 14 };
constexpr std::array<std::uint8_t, 19> kClOrder { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15 };

enum class ETable { CodeLengths, LitLen, Dist };

// What symbol s of a table means.
TCode SymbolCode(ETable table, EInflateFormat format, int s)
{
    TCode c;
    switch (table) {
    case ETable::CodeLengths:
        c.Op = Op(kLiteral);
        c.Value = std::uint16_t(s);
        break;
    case ETable::LitLen:
        if (s < 256) {
            c.Op = Op(kLiteral);
            c.Value = std::uint16_t(s);
        } else if (s == 256) {
            c.Op = Op(kEnd);
        } else if (s <= 285) {
            const int i = s - 257;
            if (s == 285 && format == EInflateFormat::Deflate64) {
                c.Op = Op(kBase, 16);
                c.Value = 3;
            } else {
                c.Op = Op(kBase, kLengthExtra[i]);
                c.Value = kLengthBase[i];
            }
        } // 286 and 287 stay invalid: they only have room in the fixed code
        break;
    case ETable::Dist:
        if (s < 30 || (s < 32 && format == EInflateFormat::Deflate64)) {
            c.Op = Op(kBase, kDistExtra[s]);
            c.Value = kDistBase[s];
        }
        break;
    }
    return c;
}

std::uint32_t ReverseBits(std::uint32_t code, int length)
{
    std::uint32_t r = 0;
    for (int i = 0; i < length; ++i) {
        r = (r << 1) | (code & 1);
        code >>= 1;
    }
    return r;
}

// Builds the decoding table of a canonical code from its code lengths: a root table indexed by
// rootBits bits of input, with second-level tables for the longer codes. False for a code that is
// over-subscribed, or incomplete other than a lone code of one bit (zlib's rule).
bool BuildTable(std::span<const std::uint8_t> lengths, int rootBits, ETable kind, EInflateFormat format,
    std::vector<TCode>& table)
{
    std::array<int, kMaxBits + 1> count {};
    for (const std::uint8_t len : lengths)
        ++count[len];
    count[0] = 0;
    int maxLen = 0;
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left <<= 1;
        left -= count[len];
        if (left < 0)
            return false;
        if (count[len])
            maxLen = len;
    }
    if (left > 0 && maxLen > 1)
        return false;
    if (kind == ETable::CodeLengths && left > 0)
        return false;

    std::array<std::uint32_t, kMaxBits + 2> next {};
    std::uint32_t code = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        code = (code + std::uint32_t(count[len - 1])) << 1;
        next[len] = code;
    }

    const std::uint32_t rootSize = 1u << rootBits;
    const std::uint32_t rootMask = rootSize - 1;
    // Each code's reversed bits, and the size of the second-level table under each root index.
    std::array<std::uint32_t, 320> reversed {};
    std::array<std::uint8_t, 1u << kLitRootBits> subBits {};
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const int len = lengths[s];
        if (len == 0)
            continue;
        reversed[s] = ReverseBits(next[len]++, len);
        if (len > rootBits) {
            std::uint8_t& bits = subBits[reversed[s] & rootMask];
            bits = std::max<std::uint8_t>(bits, std::uint8_t(len - rootBits));
        }
    }

    table.assign(rootSize, TCode {});
    std::array<std::uint32_t, 1u << kLitRootBits> subStart {};
    for (std::uint32_t i = 0; i < rootSize; ++i) {
        if (subBits[i] == 0)
            continue;
        subStart[i] = std::uint32_t(table.size());
        table[i] = TCode { std::uint16_t(table.size()), subBits[i], Op(kLink) };
        table.resize(table.size() + (std::size_t(1) << subBits[i]));
    }
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const int len = lengths[s];
        if (len == 0)
            continue;
        TCode c = SymbolCode(kind, format, int(s));
        const std::uint32_t rev = reversed[s];
        if (len <= rootBits) {
            c.Bits = std::uint8_t(len);
            for (std::uint32_t i = rev; i < rootSize; i += 1u << len)
                table[i] = c;
        } else {
            const std::uint32_t prefix = rev & rootMask;
            const int sub = subBits[prefix];
            c.Bits = std::uint8_t(len - rootBits);
            for (std::uint32_t i = rev >> rootBits; i < (1u << sub); i += 1u << (len - rootBits))
                table[subStart[prefix] + i] = c;
        }
    }
    return true;
}

class TInflater {
public:
    TInflater(EInflateFormat format, const TInflateInput& input, const TInflateOutput& output, qint64 maxSize)
        : FFormat(format)
        , FInput(input)
        , FOutput(output)
        , FMaxSize(maxSize)
        , FWindow(kWindowSize)
    {
    }

    TInflateResult Run();

private:
    // Kept history, and how much is decoded between two hand-overs. The slack takes one whole
    // match (at most 65538 bytes in Deflate64) and the 8-byte overrun of the match copy.
    static constexpr std::size_t kHistory = 65536;
    static constexpr std::size_t kChunk = 256 * 1024;
    static constexpr std::size_t kWindowSize = kHistory + kChunk + 65538 + 16;

    bool Fail(EInflateStatus status, const char* text)
    {
        if (FResult.Status == EInflateStatus::Ok) {
            FResult.Status = status;
            FResult.Text = QString::fromLatin1(text);
        }
        return false;
    }

    // At least 56 bits in the buffer. Past the input's end zero bytes are fed, counted, so that
    // a code read from them is caught as truncated.
    void Refill()
    {
        if (FEnd - FNext >= 8) {
            FBits |= qFromLittleEndian<quint64>(FNext) << FCount;
            FNext += (63 - FCount) >> 3;
            FCount |= 56;
            return;
        }
        while (FCount <= 56) {
            if (FNext == FEnd && !PullInput()) {
                ++FOverrun;
                FCount += 8;
                continue;
            }
            FBits |= quint64(*FNext++) << FCount;
            FCount += 8;
        }
    }
    bool PullInput()
    {
        if (FInputEnded)
            return false;
        const std::span<const std::byte> piece = FInput();
        if (piece.empty()) {
            FInputEnded = true;
            return false;
        }
        FNext = reinterpret_cast<const std::uint8_t*>(piece.data());
        FEnd = FNext + piece.size();
        return true;
    }
    // Whether bits consumed so far are all real input.
    bool InputHeld() const { return int(FCount) >= FOverrun * 8; }
    std::uint32_t Take(int n)
    {
        const std::uint32_t v = std::uint32_t(FBits & ((quint64(1) << n) - 1));
        FBits >>= n;
        FCount -= n;
        return v;
    }
    std::uint32_t ReadBits(int n)
    {
        if (int(FCount) < n)
            Refill();
        return Take(n);
    }

    bool StoredBlock();
    bool DynamicTables();
    void FixedTables();
    bool Codes();
    // Hands the decoded bytes over and slides the window once a chunk has filled.
    bool MakeRoom()
    {
        return FPos < kHistory + kChunk || Flush(true);
    }
    bool Flush(bool slide);

    EInflateFormat FFormat;
    const TInflateInput& FInput;
    const TInflateOutput& FOutput;
    qint64 FMaxSize;
    TInflateResult FResult;

    const std::uint8_t* FNext { nullptr };
    const std::uint8_t* FEnd { nullptr };
    bool FInputEnded { false };
    quint64 FBits { 0 };
    unsigned FCount { 0 };
    int FOverrun { 0 };

    std::vector<std::uint8_t> FWindow;
    std::size_t FPos { 0 };
    std::size_t FFlushed { 0 };
    // Bytes decoded before the window's start.
    qint64 FSlid { 0 };

    std::vector<TCode> FLit;
    std::vector<TCode> FDist;
    std::vector<TCode> FFixedLit;
    std::vector<TCode> FFixedDist;
    const std::vector<TCode>* FLitTable { nullptr };
    const std::vector<TCode>* FDistTable { nullptr };
};

TInflateResult TInflater::Run()
{
    bool last = false;
    while (!last) {
        Refill();
        last = Take(1) != 0;
        const std::uint32_t type = Take(2);
        if (!InputHeld()) {
            Fail(EInflateStatus::Truncated, "the data ends inside a block header");
            return FResult;
        }
        bool ok = false;
        switch (type) {
        case 0:
            ok = StoredBlock();
            break;
        case 1:
            FixedTables();
            ok = Codes();
            break;
        case 2:
            ok = DynamicTables() && Codes();
            break;
        default:
            ok = Fail(EInflateStatus::BadData, "a block of type 3");
            break;
        }
        if (!ok)
            return FResult;
    }
    Flush(false);
    return FResult;
}

bool TInflater::StoredBlock()
{
    Take(FCount & 7);
    const std::uint32_t len = ReadBits(16);
    const std::uint32_t nlen = ReadBits(16);
    if (!InputHeld())
        return Fail(EInflateStatus::Truncated, "the data ends inside a stored block's header");
    if ((len ^ 0xFFFF) != nlen)
        return Fail(EInflateStatus::BadData, "a stored block's length does not match its check");
    std::uint32_t left = len;
    // Whole bytes still in the bit buffer come first, then the input itself.
    while (left > 0 && FCount >= 8) {
        if (!InputHeld() || FCount - 8 < unsigned(FOverrun) * 8)
            return Fail(EInflateStatus::Truncated, "the data ends inside a stored block");
        if (!MakeRoom())
            return false;
        FWindow[FPos++] = std::uint8_t(Take(8));
        --left;
    }
    // The buffer is empty now, but may hold bits of bytes ahead that the copy below consumes.
    if (left > 0)
        FBits = 0;
    while (left > 0) {
        if (FNext == FEnd && !PullInput())
            return Fail(EInflateStatus::Truncated, "the data ends inside a stored block");
        if (!MakeRoom())
            return false;
        const std::size_t room = kWindowSize - 16 - FPos;
        const std::size_t n = std::min({ std::size_t(left), std::size_t(FEnd - FNext), room, kChunk });
        std::memcpy(FWindow.data() + FPos, FNext, n);
        FPos += n;
        FNext += n;
        left -= std::uint32_t(n);
    }
    return true;
}

void TInflater::FixedTables()
{
    // The fixed code is the same for every block of a stream; built on first use.
    if (FFixedLit.empty()) {
        std::array<std::uint8_t, 288> lit {};
        std::fill(lit.begin(), lit.begin() + 144, 8);
        std::fill(lit.begin() + 144, lit.begin() + 256, 9);
        std::fill(lit.begin() + 256, lit.begin() + 280, 7);
        std::fill(lit.begin() + 280, lit.end(), 8);
        std::array<std::uint8_t, 32> dist {};
        dist.fill(5);
        BuildTable(lit, kLitRootBits, ETable::LitLen, FFormat, FFixedLit);
        BuildTable(dist, kDistRootBits, ETable::Dist, FFormat, FFixedDist);
    }
    FLitTable = &FFixedLit;
    FDistTable = &FFixedDist;
}

bool TInflater::DynamicTables()
{
    Refill();
    const int nlen = int(Take(5)) + 257;
    const int ndist = int(Take(5)) + 1;
    const int ncl = int(Take(4)) + 4;
    if (nlen > 286 || (FFormat == EInflateFormat::Deflate && ndist > 30))
        return Fail(EInflateStatus::BadData, "too many length or distance symbols");
    std::array<std::uint8_t, 19> cl {};
    for (int i = 0; i < ncl; ++i)
        cl[kClOrder[std::size_t(i)]] = std::uint8_t(ReadBits(3));
    if (!InputHeld())
        return Fail(EInflateStatus::Truncated, "the data ends inside a block's code tables");
    std::vector<TCode> clTable;
    if (!BuildTable(cl, kClRootBits, ETable::CodeLengths, FFormat, clTable))
        return Fail(EInflateStatus::BadData, "a bad code-length code");

    std::array<std::uint8_t, 286 + 32> lengths {};
    const int total = nlen + ndist;
    int i = 0;
    while (i < total) {
        if (FCount < 14)
            Refill();
        const TCode c = clTable[FBits & ((1u << kClRootBits) - 1)];
        if ((c.Op >> 5) != kLiteral)
            return Fail(EInflateStatus::BadData, "a bad code-length symbol");
        Take(c.Bits);
        const int sym = c.Value;
        int repeat = 1;
        std::uint8_t value = 0;
        if (sym < 16) {
            value = std::uint8_t(sym);
        } else if (sym == 16) {
            if (i == 0)
                return Fail(EInflateStatus::BadData, "a repeat with no length before it");
            value = lengths[std::size_t(i - 1)];
            repeat = 3 + int(Take(2));
        } else if (sym == 17) {
            repeat = 3 + int(Take(3));
        } else {
            repeat = 11 + int(Take(7));
        }
        if (!InputHeld())
            return Fail(EInflateStatus::Truncated, "the data ends inside a block's code tables");
        if (i + repeat > total)
            return Fail(EInflateStatus::BadData, "code lengths repeated past their count");
        std::fill_n(lengths.begin() + i, repeat, value);
        i += repeat;
    }
    if (lengths[256] == 0)
        return Fail(EInflateStatus::BadData, "a block without an end-of-block code");
    if (!BuildTable(std::span(lengths.data(), std::size_t(nlen)), kLitRootBits, ETable::LitLen, FFormat, FLit))
        return Fail(EInflateStatus::BadData, "bad literal/length code lengths");
    if (!BuildTable(std::span(lengths.data() + nlen, std::size_t(ndist)), kDistRootBits, ETable::Dist, FFormat, FDist))
        return Fail(EInflateStatus::BadData, "bad distance code lengths");
    FLitTable = &FLit;
    FDistTable = &FDist;
    return true;
}

bool TInflater::Codes()
{
    const TCode* lit = FLitTable->data();
    const TCode* dist = FDistTable->data();
    constexpr quint64 kLitMask = (1u << kLitRootBits) - 1;
    constexpr quint64 kDistMask = (1u << kDistRootBits) - 1;
    // The hot state lives in locals: stores into the window are byte stores, which the compiler
    // must otherwise assume may change any member.
    quint64 bits = FBits;
    unsigned count = FCount;
    const std::uint8_t* next = FNext;
    const std::uint8_t* end = FEnd;
    std::uint8_t* window = FWindow.data();
    std::size_t pos = FPos;
    const auto save = [&] {
        FBits = bits;
        FCount = count;
        FNext = next;
        FEnd = end;
        FPos = pos;
    };
    const auto load = [&] {
        bits = FBits;
        count = FCount;
        next = FNext;
        end = FEnd;
        pos = FPos;
        window = FWindow.data();
    };
    const auto refill = [&] {
        if (end - next >= 8) {
            bits |= qFromLittleEndian<quint64>(next) << count;
            next += (63 - count) >> 3;
            count |= 56;
        } else {
            save();
            Refill();
            load();
        }
    };
    const auto take = [&](unsigned n) {
        const std::uint32_t v = std::uint32_t(bits & ((quint64(1) << n) - 1));
        bits >>= n;
        count -= n;
        return v;
    };
    // Whether every bit taken so far was real input.
    const auto held = [&] { return FOverrun == 0 || int(count) >= FOverrun * 8; };
    const auto fail = [&](EInflateStatus status, const char* text) {
        save();
        return Fail(status, text);
    };

    for (;;) {
        if (pos >= kHistory + kChunk) {
            save();
            if (!Flush(true))
                return false;
            load();
        }
        // A length code and its extra bits take at most 31 bits, a distance at most 29.
        if (count < 31)
            refill();
        TCode c = lit[bits & kLitMask];
        if ((c.Op >> 5) == kLink) {
            take(kLitRootBits);
            c = lit[c.Value + (bits & ((1u << c.Bits) - 1))];
        }
        take(c.Bits);
        const int kind = c.Op >> 5;
        if (kind == kLiteral) {
            window[pos++] = std::uint8_t(c.Value);
            // Runs of literals are common in binary data: a second one without a refill.
            if (count >= 15) {
                const TCode d = lit[bits & kLitMask];
                if ((d.Op >> 5) == kLiteral) {
                    take(d.Bits);
                    window[pos++] = std::uint8_t(d.Value);
                }
            }
            if (!held())
                return fail(EInflateStatus::Truncated, "the data ends inside a block");
            continue;
        }
        if (kind == kEnd) {
            if (!held())
                return fail(EInflateStatus::Truncated, "the data ends inside a block");
            save();
            return true;
        }
        if (kind != kBase)
            return fail(EInflateStatus::BadData, "a bad literal/length code");
        const std::size_t length = c.Value + take(c.Op & 31);
        if (count < 29)
            refill();
        TCode d = dist[bits & kDistMask];
        if ((d.Op >> 5) == kLink) {
            take(kDistRootBits);
            d = dist[d.Value + (bits & ((1u << d.Bits) - 1))];
        }
        take(d.Bits);
        if ((d.Op >> 5) != kBase)
            return fail(EInflateStatus::BadData, "a bad distance code");
        const std::size_t distance = d.Value + take(d.Op & 31);
        if (!held())
            return fail(EInflateStatus::Truncated, "the data ends inside a block");
        if (distance > pos)
            return fail(EInflateStatus::BadData, "a distance back past the start of the data");

        std::uint8_t* out = window + pos;
        const std::uint8_t* from = out - distance;
        if (distance >= 8) {
            // Eight bytes a step; the last step may write up to seven bytes past the match,
            // into the window's slack, which later output overwrites.
            std::uint8_t* const stop = out + length;
            while (out < stop) {
                std::memcpy(out, from, 8);
                out += 8;
                from += 8;
            }
        } else if (distance == 1) {
            std::memset(out, out[-1], length);
        } else {
            for (std::size_t i = 0; i < length; ++i)
                out[i] = from[i];
        }
        pos += length;
    }
}

bool TInflater::Flush(bool slide)
{
    if (FSlid + qint64(FPos) > FMaxSize)
        return Fail(EInflateStatus::TooLarge, "the content is larger than allowed");
    if (FPos > FFlushed) {
        const auto* from = reinterpret_cast<const std::byte*>(FWindow.data() + FFlushed);
        if (!FOutput(std::span(from, FPos - FFlushed)))
            return Fail(EInflateStatus::SinkFailed, "the output was refused");
        FResult.Written += qint64(FPos - FFlushed);
        FFlushed = FPos;
    }
    if (slide && FPos > kHistory) {
        std::memmove(FWindow.data(), FWindow.data() + FPos - kHistory, kHistory);
        FSlid += qint64(FPos - kHistory);
        FPos = FFlushed = kHistory;
    }
    return true;
}

} // namespace

TInflateResult InflateStream(EInflateFormat format, const TInflateInput& input, const TInflateOutput& output,
    qint64 maxSize)
{
    try {
        return TInflater(format, input, output, maxSize).Run();
    } catch (const std::bad_alloc&) {
        return { EInflateStatus::TooLarge, 0, QStringLiteral("out of memory") };
    }
}

TInflateResult InflateBuffer(EInflateFormat format, std::span<const std::byte> data, QByteArray& out, qint64 maxSize)
{
    out.clear();
    bool given = false;
    const TInflateInput input = [&]() -> std::span<const std::byte> {
        if (given)
            return {};
        given = true;
        return data;
    };
    const TInflateOutput output = [&](std::span<const std::byte> piece) {
        out.append(reinterpret_cast<const char*>(piece.data()), qsizetype(piece.size()));
        return true;
    };
    TInflateResult result = InflateStream(format, input, output, maxSize);
    if (!result.Ok())
        out.clear();
    return result;
}
