/*
 * Checks the inflater from two sides: streams packed by zlib must come back byte for byte, and
 * streams written bit by bit cover what zlib does not produce, such as Deflate64 matches and
 * damaged blocks. InflateBuffer takes a whole input and fills one array, while InflateStream pulls
 * pieces from a source callback and pushes output to a sink callback. TBitWriter builds the
 * handmade streams in the bit order the format demands. The random data comes from fixed seeds, so
 * a failure repeats on the next run.
 */
#include "platform/Inflate.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

std::span<const std::byte> Bytes(const QByteArray& a)
{
    // A view without a copy: the array must stay alive and unchanged for as long as the span is
    // used.
    return std::as_bytes(std::span(a.constData(), std::size_t(a.size())));
}

// A raw deflate stream from zlib at the given level.
QByteArray ZlibDeflate(const QByteArray& data, int level)
{
    z_stream zs {};
    // The negative window size asks zlib for a raw stream, without its header and checksum, over a
    // window of 2^15 = 32768 bytes.
    deflateInit2(&zs, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst case, so the single deflate call with Z_FINISH has room for the
    // whole stream and needs no loop.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size()))) + 64, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

QByteArray RandomBytes(qsizetype n, quint32 seed)
{
    // The same seed gives the same bytes on each run.
    QRandomGenerator g(seed);
    QByteArray a(n, Qt::Uninitialized);
    for (char& c : a)
        c = char(g.generate() & 0xFF);
    return a;
}

QByteArray Text(qsizetype n)
{
    QByteArray a;
    for (int i = 0; a.size() < n; ++i)
        a += "line " + QByteArray::number(i) + " of the lesson: the quick brown fox jumps over the lazy dog\n";
    // The loop overshoots by part of a line; cutting it off gives exactly n bytes.
    a.truncate(n);
    return a;
}

// Deflate's bit order: values low bit first, Huffman codes high bit first.
class TBitWriter {
public:
    // Bit i of the value lands at the next free position of the byte. Bits(1, 1) followed by
    // Bits(2, 2) sets positions 0 and 2 and leaves 5 in FAcc.
    void Bits(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i) {
            FAcc |= ((value >> i) & 1u) << FCount;
            if (++FCount == 8)
                FlushByte();
        }
    }
    // Feeds the code to Bits one bit at a time from the top, so Code(1, 5) writes 0, 0, 0, 0, 1.
    void Code(std::uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            Bits((code >> i) & 1u, 1);
    }
    // A symbol of the fixed literal/length code.
    void Fixed(int s)
    {
        // Each range has its own first code and length. '!' is 33 and becomes 0x51 in 8 bits, 256
        // becomes seven zero bits, and 285 becomes 0xC5 in 8 bits. 286 gets a code as well, which
        // the bad-stream test uses.
        if (s < 144)
            Code(0x30 + s, 8);
        else if (s < 256)
            Code(0x190 + (s - 144), 9);
        else if (s < 280)
            Code(s - 256, 7);
        else
            Code(0xC0 + (s - 280), 8);
    }
    // Writes the last-block bit, block type 0, padding to a whole byte, then the length and its
    // complement: 11 bytes give 0x000B and 0xFFF4. The length field has 16 bits, so data may hold
    // at most 65535 bytes.
    void Stored(const QByteArray& data, bool last)
    {
        Bits(last, 1);
        Bits(0, 2);
        if (FCount)
            FlushByte();
        Bits(std::uint32_t(data.size()), 16);
        Bits(~std::uint32_t(data.size()) & 0xFFFF, 16);
        // The two 16-bit fields started on a byte boundary, so FAcc is empty here and the data can
        // be appended directly.
        Out += data;
    }
    // A partly filled last byte goes out with zeros in its unused high bits.
    QByteArray Finish()
    {
        if (FCount)
            FlushByte();
        return Out;
    }
    // Holds whole bytes only; up to 7 bits may still wait in FAcc until Finish() or a stored block
    // flushes them.
    QByteArray Out;

private:
    void FlushByte()
    {
        Out += char(FAcc);
        FAcc = 0;
        FCount = 0;
    }
    std::uint32_t FAcc { 0 };
    // Bits used in FAcc, 0 to 7 between calls: Bits flushes as soon as it reaches 8.
    int FCount { 0 };
};

TEST(Inflate, AgreesWithZlibOnPlainDeflate)
{
    struct Case {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        { "empty", QByteArray() },
        { "one byte", QByteArray("x") },
        { "text", Text(700000) },
        { "random", RandomBytes(300000, 7) },
        { "runs", QByteArray(500000, 'a') + RandomBytes(100, 3) + QByteArray(70000, '\0') },
        // Repeats at the far end of the 32 KiB window.
        { "far repeats", [] { QByteArray r = RandomBytes(32700, 9); return r + r + r; }() },
    };
    for (const Case& c : cases) {
        // Level 0 makes zlib store the data uncompressed, so the stored-block path is covered by
        // the same cases.
        for (int level : { 0, 1, 6, 9 }) {
            SCOPED_TRACE(::testing::Message() << c.name << " at level " << level);
            const QByteArray packed = ZlibDeflate(c.data, level);
            QByteArray out;
            const TInflateResult r = InflateBuffer(EInflateFormat::Deflate, Bytes(packed), out, 1 << 30);
            ASSERT_TRUE(r.Ok()) << r.Text.toStdString();
            EXPECT_EQ(out, c.data);
            EXPECT_EQ(r.Written, c.data.size());
        }
    }
}

TEST(Inflate, StreamsInSmallPiecesThroughAFullWindow)
{
    const QByteArray data = Text(2000000) + RandomBytes(400000, 1);
    const QByteArray packed = ZlibDeflate(data, 6);
    qsizetype at = 0;
    QByteArray out;
    int pieces = 0;
    const TInflateResult r = InflateStream(
        EInflateFormat::Deflate,
        [&]() -> std::span<const std::byte> {
            // Pieces of 1, 2 and 4 bytes take turns: at 0 gives 1, at 1 gives 2, at 3 gives 4, and
            // at 7 gives 1 again. Codes and extra bits thus get split between pieces. At the end
            // of packed the size is 0, and the empty span says there is no more input.
            const qsizetype n = std::min<qsizetype>(packed.size() - at, 1 + (at % 7));
            const auto piece = Bytes(packed).subspan(std::size_t(at), std::size_t(n));
            at += n;
            return piece;
        },
        [&](std::span<const std::byte> piece) {
            out.append(reinterpret_cast<const char*>(piece.data()), qsizetype(piece.size()));
            ++pieces;
            return true;
        },
        1 << 30);
    ASSERT_TRUE(r.Ok()) << r.Text.toStdString();
    EXPECT_EQ(out, data);
    // The output must arrive in several pieces, not be gathered up and delivered once at the end.
    EXPECT_GT(pieces, 2);
}

// Deflate64's own codes, hand-built: length 285 with 16 extra bits, distance codes 30 and 31.
struct TDeflate64Sample {
    QByteArray Stream;
    // What Stream must decode to, built next to it by plain byte copies.
    QByteArray Expected;
};

TDeflate64Sample LongMatches()
{
    TDeflate64Sample s;
    // The 60000 bytes of history make the longest distance used below valid. Random content makes
    // a copy from the wrong place show up.
    const QByteArray head = RandomBytes(60000, 5);
    TBitWriter w;
    w.Stored(head, false);
    s.Expected = head;
    const auto copy = [&](int length, int distance) {
        // One byte at a time, because a match may overlap its own output. The second copy takes
        // 65538 bytes from 60000 back, so its last 5538 bytes repeat what the same copy wrote
        // first.
        for (int i = 0; i < length; ++i)
            s.Expected += s.Expected[s.Expected.size() - distance];
    };
    // Marks this block as the last one of the stream.
    w.Bits(1, 1);
    w.Bits(1, 2); // fixed codes
    // Length 3 + 1000, distance 32769 + 7231 = 40000 (code 30).
    w.Fixed(285);
    w.Bits(1000, 16);
    w.Code(30, 5);
    w.Bits(7231, 14);
    copy(1003, 40000);
    // Length 3 + 65535, distance 49153 + 10847 = 60000 (code 31).
    w.Fixed(285);
    w.Bits(65535, 16);
    w.Code(31, 5);
    w.Bits(10847, 14);
    copy(65538, 60000);
    w.Fixed('!');
    s.Expected += '!';
    // The end-of-block code; without it the decoder would go on reading past the '!'.
    w.Fixed(256);
    s.Stream = w.Finish();
    return s;
}

TEST(Inflate, DecodesDeflate64sLongLengthsAndDistances)
{
    const TDeflate64Sample s = LongMatches();
    QByteArray out;
    const TInflateResult r = InflateBuffer(EInflateFormat::Deflate64, Bytes(s.Stream), out, 1 << 30);
    ASSERT_TRUE(r.Ok()) << r.Text.toStdString();
    EXPECT_EQ(out.size(), s.Expected.size());
    EXPECT_EQ(out, s.Expected);
    // Read as plain deflate, 285 is a length of 258 without extra bits, and the stream falls apart.
    EXPECT_FALSE(InflateBuffer(EInflateFormat::Deflate, Bytes(s.Stream), out, 1 << 30).Ok());
    // The failed call also has to clear what the earlier, successful one left in out.
    EXPECT_TRUE(out.isEmpty());
}

TEST(Inflate, BadStreamsEndCleanly)
{
    // Wraps a body in a final block with fixed codes. The body writes its own end code where it
    // wants one.
    const auto fixedBlock = [](const std::function<void(TBitWriter&)>& body) {
        TBitWriter w;
        w.Bits(1, 1);
        w.Bits(1, 2);
        body(w);
        return w.Finish();
    };
    const QByteArray good = ZlibDeflate(Text(100000), 9);
    struct Case {
        const char* name;
        QByteArray stream;
        EInflateFormat format;
        EInflateStatus expected;
    };
    QByteArray badNlen = good;
    // Truncated means the input ran out; BadData means bits that no valid stream holds. Byte 0x07
    // is the last-block bit followed by type 3. The cut stored block keeps 9 of its 16 bytes: the
    // header, four length bytes and "hell". The two distance rows have a single byte of output
    // behind them and ask for distances of 2 and 49153.
    const Case cases[] = {
        { "no input", QByteArray(), EInflateFormat::Deflate, EInflateStatus::Truncated },
        { "block type 3", QByteArray(1, char(0x07)), EInflateFormat::Deflate, EInflateStatus::BadData },
        { "cut short", good.left(good.size() / 2), EInflateFormat::Deflate, EInflateStatus::Truncated },
        { "end code missing", good.left(good.size() - 1), EInflateFormat::Deflate, EInflateStatus::Truncated },
        { "stored length check", [] { TBitWriter w; w.Bits(1, 1); w.Bits(0, 2); w.Bits(5, 16); w.Bits(5, 16); return w.Finish() + "hello"; }(),
            EInflateFormat::Deflate, EInflateStatus::BadData },
        { "stored block cut", [] { TBitWriter w; w.Stored("hello world", true); return w.Finish().left(9); }(),
            EInflateFormat::Deflate, EInflateStatus::Truncated },
        { "distance before the start", fixedBlock([](TBitWriter& w) { w.Fixed('a'); w.Fixed(257); w.Code(1, 5); w.Fixed(256); }),
            EInflateFormat::Deflate, EInflateStatus::BadData },
        { "distance beyond the data in Deflate64", fixedBlock([](TBitWriter& w) { w.Fixed('a'); w.Fixed(285); w.Bits(0, 16); w.Code(31, 5); w.Bits(0, 14); w.Fixed(256); }),
            EInflateFormat::Deflate64, EInflateStatus::BadData },
        { "fixed symbol 286", fixedBlock([](TBitWriter& w) { w.Fixed(286); }), EInflateFormat::Deflate, EInflateStatus::BadData },
        // A dynamic header whose code-length code is over-subscribed (every length 1).
        { "over-subscribed code lengths", [] { TBitWriter w; w.Bits(1, 1); w.Bits(2, 2); w.Bits(0, 5); w.Bits(0, 5); w.Bits(15, 4); for (int i = 0; i < 19; ++i) w.Bits(1, 3); return w.Finish(); }(),
            EInflateFormat::Deflate, EInflateStatus::BadData },
        // HLIT of 30 gives 287 literal/length codes, one more than allowed.
        { "too many length codes", [] { TBitWriter w; w.Bits(1, 1); w.Bits(2, 2); w.Bits(30, 5); w.Bits(0, 5); w.Bits(0, 4); return w.Finish(); }(),
            EInflateFormat::Deflate, EInflateStatus::BadData },
        // HDIST of 31 gives 32 distance codes: allowed in Deflate64 only.
        { "32 distance codes in Deflate", [] { TBitWriter w; w.Bits(1, 1); w.Bits(2, 2); w.Bits(0, 5); w.Bits(31, 5); w.Bits(0, 4); return w.Finish(); }(),
            EInflateFormat::Deflate, EInflateStatus::BadData },
        { "a repeat with nothing before it", [] { TBitWriter w; w.Bits(1, 1); w.Bits(2, 2); w.Bits(0, 5); w.Bits(0, 5); w.Bits(0, 4);
            // Lengths for codes 16, 17, 18, 0: 1, 0, 0, 1 - symbol 0 is "0", symbol 16 is "1".
            w.Bits(1, 3); w.Bits(0, 3); w.Bits(0, 3); w.Bits(1, 3); w.Code(1, 1); return w.Finish(); }(),
            EInflateFormat::Deflate, EInflateStatus::BadData },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out;
        const TInflateResult r = InflateBuffer(c.format, Bytes(c.stream), out, 1 << 30);
        EXPECT_EQ(r.Status, c.expected) << r.Text.toStdString();
        // Holds also for the rows that break off midway, where part of the data could already be
        // decoded.
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(Inflate, KeepsToItsLimitAndStopsWhenTheOutputRefuses)
{
    const QByteArray data(3000000, 'z');
    const QByteArray packed = ZlibDeflate(data, 9);
    QByteArray out;
    // The limit counts unpacked bytes: 1000000 is too small for the 3000000 here, while the next
    // line shows that a limit equal to the size passes.
    EXPECT_EQ(InflateBuffer(EInflateFormat::Deflate, Bytes(packed), out, 1000000).Status, EInflateStatus::TooLarge);
    EXPECT_TRUE(InflateBuffer(EInflateFormat::Deflate, Bytes(packed), out, 3000000).Ok());

    bool given = false;
    const TInflateResult r = InflateStream(
        EInflateFormat::Deflate,
        [&]() -> std::span<const std::byte> {
            // The whole stream is handed over on the first call, and an empty span ends the input
            // after that.
            if (given)
                return {};
            given = true;
            return Bytes(packed);
        },
        [](std::span<const std::byte>) { return false; }, 1 << 30);
    EXPECT_EQ(r.Status, EInflateStatus::SinkFailed);
    // Written leaves out the piece that the sink turned down.
    EXPECT_EQ(r.Written, 0);
}

} // namespace
