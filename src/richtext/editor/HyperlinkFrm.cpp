/*
 * Shows a frame for editing one link, a text and a number, and passes the answer to a single
 * callback. OK and REMOVE go through Answer, which calls the callback while the fields can still
 * be read and then releases the frame; CANCEL releases it without a call. A resize, including the
 * one Qt delivers on first showing, slides the content in from the right. ShowHyperlinkPopup fills
 * the fields before it hands the frame to the popup manager.
 */
#include "richtext/editor/HyperlinkFrm.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/DFLabel.h"
#include "controls/DexButton.h"
#include "controls/DialogLook.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/PopupManager.h"
#include "platform/Rounding.h"
#include "platform/ui/FloatAnimation.h"
#include "richtext/engine/HyperLinks.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 250;
constexpr int kLayoutWidth = 460;
constexpr float kLabelWidth = 110;
constexpr float kFieldLeft = 118;

} // namespace

THyperlinkFrm::THyperlinkFrm(QWidget* AOwner)
    : QWidget(AOwner)
    , FAni(std::make_unique<TFloatAnimation>(nullptr, [this](float x) { FLayout->move(RoundHalfEven(x), 0); }))
{
    setObjectName(QStringLiteral("HyperlinkFrm"));
    // resizeEvent uses FBackground and FLayout, which don't exist yet; Qt holds back the resize
    // event of a hidden widget until it is shown.
    resize(kWidth, kHeight);
    FBackground = dialoglook::MakePanel(this, dialoglook::FormFill, QRectF(-4, 0, kWidth + 8, kHeight));
    FBackground->SetHitTest(false);
    FLayout = new QWidget(this);
    FLayout->setGeometry((kWidth - kLayoutWidth) / 2, 0, kLayoutWidth, kHeight);

    auto* title = dialoglook::MakeCaption(
        FLayout, QStringLiteral("~BHYPERLINK~B"), QRectF(0, 0, kLayoutWidth, dialoglook::TitleHeight), 16);
    title->SetTextAlign(TTextAlign::Center);
    const auto label = [this](const char* text, float y) {
        auto* caption = dialoglook::MakeCaption(FLayout, QString::fromLatin1(text), QRectF(0, y, kLabelWidth, 30));
        caption->SetTextAlign(TTextAlign::Trailing);
    };
    label("Display text:", 48);
    FLbDisplay = dialoglook::MakeValueLabel(FLayout, QRectF(kFieldLeft, 48, kLayoutWidth - kFieldLeft, 30));
    label("Text:", 88);
    FEdText = new TDibEdit(FLayout);
    FEdText->SetBounds(kFieldLeft, 88, kLayoutWidth - kFieldLeft, 30);
    // The stored target holds 255 characters; the field takes no more, so nothing is cut unseen.
    FEdText->SetMaxLength(THyperTextInfo::MaxText);
    label("Data:", 128);
    FEdData = new TAdvSpinBox(FLayout);
    FEdData->setGeometry(int(kFieldLeft), 128, 140, 30);
    dialoglook::StyleSpinBox(*FEdData);
    FEdData->SetValueType(TNumValueType::Float);
    FEdData->SetMin(std::numeric_limits<std::int16_t>::min());
    FEdData->SetMax(std::numeric_limits<std::int16_t>::max());

    // The text field looks like the number field below it.
    dialoglook::StyleField(*FEdText);
    // The field's own fill and outline are off, so that the spin box's background painted below
    // shows instead.
    FEdText->SetFill({ TBrushKind::None, 0, {} });
    FEdText->SetStroke({ TBrushKind::None, 0, 1.0f });
    FEdText->OnPainting = [this](TControl* sender, QPainter& canvas, const QRectF& rect) {
        (void)sender;
        TAdvSpinBox::CustomBackgroundPaint(canvas, rect, FEdData);
    };
    // An empty text can't be confirmed, only removed or cancelled. FCmdOK is created further down,
    // so the text must not change before then.
    FEdText->OnChange = [this](TControl*) { FCmdOK->setEnabled(!FEdText->Text().isEmpty()); };

    FCmdRemove = dialoglook::MakeButton(FLayout, QStringLiteral("REMOVE"), QRectF(0, 190, 100, 44));
    FCmdCancel = dialoglook::MakeButton(FLayout, QStringLiteral("CANCEL"), QRectF(kLayoutWidth - 196, 190, 96, 44));
    FCmdOK = dialoglook::MakeButton(FLayout, QStringLiteral("OK"), QRectF(kLayoutWidth - 96, 190, 96, 44));
    FCmdOK->setEnabled(false);
    FCmdOK->OnClick = [this](TControl*) { Answer(false); };
    FCmdRemove->OnClick = [this](TControl*) { Answer(true); };
    FCmdCancel->OnClick = [this](TControl*) { Release(); };
}

THyperlinkFrm::~THyperlinkFrm()
{
    // The slide's callback moves FLayout, so it is stopped before the frame is taken apart.
    FAni->StopAtCurrent();
    PopupManager()->PopupDestroyed(this);
}

QString THyperlinkFrm::Text() const { return FEdText->Text(); }

// Truncation goes towards zero: 12.7 gives 12 and -12.7 gives -12. The field's limits are those of
// a signed 16-bit number.
int THyperlinkFrm::Data() const { return int(std::trunc(FEdData->Value())); }

void THyperlinkFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FBackground->SetBounds(-4, 0, float(width() + 8), float(height()));
    FLayout->resize(FLayout->width(), height());
    // The content slides in from the right edge to the middle.
    FAni->StartValue = float(width());
    // At a width of 600 the 460-wide content travels from x 600 to x 70. A frame narrower than the
    // content gives a negative stop, -30 at a width of 400, so both sides are cut equally.
    FAni->StopValue = float(RoundHalfEven((width() - FLayout->width()) / 2.0));
    FLayout->move(width(), 0);
    FAni->Start();
}

void THyperlinkFrm::Answer(bool remove)
{
    if (FReleasing)
        return;
    if (FEvent)
        FEvent(this, remove);
    Release();
}

void THyperlinkFrm::Release()
{
    if (FReleasing)
        return;
    // A press that arrives between this and the deletion finds the flag set and does nothing.
    FReleasing = true;
    // The button that asked is still handling its click.
    deleteLater();
}

void ShowHyperlinkPopup(const QString& ADisplayText, const QString& ALinkText, int ALinkNumber, THyperlinkFormEvent AEvent)
{
    auto* frame = new THyperlinkFrm(nullptr);
    frame->SetOnEvent(std::move(AEvent));
    frame->edText()->SetText(ALinkText);
    frame->lbDisplay()->SetText(ADisplayText);
    frame->edData()->SetValue(ALinkNumber);
    PopupManager()->CreateNewPopup(frame);
}
