/*
 * Lays text out in wrapped lines and maps between character positions and points in the box.
 * Rewrap turns FText into FLines, and caret placement, hit testing and scrolling all read FLines,
 * so a change of text, font, width or line height has to rewrap before any of them runs. FTopLine
 * is the first line shown and is mirrored in the scrollbar. Caret points are relative to it and
 * must be worked out again after scrolling.
 */
#include "controls/MultilineDibEdit.h"

#include "controls/DibEditShared.h"
#include "controls/MultilineDibEdit_p.h"
#include "platform/Rounding.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace multiline_p;

namespace {

constexpr int ScrollbarWidth = 10;

} // namespace

TMultilineDibEdit::TMultilineDibEdit(QWidget* parent)
    : TDibEditBase(parent)
{
    FHighlight = 0xFEB658;
    FLines.AddData(QString(), 0);
    FScrollbar = new QScrollBar(Qt::Vertical, this);
    FScrollbar->setFocusPolicy(Qt::NoFocus);
    FScrollbar->hide();
    QObject::connect(FScrollbar, &QScrollBar::valueChanged, this, [this](int value) {
        // Setting the bar from code also emits valueChanged; the flag keeps that from coming back
        // into SetTopLine.
        if (!FSettingScrollbar)
            SetTopLine(value);
    });
    // The size comes before FontChanged, which wraps the text to the control's width.
    SetBounds(0, 0, 200, 75);
    FontChanged();
    ResizeCanvas();
    RenderContent();
}

TMultilineDibEdit::~TMultilineDibEdit()
{
    DeleteEditHandles({ FStartSelector, FEndSelector, FGlass });
}

// Properties ---------------------------------------------------------------------------------

void TMultilineDibEdit::SetFont(const QFont& value)
{
    FFont = value;
    FontChanged();
}

void TMultilineDibEdit::SetUseDibFont(bool value)
{
    FUseDibFont = value;
    FDibCanvas->SetUseDibFont(value);
    // The font decides the character widths, so the line breaks must be renewed before the content
    // is drawn.
    Rewrap();
    RefreshContent();
}

void TMultilineDibEdit::SetAlignment(TTextAlign value)
{
    if (value == FAlignment)
        return;
    // Alignment only shifts whole lines sideways; the breaks stay valid, so there is no rewrap.
    FAlignment = value;
    RefreshContent();
}

void TMultilineDibEdit::SetLineHeightPts(int value)
{
    if (value == FLineHeight)
        return;
    FLineHeight = value;
    Rewrap();
    RefreshContent();
}

void TMultilineDibEdit::SetLineHeightByPixel(bool value)
{
    if (value == FByPixel)
        return;
    FByPixel = value;
    Rewrap();
    RefreshContent();
}

float TMultilineDibEdit::LineHeightPx() const
{
    float lh;
    // Zero means the canvas font's own height. Otherwise the value is pixels, or points at 96 per
    // inch: 12 points give 16 pixels. A result of zero is replaced by 16, since callers divide by
    // it.
    if (FLineHeight == 0)
        lh = FDibCanvas->LineHeight();
    else if (FByPixel)
        lh = float(FLineHeight);
    else
        lh = float(FLineHeight) * 96.0f / 72.0f;
    return lh == 0 ? 16.0f : lh;
}

QString TMultilineDibEdit::SelText() const
{
    if (!FSelecting)
        return {};
    const int n = int(FText.size());
    // The selection may run backwards and is cut to the text: ends of 7 and 3 give the four
    // characters from position 3.
    const int s0 = std::clamp(std::min(FSelected.x(), FSelected.y()), 0, n);
    const int e0 = std::clamp(std::max(FSelected.x(), FSelected.y()), 0, n);
    return FText.mid(s0, e0 - s0);
}

void TMultilineDibEdit::SetTopLine(int value)
{
    const int h = RoundHalfEven(LineHeightPx());
    const int visible = h > 0 ? RoundHalfEven(Height()) / h : 0;
    // The last top line that still fills the box. A height of 75 with lines of 16 shows 4 whole
    // lines, so 10 lines allow a top line of at most 6. When the text is shorter than the box this
    // is negative and the top line becomes 0.
    const int maxTop = FLines.Count() - visible;
    const int v = (value < 0 || maxTop < 0) ? 0 : std::min(value, maxTop);
    if (v == FTopLine)
        return;
    FTopLine = v;
    RefreshContent();
    FSettingScrollbar = true;
    FScrollbar->setValue(v);
    FSettingScrollbar = false;
}

void TMultilineDibEdit::SetText(const QString& value)
{
    ReplaceRange(0, int(FText.size()), value, int(value.size()), TEditPath::SetText);
}

void TMultilineDibEdit::Refresh()
{
    Rewrap();
    RefreshContent();
    FTopLine = 0;
    ScrollToCaret();
    PlaceCaret();
    update();
}

void TMultilineDibEdit::SetDibFont(TDibFont* dfont, float AScale)
{
    FDibCanvas->SetScaleFactor(AScale);
    FDibCanvas->SetDibFont(dfont);
    ResizeCanvas();
}

int TMultilineDibEdit::CalculateContentHeight(const QRectF& ARegion)
{
    // Replaces the control's own lines with those for ARegion, so caret and hit testing follow
    // this wrapping until the next Rewrap.
    FLines = WrapLines(*FDibCanvas, FText, ARegion.toRect(), FMargin, LineHeightPx(), true);
    return RoundHalfEven(double(FLines.Count()) * LineHeightPx());
}

QImage* TMultilineDibEdit::GetBitmap() { return FDibCanvas->Bitmap(); }

// Lines and geometry -----------------------------------------------------------------------------

void TMultilineDibEdit::Rewrap()
{
    const QRect r(0, 0, RoundHalfEven(Width()), RoundHalfEven(Height()));
    // Always broken whole: a box that is not allowed to grow limits what is typed or pasted
    // (FitInsertion), but never drops text that was set from code.
    FLines = WrapLines(*FDibCanvas, FText, r, FMargin, LineHeightPx(), true);
    if (FAutoResize) {
        // Five lines of 16 pixels give a height of 84. The height is compared in whole pixels, so
        // SetHeight and OnContentResize run only on a real difference.
        const int h = RoundHalfEven(double(FLines.Count()) * LineHeightPx()) + 4;
        if (h != RoundHalfEven(Height())) {
            FResizeByAutoSize = true;
            SetHeight(float(h));
            FResizeByAutoSize = false;
            if (OnContentResize)
                OnContentResize(this);
        }
    }
    // Comes after the height change, because the bar's range depends on how many lines the box
    // shows.
    UpdateScrollbar();
}

bool TMultilineDibEdit::FitsBox(const QString& text)
{
    if (FEnableEnterKey || FAutoResize)
        return true;
    QString limited = text;
    // With false as the last argument the wrapping cuts the text it is given to what the box
    // holds. It works on a copy, so a shorter copy means the text did not fit, and FText and
    // FLines stay as they are.
    WrapLines(*FDibCanvas, limited, QRect(0, 0, RoundHalfEven(Width()), RoundHalfEven(Height())), FMargin,
        LineHeightPx(), false);
    return limited.size() == text.size();
}

// Gives the number of leading characters of ins that may replace the range, so a paste can be
// taken in part.
int TMultilineDibEdit::FitInsertion(int start, int length, const QString& ins)
{
    const int n = int(ins.size());
    QString base = FText;
    base.remove(start, length);
    // A text already beyond the box (set from code) is edited freely; it is only shown in part.
    if (n == 0 || !FitsBox(base))
        return n;
    // Each trial tests the whole resulting text, not just the inserted part, since an insertion
    // can push later lines out of the box.
    const auto fits = [&](int k) {
        QString t = base;
        t.insert(start, QStringView(ins).left(k));
        return FitsBox(t);
    };
    return LargestFitting(n, fits);
}

int TMultilineDibEdit::LineOfChar(int p) const
{
    const int count = FLines.Count();
    for (int i = 0; i < count; ++i) {
        const int start = LineStart(i);
        // A line owns the positions from its start up to the next line's start. The last one gets
        // one more, for the caret behind the final character: with lines starting at 0 and 4 and 6
        // characters of text, position 6 belongs to the second line.
        const int end = i + 1 < count ? LineStart(i + 1) : int(FText.size()) + 1;
        if (p >= start && p < end)
            return i;
    }
    return 0;
}

float TMultilineDibEdit::AlignOffset(float lineWidth) const
{
    // The offset is counted from the left margin, which PlaceCaret adds later. With a width of
    // 200, margins of 4 and a line of 92, centring gives 50 and trailing gives 100.
    const float room = Width() - 2.0f * float(FMargin);
    switch (FAlignment) {
    case TTextAlign::Center:
        return (room - lineWidth) / 2.0f;
    case TTextAlign::Trailing:
        return room - lineWidth;
    case TTextAlign::Leading:
        break;
    }
    return 0;
}

QPoint TMultilineDibEdit::CaretPointOf(int p)
{
    p = std::clamp(p, 0, int(FText.size()));
    const int i = LineOfChar(p);
    const QString s = FLines.Items(i);
    const int t = TrimmedLength(s);
    // Aligned by the line as it is drawn, without its CR LF.
    const float w = FDibCanvas->TextWidth(QStringView(s).left(t));
    // A position inside the CR LF is drawn at the end of the visible text.
    const int k = std::clamp(p - LineStart(i), 0, t);
    const float prefix = k > 0 ? FDibCanvas->TextWidth(QStringView(s).left(k)) : 0.0f;
    const int x = RoundHalfEven(AlignOffset(w) + prefix);
    // Negative for a line above the top one, which is how ScrollToCaret notices that it must
    // scroll up.
    const int y = RoundHalfEven(LineHeightPx()) * (i - FTopLine);
    return QPoint(x, y);
}

void TMultilineDibEdit::ScrollToCaret()
{
    FCharPos = std::clamp(FCharPos, 0, int(FText.size()));
    const int i = LineOfChar(FCharPos);
    FCaretPos = CaretPointOf(FCharPos);
    const int h = RoundHalfEven(LineHeightPx());
    const int v = h >= 1 ? RoundHalfEven(Height()) / h - 1 : 1;
    if (FCaretPos.y() < 0) {
        SetTopLine(i);
        FCaretPos = CaretPointOf(FCharPos);
    } else if (float(h + FCaretPos.y()) > Height()) {
        SetTopLine(i - v);
        // The point from before is relative to the old top line.
        FCaretPos = CaretPointOf(FCharPos);
    }
    PlaceCaret();
    SyncServiceCaret();
}

void TMultilineDibEdit::PlaceCaret()
{
    const float lh = LineHeightPx();
    if (FCaret->Size() != QSizeF(1, lh))
        FCaret->SetSize(QSizeF(1, lh));
    const QPointF at(float(FMargin + FCaretPos.x()) + kEditCaretGap, float(FCaretPos.y() + 1));
    FCaret->SetPos(at);
    const double bottom = at.y() + FCaret->Size().height();
    // Hides the caret while it reaches outside the box or text is selected, separately from the
    // Show and Hide that follow the focus.
    FCaret->SetTemporarilyHidden(bottom < 0 || bottom > Height() || FSelecting);
}

void TMultilineDibEdit::ShowCaret()
{
    if (!FCaret->Visible() && hasFocus() && !FSelecting)
        FCaret->Show();
}

void TMultilineDibEdit::HideCaret()
{
    if (FCaret->Visible())
        FCaret->Hide();
}

void TMultilineDibEdit::UpdateScrollbar()
{
    const float lh = LineHeightPx();
    if (lh == 0)
        return;
    // Only whole lines count, so a line cut off at the bottom can still be scrolled into full
    // view. Ten lines with 4 shown give a range of 0 to 6.
    const int v = int(std::trunc(Height() / lh));
    FScrollbar->setGeometry(RoundHalfEven(Width()) - ScrollbarWidth, 0, ScrollbarWidth, RoundHalfEven(Height()));
    // Hidden while every line fits: a bar with nothing to scroll only takes room.
    if (FLines.Count() - v <= 0) {
        FScrollbar->hide();
        return;
    }
    // The guard covers setRange as well, because narrowing the range can change the value and emit
    // valueChanged.
    FSettingScrollbar = true;
    FScrollbar->setRange(0, FLines.Count() - v);
    FScrollbar->setValue(FTopLine);
    FSettingScrollbar = false;
    FScrollbar->show();
}

void TMultilineDibEdit::FontChanged()
{
    // The canvas must have the font first, as wrapping measures with it; the caret follows because
    // its line may have changed.
    FDibCanvas->SetFont(FFont);
    Rewrap();
    ScrollToCaret();
}

int TMultilineDibEdit::CharIndexAt(float x, float y)
{
    if (FText.isEmpty())
        return 0;
    const float lh = LineHeightPx();
    const int h = RoundHalfEven(lh);
    if (h <= 0)
        return 0;
    const int i = std::max(0, (RoundHalfEven(y + float(FTopLine) * lh) + 2) / h);
    if (i >= FLines.Count())
        return int(FText.size());
    const QString s = FLines.Items(i);
    const int n = TrimmedLength(s);
    const float t = x - AlignOffset(FDibCanvas->TextWidth(QStringView(s).left(n)));
    float sum = 0;
    for (int k = 0; k < n; ++k) {
        sum += FDibCanvas->TextWidth(QStringView(s).mid(k, 1));
        // Picks the first character whose right edge reaches the point. With characters 8 wide, a
        // distance of 10 passes the first edge at 8 and stops at 16, giving index 1.
        if (sum >= t)
            return LineStart(i) + k;
    }
    // To the right of the line the caret goes behind its last visible character, before any CR LF.
    return LineStart(i) + n;
}

void TMultilineDibEdit::SetCaretFromPoint(float x, float y)
{
    if (FText.isEmpty() || RoundHalfEven(LineHeightPx()) == 0)
        return;
    FCharPos = CharIndexAt(x, y);
    ScrollToCaret();
    PlaceCaret();
}

void TMultilineDibEdit::PanBy(int dy)
{
    // Scrolls one line per call however large dy is; a negative dy moves on to later lines. A
    // smaller movement scrolls nothing but still counts as panning.
    if (float(std::abs(dy)) >= LineHeightPx())
        SetTopLine(dy <= 0 ? FTopLine + 1 : FTopLine - 1);
    FPanning = true;
}

// Focus ------------------------------------------------------------------------------------------

void TMultilineDibEdit::DoEnter()
{
    TControl::DoEnter();
    FCaret->SetSize(QSizeF(1, LineHeightPx()));
    ShowCaret();
    ScrollToCaret();
    PlaceCaret();
    SyncService();
    SyncServiceSelection();
}

void TMultilineDibEdit::DoExit()
{
    TControl::DoExit();
    HideCaret();
    // The selection ends with the focus. The content is drawn again to remove its highlight, and
    // UpdateHandles runs after that so it works from the new state.
    if (FSelecting) {
        SetSelecting(false);
        RefreshContent();
    }
    UpdateHandles();
}
