/*
 * Connects the editor widget with the engine behind FInfo and keeps the drawn document in an
 * off-screen bitmap, FBkBitmap. Setters and Clear change the engine; Refresh and Resize lay the
 * lines out again and put the top line and the caret back. RefreshContent then redraws the bitmap,
 * either whole through DrawContent or just the changed rows through RepaintBand, and Paint copies
 * it to the screen with the drag object, messages and caret on top. Widget and line positions are
 * in view units, bitmap rows in view units times eiScale. While FEnableUpdate is off, Refresh and
 * RefreshContent do nothing.
 */
#include "richtext/editor/FormatEditor.h"

#include "controls/GeneralResources.h"
#include "controls/MouseDragObject.h"
#include "controls/SelectionControl.h"
#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "platform/ui/Timer.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorKeyboard.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorPages.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/LinePainter.h"
#include "richtext/engine/ParagraphItem.h"
#include "richtext/engine/UndoOperator.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// The options a new editor starts with.
constexpr TEditorOptions kDefaultOptions = EditorOption(eoWithHotspot) | EditorOption(eoExpert)
    | EditorOption(eoObjectClick) | EditorOption(eoAutoStrokeQuote);
// Room at the right of the document for the scroll bar.
constexpr int kScrollbarRoom = 16;
// The selection is filled over text that is already painted, so it has to let the text show
// through.
constexpr double kSelectionOpacity = 0.3;

} // namespace

TFormatEditor::TFormatEditor(QWidget* AOwner) : TRichTextView(AOwner)
{
    SetCanFocus(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    FEnableUpdate = true;
    resize(400, 400);

    // The rest of the constructor works on FInfo, so the engine comes first. A Resize that arrives
    // before it exists stops at its FInfo check; the call at the end of the constructor makes up
    // for that.
    MakeEngine();
    FDocumentType = dtNormal;
    FOptions = kDefaultOptions;
    FInfo->SetOptions(FOptions);
    FUseDibFont = false;

    FKeyboard = std::make_unique<TEditorKeyboard>(this);
    FCanModify = true;
    FIsModified = false;
    FCurrentLineCount = 1;
    FSelectColor = RGBToAlphaColor(0xA05000);

    FCaret = std::make_unique<TCaret>(this);
    FCaret->SetColor(QColor::fromRgba(0xFF000000));
    FCaret->Show();
    EnableCaret = true;
    FVKOverlapHeight = 0;
    FHandleTapNow = true;
    FTextService = std::make_unique<TTextService>();

    // valueChanged also fires for values set by code, not only for the user's drag. Those that
    // arrive while ScrollBarMoving() is true do not come back as a scroll request.
    connect(FVScrollbar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!ScrollBarMoving())
            ScrollBarChanged(value);
    });

    for (TSelectionControl* handle : { FStartSelector, FEndSelector }) {
        handle->setCursor(Qt::PointingHandCursor);
        handle->OnStartMoving = [this](TControl* sender, float, float, bool& go) {
            go = SelectorStartMoving(static_cast<TSelectionControl*>(sender));
        };
        handle->OnChange = [this](TControl*) { SelectorReleased(); };
    }
    FStartSelector->OnTrack = [this](TControl*) { StartSelectorMoved(); };
    FEndSelector->OnTrack = [this](TControl*) { EndSelectorMoved(); };

    FInfo->Listen([this](const TDocumentChange& C) { DocumentChanged(C); });
    // The lines are broken to the width of the bound rectangle, so it must be set before
    // CalculateLines.
    UpdateBoundRect();
    FInfo->CalculateLines();
    FUndoObj = std::make_unique<TUndoOperator>(FInfo.get());

    FDefFontID = 0;
    if (TFontItem* f = FInfo->Fonts().GetFormatItem(0))
        FDefFont = f->Format();

    FDrawingInfo = DefaultDrawingInfo();
    FEnableFitObjs = true;
    SetMarkType(mtZigzag);
    SetMarkColor(255);
    SetHighlightColor(255);
    SetHighlightStyle(htText);
    CreateQuickTool();

    // The callback captures this, so the subscription must end before the members it reaches are
    // destroyed; the destructor resets it first.
    FKeyboardSubscription = TMessageManager::DefaultManager().SubscribeToMessage<TOrvKeyboardMessage>(
        [this](const void*, const TOrvKeyboardMessage& m) { KeyboardMessageReceived(m); });
    // Creates the first bitmap. Until then RefreshContent returns early because FBkBitmap is null.
    Resize();
}

TFormatEditor::~TFormatEditor()
{
    // Order matters: first no more keyboard messages, then the undo operator, which was given a
    // plain pointer to the engine, and the engine last.
    FKeyboardSubscription.Reset();
    FUndoObj.reset();
    FInfo.reset();
}

// Properties.

void TFormatEditor::SetUseDibFont(bool Value)
{
    if (Value == FUseDibFont)
        return;
    // The engine must know the new kind of font before RecreateFonts runs. An unchanged value
    // returns above and saves that work.
    FUseDibFont = Value;
    FInfo->SetUseDibFont(Value);
    FInfo->Fonts().RecreateFonts();
}

void TFormatEditor::SetOptions(TEditorOptions Value)
{
    FOptions = Value;
    FInfo->SetOptions(Value);
}

void TFormatEditor::SetDocumentType(TEditorDocumentType Value)
{
    FDocumentType = Value;
    FInfo->SetEditorType(Value);
}

void TFormatEditor::SetMarkType(TEditorMarkType Value)
{
    // The engine takes type and colour in one call, so each of the two setters passes the engine's
    // current value for the other half. The highlight setters below work the same way.
    FMarkType = Value;
    FInfo->SetMarkDrawing(Value == mtZigzag ? 0 : 1, FInfo->eiStateColor());
}

void TFormatEditor::SetMarkColor(std::uint32_t Value)
{
    FMarkColor = Value;
    FInfo->SetMarkDrawing(FInfo->eiState(), Value);
}

void TFormatEditor::SetHighlightStyle(TEditorHighlightType Value)
{
    FHighlightStyle = Value;
    FInfo->SetHighlightDrawing(Value == htText ? 0 : 1, FInfo->eiHighColor());
}

void TFormatEditor::SetHighlightColor(std::uint32_t Value)
{
    FHighlightColor = Value;
    FInfo->SetHighlightDrawing(FInfo->eiHighlightStyle(), Value);
}

void TFormatEditor::SetDisableScrolling(bool Value)
{
    FDisableScrolling = Value;
    // Turning scrolling off also brings the view back to the top, since no bar is left to do it;
    // the horizontal origin is kept.
    if (Value) {
        SetViewOrigin(QPoint(ViewOrigin().x(), 0));
        FVScrollbar->setVisible(false);
    }
    UpdateScrollbars();
    RefreshContent();
}

std::uint32_t TFormatEditor::GetCaretColor() const { return FCaret->Color().rgba(); }

void TFormatEditor::SetCaretColor(std::uint32_t Value) { FCaret->SetColor(QColor::fromRgba(Value)); }

QString TFormatEditor::FormatText() const { return FInfo->EditorBuffer().FormatText(); }

void TFormatEditor::SetFormatText(const QString& Value)
{
    // Clear drops the old content, default font and modified mark before the new text goes in.
    // With FEnableUpdate off the Refresh below does nothing, and the layout is left to a later
    // one.
    Clear();
    FInfo->SetFormatText(Value);
    Refresh();
}

void TFormatEditor::SetDarkMode(bool Value)
{
    FInfo->Objects().SetDarkMode(Value);
    Refresh();
}

int TFormatEditor::GetDocumentHeight() const
{
    // An object can reach below the last line: with lines ending at 300 and an object at 500 the
    // height is 500.
    return int(std::max<std::int64_t>(FInfo->Lines().DocumentHeight(), FInfo->Objects().GetObjsHeight()));
}

const std::uint8_t* TFormatEditor::GetFormatBuffer() { return FInfo->EditorBuffer().FormatBuffer(); }

const char16_t* TFormatEditor::GetTextBuffer() { return FInfo->EditorBuffer().TextBuffer(); }

int TFormatEditor::GetTextLength() { return int(FInfo->EditorBuffer().TextLength()); }

void TFormatEditor::Clear()
{
    TEditorProcessor& e = *FInfo;
    e.ClearContent(FDocumentType == dtUseTemplate);
    ResetDocumentState();
    // An emptied editor shows nothing of a document that did not load either; the answer is the
    // success handed in.
    (void)ShowLoadResult({});
    // The default font is read again after the content is cleared, so that it matches the engine's
    // present item 0. Without such an item FDefFont keeps its old value.
    FDefFontID = 0;
    if (TFontItem* f = e.Fonts().GetFormatItem(0))
        FDefFont = f->Format();
    if (FEnableUpdate)
        e.CalculateLines();
    RefreshContent();
    UpdateCaret();
    SyncTextService();
    // An emptied document is a fresh one: nothing to save, no pages, the toolbar re-reads formats.
    e.Pages().Clear();
    setCursor(Qt::IBeamCursor);
    // Set after the clearing steps, so that a change reported by one of them cannot leave the
    // empty document marked as modified. The format handler runs last and sees the finished state.
    FIsModified = false;
    DoFormatChanged();
}

// Notifications.

void TFormatEditor::DoChanged()
{
    FIsModified = true;
    if (OnChanged)
        OnChanged(this);
}

void TFormatEditor::DoFormatChanged()
{
    if (OnFormatChanged)
        OnFormatChanged(this);
}

void TFormatEditor::CheckContentHeight()
{
    // The trigger is the number of lines, not the height itself. The new count is stored before
    // the handler runs, so a handler that resizes the editor and comes back here through Resize
    // does not start an endless round.
    const int count = FInfo->Lines().Count();
    if (count == FCurrentLineCount)
        return;
    FCurrentLineCount = count;
    if (OnContentHeightChanged)
        OnContentHeightChanged(this, GetDocumentHeight());
}

// Drawing.

void TFormatEditor::UpdateBoundRect()
{
    FInfo->SetBoundRect(TIntRect { 0, 0, RoundHalfEven(Width() - kScrollbarRoom), RoundHalfEven(Height()) });
}

void TFormatEditor::Resize()
{
    TAbstractFormatEditor::Resize();
    if (Width() <= 0 || Height() <= 0 || !FInfo)
        return;
    FDragObject.reset();
    const float scale = FInfo->eiScale();
    // At least one pixel each way, because a QImage with a zero side is null and would switch off
    // all drawing. New image memory is uninitialised, hence the fill.
    FBkBitmap = QImage(std::max(RoundHalfEven(Width() * scale), 1), std::max(RoundHalfEven(Height() * scale), 1),
        QImage::Format_ARGB32_Premultiplied);
    FBkBitmap.fill(Qt::transparent);

    TEditorLines& lines = FInfo->Lines();
    // Width, caret and top line are noted before the layout changes, since CalculateLines may move
    // the last two.
    const TIntRect oldBound = FInfo->eiBoundRect();
    const std::uint32_t caret = FInfo->eiIndex();
    const int top = lines.TopLine();
    UpdateBoundRect();
    // Line breaks depend on the width alone, so a change of height skips the costly layout.
    if (FInfo->eiBoundRect().Right - FInfo->eiBoundRect().Left != oldBound.Right - oldBound.Left)
        FInfo->CalculateLines();
    FVScrollbar->setGeometry(RoundHalfEven(Width()) - 10, 0, 10, RoundHalfEven(Height()));
    RefreshContent();
    UpdateScrollbars();
    lines.SetTopLine(std::min(top, lines.Count() - 1));
    SetCaretIndex(int(caret));
    lines.UpdateBottomLine();
    // The caret is placed again once the bottom line is up to date, with the index the engine
    // holds after the first placement.
    SetCaretIndex(int(FInfo->eiIndex()));

    for (TSelectionControl* h : { FStartSelector, FEndSelector }) {
        const float w = h->Width(), hh = h->Height();
        // The handles may hang over the edges so that their middle can reach the text's ends. For
        // a 20 by 30 handle in a 400 by 400 view the range is -5 to 394 across and -25 to 420
        // down.
        h->SetCustomBounds(QRectF(QPointF(5 - w / 2, 5 - hh), QPointF(Width() - kScrollbarRoom + w / 2, Height() + 2 * hh / 3)));
    }
    CheckContentHeight();
}

void TFormatEditor::HiddenBoundsChanged() { Resize(); }

void TFormatEditor::RefreshContent()
{
    if (!FEnableUpdate || !FInfo || FBkBitmap.isNull())
        return;
    // The short way is taken only without a selection or a drag. RepaintBand erases its rows and
    // does not call DrawSelection, so a highlight crossing the band would be lost.
    if (const auto& band = FInfo->ChangedBand(); band && !FInfo->eiSelecting() && !FDragObject) {
        RepaintBand(band->Top, band->Bottom);
        UpdateSelectors();
        return;
    }
    {
        QPainter p(&FBkBitmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const TIntRect& b = FInfo->eiBoundRect();
        DrawContent(p, QRect(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top));
    }
    update();
    UpdateSelectors();
}

void TFormatEditor::RepaintBand(std::int64_t Top, std::int64_t Bottom)
{
    const float scale = FInfo->eiScale();
    const std::int64_t oy = ViewOrigin().y();
    const int rows = FBkBitmap.height();
    const int h = RoundHalfEven(Height());
    // The band in view rows, a unit wider each side for antialiased edges.
    const std::int64_t top = std::clamp<std::int64_t>(Top - oy - 1, 0, h);
    // Bottom is cut to the view's end before 1 is added, so a very large value cannot overflow. A
    // band wholly above or below the view ends up with top equal to bottom and is dropped.
    const std::int64_t bottom = std::clamp<std::int64_t>(std::min<std::int64_t>(Bottom, oy + h) - oy + 1, 0, h);
    if (top >= bottom)
        return;
    // Rounds outwards so that no partly covered row is missed. With origin 1000, scale 1.5 and a
    // band from 1100 to 1120, the view rows are 99 to 121 and the bitmap rows 148 up to, not
    // including, 182.
    const int r0 = std::clamp(int(std::floor(double(top) * scale)), 0, rows);
    const int r1 = std::clamp(int(std::ceil(double(bottom) * scale)), 0, rows);
    TEditorLines& lines = FInfo->Lines();
    // Painting starts one line early, but not above the top line, to include what the line before
    // reaches into the band.
    const int first = std::max(lines.TopLine(), lines.GetLineAtAbsPos(int(oy + top)) - 1);
    if (r0 < r1 && lines.GetItems(first)) {
        QPainter p(&FBkBitmap);
        const QRect clip(0, r0, FBkBitmap.width(), r1 - r0);
        // Lines are painted whole, also where they leave the band. Without the clip their
        // antialiased edges would be laid a second time over rows that were not erased, and would
        // grow darker.
        p.setClipRect(clip);
        // Source mode replaces pixels; in the normal mode a transparent fill would change nothing
        // and the old text would stay.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(clip, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        FInfo->Objects().InvalidDrawingStateObjects();
        FInfo->eiCurrentLine().tmEndOfDoc = false;
        PaintBand(p, int(oy), int(bottom) + 1, first);
    }
    // The widget is updated in view units, not bitmap rows.
    update(QRect(0, int(top), RoundHalfEven(Width()), int(bottom - top)));
}

void TFormatEditor::SelectionChanged() { RefreshContent(); }

void TFormatEditor::HighlightChanged() { RefreshContent(); }

void TFormatEditor::DrawContent(QPainter& Canvas, const QRect& Rect)
{
    // The bitmap is erased before the check for a top line, so an editor without lines shows empty
    // instead of its last picture.
    Canvas.save();
    Canvas.setCompositionMode(QPainter::CompositionMode_Source);
    if (QPaintDevice* d = Canvas.device())
        Canvas.fillRect(QRect(0, 0, d->width(), d->height()), Qt::transparent);
    Canvas.restore();

    TEditorLines& lines = FInfo->Lines();
    const int top = lines.TopLine();
    if (!lines.GetItems(top))
        return;
    if (ViewOrigin().y() < 0)
        SetViewOrigin(QPoint(ViewOrigin().x(), 0));
    FInfo->Objects().InvalidDrawingStateObjects();
    FInfo->eiCurrentLine().tmEndOfDoc = false;
    // Only the lower edge of Rect is used, and QRect::bottom() is the last row inside: 399 for a
    // height of 400.
    PaintBand(Canvas, ViewOrigin().y(), Rect.bottom(), top);
    if (FInfo->eiSelecting())
        DrawSelection(Canvas, FInfo->eiSelStart(), FInfo->eiSelEnd());
}

void TFormatEditor::DrawSelection(QPainter& Canvas, std::uint32_t AStart, std::uint32_t AEnd)
{
    // The ends may come in either order, for example when the user selects backwards.
    if (AStart > AEnd)
        std::swap(AStart, AEnd);
    TEditorLines& lines = FInfo->Lines();
    const int top = lines.TopLine();
    if (!lines.GetItems(top))
        return;
    int line = std::max(lines.GetLinePos(AStart), top);
    std::uint32_t idx = std::max(AStart, lines.At(top));
    const TIntRect& bound = FInfo->eiBoundRect();
    const float scale = FInfo->eiScale();
    // Corrects for a top line that is partly scrolled out: if it lies at 1000 and the view starts
    // at 1008, every rectangle moves up by 8.
    const double shift = double(lines.AbsPosition(top) - ViewOrigin().y());
    const QColor fill = QColor::fromRgba(FSelectColor);
    Canvas.save();
    Canvas.setOpacity(kSelectionOpacity);
    while (idx <= AEnd && line < lines.Count()) {
        const int windowY = lines.GetLineOnWindow(line);
        if (windowY >= bound.Bottom)
            break;
        TLineItem* item = lines.GetItems(line);
        const QPointF p1 = GetCaretOffset(line, int(idx));
        // On each line the fill stops at the line's end or at the selection's end, whichever is
        // first. A line from 100 with length 20 and a selection up to 150 is filled to 120.
        std::uint32_t end = AEnd;
        if (line + 1 < lines.Count()) {
            const std::uint32_t lineEnd = lines.At(line) + std::uint32_t(lines.GetLineLength(line));
            if (lineEnd < AEnd)
                end = lineEnd;
        }
        double x2 = GetCaretOffset(line, int(end)).x();
        if (x2 > bound.Right - 1)
            x2 = bound.Right - 3;
        const double t = windowY + item->Region().MoreHeight + p1.y();
        const double b = t + item->TextHeight();
        // No width, no fill: an empty line, or a selection that ends at the very start of a line,
        // gets no rectangle.
        if (x2 > p1.x())
            Canvas.fillRect(QRectF(p1.x() * scale, (t + shift) * scale, (x2 - p1.x()) * scale, (b - t) * scale), fill);
        if (line + 1 >= lines.Count())
            break;
        ++line;
        idx = lines.At(line);
    }
    Canvas.restore();
}

void TFormatEditor::Paint(QPainter& painter)
{
    painter.save();
    painter.setClipRect(LocalRect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing into LocalRect scales the bitmap from device pixels back to view units.
    if (!FBkBitmap.isNull())
        painter.drawImage(LocalRect(), FBkBitmap);
    if (FDragObject)
        FDragObject->Paint(painter);
    PaintLoadMessage(painter);
    painter.restore();
    // Preedit text and caret come after restore, so the clip set above does not apply to them. The
    // caret is never part of the bitmap and can be redrawn without painting the document again.
    PaintPreedit(painter);
    FCaret->Paint(painter);
}

void TFormatEditor::Refresh()
{
    if (!FEnableUpdate)
        return;
    TEditorLines& lines = FInfo->Lines();
    const int top = lines.TopLine();
    // Caret and top line are saved because the layout below may move them. Unlike Resize, this
    // always breaks the lines again, since the content may have changed at the same width.
    const std::uint32_t caret = FInfo->eiIndex();
    UpdateBoundRect();
    FInfo->CalculateLines();
    lines.SetTopLine(std::min(top, lines.Count() - 1));
    RefreshContent();
    SetCaretIndex(int(caret));
    CheckContentHeight();
}
