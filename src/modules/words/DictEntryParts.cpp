#include "modules/words/DictEntryParts.h"

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/HyperLinks.h"

#include <vector>

namespace {

enum class TObjects { Copy, Leave };

void ClearDocument(TEditorInfo& doc)
{
    doc.ClearText();
}

// The characters from up to to of src become the text of the empty dst; each position, and the
// two after the last (the last paragraph's format and alignment), takes the format byte of the
// same position of src. An object is copied under a new id, or becomes a blank without one.
void CopyRange(const TEditorInfo& src, std::uint32_t from, std::uint32_t to, TEditorInfo& dst, TObjects objects)
{
    const TEditorBuffer& s = src.EditorBuffer();
    const std::uint32_t length = to - from;
    dst.ReplaceRangeWith(0, 0, [&](TEditorBuffer& d, std::uint32_t at) -> std::uint32_t {
        if (!d.InsertChar(s.Text().mid(from, length), 0, at))
            return 0;
        for (std::uint32_t i = 0; i < length + 2; ++i)
            d.SetFormatByte(at + i, s.FormatByte(from + i));
        if (objects == TObjects::Leave)
            return length;
        char16_t* text = d.TextBuffer();
        for (std::uint32_t i = 0; i < length; ++i) {
            if (text[at + i] != chObject)
                continue;
            const TObjectItem* obj = src.Objects().FindObjectByID(s.FormatByte(from + i));
            const std::uint8_t id = obj ? dst.Objects().NewObjectFrom(obj) : 0;
            if (id == 0)
                text[at + i] = u' ';
            d.SetFormatByte(at + i, id);
        }
        return length;
    });
}

// Removes count characters at from; the objects whose placeholders go with them go too.
void RemoveRange(TEditorInfo& doc, std::uint32_t from, std::uint32_t count)
{
    doc.ReplaceRange(from, from + count, {}, 0);
}

bool GetHeader(TEditorInfo& docEDic, TEditorInfo& docHeader, std::uint8_t heading, TObjects objects)
{
    const TEditorBuffer& b = docEDic.EditorBuffer();
    if (b.TextLength() == 0)
        return false;
    ClearDocument(docHeader);
    // The heading is the run of leading paragraphs whose CR carries the heading format; the
    // last paragraph, which has no CR, never closes one.
    std::int64_t end = -1;
    for (std::uint32_t i = 0; i < b.TextLength(); ++i) {
        if (b.TextBuffer()[i] != chCR)
            continue;
        if (b.FormatBuffer()[i] != heading)
            break;
        end = i;
    }
    if (end < 0)
        return true;
    const auto cr = std::uint32_t(end);
    CopyRange(docEDic, 0, cr, docHeader, objects);
    // The heading goes with its last paragraph break, so that the entry starts at its first
    // character.
    const std::uint32_t breakEnd = cr + 1 < b.TextLength() && b.TextBuffer()[cr + 1] == chLF ? cr + 2 : cr + 1;
    RemoveRange(docEDic, 0, breakEnd);
    return true;
}

} // namespace

std::int64_t FindParagraphStart(const TEditorInfo& doc, std::uint8_t para)
{
    const TEditorBuffer& b = doc.EditorBuffer();
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i < b.TextLength(); ++i) {
        if (b.TextBuffer()[i] != chCR)
            continue;
        if (b.FormatBuffer()[i] == para)
            return start;
        start = i + 1 < b.TextLength() && b.TextBuffer()[i + 1] == chLF ? i + 2 : i + 1;
    }
    if (start < b.TextLength() && b.FormatBuffer()[b.TextLength()] == para)
        return start;
    return -1;
}

namespace {

bool GetFooter(TEditorInfo& docEDic, TEditorInfo& docFooter, std::uint8_t closing, TObjects objects)
{
    const TEditorBuffer& b = docEDic.EditorBuffer();
    const std::int64_t found = FindParagraphStart(docEDic, closing);
    if (found < 0)
        return false;
    const auto at = std::uint32_t(found);
    ClearDocument(docFooter);
    CopyRange(docEDic, at, b.TextLength(), docFooter, objects);
    // The paragraph before the closing lines loses its break and becomes the last one; its
    // format and alignment move to the end of the text, where the last paragraph keeps them.
    const std::uint32_t from = at >= 2 ? at - 2 : 0;
    const std::uint8_t format = at >= 2 ? b.FormatBuffer()[from] : 0;
    const std::uint8_t align = at >= 2 ? b.FormatBuffer()[from + 1] : 0;
    RemoveRange(docEDic, from, b.TextLength() - from);
    const std::uint32_t end = b.TextLength();
    docEDic.ChangeFormats(end, end, [&](TEditorBuffer& buffer) {
        buffer.SetFormatByte(end, format);
        buffer.SetFormatByte(end + 1, align);
    });
    return true;
}

} // namespace

bool GetEVDicHeader(TEditorInfo& docEDic, TEditorInfo& docHeader)
{
    return GetHeader(docEDic, docHeader, EVHeadingPara, TObjects::Copy);
}

bool GetEEDicHeader(TEditorInfo& docEDic, TEditorInfo& docHeader)
{
    return GetHeader(docEDic, docHeader, EEHeadingPara, TObjects::Leave);
}

bool GetEVDicFooter(TEditorInfo& docEDic, TEditorInfo& docFooter)
{
    return GetFooter(docEDic, docFooter, EVClosingPara, TObjects::Copy);
}

bool GetEEDicFooter(TEditorInfo& docEDic, TEditorInfo& docFooter)
{
    return GetFooter(docEDic, docFooter, EEClosingPara, TObjects::Leave);
}
