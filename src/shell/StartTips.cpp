// The start screen's quick-tips card: it rises from below the screen about eleven seconds after
// the start screen became current, once a run, and can be opened again from the instructions.
#include "shell/StartFrm.h"

#include "controls/AdvPanel.h"
#include "controls/Theme.h"
#include "platform/FontMapping.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/FloatAnimation.h"
#include "shell/DataObj.h"
#include "shell/ShellParts.h"
#include "shell/StartParts.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int kCardWidth = 320;
constexpr int kTopBar = 36;
constexpr int kBottomBar = 39;
constexpr int kContentMargin = 8;
constexpr int kCardRadius = 16;
// Ticks of the one-second timer before the card opens by itself.
constexpr int kTicksBeforeTips = 10;

// Places the parts from the card's present size, each in its own parent's coordinates. It has to
// run again after a height change, because the bottom bar and the content depend on it. A card of
// 320 by 200 gets a content area of 304 by 109; below a height of 91 the content height stays at
// 0.
void LayoutCard(TAdvPanel* card, TAdvPanel* top, QWidget* content, QLabel* text, TAdvPanel* bottom, QWidget* next,
    QWidget* close)
{
    const int w = int(card->Width());
    const int h = int(card->Height());
    top->SetBounds(0, 0, float(w), kTopBar);
    next->setGeometry(w - kTopBar - 4, 0, kTopBar, kTopBar);
    bottom->SetBounds(0, float(h - kBottomBar), float(w), kBottomBar);
    close->setGeometry(0, 0, w, kBottomBar);
    content->setGeometry(kContentMargin, kTopBar + kContentMargin, w - 2 * kContentMargin,
        std::max(0, h - kTopBar - kBottomBar - 2 * kContentMargin));
    text->setGeometry(0, 0, content->width(), content->height());
}

} // namespace

void TKyStartFrm::BuildTipCard()
{
    auto* backdrop = new TDimLayer(this);
    backdrop->SetColor(theme::shell::TipsShade.Q(0x80));
    QuickTips = backdrop;
    QuickTips->hide();

    panTip = NewShellPanel(QuickTips, theme::shell::TipPaper.Argb());
    TPanelStroke border;
    border.Color = theme::shell::TipBorder.Argb();
    border.Thickness = 2;
    panTip->SetStroke(border);
    panTip->SetXRadius(kCardRadius);
    panTip->SetYRadius(kCardRadius);
    panTip->SetBounds(0, 0, kCardWidth, 200);

    ltTipsTop = NewShellPanel(panTip, theme::shell::TipBar.Argb(0xFE));
    ltTipsTop->SetXRadius(kCardRadius);
    ltTipsTop->SetYRadius(kCardRadius);
    ltTipsTop->SetCorners(TCorners { TCorner::TopLeft, TCorner::TopRight });
    // The card's title at the left of its top bar.
    ltTipsTop->OnPaint = [](TControl* sender, QPainter& painter, const QRectF& r) {
        // The bar is painted first, or it would cover the title.
        static_cast<TAdvPanel*>(sender)->DoDefaultPaint(painter);
        QFont font(MapFontFamily(u"MyriadProCond"));
        font.setPixelSize(18);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(r.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QUICK TIPS"));
    };
    cmdTipNext = new TTipToolButton(ltTipsTop, TTipToolButton::Next);
    cmdTipNext->OnClick = [this](TControl*) { cmdTipNextClick(); };

    ltTipContent = new QWidget(panTip);
    lbTips = NewShellLabel(ltTipContent, QString(), u"Segoe UI", 18, theme::shell::TipInk.Q(217));
    lbTips->setWordWrap(true);
    lbTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ltTipsBottom = NewShellPanel(panTip, theme::shell::TipBar.Argb());
    ltTipsBottom->SetXRadius(kCardRadius);
    ltTipsBottom->SetYRadius(kCardRadius);
    ltTipsBottom->SetCorners(TCorners { TCorner::BottomLeft, TCorner::BottomRight });
    cmdTipClose = new TTipCaptionButton(ltTipsBottom, QStringLiteral("CLOSE"));
    cmdTipClose->OnClick = [this](TControl*) { HideQuickTips(); };

    // Only y is animated; x stays as ShowQuickTips set it.
    aniShowTip = std::make_unique<TFloatAnimation>(nullptr, [this](float y) {
        panTip->SetPosition(QPointF(panTip->Position().x(), y));
    });
    aniShowTip->Duration = 0.5f;
    aniShowTip->Interpolation = TInterpolationType::Back;
    aniShowTip->AnimationType = TAnimationType::Out;
    // Comes last because it uses the bars, both buttons and the label made above.
    LayoutCard(panTip, ltTipsTop, ltTipContent, lbTips, ltTipsBottom, cmdTipNext, cmdTipClose);
}

// Defined here because the header only forward-declares the button's class, and the conversion to
// QWidget needs the full type.
QWidget* TKyStartFrm::TipNextButton() const
{
    return cmdTipNext;
}

QWidget* TKyStartFrm::TipCloseButton() const
{
    return cmdTipClose;
}

QWidget* TKyStartFrm::QuickTipsButton() const
{
    return cmdQuickTips;
}

bool TKyStartFrm::TipAnimating() const
{
    return aniShowTip->Running();
}

void TKyStartFrm::timeQuickTipsTimer()
{
    // The count starts anew each time the screen becomes current.
    ++timeQuickTips.Tag;
    // Ticks 1 to 10 return here; the 11th stops the timer and opens the card.
    if (timeQuickTips.Tag <= kTicksBeforeTips)
        return;
    timeQuickTips.SetEnabled(false);
    // ShowQuickTips does not set this flag itself, so it marks the opening by the timer.
    FHasShowedQuickTips = true;
    ShowQuickTips();
}

void TKyStartFrm::ShowQuickTips()
{
    // A card opened by hand also ends the count, so the timer does not open it a second time.
    timeQuickTips.SetEnabled(false);
    const float w = float(width());
    const float h = float(height());
    QuickTips->setGeometry(0, 0, width(), height());
    // The card starts with its top at the screen's lower edge, so it is out of sight when the
    // layer appears.
    panTip->SetPosition(QPointF((w - panTip->Width()) / 2, h));
    QuickTips->show();
    QuickTips->raise();
    UpdateTip();
    aniShowTip->StartValue = h;
    // Worked out after UpdateTip, which may change the card's height. On a screen 800 high, a card
    // of 202 rises from 800 to (800 - 202) / 2 = 299.
    aniShowTip->StopValue = (h - panTip->Height()) / 2;
    aniShowTip->Start();
}

void TKyStartFrm::HideQuickTips()
{
    QuickTips->hide();
    // BuildTipCard does not make this button, so it must exist before the card is first closed.
    cmdQuickTips->show();
}

void TKyStartFrm::UpdateTip()
{
    TKyDataObj* data = KyDataObj();
    const QString tip = data ? data->GetTip() : QString();
    // Without a tip the card keeps its text and height.
    if (tip.isEmpty())
        return;
    lbTips->setText(tip);
    // The width, 304, must equal the content width LayoutCard gives, or the text would wrap
    // differently from what was measured. A text 95 high makes a card of 95 + 36 + 39 + 32 = 202,
    // whose content area is 111 high, 16 more than the text.
    const int t = lbTips->heightForWidth(kCardWidth - 2 * kContentMargin);
    panTip->SetHeight(float(t + kTopBar + kBottomBar + 32));
    LayoutCard(panTip, ltTipsTop, ltTipContent, lbTips, ltTipsBottom, cmdTipNext, cmdTipClose);
}

void TKyStartFrm::cmdTipNextClick()
{
    UpdateTip();
    // A click may come while the card is still rising. The animation is stopped first, since its
    // next step would overwrite the position set below, and its end value was worked out for the
    // previous tip's height.
    aniShowTip->StopAtCurrent();
    panTip->SetPosition(QPointF(panTip->Position().x(), (float(QuickTips->height()) - panTip->Height()) / 2));
}
