#pragma once
// The on-screen control in which an equation is edited: it owns the editing model and a drawing
// surface on which it renders the model, and hosts the one-line edit box in which a text run is
// typed, the caret, a faint caret line, the dotted base line and placeholder outlines, and a
// horizontal scroll bar for equations wider than itself. Mouse, wheel and keys become model calls;
// typed characters become new elements.

#include "equations/EquationModel.h"
#include "platform/ui/Control.h"

#include <QFont>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <span>

class QScrollBar;
class TCaret;
class TDibCanvas;
class TDibEdit;

class TEquationDesigner : public TControl {
public:
    // 200 x 100, an empty equation, the edit box hidden.
    explicit TEquationDesigner(QWidget* AOwner = nullptr);
    ~TEquationDesigner() override;

    TEquation* Equation() const { return FModel->Equation(); }
    // A deep copy of Value becomes the content; an open edit box closes, its run being gone.
    void SetEquation(const TEquation* Value);
    const QFont& Font() const { return FFont; }
    // Relays the equation out in the new font.
    void SetFont(const QFont& Value);
    bool Captured() const { return IsCaptured(); }
    void SetCaptured(bool Value);
    bool UseDibFont() const { return FUseDibFont; }
    void SetUseDibFont(bool Value);

    // The surface follows the control's size, then the equation is laid out again.
    void Refresh();
    TEquationItem* Add(std::unique_ptr<TEquationItem> AItem) { return FModel->Add(std::move(AItem)); }
    TEquationItem* AddItem(std::uint8_t AKind, std::uint8_t APara1 = 0, std::uint8_t APara2 = 0,
        std::uint8_t APara3 = 0, std::uint8_t APara4 = 0)
    {
        return FModel->AddItem(AKind, APara1, APara2, APara3, APara4);
    }
    void SetSymbolColor(std::uint32_t Value) { FModel->SetSymbolColor(Value); }
    void SetTextColor(std::uint32_t Value) { FModel->SetTextColor(Value); }

    // The stored forms, with the designer's font as the equation's font; loading applies the
    // stored font record to it.
    void ExportTo(QString& St, int& Index) { FModel->ExportTo(St, Index); }
    bool ImportFrom(const QString& St, int& Index);
    QByteArray SaveToBuffer() { return FModel->SaveToBuffer(FFont); }
    bool LoadFromBuffer(std::span<const std::byte> ABuffer);
    bool SaveToFile(const QString& AFileName) { return FModel->SaveToFile(AFileName, FFont); }
    bool LoadFromFile(const QString& AFileName);

    TEquationModel& Model() const { return *FModel; }
    TDibEdit* EditBox() const { return FEditBox; }
    QScrollBar* Scrollbar() const { return FScrollbar; }
    TCaret& Caret() const { return *FCaret; }
    TDibCanvas& Surface() const { return *FDibCanvas; }
    // The scroll offset added to the model's coordinates: x is 0 or negative.
    QPointF Origin() const { return FOrigin; }
    float ScrollPosition() const { return float(-FOrigin.x()); }
    // Where the caret line stands while the caret is not shown, and whether it shows.
    bool CaretLineVisible() const { return FCaretLineVisible; }
    QRectF CaretLineRect() const { return FCaretLineRect; }

    void ScrollTo(float APos, bool APlaceCaret);

protected:
    void Paint(QPainter& painter) override;
    void Resize() override;
    void HiddenBoundsChanged() override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void DblClick() override;
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;

private:
    // Rendering.
    void ResizeCanvas();
    void DrawBaseLine();
    void Redraw();
    void Relayout();
    void DrawPlaceholder(const QRectF& Rt);
    void FontChanged();

    // Scrolling and the caret.
    void UpdateScrollbar();
    void PlaceCaret(bool AScroll);
    void ShowCaret();
    void HideCaret();
    void UpdateCaretLine();

    // Input.
    void DoubleClickAt();
    void TypeChar(QChar AChar);

    // The edit box.
    void PlaceEditBox(const QRectF& ARect, TEquationItem* AItem);
    void SetEditBoxText(const QString& AText);
    void HideEditBox();
    void EditBoxChanged();
    void KeepEditCaretInView();
    void EditBoxKeyDown(int& key, QChar& keyChar);

    std::unique_ptr<TEquationModel> FModel;
    std::unique_ptr<TDibCanvas> FDibCanvas;
    std::unique_ptr<TCaret> FCaret;
    bool FUseDibFont { false };
    QFont FFont;
    TDibEdit* FEditBox { nullptr };
    QScrollBar* FScrollbar { nullptr };
    bool FCaretLineVisible { false };
    QRectF FCaretLineRect;
    QPointF FOrigin;
    QPointF FLastMouseDown;
    bool FDisableScrollbarEvent { false };
    // The model is filling the edit box: its text is no edit of the user's.
    bool FSettingEditText { false };
    // The press in progress was the second of a double click, or a long press acted as one: its
    // release is no click.
    bool FPressDone { false };
};
