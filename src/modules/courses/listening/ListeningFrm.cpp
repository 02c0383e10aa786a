// The screen's states, each entered by the function named:
//
//   loading --SetPathname, timer tag 0--> contents --UnitChosen--> opening a unit
//      ^                                     ^                          |
//      |                                     +------UnitReturned----+   | timer tag 1
//                                                                   |   v
//                                                                   unit (ShowUnit)
#include "modules/courses/listening/ListeningFrm.h"

#include "controls/FormParts.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "modules/courses/listening/LisContents.h"
#include "modules/courses/listening/LisUnit.h"
#include "platform/ui/Timer.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The event loop gets this long to paint the "Loading" label before ShowContents or ShowUnit
// occupies the GUI thread.
constexpr int kWaitingMs = 100;
const QString kLevelKey = QStringLiteral(" Level");
const QString kUnitKey = QStringLiteral(" Unit");

} // namespace

QString ListeningSettingsKey(const QString& ACourse, const QString& ASuffix)
{
    QString key = ACourse + ASuffix;
    for (QChar& c : key) {
        if (c == u'=' || c == u'\r' || c == u'\n')
            c = u'_';
    }
    return key;
}

TKyListeningFrm::TKyListeningFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyChildFrm(AOwner)
    , FContext(AContext)
    , FWaiting(std::make_unique<TTimer>())
{
    // The label is made before the two pages and so lies beneath them; UnitChosen has to raise it.
    lbLoading = NewShellLabel(this, QStringLiteral("Loading . . ."), u"Segoe UI", 16, Qt::white);
    lbLoading->setObjectName(QStringLiteral("lbLoading"));
    lbLoading->setAlignment(Qt::AlignCenter);
    FWaiting->SetInterval(kWaitingMs);
    FWaiting->SetEnabled(false);
    FWaiting->OnTimer = [this] { WaitingTimer(); };
    PathAlias1 = new TPathAlias(this);
    FBook = new TODFObj(this);
    FBook->SetFilename(QStringLiteral("Listen.oda"));

    FContent = new TKyLisContentFrm(this, FContext);
    FContent->odfBook = FBook;
    FContent->hide();
    FUnitControl = new TKyLisUnitFrm(this, FContext);
    FUnitControl->OnReturn = [this](QObject*) { UnitReturned(); };
    FUnitControl->hide();
    NameParts({ { FContent, "FContent" }, { FUnitControl, "FUnitControl" } });
}

TKyListeningFrm::~TKyListeningFrm()
{
    FWaiting->SetEnabled(false);
    // Without a course read, the name is empty and the defaults 1 and 0 would be written under the
    // bare keys " Level" and " Unit".
    if (FRead) {
        const QString config = ConfigFile();
        if (!config.isEmpty()) {
            WriteConfigInt(config, ListeningSettingsKey(FListeningName, kLevelKey), FCurrentLevel);
            WriteConfigInt(config, ListeningSettingsKey(FListeningName, kUnitKey), FCurrentUnit);
        }
    }
}

QString TKyListeningFrm::ConfigFile() const
{
    // An empty name tells the callers that there are no settings to read or write.
    TKyDataObj* data = FContext.Data;
    return data ? data->ConfigFilename : QString();
}

void TKyListeningFrm::SetPathname(const QString& APath)
{
    // File names are joined to the path directly, so it has to end in a slash: "courses/a" gives
    // "courses/a/Listen.dat".
    FPathname = APath.endsWith(u'/') ? APath : APath + u'/';
    PathAlias1->SetPath(FPathname);
    Result<TListeningCourseData> course = ReadListeningCourseFile(FPathname + QStringLiteral("Listen.dat"));
    if (!course) {
        // The folder passed the manager's test, but its data vanished or shrank since.
        const QString text = QStringLiteral("Không mở được file cơ sở dữ liệu!");
        FContext.MessageDialog(text, mtError, mbOK);
        lbLoading->hide();
        update();
        return;
    }
    // The name is set before the settings are read, because both keys are built from it.
    FListeningName = course->Name;
    Title = FListeningName;
    FLevels = std::move(course->Levels);
    FGUIInfo = course->GUIInfo;
    FGUIContent = course->GUIContent;
    FFill = QColor::fromRgba(RGBToAlphaColor(FGUIContent.lcColor));
    const QString config = ConfigFile();
    if (!config.isEmpty()) {
        FCurrentLevel = ReadConfigInt(config, ListeningSettingsKey(FListeningName, kLevelKey), 1);
        FCurrentUnit = ReadConfigInt(config, ListeningSettingsKey(FListeningName, kUnitKey), 0);
    }
    // Set after the saved level and unit have been read, so that the destructor writes back real
    // values.
    FRead = true;
    FWaitingTag = 0;
    FWaiting->SetEnabled(true);
    update();
}

void TKyListeningFrm::WaitingTimer()
{
    // Switched off first, so that one start gives one step.
    FWaiting->SetEnabled(false);
    if (FWaitingTag == 0)
        ShowContents();
    else
        ShowUnit();
}

void TKyListeningFrm::ShowContents()
{
    setUpdatesEnabled(false);
    FContent->SetSettings(FPathname);
    FContent->SetCurrent(FCurrentLevel, FCurrentUnit);
    FContent->OnChoosen = [this](QObject*, int level, int unit, const QString& file) { UnitChosen(level, unit, file); };
    FContent->show();
    // PlaceContents returns at once for a hidden page, so show comes first.
    PlaceContents();
    setUpdatesEnabled(true);
    update();
}

// On a 1000 x 700 screen a page of 600 x 500 lies at (200, 100) when lcStyle is not 0, and
// otherwise at (200, 0) with a height of 700. On a screen narrower than the page x turns negative,
// and both sides are cut alike.
void TKyListeningFrm::PlaceContents()
{
    if (FContent->isHidden())
        return;
    const QSizeF standard = FContent->StandardSize();
    const int w = int(standard.width());
    if (FGUIContent.lcStyle != 0) {
        // Centred at its own size.
        FContent->setGeometry((width() - w) / 2, (height() - int(standard.height())) / 2, w, int(standard.height()));
    } else {
        // Centred sideways, as tall as the screen.
        FContent->setGeometry((width() - w) / 2, 0, w, std::max(height(), int(standard.height())));
    }
}

// Keeps the choice for ShowUnit, which the timer runs with tag 1 once the label has had time to
// appear. The level and unit are also what the destructor saves.
void TKyListeningFrm::UnitChosen(int ALevel, int AUnit, const QString& AFile)
{
    FContent->hide();
    FCurrentLevel = ALevel;
    FCurrentUnit = AUnit;
    FFileToLoad = AFile;
    lbLoading->show();
    lbLoading->raise();
    FWaitingTag = 1;
    FWaiting->SetEnabled(true);
}

void TKyListeningFrm::ShowUnit()
{
    setUpdatesEnabled(false);
    // The course data is handed over before the first unit, and not again while the player reports
    // itself ready.
    if (!FUnitControl->Ready()) {
        FUnitControl->SetInfo(FPathname, FGUIInfo, &FLevels);
        FUnitControl->SetPath(FPathname);
    }
    // With three levels a stored 0 becomes 1 and a 5 becomes 3. The inner max keeps the upper
    // bound at 1 for a course without levels, since std::clamp needs its bounds in order.
    FCurrentLevel = std::clamp(FCurrentLevel, 1, std::max(1, int(FLevels.size())));
    FUnitControl->setGeometry(rect());
    FUnitControl->SetUnit(FCurrentLevel, FFileToLoad);
    FUnitControl->show();
    FUnitControl->setFocus();
    lbLoading->hide();
    setUpdatesEnabled(true);
}

void TKyListeningFrm::UnitReturned()
{
    FUnitControl->hide();
    FContent->show();
    // The page was hidden while the unit ran, and PlaceContents skips a hidden page, so a resize
    // in between is made up for here.
    PlaceContents();
}

bool TKyListeningFrm::KeyboardShown(const QRectF& VKBounds, float&)
{
    // The unit player alone makes room for the keyboard; the answer is true either way, and the
    // scroll height stays as received.
    if (FUnitControl->isVisible())
        FUnitControl->KeyboardShown(VKBounds.toRect());
    return true;
}

void TKyListeningFrm::KeyboardHidden()
{
    if (FUnitControl->isVisible())
        FUnitControl->KeyboardHidden();
}

void TKyListeningFrm::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), FFill);
}

void TKyListeningFrm::resizeEvent(QResizeEvent* event)
{
    TKyChildFrm::resizeEvent(event);
    lbLoading->setGeometry(rect());
    FUnitControl->setGeometry(rect());
    PlaceContents();
}
