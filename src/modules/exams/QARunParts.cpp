/*
 * Supplies the building blocks an exam run is put together from: controls that hand their painting
 * and presses to callbacks, and functions that fetch pictures, locate and open a library and lay
 * out the waiting cover. When the data object, the pack or a folder alias is absent, the lookups
 * fall back to an empty picture or a bare file name, so callers test for emptiness instead of
 * null. The functions share no state, and the widgets they make belong to the parent passed in.
 */
#include "modules/exams/QARunParts.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DialogLook.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/exams/QALibrary.h"
#include "modules/exams/QAOptionsFrm.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "platform/ui/ProgressBar.h"
#include "shell/DocumentFonts.h"
#include "shell/MessageFrm.h"

#include <QFileInfo>
#include <QPainter>
#include <QTransform>

void TQARunPane::Paint(QPainter& painter)
{
    if (OnPainting)
        OnPainting(painter, LocalRect());
}

void TQAPassageView::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    if (OnPress)
        OnPress(button, shift, QPointF(x, y));
    // The base class runs after the callback whatever it did, so an OnPress handler must not
    // delete this view.
    TDocumentView::MouseDown(button, shift, x, y);
}

void TQATurnedPicture::SetPicture(QImage APicture)
{
    FPicture = std::move(APicture);
    update();
}

void TQATurnedPicture::SetAngle(float ADegrees)
{
    // An unchanged angle costs no repaint, which matters when a timer sets the same value again
    // and again.
    if (FAngle == ADegrees)
        return;
    FAngle = ADegrees;
    update();
}

void TQATurnedPicture::SetPlacement(const QRectF& APicture, const QPointF& APivot)
{
    FPlaced = true;
    FPictureRect = APicture;
    FPivot = APivot;
    update();
}

void TQATurnedPicture::Paint(QPainter& painter)
{
    if (FPicture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Until SetPlacement is called the picture follows the control's current size; afterwards it
    // keeps the given rectangle through any resize.
    const QRectF r = FPlaced ? FPictureRect : LocalRect();
    const QPointF pivot = FPlaced ? FPivot : r.center();
    // The three steps act on a point in reverse order: pivot to the origin, turn, pivot back, so
    // the pivot itself stays put. With pivot (50, 50) and 90 degrees, the point (50, 0) becomes
    // (0, -50), then (50, 0), and lands at (100, 50).
    painter.translate(pivot);
    painter.rotate(FAngle);
    painter.translate(-pivot);
    painter.drawImage(r, FPicture);
}

namespace qarun {

std::unique_ptr<TDibObject> Picture(const TScreenContext& AContext, int AID)
{
    // Each call opens the pack anew and lets it go on return, so a picture needed often is better
    // kept by the caller.
    if (const TKyDataObj* data = AContext.Data)
        if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile())
            if (std::unique_ptr<TDibObject> dib = pack->GetDibObject(AID))
                return dib;
    return std::make_unique<TDibObject>();
}

TDEXImage* Strip(const TScreenContext& AContext, QObject* AOwner, int AID)
{
    auto* strip = new TDEXImage(AOwner);
    strip->SetScale(PictureScale);
    const std::unique_ptr<TDibObject> dib = Picture(AContext, AID);
    // An empty picture leaves the strip without an image; Button then sees a Count() of 0 and
    // makes a button with text alone.
    if (!dib->IsEmpty())
        strip->AssignDib(dib.get());
    return strip;
}

QString StandardLibraryPath(const TScreenContext& AContext, int ALevel)
{
    const QString name = StandardQALibrary(ALevel);
    const TKyDataObj* data = AContext.Data;
    // Without an alias the bare name goes back, which the system resolves against the current
    // folder.
    if (name.isEmpty() || !data || !data->AppAlias)
        return name;
    return data->AppAlias->GetFullPath(name);
}

QString StandardLibraryLine(int ALevel)
{
    // Level 1 gives character 65, "A", and level 2 gives "B"; levels are expected to count from 1.
    return QStringLiteral("~BStandard Q&A Library – Level ") + QChar(char16_t(64 + ALevel));
}

QString UserLibraryLine(const QString& AFileName)
{
    return QStringLiteral("~BUser Q&A Library – ") + QFileInfo(AFileName).fileName();
}

QString TotalLine(int ATotal) { return QStringLiteral("Total of sentences: ~C1A66A4~B") + QString::number(ATotal); }

QString DownloadedExamPath(const TScreenContext& AContext)
{
    const TKyDataObj* data = AContext.Data;
    return data && data->UserAlias ? data->UserAlias->GetFullPath(DownloadedExamName) : DownloadedExamName;
}

QString NotAnExamMessage(const QString& AFileName)
{
    return QStringLiteral("File %1 không phải là file đề thi trắc nghiệm!").arg(AFileName);
}

TFxLabel* Caption(QWidget* AParent, const QString& AText, float ASize, std::uint32_t AColor)
{
    TFxLabel* label = dialoglook::MakeCaption(AParent, AText, QRectF(0, 0, 300, 24), ASize);
    label->SetFontColor(AColor);
    return label;
}

TDexButton* Button(QWidget* AParent, const QString& AText, theme::TThemeColor AFace, TDEXImage* AGlyph)
{
    theme::TPillLook look = theme::exams::RunButtonPill;
    // Fill and outline take the same colour, so the edge does not stand out from the face.
    look.Fill = AFace;
    look.Outline = AFace;
    TDexButton* b = NewPillButton(AParent, QString(), AText, look);
    b->SetBounds(0, 0, 120, 36);
    if (AGlyph && AGlyph->Count() > 0) {
        b->SetImage(AGlyph);
        b->SetGlyphCount(1);
        b->SetGlyphLayout(TPicButtonLayout::blLeft);
    }
    return b;
}

bool OpenLibrary(TODFObj& ATable, const QString& APath)
{
    // The table is closed first, so one that still holds another library can be reused; the modes
    // and the name are set while it is closed and take effect on the opening below.
    ATable.SetActive(false);
    ATable.SetShareMode(osDenyWrite);
    ATable.SetOpenMode(omRead);
    ATable.SetFilename(APath);
    ATable.SetActive(true);
    return ATable.Active();
}

bool OpenRunLibrary(const TScreenContext& AContext, TODFObj& ATable, const QString& APath)
{
    if (OpenLibrary(ATable, APath))
        return true;
    AContext.MessageDialog(QStringLiteral("Không mở được file cơ sở dữ liệu!"), mtError, mbOK);
    return false;
}

TQARunPane* MakeCreatingCover(QWidget* AOwner, const TDibObject& ABackground, std::uint32_t ACaptionColor,
    TProgressBar*& AProgress)
{
    auto* cover = new TQARunPane(AOwner);
    // The background is captured by reference and read at each paint, so it must outlive the
    // cover.
    cover->OnPainting = [&ABackground](QPainter& p, const QRectF& r) { ABackground.Draw9Patches(p, r, 1, 1); };
    auto* info = new QWidget(cover);
    // LayoutCreatingCover finds the block and its caption by these object names; change them in
    // both places.
    info->setObjectName(QStringLiteral("info"));
    TFxLabel* label = Caption(info, QStringLiteral("Creating exercises . . ."), 16, ACaptionColor);
    label->setObjectName(QStringLiteral("creating"));
    label->SetTextAlign(TTextAlign::Center);
    AProgress = new TProgressBar(info);
    AProgress->SetColors(theme::exams::ProgressTrack.Q(), theme::exams::ProgressBar.Q());
    return cover;
}

void LayoutCreatingCover(TQARunPane* ACover, TProgressBar* AProgress)
{
    QWidget* owner = ACover->parentWidget();
    const int W = owner->width();
    const int H = owner->height();
    ACover->setGeometry(owner->rect());
    if (auto* info = ACover->findChild<QWidget*>(QStringLiteral("info"))) {
        // The block is (width - 140) / 2 wide, and never too narrow for its caption.
        const int w = std::max(200, (W - 140) / 2);
        // For an 800 by 600 owner the block is 330 wide and starts at (235, 260). The minimum of
        // 200 takes over below a width of 540.
        info->setGeometry((W - w) / 2, (H - 80) / 2, w, 80);
        if (auto* label = info->findChild<TFxLabel*>(QStringLiteral("creating")))
            label->SetBounds(0, 0, w, 30);
        AProgress->setGeometry(0, 44, w, 12);
    }
    ACover->raise();
}

void PassageFont(TCharFormatHelper& AFormat)
{
    if (AFormat.ftHeight < 14)
        AFormat.ftHeight = 14;
    if (AFormat.ftFaceName.compare(QStringLiteral("MS Reference Serif"), Qt::CaseInsensitive) == 0)
        AFormat.ftFaceName = QStringLiteral("Merriweather");
    // Runs last, so that the program's rule sees the replaced face and the raised size.
    AdjustDocumentFont(AFormat);
}

} // namespace qarun
