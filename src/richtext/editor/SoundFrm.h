#pragma once
// The modal "INSERT SOUND" dialog: a sound file's name, "Link" and the layout. It edits a copy of
// the object's record; on OK a sound that is not linked also carries the file's bytes, so that
// the object made from it has something to play.

#include "controls/ExerciseModel.h"
#include "richtext/engine/ObjectInfo.h"

#include <QByteArray>
#include <QDialog>

#include <memory>

class TDFLabel;
class TDexButton;
class TDexSwitch;
class TDibEdit;
class TEditorInfo;
class TFxLabel;
class TObjectItem;
class TObjectLayoutBlock;
class TSoundObject;

class TSoundFrm : public QDialog {
public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TSoundFrm(QWidget* AOwner = nullptr);
    ~TSoundFrm() override;

    const TObjectInfo& Info() const { return FInfo; }
    // Copies the record and fills the controls from it.
    void SetInfo(const TObjectInfo& Value);
    TObjectItem* RefObject() const { return FObject; }
    void SetRefObject(TObjectItem* Value) { FObject = Value; }
    void SetLinkPermitted(bool Value);
    const TNotifyEvent& OnEvent() const { return FEvent; }
    void SetOnEvent(TNotifyEvent Value) { FEvent = std::move(Value); }
    // The chosen file's bytes, read on OK when the sound is not linked; empty when a changed
    // sound keeps the bytes it has (same file, not linked before either).
    const QByteArray& SoundData() const { return FData; }

    TDibEdit* edDesc() const { return FEdDesc; }
    TDexButton* cmdGet() const { return FCmdGet; }
    TDexSwitch* switchLink() const { return FSwitchLink; }
    TObjectLayoutBlock* LayoutBlock() const { return FLayout; }
    TDFLabel* lbError() const { return FLbError; }
    TDexButton* cmdOK() const { return FCmdOK; }
    TDexButton* cmdCancel() const { return FCmdCancel; }

private:
    void BuildForm();
    void UpdateOK();
    void cmdGetClick();
    void cmdOKClick();

    TDibEdit* FEdDesc { nullptr };
    TDexButton* FCmdGet { nullptr };
    TDexSwitch* FSwitchLink { nullptr };
    TFxLabel* FLbLink { nullptr };
    TObjectLayoutBlock* FLayout { nullptr };
    TDFLabel* FLbError { nullptr };
    TDexButton* FCmdOK { nullptr };
    TDexButton* FCmdCancel { nullptr };

    TObjectItem* FObject { nullptr };
    TObjectInfo FInfo { ZeroObjectInfo() };
    QByteArray FData;
    TNotifyEvent FEvent;
};

// Opens the dialog (modal, over the active window) for AObject, or for a new sound when null;
// "Link" shows only when ALinkPermitted. AEvent runs on OK with the dialog as Sender.
TSoundFrm* ShowSoundDialog(TObjectItem* AObject, TNotifyEvent AEvent, bool ALinkPermitted);

// The new sound object the dialog describes: linked, from its record alone; otherwise with the
// file's bytes. Null when an unlinked sound has no bytes to play.
std::unique_ptr<TSoundObject> NewSoundFromDialog(TEditorInfo* AInfo, std::uint8_t AID, const TSoundFrm& Dialog);
