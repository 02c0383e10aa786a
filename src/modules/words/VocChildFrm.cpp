/*
 * Provides a page base with a title strip across the top, and a placeholder page that fills the
 * area below with a fixed message. The base creates the strip and fits it to the width on every
 * resize; the derived page only replaces the title and paints its ground.
 */
#include "modules/words/VocChildFrm.h"

#include "controls/AdvPanel.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "shell/Placeholders.h"

#include <QPainter>

namespace {
constexpr int kTitleHeight = 44;
}

TKyVocChildFrm::TKyVocChildFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    resize(768, 574);
    panTitle = new TAdvPanel(this);
    panTitle->SetFillColor(theme::words::PanelPaper.Argb());
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    panTitle->SetStroke(none);
    lbTitle = new TFxLabel(panTitle);
    QFont font(QStringLiteral("MyriadProCond"));
    font.setPointSizeF(18);
    lbTitle->SetFont(font);
    lbTitle->SetWordWrap(false);
    lbTitle->SetText(QStringLiteral("Title"));
    lbTitle->setGeometry(8, 3, 457, 36);
    lineTitle = new QWidget(panTitle);
    // A plain QWidget paints no background of its own; with this set, Qt fills it with the
    // palette's Window colour.
    lineTitle->setAutoFillBackground(true);
    QPalette p = lineTitle->palette();
    p.setColor(QPalette::Window, theme::words::ChildTitleLine.Q());
    lineTitle->setPalette(p);
}

void TKyVocChildFrm::resizeEvent(QResizeEvent*)
{
    panTitle->setGeometry(0, 0, width(), kTitleHeight);
    // The line takes the strip's last two rows, 42 and 43.
    lineTitle->setGeometry(0, kTitleHeight - 2, width(), 2);
}

TKyVocPlaceholderFrm::TKyVocPlaceholderFrm(QWidget* AOwner, TScreenContext& AContext, const QString& ATitle)
    : TKyVocChildFrm(AOwner, AContext)
{
    lbTitle->SetText(ATitle);
}

void TKyVocPlaceholderFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::words::PlaceholderGround.Q());
    p.setPen(theme::words::FormInk.Q());
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(15);
    p.setFont(f);
    // The text starts at 60, which leaves 16 pixels below the 44-pixel strip.
    p.drawText(rect().adjusted(24, 60, -24, -24), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, PlaceholderLine);
}
