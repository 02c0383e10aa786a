/*
 * Holds the helpers the writing pages share and the sliding list panel of their base class.
 * ArrangeList picks the docked or the overlay layout and stops a running slide; in the overlay
 * layout the button and the shadow start SlideListIn and SlideListOut, which run the panel and
 * shadow animations side by side. The panel's x position doubles as the state: below 0 it is out
 * or on its way, at 0 it is in.
 */
#include "modules/courses/writing/WritingListPage.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "platform/ui/DimLayer.h"
#include "foundation/ODFObj.h"
#include "imaging/OrvResourceFile.h"
#include "platform/ui/FloatAnimation.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <QPainter>

namespace {

constexpr float kSlideSeconds = 0.2f;
constexpr float kShadowOpacity = 0.6f;

constexpr int kMaxLookUp = 30;

} // namespace

TODFObj* OpenWritingTable(const TScreenContext& AContext, QObject* AOwner, const QString& AName)
{
    // The alias, file name and mode are set before the table is activated, since activation opens
    // what they name. The result is never null, so callers test Active instead.
    auto* table = new TODFObj(AOwner);
    if (const TKyDataObj* data = AContext.Data)
        table->SetAlias(data->AppAlias);
    table->SetFilename(AName);
    table->SetOpenMode(omRead);
    table->SetActive(true);
    return table;
}

QString WritingConfigFile(const TScreenContext& AContext)
{
    const TKyDataObj* data = AContext.Data;
    return data ? data->ConfigFilename : QString();
}

std::unique_ptr<TOrvResourceFile> WritingResources(const TScreenContext& AContext)
{
    const TKyDataObj* data = AContext.Data;
    return data ? data->OpenResourceFile() : nullptr;
}

void PaintFlushRight(QPainter& APainter, const QRectF& ARect, const QImage& APicture, float AOpacity)
{
    if (APicture.isNull() || APicture.height() <= 0 || ARect.height() <= 0)
        return;
    // The width follows from the height: a 400 by 200 picture in a rectangle 100 high is drawn 200
    // wide, ending at the right edge. A wide picture can pass the rectangle's left edge, as
    // nothing clips it here.
    const double w = APicture.width() * ARect.height() / APicture.height();
    APainter.save();
    // Multiplies the painter's own opacity, so a fade already in force still applies.
    APainter.setOpacity(APainter.opacity() * AOpacity);
    APainter.setRenderHint(QPainter::SmoothPixmapTransform);
    APainter.drawImage(QRectF(ARect.right() - w, ARect.top(), w, ARect.height()), APicture);
    APainter.restore();
}

void TWritingPaintedLayout::paintEvent(QPaintEvent*)
{
    if (OnPaint) {
        QPainter p(this);
        OnPaint(p);
    }
}

// Replaces the document's three handlers. They keep a reference to AContext and the ADoc pointer,
// so the context must live as long as the document can call them.
void ConnectDocumentWords(const TScreenContext& AContext, TDocumentView* ADoc)
{
    const auto speak = [&AContext, ADoc](const QPointF& at) { AContext.ClickSpeakWord(*ADoc, at); };
    ADoc->OnTextClick = [&AContext, ADoc](QObject*) {
        const int n = ADoc->SelLength();
        if (n < 1 || n > kMaxLookUp)
            return;
        AContext.SearchEDic(ADoc->SelText(), 0, true, true, true);
    };
    ADoc->OnMouseDown = [speak](TControl*, Qt::MouseButton button, TShiftState shift, float x, float y) {
        if (button == Qt::RightButton || shift.testFlag(TShiftFlag::Ctrl))
            speak(QPointF(x, y));
    };
    // This callback brings no coordinates, so the point comes from the document's last press.
    ADoc->OnLongPressed = [ADoc, speak](QObject*) { speak(ADoc->LastPressedPos()); };
}

TWritingListPage::TWritingListPage(QWidget* AOwner, TScreenContext& AContext, int AListWidth)
    : QWidget(AOwner)
    , FContext(AContext)
    , FListWidth(AListWidth)
{
    Shadow = new TDimLayer(this);
    Shadow->setObjectName(QStringLiteral("Shadow"));
    Shadow->SetColor(Qt::black);
    Shadow->SetOpacity(0);
    Shadow->hide();
    Shadow->OnClick = [this](TDimLayer*) { SlideListOut(); };
    panList = new TAdvPanel(this);
    panList->setObjectName(QStringLiteral("panList"));
    panList->hide();

    // Moves the panel along x only and reads y afresh at each step, so a slide never changes its
    // height on the page.
    aniList = std::make_unique<TFloatAnimation>(
        this, [this](float x) { panList->move(qRound(x), panList->y()); }, [this] { return float(panList->x()); });
    aniList->Duration = kSlideSeconds;
    aniList->Interpolation = TInterpolationType::Quartic;
    aniList->AnimationType = TAnimationType::Out;
    aniShadow = std::make_unique<TFloatAnimation>(this, [this](float o) { Shadow->SetOpacity(o); });
    aniShadow->Duration = kSlideSeconds;
    aniShadow->OnFinish = [this](TFloatAnimation*) {
        // The same animation fades both ways; a stop value of 0 marks the fade out. The shadow is
        // hidden then because, though transparent, it would still cover the page and take its
        // presses.
        if (aniShadow->StopValue <= 0)
            Shadow->hide();
    };
}

TWritingListPage::~TWritingListPage() = default;

TAdvPanel* TWritingListPage::NewMainPanel(std::uint32_t AFill, std::function<void(QPainter&, const QRectF&)> APaint)
{
    TAdvPanel* panel = NewFlatPanel(this, AFill);
    panel->setObjectName(QStringLiteral("panMain"));
    // The default paint lays the fill first, since it would otherwise cover what APaint draws.
    // APaint is called without a test, so it must not be empty.
    panel->OnPaint = [panel, paint = std::move(APaint)](TControl*, QPainter& p, const QRectF& r) {
        panel->DoDefaultPaint(p);
        paint(p, r);
    };
    panel->OnResize = [this](TControl*) { MainPanelResized(); };
    return panel;
}

void TWritingListPage::SetShowListButton(TDexButton* AButton)
{
    cmdShowList = AButton;
    cmdShowList->OnClick = [this](TControl*) { cmdShowListClick(); };
}

void TWritingListPage::SetListDocked(bool ADocked)
{
    FShowListVisible = ADocked;
    if (cmdShowList)
        cmdShowList->setVisible(!ADocked);
    ListDockedChanged();
}

void TWritingListPage::SlideListIn()
{
    const float w = float(panList->width());
    // Parks the panel just outside the left edge before showing it, so it does not flash at its
    // old place: a panel 300 wide runs from -300 to 0.
    panList->move(-panList->width(), panList->y());
    panList->show();
    Shadow->SetOpacity(0);
    Shadow->show();
    Shadow->raise();
    // Raised after the shadow, so that the list ends up above it and can be used.
    panList->raise();
    aniList->StartValue = -w;
    aniList->StopValue = 0;
    aniList->Start();
    aniShadow->StartValue = 0;
    aniShadow->StopValue = kShadowOpacity;
    aniShadow->Start();
}

void TWritingListPage::SlideListOut()
{
    // The panel is not hidden at the end; it rests at minus its width, which cmdShowListClick
    // recognises by the negative x.
    aniList->StartValue = 0;
    aniList->StopValue = -float(panList->width());
    aniList->Start();
    aniShadow->StartValue = kShadowOpacity;
    aniShadow->StopValue = 0;
    aniShadow->Start();
}

void TWritingListPage::cmdShowListClick()
{
    if (panList->x() < 0 || panList->isHidden())
        SlideListIn();
    else
        SlideListOut();
}

void TWritingListPage::HideListIfOverlay()
{
    // Once the panel has left x = 0 on its way out, further calls do nothing, so the slide is not
    // restarted.
    if (!FShowListVisible && panList->isVisible() && panList->x() >= 0)
        SlideListOut();
}

void TWritingListPage::ArrangeList(QWidget* AMain, bool ADock)
{
    // Stopped first, or a running slide would go on moving the panel after the new geometry is
    // set.
    aniList->Stop();
    aniShadow->Stop();
    panList->setGeometry(0, 0, FListWidth, height());
    if (ADock) {
        panList->show();
        // A page 1000 wide with a list of 300 leaves the main panel 700; a page narrower than the
        // list gives it 0, not a negative width.
        AMain->setGeometry(FListWidth, 0, std::max(0, width() - FListWidth), height());
    } else {
        panList->hide();
        AMain->setGeometry(rect());
    }
    Shadow->hide();
    // Also runs when the button's visibility disagrees with the layout. Before the page is on
    // screen isVisible is false, so an undocked arrangement calls SetListDocked each time and
    // ListDockedChanged must bear repeats.
    if (ADock != FShowListVisible || (cmdShowList && cmdShowList->isVisible() == ADock))
        SetListDocked(ADock);
}
