#include "updater/Form1.h"

#include "controls/Theme.h"
#include "foundation/PathAlias.h"
#include "platform/FontMapping.h"
#include "updater/DownloadManager.h"
#include "updater/UpdatePlan.h"
#include "updater/UpdateSignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QtDebug>

const QString StartProgramErrorMessage = QStringLiteral("Không thể khởi động Kyvarnia Varnel!");
const QString DemoKeyNotice = QStringLiteral("Khóa thử (demo key)");

namespace {

constexpr int kClientWidth = 419;
constexpr int kClientHeight = 183;
constexpr int kHeadHeight = 65;
constexpr int kLineHeight = 2;

// A line drawn along the bottom edge.
class TLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, height() - kLineHeight, width(), kLineHeight), theme::updater::HeadLine.Q());
    }
};

bool IsArchiveName(const QString& name)
{
    // A name inside the server's update folder, never a path.
    return IsPlainName(name) && name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
}

} // namespace

TForm1::TForm1(const QStringList& arguments, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Kyvarnia Varnel Updator"));
    setFixedSize(kClientWidth, kClientHeight);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    MainFrm = new QLabel(QStringLiteral("Chúng tôi thường xuyên cập nhật để bạn có trải nghiệm tốt nhất với Kyvarnia Varnel."), this);
    QFont font(MapFontFamily(QStringLiteral("Segoe UI")));
    font.setPixelSize(16);
    MainFrm->setFont(font);
    MainFrm->setWordWrap(true);
    QPalette colours = MainFrm->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    MainFrm->setPalette(colours);
    MainFrm->setGeometry(10, 0, kClientWidth - 20, kHeadHeight);
    Line1 = new TLine(this);
    Line1->setGeometry(4, kHeadHeight, kClientWidth - 8, kLineHeight);
    ltDownload = new QWidget(this);
    const int top = kHeadHeight + kLineHeight + 12;
    ltDownload->setGeometry(16, top, kClientWidth - 32, kClientHeight - top - 20);
    AppAlias = new TPathAlias(this);
    if (UpdateKeyIsDemo()) {
        // Anyone can sign with the demo key, so the window and the log say it is the one trusted.
        lbDemoKey = new QLabel(DemoKeyNotice, this);
        QFont small(MapFontFamily(QStringLiteral("Segoe UI")));
        small.setPixelSize(11);
        lbDemoKey->setFont(small);
        lbDemoKey->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette notice = lbDemoKey->palette();
        notice.setColor(QPalette::WindowText, theme::SkyInk.Q());
        lbDemoKey->setPalette(notice);
        lbDemoKey->setGeometry(16, kClientHeight - 18, kClientWidth - 32, 16);
        qWarning().noquote() << QStringLiteral("Updates are checked with the demo key of content/updates, whose private half is public");
    }

    Timer1.SetEnabled(false);
    Timer1.SetInterval(1000);
    Timer1.OnTimer = [this] { Timer1Timer(); };
    FormCreate(arguments);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(const QStringList& arguments)
{
    FDownload = new Updater::TDownloadManager(ltDownload);
    FDownload->setGeometry(ltDownload->rect());
    FDownload->SetTextColor(theme::SkyInk.Q());
    FDownload->SetEnableCancel(false);
    FDownload->AutoUnzip = true;
    FDownload->SetPathAlias(AppAlias);
    FDownload->OnDownloadFinish = [this](QObject*) { DownloadFinished(); };
    if (arguments.size() < 2 || !IsArchiveName(arguments[1])) {
        Terminate();
        return;
    }
    FDownloadFilename = arguments[1];
    Timer1.SetEnabled(true);
}

QString TForm1::ProgramFolder() const
{
    return QDir::cleanPath(AppAlias->GetFullPath(QStringLiteral("..")));
}

void TForm1::Timer1Timer()
{
    Timer1.SetEnabled(false);
    FDownload->InstallFolder = ProgramFolder();
    FDownload->DownloadFile(FDownloadFilename, QStringLiteral("Đang tải bản cập nhật . . ."));
}

void TForm1::DownloadFinished()
{
    if (!FDownload->Success())
        return;
    const QString program = ProgramFolder() + u'/' + LearningProgramName;
    // Maximised by the program itself; no arguments, as ever. An update that leaves no program
    // that starts is not passed over in silence.
    if (QProcess::startDetached(program, {}))
        return Terminate();
    FDownload->ShowDownloadError(StartProgramErrorMessage, TError { TReadError::Io, 0, QStringLiteral("%1 does not start").arg(program) });
}

void TForm1::Terminate()
{
    FTerminated = true;
    if (OnTerminate)
        OnTerminate();
    else
        QCoreApplication::quit();
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), theme::updater::WindowGround.Q());
}
