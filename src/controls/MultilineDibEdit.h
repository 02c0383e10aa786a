#pragma once
// The program's multi-line text box: it word-wraps its text into lines, scrolls them by whole
// lines with a thin bar on its right, can grow its height to its content, and edits with keys,
// the pointer, the clipboard, input methods and the on-screen keyboard through its text service.

#include "controls/AdvPanel.h"
#include "controls/DibEdit.h"
#include "controls/DibEditMagnifier.h"
#include "controls/DibEditShared.h"
#include "controls/SelectionControl.h"
#include "foundation/DataStringList.h"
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

class QScrollBar;

class TMultilineDibEdit : public TDibEditBase {
public:
    // 200 x 75 units.
    explicit TMultilineDibEdit(QWidget* parent = nullptr);
    ~TMultilineDibEdit() override;

    // The frame look, font, case, margin, colours, prompt, filter (Backspace and Return count
    // among its characters), MaxLength (it limits pasted and service text, not typing),
    // read-only state, dots and caret colour are TDibEditBase's.
    void SetFont(const QFont& value);
    // Always: the lines are broken again in the other face.
    void SetUseDibFont(bool value);
    void SetAlignment(TTextAlign value);
    TVirtualKeyboardType KeyboardType() const { return FKeyboardType; }
    TReturnKeyType ReturnKeyType() const { return FReturnKeyType; }
    // Return inserts a line break, and the text may grow beyond the box.
    bool EnableEnterKey() const { return FEnableEnterKey; }
    void SetEnableEnterKey(bool value) { FEnableEnterKey = value; }
    // Line height in points (or units with LineHeightByPixel); 0 takes the font's.
    int LineHeightPts() const { return FLineHeight; }
    void SetLineHeightPts(int value);
    bool LineHeightByPixel() const { return FByPixel; }
    void SetLineHeightByPixel(bool value);
    // The line pitch in units.
    float LineHeightPx() const;
    // The height follows the content.
    bool AutoSize() const { return FAutoResize; }
    void SetAutoSize(bool value) { FAutoResize = value; }

    QString SelText() const;
    int TopLine() const { return FTopLine; }
    void SetTopLine(int value);

    // The displayed lines: each one's text (with its CR LF) and, as data, its start offset.
    const TDataStringList& Lines() const { return FLines; }
    // Caret x from the margin and y from the top of the box.
    QPoint CaretPoint() const { return FCaretPos; }
    TCaret& Caret() { return *FCaret; }
    QScrollBar* ScrollBar() const { return FScrollbar; }

    void Refresh();
    void RefreshContent() override;
    // Nothing is re-broken or redrawn.
    void SetDibFont(TDibFont* dfont, float AScale);
    // The height of the text broken for ARegion; the box's lines are those until the next Rewrap.
    int CalculateContentHeight(const QRectF& ARegion);

    // IDibCanvasControl.
    QImage* GetBitmap() override;
    void SetText(const QString& value) override;

    // ITextActions.
    void CopyToClipboard() override;
    void GoToTextEnd() override;
    void GoToTextBegin() override;

    // ITextInput.
    QPointF GetTargetClausePointF() override;
    QRectF GetSelectionRect() override;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The box changed its own height to its content.
    std::function<void(TControl* sender)> OnContentResize;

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
    // Lines and geometry (MultilineDibEdit.cpp).
    void Rewrap();
    bool FitsBox(const QString& text);
    int FitInsertion(int start, int length, const QString& ins) override;
    int LineOfChar(int p) const;
    int LineStart(int i) const { return FLines.Data(i); }
    float AlignOffset(float lineWidth) const;
    QPoint CaretPointOf(int p);
    void ScrollToCaret() override;
    void PlaceCaret() override;
    void ShowCaret();
    void HideCaret();
    void UpdateScrollbar();
    void FontChanged();
    int CharIndexAt(float x, float y);
    void SetCaretFromPoint(float x, float y);
    void PanBy(int dy);

    // Editing (MultilineDibEditEditing.cpp).
    TEditRules EditRules(TEditPath path) const override;
    void TextChanged() override;
    int LineEndColumn(int line) const;
    void MoveCaretTo(int pos, bool extend);
    void CaretLeft(bool extend, bool byWord);
    void CaretRight(bool extend, bool byWord);
    void CaretHome(bool extend, bool whole);
    void CaretEnd(bool extend, bool whole);
    void CaretUp(bool extend);
    void CaretDown(bool extend);
    int PrevWordStart() const;
    int NextWordStart() const;
    void SetSelecting(bool value) override;
    void SelectWordAtCaret();

    // Drawing, pointer and handles (MultilineDibEditView.cpp).
    void ResizeCanvas();
    void RenderContent();
    void DrawBackground();
    void DrawLine(float y, const QString& s);
    void DrawSelection();
    void DrawPreedit();
    void DrawGuideLines();
    void BeginDragSelection(float x, float y);
    void ExtendDragSelection(float x, float y);
    void ShowMagnifier();
    QPointF HandlePoint(int pos, bool start) override;
    void StartHandleTracked() override;
    void EndHandleTracked() override;

    TDataStringList FLines;
    int FTopLine { 0 };
    QPoint FCaretPos;
    float FOldMouseY { 0 };
    bool FPanning { false };
    int FLineHeight { 0 };
    bool FByPixel { false };
    bool FEnableEnterKey { true };
    bool FAutoResize { false };
    bool FResizeByAutoSize { false };
    bool FIsLeftDown { false };
    QScrollBar* FScrollbar { nullptr };
    // Set while the box itself moves the bar, so that the bar's signal does not echo back.
    bool FSettingScrollbar { false };
};
