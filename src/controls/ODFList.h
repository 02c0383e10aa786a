#pragma once
// A scrolling list of one field of every record of a table, in the table's order (index and
// filter included): a pool of row bitmaps for the rows on screen plus two, scrolled by bar, wheel,
// keys, drag and kinetic swipe, with one current row or a range; customized, one caller-made
// control a visible row instead of bitmaps.

#include "controls/DEXImage.h"
#include "foundation/ODFObj.h"
#include "platform/ui/Control.h"
#include "platform/ui/Timer.h"

#include <QFont>
#include <QImage>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QScrollBar;
class TDibCanvas;
class TODFFile;
class TStructItem;

// Rows use the first two.
enum TODFListState { ostNormal, ostSelected, ostHotspot, ostHint };

// One pooled row: the bitmap a row was drawn into, and what was drawn there.
class TODFListItem {
public:
    // AScale: pixels per logical unit. No bitmap, index 0, ostNormal.
    explicit TODFListItem(float AScale) : FScale(AScale) { }
    TODFListItem(const TODFListItem&) = delete;
    TODFListItem& operator=(const TODFListItem&) = delete;

    // A new bitmap of the size in logical units times the scale, rounded; the old one is freed.
    void ResetSize(float AWidth, float AHeight);
    // Frees the bitmap.
    void Clear() { FBitmap.reset(); }
    // The whole bitmap into the rectangle at (x, y) of its size divided by the scale, at AOpacity
    // times the painter's own; nothing without a bitmap.
    void Draw(QPainter& ACanvas, float x, float y, float AOpacity) const;

    float Scale() const { return FScale; }
    QImage* Bitmap() const { return FBitmap.get(); }
    // The table position drawn into the bitmap, 0 for none.
    int Index() const { return FIndex; }
    void SetIndex(int Value) { FIndex = Value; }
    TODFListState State() const { return FState; }
    void SetState(TODFListState Value) { FState = Value; }

private:
    float FScale { 1.0f };
    std::unique_ptr<QImage> FBitmap;
    int FIndex { 0 };
    TODFListState FState { ostNormal };
};

class TODFList : public TControl {
public:
    // Customized mode: the handler makes the control of a row (or leaves AObj null).
    using TODFListCreateViewItem = std::function<void(TODFList* Sender, QWidget*& AObj)>;
    using TODFListUpdateItem = std::function<void(TODFList* Sender, QWidget* AItem, int Index, TODFListState State)>;
    // ARecNo is the table position; the handler may change the row's text.
    using TODFListGetItemContent = std::function<void(TODFList* Sender, qint64 ARecNo, QString& Content)>;
    using TODFListPosChange = std::function<void(TODFList* Sender, int NewPosition)>;
    using TODFListMeasureItem
        = std::function<void(TODFList* Sender, TDibCanvas& ACanvas, const QString& Content, int& AWidth)>;
    using TODFListDrawItem = std::function<void(
        TODFList* Sender, TDibCanvas& ACanvas, int Index, const QRectF& Rect, const QString& Content, TODFListState State)>;
    using TODFGetIconIndexEvent = std::function<void(TODFList* Sender, int Index, int& Idx)>;
    using TODFListNotify = std::function<void(TODFList* Sender)>;

    // Focusable, 200 x 400, no table and no field; the scroll bar on the right.
    explicit TODFList(QWidget* parent = nullptr);
    ~TODFList() override;

    static QSizeF GetDefaultSize() { return QSizeF(200, 400); }

    // Reads everything again from the table; screens call it after changing the table (a new
    // filter, index or search).
    void Refresh();
    // Draws the visible rows that need it and repaints (customized: updates and places the row
    // controls).
    void RefreshContent();
    // Range selection only: AFrom..ATo, each within 1..record count, or AFrom alone when ATo is
    // smaller; the end becomes the current row.
    void SelectRange(int AFrom, int ATo);
    // The row of table position idx in local coordinates, at the scroll offset.
    QRectF ItemRect(int idx) const;

    // The bound table component, lent; when it is destroyed the list lets it go and repaints.
    TODFObj* ODF() const { return FODF; }
    void SetODF(TODFObj* Value);
    QString Fieldname() const { return FFieldname; }
    void SetFieldname(const QString& Value);
    // The shown field of the open table, or null.
    TStructItem* TheField() const;

    // The row height in use; setting a positive value fixes it, 0 lets the font and the icons
    // decide.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    // The current row, 1 ... record count.
    int SelIndex() const { return FCurrentIndex; }
    void SetSelIndex(int Value);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);
    // The range: rows SelStart..SelEnd; both 0 for none.
    int SelCount() const;
    int SelStart() const { return FSelStart; }
    int SelEnd() const { return FSelEnd; }
    bool MutilSelect() const { return FMultiSelect; }
    void SetMutilSelect(bool Value) { FMultiSelect = Value; }

    // Colours are stored RGB colours (0x00BBGGRR). Highlight and HiText show on rows drawn later.
    std::uint32_t Highlight() const { return FHighlight; }
    void SetHighlight(std::uint32_t Value) { FHighlight = Value; }
    std::uint32_t HiText() const { return FHiText; }
    void SetHiText(std::uint32_t Value) { FHiText = Value; }
    std::uint32_t TextColor() const { return FTextColor; }
    void SetTextColor(std::uint32_t Value);
    // Stored only: the scroll bar keeps its own look.
    std::uint32_t ScrollbarColor() const { return FScrollColor; }
    void SetScrollbarColor(std::uint32_t Value) { FScrollColor = Value; }
    // Left indent of the text in logical units.
    int Space() const { return FSpace; }
    void SetSpace(int Value);
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value);
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& Value);
    // Leading and trailing row icons, lent; forgotten when destroyed.
    TDEXImage* Icons() const { return FIcons; }
    void SetIcons(TDEXImage* Value);
    TDEXImage* TrailIcons() const { return FTrailIcons; }
    void SetTrailIcons(TDEXImage* Value);
    bool Customized() const { return FCustomized; }
    void SetCustomized(bool Value);

    // What the list holds, for its screens and tests.
    int RecordCount() const { return FMax; }
    // Logical units scrolled from the top.
    qint64 Origin() const { return FOrigin; }
    // Whole rows that fit in the height.
    int VisibleRows() const;
    int ViewItemCount() const { return int(FViewItems.size()); }
    const TODFListItem* ViewItem(int i) const;
    int CustomViewItemCount() const { return int(FCustomViewItems.size()); }
    QWidget* CustomViewItem(int i) const;
    QScrollBar* ScrollBar() const { return FScroll; }
    TDibCanvas* DibCanvas() const { return FDibCanvas.get(); }
    bool Swiping() const { return FSwiping; }
    bool Bouncing() const { return FBouncing; }
    // The rubber-band offset of the rows, -80 ... 80 logical units.
    int BounceOffset() const { return FBouncingPos.y(); }
    const TTimer& SwipeTimer() const { return FSwipeTimer; }

    TODFListCreateViewItem OnCreateViewItem;
    TODFListUpdateItem OnUpdateItem;
    TODFListGetItemContent OnGetItemContent;
    TODFListPosChange OnPosChange;
    // Kept for forms that set it; the list measures nothing.
    TODFListMeasureItem OnMeasureItem;
    // Replaces the default drawing of a row.
    TODFListDrawItem OnDrawItem;
    TODFListNotify OnTopChanged;
    TODFListNotify OnOriginChanged;
    TODFGetIconIndexEvent OnGetIconIndex;
    TODFGetIconIndexEvent OnGetTrailIconIndex;

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseClick(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;
    void Paint(QPainter& painter) override;
    // The focus ring goes round the current row, or round the list without one shown.
    void DoPaint(QPainter& painter) override;
    void Resize() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Table and state (ODFList.cpp).
    TODFFile* ActiveTable() const;
    int HeightUnits() const;
    int RowHeight() const { return FItemHeight > 0 ? FItemHeight : 1; }
    void TableGone();
    void ApplyFont();
    void SetScrollRange();
    void ShowTopOnScrollBar();
    void ScrollBarMoved(int value);
    // Whether a scroll raises OnTopChanged itself (the TopIndex writer raises it on its own).
    enum class TTopNotice { Raise, Quiet };
    void ScrollToOrigin(qint64 AOrigin, TTopNotice ANotice = TTopNotice::Raise);
    void RotatePool(int delta);
    void SelectRow(int APos, bool ARangeKey);
    void BringCurrentIntoView();
    int RowAt(float y) const;
    bool IsSelected(int p) const;

    // Kinetic swipe and bounce (ODFList.cpp).
    void StartSwipe(double velocityY);
    void StartBounce();
    void StopSwipeAndBounce();
    void SwipeTick();

    // Pool and drawing (ODFListDraw.cpp).
    int ComputeItemHeight() const;
    void RebuildPool();
    void FreeCustomViewItems();
    void DrawRows();
    void DrawRow(TODFListItem& item, int p, TODFListState state, TODFFile& table);
    void PlaceCustomViewItems();
    void Repaint();

    std::vector<std::unique_ptr<TODFListItem>> FViewItems;
    std::vector<QPointer<QWidget>> FCustomViewItems;
    // Position and state each row control was last filled with.
    std::vector<std::pair<int, TODFListState>> FCustomShown;
    std::unique_ptr<TDibCanvas> FDibCanvas;
    QPointer<TODFObj> FODF;
    QMetaObject::Connection FODFGone;
    QString FFieldname;
    // The trimmed field name, resolved by Refresh on the open table; looked up again whenever
    // used, so a table reopened under the component is never read through a stale field.
    QString FResolvedField;
    QFont FFont;
    bool FUseDibFont { false };
    std::uint32_t FTextColor { 0 };
    qint64 FOrigin { 0 };
    QPointF FOldMousePos;
    bool FLeftDowned { false };
    bool FDoublePress { false };
    double FSwipeDistance { 0 };
    int FSwipeDirection { 1 };
    bool FSwiping { false };
    TTimer FSwipeTimer;
    QPointF FBouncingOrg;
    QPoint FBouncingPos;
    float FBouncingDirection { 0 };
    bool FBouncing { false };
    int FItemHeight { 16 };
    int FDefItemHeight { 0 };
    int FTopIndex { 1 };
    int FCurrentIndex { 1 };
    bool FMultiSelect { false };
    int FSelStart { 0 };
    int FSelEnd { 0 };
    int FMax { 0 };
    QScrollBar* FScroll { nullptr };
    bool FDisableScrollbarEvent { false };
    std::uint32_t FScrollColor { 0x808080 };
    std::uint32_t FHighlight { 0x800000 };
    std::uint32_t FHiText { 0xFFFFFF };
    int FSpace { 4 };
    QPointer<TDEXImage> FIcons;
    QPointer<TDEXImage> FTrailIcons;
    bool FCustomized { false };
};
