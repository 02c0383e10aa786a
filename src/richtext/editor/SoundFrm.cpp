/*
 * Collects a sound's file name, link setting and layout in a modal dialog and, on OK, turns them
 * into an object record and, where needed, the file's bytes. ShowSoundDialog fills the controls
 * from an existing object or leaves them blank, then opens the dialog. The OK handler checks and
 * reads the file first, writes the record next, runs the callback and closes last, so the callback
 * finds finished results in Info and SoundData. NewSoundFromDialog can then build a new object
 * from those two.
 */
#include "richtext/editor/SoundFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/DFLabel.h"
#include "controls/DialogLook.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "platform/ui/ModalDialog.h"
#include "richtext/editor/ObjectLayoutBlock.h"
#include "richtext/engine/ObjectItem.h"
#include "richtext/engine/SoundObject.h"

#include <QFile>
#include <QFileDialog>

#include <limits>

namespace {

constexpr float kWidth = 560;
constexpr float kHeight = 420;
// The record's size field is 32 bits wide and counts the head too.
constexpr qint64 kMaxSoundBytes = qint64(std::numeric_limits<std::uint32_t>::max()) - qint64(TObjectInfo::Size);

} // namespace

TSoundFrm::TSoundFrm(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("SoundFrm"));
    setWindowTitle(QStringLiteral("INSERT SOUND"));
    BuildForm();
    UpdateOK();
}

TSoundFrm::~TSoundFrm() = default;

void TSoundFrm::BuildForm()
{
    setFixedSize(int(kWidth), int(kHeight));
    TAdvPanel* strip = dialoglook::MakeFrame(this, QStringLiteral("~BINSERT SOUND~B"), kWidth, kHeight);

    dialoglook::MakeCaption(this, QStringLiteral("Filename:"), QRectF(8, 48, 90, 26));
    FEdDesc = new TDibEdit(this);
    dialoglook::StyleField(*FEdDesc);
    FEdDesc->SetBounds(100, 46, 344, 30);
    FEdDesc->SetMaxLength(TObjectInfo::MaxIDText);
    // The error speaks of the name that was tried, so it goes as soon as the name changes.
    FEdDesc->OnChange = [this](TControl*) {
        FLbError->SetText(QString());
        UpdateOK();
    };
    FCmdGet = dialoglook::MakeButton(this, QStringLiteral("Get..."), QRectF(452, 42, 96, 36));
    FCmdGet->OnClick = [this](TControl*) { cmdGetClick(); };
    FLbError = dialoglook::MakeValueLabel(this, QRectF(100, 80, 448, 22));
    FLbError->SetFontColor(0x6B6BFF); // a light red, readable on the dark form

    FSwitchLink = MakeObjectSwitch(this, QStringLiteral("Link"), 8, 108, 92, &FLbLink);
    FSwitchLink->setObjectName(QStringLiteral("switchLink"));
    FLayout = new TObjectLayoutBlock(this, QPointF(8, 146), TLayoutBlockKind::Floating, QStringLiteral("grAlign"));

    FCmdCancel = dialoglook::MakeButton(strip, QStringLiteral("CANCEL"), QRectF(kWidth - 196, 7, 89, 44));
    FCmdOK = dialoglook::MakeButton(strip, QStringLiteral("OK"), QRectF(kWidth - 97, 7, 89, 44));
    FCmdOK->OnClick = [this](TControl*) { cmdOKClick(); };
    FCmdCancel->OnClick = [this](TControl*) { done(ResultCancel); };
}

// Hiding the switch leaves its checked state alone: OK still reads it, so a linked record stays
// linked even when the user cannot see the setting.
void TSoundFrm::SetLinkPermitted(bool Value)
{
    FSwitchLink->setVisible(Value);
    FLbLink->setVisible(Value);
}

void TSoundFrm::SetInfo(const TObjectInfo& Value)
{
    FInfo = Value;
    FEdDesc->SetText(FInfo.IDText());
    FSwitchLink->SetChecked(FInfo.oiLink);
    FLayout->ShowInfo(FInfo);
    UpdateOK();
}

void TSoundFrm::UpdateOK() { FCmdOK->setEnabled(!FEdDesc->Text().isEmpty()); }

void TSoundFrm::cmdGetClick()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("All supported sound files (*.wav *.mp3 *.ogg *.aif)"));
    // A cancelled file picker returns an empty name; the name already in the field then stays.
    if (!fileName.isEmpty())
        FEdDesc->SetText(fileName);
    UpdateOK();
}

void TSoundFrm::cmdOKClick()
{
    if (!FCmdOK->isEnabled())
        return;
    const bool link = FSwitchLink->Checked();
    // Bytes from an earlier press of OK must not pass for those of the file named now.
    FData.clear();
    // A sound kept in the document needs its bytes; one whose file cannot be read is not made,
    // and the dialog stays open to say so. A changed sound keeps the bytes it has unless it
    // names another file or stops being linked.
    const bool keepsBytes = FObject && !FObject->Info.oiLink && FObject->Info.IDText() == FEdDesc->Text();
    // Take an unlinked object whose name is a.wav. Left as it is, it skips the read and FData
    // stays empty; renamed to b.wav, the new file is read. A linked a.wav that is now unlinked is
    // read too, because its record was linked before.
    if (!link && !keepsBytes) {
        QFile f(FEdDesc->Text());
        // An empty file is refused here because NewSoundFromDialog takes empty data to mean that
        // there is no sound.
        if (!f.open(QIODevice::ReadOnly) || f.size() == 0 || f.size() > kMaxSoundBytes) {
            FLbError->SetText(QStringLiteral("The sound file cannot be read."));
            return;
        }
        FData = f.readAll();
        // readAll can stop early on a read error and still return what it got, so the length is
        // compared before the bytes are accepted.
        if (FData.size() != f.size()) {
            FData.clear();
            FLbError->SetText(QStringLiteral("The sound file cannot be read."));
            return;
        }
    }
    // The record is touched only after the file has been read, so a failed attempt leaves FInfo as
    // it was.
    FInfo.SetIDText(FEdDesc->Text());
    FInfo.oiLink = link;
    FLayout->WriteInfo(FInfo);
    FInfo.oiData = 0;
    if (FEvent)
        FEvent(this);
    done(ResultOK);
}

TSoundFrm* ShowSoundDialog(TObjectItem* AObject, TNotifyEvent AEvent, bool ALinkPermitted)
{
    auto* dialog = new TSoundFrm(nullptr);
    dialog->SetLinkPermitted(ALinkPermitted);
    if (AObject)
        dialog->SetInfo(AObject->Info);
    dialog->SetRefObject(AObject);
    dialog->SetOnEvent(std::move(AEvent));
    OpenModal(dialog, nullptr);
    return dialog;
}

// An unlinked sound that kept its old bytes also has empty SoundData and gives null here, so null
// does not by itself mean that the dialog failed. The span passed on points into the dialog's own
// byte array, which has to live through the constructor call.
std::unique_ptr<TSoundObject> NewSoundFromDialog(TEditorInfo* AInfo, std::uint8_t AID, const TSoundFrm& Dialog)
{
    const TObjectInfo& info = Dialog.Info();
    if (!info.oiLink && Dialog.SoundData().isEmpty())
        return nullptr;
    const QByteArray& data = Dialog.SoundData();
    return std::make_unique<TSoundObject>(AInfo, AID, info,
        info.oiLink ? std::span<const std::byte>() : std::as_bytes(std::span(data.constData(), std::size_t(data.size()))));
}
