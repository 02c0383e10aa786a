#pragma once
// The state of one shown document: its tables (text buffer, character and paragraph formats,
// objects, links, pages), the caret and selection, the scale and the document type that every table reads.
// The layout engine derives from it; each document control owns one.

#include "foundation/IntRect.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/LineInfo.h"
#include "richtext/engine/ParaFormat.h"

#include <QByteArray>
#include <QPoint>

#include <cstdint>
#include <memory>

class QRectF;
class QWidget;
class TEditorBuffer;
class TEditorFonts;
class TEditorLines;
class TEditorObjects;
class TEditorPages;
class TEditorParagraphs;
class THyperLinks;
class TObjectItem;

class TEditorInfo {
public:
    // Builds the tables and their format 0 from this class's defaults. A C++ constructor reaches
    // only this class's GetDefaultCharFormat, so an engine whose defaults differ sets format 0
    // again once it is built (TEditorFonts::SetDefaultFormat).
    TEditorInfo(QWidget* AEditor, const QRectF& boundRect);
    virtual ~TEditorInfo();
    TEditorInfo(const TEditorInfo&) = delete;
    TEditorInfo& operator=(const TEditorInfo&) = delete;

    // Empty here; the layout engine repaints its control.
    virtual void RepaintParent() { }
    // The data of a linked object (one whose data the host keeps); none here.
    virtual QByteArray ObjectGetData(const TObjectInfo& Info);
    // A click on an embedded object; nothing here.
    virtual void ObjectClick(TObjectItem* Obj, int X, int Y);
    // An all-zero format of "Times New Roman" at 14 points.
    virtual TCharFormat GetDefaultCharFormat() const;
    virtual TParaFormat GetDefaultParaFormat() const;

    // The laid-out line that holds character Idx, the document y of a line's top and of the
    // first line shown (the line list's); with no lines laid out, line 0 at y 0.
    int GetLinePos(std::uint32_t Idx) const;
    std::int64_t GetAbsPosition(int AtLine) const;
    std::int64_t AbsTopLinePos() const;

    const char16_t* TextBuffer() const;
    const std::uint8_t* FormatBuffer() const;
    std::uint32_t TextLength() const;

    // The selection's ends in ascending order; the characters from the first up to, not
    // including, the second are selected.
    std::uint32_t SelectionLow() const { return eiSelStart < eiSelEnd ? eiSelStart : eiSelEnd; }
    std::uint32_t SelectionHigh() const { return eiSelStart < eiSelEnd ? eiSelEnd : eiSelStart; }

    TEditorGetFontGlyphDescent FOnGetDescent;
    QWidget* eiDocument { nullptr };
    std::uint32_t eiBackgroundColor { 0xFFFFFF };
    bool eiTransparent { true };
    std::uint32_t eiIndex { 0 };
    TEditorDocumentType eiEditorType { dtNormal };
    std::unique_ptr<TEditorBuffer> eiBuffers;
    std::unique_ptr<TEditorFonts> eiFonts;
    std::unique_ptr<TEditorParagraphs> eiParas;
    std::unique_ptr<TEditorObjects> eiObjects;
    std::unique_ptr<TEditorLines> eiLines;
    std::unique_ptr<THyperLinks> eiLinks;
    std::unique_ptr<TEditorPages> eiPages;
    TIntRect eiBoundRect;
    bool eiSelecting { false };
    std::uint32_t eiSelStart { 0 };
    std::uint32_t eiSelEnd { 0 };
    bool eiPrinting { false };
    std::int32_t eiHighStart { 0 };
    std::int32_t eiHighEnd { 0 };
    std::uint32_t eiHighColor { 0x0000FF };
    std::uint8_t eiState { mtZigzag };
    std::uint32_t eiStateColor { 0x0000FF };
    TLineInfo eiCurrentLine;
    bool eiUndoing { false };
    bool eiFitting { true };
    std::uint8_t eiHighlightStyle { htText };
    bool eiUseDibFont { false };
    float eiScale { 2.0f };
    bool eiExpert { true };
    QPoint eiViewportOrigin;
    TBullet LastBullet;
    float ObjectOpacity { 1.0f };
};
