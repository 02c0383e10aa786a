#pragma once
// The editing state behind the equation designer: one root row, the current row (where new
// elements go), the current element, a caret inside the current row and the selection. It
// inserts elements by kind code, deletes, moves the caret, hit-tests clicks and forwards loading
// and saving. It draws only the selection; everything else reaches the host through events: the
// host shows, moves, fills and hides the one-line edit box in which a text run is typed, and lays
// out or repaints when told.

#include "equations/Equation.h"
#include "platform/ui/ShiftState.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TEquationModel;

using TEQModelEvent = std::function<void(TEquationModel* Sender)>;
// Where the edit box goes (model coordinates) and the text run it edits.
using TEQSetEditBoxPosEvent = std::function<void(TEquationModel* Sender, const QRectF& ARect, TEquationItem* AItem)>;
using TEQSetEditBoxTextEvent = std::function<void(TEquationModel* Sender, const QString& AText)>;

// The stored colour of the selection highlight (red 0, green 160, blue 255).
inline constexpr std::uint32_t EquationSelectionColor = 0xFFA000;

class TEquationModel {
public:
    TEquationModel();
    ~TEquationModel();
    TEquationModel(const TEquationModel&) = delete;
    TEquationModel& operator=(const TEquationModel&) = delete;

    TEquation* Equation() const { return FEquation.get(); }
    // A deep copy of Value (through the text form) replaces the content; the caret goes to the
    // start of the root row. Nothing for null.
    void SetEquation(const TEquation* Value);
    QPointF BasePoint() const { return FBasePoint; }
    void SetBasePoint(QPointF Value);
    float Width() const { return FEquation->Width(); }

    TEquation* CurrentRow() const { return FPEquation; }
    TEquationItem* CurrentItem() const { return FPEquationItem; }
    int CaretPos() const { return FCaretPos; }
    QPointF CaretLocation() const { return FCaretLocation; }
    float CaretHeight() const { return FCaretHeight; }
    bool Selecting() const { return FSelecting; }
    bool UseSingleClick() const { return FUseSingleClick; }
    void SetUseSingleClick(bool Value) { FUseSingleClick = Value; }

    // Gives the root row the surface's space width and font size, then lays it out.
    void Invalidate(TDibCanvas& ACanvas);
    // The root row, and over the selected element a faint highlight.
    void Draw(TDibCanvas& ACanvas);

    // Appends an element to the root row.
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem);
    // A new element of kind AKind at the caret, with its placeholder text runs; null (nothing
    // inserted) for a kind that is not offered. APara4 is not used.
    TEquationItem* AddItem(std::uint8_t AKind, std::uint8_t APara1 = 0, std::uint8_t APara2 = 0,
        std::uint8_t APara3 = 0, std::uint8_t APara4 = 0);

    // Model coordinates. A double click's press (TShiftFlag::Double) is left to DoubleClick.
    void MouseClick(Qt::MouseButton Button, TShiftState Shift, float X, float Y);
    void DoubleClick(float X, float Y);
    // The edit box's text became AText: the current text run takes it (two spaces for nothing).
    void EditTextChanged(const QString& AText);
    // Places the edit box again over the current element (after a layout).
    void UpdateCurrentEdit();
    void UpdateCaret();
    // Enter: on to the text run of the current element's next row, or out to the root row.
    void NextItem();
    // Backspace (APrev) deletes the element before the caret, Delete the one after it.
    void DeleteEquationItem(bool APrev);
    // End, Home and the four arrow keys (virtual-key codes).
    void KeyDownProcess(int Key, TShiftState Shift);

    std::uint32_t SymbolColor() const { return FCurrentColor; }
    // The selected element takes the colour, or, without a selection, every element of the
    // current row; elements inserted later take it too.
    void SetSymbolColor(std::uint32_t Value);
    std::uint32_t TextColor() const { return FCurrentTextColor; }
    void SetTextColor(std::uint32_t Value);

    // The root row's stored forms. Loading replaces the content and puts the caret at the start.
    void ExportTo(QString& St, int& Index);
    Result<void> ImportFrom(const QString& St, int& Index);
    QByteArray SaveToBuffer(const QFont& AFont);
    Result<void> LoadFromBuffer(std::span<const std::byte> ABuffer, QFont* AFont);
    bool SaveToFile(const QString& AFileName, const QFont& AFont);
    Result<void> LoadFromFile(const QString& AFileName, QFont* AFont);

    TEQModelEvent OnChanged;
    TEQModelEvent OnRepaint;
    TEQModelEvent OnHideEditBox;
    // Declared for hosts that want it; the model never fires it (OnSetEditPos shows the box).
    TEQModelEvent OnShowEditBox;
    TEQSetEditBoxPosEvent OnSetEditPos;
    TEQSetEditBoxTextEvent OnSetEditText;

private:
    void DoChanged();
    void ShowEditFor(TEquationItem* AItem);
    void SetEditText(const QString& AText);
    void HideEditBox();
    void SetSelecting(bool Value);
    // After the content was replaced: the root row current, nothing selected, the caret at 0.
    void ResetCurrent();

    // Inserts at the caret (keeping the caret's index) or appends (moving it past the item).
    TEquationItem* InsertNewItem(TEquation& ARow, std::unique_ptr<TEquationItem> AItem);
    // Inserts the item, then makes ARun the current element and its row the current row, with
    // an empty edit box over it.
    TEquationItem* InsertAndEdit(std::unique_ptr<TEquationItem> AItem, TEquationItem* ARun);

    float ItemRight(const TEquation& ARow, int AIndex) const;
    void SetCaretX(const TEquation& ARow, int APos);
    void PlaceCaretAtX(TEquation& ARow, float X);
    void FindItemAt(TEquation& ARow, QPointF Pt, TEquationItem*& AItem, TEquation*& AFoundRow) const;
    void SelectAt(QPointF Pt, bool AActivate);
    void CaretLeft();
    void CaretRight();
    void NextRow(int AStep);
    void DescendToFirstTextRun(TEquation* ARow);
    void GoToRoot();

    std::unique_ptr<TEquation> FEquation;
    TEquationItem* FPEquationItem { nullptr };
    TEquation* FPEquation { nullptr };
    std::uint32_t FCurrentColor { 0 };
    std::uint32_t FCurrentTextColor { 0 };
    QPointF FBasePoint;
    int FCaretPos { 0 };
    float FCaretHeight { 16 };
    QPointF FCaretLocation;
    bool FUseSingleClick { false };
    bool FSelecting { false };
};
