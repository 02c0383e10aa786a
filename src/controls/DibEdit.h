#pragma once
// The program's single-line text box: it paints its fill, outline, text, prompt, selection and
// guide line into a drawing surface of its own (platform or bitmap font) and takes keys, the
// pointer, the clipboard, input methods and the on-screen keyboard through its text service.

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DibEditMagnifier.h"
#include "controls/DibEditShared.h"
#include "controls/SelectionControl.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibCanvasControl.h"
#include "imaging/WrappedText.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TCustomDibEdit : public TDibEditBase,
                       public ICaret {
public:
    // 100 x 25 units; the handles and the magnifier are made at once.
    explicit TCustomDibEdit(QWidget* parent = nullptr);
    ~TCustomDibEdit() override;

    // The frame look, font, case, margin, colours, prompt, filter, MaxLength (it never cuts the
    // present text), read-only state, dots and caret colour are TDibEditBase's.
    void SetFont(const QFont& value);
    // On change only; the "W" width and the scroll range follow the other face.
    void SetUseDibFont(bool value);
    void SetAlignment(TTextAlign value);
    TTextAlign VertAlignment() const { return FVertAlign; }
    void SetVertAlignment(TTextAlign value);
    // One character, centred.
    bool OneChar() const { return FOneChar; }
    void SetOneChar(bool value);
    // The width follows the text.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { FAutoSize = value; }
    // Everything is selected when the focus arrives.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }

    // Where the caret and the text stand: the caret's x from the left margin, the text's scroll
    // offset and its largest useful value.
    int CaretX() const { return XPos; }
    int ScrollOrigin() const { return XOrg; }
    int ScrollRange() const { return FScrollRange; }
    TCaret& Caret() { return *FCaret; }

    // Inserts st at the caret without moving it, filtering, redrawing or notifying.
    void AddText(const QString& st);
    void EndUpdate() override;

    // IDibCanvasControl.
    QImage* GetBitmap() override;
    void SetText(const QString& value) override;

    // ICaret.
    TCaret* GetObject() override { return FCaret.get(); }
    void ShowCaret() override;
    void HideCaret() override;

    // ITextActions.
    void CopyToClipboard() override;
    void GoToTextEnd() override;
    void GoToTextBegin() override;

    // ITextInput.
    QPointF GetTargetClausePointF() override;
    QRectF GetSelectionRect() override;

    // Qt's input-method protocol, answered from the text service.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;


protected:
    void DoKeyPress(QChar ch, TShiftState shift) override;

    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void DblClick() override;
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Resize() override;

private:
    // Geometry and scrolling (DibEdit.cpp).
    float DrawingOffset(float textWidth) const;
    float CaretOffset(float textWidth) const;
    float PrefixWidth(int count);
    void ScrollToCaret() override;
    void PlaceCaret() override;
    void UpdateScrollRange();
    void ScrollBy(int d);
    void PanBy(int d);
    int CharIndexAt(float x);
    void SetCaretFromPoint(float x);
    int CharOffset(int i);
    void ApplyAutoSize();
    void FontChanged();

    // Editing (DibEdit.cpp).
    TEditRules EditRules(TEditPath path) const override;
    int FitInsertion(int start, int length, const QString& ins) override;
    void TextChanged() override;
    void CaretLeft(bool extend, bool byWord);
    void CaretRight(bool extend, bool byWord);
    void CaretHome(bool extend);
    void CaretEnd(bool extend);
    void MoveCaretTo(int pos, bool extend);
    int PrevWordStart() const;
    int NextWordStart() const;
    // The caret is hidden for a while exactly while the selection flag is set.
    void SetSelecting(bool value) override;
    void SelectWordAtCaret();

    // Drawing (DibEditPaint.cpp).
    void RefreshContent() override;
    void FrameChanged() override;
    void ResizeCanvas();
    void RenderContent();
    void DrawBackground();
    float TextTop() const;

    // Pointer, handles and magnifier (DibEditPointer.cpp).
    void BeginDragSelection(float x);
    void ExtendDragSelection(float x);
    void ShowMagnifier();
    QPointF HandlePoint(int pos, bool start) override;
    void StartHandleTracked() override;
    void EndHandleTracked() override;

    bool FNeedUpdate { false };
    TTextAlign FVertAlign { TTextAlign::Center };
    bool FOneChar { false };
    bool FAutoSize { false };
    bool FAutoSelect { true };
    bool FIsLeftDown { false };
    float FOldMouseX { 0 };
    bool FPanning { false };
    int XPos { 0 };
    int XOrg { 0 };
    int FScrollRange { 0 };
    int FMaxCharWidth { 16 };
};

// The box placed on forms.
class TDibEdit : public TCustomDibEdit {
public:
    explicit TDibEdit(QWidget* parent = nullptr)
        : TCustomDibEdit(parent)
    {
    }
};
