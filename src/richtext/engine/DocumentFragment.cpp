// A range of one document inserted into another with its formats and objects: the road by which
// a document takes a piece of another without writing format bytes of its own.
#include "richtext/engine/EditorInfo.h"

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/ParagraphItem.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Source's format indices as this document's, each looked up once.
class TFormatMap {
public:
    TFormatMap(const TEditorInfo& Source, TEditorInfo& Target)
        : FSource(Source)
        , FTarget(Target)
    {
    }

    std::uint8_t Char(std::uint8_t Byte)
    {
        const std::uint8_t i = Byte & TEditorBuffer::FormatMask;
        if (!FChars[i]) {
            const TFontItem* from = FSource.Fonts().GetFormatItem(i);
            const TFontItem* same = FTarget.Fonts().GetFormatItem(i);
            // An index beyond the source's table passes as it is: each document reads it as its
            // own last format.
            if (!from)
                FChars[i] = i;
            else if (same && same->Format() == from->Format())
                FChars[i] = i;
            else
                FChars[i] = std::uint8_t(std::max(FTarget.Fonts().SearchFont(from->Format()), 0));
        }
        // The bits above the index say how the character is marked; they stay.
        return std::uint8_t((Byte & ~TEditorBuffer::FormatMask) | *FChars[i]);
    }

    std::uint8_t Para(std::uint8_t Byte)
    {
        if (!FParas[Byte]) {
            const TParagraphItem* from = FSource.Paragraphs().GetFormatItem(Byte);
            const TParagraphItem* same = FTarget.Paragraphs().GetFormatItem(Byte);
            if (!from)
                FParas[Byte] = Byte;
            else if (same && same->Format() == from->Format())
                FParas[Byte] = Byte;
            else
                FParas[Byte] = std::uint8_t(std::max(FTarget.Paragraphs().AppendFormat(from->Format()), 0));
        }
        return *FParas[Byte];
    }

private:
    const TEditorInfo& FSource;
    TEditorInfo& FTarget;
    std::array<std::optional<std::uint8_t>, 256> FChars;
    std::array<std::optional<std::uint8_t>, 256> FParas;
};

} // namespace

std::uint32_t TEditorInfo::InsertFragment(const TEditorInfo& Source, std::uint32_t AFrom, std::uint32_t ATo,
    std::uint32_t At, TFragmentObjects Objects)
{
    if (&Source == this)
        return 0;
    const TEditorBuffer& src = Source.EditorBuffer();
    if (AFrom > ATo)
        std::swap(AFrom, ATo);
    ATo = std::min(ATo, src.TextLength());
    AFrom = std::min(AFrom, ATo);
    const std::uint32_t length = ATo - AFrom;
    if (length == 0)
        return 0;
    const bool whole = TextLength() == 0;
    TFormatMap map(Source, *this);
    // Objects and formats join this document's tables before the road writes the text, so that
    // the layout it starts finds them.
    std::vector<char16_t> text(length);
    std::vector<std::uint8_t> formats(length);
    for (std::uint32_t k = 0; k < length; ++k) {
        const std::uint32_t i = AFrom + k;
        char16_t c = src.CharAt(i);
        std::uint8_t f = src.FormatByte(i);
        const bool strayCR = c == chCR && (k + 1 >= length || src.CharAt(i + 1) != chLF);
        const bool strayLF = c == chLF && (k == 0 || src.CharAt(i - 1) != chCR);
        if (strayCR || strayLF) {
            c = u' ';
            f = 0;
        } else if (c == chObject) {
            const std::uint8_t id = Objects == TFragmentObjects::Copy
                ? FObjects->NewObjectFrom(Source.Objects().FindObjectByID(f))
                : std::uint8_t(0);
            if (id == 0) {
                c = u' ';
                f = 0;
            } else {
                f = id;
            }
        } else if (c == chCR) {
            f = map.Para(f);
        } else if (c != chLF) {
            f = map.Char(f);
        }
        text[k] = c;
        formats[k] = f;
    }
    const std::uint16_t lastWord = Source.Paragraphs().GetParaWord(ATo);
    const std::uint8_t lastPara = map.Para(std::uint8_t(lastWord & 0xFF));
    const std::uint32_t inserted = ReplaceRangeWith(At, At, [&](TEditorBuffer& buf, std::uint32_t at) -> std::uint32_t {
        if (!buf.InsertChar(QStringView(text.data(), qsizetype(length)), 0, at))
            return 0;
        for (std::uint32_t k = 0; k < length; ++k)
            buf.SetFormatByte(at + k, formats[k]);
        if (whole) {
            buf.SetFormatByte(at + length, lastPara);
            buf.SetFormatByte(at + length + 1, std::uint8_t(lastWord >> 8));
        }
        return length;
    });
    if (inserted == 0) {
        // Refused for size: the copied objects have no placeholder.
        for (std::uint32_t k = 0; k < length; ++k)
            if (text[k] == chObject)
                FObjects->DeleteObject(formats[k]);
    }
    return inserted;
}
