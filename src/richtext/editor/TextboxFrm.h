#pragma once
// The modal "TEXT OBJECT" dialog: a text box's text, alignment, character format, border, fill,
// size, position and margins, with a sample. It edits copies of the object's record, attributes
// and text and hands them to a callback.

#include "controls/ExerciseModel.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/engine/TextObject.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class TAdvPanel;
class TAdvSpinBox;
class TDexButton;
class TDexSwitch;
class TDibCanvas;
class TEditorInfo;
class TMultilineDibEdit;
class TObjectItem;
class TObjectLayoutBlock;
class TOrvComboColorBox;
class TOrvListControl;

class TTextboxFrm : public QDialog {
public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;
    static constexpr int BorderStyleCount = 10;

    explicit TTextboxFrm(QWidget* AOwner = nullptr);
    ~TTextboxFrm() override;

    // The editor's document state: its bitmap-font setting and scale (lent; it outlives the dialog).
    void SetEditorInfo(TEditorInfo* Value);
    TEditorInfo* EditorInfo() const { return FEditorInfo; }
    // The record with the margin boxes taken into it.
    const TObjectInfo& ObjectInfo();
    void SetObjectInfo(const TObjectInfo& Value);
    const TTextInfo& Attributes() const { return FProps; }
    void SetAttributes(const TTextInfo& Value);
    QString Text() const;
    void SetText(const QString& Value);
    TObjectItem* RefObject() const { return FObject; }
    void SetRefObject(TObjectItem* Value) { FObject = Value; }
    void SetOnEvent(TNotifyEvent Value) { FEvent = std::move(Value); }

    TMultilineDibEdit* edText() const { return FEdText; }
    // Left, Center, Right, Justify.
    TDexButton* AlignButton(int i) const { return FAlign[std::size_t(i)]; }
    TDexButton* cmdFormat() const { return FCmdFormat; }
    TDexSwitch* ckBorder() const { return FCkBorder; }
    TOrvListControl* BorderStyleList() const { return FBorderList; }
    TOrvComboColorBox* cbFrameColor() const { return FCbFrameColor; }
    TDexSwitch* ckFilled() const { return FCkFilled; }
    TOrvComboColorBox* cbFillColor() const { return FCbFillColor; }
    TAdvPanel* Preview() const { return FPreview; }
    const TDibCanvas& PreviewCanvas() const { return *FDibCanvas; }
    TAdvSpinBox* edWidth() const { return FEdWidth; }
    TAdvSpinBox* edHeight() const { return FEdHeight; }
    TObjectLayoutBlock* LayoutBlock() const { return FLayout; }
    TDexButton* cmdText() const { return FCmdText; }
    TDexButton* cmdSize() const { return FCmdSize; }
    QWidget* panText() const { return FPanText; }
    QWidget* panSize() const { return FPanSize; }
    TDexButton* cmdOK() const { return FCmdOK; }
    TDexButton* cmdCancel() const { return FCmdCancel; }

    // Redraws the sample from the controls' state.
    void DrawSample();

private:
    void BuildForm();
    void BuildTextPage();
    void ShowPage(bool text);
    void UpdateTextFont();
    void ResizeSample();
    void cmdFormatClick();
    void cmdOKClick();

    TMultilineDibEdit* FEdText { nullptr };
    std::array<TDexButton*, 4> FAlign {};
    TDexButton* FCmdFormat { nullptr };
    TDexSwitch* FCkBorder { nullptr };
    TOrvListControl* FBorderList { nullptr };
    TOrvComboColorBox* FCbFrameColor { nullptr };
    TDexSwitch* FCkFilled { nullptr };
    TOrvComboColorBox* FCbFillColor { nullptr };
    TAdvPanel* FPreview { nullptr };
    TAdvSpinBox* FEdWidth { nullptr };
    TAdvSpinBox* FEdHeight { nullptr };
    TObjectLayoutBlock* FLayout { nullptr };
    TDexButton* FCmdText { nullptr };
    TDexButton* FCmdSize { nullptr };
    QWidget* FPanText { nullptr };
    QWidget* FPanSize { nullptr };
    TDexButton* FCmdOK { nullptr };
    TDexButton* FCmdCancel { nullptr };

    TObjectItem* FObject { nullptr };
    TEditorInfo* FEditorInfo { nullptr };
    // Stands in for the editor's state until one is given, so that the sample can be drawn.
    std::unique_ptr<TEditorInfo> FOwnInfo;
    TObjectInfo FInfo;
    TTextInfo FProps;
    std::unique_ptr<TDibCanvas> FDibCanvas;
    // Off while the controls are filled from a record: their handlers then write nothing back.
    bool FEnableUpdate { false };
    TNotifyEvent FEvent;
};

TObjectInfo DefaultTextboxObjectInfo();
TTextInfo DefaultTextInfo();

// Opens the dialog (modal, over the active window) for AObject (a TTextObject), or for a new text
// box when null, on the editor's document state. AEvent runs on OK with the dialog as Sender.
TTextboxFrm* ShowTextboxDialog(TObjectItem* AObject, TEditorInfo* AEditorInfo, TNotifyEvent AEvent);
