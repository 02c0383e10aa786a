#pragma once
// The modal "DRAWING OBJECT" dialog: a drawing's shape (line, rectangle, ellipse), line width,
// outline and fill, size, position and margins, with a sample. It edits copies of the object's
// record and attributes and hands them to a callback.

#include "controls/ExerciseModel.h"
#include "richtext/engine/DrawingObj.h"
#include "richtext/engine/ObjectInfo.h"

#include <QDialog>

#include <array>

class TAdvPanel;
class TAdvSpinBox;
class TDexButton;
class TDexSwitch;
class TObjectItem;
class TObjectLayoutBlock;
class TOrvComboColorBox;
class TSizePositionPage;

class TDrawingFrm : public QDialog {
public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TDrawingFrm(QWidget* AOwner = nullptr);
    ~TDrawingFrm() override;

    // The record with the margin boxes taken into it.
    const TObjectInfo& Info();
    void SetInfo(const TObjectInfo& Value);
    const TDrawingInfo& Attributes() const { return FAttr; }
    void SetAttributes(const TDrawingInfo& Value);
    TObjectItem* RefObject() const { return FObject; }
    // A new drawing (none) cannot open the "SIZE & POSITION" page.
    void SetRefObject(TObjectItem* Value);
    void SetOnEvent(TNotifyEvent Value) { FEvent = std::move(Value); }

    // Line, Rectangle, Ellipse.
    TDexButton* ShapeButton(int i) const { return FShape[std::size_t(i)]; }
    TAdvSpinBox* edWidth() const { return FEdLineWidth; }
    TDexSwitch* ckOutline() const { return FCkOutline; }
    TOrvComboColorBox* cbLineColor() const { return FCbLineColor; }
    TDexSwitch* ckFill() const { return FCkFill; }
    TOrvComboColorBox* cbFillColor() const { return FCbFillColor; }
    TAdvPanel* Preview() const { return FPreview; }
    TSizePositionPage* SizePage() const { return FSizePage; }
    TObjectLayoutBlock* LayoutBlock() const;
    TDexButton* cmdShape() const { return FCmdShape; }
    TDexButton* cmdSize() const { return FCmdSize; }
    QWidget* panShape() const { return FPanShape; }
    TDexButton* cmdOK() const { return FCmdOK; }
    TDexButton* cmdCancel() const { return FCmdCancel; }

private:
    void BuildForm();
    void BuildShapePage();
    void ShowPage(bool shape);
    void PaintSample(QPainter& canvas);
    void cmdOKClick();

    std::array<TDexButton*, 3> FShape {};
    TAdvSpinBox* FEdLineWidth { nullptr };
    TDexSwitch* FCkOutline { nullptr };
    TOrvComboColorBox* FCbLineColor { nullptr };
    TDexSwitch* FCkFill { nullptr };
    TOrvComboColorBox* FCbFillColor { nullptr };
    TAdvPanel* FPreview { nullptr };
    TSizePositionPage* FSizePage { nullptr };
    TDexButton* FCmdShape { nullptr };
    TDexButton* FCmdSize { nullptr };
    QWidget* FPanShape { nullptr };
    TDexButton* FCmdOK { nullptr };
    TDexButton* FCmdCancel { nullptr };

    TObjectItem* FObject { nullptr };
    TObjectInfo FInfo;
    TDrawingInfo FAttr;
    // Off while the controls are filled from a record: their handlers then write nothing back.
    bool FEnableUpdate { false };
    TNotifyEvent FEvent;
};

// Opens the dialog (modal, over the active window) for AObject (a TDrawingObj), or for the next
// new drawing when null. AEvent runs on OK with the dialog as Sender.
TDrawingFrm* ShowDrawingDialog(TObjectItem* AObject, TNotifyEvent AEvent);
