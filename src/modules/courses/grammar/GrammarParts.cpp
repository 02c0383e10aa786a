/*
 * Supports the grammar screen with a table opener, a column chooser for the document, a reading
 * position record, score badges and a list panel that docks or slides. A badge takes its size from
 * its picture, and that resize places its two labels; a flag set by SetResult and cleared by Reset
 * picks the picture frame. The list must be arranged first, since Arrange decides whether it is
 * docked, and SlideIn and SlideOut do nothing while it is. Undocked, the panel and the shadow
 * behind it run as a pair of animations, and the shadow's end hides both after a slide out.
 */
#include "modules/courses/grammar/GrammarParts.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "modules/courses/grammar/GrammarData.h"
#include "foundation/ODFObj.h"
#include "platform/FontMapping.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/FloatAnimation.h"
#include "richtext/view/DocumentView.h"

#include <QPainter>

namespace {

constexpr float kSlideSeconds = 0.2f;
constexpr float kShadowOpacity = 0.6f;

// The colour must already be in the stored form that Stored produces. Mouse events pass through
// the label, so a click on the text reaches the badge.
TFxLabel* BadgeLabel(QWidget* parent, const char16_t* family, int pixels, std::uint32_t rgb)
{
    auto* label = new TFxLabel(parent);
    QFont font(MapFontFamily(QStringView(family)));
    font.setPixelSize(pixels);
    font.setBold(true);
    label->SetFont(font);
    label->SetFontColor(rgb);
    label->SetTextAlign(TTextAlign::Center);
    label->SetWordWrap(false);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// 0x00BBGGRR from a 0xRRGGBB value.
constexpr std::uint32_t Stored(std::uint32_t rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

} // namespace

// Alias, file name and mode are set before activation. The pointer comes back whatever SetActive
// achieved, so a non-null result does not prove that the table opened.
TODFObj* OpenGrammarTable(QObject* AOwner, TPathAlias* AAlias, const QString& AName)
{
    auto* table = new TODFObj(AOwner);
    if (AAlias)
        table->SetAlias(AAlias);
    table->SetFilename(AName);
    table->SetOpenMode(omRead);
    table->SetActive(true);
    return table;
}

void ArrangeGrammarColumns(TDocumentView& ADoc, int APageWidth, bool ALandscape)
{
    const int half = APageWidth / 2;
    // Integer halving puts the limit at a page width of 1000: 999 gives 499 and takes the other
    // branch, as does any page that is not landscape.
    if (half >= 500 && ALandscape) {
        ADoc.SetTextMargin(0);
        ADoc.SetFixColumnWidth(std::min(half, 500) + ADoc.Spacing() / 2);
    } else {
        ADoc.SetFixColumnWidth(0);
        ADoc.SetTextMargin(16);
    }
}

void TLastUnitInfo::InfoFromDoc(const TDocumentView& ADoc)
{
    FTopIndex = ADoc.GetTopIndex();
    FIndex = ADoc.GetSelStart();
}

void TLastUnitInfo::RestoreInDoc(TDocumentView& ADoc) const
{
    ADoc.SetTopIndex(FTopIndex);
}

TExerResultItem::TExerResultItem(QWidget* AParent)
    : QWidget(AParent)
{
    FIndex = BadgeLabel(this, u"Segoe UI", 14, Stored(0xFFFFFF));
    FIndex->setObjectName(QStringLiteral("FIndex"));
    FIndex->SetText(QStringLiteral("1"));
    // Given in the drawing surface's stored form already.
    FResult = BadgeLabel(this, u"MyriadProCond", 16, 0x0037BF);
    FResult->setObjectName(QStringLiteral("FResult"));
}

// The picture is kept by pointer and read again on painting, so it must outlive its use here. A
// null or empty one leaves the size alone.
void TExerResultItem::SetBackgroundPicture(const TDEXImage* APicture)
{
    FBitmap = APicture;
    if (FBitmap && !FBitmap->IsEmpty())
        resize(FBitmap->Width(), FBitmap->Height());
    update();
}

void TExerResultItem::SetResultIndex(int Value)
{
    FResIndex = Value;
    FIndex->SetText(QString::number(Value));
}

void TExerResultItem::SetResult(float Value)
{
    FResult->SetText(QStringLiteral("~B") + GrammarMarkText(Value) + QStringLiteral("~b"));
    // A flag rather than the mark selects the frame, so a mark of zero still counts as a result.
    FHadResult = true;
    update();
}

void TExerResultItem::Reset()
{
    FHadResult = false;
    FResult->SetText(QString());
    update();
}

void TExerResultItem::paintEvent(QPaintEvent*)
{
    if (!FBitmap || FBitmap->IsEmpty())
        return;
    QPainter p(this);
    FBitmap->Draw(p, 0, 0, FHadResult ? 1 : 0);
}

void TExerResultItem::resizeEvent(QResizeEvent*)
{
    FIndex->setGeometry(0, 0, width(), 20);
    // The number takes the top 20 pixels and the mark the rest: a height of 52 leaves 32, and one
    // under 20 leaves zero, not a negative height.
    FResult->setGeometry(0, 20, width(), std::max(0, height() - 20));
}

TGrammarSlidingList::TGrammarSlidingList(QWidget* AFrame, QWidget* APanel, TDimLayer* AShadow)
    : FFrame(AFrame)
    , FPanel(APanel)
    , FShadow(AShadow)
{
    FShadow->SetColor(Qt::black);
    FShadow->SetOpacity(0);
    FShadow->hide();
    // The handler captures this object, which must therefore exist as long as the shadow can be
    // clicked.
    FShadow->OnClick = [this](TDimLayer*) { SlideOut(); };
    // The animations belong to the panel and the shadow: a new child of the frame would lift the
    // shadow over the panel.
    FPanelAni = std::make_unique<TFloatAnimation>(
        APanel, [this](float x) { FPanel->move(qRound(x), FPanel->y()); }, [this] { return float(FPanel->x()); });
    FPanelAni->Duration = kSlideSeconds;
    FPanelAni->Interpolation = TInterpolationType::Sinusoidal;
    FShadowAni = std::make_unique<TFloatAnimation>(AShadow, [this](float o) { FShadow->SetOpacity(o); });
    FShadowAni->Duration = kSlideSeconds;
    FShadowAni->Interpolation = TInterpolationType::Sinusoidal;
    FShadowAni->OnFinish = [this](TFloatAnimation*) {
        // The stop value tells the direction: 0.6 after sliding in leaves everything shown, 0
        // hides the shadow and the panel. Both animations share one duration, so the panel has
        // left the frame by then.
        if (FShadowAni->StopValue <= 0) {
            FShadow->hide();
            if (!FDocked)
                FPanel->hide();
        }
    };
}

TGrammarSlidingList::~TGrammarSlidingList() = default;

bool TGrammarSlidingList::Arrange(QWidget* AMain)
{
    // A slide still running would go on moving the panel after it has been placed.
    FPanelAni->Stop();
    FShadowAni->Stop();
    const int w = FPanel->width();
    FPanel->setGeometry(0, 0, w, FFrame->height());
    FDocked = GrammarListDocks(FFrame->width(), w);
    if (FDocked) {
        FPanel->show();
        FPanel->raise();
        AMain->setGeometry(w, 0, std::max(0, FFrame->width() - w), FFrame->height());
    } else {
        FPanel->hide();
        AMain->setGeometry(FFrame->rect());
    }
    FShadow->hide();
    return FDocked;
}

bool TGrammarSlidingList::Showing() const
{
    // An undocked panel counts as showing once it has fully arrived; at x = -120, in mid-slide,
    // the answer is false.
    return FPanel->isVisible() && (FDocked || FPanel->x() >= 0);
}

void TGrammarSlidingList::SlideIn()
{
    if (FDocked)
        return;
    FShadow->setGeometry(FFrame->rect());
    FShadow->SetOpacity(0);
    FShadow->show();
    // The shadow is raised before the panel, so it covers the rest of the frame but not the list.
    FShadow->raise();
    FPanel->move(-FPanel->width(), 0);
    FPanel->show();
    FPanel->raise();
    FPanelAni->StartValue = -float(FPanel->width());
    FPanelAni->StopValue = 0;
    FPanelAni->Start();
    FShadowAni->StartValue = 0;
    FShadowAni->StopValue = kShadowOpacity;
    FShadowAni->Start();
}

void TGrammarSlidingList::SlideOut()
{
    if (FDocked || !FPanel->isVisible())
        return;
    // Starting from the present position lets a half-finished slide turn back without a jump: a
    // 300 pixel panel at -120 runs from -120 to -300.
    FPanelAni->StartValue = float(FPanel->x());
    FPanelAni->StopValue = -float(FPanel->width());
    FPanelAni->Start();
    FShadowAni->StartValue = kShadowOpacity;
    FShadowAni->StopValue = 0;
    FShadowAni->Start();
}
