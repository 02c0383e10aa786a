#pragma once
// Cuts a dictionary entry that holds its heading and closing paragraphs in one text: the heading
// paragraphs at its start go into a header document, the closing paragraphs at its end into a
// footer document. A paragraph's format is the format byte of the CR that ends it. The English-
// Vietnamese entries head with paragraph format 9 and close from format 2; the English-English
// ones use 4 and 5. Each works on the documents that the views own; the view then refreshes.

#include <cstdint>

class TEditorInfo;

inline constexpr std::uint8_t EVHeadingPara = 9;
inline constexpr std::uint8_t EVClosingPara = 2;
inline constexpr std::uint8_t EEHeadingPara = 4;
inline constexpr std::uint8_t EEClosingPara = 5;

// docHeader is cleared and receives the leading heading paragraphs, which docEDic loses with
// their paragraph breaks; the English-Vietnamese form copies embedded objects along. False, with
// nothing changed, when docEDic is empty.
bool GetEVDicHeader(TEditorInfo& docEDic, TEditorInfo& docHeader);
bool GetEEDicHeader(TEditorInfo& docEDic, TEditorInfo& docHeader);

// docFooter receives everything from docEDic's first closing paragraph to its end, which docEDic
// loses with the paragraph break before it; docEDic's new last paragraph keeps its own format.
// False, with nothing changed, when docEDic has no closing paragraph.
bool GetEVDicFooter(TEditorInfo& docEDic, TEditorInfo& docFooter);
// The first character of doc's first paragraph of paragraph format para; -1 when none has it.
std::int64_t FindParagraphStart(const TEditorInfo& doc, std::uint8_t para);
bool GetEEDicFooter(TEditorInfo& docEDic, TEditorInfo& docFooter);
