#pragma once
// The modal "INSERT PICTURE" dialog: a picture from a file or a drop (or a link target), its
// description, bitmap scale, dark-mode switch and layout. It edits a copy of the object's record
// and hands it with the picture to a callback.

#include "controls/ExerciseModel.h"
#include "platform/ui/Control.h"
#include "richtext/engine/ObjectInfo.h"

#include <QDialog>
#include <QImage>

class QMimeData;

#include <functional>

class TAdvPanel;
class TAdvSpinBox;
class TDFLabel;
class TDexButton;
class TDexSwitch;
class TDibEdit;
class TFxLabel;
class TImageObj;
class TMagnifierGlass;
class TObjectLayoutBlock;

using TFEPictureObjectDialogEvent = std::function<void(TImageObj* Sender, PObjectInfo Info, const QImage& Image)>;

// The picture shown centred at its own size when it is smaller than the control both ways, else
// fitted into it. Accepts a drop of a picture file from outside the program.
class TPicturePreview : public TControl {
public:
    explicit TPicturePreview(QWidget* parent = nullptr);

    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& Value);
    bool HasPicture() const { return !FPicture.isNull(); }
    // Where the picture is drawn, in the control's coordinates.
    QRectF PictureRect() const;

    // A dropped file to load.
    std::function<void(const QString& FileName)> OnDropFile;
    // The left button went down, moved or came up over the control.
    std::function<void(QPointF at)> OnHoldMove;
    std::function<void()> OnHoldEnd;

protected:
    void Paint(QPainter& painter) override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage FPicture;
    bool FHeld { false };
};

// The first file of a drag, when the drag comes from outside the program and a registered image
// codec reads that file; empty otherwise.
QString DroppablePictureFile(const QMimeData* data, const QObject* source);

class TPicturesFrm : public QDialog {
public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;
    static constexpr float MagnifierScale = 2;

    explicit TPicturesFrm(QWidget* AOwner = nullptr);
    ~TPicturesFrm() override;

    const TObjectInfo& Info() const { return FInfo; }
    void SetInfo(const TObjectInfo& Value);
    // An existing picture: its bitmap (unless linked) into the preview; "Link" can no longer change.
    void SetModifyMode(TImageObj* AObject);
    bool ModifyMode() const { return FModifyMode; }
    TImageObj* RefObject() const { return FObject; }
    void SetLinkPermitted(bool Value);
    void SetOnEvent(TFEPictureObjectDialogEvent Value) { FEvent = std::move(Value); }

    // The picture sources: a file (from "Get..." or a drop) and a photo handed over by the platform.
    bool LoadPictureFile(const QString& FileName);
    void PhotoTaken(const QImage& Photo);

    TPicturePreview* Preview() const { return FPreview; }
    TDFLabel* lbSize() const { return FLbSize; }
    TDexButton* cmdGet() const { return FCmdGet; }
    TDexButton* cmdTakePhoto() const { return FCmdTakePhoto; }
    TAdvSpinBox* edScale() const { return FEdScale; }
    TDibEdit* edDesc() const { return FEdDesc; }
    TDexSwitch* switchLink() const { return FSwitchLink; }
    TDexSwitch* ckDarkMode() const { return FCkDarkMode; }
    TObjectLayoutBlock* LayoutBlock() const { return FLayout; }
    TMagnifierGlass* Magnifier() const { return FMagnifier; }
    TDexButton* cmdOK() const { return FCmdOK; }
    TDexButton* cmdCancel() const { return FCmdCancel; }

private:
    void BuildForm();
    void PictureSourceChanged();
    void UpdateSizeLabel();
    void UpdateOK();
    void ShowMagnifier(QPointF at);
    void cmdGetClick();
    void cmdOKClick();

    TPicturePreview* FPreview { nullptr };
    TDFLabel* FLbSize { nullptr };
    TDexButton* FCmdGet { nullptr };
    TDexButton* FCmdTakePhoto { nullptr };
    TAdvSpinBox* FEdScale { nullptr };
    TDibEdit* FEdDesc { nullptr };
    TDexSwitch* FSwitchLink { nullptr };
    TFxLabel* FLbLink { nullptr };
    TDexSwitch* FCkDarkMode { nullptr };
    TObjectLayoutBlock* FLayout { nullptr };
    TMagnifierGlass* FMagnifier { nullptr };
    TDexButton* FCmdOK { nullptr };
    TDexButton* FCmdCancel { nullptr };

    TImageObj* FObject { nullptr };
    TObjectInfo FInfo { ZeroObjectInfo() };
    bool FModifyMode { false };
    // Off while SetInfo fills the controls: their handlers then write nothing back.
    bool FEnableUpdate { true };
    TFEPictureObjectDialogEvent FEvent;
};

// Opens the dialog (modal, over the active window) for AObject, or for a new picture when null;
// "Link" shows only when ALinkPermitted. AEvent runs on OK, before the dialog closes.
TPicturesFrm* ShowPictureDialog(TImageObj* AObject, TFEPictureObjectDialogEvent AEvent, bool ALinkPermitted);
