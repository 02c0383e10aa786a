/*
 * Runs a paged control with a bar of dots, and three display controls for text, a colour and a
 * picture. In the tab control, FIndex names the active page and FLeaving the one sliding out, with
 * -1 for none; LayoutPages turns these and FSlide into page positions and visibility. A slide sets
 * up that state, then the animation feeds FSlide from 0 to 1 and its finish handler clears
 * FLeaving. Code that changes any of the three must call LayoutPages afterwards, and update() when
 * the filled dot moves.
 */
#include "controls/ColorSelectorFrmParts.h"

#include "controls/Theme.h"
#include "platform/FontMapping.h"
#include "platform/ui/FloatAnimation.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace colorframe {

namespace {

constexpr double DotDiameter = 8;
constexpr double DotPitch = 16;

} // namespace

// TTabControl ------------------------------------------------------------------------------

TTabControl::TTabControl(QWidget* parent)
    : TControl(parent)
    , FAnimation(std::make_unique<TFloatAnimation>(nullptr, [this](float v) {
        FSlide = v;
        LayoutPages();
    }))
{
    FAnimation->StartValue = 0.0f;
    FAnimation->StopValue = 1.0f;
    FAnimation->OnFinish = [this](TFloatAnimation*) { FinishTransition(); };
}

TTabControl::~TTabControl()
{
    // From here on no end of the animation can call FinishTransition, which would lay out the
    // pages of a control already being destroyed.
    FAnimation->OnFinish = nullptr;
}

QWidget* TTabControl::AddTab(const QString& text)
{
    // The page is a child of the control, so Qt deletes it with the control; FTabs only keeps a
    // plain pointer to it.
    auto* page = new QWidget(this);
    FTabs.push_back({ page, text });
    if (FIndex < 0)
        FIndex = 0;
    LayoutPages();
    update();
    return page;
}

QWidget* TTabControl::Tab(int index) const
{
    return index >= 0 && index < TabCount() ? FTabs[std::size_t(index)].Page : nullptr;
}

QString TTabControl::TabText(int index) const
{
    return index >= 0 && index < TabCount() ? FTabs[std::size_t(index)].Text : QString();
}

void TTabControl::SetTabIndex(int index)
{
    if (index < 0 || index >= TabCount())
        return;
    // Stopping comes before the comparison with FIndex: during a slide FIndex already names the
    // incoming page, and a request for that page must still cut the slide short.
    if (FAnimation->Running())
        FAnimation->Stop();
    if (index == FIndex)
        return;
    FIndex = index;
    LayoutPages();
    update();
}

void TTabControl::SetActiveTab(QWidget* tab)
{
    for (int i = 0; i < TabCount(); ++i)
        if (FTabs[std::size_t(i)].Page == tab)
            SetTabIndex(i);
}

void TTabControl::SetActiveTabWithTransition(int index, TTabTransitionDirection direction)
{
    if (index < 0 || index >= TabCount())
        return;
    // A slide still running ends where it was going before the next one starts.
    if (FAnimation->Running())
        FAnimation->Stop();
    if (index == FIndex)
        return;
    // FLeaving takes the old index before FIndex is overwritten, and FSlide must be 0 before
    // LayoutPages, or the new page would first be placed where the slide should end.
    FLeaving = FIndex;
    FIndex = index;
    FSlideSign = direction == TTabTransitionDirection::Normal ? 1 : -1;
    FSlide = 0.0f;
    FAnimation->Duration = TransitionDuration;
    LayoutPages();
    update();
    FAnimation->Start();
}

bool TTabControl::Next(TTabTransitionDirection direction)
{
    // With no pages FIndex is -1 and TabCount() is 0, so an empty control returns false here too.
    if (FIndex + 1 >= TabCount())
        return false;
    SetActiveTabWithTransition(FIndex + 1, direction);
    return true;
}

bool TTabControl::Previous(TTabTransitionDirection direction)
{
    if (FIndex <= 0)
        return false;
    SetActiveTabWithTransition(FIndex - 1, direction);
    return true;
}

bool TTabControl::Transitioning() const { return FLeaving >= 0; }

void TTabControl::FinishTransition()
{
    // With FLeaving cleared, LayoutPages puts the active page at 0 and hides the old one.
    FLeaving = -1;
    FSlide = 1.0f;
    LayoutPages();
}

QRectF TTabControl::PageRect() const
{
    const QRectF r = LocalRect();
    return QRectF(0, 0, r.width(), std::max(0.0, r.height() - double(DotsHeight)));
}

QRectF TTabControl::DotRect(int index) const
{
    const QRectF r = LocalRect();
    // The row is centred as a whole: in a control 200 wide with three pages the centres lie at 84,
    // 100 and 116.
    const double cx = r.width() / 2 + (index - (TabCount() - 1) / 2.0) * DotPitch;
    const double cy = r.height() - double(DotsHeight) / 2;
    return QRectF(cx - DotDiameter / 2, cy - DotDiameter / 2, DotDiameter, DotDiameter);
}

int TTabControl::DotAt(QPointF local) const
{
    for (int i = 0; i < TabCount(); ++i) {
        const QRectF dot = DotRect(i);
        // The whole height of the bar and the pitch around a dot take its press.
        const QRectF hit(dot.center().x() - DotPitch / 2, PageRect().bottom(), DotPitch, double(DotsHeight));
        // QRectF::contains counts edges as inside, so a press exactly between two dots goes to the
        // lower index.
        if (hit.contains(local))
            return i;
    }
    return -1;
}

void TTabControl::LayoutPages()
{
    const QRectF pr = PageRect();
    const int w = int(std::lround(pr.width()));
    const int h = int(std::lround(pr.height()));
    for (int i = 0; i < TabCount(); ++i) {
        QWidget* page = FTabs[std::size_t(i)].Page;
        int x = 0;
        bool shown = false;
        if (i == FIndex) {
            // Both pages follow the same progress and stay edge to edge. With w 200, FSlide 0.25
            // and a sign of +1, the new page is at 150 and the leaving one at -50; with -1 they
            // are at -150 and 50.
            x = Transitioning() ? int(std::lround(FSlideSign * (1.0 - FSlide) * w)) : 0;
            shown = true;
        } else if (i == FLeaving) {
            x = int(std::lround(-FSlideSign * double(FSlide) * w));
            shown = true;
        }
        page->setGeometry(x, 0, w, h);
        page->setVisible(shown);
    }
}

void TTabControl::Resize()
{
    LayoutPages();
    TControl::Resize();
}

void TTabControl::Paint(QPainter& painter)
{
    const QRectF r = LocalRect();
    painter.fillRect(
        QRectF(0, PageRect().bottom(), r.width(), double(DotsHeight)), theme::controls::SelectorDotBar.Q());
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < TabCount(); ++i) {
        const QRectF dot = DotRect(i);
        if (i == FIndex) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::controls::SelectorActiveDot.Q());
        } else {
            painter.setPen(QPen(theme::controls::SelectorDot.Q(), 1));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void TTabControl::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    FPressedDot = button == Qt::LeftButton ? DotAt(QPointF(x, y)) : -1;
    TControl::MouseDown(button, shift, x, y);
}

void TTabControl::MouseClick(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseClick(button, shift, x, y);
    // The remembered dot is cleared before use, so one press switches at most once, and only if
    // the click ends on the dot where it began.
    const int dot = FPressedDot;
    FPressedDot = -1;
    if (button == Qt::LeftButton && dot >= 0 && DotAt(QPointF(x, y)) == dot)
        SetTabIndex(dot);
}

// TLabel -----------------------------------------------------------------------------------

TLabel::TLabel(QWidget* parent, const QString& text)
    : TControl(parent)
    , FText(text)
{
    SetHitTest(false);
}

void TLabel::SetText(const QString& value)
{
    if (FText == value)
        return;
    FText = value;
    update();
}

void TLabel::SetFontSize(float value)
{
    if (FFontSize == value)
        return;
    FFontSize = value;
    update();
}

void TLabel::SetFontColor(const QColor& value)
{
    if (FColor == value)
        return;
    FColor = value;
    update();
}

void TLabel::Paint(QPainter& painter)
{
    QFont font(MapFontFamily(u"Segoe UI"));
    // Qt needs a pixel size above 0, so a size that rounds to 0, such as 0.3, is drawn at 1.
    font.setPixelSize(std::max(1, int(std::lround(FFontSize))));
    painter.setFont(font);
    painter.setPen(FColor);
    painter.drawText(LocalRect(), Qt::AlignLeft | Qt::AlignVCenter, FText);
}

// TColorBox --------------------------------------------------------------------------------

TColorBox::TColorBox(QWidget* parent)
    : TControl(parent)
{
}

void TColorBox::SetColor(std::uint32_t value)
{
    if (FColor == value)
        return;
    FColor = value;
    update();
}

void TColorBox::Paint(QPainter& painter)
{
    const QRectF r = LocalRect();
    // A translucent colour shows over the checkerboard.
    constexpr double cell = 6;
    painter.fillRect(r, Qt::white);
    // Cells whose row plus column is odd turn grey over the white. The last ones are clipped: in a
    // box 20 wide, column 3 starts at 18 and keeps only 2.
    for (int row = 0; row * cell < r.height(); ++row)
        for (int column = 0; column * cell < r.width(); ++column)
            if ((row + column) % 2 != 0)
                painter.fillRect(
                    QRectF(column * cell, row * cell, cell, cell).intersected(r), QColor(0xC0, 0xC0, 0xC0));
    painter.fillRect(r, QColor::fromRgba(FColor));
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

// TImage -----------------------------------------------------------------------------------

TImage::TImage(QWidget* parent)
    : TControl(parent)
{
}

void TImage::SetBitmap(const QImage& value)
{
    FBitmap = value;
    update();
}

void TImage::Paint(QPainter& painter)
{
    if (FBitmap.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(LocalRect(), FBitmap);
}

} // namespace colorframe
