#pragma once
// The owner-drawn list on a form: an exercise control hosting a list model, with keyboard moves
// and a search by first letter, selection by tap, long press or press, wheel scrolling, the scroll
// bar turned sideways for the column layout, and the row pictures painted at the bounce offset.

#include "controls/ExerciseControl.h"
#include "controls/OrvListModel.h"

#include <QSizeF>
#include <QStringList>

class TOrvListControl : public TExerciseControl {
public:
    // An empty list of 300 x 450 (no rows, current row -1).
    explicit TOrvListControl(QWidget* AOwner = nullptr);

    static QSizeF GetDefaultSize() { return QSizeF(300, 450); }

    TOrvListModel* ListModel() const { return static_cast<TOrvListModel*>(Model()); }

    // Rows, as the model's.
    TOrvListItem* AddItem(const QString& st, bool AUpdate) { return ListModel()->AddItem(st, AUpdate); }
    TOrvListItem* AddItemData(const QString& st, int AData) { return ListModel()->AddItemData(st, AData); }
    TOrvListItem* AddItemObject(const QString& st, void* AObj) { return ListModel()->AddItemObject(st, AObj); }
    TOrvListItem* InsertItem(const QString& st, int AtIndex) { return ListModel()->InsertItem(st, AtIndex, true); }
    TOrvListItem* InsertItemData(const QString& st, int AData, int AtIndex)
    {
        return ListModel()->InsertItemData(st, AData, AtIndex);
    }
    TOrvListItem* InsertItemObject(const QString& st, void* AObject, int AtIndex)
    {
        return ListModel()->InsertItemObject(st, AObject, AtIndex);
    }
    void MoveItem(int CurIndex, int NewIndex) { ListModel()->MoveItem(CurIndex, NewIndex); }
    void DeleteItem(int Idx) { ListModel()->DeleteItem(Idx); }
    void Clear() { ListModel()->Clear(); }
    int GetItemAt(float x, float y) const { return ListModel()->GetItemAt(x, y); }
    void Sort(const TOrvListSortProc& Proc) { ListModel()->Sort(Proc); }
    void AutoSort() { ListModel()->AutoSort(); }
    int IndexOf(const QString& st) const { return ListModel()->IndexOf(st); }
    int SeekNear(const QString& st) const { return ListModel()->SeekNear(st); }
    int ScrollSeekNear(const QString& st) { return ListModel()->ScrollSeekNear(st); }
    void Renumbering() { ListModel()->Renumbering(); }
    void ClearSelection() { ListModel()->ClearSelection(); }
    const TOrvListItem* GetListItem(int Index) const { return ListModel()->GetListItem(Index); }
    TOrvListItem* GetListItem(int Index) { return ListModel()->GetListItem(Index); }
    QString GetItem(int Index) const { return ListModel()->GetItem(Index); }
    void SetItem(int Index, const QString& Value) { ListModel()->SetItem(Index, Value); }
    int GetItemData(int Index) const { return ListModel()->GetItemData(Index); }
    void SetItemData(int Index, int Value) { ListModel()->SetItemData(Index, Value); }
    void* GetItemObject(int Index) const { return ListModel()->GetItemObject(Index); }
    void SetItemObject(int Index, void* Value) { ListModel()->SetItemObject(Index, Value); }
    bool GetSelected(int Index) const { return ListModel()->GetSelected(Index); }
    void SetSelected(int Index, bool Value) { ListModel()->SetSelected(Index, Value); }
    // As on screen: shifted by the bounce offset.
    QRectF GetItemRect(int Index) const;
    // The list's own key handling, for a control that drives the list from its keyboard.
    void PerformKeyDown(int& Key, QChar& KeyChar, TShiftState Shift) { KeyDown(Key, KeyChar, Shift); }

    int Count() const { return ListModel()->Count(); }
    int ItemIndex() const { return ListModel()->ItemIndex(); }
    void SetItemIndex(int Value) { ListModel()->SetItemIndex(Value); }
    bool SpecialDrawing() const { return ListModel()->SpecialDrawing(); }
    QString Text() const { return ListModel()->Text(); }
    void SetText(const QString& Value) { ListModel()->SetText(Value); }
    int ColumnCount() const { return ListModel()->ColumnCount(); }
    int SelCount() const { return ListModel()->SelCount(); }
    int MaxHeight() const { return ListModel()->MaxHeight(); }
    // A press (not only a tap) selects the row under it.
    bool MouseDownSelected { false };
    int ItemSpacing() const { return ListModel()->ItemSpacing(); }
    void SetItemSpacing(int Value) { ListModel()->SetItemSpacing(Value); }

    // Properties, as the model's.
    bool ShowLines() const { return ListModel()->ShowLines(); }
    void SetShowLines(bool Value) { ListModel()->SetShowLines(Value); }
    bool ShowNumber() const { return ListModel()->ShowNumber(); }
    void SetShowNumber(bool Value) { ListModel()->SetShowNumber(Value); }
    int Indent() const { return ListModel()->Indent(); }
    void SetIndent(int Value) { ListModel()->SetIndent(Value); }
    bool AutoLineHeight() const { return ListModel()->AutoLineHeight(); }
    void SetAutoLineHeight(bool Value) { ListModel()->SetAutoLineHeight(Value); }
    TColor NumberColor() const { return ListModel()->NumberColor(); }
    void SetNumberColor(TColor Value) { ListModel()->SetNumberColor(Value); }
    TColor HighTextColor() const { return ListModel()->HighTextColor(); }
    void SetHighTextColor(TColor Value) { ListModel()->SetHighTextColor(Value); }
    TColor HighNumberColor() const { return ListModel()->HighNumberColor(); }
    void SetHighNumberColor(TColor Value) { ListModel()->SetHighNumberColor(Value); }
    TColor HighlightBarColor() const { return ListModel()->HighlightBarColor(); }
    void SetHighlightBarColor(TColor Value) { ListModel()->SetHighlightBarColor(Value); }
    TColor LineColor() const { return ListModel()->LineColor(); }
    void SetLineColor(TColor Value) { ListModel()->SetLineColor(Value); }
    bool UseFormatText() const { return ListModel()->UseSpecText(); }
    void SetUseFormatText(bool Value) { ListModel()->SetUseSpecText(Value); }
    TColor SpecialMColor() const { return ListModel()->SpecialMColor(); }
    void SetSpecialMColor(TColor Value) { ListModel()->SetSpecialMColor(Value); }
    TColor SpecialNColor() const { return ListModel()->SpecialNColor(); }
    void SetSpecialNColor(TColor Value) { ListModel()->SetSpecialNColor(Value); }
    TColor SpecialMHighColor() const { return ListModel()->SpecialMHighColor(); }
    void SetSpecialMHighColor(TColor Value) { ListModel()->SetSpecialMHighColor(Value); }
    TColor SpecialNHighColor() const { return ListModel()->SpecialNHighColor(); }
    void SetSpecialNHighColor(TColor Value) { ListModel()->SetSpecialNHighColor(Value); }
    bool AutoNumbering() const { return ListModel()->AutoNumbering(); }
    void SetAutoNumbering(bool Value) { ListModel()->SetAutoNumbering(Value); }
    int MinimumHeight() const { return ListModel()->MinimumHeight(); }
    void SetMinimumHeight(int Value) { ListModel()->SetMinimumHeight(Value); }
    int ColumnWidth() const { return ListModel()->ColumnWidth(); }
    // The bar lies at the bottom, horizontal, for columns, and at the right edge otherwise.
    void SetColumnWidth(int Value);
    int ColumnSpacing() const { return ListModel()->ColumnSpacing(); }
    void SetColumnSpacing(int Value) { ListModel()->SetColumnSpacing(Value); }
    bool ColumnLines() const { return ListModel()->ColumnLines(); }
    void SetColumnLines(bool Value) { ListModel()->SetColumnLines(Value); }
    int TopSpacing() const { return ListModel()->TopSpacing(); }
    void SetTopSpacing(int Value) { ListModel()->SetTopSpacing(Value); }
    int BottomSpacing() const { return ListModel()->BottomSpacing(); }
    void SetBottomSpacing(int Value) { ListModel()->SetBottomSpacing(Value); }
    bool MultiSelect() const { return ListModel()->MultiSelect(); }
    void SetMultiSelect(bool Value) { ListModel()->SetMultiSelect(Value); }
    TDEXImage* Icons() const { return ListModel()->Icons(); }
    void SetIcons(TDEXImage* Value) { ListModel()->SetIcons(Value); }
    TDEXImage* TrailIcons() const { return ListModel()->TrailIcons(); }
    void SetTrailIcons(TDEXImage* Value) { ListModel()->SetTrailIcons(Value); }
    int IconMargin() const { return ListModel()->IconMargin(); }
    void SetIconMargin(int Value) { ListModel()->SetIconMargin(Value); }
    // The bar is never shown.
    bool HideScrollbars() const { return FHideScrollbars; }
    void SetHideScrollbars(bool Value);
    // Lines given at design time, or by a control that fills the list: each becomes a row (laid
    // out once) and the list of lines is emptied again.
    const QStringList& StringItems() const { return FStringList; }
    void SetStringItems(const QStringList& Value);
    TTextAlign TextAlignment() const { return ListModel()->TextAlignment(); }
    void SetTextAlignment(TTextAlign Value) { ListModel()->SetTextAlignment(Value); }
    int MaximumCaches() const { return ListModel()->MaximumCaches(); }
    void SetMaximumCaches(int Value) { ListModel()->SetMaximumCaches(Value); }

    // Events, handed to the model; their Sender is this control.
    void SetOnChanged(TNotifyEvent Value);
    void SetOnDrawItem(TOrvListDrawItem Value);
    void SetOnDrawNumber(TOrvListDrawNumber Value);
    void SetOnMeasureItem(TOrvMeasureItem Value);
    void SetOnColumnChanged(TNotifyEvent Value);
    // The list scrolled.
    TNotifyEvent OnOriginChanged;

protected:
    // For the kinds that derive their own list model.
    TOrvListControl(QWidget* AOwner, const TCreateModel& ACreateModel);

    void UpdateScrollbar(QObject* Sender, int AMax, int APos, bool AVisible) override;
    void OriginChanged(QObject* Sender) override;
    void DoMouseClicked(TShiftState Shift, float X, float Y) override;
    void LongPressed(float X, float Y) override;
    void HorzScrollChanged(QObject* Sender, int Value) override;
    void VertScrollChanged(QObject* Sender, int Value) override;
    void StopSwiping() override;
    void PaintModelPicture(QPainter& painter) override;
    // The focus ring goes round the current row, or round the list without one.
    QRectF FocusRingRect() const override;
    void RefreshContent() override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;

private:
    void ScrollTo(int Value);

    QStringList FStringList;
    bool FHideScrollbars { false };
};
