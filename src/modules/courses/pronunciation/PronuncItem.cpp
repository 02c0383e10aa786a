/*
 * Draws one unit of the pronunciation screen and works out from its number whether the unit can be
 * opened. Setting the number runs CheckStatus, which builds the file name and looks for the file;
 * the result governs the delete button and the dimming in paintEvent. The owner runs CheckStatus
 * again after the file has come or gone.
 */
#include "modules/courses/pronunciation/PronuncItem.h"

#include "controls/DexButton.h"
#include "controls/Theme.h"
#include "foundation/PathAlias.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"

#include <QFileInfo>
#include <QPainter>

// Unit 7 gives "Pron007.oda"; the width of three is a minimum, so 1000 keeps its four digits.
QString PronunciationUnitFile(int AUnit) { return QStringLiteral("Pron%1.oda").arg(AUnit, 3, 10, QLatin1Char('0')); }

QString PronunciationServerPath(int AUnit) { return QStringLiteral("Pronunciations/") + PronunciationUnitFile(AUnit); }

TPronuncItem::TPronuncItem(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    resize(250, 80);
    setCursor(Qt::PointingHandCursor);
    cmdDelete = NewPillButton(this, QStringLiteral("cmdDelete"), QStringLiteral("✕"), theme::pronunciation::DeletePill);
    cmdDelete->resize(32, 32);
    cmdDelete->hide();
    cmdDelete->OnClick = [this](TControl*) {
        if (FOnDelete)
            FOnDelete(this);
    };
}

void TPronuncItem::SetImage(const QImage& ABitmap)
{
    FImage = ABitmap;
    update();
}

void TPronuncItem::SetUnitNumber(int Value)
{
    FUnitNumber = Value;
    CheckStatus();
}

void TPronuncItem::CheckStatus()
{
    FFilename = PronunciationUnitFile(FUnitNumber);
    const TKyDataObj* data = FContext.Data;
    // Without a data object the folder is unknown, and tile 0 alone is ready.
    FReady = FUnitNumber == 0 || (data && QFileInfo::exists(data->DataAlias->GetFullPath(FFilename)));
    cmdDelete->setVisible(FReady && FUnitNumber > 0);
    update();
}

void TPronuncItem::resizeEvent(QResizeEvent*) { cmdDelete->move(width() - cmdDelete->width() - 2, 2); }

void TPronuncItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(theme::pronunciation::ItemLine.Q());
    p.setBrush(Qt::white);
    p.drawRect(r);
    if (!FImage.isNull()) {
        // The thumbnail keeps its shape inside the tile.
        QSizeF s = QSizeF(FImage.size()).scaled(QSizeF(width() - 2, height() - 2), Qt::KeepAspectRatio);
        // A 400 x 100 thumbnail in a 250 x 80 tile is drawn 248 x 62 at (1, 9).
        p.drawImage(QRectF((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height()), FImage);
    }
    if (!FReady) {
        // A unit still on the server shows dimmed.
        p.fillRect(rect(), theme::pronunciation::ItemHighlight.Q(110));
    }
}
