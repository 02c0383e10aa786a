#pragma once
// Tiny layouts in the generated fixed-width bitmap font of the drawing tests. At scale 1 a
// format of 20 points takes the 20-pixel font: a regular glyph is 6 pixels wide, bold 8, italic
// 7, bold italic 9, the "Symbol" face 10; a line is 14 high with its base line at 10. A document
// 100 wide leaves 90 pixels for text (5 each side): 15 regular glyphs.

#include "DibCanvasTestSupport.h"
#include "EngineTestSupport.h"

#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorHost.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/ParagraphItem.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace layout_test {

using canvas_test::kBoldItalicW;
using canvas_test::kBoldW;
using canvas_test::kItalicW;
using canvas_test::kRegularW;
using canvas_test::kSymbolW;
inline constexpr int kLineH = canvas_test::kCellH;
inline constexpr int kBase = canvas_test::kBaseline;

inline TCharFormat FixedFormat(std::uint8_t attr = 0)
{
    TCharFormat f;
    f.SetFaceName(canvas_test::kFace);
    f.ftHeight = 20;
    f.ftAttr = attr;
    return f;
}

// A control that records what the engine asks of it and owns nothing else.
class TRecordingControl : public QObject, public TEditorHost {
public:
    QObject* HostObject() override { return this; }
    float HostWidth() const override { return ControlWidth; }
    void SetCaretIndex(int idxAt) override { Carets.push_back(idxAt); }
    void SetTopIndex(int Value) override { Tops.push_back(Value); }
    void UpdateScrollbars() override { ++Scrollbars; }
    void RepaginatePages() override { ++Repaginations; }
    void RefreshContent() override { ++Refreshes; }
    Result<void> SetData(std::span<const std::byte> buf) override;

    // The engine SetData loads into, when one is given.
    TEditorProcessor* Engine { nullptr };
    float ControlWidth { 0 };
    std::vector<int> Carets;
    std::vector<int> Tops;
    int Scrollbars { 0 };
    int Repaginations { 0 };
    int Refreshes { 0 };
    int Loads { 0 };
};

// A document laid out in the fixed font at scale 1, its bounds w x h; the fonts are registered
// for as long as it lives.
class TFixedDoc {
public:
    explicit TFixedDoc(int w = 100, int h = 400, TEditorHost* control = nullptr)
    {
        Doc = std::make_unique<TEditorProcessor>(control, QRectF(0, 0, w, h));
        Doc->SetScale(1);
        Doc->SetUseDibFont(true);
        Doc->SetDefaultCharFormat(FixedFormat());
        Bold = std::uint8_t(Doc->Fonts().SearchFont(FixedFormat(caBold)));
        Italic = std::uint8_t(Doc->Fonts().SearchFont(FixedFormat(caItalic)));
    }
    ~TFixedDoc() { Doc.reset(); }

    TEditorProcessor& operator*() { return *Doc; }
    TEditorProcessor* operator->() { return Doc.get(); }
    TEditorLines& Lines() { return Doc->Lines(); }

    // The text in format 0, laid out.
    void Lay(QStringView text)
    {
        SetText(*Doc, text);
        Doc->CalculateLines();
    }
    // Each line's start, as "0 11 22".
    std::string Starts()
    {
        std::string s;
        for (int i = 0; i < Lines().Count(); ++i)
            s += (i ? " " : "") + std::to_string(Lines().At(i));
        return s;
    }

    canvas_test::TFixedFonts Fonts;
    std::unique_ptr<TEditorProcessor> Doc;
    std::uint8_t Bold { 0 };
    std::uint8_t Italic { 0 };
};

// Adds a paragraph format made from format 0 and change; its index.
template <typename F>
std::uint8_t AddParaFormat(TEditorProcessor& doc, F change)
{
    TParaFormat p = doc.Paragraphs().GetFormatItem(0)->Format();
    change(p);
    doc.Paragraphs().Add(TParagraphItem::InitFrom(p));
    return std::uint8_t(doc.Paragraphs().Count() - 1);
}

// The paragraph holding Idx takes that format and alignment.
inline void UsePara(TEditorProcessor& doc, std::uint32_t Idx, std::uint8_t format, std::uint8_t align)
{
    doc.Paragraphs().SetParaAttr(Idx, format);
    doc.Paragraphs().SetParaAlign(Idx, align);
}

inline Result<void> TRecordingControl::SetData(std::span<const std::byte> buf)
{
    ++Loads;
    if (!Engine)
        return {};
    KY_TRY(Engine->LoadData(buf));
    Engine->CalculateLines();
    return {};
}

} // namespace layout_test
