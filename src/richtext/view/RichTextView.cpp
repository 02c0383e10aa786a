/*
 * Supplies what the rich-text views share: making the layout engine, turning a character into a
 * place on its line and back, painting a band of lines, placing the selection handles and showing
 * why a load failed. Nearly all of it works on the engine in FInfo, so MakeEngine has to run
 * before the text methods. Those methods also share the engine's current-line record:
 * GetLineInfoEx has to be called for a line before eiCurrentLine() is read for it. PlaceHandle
 * sizes a handle's control, and PaintHandle later fills it by the same knob share.
 */
#include "richtext/view/RichTextView.h"

#include "controls/DEXImage.h"
#include "controls/GeneralResources.h"
#include "controls/SelectionControl.h"
#include "controls/Theme.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/LineLayout.h"
#include "richtext/engine/LinePainter.h"
#include "richtext/engine/ParagraphItem.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPixelsPerInch = 96;

// The message band over a document that did not load: dark red text on a pale red ground, a
// line of what the user is told and a line of why.
constexpr qreal kMessagePadding = 8;

// The handles' picture: a knob over a stem (start) or a stem over a knob (end), this share of
// the frame's height the knob's.
constexpr double kKnobShare = 12.0 / 37.5;

// The handle's frame drawn into its control with the knob at its own size and the stem stretched
// or shrunk to what is left.
void PaintHandle(const TDEXImage& Picture, int Frame, QPainter& Canvas, const QRectF& Local, float Opacity)
{
    // With a frame 75 high the knob takes 24 and the stem 51; in a control 126 high the stem gets
    // 102, a stretch of 2. A picture without a height is taken to be as high as the control.
    const double frameHeight = Picture.Height() > 0 ? Picture.Height() : Local.height();
    const double knob = frameHeight * kKnobShare;
    // At least 1, so that a control shorter than its knob still gives a positive stretch.
    const double stem = std::max(Local.height() - knob, 1.0);
    const double stretch = stem / (frameHeight - knob);
    const bool knobOnTop = Frame == 0;
    const QRectF knobPart = knobOnTop ? QRectF(Local.left(), Local.top(), Local.width(), knob)
                                      : QRectF(Local.left(), Local.bottom() - knob, Local.width(), knob);
    const QRectF stemPart = knobOnTop ? QRectF(Local.left(), Local.top() + knob, Local.width(), stem)
                                      : QRectF(Local.left(), Local.top(), Local.width(), stem);
    const auto opacity = std::uint16_t(RoundHalfEven(Opacity * 100));
    Canvas.save();
    // The whole frame is drawn at its own height against the knob's end of the control, and the
    // clip lets only the knob through.
    Canvas.setClipRect(knobPart);
    Picture.DrawInRect(Canvas,
        knobOnTop ? QRectF(Local.left(), Local.top(), Local.width(), frameHeight)
                  : QRectF(Local.left(), Local.bottom() - frameHeight, Local.width(), frameHeight),
        opacity, Frame, 1, 1);
    // Replaces the knob's clip rather than narrowing it; the caller's own clip comes back with
    // restore().
    Canvas.setClipRect(stemPart);
    // The whole frame scaled so that its stem fills the stem's part.
    const double tall = frameHeight * stretch;
    // With the knob on top the frame starts a stretched knob above the stem part, so that knob is
    // clipped away. In the example above it is 150 high and starts at -24, which puts its stem at
    // 24 ... 126.
    Picture.DrawInRect(Canvas,
        knobOnTop ? QRectF(Local.left(), stemPart.top() - knob * stretch, Local.width(), tall)
                  : QRectF(Local.left(), stemPart.top(), Local.width(), tall),
        opacity, Frame, 1, 1);
    Canvas.restore();
}

} // namespace

TRichTextView::TRichTextView(QWidget* AOwner)
    : TAbstractFormatEditor(AOwner)
{
    FVScrollbar = new QScrollBar(Qt::Vertical, this);
    // A thin bar over the content, as the framework's small scroll bar is: a grey thumb, no arrows.
    FVScrollbar->setStyleSheet(QStringLiteral(
        "QScrollBar { background: rgba(0, 0, 0, 24); border: none; }"
        "QScrollBar::handle { background: rgba(80, 80, 80, 170); border-radius: 3px; min-height: 24px; min-width: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"));
    // Using the bar must not take the keyboard focus from the view.
    FVScrollbar->setFocusPolicy(Qt::NoFocus);
    FVScrollbar->setVisible(false);

    TGeneralResources* res = GeneralResources();
    // 0 is the start handle and 1 the end handle; the same number picks the picture's frame and,
    // in PaintHandle, the side the knob is on.
    for (int i = 0; i < 2; ++i) {
        auto* handle = new TSelectionControl(this);
        if (res && res->dexSelector) {
            handle->SetPicture(res->dexSelector);
            handle->SetFrameIndex(i);
        }
        handle->SetCanResize(false);
        handle->SetParentBounds(true);
        handle->SetUseCustomBounds(true);
        handle->setVisible(false);
        // The resources are looked up again at each paint, and a handle without a picture paints
        // nothing.
        handle->OnPaint = [i](TControl* Sender, QPainter& Canvas, const QRectF& Local) {
            if (TGeneralResources* res = GeneralResources(); res && res->dexSelector)
                PaintHandle(*res->dexSelector, i, Canvas, Local, float(Sender->AbsoluteOpacity()));
        };
        (i == 0 ? FStartSelector : FEndSelector) = handle;
    }
}

TRichTextView::~TRichTextView() = default;

// The constructor does not call this. A second call replaces the engine, so references taken from
// the former one end here.
void TRichTextView::MakeEngine()
{
    FInfo = std::make_unique<TEditorProcessor>(this, LocalRect());
}

// Can be asked before the engine exists and then gives (0, 0); SetViewOrigin cannot.
QPoint TRichTextView::ViewOrigin() const
{
    return FInfo ? FInfo->eiViewportOrigin() : QPoint();
}

void TRichTextView::SetViewOrigin(const QPoint& Value)
{
    FInfo->SetViewportOrigin(Value);
}

// The offset is from the line's own left and top, not the document's; a line that does not exist
// gives (0, 0).
QPointF TRichTextView::GetCaretOffset(int lineIdx, int idx)
{
    TEditorLines& lines = FInfo->Lines();
    if (!lines.GetItems(lineIdx))
        return {};
    FInfo->eiCurrentLine().tmEndOfDoc = false;
    TParagraphItem* para = lines.GetLineInfoEx(lineIdx, 0);
    const std::uint32_t at = lines.At(lineIdx);
    // An index before the line counts as its start.
    const int count = std::max(idx - int(at), 0);
    // The span reaches idx even past the line's end: for a line at 100 of length 20, idx 125 takes
    // 25 characters.
    const TEditorBuffer::TSpan line
        = LineSpan(*FInfo, at, std::max<std::uint32_t>(std::uint32_t(count), FInfo->eiCurrentLine().tmLength));
    const float x = GetLineTextWidth(line.Text, line.Format, count, para, *FInfo);
    double y = 0;
    // A paragraph's first line keeps the spacing before it and, with a top border the line
    // draws, the border's distance above its text.
    if (para && lines.IsFirstLine(lineIdx)) {
        const TParaFormat& f = para->Format();
        // Points to pixels: 12 points before the paragraph are 16 pixels.
        y = f.ptBefore * kPixelsPerInch / 72;
        const TBorderEdge& top = f.ptBorder.btTop;
        if (top.beStyle != 0 && !FInfo->eiCurrentLine().tmTopBorder)
            y += RoundHalfEven(top.beSpace * kPixelsPerInch) / 72;
    }
    return QPointF(x, y);
}

// The reverse of GetCaretOffset's x, measured on the same text and formats. A missing line and an
// empty one both give 0, which a caller cannot tell from the first character.
int TRichTextView::LineCharAtX(int Line, int X)
{
    TEditorLines& lines = FInfo->Lines();
    if (!lines.GetItems(Line))
        return 0;
    TParagraphItem* para = lines.GetLineInfoEx(Line, 0);
    if (FInfo->eiCurrentLine().tmLength == 0)
        return 0;
    const TEditorBuffer::TSpan line = LineSpan(*FInfo, lines.At(Line), FInfo->eiCurrentLine().tmLength);
    return GetLineCharAtX(line.Text, line.Format, X, para, *FInfo);
}

TLinkItem* TRichTextView::CurrentHotspot() const
{
    return FInfo->CurrentHotspot();
}

// Acts only when the link changes, so repeated calls for one link cost nothing. Null drops the
// highlight only while a hotspot is current, which leaves a highlight set by other means alone.
void TRichTextView::HotspotHighlight(TLinkItem* Link)
{
    // A link's end is its last character.
    if (Link && Link != FInfo->CurrentHotspot()) {
        FInfo->SetHighlight(Link->Info.ikStart, Link->Info.ikEnd, false);
        FInfo->SetCurrentHotspot(Link);
    } else if (!Link && FInfo->CurrentHotspot()) {
        FInfo->SetHighlight(0, 0, false);
        FInfo->SetCurrentHotspot(nullptr);
    }
}

// Puts everything that refers to a place in the text back to the start, so that no index or link
// of the former content outlives it. The hotspot is cleared directly because the highlight range
// is already empty by then.
void TRichTextView::ResetDocumentState()
{
    TEditorProcessor& e = *FInfo;
    e.Caret().SetPosition(0);
    e.Deselect();
    e.SetHighlightRange(0, 0);
    e.SetCurrentLine(0);
    e.Lines().SetTopLine(0);
    e.SetCurrentHotspot(nullptr);
    SetViewOrigin(QPoint(0, 0));
}

// Canvas y 0 stands for document row Y0. A negative FirstLine has the line at Y0 looked up.
void TRichTextView::PaintBand(QPainter& ACanvas, int Y0, int BandHeight, int FirstLine)
{
    TEditorLines& lines = FInfo->Lines();
    if (lines.Count() == 0)
        return;
    // The top line is changed only for the painting and put back at the end; a return added in
    // between would leave the view's top line wrong.
    const int oldTop = lines.TopLine();
    const int L = std::clamp(FirstLine < 0 ? lines.GetLineAtAbsPos(Y0) : FirstLine, 0, lines.Count() - 1);
    lines.SetTopLine(L);
    // Negative when the first line starts above the band: with Y0 1000 and a line at 990 it is
    // -10, and a height of 24 puts the next line at 14.
    const int a = int(lines.AbsPosition(L) - Y0);
    // The lines that reach into the band: the bitmap clips the rest, so painting stops below it.
    int sum = 0;
    for (int i = L; i < lines.Count(); ++i) {
        const int y = a + sum;
        if (y > BandHeight)
            break;
        TParagraphItem* para = lines.GetLineInfoEx(i, y);
        if (!para)
            break;
        lines.GetItems(i)->Visible = true;
        PaintEditorLine(ACanvas, y, para, *FInfo);
        sum += lines.GetItems(i)->Height();
        // Tested after painting, so the document's last line is still drawn.
        if (FInfo->eiCurrentLine().tmEndOfDoc)
            break;
    }
    // Comes after the lines, so floated objects lie over the text.
    FInfo->Objects().PrintFloatedObjectAt(ACanvas, Y0, false, 0, Y0);
    lines.SetTopLine(oldTop);
}

// Hands the result on unchanged, so a loader can return through it. Success empties the message,
// and the view is updated only when the text differs. The first line break parts the two texts for
// PaintLoadMessage.
Result<void> TRichTextView::ShowLoadResult(Result<void> Loaded)
{
    const QString message = Loaded ? QString()
                                   : QStringLiteral("Không hiển thị được tài liệu này: dữ liệu của nó bị hỏng.\n")
            + Loaded.error().Text;
    if (message != FLoadMessage) {
        FLoadMessage = message;
        update();
    }
    return Loaded;
}

// X is the handle's middle. The stem runs along the line and the knob sticks out, above for the
// start and below for the end. With a knob of 24 and a line at 100 of height 20, the start handle
// covers 76 ... 120 and the end handle 100 ... 144.
void TRichTextView::PlaceHandle(TSelectionControl* Handle, bool Start, double X, double LineTop, double LineHeight)
{
    const TGeneralResources* res = GeneralResources();
    const double frameHeight = res && res->dexSelector ? res->dexSelector->Height() : Handle->Height();
    const double knob = frameHeight * kKnobShare;
    const double w = Handle->Width();
    const double h = knob + std::max(LineHeight, 4.0);
    Handle->SetBounds(QRectF(X - w / 2, Start ? LineTop - knob : LineTop, w, h));
}

void TRichTextView::PaintLoadMessage(QPainter& ACanvas)
{
    if (FLoadMessage.isEmpty())
        return;
    const qsizetype cut = FLoadMessage.indexOf(u'\n');
    // Without a line break cut is -1, for which left() gives the whole text.
    const QString line = FLoadMessage.left(cut);
    const QString why = cut < 0 ? QString() : FLoadMessage.mid(cut + 1);
    QFont font = ACanvas.font();
    font.setPixelSize(13);
    QFont small = font;
    small.setPixelSize(11);
    const qreal width = std::max<qreal>(Width() - 2 * kMessagePadding, 10);
    const QFontMetricsF fm(font), sm(small);
    // Both texts are measured wrapped first, since the band's height depends on them: boxes of 32
    // and 14 give 32 + 14 + 16 + 2 = 64.
    const QRectF lineBox = fm.boundingRect(QRectF(0, 0, width, 1000), Qt::TextWordWrap, line);
    const QRectF whyBox = why.isEmpty() ? QRectF() : sm.boundingRect(QRectF(0, 0, width, 1000), Qt::TextWordWrap, why);
    const QRectF band(0, 0, Width(), lineBox.height() + whyBox.height() + 2 * kMessagePadding + (why.isEmpty() ? 0 : 2));
    ACanvas.save();
    // The message stays fully opaque whatever opacity the painter came with; restore() brings that
    // back.
    ACanvas.setOpacity(1);
    ACanvas.fillRect(band, theme::richtext::MessageGround.Q());
    ACanvas.fillRect(QRectF(0, band.bottom() - 2, band.width(), 2), theme::richtext::MessageEdge.Q());
    ACanvas.setPen(theme::richtext::MessageInk.Q());
    ACanvas.setFont(font);
    ACanvas.drawText(QRectF(kMessagePadding, kMessagePadding, width, lineBox.height()), Qt::TextWordWrap, line);
    if (!why.isEmpty()) {
        ACanvas.setFont(small);
        ACanvas.drawText(QRectF(kMessagePadding, kMessagePadding + lineBox.height() + 2, width, whyBox.height()),
            Qt::TextWordWrap, why);
    }
    ACanvas.restore();
}
