#pragma once
// The modal "CAPTION OBJECT" dialog: one large character in a family, size, style and colour, on
// a background colour or transparent, with its margins. It edits copies of the object's record
// and attributes and hands them to a callback.

#include "controls/ExerciseModel.h"
#include "richtext/engine/CaptionObject.h"
#include "richtext/engine/ObjectInfo.h"

#include <QDialog>

class TAdvPanel;
class TAdvSpinBox;
class TDexButton;
class TDexSwitch;
class TDibEdit;
class TObjectItem;
class TObjectLayoutBlock;
class TOrvComboColorBox;
class TOrvListControl;

class TCaptionFrm : public QDialog {
public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;
    static constexpr int MinSize = 24;
    static constexpr int MaxSize = 125;

    explicit TCaptionFrm(QWidget* AOwner = nullptr);
    ~TCaptionFrm() override;

    // The record with the margin boxes taken into it.
    const TObjectInfo& ObjectInfo();
    void SetObjectInfo(const TObjectInfo& Value);
    const TCaptionInfo& Attributes() const { return FCaption; }
    void SetAttributes(const TCaptionInfo& Value);
    TObjectItem* RefObject() const { return FObject; }
    void SetRefObject(TObjectItem* Value) { FObject = Value; }
    void SetOnEvent(TNotifyEvent Value) { FEvent = std::move(Value); }

    TDibEdit* edDesc() const { return FEdDesc; }
    TOrvListControl* FontList() const { return FFontList; }
    TDibEdit* SearchBox() const { return FSearchBox; }
    TAdvSpinBox* edSize() const { return FEdSize; }
    TDexSwitch* ckBold() const { return FCkBold; }
    TDexSwitch* ckItalic() const { return FCkItalic; }
    TOrvComboColorBox* cbFontColor() const { return FCbFontColor; }
    TDexSwitch* ckTransparent() const { return FCkTransparent; }
    TOrvComboColorBox* cbBackground() const { return FCbBackground; }
    TAdvPanel* Sample() const { return FSample; }
    TObjectLayoutBlock* LayoutBlock() const { return FLayout; }
    TDexButton* cmdOK() const { return FCmdOK; }
    TDexButton* cmdCancel() const { return FCmdCancel; }

private:
    void BuildForm();
    void LoadFamilies();
    void SelectFace();
    void PaintSample(QPainter& canvas);
    void edDescChange();
    void FontListChanged();
    void SearchChanged();
    void cmdOKClick();

    TDibEdit* FEdDesc { nullptr };
    TOrvListControl* FFontList { nullptr };
    TDibEdit* FSearchBox { nullptr };
    TAdvSpinBox* FEdSize { nullptr };
    TDexSwitch* FCkBold { nullptr };
    TDexSwitch* FCkItalic { nullptr };
    TOrvComboColorBox* FCbFontColor { nullptr };
    TDexSwitch* FCkTransparent { nullptr };
    TOrvComboColorBox* FCbBackground { nullptr };
    TAdvPanel* FSample { nullptr };
    TObjectLayoutBlock* FLayout { nullptr };
    TDexButton* FCmdOK { nullptr };
    TDexButton* FCmdCancel { nullptr };

    TObjectItem* FObject { nullptr };
    TObjectInfo FInfo;
    TCaptionInfo FCaption;
    // Off while the controls are filled from a record: their handlers then write nothing back.
    bool FEnableUpdate { false };
    TNotifyEvent FEvent;
};

// The record and attributes of a new caption.
TObjectInfo DefaultCaptionObjectInfo();
TCaptionInfo DefaultCaptionInfo();

// Opens the dialog (modal, over the active window) for AObject (a TCaptionObject), or for a new
// caption when null. AEvent runs on OK with the dialog as Sender.
TCaptionFrm* ShowCaptionDialog(TObjectItem* AObject, TNotifyEvent AEvent);
