/*
 * Gives exercises their common ground: a drawing surface, font, fill, stroke, scroll origin and
 * the list of answer widgets, with drawing helpers and empty hooks for derived classes. Changes of
 * look or origin end in DoRefresh, which draws nothing itself but tells the host through
 * OnRefreshEvent. Resize fits the surface to the region and then redoes the layout. While the
 * exercise is hidden the surface is kept small and a resize is only noted; VisibleChanged catches
 * up when it is shown again.
 */
#include "controls/ExerciseModel.h"

#include "controls/DEXImage.h"
#include "controls/DFLabel_p.h"
#include "controls/ExerciseEdit.h"
#include "foundation/GeneralTypes.h"
#include "foundation/SentenceList.h"
#include "platform/Rounding.h"
#include "platform/ui/Screen.h"

#include <QPainter>

TFontStyles FontStylesOf(const QFont& font)
{
    TFontStyles s;
    if (font.bold())
        s |= TFontStyle::Bold;
    if (font.italic())
        s |= TFontStyle::Italic;
    if (font.underline())
        s |= TFontStyle::Underline;
    if (font.strikeOut())
        s |= TFontStyle::StrikeOut;
    return s;
}

TExerciseModel::TExerciseModel(const QRectF& ARegion)
    : FChildren(std::make_unique<TExerciseEditList>())
    , FRegion(0, 0, ARegion.width(), ARegion.height())
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
    , FFont(dflabel::DefaultFont())
{
    // The surface works at the screen's own density, so showing it is a plain copy.
    FDibCanvas->SetScaleFactor(GlobalScreenScale());
    // A widget's Repaint passes through the list to here and on to the host.
    FChildren->OnRepaint = [this](TExerciseEditList*) { DoRefresh(); };
    // An override in a derived class is not reached from here, since that part of the object does
    // not exist yet.
    FontChanged();
}

TExerciseModel::~TExerciseModel()
{
    // The widgets go first: their boxes' removal may still ask the host to repaint.
    FChildren->Clear();
    FChildren->OnRepaint = nullptr;
}

void TExerciseModel::SetFont(const QFont& Value)
{
    FFont = Value;
    FontChanged();
}

void TExerciseModel::SetUseDibFont(bool Value)
{
    // Kept in a field as well, because FontChanged hands it to the surface again with each font.
    FUseDibFont = Value;
    FDibCanvas->SetUseDibFont(Value);
}

void TExerciseModel::SetEnableUpdate(bool Value)
{
    if (Value == FUpdated)
        return;
    FUpdated = Value;
    // Switching updates back on runs UpdateControl once, however many changes came before;
    // switching them off runs nothing.
    if (Value)
        UpdateControl();
}

void TExerciseModel::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    VisibleChanged();
}

void TExerciseModel::SetFill(const TPanelFill& Value)
{
    FFill = Value;
    FillChanged();
}

void TExerciseModel::SetStroke(const TPanelStroke& Value)
{
    FStroke = Value;
    StrokeChanged();
}

void TExerciseModel::SetRequestBitmap(std::unique_ptr<QImage> Value)
{
    // The model owns the picture and frees the one before it. Null is allowed and makes
    // RequestHeight 0.
    FRequestBitmap = std::move(Value);
    RequestChanged();
}

int TExerciseModel::RequestHeight() const
{
    if (!FRequestBitmap || FRequestBitmap->isNull())
        return 0;
    // Pixels over the device ratio give the logical height, and 16 units are added: 300 pixels at
    // ratio 2 give 166.
    return RoundHalfEven(FRequestBitmap->height() / FRequestBitmap->devicePixelRatio()) + 16;
}

// Virtual operations ---------------------------------------------------------------------------

void TExerciseModel::SetOrigin(const QPointF& Value)
{
    // Moves that round to the same whole units are dropped and not stored. From 10.2 a step to
    // 10.4 does nothing, while 10.6 is taken because it rounds to 11.
    if (RoundHalfEven(Value.x()) == RoundHalfEven(FOrigin.x()) && RoundHalfEven(Value.y()) == RoundHalfEven(FOrigin.y()))
        return;
    FOrigin = Value;
    DoRefresh();
    DoOriginChanged();
}

void TExerciseModel::DoOriginChanged()
{
    if (OnOriginChanged)
        OnOriginChanged(this);
}

void TExerciseModel::FontChanged()
{
    FDibCanvas->SetUseDibFont(FUseDibFont);
    FDibCanvas->SetFont(FFont);
}

void TExerciseModel::DoRefresh()
{
    if (OnRefreshEvent)
        OnRefreshEvent(this);
}

void TExerciseModel::DoStopSwiping()
{
    if (OnStopSwiping)
        OnStopSwiping(this);
}

void TExerciseModel::FillChanged() { DoRefresh(); }

void TExerciseModel::StrokeChanged() { DoRefresh(); }

void TExerciseModel::PrepareContext()
{
    const float scale = FDibCanvas->ScaleFactor();
    // The surface is sized in device pixels: a region 300 wide at scale 1.5 needs 450.
    FDibCanvas->SetCanvasSize(RoundHalfEven(FRegion.width() * scale), RoundHalfEven(FRegion.height() * scale));
}

// An empty default, like the other empty bodies below. UpdateControl and UpdateScrollbar are the
// two the base itself calls, from Resize, VisibleChanged and Refresh.
void TExerciseModel::UpdateData() { }

void TExerciseModel::UpdateScrollbar() { }

void TExerciseModel::DrawControl(TDibCanvas& /*ACanvas*/) { }

void TExerciseModel::Resize(const QRectF& ARegion)
{
    // Only the size counts; a region that merely moved compares equal and is ignored.
    const QRectF r(0, 0, ARegion.width(), ARegion.height());
    if (r == FRegion)
        return;
    FRegion = r;
    // FRegion already holds the new size, so the flag is enough for VisibleChanged to do the rest
    // later.
    if (!FVisible) {
        FSizeChanged = true;
        return;
    }
    // The surface comes first, so that the layout runs against a canvas of the new size.
    PrepareContext();
    UpdateControl();
    UpdateScrollbar();
}

void TExerciseModel::ClearCaches()
{
    // Hidden exercises keep no full-size buffer.
    FDibCanvas->SetCanvasSize(256, 256);
}

void TExerciseModel::VisibleChanged()
{
    if (!FVisible) {
        ClearCaches();
        return;
    }
    // Needed on each showing, because hiding shrank the surface; the layout is redone only if the
    // size changed meanwhile.
    PrepareContext();
    if (FSizeChanged) {
        UpdateControl();
        UpdateScrollbar();
        FSizeChanged = false;
    }
    DoRefresh();
}

void TExerciseModel::Changed()
{
    if (OnChanged)
        OnChanged(this);
}

void TExerciseModel::RequestChanged() { }

int TExerciseModel::GetExerciseHeight() const { return 0; }

int TExerciseModel::GetExerciseWidth() const { return 0; }

void TExerciseModel::UpdateControl() { }

void TExerciseModel::Hint() { }

void TExerciseModel::ReDo() { }

float TExerciseModel::Done() { return 0; }

void TExerciseModel::Answer() { }

// With FMaxHint 3 a hint is allowed at counts 0 to 2 and refused at 3. This only tests the count
// and does not raise it.
bool TExerciseModel::CanHint() const { return FHintCount < FMaxHint && FState == TExerciseState::esDoing; }

bool TExerciseModel::CanDone() const { return FState == TExerciseState::esDoing; }

void TExerciseModel::Refresh()
{
    // Redoes layout and scrollbar only; the base does not ask the host to repaint here.
    UpdateControl();
    UpdateScrollbar();
}

// Null stands for an exercise without sentences, so callers must test the result.
std::unique_ptr<TSentenceList> TExerciseModel::GetSentences() { return nullptr; }

// Drawing helpers ------------------------------------------------------------------------------

void TExerciseModel::ApplyStyle(TDibCanvas& ACanvas, TFontStyles AStyle)
{
    if (FontStylesOf(ACanvas.Font()) == AStyle)
        return;
    // Family and size stay those of the canvas. The new style remains set after the call, so
    // drawing that bypasses these helpers inherits it.
    QFont font = ACanvas.Font();
    font.setBold(AStyle.testFlag(TFontStyle::Bold));
    font.setItalic(AStyle.testFlag(TFontStyle::Italic));
    font.setUnderline(AStyle.testFlag(TFontStyle::Underline));
    font.setStrikeOut(AStyle.testFlag(TFontStyle::StrikeOut));
    ACanvas.SetFont(font);
}

float TExerciseModel::TextOut(
    TDibCanvas& ACanvas, float x, float y, const QString& st, TFontStyles AStyle, TAlphaColor AColor)
{
    ApplyStyle(ACanvas, AStyle);
    ACanvas.SetTextColor(AlphaColorToRGB(AColor));
    return ACanvas.TextOut(x, y, st);
}

float TExerciseModel::DrawText(TDibCanvas& ACanvas, const QRectF& Rt, const QString& st, TFontStyles AStyle,
    TAlphaColor AColor, TTextAlign AAlign, bool ASpecial, bool AWordWrap)
{
    ApplyStyle(ACanvas, AStyle);
    ACanvas.SetTextColor(AlphaColorToRGB(AColor));
    TDibFontDrawTextOptions flags;
    switch (AAlign) {
    case TTextAlign::Center: flags = dtoCenter; break;
    case TTextAlign::Leading: flags = dtoLeft; break;
    case TTextAlign::Trailing: flags = dtoRight; break;
    }
    if (AWordWrap)
        flags |= dtoWordBreak;
    if (ASpecial) {
        // Formatted drawing gets its own copy of the rectangle, since Rt is const.
        QRectF r = Rt;
        return ACanvas.DrawFormatText(r, st, flags);
    }
    return ACanvas.DrawText(Rt, st, flags);
}

float TExerciseModel::MeasureText(
    TDibCanvas& ACanvas, const QRectF& Rt, const QString& st, TFontStyles AStyle, bool ASpecial)
{
    ApplyStyle(ACanvas, AStyle);
    if (ASpecial) {
        QRectF r = Rt;
        // Special text is always measured left-aligned and wrapped, so the result fits a DrawText
        // call with AWordWrap set.
        return ACanvas.DrawFormatText(r, st, dtoLeft | dtoWordBreak | dtoCalculate);
    }
    return ACanvas.CalcText(Rt, st, int(st.size()));
}

void TExerciseModel::DrawDexBitmap(
    TDibCanvas& ACanvas, float x, float y, const TDEXImage& bm, int AIndex, std::uint16_t AOpacity)
{
    QPainter* painter = ACanvas.Canvas();
    if (!painter)
        return;
    // Position and size are given in model units and scaled here for the painter: a 100 by 40
    // picture at 10, 5 with scale 2 covers 200 by 80 from 20, 10.
    const QRectF r = ScaleRectF(QRectF(x, y, bm.Width(), bm.Height()), ACanvas.ScaleFactor());
    bm.DrawInRect(*painter, r, AOpacity, AIndex, 1, 1);
}

void TExerciseModel::SetSpecialTextColor(TDibCanvas& ACanvas, TColor NColor, TColor MColor)
{
    ACanvas.SetSpecialDibTextColor(NColor, MColor);
}

void TExerciseModel::DoFillBackground(QPainter& ACanvas, float AOpacity) const
{
    if (FFill.Kind == TBrushKind::None)
        return;
    const qreal opacity = ACanvas.opacity();
    // Multiplied with the painter's own opacity, so fades add up: 0.5 on 0.5 gives 0.25. The old
    // value is put back at the end.
    ACanvas.setOpacity(opacity * AOpacity);
    // No scale is applied, so the painter must already work in the region's units.
    const QRectF r(0, 0, FRegion.width(), FRegion.height());
    // A bitmap fill without a bitmap falls back to the plain colour.
    if (FFill.Kind == TBrushKind::Bitmap && !FFill.Bitmap.isNull())
        ACanvas.fillRect(r, QBrush(FFill.Bitmap));
    else
        ACanvas.fillRect(r, QColor::fromRgba(FFill.Color));
    ACanvas.setOpacity(opacity);
}

void TExerciseModel::DoDrawFrame(QPainter& ACanvas, float AOpacity) const
{
    if (FStroke.Kind == TBrushKind::None)
        return;
    const qreal opacity = ACanvas.opacity();
    ACanvas.setOpacity(opacity * AOpacity);
    // A pen is centred on its line, so moving in by half keeps the whole frame inside. Thickness 3
    // in a region 100 wide runs the line from 1.5 to 98.5 and covers 0 to 100.
    const double half = FStroke.Thickness / 2.0;
    QPen pen(QColor::fromRgba(FStroke.Color), FStroke.Thickness, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    ACanvas.setPen(pen);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(QRectF(0, 0, FRegion.width(), FRegion.height()).adjusted(half, half, -half, -half));
    // Only the opacity is restored; the pen and the empty brush stay set on the painter.
    ACanvas.setOpacity(opacity);
}

void TExerciseModel::DrawRequest(TDibCanvas& ACanvas)
{
    if (!FRequestBitmap || FRequestBitmap->isNull())
        return;
    const double ratio = FRequestBitmap->devicePixelRatio();
    // The picture scrolls vertically with the content but always keeps to the left edge.
    const QRectF r(0, -FOrigin.y(), FRequestBitmap->width() / ratio, FRequestBitmap->height() / ratio);
    if (!r.intersects(FRegion))
        return;
    const float scale = ACanvas.ScaleFactor();
    // Whole device pixels, so the picture is copied without resampling at the screen's scale.
    const QRectF device(RoundHalfEven(r.left() * scale), RoundHalfEven(r.top() * scale),
        RoundHalfEven(r.width() * scale), RoundHalfEven(r.height() * scale));
    // The rounded rectangle is divided back into model units for the canvas: a top of -10.3 at
    // scale 1.5 rounds to -15 pixels and is passed as -10.
    ACanvas.DrawBitmap(*FRequestBitmap, ScaleRectF(device, 1.0 / scale), 1.0f);
}
