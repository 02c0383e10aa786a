#include "richtext/engine/EditorInfo.h"

#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorPages.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ParagraphItem.h"

#include <QRectF>

TEditorInfo::TEditorInfo(QWidget* AEditor, const QRectF& boundRect)
    : eiDocument(AEditor)
    , eiScale(DefaultCanvasScale)
{
    eiBuffers = std::make_unique<TEditorBuffer>(*this);
    eiFonts = std::make_unique<TEditorFonts>(*this);
    eiParas = std::make_unique<TEditorParagraphs>(*this);
    eiObjects = std::make_unique<TEditorObjects>(*this);
    eiLines = std::make_unique<TEditorLines>(*this);
    eiLinks = std::make_unique<THyperLinks>(this);
    eiPages = std::make_unique<TEditorPages>(this);
    eiBoundRect = TIntRect { RoundHalfEven(boundRect.left()), RoundHalfEven(boundRect.top()),
                             RoundHalfEven(boundRect.right()), RoundHalfEven(boundRect.bottom()) };
    eiFonts->CreateDefaultFont();
    eiParas->CreateDefaultPara();
    LastBullet = eiParas->GetFormatItem(0)->Format().ptBullet;
}

TEditorInfo::~TEditorInfo()
{
    eiBuffers.reset();
    eiFonts.reset();
    eiParas.reset();
    eiObjects.reset();
    eiLines.reset();
    eiLinks.reset();
    eiPages.reset();
    eiDocument = nullptr;
}

QByteArray TEditorInfo::ObjectGetData(const TObjectInfo&)
{
    return {};
}

int TEditorInfo::GetLinePos(std::uint32_t Idx) const
{
    return eiLines->GetLinePos(Idx);
}

std::int64_t TEditorInfo::GetAbsPosition(int AtLine) const
{
    return eiLines->AbsPosition(AtLine);
}

std::int64_t TEditorInfo::AbsTopLinePos() const
{
    return eiLines->AbsTopLinePos();
}

void TEditorInfo::ObjectClick(TObjectItem*, int, int)
{
}

TCharFormat TEditorInfo::GetDefaultCharFormat() const
{
    TCharFormat f;
    f.SetFaceName(u"Times New Roman");
    f.ftHeight = 14;
    return f;
}

TParaFormat TEditorInfo::GetDefaultParaFormat() const
{
    return TParagraphItem::DefaultFormat();
}

const char16_t* TEditorInfo::TextBuffer() const
{
    return eiBuffers->TextBuffer();
}

const std::uint8_t* TEditorInfo::FormatBuffer() const
{
    return eiBuffers->FormatBuffer();
}

std::uint32_t TEditorInfo::TextLength() const
{
    return eiBuffers->TextLength();
}
