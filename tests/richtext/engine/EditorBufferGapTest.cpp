// The buffer against a plain model: a seeded walk of edits, span reads and raw-pointer writes,
// edits at the start, the end and in the middle so the gap moves every way and the capacity
// crosses its blocks in both directions.
#include "EngineTestSupport.h"

#include "richtext/engine/EditorTypes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct TModel {
    std::u16string Text;
    // One byte a character, then the terminator's and the one after it.
    std::vector<std::uint8_t> Format { 0, 0 };

    std::uint32_t Length() const { return std::uint32_t(Text.size()); }
    char16_t CharAt(std::uint32_t i) const { return i < Text.size() ? Text[i] : char16_t(0); }
    std::uint8_t FormatAt(std::uint32_t i) const
    {
        std::int64_t k = std::min(i, Length());
        while (k >= 0 && IsLineBreakChar(CharAt(std::uint32_t(k))))
            --k;
        return k < 0 ? 0 : Format[std::size_t(k)] & TEditorBuffer::FormatMask;
    }
};

class TWalk {
public:
    explicit TWalk(unsigned Seed) : FRandom(Seed) { }

    void Run(int Steps)
    {
        for (int step = 0; step < Steps; ++step) {
            SCOPED_TRACE(step);
            switch (Pick(10)) {
            case 0: case 1: case 2: Insert(); break;
            case 3: case 4: Delete(); break;
            case 5: OpenAndWriteRaw(); break;
            case 6: WriteRaw(); break;
            case 7: SetByte(); break;
            default: ReadSpan(); break;
            }
            CheckPoints();
            if (step % 50 == 0)
                CheckWhole();
            if (::testing::Test::HasFailure())
                return;
        }
        CheckWhole();
    }

private:
    std::uint32_t Pick(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(FRandom); }
    // The start, the end or anywhere: the gap goes to both ends as often as inside.
    std::uint32_t Place(std::uint32_t length)
    {
        switch (Pick(3)) {
        case 0: return 0;
        case 1: return length;
        default: return Pick(length + 1);
        }
    }
    char16_t Char()
    {
        static constexpr char16_t kChars[] = u"abcdefgh \r\n\x01\u1EA1";
        return kChars[Pick(std::size(kChars) - 1)];
    }
    std::u16string Chars(std::uint32_t n)
    {
        std::u16string s;
        for (std::uint32_t i = 0; i < n; ++i)
            s += Char();
        return s;
    }

    void Insert()
    {
        const std::uint32_t at = Place(M.Length());
        // Now and then a run long enough to need a new block.
        const std::u16string s = Chars(Pick(8) == 0 ? 300 + Pick(700) : 1 + Pick(30));
        const auto byte = std::uint8_t(Pick(256));
        ASSERT_TRUE(B.InsertChar(QStringView(s), byte, at));
        M.Text.insert(at, s);
        std::vector<std::uint8_t> bytes;
        for (char16_t c : s)
            bytes.push_back(c == chCR || c == chLF ? 0 : byte);
        M.Format.insert(M.Format.begin() + at, bytes.begin(), bytes.end());
    }

    void Delete()
    {
        if (M.Length() == 0)
            return;
        const std::uint32_t at = Place(M.Length() - 1);
        const std::uint32_t n = Pick(8) == 0 ? Pick(1500) : 1 + Pick(40);
        ASSERT_TRUE(B.DeleteChar(at, n));
        const std::uint32_t gone = std::min(n, M.Length() - at);
        M.Text.erase(at, gone);
        M.Format.erase(M.Format.begin() + at, M.Format.begin() + at + gone);
    }

    // A caller that opens room and fills it through the raw buffers, as a paste does.
    void OpenAndWriteRaw()
    {
        const std::uint32_t at = Place(M.Length());
        const std::uint32_t n = 1 + Pick(20);
        ASSERT_TRUE(B.InsertBuffer(at, n));
        for (std::uint32_t i = 0; i < n; ++i)
            EXPECT_EQ(B.CharAt(at + i), 0) << "opened room reads as zeros";
        char16_t* text = B.TextBuffer();
        std::uint8_t* formats = B.FormatBuffer();
        const std::u16string s = Chars(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            text[at + i] = s[i];
            formats[at + i] = std::uint8_t(Pick(256));
        }
        M.Text.insert(at, s);
        M.Format.insert(M.Format.begin() + at, formats + at, formats + at + n);
    }

    void WriteRaw()
    {
        // The characters, or the last paragraph's two bytes behind the terminator.
        const std::uint32_t at = Pick(M.Length() + 2);
        const auto byte = std::uint8_t(Pick(256));
        B.FormatBuffer()[at] = byte;
        M.Format[at] = byte;
        if (at < M.Length()) {
            const char16_t c = Char();
            B.TextBuffer()[at] = c;
            M.Text[at] = c;
        }
    }

    void SetByte()
    {
        const std::uint32_t at = Pick(M.Length() + 2);
        const auto byte = std::uint8_t(Pick(256));
        B.SetFormatByte(at, byte);
        M.Format[at] = byte;
    }

    void ReadSpan()
    {
        const std::uint32_t content = M.Length() + 2;
        const std::uint32_t from = Pick(content + 1);
        const std::uint32_t n = Pick(content - from + 1);
        const TEditorBuffer::TSpan span = B.Span(from, n);
        for (std::uint32_t i = 0; i < n; ++i) {
            ASSERT_EQ(span.Text[i], M.CharAt(from + i)) << "text at " << from + i;
            ASSERT_EQ(span.Format[i], M.Format[from + i]) << "format at " << from + i;
        }
        const QStringView text = B.TextSpan(from, n);
        EXPECT_EQ(text.toString(), QString::fromStdU16String(M.Text.substr(std::min(from, M.Length()), n)));
    }

    void CheckPoints()
    {
        ASSERT_EQ(B.TextLength(), M.Length());
        ASSERT_GE(B.Capacity(), M.Length() + 2);
        for (int k = 0; k < 8; ++k) {
            const std::uint32_t at = Pick(M.Length() + 4);
            ASSERT_EQ(B.CharAt(at), M.CharAt(at)) << "CharAt " << at;
            if (at < M.Length() + 2)
                ASSERT_EQ(B.FormatByte(at), M.Format[at]) << "FormatByte " << at;
            else
                ASSERT_EQ(B.FormatByte(at), 0) << "FormatByte " << at;
            ASSERT_EQ(B.FormatAt(at), M.FormatAt(at)) << "FormatAt " << at;
        }
        EXPECT_EQ(B.CharAt(B.Capacity()), 0);
        EXPECT_EQ(B.FormatByte(B.Capacity() + 7), 0);
    }

    // The raw buffers as a plain array: the text, its bytes, then zeros to the capacity.
    void CheckWhole()
    {
        EXPECT_EQ(B.Text().toString(), QString::fromStdU16String(M.Text));
        const char16_t* text = B.TextBuffer();
        const std::uint8_t* formats = B.FormatBuffer();
        std::uint32_t wrong = 0;
        for (std::uint32_t i = 0; i < B.Capacity(); ++i) {
            const std::uint8_t f = i < M.Length() + 2 ? M.Format[i] : 0;
            wrong += text[i] != M.CharAt(i) || formats[i] != f;
        }
        EXPECT_EQ(wrong, 0u) << "positions that differ from the model, of " << B.Capacity();
    }

    std::unique_ptr<TEditorInfo> FDoc = NewDocument();
    TEditorBuffer& B = BufferOf(*FDoc);
    TModel M;
    std::mt19937 FRandom;
};

TEST(EditorBufferGap, ASeededWalkMatchesAPlainModel)
{
    for (unsigned seed : { 1u, 24u, 2026u }) {
        SCOPED_TRACE(seed);
        TWalk(seed).Run(3000);
    }
}

TEST(EditorBufferGap, AnEditAfterARawReadKeepsTheWrittenText)
{
    // A raw pointer closes the gap; the next edit opens it again without losing what was written.
    auto doc = NewDocument();
    TEditorBuffer& b = BufferOf(*doc);
    SetText(*doc, u"hello world");
    ASSERT_TRUE(b.InsertChar(u"X", 3, 5));
    b.TextBuffer()[0] = u'H';
    b.FormatBuffer()[0] = 9;
    ASSERT_TRUE(b.InsertChar(u"Y", 4, 2));
    EXPECT_EQ(b.Text().toString(), QStringLiteral("HeYlloX world"));
    EXPECT_EQ(b.FormatByte(0), 9);
    EXPECT_EQ(b.FormatByte(2), 4);
    EXPECT_EQ(b.FormatByte(6), 3);
    // Text a raw writer puts behind the terminator counts once the length is read again.
    char16_t* text = b.TextBuffer();
    text[13] = u'!';
    b.UpdateLength();
    EXPECT_EQ(b.Text().toString(), QStringLiteral("HeYlloX world!"));
}

} // namespace
