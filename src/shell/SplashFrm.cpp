/*
 * Carries the program from start to its main window behind a small frameless window that frees
 * itself. A timer tick begins the work, and from there each step leads to the next: the data
 * module is made, the required files are looked up through its path alias, then the main window is
 * built and given a callback for when it is ready. The order is fixed, since the file check uses
 * the module and the callback uses the stored main window. FState follows the steps, while two
 * panels in the same area take turns to show the progress.
 */
#include "shell/SplashFrm.h"

#include "controls/Theme.h"
#include "foundation/PathAlias.h"
#include "shell/DataObj.h"
#include "shell/HubFrm.h"
#include "shell/ShellParts.h"
#include "shell/SplashParts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

const QString MissingDataMessage
    = QStringLiteral("Một số file dữ liệu cần để làm việc bị thiếu. Bạn vui lòng tải và cài lại Kyvarnia.");

namespace {


QLabel* NewLabel(QWidget* parent, const QString& text, int pixels, QColor colour)
{
    QLabel* label = NewShellLabel(parent, text, u"Segoe UI", pixels, colour);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A panel of the given size centred in the area right of the title picture.
QWidget* CentredPanel(QWidget* parent, QSize size)
{
    auto* panel = new QWidget(parent);
    const QRect area(336, 0, 692 - 336, 400);
    // QRect centres are whole pixels taken from inclusive edges. The area's centre is (513, 199)
    // and that of a 299 x 97 panel is (149, 48), so the panel is moved to (364, 151).
    panel->setGeometry(QRect(QPoint(0, 0), size).translated(area.center() - QRect(QPoint(0, 0), size).center()));
    return panel;
}

} // namespace

const QStringList& TKySplashFrm::RequiredFiles()
{
    static const QStringList files {
        u"ABCGrams.oda"_qs, u"CErrors.oda"_qs, u"Charter22_A.dfu"_qs, u"CNSComs.oda"_qs, u"CNSItems.oda"_qs,
        u"CNSDlgs.oda"_qs, u"CommWords.oda"_qs, u"Convers.oda"_qs, u"Crossword.gmf"_qs, u"CRWWords.oda"_qs,
        u"EEDic.oda"_qs, u"KyGUI.rsf"_qs, u"KyvHelp.oda"_qs, u"Essays.oda"_qs, u"EVDic.oda"_qs, u"GramExer.oda"_qs,
        u"Grammars.oda"_qs, u"GrammarSum.oda"_qs, u"GramMenu.oda"_qs, u"GramSeek.oda"_qs,
        u"Illustrations.idx"_qs, u"Instructions.oda"_qs, u"IrrVerbs.oda"_qs, u"Keywords.oda"_qs, u"Learning.gmf"_qs,
        u"Lexicon.oda"_qs, u"Litho24.dfu"_qs, u"Matching.gmf"_qs, u"music.mp3"_qs, u"PhraseContent.oda"_qs,
        u"Phrases.oda"_qs, u"Prefixes.oda"_qs, u"Pronuncs.oda"_qs, u"QA_A.oda"_qs, u"QA_B.oda"_qs, u"QA_C.oda"_qs,
        u"Retyping.gmf"_qs, u"SpeakDlgs.oda"_qs, u"SubjVocs.oda"_qs, u"Suffixes.oda"_qs,
        u"SynAnts.oda"_qs, u"Tables.oda"_qs, u"Tips.oda"_qs, u"Usage.oda"_qs, u"VEDic.oda"_qs, u"VEDic.itf"_qs,
        u"Writings.oda"_qs,
        u"Fonts\\Merriweather-Bold.ttf"_qs, u"Fonts\\Merriweather-BoldItalic.ttf"_qs,
        u"Fonts\\Merriweather-Italic.ttf"_qs, u"Fonts\\Merriweather-Regular.ttf"_qs,
        u"Fonts\\MyriadC.ttf"_qs, u"Fonts\\MyriadCB.ttf"_qs, u"Fonts\\MyriadCBI.ttf"_qs, u"Fonts\\MyriadCI.ttf"_qs,
        u"Fonts\\Seravek-Bold.ttf"_qs, u"Fonts\\Seravek-BoldItalic.ttf"_qs, u"Fonts\\Seravek-Italic.ttf"_qs,
        u"Fonts\\Seravek.ttf"_qs,
    };
    return files;
}

TKySplashFrm::TKySplashFrm(const QString& programFolder)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , FProgramFolder(programFolder)
{
    // An accepted close frees the object, so it has to be created with new, and holders of a plain
    // pointer must drop it then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kyvarnia Varnel"));
    setFixedSize(692, 400);
    StartupTimer.SetEnabled(false);

    scaleLayout = new QWidget(this);
    scaleLayout->setGeometry(rect());
    Image1 = new TSplashTitle(scaleLayout);
    Image1->setGeometry(0, 0, 336, 400);

    ltDataFiles = CentredPanel(scaleLayout, QSize(299, 97));
    auto* checking = new QVBoxLayout(ltDataFiles);
    checking->setContentsMargins(0, 0, 0, 0);
    checking->addWidget(NewLabel(ltDataFiles, QStringLiteral("Checking data"), 18, theme::SkyInk.Q()));
    QLabel* wait = NewLabel(ltDataFiles, QStringLiteral("Please wait some minutes to check neccesary data."), 16, Qt::white);
    wait->setWordWrap(true);
    checking->addWidget(wait);

    ltLoading = CentredPanel(scaleLayout, QSize(313, 97));
    ltLoading->hide();
    auto* loading = new QVBoxLayout(ltLoading);
    loading->setContentsMargins(0, 0, 0, 0);
    AniIndicator1 = new TActivityIndicator(ltLoading);
    loading->addWidget(AniIndicator1, 1);
    lbLoading = NewLabel(ltLoading, QStringLiteral("Loading..."), 16, Qt::white);
    loading->addWidget(lbLoading);

    // FormCreate: centred on the screen's work area, the start-up deferred until it shows.
    FInitialized = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The area's own left and top are added because a task bar can shift it. In an area of
        // 1920 x 1040 at (0, 0) the window goes to (614, 320).
        move(area.left() + int(std::lround((area.width() - width()) / 2.0)),
            area.top() + int(std::lround((area.height() - height()) / 2.0)));
    }
    StartupTimer.SetInterval(500);
    StartupTimer.OnTimer = [this] { StartupTimerTimer(); };
    StartupTimer.SetEnabled(true);
}

TKyhubFrm* TKySplashFrm::MainForm() const
{
    return FMainForm;
}

void TKySplashFrm::StartupTimerTimer()
{
    // Stopped before the work begins: CheckDataFiles can open a message box, whose event loop
    // would let another tick in. FInitialized turns a repeated call into nothing.
    StartupTimer.SetEnabled(false);
    if (FInitialized)
        return;
    FInitialized = true;
    CreateDataModule();
}

void TKySplashFrm::CreateDataModule()
{
    // The application owns the module, so it outlives the splash.
    new TKyDataObj(QCoreApplication::instance(), FProgramFolder);
    FState = ESplashState::Checking;
    ltDataFiles->show();
    ltLoading->hide();
    CheckDataFiles();
}

void TKySplashFrm::CheckDataFiles()
{
    TPathAlias* data = KyDataObj()->DataAlias;
    // mkdir makes just the last level of the path. For a folder that exists it returns false, so
    // the result tells little here; a folder that could not be made shows up below as a missing
    // file.
    QDir().mkdir(data->Folder());
    bool complete = true;
    for (const QString& line : RequiredFiles()) {
        // A folder under a required name is no file.
        if (!QFileInfo(data->GetFullPath(line.trimmed())).isFile()) {
            complete = false;
            break;
        }
    }
    // The panels swap before the outcome is looked at, so the message box opens over the loading
    // panel while FState is still Checking.
    ltDataFiles->hide();
    ltLoading->show();
    if (complete) {
        CreateMainForm();
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), MissingDataMessage, QMessageBox::Ok, this);
    box.exec();
    if (OnTerminate)
        OnTerminate();
    else
        QCoreApplication::exit(0);
}

void TKySplashFrm::CreateMainForm()
{
    FState = ESplashState::Loading;
    ltDataFiles->hide();
    ltLoading->show();
    AniIndicator1->SetEnabled(true);
    RegisterSystemFontService();
    // Made without a parent, so that freeing the splash leaves it alive.
    FMainForm = new TKyhubFrm();
    // The callback holds this, and the label belongs to the splash, so the splash must stay open
    // until the set-up has reported ready.
    FMainForm->Setup(lbLoading, [this](QObject* sender) { MainFormReady(sender); });
}

void TKySplashFrm::MainFormReady(QObject*)
{
    FState = ESplashState::Released;
    AniIndicator1->SetEnabled(false);
    // Shown before the splash goes, so that the application never runs without a window.
    FMainForm->setWindowState(Qt::WindowMaximized);
    FMainForm->show();
    close();
}

void TKySplashFrm::paintEvent(QPaintEvent*)
{
    // The title picture's gradient ends in this same colour, so its foot runs into the ground
    // without a seam.
    QPainter(this).fillRect(rect(), theme::shell::SplashGround.Q());
}

void TKySplashFrm::closeEvent(QCloseEvent* event)
{
    // FormClose: the splash is freed once closed (WA_DeleteOnClose).
    event->accept();
}
