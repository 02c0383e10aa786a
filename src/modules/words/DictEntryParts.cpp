#include "modules/words/DictEntryParts.h"

#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"

namespace {

using TObjects = TEditorInfo::TFragmentObjects;

// The paragraph format of the paragraph that holds position i: the format of the CR that ends it.
std::uint8_t ParagraphFormat(const TEditorInfo& doc, std::uint32_t i)
{
    return std::uint8_t(doc.Paragraphs().GetParaWord(i) & 0xFF);
}

// After the CR at cr, the first character of the next paragraph.
std::uint32_t AfterBreak(const TEditorInfo& doc, std::uint32_t cr)
{
    return cr + 1 < doc.TextLength() && doc.TextBuffer()[cr + 1] == chLF ? cr + 2 : cr + 1;
}

bool GetHeader(TEditorInfo& docEDic, TEditorInfo& docHeader, std::uint8_t heading, TObjects objects)
{
    if (docEDic.TextLength() == 0)
        return false;
    docHeader.ClearText();
    // The heading is the run of leading paragraphs whose CR carries the heading format; the
    // last paragraph, which has no CR, never closes one.
    const char16_t* text = docEDic.TextBuffer();
    std::int64_t end = -1;
    for (std::uint32_t i = 0; i < docEDic.TextLength(); ++i) {
        if (text[i] != chCR)
            continue;
        if (ParagraphFormat(docEDic, i) != heading)
            break;
        end = i;
    }
    if (end < 0)
        return true;
    const auto cr = std::uint32_t(end);
    docHeader.InsertFragment(docEDic, 0, cr, 0, objects);
    // The heading goes with its last paragraph break, so that the entry starts at its first
    // character.
    docEDic.ReplaceRange(0, AfterBreak(docEDic, cr), {}, 0);
    return true;
}

} // namespace

std::int64_t FindParagraphStart(const TEditorInfo& doc, std::uint8_t para)
{
    const char16_t* text = doc.TextBuffer();
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i < doc.TextLength(); ++i) {
        if (text[i] != chCR)
            continue;
        if (ParagraphFormat(doc, i) == para)
            return start;
        start = AfterBreak(doc, i);
    }
    if (start < doc.TextLength() && ParagraphFormat(doc, doc.TextLength()) == para)
        return start;
    return -1;
}

namespace {

bool GetFooter(TEditorInfo& docEDic, TEditorInfo& docFooter, std::uint8_t closing, TObjects objects)
{
    const std::int64_t found = FindParagraphStart(docEDic, closing);
    if (found < 0)
        return false;
    const auto at = std::uint32_t(found);
    docFooter.ClearText();
    docFooter.InsertFragment(docEDic, at, docEDic.TextLength(), 0, objects);
    // The paragraph before the closing lines loses its break and becomes the last one, keeping
    // its format and alignment.
    const std::uint32_t from = at >= 2 ? at - 2 : 0;
    const std::uint16_t word = at >= 2 ? docEDic.Paragraphs().GetParaWord(from) : 0;
    docEDic.ReplaceRange(from, docEDic.TextLength(), {}, 0);
    const std::uint32_t end = docEDic.TextLength();
    docEDic.Paragraphs().SetParaWord(end, word);
    docEDic.FormatsChanged(end, end);
    return true;
}

} // namespace

bool GetEVDicHeader(TEditorInfo& docEDic, TEditorInfo& docHeader)
{
    return GetHeader(docEDic, docHeader, EVHeadingPara, TObjects::Copy);
}

bool GetEEDicHeader(TEditorInfo& docEDic, TEditorInfo& docHeader)
{
    return GetHeader(docEDic, docHeader, EEHeadingPara, TObjects::Blank);
}

bool GetEVDicFooter(TEditorInfo& docEDic, TEditorInfo& docFooter)
{
    return GetFooter(docEDic, docFooter, EVClosingPara, TObjects::Copy);
}

bool GetEEDicFooter(TEditorInfo& docEDic, TEditorInfo& docFooter)
{
    return GetFooter(docEDic, docFooter, EEClosingPara, TObjects::Blank);
}
