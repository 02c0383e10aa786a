#pragma once
// The vocabulary every part of the rich-text engine shares: document types, control options,
// the state a control reports, the event signatures and the character classes of the scanners.

#include "richtext/engine/CharFormat.h"
#include "richtext/engine/ParaFormat.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

class QObject;
struct THyperTextInfo;
struct TCommentInfo;
struct TObjectInfo;
class TFontItem;

enum TEditorDocumentType : std::uint8_t {
    dtNormal,      // a document with its own format tables
    dtUseTemplate, // formats come from a template loaded separately; its stream holds no tables
    dtTemplate,    // a template: its stream holds only the format tables
};

// Switches of a document control, kept as TEditorOptions (bit n = option n).
enum TEditorOption : std::uint8_t {
    eoNoModify,
    eoWithHotspot,
    eoExpert,
    eoCanLoadSave,
    eoRespond,
    eoObjectClick,
    eoSingleClickWord,
    eoSimple,
    eoAutoStrokeQuote,
};
using TEditorOptions = std::uint16_t;
constexpr TEditorOptions EditorOption(TEditorOption o) { return TEditorOptions(1u << o); }

enum TEditorMarkType : std::uint8_t { mtZigzag, mtColor };
enum TEditorHighlightType : std::uint8_t { htText, htBar };

enum TEditorFindOption : std::uint8_t { efoMatchCase, efoWholeWord };
using TEditorFindOptions = std::uint8_t;
constexpr TEditorFindOptions FindOption(TEditorFindOption o) { return TEditorFindOptions(1u << o); }

// What a control reports to its owner after the caret, the selection or the formats change.
struct TEditorState {
    TCharFormat stateCharFormat;
    TParaFormat stateParaFormat;
    std::uint8_t stateAlignment { 0 }; // 0 left, 1 centre, 2 right, 3 justified
    bool stateSelecting { false };
    bool statePastable { false };
    std::int16_t stateOrigin { 0 };
    std::int32_t statePageWidth { 0 };
    std::uint8_t stateByUnit { 0 };
};

// Events of the document controls; the first argument is the sending control.
using TEditorUpdateStateEvent = std::function<void(QObject* Sender, TEditorState* State)>;
using TEditorHyperLinkEvent = std::function<void(QObject* Sender, THyperTextInfo* Info)>;
using TEditorCommentEvent = std::function<void(QObject* Sender, int X, int Y, const TCommentInfo& Info)>;
using TEditorBreakCharEvent = std::function<void(QObject* Sender, char16_t AChar, std::uint32_t AIndex)>;
using TEditorObjectClick = std::function<void(QObject* Sender, void* AData, TObjectInfo* Attr)>;
using TEditorQueryObjectData = std::function<void(QObject* Sender, const QString& AText, std::uint16_t AStyle,
                                                  void*& AHandle, std::uint32_t& dataSize)>;
using TEditorSelectEvent = std::function<void(QObject* Sender, int X, int Y)>;
// Asked by each character format as it builds its platform font: the format's vertical text
// offset, in device pixels.
using TEditorGetFontGlyphDescent = std::function<void(TFontItem* Sender, float& ADescent)>;

// A character format as a document control's OnCreateFont sees and changes it before each
// font build (TEditorProcessor::DoCreateFont).
struct TCharFormatHelper {
    QString ftFaceName;
    std::int16_t ftHeight { 0 };
    bool ftBold { false };
    bool ftItalic { false };
    std::uint32_t ftColor { 0 };
    std::int16_t ftShadow { 0 };
    std::uint32_t ftShadColor { 0 };
    std::int16_t ftScale { 0 };
    std::int16_t ftScript { 0 };
    std::uint16_t ftUnderline { 0 };
    std::uint32_t ftUnderlineColor { 0 };
    std::uint16_t ftStrikethrough { 0 };
    std::uint32_t ftStrikeColor { 0 };
    // The format's place in its table; read only.
    std::int32_t ftIndex { 0 };
    // The height and face the format had when its entry was made; read only.
    std::int32_t ftEmSize { 0 };
    QString ftEmFontname;
};
using TDocumentCreateFontEvent = std::function<void(QObject* Sender, TCharFormatHelper& AFormat)>;

// Characters with a role in the text: CR LF ends a paragraph, U+0000 the text, U+0001 stands for
// an embedded object.
inline constexpr char16_t chCR = u'\r';
inline constexpr char16_t chLF = u'\n';
inline constexpr char16_t chObject = 0x0001;

constexpr bool IsWordBreakChar(char16_t c)
{
    switch (c) {
    case u'\r': case u'\n': case u'\t': case u' ': case 0x0000: case 0x0001:
    case u'(': case u')': case u'.': case u',': case u'?': case u'!': case u':': case u';':
    case u'/': case u'\\': case 0x2013: case 0x2014:
        return true;
    default:
        return c >= u'0' && c <= u'9';
    }
}

constexpr bool IsParaBreakChar(char16_t c) { return c == chCR || c == chLF || c == 0; }

constexpr bool IsSentenceBreakChar(char16_t c)
{
    return c == chCR || c == chLF || c == 0 || c == u'.' || c == u'!' || c == u'?' || c == u';';
}

// The characters whose format byte is no character format.
constexpr bool IsLineBreakChar(char16_t c) { return c == chCR || c == chLF || c == 0 || c == chObject; }

inline void SwapInts(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }
inline void SwapCardinals(std::uint32_t& a, std::uint32_t& b) { std::swap(a, b); }
