/*
 * Lets the user choose a picture, describe it and set its layout, then hands the result to a
 * callback. ShowPictureDialog() builds the form, fills it from an existing object if there is one,
 * and opens it as a modal dialog. A file that is picked or dropped goes through LoadPictureFile()
 * into the preview, and PictureSourceChanged() then refreshes the size label and the OK button.
 * The preview reports presses and drops through its callbacks and knows nothing of the dialog.
 * Edits stay in the controls until OK, which writes them into FInfo and fires the event before
 * closing.
 */
#include "richtext/editor/PicturesFrm.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/DFLabel.h"
#include "controls/DialogLook.h"
#include "controls/DibEdit.h"
#include "controls/DibEditMagnifier.h"
#include "controls/FxLabel.h"
#include "foundation/Cp1252.h"
#include "imaging/BitmapCodecs.h"
#include "platform/Rounding.h"
#include "platform/ui/ModalDialog.h"
#include "richtext/editor/ObjectLayoutBlock.h"
#include "richtext/engine/ImageObj.h"

#include "controls/ImageView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

constexpr float kWidth = 640;
constexpr float kHeight = 520;
constexpr QSizeF kMagnifierSize(120, 90);

// A null image stands for failure, whether the file cannot be opened or its bytes do not decode.
QImage ReadPicture(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    return DecodeImageData(std::as_bytes(std::span(data.constData(), std::size_t(data.size()))));
}

} // namespace

// The preview ------------------------------------------------------------------------------------

TPicturePreview::TPicturePreview(QWidget* parent)
    : TControl(parent)
{
    setAcceptDrops(true);
}

void TPicturePreview::SetPicture(const QImage& Value)
{
    FPicture = Value;
    update();
}

// Shrinks a picture that is too large but never enlarges one, and centres the result. In a 300 by
// 240 preview a 600 by 300 picture becomes 300 by 150 at (0, 45), while a 100 by 80 one keeps its
// size and sits at (100, 80).
QRectF TPicturePreview::PictureRect() const
{
    if (FPicture.isNull())
        return {};
    const QSizeF own = FPicture.deviceIndependentSize();
    const QSizeF room(Width(), Height());
    QSizeF size = own;
    if (own.width() >= room.width() || own.height() >= room.height())
        size = own.scaled(room, Qt::KeepAspectRatio);
    return QRectF(QPointF((room.width() - size.width()) / 2, (room.height() - size.height()) / 2), size);
}

void TPicturePreview::Paint(QPainter& painter)
{
    painter.fillRect(LocalRect(), QColor(0x2C, 0x2C, 0x2C));
    if (!FPicture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(PictureRect(), FPicture);
    }
    painter.setPen(QColor(0x77, 0x77, 0x77));
    // The half-pixel inset keeps the one-pixel outline inside the control.
    painter.drawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5));
}

void TPicturePreview::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    if (button != Qt::LeftButton)
        return;
    FHeld = true;
    // Fires on the press itself, so the magnifier appears without waiting for a move.
    if (OnHoldMove)
        OnHoldMove(QPointF(x, y));
}

void TPicturePreview::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    // Points outside the control are passed on too while the button is held; ShowMagnifier()
    // answers them by hiding the glass.
    if (FHeld && OnHoldMove)
        OnHoldMove(QPointF(x, y));
}

void TPicturePreview::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseUp(button, shift, x, y);
    if (button != Qt::LeftButton || !FHeld)
        return;
    FHeld = false;
    if (OnHoldEnd)
        OnHoldEnd();
}

QString DroppablePictureFile(const QMimeData* data, const QObject* source)
{
    // Drags inside the program (its own pictures, text) are not files to insert.
    if (source || !data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const QUrl first = data->urls().constFirst();
    if (!first.isLocalFile())
        return {};
    // The check does not decode the whole picture, so a file may pass here and still fail in
    // LoadPictureFile(). When several files are dragged, the first one alone counts.
    const QString fileName = first.toLocalFile();
    QImageReader reader(fileName);
    return reader.canRead() ? fileName : QString();
}

void TPicturePreview::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppablePictureFile(event->mimeData(), event->source()).isEmpty()) {
        event->ignore();
        return;
    }
    // The action is set to copy whatever the source proposed, so a source that offers a move does
    // not take its file as moved away.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TPicturePreview::dropEvent(QDropEvent* event)
{
    const QString fileName = DroppablePictureFile(event->mimeData(), event->source());
    if (fileName.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (OnDropFile)
        OnDropFile(fileName);
}

// The dialog -------------------------------------------------------------------------------------

TPicturesFrm::TPicturesFrm(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("PicturesFrm"));
    setWindowTitle(QStringLiteral("INSERT PICTURE"));
    // Has to come first, as the two updates below read and set controls that it creates.
    BuildForm();
    UpdateSizeLabel();
    UpdateOK();
}

TPicturesFrm::~TPicturesFrm() { FEnableUpdate = false; }

void TPicturesFrm::BuildForm()
{
    setFixedSize(int(kWidth), int(kHeight));
    TAdvPanel* strip = dialoglook::MakeFrame(this, QStringLiteral("~BINSERT PICTURE~B"), kWidth, kHeight);

    FPreview = new TPicturePreview(this);
    FPreview->setObjectName(QStringLiteral("Preview"));
    FPreview->SetBounds(8, 44, 300, 240);
    FPreview->OnDropFile = [this](const QString& fileName) { LoadPictureFile(fileName); };
    // FMagnifier is created further down. The lambdas read the member when they are called, and no
    // press can arrive before the form is built.
    FPreview->OnHoldMove = [this](QPointF at) { ShowMagnifier(at); };
    FPreview->OnHoldEnd = [this] { FMagnifier->hide(); };

    FLbSize = dialoglook::MakeValueLabel(this, QRectF(8, 288, 300, 24));
    FCmdGet = dialoglook::MakeButton(this, QStringLiteral("Get..."), QRectF(8, 318, 96, 36));
    FCmdGet->OnClick = [this](TControl*) { cmdGetClick(); };
    // Desktop Linux has no take-photo-from-library action, so the control stays hidden.
    FCmdTakePhoto = dialoglook::MakeButton(this, QStringLiteral("Photo..."), QRectF(110, 318, 96, 36));
    FCmdTakePhoto->hide();
    dialoglook::MakeCaption(this, QStringLiteral("Bitmap scale:"), QRectF(8, 366, 110, 26));
    FEdScale = MakeObjectSpinBox(this, QRectF(120, 364, 96, 30), 1, 3, 1);

    dialoglook::MakeCaption(this, QStringLiteral("Description:"), QRectF(324, 44, 300, 26));
    FEdDesc = new TDibEdit(this);
    dialoglook::StyleField(*FEdDesc);
    FEdDesc->SetBounds(324, 72, 308, 30);
    FEdDesc->SetMaxLength(TObjectInfo::MaxIDText);
    // The record keeps the name as 8-bit text: a letter the code page lacks would be stored as
    // "?", so it cannot be typed.
    QString codePage;
    // Bytes 32 to 255 without 127 give 223 allowed characters. They are decoded to Unicode because
    // the filter is compared with typed text, not with stored bytes.
    for (int b = 32; b < 256; ++b)
        if (b != 127)
            codePage.append(QChar(DecodeCp1252Char(std::uint8_t(b))));
    FEdDesc->SetFilterChar(codePage);
    FEdDesc->OnChange = [this](TControl*) { UpdateOK(); };

    // The label is returned through &FLbLink so that SetLinkPermitted() can hide it together with
    // the switch.
    FSwitchLink = MakeObjectSwitch(this, QStringLiteral("Link"), 324, 112, 110, &FLbLink);
    FSwitchLink->setObjectName(QStringLiteral("switchLink"));
    FSwitchLink->OnChange = [this](TDexSwitch*) { UpdateOK(); };
    FCkDarkMode = MakeObjectSwitch(this, QStringLiteral("Auto dark mode:"), 324, 146, 140);
    FCkDarkMode->setObjectName(QStringLiteral("ckDarkMode"));

    FLayout = new TObjectLayoutBlock(this, QPointF(324, 184), TLayoutBlockKind::Floating, QStringLiteral("grAlign"));

    // The glass is a child of the dialog, not of the preview, so it can reach past the preview's
    // edges without being clipped.
    FMagnifier = new TMagnifierGlass(this, FPreview);
    FMagnifier->SetLoupeScale(MagnifierScale);
    FMagnifier->resize(kMagnifierSize.toSize());
    FMagnifier->hide();

    FCmdCancel = dialoglook::MakeButton(strip, QStringLiteral("CANCEL"), QRectF(kWidth - 196, 7, 89, 44));
    FCmdOK = dialoglook::MakeButton(strip, QStringLiteral("OK"), QRectF(kWidth - 97, 7, 89, 44));
    FCmdOK->OnClick = [this](TControl*) { cmdOKClick(); };
    FCmdCancel->OnClick = [this](TControl*) { done(ResultCancel); };
}

void TPicturesFrm::SetLinkPermitted(bool Value)
{
    FSwitchLink->setVisible(Value);
    FLbLink->setVisible(Value);
}

void TPicturesFrm::SetInfo(const TObjectInfo& Value)
{
    FEnableUpdate = false;
    FInfo = Value;
    FEdDesc->SetText(FInfo.IDText());
    FSwitchLink->SetChecked(FInfo.oiLink);
    FLayout->ShowInfo(FInfo);
    // A stored scale of 0 is shown as 1, and OK then writes that 1 back.
    FEdScale->SetValue(FInfo.oiScale == 0 ? 1 : FInfo.oiScale);
    FCkDarkMode->SetChecked(FInfo.oiAutoDark);
    FEnableUpdate = true;
    UpdateOK();
}

void TPicturesFrm::SetModifyMode(TImageObj* AObject)
{
    FObject = AObject;
    FModifyMode = AObject != nullptr;
    // A linked object leaves the preview empty, and OK then depends on the description. The link
    // switch is locked below until PictureSourceChanged() unlocks it for a new picture.
    if (AObject && !AObject->Info.oiLink)
        FPreview->SetPicture(AObject->Image().Image());
    FSwitchLink->setEnabled(false);
    UpdateOK();
    UpdateSizeLabel();
}

bool TPicturesFrm::LoadPictureFile(const QString& FileName)
{
    // A file that does not decode leaves the preview empty.
    const QImage picture = ReadPicture(FileName);
    FPreview->SetPicture(picture);
    PictureSourceChanged();
    return !picture.isNull();
}

void TPicturesFrm::PhotoTaken(const QImage& Photo)
{
    FPreview->SetPicture(Photo);
    PictureSourceChanged();
}

// Call this after the preview has its new picture, since the label and the OK state are both read
// from there.
void TPicturesFrm::PictureSourceChanged()
{
    FSwitchLink->setEnabled(true);
    FLayout->ckFloating()->setEnabled(true);
    UpdateSizeLabel();
    UpdateOK();
}

void TPicturesFrm::UpdateSizeLabel()
{
    const QImage& picture = FPreview->Picture();
    FLbSize->SetText(picture.isNull()
            ? QStringLiteral("(Empty)")
            : QStringLiteral("%1 x %2 pixels").arg(picture.width()).arg(picture.height()));
}

void TPicturesFrm::UpdateOK()
{
    // A linked picture is named by its description, which is then the link target.
    const bool ok = FSwitchLink->Checked() ? !FEdDesc->Text().isEmpty() : FPreview->HasPicture();
    FCmdOK->setEnabled(ok);
}

void TPicturesFrm::ShowMagnifier(QPointF at)
{
    const bool inside = FPreview->LocalRect().contains(at);
    if (!inside) {
        FMagnifier->hide();
        return;
    }
    // Centred on the pointer across, its bottom 10 below it; it shows what lies under the pointer.
    const QPointF inForm = FPreview->mapTo(this, at.toPoint());
    const QSizeF size = kMagnifierSize;
    // With the pointer at (200, 150) in the dialog, the 120 by 90 glass goes to (140, 70) and ends
    // at y = 160. Its centre is then 35 above the pointer, so the zoom centre is shifted down by
    // 90 / 2 - 10 = 35.
    FMagnifier->move(QPointF(inForm.x() - size.width() / 2, inForm.y() + 10 - size.height()).toPoint());
    FMagnifier->SetZoomRegionCenter(QPointF(0, size.height() / 2 - 10));
    FMagnifier->show();
    FMagnifier->raise();
    FMagnifier->update();
}

void TPicturesFrm::cmdGetClick()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("All supported images (*.png *.jpg *.bmp)"));
    // A cancelled file dialog gives an empty name, and the current picture stays.
    if (!fileName.isEmpty())
        LoadPictureFile(fileName);
}

void TPicturesFrm::cmdOKClick()
{
    // Keeps to the rule of UpdateOK() even if the handler is reached while the button is disabled.
    if (!FCmdOK->isEnabled())
        return;
    FInfo.SetIDText(FEdDesc->Text());
    FInfo.oiLink = FSwitchLink->Checked();
    FLayout->WriteInfo(FInfo);
    FInfo.oiData = 0;
    FInfo.oiScale = std::uint8_t(RoundHalfEven(FEdScale->Value()));
    FInfo.oiAutoDark = FCkDarkMode->Checked();
    // The receiver gets a pointer to the dialog's own FInfo, so the fields must all be written by
    // now, and it has to copy whatever it needs beyond the dialog's life. The picture travels
    // separately as an image.
    if (FEvent)
        FEvent(FObject, &FInfo, FPreview->Picture());
    done(ResultOK);
}

// A null AObject means a new picture: the form keeps its initial values and the event gets
// whatever FObject was set to at construction. The form is filled and the event attached before
// the dialog opens, so OK finds both in place.
TPicturesFrm* ShowPictureDialog(TImageObj* AObject, TFEPictureObjectDialogEvent AEvent, bool ALinkPermitted)
{
    auto* dialog = new TPicturesFrm(nullptr);
    dialog->SetLinkPermitted(ALinkPermitted);
    if (AObject) {
        dialog->SetInfo(AObject->Info);
        dialog->SetModifyMode(AObject);
    }
    dialog->SetOnEvent(std::move(AEvent));
    OpenModal(dialog, nullptr);
    return dialog;
}
