/*
 * Builds the page as nested widgets: a background panel, a scroll box in it, a drag area as the
 * scrolled content and the picture on top. The constructor loads both bitmaps from the resource
 * file once; afterwards only sizes and scroll positions change. A resize runs from the outside in
 * and ends in CenterContent, whose size for the drag area decides how far a drag can scroll.
 */
#include "modules/courses/writing/WritingInst.h"

#include "controls/AdvPanel.h"
#include "controls/Theme.h"
#include "imaging/OrvResourceFile.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <QPainter>
#include <QScrollArea>
#include <QMouseEvent>
#include <QScrollBar>

#include <functional>

namespace {

constexpr int kGroundItem = 220;
constexpr int kPictureItem = 221;
constexpr int kMargin = 20;

// The picture, at half its pixel size (the pack stores it at twice the logical size).
class TInstPicture : public QWidget {
public:
    TInstPicture(QWidget* parent, const QImage& picture) : QWidget(parent), FPicture(picture)
    {
        // Presses on the picture fall through to the TDragArea under it, so a drag can start on
        // the picture as well as beside it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (FPicture.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(rect()), FPicture);
    }

private:
    // Refers to the form's FContent instead of holding its own copy, so the image passed in must
    // outlive this widget's painting.
    const QImage& FPicture;
};

// The scroll box's content: a drag moves the picture, as a touch box tracks a finger.
class TDragArea : public QWidget {
public:
    explicit TDragArea(QScrollArea* box) : FBox(box) { }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Global coordinates, because scrolling moves this widget under the pointer and local ones
        // would shift with it.
        FLast = event->globalPosition();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const QPointF d = event->globalPosition() - FLast;
        FLast = event->globalPosition();
        // Dragging 30 to the right lowers the value by 30, so the picture follows the pointer; the
        // scroll bar clamps the value to its range.
        FBox->horizontalScrollBar()->setValue(FBox->horizontalScrollBar()->value() - qRound(d.x()));
        FBox->verticalScrollBar()->setValue(FBox->verticalScrollBar()->value() - qRound(d.y()));
    }

private:
    QScrollArea* FBox;
    QPointF FLast;
};

} // namespace

TWritingInstFrm::TWritingInstFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    panBackground = new TAdvPanel(this);
    panBackground->setObjectName(QStringLiteral("panBackground"));
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    panBackground->SetStroke(none);
    // Without a data module or resource file the panel gets no fill here and FContent stays null:
    // the picture is then 0 by 0 and paints nothing.
    if (TKyDataObj* data = FContext.Data) {
        if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile()) {
            TPanelFill fill;
            fill.Kind = TBrushKind::Bitmap;
            fill.Bitmap = pack->GetBitmap(kGroundItem);
            if (fill.Bitmap.isNull()) {
                fill.Kind = TBrushKind::Solid;
                fill.Color = theme::writing::InstructionsGround.Argb();
            }
            panBackground->SetFill(fill);
            FContent = pack->GetBitmap(kPictureItem);
        }
    }
    ScrollBox1 = new QScrollArea(panBackground);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    ScrollBox1->viewport()->setAutoFillBackground(false);
    FInner = new TDragArea(ScrollBox1);
    FInner->setAutoFillBackground(false);
    panContent = new TInstPicture(FInner, FContent);
    panContent->setObjectName(QStringLiteral("panContent"));
    panContent->resize(FContent.width() / 2, FContent.height() / 2);
    ScrollBox1->setWidget(FInner);
    CenterContent();
}

// Each axis is placed on its own. In a box 1000 wide a picture 600 wide goes to x = 200 and the
// drag area is 1000 wide, so nothing scrolls. In a box 500 wide it goes to x = 20 and the area is
// 640 wide, which leaves 140 to scroll.
void TWritingInstFrm::CenterContent()
{
    const QSize box = ScrollBox1->size();
    const QSize panel = panContent->size();
    const int x = box.width() > panel.width() ? (box.width() - panel.width()) / 2 : kMargin;
    const int y = box.height() > panel.height() ? (box.height() - panel.height()) / 2 : kMargin;
    FInner->resize(std::max(box.width(), panel.width() + 2 * kMargin), std::max(box.height(), panel.height() + 2 * kMargin));
    panContent->move(x, y);
}

void TWritingInstFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    panBackground->setGeometry(rect());
    // Must precede CenterContent, which reads the scroll box's new size.
    ScrollBox1->setGeometry(panBackground->rect());
    CenterContent();
}
