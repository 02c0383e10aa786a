#pragma once
// The owner-drawn list that nearly every screen and dialog shows: rows with a text, a number or
// icon, colours and an enabled flag, laid out as one vertical list or as columns of equal width
// that scroll sideways. Each row is drawn once into a picture of device pixels; painting copies
// the pictures of the rows in view, and pictures far from the view are dropped again. A host may
// draw and measure rows itself. Every list event's Sender is the hosting control.

#include "controls/DEXImage.h"
#include "controls/ExerciseModel.h"
#include "imaging/WrappedText.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TDibCanvas;
class TOrvListModel;

// A row's colour that means "none" (or, for the text, the list's TextColor).
inline constexpr TColor OrvNoColor = 0xFFFFFFFFu;

// What a row hands over: everything but its place, its enabled flag and its picture.
struct TOrvListItemRec {
    int Index { 0 };
    QString Content;
    int Data { 0 };
    void* ObjectData { nullptr };
    int y { 0 };
    int Height { 0 };
    int TextHeight { 0 };
    int Number { 0 };
    int Indent { 0 };
    TColor Color { 0 };
    TColor TextColor { 0 };
    bool Enabled { false };
    int TrailIconIndex { -1 };
};

class TOrvListItem {
public:
    TOrvListItem() = default;
    TOrvListItem(const TOrvListItem&) = delete;
    TOrvListItem& operator=(const TOrvListItem&) = delete;

    // The cached picture in device pixels, null when there is none.
    const QImage* Bitmap() const { return FBitmap.get(); }
    void ClearCache() { FBitmap.reset(); }
    bool Selected() const { return FSelected; }
    // A change asks the list to draw the row again.
    void SetSelected(bool Value);

    // Copies text, numbers, object, geometry and colours; the copy is not selected and keeps its
    // place, enabled flag and picture.
    void Assign(const TOrvListItem& p);
    TOrvListItemRec GetStructure() const;
    void AssignFrom(const TOrvListItemRec& p);
    // Draws the row into its picture, made when missing; a failure leaves no picture.
    void RedrawItem(TOrvListModel& AModel);

    int Index { 0 };
    // "---" makes a separator row.
    QString Content;
    int Data { 0 };
    // The caller's object, lent.
    void* ObjectData { nullptr };
    int x { 0 };
    int y { 0 };
    int Height { 0 };
    int TextHeight { 0 };
    // Shown in the indent; 0 or less shows none.
    int Number { 0 };
    int Indent { 0 };
    // Background of an unselected row; OrvNoColor for none.
    TColor Color { 0 };
    // Text of an unselected row; OrvNoColor for the list's TextColor.
    TColor TextColor { 0 };
    // Disabled rows cannot be selected and are painted at DisableOpacity.
    bool Enabled { false };
    int TrailIconIndex { -1 };
    std::function<void(TOrvListItem* Sender)> OnSelectedChanged;

private:
    friend class TOrvListModel;
    std::unique_ptr<QImage> FBitmap;
    bool FSelected { false };
};

// One column of the column layout, drawn into one picture.
class TOrvListColumnInfo {
public:
    TOrvListColumnInfo(int AStart, int AEnd, int APos)
        : startIndex(AStart)
        , endIndex(AEnd)
        , position(APos)
    {
    }

    const QImage* Bitmap() const { return FBitmap.get(); }
    // Draws rows startIndex ... endIndex into a new picture when there is none.
    void BuildContent(TOrvListModel& AModel);
    // The whole picture into ADest; nothing without a picture.
    void Draw(QPainter& ACanvas, const QRectF& ADest, float AOpacity) const;
    void ClearBitmap() { FBitmap.reset(); }
    // Draws one row again in place.
    void RedrawItem(TOrvListModel& AModel, TOrvListItem& p);

    int startIndex { 0 };
    int endIndex { 0 };
    int position { 0 };

private:
    std::unique_ptr<QImage> FBitmap;
};

// Draws a whole row, in content coordinates.
using TOrvListDrawItem
    = std::function<void(QObject* Sender, TDibCanvas& ACanvas, int Index, TOrvListItem* p, bool ASelected)>;
// Draws a row's number or icon; handled = true skips the default.
using TOrvListDrawNumber = std::function<void(QObject* Sender, TDibCanvas& ACanvas, TOrvListItem* p, bool& handled)>;
// Gives the height of a row's text (0: measure it); asked only without AutoLineHeight.
using TOrvMeasureItem = std::function<void(QObject* Sender, int Index, TOrvListItem* p, int& h)>;
// Below 0, 0 or above 0.
using TOrvListSortProc = std::function<int(const QString& S1, const QString& S2)>;

class TOrvListModel : public TExerciseModel {
public:
    explicit TOrvListModel(const QRectF& ARegion);
    ~TOrvListModel() override;

    // The hosting control: the Sender of every list event.
    QObject* Parent() const { return FParent; }
    void SetParent(QObject* Value) { FParent = Value; }

    // Rows. Indexes are 0-based; writers ignore an index outside the rows and readers give the
    // empty value.
    int Count() const { return int(FList.size()); }
    // Numbered Count + 1; laid out at once only with AUpdate and EnableUpdated.
    TOrvListItem* AddItem(const QString& st, bool AUpdate);
    // Unnumbered, in the list's present TextColor.
    TOrvListItem* InsertItem(const QString& st, int AtIndex, bool AUpdate);
    TOrvListItem* AddItemData(const QString& st, int AData);
    TOrvListItem* AddItemObject(const QString& st, void* AObj);
    TOrvListItem* InsertItemData(const QString& st, int AData, int AtIndex);
    TOrvListItem* InsertItemObject(const QString& st, void* AObject, int AtIndex);
    void DeleteItem(int Idx);
    void MoveItem(int CurIndex, int NewIndex);
    void Clear();
    const TOrvListItem* GetListItem(int Index) const;
    TOrvListItem* GetListItem(int Index);
    QString GetItem(int Index) const;
    void SetItem(int Index, const QString& Value);
    int GetItemData(int Index) const;
    void SetItemData(int Index, int Value);
    void* GetItemObject(int Index) const;
    void SetItemObject(int Index, void* Value);
    // In view coordinates; empty for an invalid index.
    QRectF GetItemRect(int Index) const;
    // The first row whose rectangle holds the point (view coordinates), -1 for none.
    int GetItemAt(float x, float y) const;
    bool GetSelected(int Index) const;
    void SetSelected(int Index, bool Value);
    void ClearSelection();
    int SelCount() const;

    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value) { SetItemIndex(Value, false, false); }
    // Makes a row current and scrolls it into view; with MultiSelect, Shift and Ctrl extend the
    // selection instead.
    void SetItemIndex(int Value, bool IsShift, bool IsCtrl);
    void MoveUpItem();
    void MoveDownItem();
    void MoveHomeItem();
    void MoveEndItem();

    // Quicksort by the rows' texts (not stable); rows keep their enabled flag by position.
    void Sort(const TOrvListSortProc& Proc);
    // ASCII letter case ignored; a prefix sorts first.
    void AutoSort();
    bool Sorted() const { return FSorted; }
    // ASCII letter case ignored.
    int IndexOf(const QString& st) const;
    // The first row that begins with wst (leading "~" codes skipped with UseSpecText).
    int SeekNear(const QString& wst) const;
    // SeekNear, and a row out of view is scrolled to the top; nothing is selected.
    int ScrollSeekNear(const QString& wst);

    // Scrolls along the layout's axis; true when the origin moved.
    bool ChangeOrigin(int Delta);
    void SetOrgX(float Value);
    void SetOrgY(float Value);
    // Paints the visible rows (or columns) onto a host's painter at pt, in model units times
    // SubScale.
    void PaintContent(QPainter& ACanvas, const QPointF& pt, float AOpacity, float SubScale);
    // Drops the pictures far from the view; hosts call it after a pan or swipe while
    // NeedCheckCache.
    void TrimCaches();
    bool NeedCheckCache() const { return FNeedCheckCach; }

    // All row texts joined by CR LF.
    QString Text() const;
    // One row per line; a blank value keeps the rows.
    void SetText(const QString& Value);

    // Properties.
    int ColumnWidth() const { return FColumnWidth; }
    // 0 ... two thirds of the width; 0 is the vertical list.
    void SetColumnWidth(int Value);
    int ColumnSpacing() const { return FColumSpacing; }
    void SetColumnSpacing(int Value);
    bool ColumnLines() const { return FColumnLines; }
    void SetColumnLines(bool Value);
    int ColumnCount() const { return FColumnWidth > 0 ? int(FColumns.size()) : 1; }
    const TOrvListColumnInfo* Column(int i) const;
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    bool ShowNumber() const { return FShowNumber; }
    void SetShowNumber(bool Value);
    TColor NumberColor() const { return FNumColor; }
    void SetNumberColor(TColor Value);
    TColor HighNumberColor() const { return FHighNumColor; }
    void SetHighNumberColor(TColor Value) { FHighNumColor = Value; }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    TColor HighTextColor() const { return FHighTextColor; }
    void SetHighTextColor(TColor Value);
    TColor HighlightBarColor() const { return FBarColor; }
    void SetHighlightBarColor(TColor Value) { FBarColor = Value; }
    TColor SpecialMColor() const { return FMColor; }
    void SetSpecialMColor(TColor Value) { FMColor = Value; }
    TColor SpecialNColor() const { return FNColor; }
    void SetSpecialNColor(TColor Value) { FNColor = Value; }
    TColor SpecialMHighColor() const { return FMHColor; }
    void SetSpecialMHighColor(TColor Value) { FMHColor = Value; }
    TColor SpecialNHighColor() const { return FNHColor; }
    void SetSpecialNHighColor(TColor Value) { FNHColor = Value; }
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);
    bool AutoLineHeight() const { return FAutoLineHeight; }
    void SetAutoLineHeight(bool Value) { FAutoLineHeight = Value; }
    bool MultiSelect() const { return FMultipleSelect; }
    void SetMultiSelect(bool Value) { FMultipleSelect = Value; }
    bool UseSpecText() const { return FUseSpecText; }
    void SetUseSpecText(bool Value) { FUseSpecText = Value; }
    int MaxHeight() const { return FMaxHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MinimumHeight() const { return FMinimumHeight; }
    void SetMinimumHeight(int Value);
    bool AutoNumbering() const { return FAutoNumbering; }
    void SetAutoNumbering(bool Value) { FAutoNumbering = Value; }
    int TopSpacing() const { return FTopSpacing; }
    void SetTopSpacing(int Value);
    int BottomSpacing() const { return FBottomSpacing; }
    void SetBottomSpacing(int Value);
    int ItemSpacing() const { return FItemSpacing; }
    void SetItemSpacing(int Value) { FItemSpacing = Value; }
    float DisableOpacity() const { return FDisableOpacity; }
    void SetDisableOpacity(float Value) { FDisableOpacity = Value; }
    // Row icons (image Number - 1) and trail icons; lent.
    TDEXImage* Icons() const { return FIcons; }
    void SetIcons(TDEXImage* Value) { FIcons = Value; }
    TDEXImage* TrailIcons() const { return FTrailIcons; }
    void SetTrailIcons(TDEXImage* Value) { FTrailIcons = Value; }
    int IconMargin() const { return FIconMargin; }
    void SetIconMargin(int Value) { FIconMargin = Value; }
    TTextAlign TextAlignment() const { return FAlignment; }
    void SetTextAlignment(TTextAlign Value);
    int MaximumCaches() const { return FMaxCaches; }
    void SetMaximumCaches(int Value) { FMaxCaches = Value; }
    // Off for a list drawn once for each filling, as a picture's stamp is: its rows are drawn
    // straight onto the painter instead of into pictures of their own that nothing would reuse.
    bool KeepRowPictures() const { return FKeepRowPictures; }
    void SetKeepRowPictures(bool Value) { FKeepRowPictures = Value; }
    bool EnableUpdated() const { return FEnableUpdated; }
    // Switching it on lays the list out.
    void SetEnableUpdated(bool Value);
    // A derived model paints a single row into a drag picture while it is on.
    bool SpecialDrawing() const { return FSpecial; }
    float ItemWidth() const;

    TOrvListDrawItem OnDrawItem;
    TOrvListDrawNumber OnDrawNumber;
    TOrvMeasureItem OnMeasureItem;
    // The current row or the selection changed.
    TNotifyEvent OnChanged;
    // The number of columns changed.
    TNotifyEvent OnColumnChanged;

    // The exercise model's operations.
    void SetOrigin(const QPointF& Value) override;
    void FontChanged() override;
    // The surface stays at 20 x 20: every drawing step sizes it to the row it draws.
    void PrepareContext() override;
    void UpdateScrollbar() override;
    void DrawControl(TDibCanvas& ACanvas) override;
    void ClearCaches() override;
    int GetExerciseHeight() const override { return FMaxHeight; }
    // Lays the rows out again and drops every picture.
    void UpdateControl() override;

    virtual void DrawItem(TDibCanvas& ACanvas, int Index, TOrvListItem& p, bool ASelected);
    virtual void Renumbering();
    virtual void DrawNumber(TDibCanvas& ACanvas, TOrvListItem& item);
    // Selects the enabled row under a tap (view coordinates).
    virtual void DoTapped(TShiftState Shift, float X, float Y);

protected:
    void SetSpecialDrawing(bool Value) { FSpecial = Value; }
    // Draws a row with OnDrawItem or DrawItem.
    void PaintRow(TDibCanvas& ACanvas, TOrvListItem& p);

private:
    friend class TOrvListItem;
    friend class TOrvListColumnInfo;

    std::unique_ptr<TOrvListItem> NewItem(const QString& st);
    void RowSelectedChanged(TOrvListItem* p);
    void DeselectAll();
    void ExtendSelection(int Value, bool IsShift, bool IsCtrl);
    void ScrollIntoView(int Index);
    void MeasureItem(int Index, TOrvListItem& p);
    void LayoutRows();
    void LayoutColumns();
    void ClearColumns();
    // The first row whose bottom is not above the view, the last one at the latest.
    int FirstVisibleRow() const;
    // SetOrgX and SetOrgY: the origin on one axis within the content, the other axis at 0.
    void ScrollAxis(Qt::Orientation axis, float Value);
    void PaintRows(QPainter& ACanvas, const QPointF& pt, float AOpacity, float SubScale);
    // Draws a row where its picture would go, as the picture would show it.
    void PaintRowStraight(QPainter& ACanvas, const QPointF& pt, float SubScale, TOrvListItem& p);
    void PaintColumns(QPainter& ACanvas, const QPointF& pt, float AOpacity, float SubScale);
    void FreeRowPictures(int from, int to);
    void NoteRowPicture(int index);
    void QuickSort(const TOrvListSortProc& Proc, int L, int R);
    void SwapItems(int a, int b);

    int FColumnWidth { 0 };
    std::vector<std::unique_ptr<TOrvListColumnInfo>> FColumns;
    int FColumSpacing { 8 };
    bool FColumnLines { true };
    int FIndent { 30 };
    bool FShowNumber { true };
    TColor FNumColor { 128 };
    TColor FHighNumColor { 0xFFFFFF };
    TColor FLineColor { 15915696 };
    TColor FHighTextColor { 0xFFFFFF };
    TColor FBarColor { 0xCB6C00 };
    TColor FMColor { 14018 };
    TColor FNColor { 9699518 };
    TColor FMHColor { 11730175 };
    TColor FNHColor { 65419 };
    int FItemIndex { -1 };
    bool FShowLines { true };
    bool FAutoLineHeight { true };
    bool FMultipleSelect { false };
    bool FUseSpecText { false };
    int FMaxHeight { 0 };
    int FMaxWidth { 0 };
    int FMinimumHeight { 44 };
    bool FAutoNumbering { true };
    int FTopSpacing { 0 };
    int FBottomSpacing { 0 };
    int FItemSpacing { 0 };
    float FDisableOpacity { 1.0f };
    QPointer<TDEXImage> FIcons;
    QPointer<TDEXImage> FTrailIcons;
    int FIconMargin { 4 };
    bool FSorted { false };
    TTextAlign FAlignment { TTextAlign::Leading };
    bool FNeedCheckCach { false };
    bool FKeepRowPictures { true };
    int FMaxCaches { 100 };
    // On, so a row added alone is laid out and drawn; a batch switches it off until its end.
    bool FEnableUpdated { true };
    std::vector<std::unique_ptr<TOrvListItem>> FList;
    bool FSpecial { false };
    QObject* FParent { nullptr };
    // Rows outside FCachedFrom ... FCachedTo hold no picture, so trimming walks only the cached
    // span, whatever the list's length.
    int FCachedFrom { 0 };
    int FCachedTo { -1 };
};
