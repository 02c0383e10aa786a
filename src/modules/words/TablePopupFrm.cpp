/*
 * Paints the card and its title strip and, on each resize, places the title before calling the
 * derived frame's Arrange, which lays out its own parts.
 */
#include "modules/words/TablePopupFrm.h"

#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "shell/ShellParts.h"

#include <QPainter>

namespace {


} // namespace

TKyTablePopupFrm::TKyTablePopupFrm(QWidget* AOwner, TScreenContext& AContext, const QString& ATitle, QSize ADesign)
    : QWidget(AOwner)
    , FContext(AContext)
{
    // Arrange is pure virtual and must not run during construction. The hidden widget gets its
    // resize event only before it is first shown, when the derived frame is complete.
    resize(ADesign);
    lbTitle = NewFormatLabel(this, ATitle, u"MyriadProCond", 18, theme::TextOnDark.Stored());
    lbTitle->SetWordWrap(false);
}

QRect TKyTablePopupFrm::ClientArea() const
{
    return rect().adjusted(1, TitleHeight, -1, -1);
}

void TKyTablePopupFrm::resizeEvent(QResizeEvent*)
{
    lbTitle->SetBounds(12, 0, float(width() - 24), TitleHeight);
    Arrange();
}

void TKyTablePopupFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, width(), TitleHeight), theme::words::PopupTitle.Q());
    p.setPen(theme::words::PopupBorder.Q());
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
