#include "shell/Placeholders.h"

#include "controls/DexButton.h"
#include "controls/Theme.h"
#include "platform/FontMapping.h"
#include "shell/ShellParts.h"

#include <QPainter>

const QString PlaceholderLine = QStringLiteral("This part of Kyvarnia is not built yet.");

namespace {

enum class TLook { Light, Dark };

QFont LookFont(const char16_t* family, int pixels, bool bold)
{
    QFont font(MapFontFamily(QStringView(family)));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The title and the line, centred in r; a light frame for screens and popups, white text on the
// panel's own colour for what lies on a coloured panel.
void PaintPlaceholder(QWidget* w, const QRect& r, const QString& title, TLook look)
{
    QPainter painter(w);
    const QColor titleColor = look == TLook::Light ? theme::shell::PlaceholderTitleInk.Q() : theme::TextOnDark.Q();
    const QColor lineColor = look == TLook::Light ? theme::shell::PlaceholderLineInk.Q() : theme::shell::PlaceholderLineOnDark.Q();
    if (look == TLook::Light) {
        painter.fillRect(r, theme::shell::PlaceholderGround.Q());
        painter.setPen(theme::shell::PlaceholderFrame.Q());
        painter.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const QFont titleFont = LookFont(u"MyriadProCond", 22, true);
    const QFont lineFont = LookFont(u"Segoe UI", 14, false);
    const QRect inner = r.adjusted(12, 0, -12, 0);
    const int titleHeight = QFontMetrics(titleFont).boundingRect(inner, Qt::TextWordWrap, title).height();
    const int lineHeight = QFontMetrics(lineFont).boundingRect(inner, Qt::TextWordWrap, PlaceholderLine).height();
    const int top = r.top() + (r.height() - titleHeight - 8 - lineHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(titleColor);
    painter.drawText(QRect(inner.left(), top, inner.width(), titleHeight), Qt::AlignHCenter | Qt::TextWordWrap, title);
    painter.setFont(lineFont);
    painter.setPen(lineColor);
    painter.drawText(QRect(inner.left(), top + titleHeight + 8, inner.width(), lineHeight),
        Qt::AlignHCenter | Qt::TextWordWrap, PlaceholderLine);
}

} // namespace

TKyPlaceholderFrm::TKyPlaceholderFrm(QWidget* AOwner, const QString& ATitle)
    : TKyChildFrm(AOwner)
{
    Title = ATitle;
}

void TKyPlaceholderFrm::paintEvent(QPaintEvent*)
{
    PaintPlaceholder(this, rect().adjusted(24, 24, -24, -24), Title, TLook::Light);
}

TKyReferencePlaceholder::TKyReferencePlaceholder(QWidget* AOwner)
    : TKyReferencePanel(AOwner)
{
}

QString TKyReferencePlaceholder::SearchEDic(const QString&, int, bool, bool, bool AForceShow)
{
    if (AForceShow && OnShowDict)
        OnShowDict(this, true);
    return {};
}

void TKyReferencePlaceholder::paintEvent(QPaintEvent*)
{
    PaintPlaceholder(this, rect().adjusted(12, 12, -12, -12), QStringLiteral("References"), TLook::Light);
}

TKySettingsPlaceholder::TKySettingsPlaceholder(QWidget* AOwner)
    : TKySettingsPanel(AOwner)
{
    TDexButton* back = NewTextButton(this, QStringLiteral("BACK"), 15, theme::shell::TextButtonInk.Stored(), true);
    back->SetBounds(12, 12, 97, 36);
    back->OnClick = [this](TControl*) {
        if (OnGoBack)
            OnGoBack(this);
    };
}

void TKySettingsPlaceholder::paintEvent(QPaintEvent*)
{
    PaintPlaceholder(this, rect().adjusted(12, 60, -12, -12), QStringLiteral("Settings"), TLook::Light);
}

QString TablePopupTitle(TKyTablePopup AKind)
{
    switch (AKind) {
    case TKyTablePopup::IrregularVerbs:
        return QStringLiteral("Irregular Verbs");
    case TKyTablePopup::Measurements:
        return QStringLiteral("Measurements");
    case TKyTablePopup::ChemicalElements:
        break;
    }
    return QStringLiteral("Chemical Elements");
}

TKyTablePlaceholder::TKyTablePlaceholder(QWidget* AOwner, TKyTablePopup AKind)
    : QWidget(AOwner)
    , FKind(AKind)
{
    resize(420, 300);
}

void TKyTablePlaceholder::paintEvent(QPaintEvent*)
{
    PaintPlaceholder(this, rect(), TablePopupTitle(FKind), TLook::Light);
}

TKyListeningBoxPlaceholder::TKyListeningBoxPlaceholder(QWidget* AOwner)
    : TKyListeningBox(AOwner)
{
}

void TKyListeningBoxPlaceholder::paintEvent(QPaintEvent*)
{
    PaintPlaceholder(this, rect(), QStringLiteral("LISTENING"), TLook::Dark);
}
