#pragma once
// The thumbnail browsers: a grid of equal cells scrolling along one direction, whose owner draws
// each item once onto a cell-sized drawing surface, lazily and one item per timer tick, and the
// browser over a table whose records hold DEX pictures in a memo field.

#include "imaging/DibCanvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/Timer.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TDibObject;
class TFloatAnimation;
class TLoadViewItemThread;
class TODFObj;

// One cell of a browser: its position, caption and, once drawn, its picture.
class TOrvImageViewItem {
public:
    explicit TOrvImageViewItem(int AIndex = -1)
        : FIndex(AIndex)
    {
    }

    int Index() const { return FIndex; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    // Null until drawn and after FreeCached.
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(QImage Value) { FBitmap = std::move(Value); }
    bool HasBitmap() const { return !FBitmap.isNull(); }
    // A copy of the surface's whole bitmap, in device pixels.
    void SetBitmapFromCanvas(const TDibCanvas& ACanvas);
    void FreeCached() { FBitmap = QImage(); }
    // The whole bitmap stretched into DR at the opacity (0 ... 1).
    void Draw(QPainter& ACanvas, const QRectF& DR, float AOpacity) const;

private:
    int FIndex { -1 };
    QString FText;
    QImage FBitmap;
};

enum TOrvImageBrowserDirection : std::uint8_t { ibdHorizontal, ibdVertical };

class TOrvImageBrowser : public TControl {
public:
    // Draws one item onto the surface, whose logical rectangle Rt is (0, 0, cell width, height).
    using TOrvImageBrowserDrawItem
        = std::function<void(TOrvImageBrowser* Sender, TDibCanvas& ACanvas, const QRectF& Rt, TOrvImageViewItem& AItem)>;

    explicit TOrvImageBrowser(QWidget* parent = nullptr);
    // A drawing still on its way is waited for and dropped.
    ~TOrvImageBrowser() override;

    // Rebuilds the items (Index 0 ... Count - 1, no caption, no bitmap) and discards the queue;
    // the origin and the selection stay.
    std::uint32_t Count() const { return std::uint32_t(FItems.size()); }
    void SetCount(std::uint32_t Value);
    // Null outside 0 ... Count - 1.
    TOrvImageViewItem* Items(int Index) const;
    // Negative and unchanged values are ignored; otherwise repaints and fires OnSelChanged.
    int SelIndex() const { return FCurrentIndex; }
    void SetSelIndex(int Value);
    // The scroll offset along the browse direction; writing clamps it to the content.
    float ViewportPos() const;
    void SetViewportPos(float Value);
    // Writes ViewportPos, then queues the items now in view.
    void ScrollToOrigin(float Value);
    // Glides Index's line to the top with the scroll animation.
    void SetIndexInTop(int Index);
    // Back to the start: the queue discarded, the layout computed again, a repaint.
    virtual void Refresh();

    bool RepaintWhenLoaded() const { return FRepaintWhenLoaded; }
    void SetRepaintWhenLoaded(bool Value) { FRepaintWhenLoaded = Value; }
    // Keep the bitmaps of items far out of view (the name is the property's own).
    bool KeepChached() const { return FKeepCached; }
    void SetKeepChached(bool Value) { FKeepCached = Value; }
    // The font handed to the drawing surface.
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value);
    TOrvImageBrowserDirection Direction() const { return FDirection; }
    void SetDirection(TOrvImageBrowserDirection Value);
    // Cell sizes below 1 are refused: the grid divides by them. Drawn bitmaps stay and stretch.
    QSize CellSize() const { return FCellSize; }
    void SetCellSize(QSize Value);
    int CellWidth() const { return FCellSize.width(); }
    void SetCellWidth(int Value) { SetCellSize(QSize(Value, FCellSize.height())); }
    int CellHeight() const { return FCellSize.height(); }
    void SetCellHeight(int Value) { SetCellSize(QSize(FCellSize.width(), Value)); }
    // Stored RGB colour (0x00BBGGRR); the placeholder takes it at its next rebuild.
    std::uint32_t BorderColor() const { return FBorderColor; }
    void SetBorderColor(std::uint32_t Value) { FBorderColor = Value; }
    // Alpha colours (0xAARRGGBB).
    TAlphaColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TAlphaColor Value) { FHighlightColor = Value; }
    TAlphaColor DefaultColor() const { return FDefColor; }
    void SetDefaultColor(TAlphaColor Value);

    // Layout, for owners that place things over the grid.
    int MaxScroll() const { return FMaxScroll; }
    int ItemCountPerPage() const { return FItemCountPerPage; }
    int TopIndex() const { return FTopIndex; }
    QPointF Origin() const { return FOrigin; }
    // Cell i in local coordinates.
    QRectF CellRect(int i) const;
    // The item under a local point, -1 outside the grid or past the last item.
    int HitIndex(float X, float Y) const;
    // Items waiting to be drawn, and whether one is being prepared or drawn now.
    int QueuedCount() const { return int(FReloadItems.size()); }
    bool Loading() const { return FLoader != nullptr; }
    bool Gliding() const { return FSwiping; }
    const QImage& Placeholder() const { return FDefBitmap; }

    TOrvImageBrowserDrawItem OnDrawItem;
    std::function<void(TControl* sender)> OnSelChanged;
    // After the browser has laid itself out for a new size.
    std::function<void(TControl* sender)> OnResized;

protected:
    // Work that the loader thread does for an item before the item is drawn, made on the GUI
    // thread when the item's turn comes. It runs on the worker and may touch only what it holds;
    // empty work leaves the thread nothing but handing the draw step back to the GUI thread.
    virtual std::function<void()> PrepareLoad(TOrvImageViewItem& AItem);
    // Stops the reload timer and empties the queue.
    void StopQueue();
    // The origin set straight to (0, 0), without the origin step.
    void ResetOrigin() { FOrigin = QPointF(0, 0); }
    void LayoutStep();
    void QueueStep();
    TDibCanvas& DibCanvas() { return *FDibCanvas; }

    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void Paint(QPainter& painter) override;
    void Resize() override;

private:
    friend class TLoadViewItemThread;

    int PixelWidth() const;
    int PixelHeight() const;
    // Cells a line, lines apart, and how far the control reaches, along the browse direction.
    int PerLine() const;
    int LineDistance() const;
    int FarEdge() const;
    double Along(const QPointF& p) const;
    QPointF WithAlong(const QPointF& p, double v) const;
    int LineOffset(int i) const;
    int FirstVisible() const;
    int TopIndexOf(const QPointF& origin) const;
    void OriginStep(QPointF P);
    void BuildPlaceholder();
    void ReloadTick();
    void LoaderDone();
    void DrawStep(TOrvImageViewItem& AItem);
    void FreeFarBitmaps();
    void StartGlide(int orientation, double velocity);
    void GlideTick();
    void StopGlide();
    void DropItems();

    bool FRepaintWhenLoaded { false };
    std::unique_ptr<TDibCanvas> FDibCanvas;
    QImage FDefBitmap;
    TOrvImageBrowserDirection FDirection { ibdVertical };
    std::vector<std::unique_ptr<TOrvImageViewItem>> FItems;
    std::deque<TOrvImageViewItem*> FReloadItems;
    TTimer FReloadTimer;
    bool FKeepCached { false };
    QSize FCellSize { 150, 150 };
    QFont FFont;
    bool FUseDibFont { false };
    int FMaxScroll { 0 };
    QPointF FOrigin { 0, 0 };
    int FTopIndex { 0 };
    int FCurrentIndex { -1 };
    std::uint32_t FBorderColor { 12632256 };
    TAlphaColor FHighlightColor { 0xFF0000FF };
    TAlphaColor FDefColor { 0xFFD3D3D3 };
    int FItemCountPerPage { 0 };
    bool FLeftDown { false };
    QPointF FOldMousePos { 0, 0 };
    double FSwipeDistance { 0 };
    int FSwipeDirection { 1 };
    int FSwipeOrientation { 2 };
    bool FSwiping { false };
    TTimer FSwipeTimer;
    std::unique_ptr<TFloatAnimation> FAni;
    // The one item being prepared on the worker and then drawn; at most one at a time.
    std::unique_ptr<TLoadViewItemThread> FLoader;
};

// The browser over a table: one item a record, its picture the DEX image in the memo field
// Fieldname, its caption the text field TextFieldname. The memo is read on the GUI thread and
// decoded on the loader thread.
class TOrvImageODFBrowser : public TOrvImageBrowser {
public:
    explicit TOrvImageODFBrowser(QWidget* parent = nullptr);
    // Forgets the table without freeing it.
    ~TOrvImageODFBrowser() override;

    // Lent; when it is destroyed the browser forgets it.
    TODFObj* Database() const { return FODF; }
    void SetDatabase(TODFObj* Value) { FODF = Value; }
    const QString& Fieldname() const { return FFieldname; }
    void SetFieldname(const QString& Value) { FFieldname = Value; }
    const QString& TextFieldname() const { return FTextFieldname; }
    void SetTextFieldname(const QString& Value) { FTextFieldname = Value; }
    // Stored RGB colour of the captions.
    std::uint32_t TextColor() const { return FTextColor; }
    void SetTextColor(std::uint32_t Value) { FTextColor = Value; }

    // Opens the table, makes one item a record with its caption, lays out and repaints. Without
    // a table, an inactive one or an empty Fieldname the items stay as they were.
    void Refresh() override;

protected:
    std::function<void()> PrepareLoad(TOrvImageViewItem& AItem) override;

private:
    struct TPictureJob;
    void DrawTableItem(TDibCanvas& ACanvas, const QRectF& Rt, TOrvImageViewItem& AItem);

    QPointer<TODFObj> FODF;
    QString FFieldname;
    QString FTextFieldname;
    std::uint32_t FTextColor { 0 };
    // The picture decoded for the item now loading; handed over when that item is drawn.
    std::shared_ptr<TPictureJob> FJob;
};
