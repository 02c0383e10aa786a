/*
 * Loads a course skin's pictures, places the controls on a main area of the background's size, and
 * paints that area and the spaces beside it. SetInfo drives this: it stores the record, loads the
 * pictures, then lays out the controls in standard units, which are half the background's pixels.
 * Later resizes refit the main area, whose own resize event replays the anchor table, so control
 * positions come from stored bounds, not from the last position. Without a background, layout,
 * fitting and main painting do nothing.
 */
#include "modules/courses/listening/LisGUI.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

// The skin's pictures are stored at twice the page's units.
constexpr float kSkinScale = 2.0f;
constexpr double kMaxWidening = 1.3;

// A number of zero or below means the skin has no such picture. An empty picture becomes null too,
// so callers need to test only the pointer.
std::unique_ptr<TDibObject> Picture(TOrvResourceFile& pack, int number)
{
    if (number <= 0)
        return nullptr;
    std::unique_ptr<TDibObject> dib = pack.GetDibObject(number);
    return dib && !dib->IsEmpty() ? std::move(dib) : nullptr;
}

QRectF BoundsOf(const QWidget* w)
{
    return QRectF(w->geometry());
}

} // namespace

void TLisMainArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (OnPainting)
        OnPainting(p);
}

void TLisMainArea::resizeEvent(QResizeEvent*)
{
    if (OnResize)
        OnResize();
}

TKyLisInterface::TKyLisInterface(QWidget* AOwner)
    : QWidget(AOwner)
{
    layoutMain = new TLisMainArea(this);
    layoutMain->setObjectName(QStringLiteral("layoutMain"));
    layoutMain->OnPainting = [this](QPainter& p) { PaintMain(p); };
    // PlaceAnchored returns at once while StandardSize is empty, so a resize before the skin is
    // loaded moves nothing.
    layoutMain->OnResize = [this] { PlaceAnchored(); };
    const auto button = [this](const char* name) {
        auto* b = new TDexButton(layoutMain);
        b->setObjectName(QString::fromLatin1(name));
        b->setCursor(Qt::PointingHandCursor);
        b->SetBounds(0, 0, 32, 32);
        return b;
    };
    cmdBack = button("cmdBack");
    cmdDone = button("cmdDone");
    cmdKey = button("cmdKey");
    cmdRedo = button("cmdRedo");
    cmdPlay = button("cmdPlay");
    cmdStop = button("cmdStop");
    MediaBar = new QSlider(Qt::Horizontal, layoutMain);
    MediaBar->setObjectName(QStringLiteral("MediaBar"));
    MediaBar->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 6px; background: rgba(255,255,255,90); border-radius: 3px; }"
        "QSlider::sub-page:horizontal { background: rgb(139,255,0); border-radius: 3px; }"
        "QSlider::handle:horizontal { width: 14px; margin: -5px 0; border-radius: 7px; background: white; }"));
    cmdScript = button("cmdScript");
    cmdVoc = button("cmdVoc");
    cmdMain = button("cmdMain");
    cmdFilling = button("cmdFilling");
    cmdAutoRepeat = button("cmdAutoRepeat");
    cmdHighlight = button("cmdHighlight");
    cmdPrevTask = button("cmdPrevTask");
    cmdNextTask = button("cmdNextTask");
    cmdHelp = button("cmdHelp");
    cmdFilling->hide();
}

TKyLisInterface::~TKyLisInterface() = default;

void TKyLisInterface::DoLoadImages(TOrvResourceFile&) { }
void TKyLisInterface::DoLoadButtons(TOrvResourceFile&) { }
void TKyLisInterface::DoArrange() { }

double TKyLisInterface::MainWidthFor(double AWidth, double AStandardWidth)
{
    // For a standard width of 800, a frame of 700 gives 800, one of 900 gives 900 and one of 1200
    // gives 1040.
    return std::clamp(AWidth, AStandardWidth, AStandardWidth * kMaxWidening);
}

QPointF TKyLisInterface::DockedPosition(QPoint APos, double AMainWidth, double AStandardWidth)
{
    // With a standard width of 800 and an area of 1000, X 700 lies 100 from the right edge and
    // becomes 900. X 400 is exactly half, so it stays.
    if (APos.x() > AStandardWidth / 2)
        return QPointF(std::round(AMainWidth - (AStandardWidth - APos.x())), APos.y());
    return QPointF(APos);
}

// The button keeps its position and takes its image's size, at least 1 by 1. This has to come
// before the layout, which places cmdNextTask by its own width and height.
void TKyLisInterface::LoadGlyph(TDexButton& AButton, TOrvResourceFile& APack, int APicture)
{
    LoadButtonGlyph(AButton, APack, APicture);
    const QRectF r = AButton.BoundsRect();
    AButton.SetBounds(float(r.x()), float(r.y()), float(std::max(1, AButton.Image()->Width())),
        float(std::max(1, AButton.Image()->Height())));
}

void TKyLisInterface::SetInfo(const QString& APath, const TListeningItemInfo& AGUI, const std::vector<TListeningLevelItem>* ALevel)
{
    GUIInfo = AGUI;
    FLevels = ALevel;
    // ImageLibFile appends the file name directly, so the path must end in a slash.
    FPathname = APath.endsWith(u'/') ? APath : APath + u'/';
    // The pictures come first because ApplySkinLayout derives StandardSize from the background and
    // reads button sizes set by the glyphs.
    LoadSkinImages(ImageLibFile());
    ApplySkinLayout();
    FReady = true;
}

void TKyLisInterface::LoadSkinImages(const QString& AFile)
{
    setUpdatesEnabled(false);
    TOrvResourceFile pack(AFile);
    const auto slot = [this](int i) { return int(GUIInfo.Slot(i).Picture); };
    FDibBk = Picture(pack, slot(lis_slot::Background));
    FDibLeft = Picture(pack, slot(lis_slot::LeftSide));
    FDibRight = Picture(pack, slot(lis_slot::RightSide));
    FDibExLeft = Picture(pack, slot(lis_slot::ExLeft));
    FDibExRight = Picture(pack, slot(lis_slot::ExRight));
    FDibLeftShadow = Picture(pack, slot(lis_slot::LeftShadow));
    FDibRightShadow = Picture(pack, slot(lis_slot::RightShadow));
    DoLoadImages(pack);
    const std::pair<TDexButton*, int> glyphs[] = { { cmdBack, lis_slot::Back }, { cmdDone, lis_slot::Done },
        { cmdKey, lis_slot::Key }, { cmdRedo, lis_slot::Redo }, { cmdPlay, lis_slot::Play }, { cmdStop, lis_slot::Stop },
        { cmdVoc, lis_slot::Vocabulary }, { cmdAutoRepeat, lis_slot::AutoRepeat }, { cmdHighlight, lis_slot::Highlight },
        { cmdPrevTask, lis_slot::PrevTask }, { cmdNextTask, lis_slot::NextTask }, { cmdHelp, lis_slot::Help },
        { cmdScript, lis_slot::Script } };
    for (const auto& [button, index] : glyphs)
        LoadGlyph(*button, pack, slot(index));
    // cmdMain is left out of the table above because it gets a glyph and a place only with content
    // style 1.
    if (GUIInfo.liContentStyle == 1)
        LoadGlyph(*cmdMain, pack, slot(lis_slot::Main));
    else
        cmdMain->hide();
    cmdFilling->hide();
    DoLoadButtons(pack);
    setUpdatesEnabled(true);
}

void TKyLisInterface::ApplySkinLayout()
{
    if (!FDibBk)
        return;
    // A background of 1600 by 1200 pixels gives a standard size of 800 by 600.
    StandardSize = QSizeF(FDibBk->Width() / kSkinScale, FDibBk->Height() / kSkinScale);
    setUpdatesEnabled(false);
    // At the standard size the growth seen by PlaceAnchored is zero for even picture sizes, so the
    // Anchor calls below leave the controls where they were just placed.
    layoutMain->resize(int(StandardSize.width()), int(StandardSize.height()));
    const auto at = [this](int i) { return QPointF(GUIInfo.Slot(i).X, GUIInfo.Slot(i).Y); };
    const std::pair<TDexButton*, int> placed[] = { { cmdBack, lis_slot::Back }, { cmdDone, lis_slot::Done },
        { cmdKey, lis_slot::Key }, { cmdRedo, lis_slot::Redo }, { cmdPlay, lis_slot::Play }, { cmdStop, lis_slot::Stop },
        { cmdVoc, lis_slot::Vocabulary }, { cmdAutoRepeat, lis_slot::AutoRepeat }, { cmdHighlight, lis_slot::Highlight },
        { cmdHelp, lis_slot::Help }, { cmdScript, lis_slot::Script } };
    for (const auto& [button, index] : placed)
        button->move(at(index).toPoint());
    // The two task buttons sit at opposite ends of one region. If it runs from top 100 to bottom
    // 400 and cmdNextTask is 30 high, a non-zero orientation puts that button at 370; otherwise it
    // ends at the region's right edge.
    const TLisRect& region = GUIInfo.liTaskButtonRegion;
    cmdPrevTask->move(region.Left, region.Top);
    if (GUIInfo.liSubButtonOrient != 0)
        cmdNextTask->move(region.Left, int(region.Bottom - cmdNextTask->height()));
    else
        cmdNextTask->move(int(region.Right - cmdNextTask->width()), region.Top);
    if (GUIInfo.liContentStyle == 1)
        cmdMain->move(at(lis_slot::Main).toPoint());

    // Controls above the top band stay with the top edge, the others with the bottom; those right
    // of the middle keep their distance from the right edge as the area widens.
    const double half = StandardSize.width() / 2;
    for (TDexButton* b : { cmdBack, cmdDone, cmdKey, cmdRedo, cmdPlay, cmdStop, cmdVoc, cmdScript, cmdMain, cmdAutoRepeat,
             cmdHighlight, cmdPrevTask, cmdNextTask, cmdHelp }) {
        Qt::Edges edges = b->y() < GUIInfo.liRegion1 ? Qt::TopEdge : Qt::BottomEdge;
        // cmdBack and cmdPrevTask hold to the left edge wherever they lie. Each button gets one
        // horizontal and one vertical edge, so growth moves it but does not resize it.
        edges |= b == cmdBack || b == cmdPrevTask || b->x() <= half ? Qt::LeftEdge : Qt::RightEdge;
        Anchor(b, BoundsOf(b), edges);
    }
    const TLisRect& bar = GUIInfo.liMediaBar;
    const QRectF barBounds(bar.Left, bar.Top, double(bar.Width()), double(bar.Height()));
    // Held by the left edge only, the bar keeps its width as the area widens.
    Anchor(MediaBar, barBounds, (bar.Top < GUIInfo.liRegion1 ? Qt::TopEdge : Qt::BottomEdge) | Qt::LeftEdge);
    // This runs before FitMainLayout, while the area still has its standard size, so an override
    // can read control geometry as standard units.
    DoArrange();
    setUpdatesEnabled(true);
    FitMainLayout();
}

void TKyLisInterface::FitMainLayout()
{
    if (!FDibBk)
        return;
    const int w = int(std::round(MainWidthFor(width(), StandardSize.width())));
    // A frame of 1200 with a standard width of 800 puts an area of 1040 at x 80. A frame of 700
    // puts one of 800 at x -50, cut equally at both sides. The height follows the frame without a
    // limit.
    layoutMain->setGeometry((width() - w) / 2, 0, w, height());
    update();
}

void TKyLisInterface::resizeEvent(QResizeEvent*)
{
    FitMainLayout();
}

void TKyLisInterface::Anchor(QWidget* AControl, const QRectF& ABounds, Qt::Edges AEdges)
{
    // A second call for the same control replaces its entry.
    FAnchors[AControl] = { ABounds, AEdges };
    PlaceAnchored();
}

void TKyLisInterface::Anchor(QWidget* AControl, Qt::Edges AEdges)
{
    // The current geometry is taken as standard bounds, which holds only at the standard size. In
    // an area widened by 100, a right-anchored control would have that 100 added a second time.
    Anchor(AControl, BoundsOf(AControl), AEdges);
}

void TKyLisInterface::Unanchor(QWidget* AControl)
{
    // The control stays where it is. The table holds plain pointers that PlaceAnchored
    // dereferences, so a control must be taken out before it is deleted.
    FAnchors.remove(AControl);
}

Qt::Edges TKyLisInterface::AnchorsOf(QWidget* AControl) const
{
    const auto it = FAnchors.find(AControl);
    return it == FAnchors.end() ? Qt::Edges() : it->Edges;
}

void TKyLisInterface::SetAnchoredBounds(QWidget* AControl, const QRectF& ABounds)
{
    // Without an anchor the bounds are used as the actual geometry; with one they are stored as
    // standard bounds and the area's growth is added.
    const auto it = FAnchors.find(AControl);
    if (it == FAnchors.end())
        AControl->setGeometry(ABounds.toRect());
    else
        Anchor(AControl, ABounds, it->Edges);
}

void TKyLisInterface::PlaceAnchored()
{
    if (StandardSize.isEmpty())
        return;
    // The height is not clamped, so dh is negative in a frame lower than the standard and
    // bottom-anchored controls move up.
    const double dw = layoutMain->width() - StandardSize.width();
    const double dh = layoutMain->height() - StandardSize.height();
    for (auto it = FAnchors.cbegin(); it != FAnchors.cend(); ++it) {
        QRectF r = it->Bounds;
        const Qt::Edges e = it->Edges;
        // Both opposite edges stretch the control, the far edge alone moves it. With dw 100, a
        // control at x 700 and 50 wide goes to x 800 if held right, or becomes 150 wide if held
        // left and right. Starting from the stored bounds keeps rounding from adding up over many
        // resizes.
        if (e.testFlag(Qt::RightEdge))
            e.testFlag(Qt::LeftEdge) ? r.setRight(r.right() + dw) : r.translate(dw, 0);
        if (e.testFlag(Qt::BottomEdge))
            e.testFlag(Qt::TopEdge) ? r.setBottom(r.bottom() + dh) : r.translate(0, dh);
        it.key()->setGeometry(QRect(int(std::round(r.x())), int(std::round(r.y())), int(std::round(r.width())),
            int(std::round(r.height()))));
    }
}

// Painting ---------------------------------------------------------------------------------------

void TKyLisInterface::PaintMain(QPainter& p)
{
    if (!FDibBk)
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The background goes first, as the name pictures lie on top of it. Of those, only the book
    // name is docked to the right as the area widens.
    FDibBk->Draw9Patches(p, QRectF(layoutMain->rect()), kSkinScale, 1.0f);
    if (FDibUnit)
        FDibUnit->Draw(p, QPointF(GUIInfo.liUnitPos), kSkinScale, 1.0f);
    if (FDibBookname)
        FDibBookname->Draw(p, DockedPosition(GUIInfo.liBookPos, layoutMain->width(), StandardSize.width()), kSkinScale, 1.0f);
    if (FDibPartName)
        FDibPartName->Draw(p, QPointF(GUIInfo.liPartNamePos), kSkinScale, 1.0f);
}

void TKyLisInterface::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // PaintSides takes the size of this rectangle for the size of the frame. A partial repaint
    // would give it too small a size without the union.
    PaintSides(p, QRectF(event->rect()).united(QRectF(rect())));
}

void TKyLisInterface::PaintSides(QPainter& p, const QRectF& ARect)
{
    // Only the size of ARect counts; the areas are measured from the frame's origin.
    const double H = ARect.height(), W = ARect.width();
    const double x = layoutMain->x();
    PaintArea(p, QRectF(QPointF(0, 0), QPointF(x, H)), false);
    // The right area starts one unit inside the main area: with x 80 and a width of 1040 it runs
    // from 1119 to the frame's edge.
    PaintArea(p, QRectF(QPointF(x + layoutMain->width() - 1, 0), QPointF(W, H)), true);
}

void TKyLisInterface::Stretch(QPainter& p, TDibObject* image, const QRectF& r)
{
    if (!image || r.width() <= 0 || r.height() <= 0)
        return;
    // A side picture without margins gets the bands of the skin as its margins, once.
    if (image->CapInsets().isNull())
        image->SetCapInsets(QMargins(0, GUIInfo.liRegion1, 0, GUIInfo.liRegion3));
    image->Draw9Patches(p, r, 1.0f, 1.0f);
}

// Columns of the image's top band, bottom band and stretched middle; the left area's run from its
// right edge leftwards, the right area's from its left edge rightwards.
void TKyLisInterface::Bands(QPainter& p, const TDibObject* image, const QRectF& area, bool right)
{
    if (!image || area.width() <= 0)
        return;
    const QImage& img = *image->Image();
    const double T = GUIInfo.liRegion1, B = GUIInfo.liRegion3;
    const double w = img.width(), ih = img.height();
    const double h = std::round(area.height());
    // A column width of zero would keep the loops below from advancing.
    if (w <= 0)
        return;
    const auto columns = [&](const std::function<void(double x)>& draw) {
        if (right) {
            for (double x = area.left(); x <= area.right(); x += w)
                draw(x);
        } else {
            // For an area from 0 to 100 and columns 40 wide, x is 60, 20 and -20; the last one
            // sticks out at the outer edge.
            for (double x = area.right() - w; x + w > area.left(); x -= w)
                draw(x);
        }
    };
    columns([&](double x) {
        p.drawImage(QRectF(x, area.top(), w, T), img, QRectF(0, 0, w, T));
        p.drawImage(QRectF(x, area.top() + h - B, w, B), img, QRectF(0, ih - B, w, B));
        // The bands keep their own height and only the middle stretches: with bands of 60 and 80
        // in a height of 600 it fills 460. It is left out when the area or the image has no room
        // between the bands.
        if (h - T - B > 0 && ih - T - B > 0)
            p.drawImage(QRectF(x, area.top() + T, w, h - T - B), img, QRectF(0, T, w, ih - T - B));
    });
}

// The image at its own size, rows from the top; the left area's first tile has its right edge one
// unit past the area's right edge.
void TKyLisInterface::Tiles(QPainter& p, const TDibObject* image, const QRectF& area, bool right)
{
    if (!image || area.width() <= 0 || image->Width() <= 0 || image->Height() <= 0)
        return;
    const double w = image->Width(), h = image->Height();
    for (double y = area.top(); y < area.bottom(); y += h) {
        if (right) {
            for (double x = area.left(); x < area.right(); x += w)
                image->Draw(p, QPointF(x, y), 1.0f, 1.0f);
        } else {
            // For a right edge of 80 and a width of 50, the tiles start at 31 and -19, the first
            // one ending at 81.
            for (double x = area.right() + 1 - w; x + w > area.left(); x -= w)
                image->Draw(p, QPointF(x, y), 1.0f, 1.0f);
        }
    }
}

void TKyLisInterface::PaintArea(QPainter& p, const QRectF& area, bool right)
{
    TDibObject* side = right ? FDibRight.get() : FDibLeft.get();
    TDibObject* strip = right ? FDibExRight.get() : FDibExLeft.get();
    TDibObject* shadow = right ? FDibRightShadow.get() : FDibLeftShadow.get();
    const double L = area.left(), R = area.right(), Tp = area.top(), Bt = area.bottom();
    // Modes 0 to 3 use the side picture alone, 4 and 5 put a strip next to the main area, and
    // another value paints nothing.
    switch (GUIInfo.liTileMode) {
    case 0:
        Stretch(p, side, area);
        break;
    case 1:
        // Rows are stretched to the area's width but keep the picture's height, which must be
        // above zero for the loop to end.
        if (side && side->Height() > 0) {
            for (double y = Tp; y < Bt; y += side->Height())
                p.drawImage(QRectF(L, y, area.width(), side->Height()), *side->Image());
        }
        break;
    case 2:
        Bands(p, side, area, right);
        break;
    case 3:
        Tiles(p, side, area, right);
        break;
    case 4:
    case 5: {
        // Without a strip, modes 4 and 5 paint like mode 0.
        if (!strip) {
            Stretch(p, side, area);
            break;
        }
        const double sw = strip->Width();
        // The strip touches the main area's side: with R 80 and a strip 30 wide, the left one runs
        // from 51 to 80.
        const QRectF stripRect = right ? QRectF(QPointF(L, Tp), QPointF(L + sw - 1, Bt)) : QRectF(QPointF(R - sw + 1, Tp), QPointF(R, Bt));
        Stretch(p, strip, stripRect);
        if (GUIInfo.liTileMode == 4) {
            const QRectF rest = right ? QRectF(QPointF(L + sw - 1, Tp), QPointF(R, Bt)) : QRectF(QPointF(L, Tp), QPointF(R - sw + 1, Bt));
            if (rest.width() > 0)
                Stretch(p, side, rest);
            break;
        }
        // On the left this ends one unit earlier than in mode 4, because Tiles sets its first tile
        // one unit past the right edge. With R 80 and a strip of 30 it ends at 50, so the tiles
        // end at 51, where the strip begins.
        const QRectF rest = right ? QRectF(QPointF(L + sw - 1, Tp), QPointF(R, Bt)) : QRectF(QPointF(L, Tp), QPointF(R - sw, Bt));
        if (rest.width() <= 0)
            break;
        Tiles(p, side, rest, right);
        if (shadow && shadow->Height() > 0) {
            // Drawn after the tiles, the shadow lies over them along the strip. On the left, a
            // shadow 10 wide with the rest ending at 50 starts at 41 and also ends at 51.
            const double x = right ? rest.left() : rest.right() - shadow->Width() + 1;
            for (double y = Tp; y < Bt; y += shadow->Height())
                shadow->Draw(p, QPointF(x, y), 1.0f, 1.0f);
        }
        break;
    }
    default:
        break;
    }
}
