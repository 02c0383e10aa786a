/*
 * Edits a one-character caption on private copies of its two records. The control handlers write
 * into FCaption and repaint the sample, which draws from FCaption and not from the controls.
 * SetAttributes goes the other way and fills the controls with FEnableUpdate off, so that the
 * handlers stay silent. Margins take a separate path: they stay in the layout block until
 * ObjectInfo or OK writes them into FInfo. OK hands the dialog to the callback, which reads both
 * records from it; Cancel closes without calling it.
 */
#include "richtext/editor/CaptionFrm.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/DexButton.h"
#include "controls/DexSwitch.h"
#include "controls/DialogLook.h"
#include "controls/DibEdit.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "foundation/GeneralTypes.h"
#include "platform/FontMapping.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/PlatformExtensions.h"
#include "platform/ui/Screen.h"
#include "richtext/editor/FontDialog.h"
#include "richtext/editor/ObjectLayoutBlock.h"

#include <QPainter>

namespace {

constexpr float kWidth = 640;
constexpr float kHeight = 560;

} // namespace

TObjectInfo DefaultCaptionObjectInfo() { return NewFloatingObjectInfo(osCaption, std::uint32_t(TCaptionInfo::Size)); }

TCaptionInfo DefaultCaptionInfo()
{
    TCaptionInfo c;
    c.ciText = u'A';
    c.ciFormat = NewObjectCharFormat(36);
    // White is stored although the caption starts transparent, so switching Transparent off shows
    // a white ground at once.
    c.ciBackground = 0xFFFFFF;
    c.ciTransparent = true;
    return c;
}

TCaptionFrm::TCaptionFrm(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , FInfo(DefaultCaptionObjectInfo())
    , FCaption(DefaultCaptionInfo())
{
    setObjectName(QStringLiteral("CaptionFrm"));
    setWindowTitle(QStringLiteral("CAPTION OBJECT"));
    // The order matters: the later calls fill controls that BuildForm creates, and SetAttributes
    // looks up the face in the list that LoadFamilies fills. Handlers stay silent throughout,
    // since FEnableUpdate turns true only at the end of SetAttributes.
    BuildForm();
    LoadFamilies();
    SetObjectInfo(FInfo);
    SetAttributes(FCaption);
}

TCaptionFrm::~TCaptionFrm() { FEnableUpdate = false; }

void TCaptionFrm::BuildForm()
{
    setFixedSize(int(kWidth), int(kHeight));
    TAdvPanel* strip = dialoglook::MakeFrame(this, QStringLiteral("~BCAPTION OBJECT~B"), kWidth, kHeight);

    dialoglook::MakeCaption(this, QStringLiteral("Text:"), QRectF(8, 46, 60, 26));
    FEdDesc = new TDibEdit(this);
    dialoglook::StyleField(*FEdDesc);
    FEdDesc->SetBounds(70, 44, 60, 30);
    // A printable key replaces the one character rather than adding a second.
    FEdDesc->OnKeyPressed = [this](TControl*, QChar& ch) {
        // Codes up to 32 do not clear the field. A space typed after "A" therefore makes two
        // characters, and edDescChange cuts them back to "A".
        if (ch.unicode() > 32 && !FEdDesc->Text().isEmpty())
            FEdDesc->SetText(QString());
    };
    FEdDesc->OnChange = [this](TControl*) { edDescChange(); };

    // The family list under a header that holds its caption and the search field.
    TAdvPanel* box = dialoglook::MakePanel(this, dialoglook::FieldFill, QRectF(8, 84, 260, 300), AllSides);
    TAdvPanel* header = dialoglook::MakePanel(box, dialoglook::FormFill, QRectF(1, 1, 258, 26 + 32));
    dialoglook::MakeCaption(header, QStringLiteral("Font family:"), QRectF(4, 0, 250, 26));
    FSearchBox = new TDibEdit(header);
    dialoglook::StyleField(*FSearchBox);
    FSearchBox->SetBounds(4, 26, 250, 28);
    FSearchBox->SetPromptText(QStringLiteral("type fontname to search"));
    FSearchBox->OnChange = [this](TControl*) { SearchChanged(); };
    FFontList = new TOrvListControl(box);
    dialoglook::StyleList(*FFontList);
    // The header is 26 + 32 = 58 high, so the list starts at 59 and gets 300 - 58 - 2 = 240. It
    // ends at 299, which leaves one pixel of the box's border visible on each side.
    FFontList->SetBounds(1, header->Height() + 1, 258, 300 - header->Height() - 2);
    // Touch platforms get rows a fingertip high; on the desktop a row is as high as its text.
    FFontList->SetMinimumHeight(IsTouchPlatform() ? 44 : 0);
    FFontList->SetOnChanged([this](QObject*) { FontListChanged(); });

    const float x = 284;
    dialoglook::MakeCaption(this, QStringLiteral("Font size:"), QRectF(x, 84, 110, 26));
    FEdSize = MakeObjectSpinBox(this, QRectF(x + 110, 82, 96, 30), MinSize, MaxSize, 36);
    FEdSize->OnChange = [this](TAdvSpinBox*) {
        if (!FEnableUpdate)
            return;
        FCaption.ciFormat.ftHeight = std::int16_t(FEdSize->Value());
        FSample->update();
    };
    FCkBold = MakeObjectSwitch(this, QStringLiteral("Bold:"), x, 120);
    FCkItalic = MakeObjectSwitch(this, QStringLiteral("Italic:"), x + 180, 120, 70);
    const auto styleChanged = [this](TDexSwitch*) {
        if (!FEnableUpdate)
            return;
        // Both switches share this handler: it clears the two style bits and sets them again from
        // the switches. The other bits of ftAttr pass through unchanged.
        FCaption.ciFormat.ftAttr = std::uint8_t((FCaption.ciFormat.ftAttr & ~(caBold | caItalic))
            | (FCkBold->Checked() ? caBold : 0) | (FCkItalic->Checked() ? caItalic : 0));
        FSample->update();
    };
    FCkBold->OnChange = styleChanged;
    FCkItalic->OnChange = styleChanged;
    dialoglook::MakeCaption(this, QStringLiteral("Color:"), QRectF(x, 156, 110, 26));
    FCbFontColor = dialoglook::MakeColorBox(this, QRectF(x + 110, 156, 120, 26));
    FCbFontColor->OnChange = [this](TOrvComboColorBox* b) {
        if (!FEnableUpdate)
            return;
        FCaption.ciFormat.ftColor = AlphaColorToRGB(b->Color());
        FSample->update();
    };

    dialoglook::MakeCaption(this, QStringLiteral("~BBackground"), QRectF(x, 192, 200, 26));
    FCkTransparent = MakeObjectSwitch(this, QStringLiteral("Transparent:"), x, 222);
    FCkTransparent->OnChange = [this](TDexSwitch* s) {
        if (!FEnableUpdate)
            return;
        FCaption.ciTransparent = s->Checked();
        FSample->update();
    };
    dialoglook::MakeCaption(this, QStringLiteral("Color:"), QRectF(x, 256, 110, 26));
    FCbBackground = dialoglook::MakeColorBox(this, QRectF(x + 110, 256, 120, 26));
    FCbBackground->OnChange = [this](TOrvComboColorBox* b) {
        if (!FEnableUpdate)
            return;
        // The colour is recorded even while Transparent is on; the sample just does not paint it
        // until the switch goes off.
        FCaption.ciBackground = AlphaColorToRGB(b->Color());
        FSample->update();
    };

    FLayout = new TObjectLayoutBlock(this, QPointF(x, 292), TLayoutBlockKind::MarginsOnly, QString());

    // A light ground, as a page would show the letter.
    FSample = dialoglook::MakePanel(this, 0xFFF4F4F4, QRectF(8, 394, kWidth - 16, 100), AllSides);
    FSample->setObjectName(QStringLiteral("Sample"));
    FSample->OnPaint = [this](TControl*, QPainter& canvas, const QRectF&) { PaintSample(canvas); };

    FCmdCancel = dialoglook::MakeButton(strip, QStringLiteral("CANCEL"), QRectF(kWidth - 196, 7, 89, 44));
    FCmdOK = dialoglook::MakeButton(strip, QStringLiteral("OK"), QRectF(kWidth - 97, 7, 89, 44));
    FCmdOK->OnClick = [this](TControl*) { cmdOKClick(); };
    FCmdCancel->OnClick = [this](TControl*) { done(ResultCancel); };
}

void TCaptionFrm::LoadFamilies()
{
    QStringList names;
    GlobalPlatformExtensions().GetSystemFonts(names);
    FFontList->SetEnableUpdate(false);
    FFontList->Clear();
    for (const QString& name : SortedFamilyNames(names))
        FFontList->AddItem(name, false);
    FFontList->SetEnableUpdate(true);
}

// Compares names without regard to case and takes the first match. A face that is not in the list
// clears the selection but stays in FCaption, because FontListChanged ignores a negative index;
// pressing OK then keeps the original name.
void TCaptionFrm::SelectFace()
{
    const QString face = FCaption.ciFormat.FaceName();
    int row = -1;
    for (int i = 0; i < FFontList->Count(); ++i)
        if (FFontList->GetItem(i).compare(face, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    if (row >= 0)
        FFontList->SetItemIndex(row);
    else
        FFontList->SetItemIndex(-1);
}

// Not const, because each call first copies the margin boxes into FInfo. The result refers to that
// member, so a later SetObjectInfo changes what the caller sees; copy it to keep it.
const TObjectInfo& TCaptionFrm::ObjectInfo()
{
    FLayout->WriteMargins(FInfo);
    return FInfo;
}

void TCaptionFrm::SetObjectInfo(const TObjectInfo& Value)
{
    FInfo = Value;
    FLayout->ShowInfo(FInfo);
}

void TCaptionFrm::SetAttributes(const TCaptionInfo& Value)
{
    // The flag must go off before the first control is set. Otherwise a bold-italic record could
    // lose its italic bit: the handler run for Bold would read the Italic switch, not yet filled,
    // and clear caItalic in FCaption before the Italic line reads it.
    FEnableUpdate = false;
    FCaption = Value;
    FCkTransparent->SetChecked(FCaption.ciTransparent);
    FCbBackground->SetColor(RGBToAlphaColor(FCaption.ciBackground));
    // A ciText of 0 means no character and shows as an empty field; edDescChange stores an emptied
    // field as 0 in turn.
    FEdDesc->SetText(FCaption.ciText ? QString(QChar(FCaption.ciText)) : QString());
    FCkBold->SetChecked((FCaption.ciFormat.ftAttr & caBold) != 0);
    FCkItalic->SetChecked((FCaption.ciFormat.ftAttr & caItalic) != 0);
    SelectFace();
    FEdSize->SetValue(FCaption.ciFormat.ftHeight);
    FCbFontColor->SetColor(RGBToAlphaColor(FCaption.ciFormat.ftColor));
    FEnableUpdate = true;
    FSample->update();
}

void TCaptionFrm::edDescChange()
{
    const QString text = FEdDesc->Text();
    // A paste of several characters keeps the first.
    if (text.size() > 1) {
        // This pass stores nothing: "Hello" is cut to "H", and ciText is written only by a pass
        // that finds at most one character. The cut comes before the flag test, so it also applies
        // while the controls are being filled.
        FEdDesc->SetText(text.left(1));
        return;
    }
    if (!FEnableUpdate)
        return;
    FCaption.ciText = text.isEmpty() ? char16_t(0) : char16_t(text.at(0).unicode());
    FSample->update();
}

void TCaptionFrm::FontListChanged()
{
    if (!FEnableUpdate || FFontList->ItemIndex() < 0)
        return;
    // The name is cut to the length the format record can hold.
    FCaption.ciFormat.SetFaceName(FFontList->GetItem(FFontList->ItemIndex()).left(TCharFormat::MaxFaceName));
    FSample->update();
}

void TCaptionFrm::SearchChanged()
{
    // An emptied search field, or a text that finds no row, leaves the selected family as it is.
    if (!FEnableUpdate || FSearchBox->Text().isEmpty())
        return;
    const int row = FFontList->ScrollSeekNear(FSearchBox->Text());
    if (row >= 0)
        FFontList->SetItemIndex(row);
}

void TCaptionFrm::PaintSample(QPainter& canvas)
{
    FSample->DoDefaultPaint(canvas);
    const QRectF r = FSample->LocalRect();
    // The fill is inset by one pixel to keep the border that the default paint has just drawn.
    if (!FCaption.ciTransparent)
        canvas.fillRect(r.adjusted(1, 1, -1, -1), QColor::fromRgba(RGBToAlphaColor(FCaption.ciBackground)));
    if (!FCaption.ciText)
        return;
    QFont font(MapFontFamily(FCaption.ciFormat.FaceName()));
    // Converts points to pixels at 96 per inch: 36 gives 48, and 125 gives 166 after the fraction
    // is dropped. The lower bound of 1 is there because QFont accepts only sizes above zero.
    font.setPixelSize(std::max(1, int(FCaption.ciFormat.ftHeight * 96 / 72)));
    font.setBold((FCaption.ciFormat.ftAttr & caBold) != 0);
    font.setItalic((FCaption.ciFormat.ftAttr & caItalic) != 0);
    canvas.setFont(font);
    canvas.setPen(QColor::fromRgba(RGBToAlphaColor(FCaption.ciFormat.ftColor)));
    // At the largest size the letter is taller than the 100-pixel panel, so the text is not
    // clipped to the rectangle and stays centred on it.
    canvas.drawText(r, Qt::AlignCenter | Qt::TextDontClip, QString(QChar(FCaption.ciText)));
}

void TCaptionFrm::cmdOKClick()
{
    // Floating, wrap and layout keep the values they came with.
    FLayout->WriteMargins(FInfo);
    // The callback runs after the margins are in FInfo and before done, so it finds complete
    // records in a dialog that is still open.
    if (FEvent)
        FEvent(this);
    done(ResultOK);
}

TCaptionFrm* ShowCaptionDialog(TObjectItem* AObject, TNotifyEvent AEvent)
{
    auto* dialog = new TCaptionFrm(nullptr);
    dialog->SetRefObject(AObject);
    // For null, or an object of another class, the cast gives null and the defaults from the
    // constructor stay. The callback can tell the cases apart through RefObject.
    if (auto* caption = dynamic_cast<TCaptionObject*>(AObject)) {
        dialog->SetObjectInfo(caption->Info);
        dialog->SetAttributes(caption->Attributes());
    }
    dialog->SetOnEvent(std::move(AEvent));
    OpenModal(dialog, nullptr);
    return dialog;
}
