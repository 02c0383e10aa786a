/*
 * Shows one illustration in a tool window under a bar with its word and a sound button. SetPicture
 * stores a copy of the image and fits the window to it, and SetWord fills the bar. The window's
 * size then drives the picture through Arrange and ContainerResize. During a pinch it is the other
 * way round: ZoomStep resizes the picture alone, and the window follows when the gesture ends. The
 * window is hidden, not destroyed, on closing, so its state lasts from one picture to the next.
 */
#include "modules/words/ShowPicFrm.h"

#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/ImageView.h"
#include "controls/Theme.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictManager.h"
#include "modules/words/WordsContext.h"
#include "richtext/engine/ImageObj.h"
#include "shell/DataObj.h"
#include "shell/ShellParts.h"

#include <QCloseEvent>
#include <QGestureEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPinchGesture>
#include <QScreen>
#include <QScrollArea>
#include <QSizeGrip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWordBar = 40;
// Keeps room for the word bar over a small picture: one of 100 x 80 opens a window of 150 x 120.
constexpr int kLeastWidth = 150;
constexpr double kMaxScale = 2.0;
constexpr int kSoundPicture = 134;

// The picture, fitted into the layout with its proportions and centred.
class TPictureLayout final : public QWidget {
public:
    // Keeps a reference to the window's own image, not a copy. A new picture therefore needs no
    // more than an update() to show, and the image must exist as long as this widget paints.
    TPictureLayout(QWidget* parent, const QImage& picture) : QWidget(parent), FPicture(picture) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (FPicture.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A picture of 400 x 200 in a layout of 300 x 300 is drawn as 300 x 150, starting 75 down.
        const QSizeF fitted = QSizeF(FPicture.size()).scaled(size(), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        p.drawImage(target, FPicture);
    }

private:
    const QImage& FPicture;
};

// The word bar's sound button stands turned by 180 degrees about its centre.
class TTurnedButton final : public TDexButton {
public:
    using TDexButton::TDexButton;

protected:
    void Paint(QPainter& painter) override
    {
        painter.save();
        // The rotation turns about the origin, so the origin is first moved to the far corner;
        // without this the button would be drawn outside its own bounds.
        painter.translate(Width(), Height());
        painter.rotate(180);
        TDexButton::Paint(painter);
        painter.restore();
    }
};

} // namespace

TShowPicFrm::TShowPicFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyIllustrationWindow(AOwner)
    , FContext(AContext)
{
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(368, 419);
    panMain = new QWidget(this);
    panMain->setAutoFillBackground(true);
    QPalette white = panMain->palette();
    white.setColor(QPalette::Window, Qt::white);
    panMain->setPalette(white);

    panWord = new QWidget(panMain);
    lbWord = NewFormatLabel(panWord, QString(), u"Seravek", 16, theme::words::TextInk.Stored());
    lbWord->SetTextAlign(TTextAlign::Center);
    lbWord->SetWordWrap(false);
    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    cmdSound = new TTurnedButton(panWord);
    cmdSound->setObjectName(QStringLiteral("cmdSound"));
    if (pack)
        LoadButtonGlyph(*cmdSound, *pack, kSoundPicture);
    cmdSound->hide();
    // The sound position is read at the press, so the button speaks the word set last. Without a
    // dictionary manager a press does nothing.
    cmdSound->OnClick = [this](TControl*) {
        if (TDictManager* m = WordsDictionary(FContext))
            m->SpeakWord(FSoundPos, false, false);
    };

    Container = new QScrollArea(panMain);
    Container->setFrameShape(QFrame::NoFrame);
    Container->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Container->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area must not resize the picture itself, since ContainerResize and PlacePic set
    // its geometry.
    Container->setWidgetResizable(false);
    Container->setPalette(white);
    ltPic = new TPictureLayout(nullptr, FPic);
    ltPic->setObjectName(QStringLiteral("ltPic"));
    // The layout is made without a parent because setWidget takes ownership of it.
    Container->setWidget(ltPic);
    SizeGrip1 = new QSizeGrip(panMain);
    grabGesture(Qt::PinchGesture);
}

TShowPicFrm::~TShowPicFrm() = default;

void TShowPicFrm::SetPicture(TObjectItem* obj)
{
    const auto* image = dynamic_cast<TImageObj*>(obj);
    // An object that is null or no image gives an empty picture: the window keeps its size and the
    // layout paints nothing. The copy keeps the pixels apart from the object's.
    FPic = image ? image->Image().Image().copy() : QImage();
    FMinScale = 1;
    if (!FPic.isNull()) {
        const int w = std::max(FPic.width(), kLeastWidth);
        FitWindow(w, FPic.height() + kWordBar);
        ltPic->setGeometry(0, 0, w, FPic.height());
        ContainerResize();
    }
    ltPic->update();
    FLastDistance = 0;
}

void TShowPicFrm::SetWord(const QString& AWord, std::int32_t ASound)
{
    lbWord->SetText(QStringLiteral("~B") + AWord + QStringLiteral("~b"));
    // The bar is laid out after the text is set, since the condensing depends on the new word's
    // width.
    Arrange();
    FSoundPos = ASound;
    // A position of 0 or less means that there is nothing to speak, and the button is hidden.
    cmdSound->setVisible(ASound > 0);
}

void TShowPicFrm::FitWindow(int w, int h)
{
    // Logical pixels: the screen's scale is applied by the platform.
    resize(w, h);
    // Qt holds back the resize event of a hidden window until it is shown, so the layout is done
    // at once; callers need the container's new size.
    Arrange();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2);
    }
}

void TShowPicFrm::ContainerResize()
{
    if (FPic.isNull())
        return;
    const QSize box = Container->size(); // no frame and no scroll bars: all of it is viewport
    // The layout follows the container between one and two times the picture's size. For a picture
    // 400 wide, a box of 300 gives 400, one of 500 gives 500, and one of 1000 gives 800 placed at
    // x = 100. Width and height are limited separately; the paint code keeps the proportions.
    const int w = std::min(std::max(FPic.width(), box.width()), 2 * FPic.width());
    const int h = std::min(std::max(FPic.height(), box.height()), 2 * FPic.height());
    ltPic->setGeometry(w < box.width() ? (box.width() - w) / 2 : 0, h < box.height() ? (box.height() - h) / 2 : 0, w, h);
}

void TShowPicFrm::PlacePic(double w, double h)
{
    const QSize box = Container->size(); // no frame and no scroll bars: all of it is viewport
    const double x = w < box.width() ? (box.width() - w) / 2 : 0;
    const double y = h < box.height() ? (box.height() - h) / 2 : 0;
    ltPic->setGeometry(int(std::lround(x)), int(std::lround(y)), int(std::lround(w)), int(std::lround(h)));
    ltPic->update();
}

void TShowPicFrm::ZoomStep(int ADistance, Qt::GestureState AState)
{
    if (!FPic.isNull()) {
        if (AState == Qt::GestureUpdated) {
            // Only the change since the last report is added to the present width. A picture 400
            // wide with the distance going from 400 to 500 becomes 500 wide, scale 1.25; past 800
            // it stays at scale 2.
            const double s = std::clamp((ltPic->width() + double(ADistance - FLastDistance)) / FPic.width(), FMinScale, kMaxScale);
            PlacePic(FPic.width() * s, FPic.height() * s);
        } else if (AState == Qt::GestureFinished) {
            // No narrower than a new picture's window, so that the word bar keeps its room.
            FitWindow(std::max(ltPic->width(), kLeastWidth), ltPic->height() + kWordBar);
        }
    }
    // Recorded in every state, so the start of a gesture sets the distance from which its first
    // change is measured.
    FLastDistance = ADistance;
}

bool TShowPicFrm::event(QEvent* e)
{
    if (e->type() == QEvent::Gesture) {
        auto* g = static_cast<QGestureEvent*>(e);
        if (auto* pinch = static_cast<QPinchGesture*>(g->gesture(Qt::PinchGesture))) {
            // The distance the zoom step reports, in pixels of the picture's width.
            ZoomStep(int(std::lround(pinch->totalScaleFactor() * std::max(FPic.width(), 1))), pinch->state());
            g->accept(pinch);
            return true;
        }
    }
    return TKyIllustrationWindow::event(e);
}

void TShowPicFrm::resizeEvent(QResizeEvent*)
{
    Arrange();
}

void TShowPicFrm::Arrange()
{
    panMain->setGeometry(rect());
    panWord->setGeometry(0, 0, width(), kWordBar);
    // The button is 36 square and 4 from the right edge, and the label stops 4 before it.
    const int button = kWordBar - 4;
    cmdSound->SetBounds(float(width() - button - 4), 2, float(button), float(button));
    lbWord->SetBounds(4, 0, float(width() - button - 12), kWordBar);
    // A long word in a narrow window is condensed rather than cut.
    lbWord->SetTextScale(1.0f);
    const float need = float(lbWord->GetTextSize().width());
    if (need > lbWord->Width())
        lbWord->SetTextScale(lbWord->Width() / need);
    Container->setGeometry(0, kWordBar, width(), height() - kWordBar);
    SizeGrip1->move(width() - SizeGrip1->sizeHint().width(), height() - SizeGrip1->sizeHint().height());
    // The container covers the corner where the grip stands, so the grip is lifted above it.
    SizeGrip1->raise();
    // Comes last because it reads the container's size, which has just been set.
    ContainerResize();
}

void TShowPicFrm::closeEvent(QCloseEvent* e)
{
    // Made once by the main window: closing only hides it.
    e->ignore();
    hide();
}
