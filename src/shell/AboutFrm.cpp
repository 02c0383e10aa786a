/*
 * Builds a fixed-size dialog with a title picture, a version line, the contacts and an OK button,
 * all placed by hand from the band constants. The constructor creates everything; afterwards only
 * painting, centring on show and clicks on the website label do any work. Those clicks arrive
 * through an event filter and open the full address, while the label shows only its host.
 */
#include "shell/AboutFrm.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "imaging/OrvResourceFile.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/MakerConfig.h"
#include "shell/ShellParts.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

constexpr int kWidth = 466;
constexpr int kHeight = 481;
constexpr int kTopBand = 237;
constexpr int kBottomBand = 139;
constexpr int kColumn = 320;

} // namespace

// CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back just the
// caption, so the dialog is left with OK or Escape.
TKyAboutFrm::TKyAboutFrm(QWidget* AOwner)
    : QDialog(AOwner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(kWidth, kHeight);

    dexTitle = new TDEXImage(this);
    // Without a data object the image list stays unfilled, and the rest of the dialog is still
    // built.
    if (TKyDataObj* data = KyDataObj()) {
        const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile();
        LoadImageList(*dexTitle, *pack, 339);
    }
    picAbout = new TDexPicture(this);
    picAbout->SetPicture(dexTitle);
    picAbout->SetStretch(true);
    picAbout->SetHitTest(false);
    picAbout->SetBounds(0, 0, 467, 214);

    lbVersion = NewFormatLabel(this, QStringLiteral("~BVERSION ") + GetExeVersionText(), u"Segoe UI", 14,
        theme::SkyInk.Stored());
    lbVersion->SetTextAlign(TTextAlign::Center);
    // Spans y 209 to 237, overlapping the last 5 pixels of the picture, which ends at 214; being
    // created later, the label lies on top.
    lbVersion->SetBounds(0, kTopBand - 28, kWidth, 28);

    // The contacts, a centred column in the lower band.
    const float left = (kWidth - kColumn) / 2.0f;
    // Centres a block kBottomBand high below kTopBand: (481 - 237 - 139) / 2 = 52.5, so top is
    // 289.5 and the button's lower edge, at 428.5, leaves the same 52.5 beneath it.
    const float top = kTopBand + (kHeight - kTopBand - kBottomBand) / 2.0f;
    TFxLabel* heading = NewFormatLabel(this, QStringLiteral("~BContacts"), u"Segoe UI", 14, theme::TextOnDark.Stored());
    heading->SetTextAlign(TTextAlign::Center);
    heading->SetBounds(left, top, kColumn, 26);
    lbWebsite = NewShellLabel(this, QStringLiteral("Website: ") + WebsiteHost(), u"Segoe UI", 13, Qt::white);
    lbWebsite->setAlignment(Qt::AlignCenter);
    lbWebsite->setGeometry(int(left), int(top) + 30, kColumn, 22);
    lbWebsite->setCursor(Qt::PointingHandCursor);
    lbWebsite->installEventFilter(this);
    lbTel = NewShellLabel(this, QStringLiteral("Tel: ") + Telephone(), u"Segoe UI", 13, Qt::white);
    lbTel->setAlignment(Qt::AlignCenter);
    lbTel->setGeometry(int(left), int(top) + 54, kColumn, 22);

    cmdOK = NewTextButton(this, QStringLiteral("OK"), 15, theme::SkyInk.Stored(), true,
        theme::shell::AboutButtonTint.Stored());
    cmdOK->SetOutline(true);
    cmdOK->SetOutlineWidth(1);
    cmdOK->Colors()->SetOutlineColor(theme::SkyInk.Stored());
    cmdOK->Colors()->SetHighOutlineColor(theme::SkyInk.Stored());
    cmdOK->SetXRadius(4);
    cmdOK->SetYRadius(4);
    cmdOK->SetBounds((kWidth - 97) / 2.0f, top + kBottomBand - 36, 97, 36);
    // Its modal result is 1.
    cmdOK->OnClick = [this](TControl*) { done(1); };
}

QString TKyAboutFrm::WebsiteAddress()
{
    return QStringLiteral(KY_MAKER_WEBSITE);
}

QString TKyAboutFrm::WebsiteHost()
{
    // QUrl finds a host only after a scheme or a double slash; a bare domain in KY_MAKER_WEBSITE
    // would leave the label without its host.
    return QUrl(WebsiteAddress()).host();
}

QString TKyAboutFrm::Telephone()
{
    return QStringLiteral(KY_MAKER_PHONE);
}

void TKyAboutFrm::lbWebsiteClick()
{
    OpenWebAddress(WebsiteAddress());
}

void TKyAboutFrm::OpenWebAddress(const QString& AURL)
{
    QDesktopServices::openUrl(QUrl(AURL));
}

bool TKyAboutFrm::eventFilter(QObject* watched, QEvent* event)
{
    // The type test must precede the casts. A release goes to the label that took the press even
    // when the pointer has left it, so the rect test lets the user cancel by dragging away.
    if (watched == lbWebsite && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && lbWebsite->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        lbWebsiteClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TKyAboutFrm::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), theme::shell::SplashGround.Q());
}

void TKyAboutFrm::showEvent(QShowEvent* event)
{
    // At the centre of the main form.
    if (const QWidget* main = parentWidget()) {
        // Global coordinates are needed because the dialog is a window of its own. For a centre of
        // (500, 350) it moves to (267, 110). This runs on each show, so it follows a moved owner.
        const QPoint centre = main->mapToGlobal(main->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}
