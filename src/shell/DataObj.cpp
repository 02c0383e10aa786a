#include "shell/DataObj.h"

#include "controls/DEXImage.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "imaging/DibObject.h"
#include "imaging/MemoTexts.h"
#include "imaging/OrvResourceFile.h"
#include "platform/DiskSpace.h"
#include "platform/FontMapping.h"
#include "platform/ui/PlatformExtensions.h"
#include "platform/ui/PrivateFonts.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/transfer/DownloadFiles.h"
#include "shell/VersionInfo.h"
#include "shell/WebQueryThread.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cmath>

namespace {

TKyDataObj* Instance = nullptr;

struct TFontFamilyFiles {
    const char16_t* Family;
    const char16_t* Files[4];
};

// The program's own families and their files in the data folder, in the order they are added.
constexpr TFontFamilyFiles kFontFiles[] = {
    { u"MyriadProCond", { u"Fonts\\MyriadC.ttf", u"Fonts\\MyriadCB.ttf", u"Fonts\\MyriadCI.ttf", u"Fonts\\MyriadCBI.ttf" } },
    { u"Merriweather",
        { u"Fonts\\Merriweather-Regular.ttf", u"Fonts\\Merriweather-Bold.ttf", u"Fonts\\Merriweather-Italic.ttf",
            u"Fonts\\Merriweather-BoldItalic.ttf" } },
    { u"Seravek", { u"Fonts\\Seravek.ttf", u"Fonts\\Seravek-Bold.ttf", u"Fonts\\Seravek-Italic.ttf", u"Fonts\\Seravek-BoldItalic.ttf" } },
};

const QString kSpaceMessage = QStringLiteral(
    "Đĩa còn quá ít chỗ trống. Bạn hãy xóa bớt một số dữ liệu không cần thiết trước khi tải.");

TPathAlias* NewAlias(QObject* owner, const QString& folder, const QString& subPath)
{
    auto* alias = new TPathAlias(owner);
    if (!folder.isEmpty())
        alias->SetPath(folder);
    alias->setSubPath(subPath);
    return alias;
}

TODFObj* NewTable(QObject* owner, TPathAlias* alias, const QString& file)
{
    auto* table = new TODFObj(owner);
    table->SetAlias(alias);
    table->SetFilename(file);
    return table;
}

TDEXImage* NewIcons(QObject* owner)
{
    auto* icons = new TDEXImage(owner);
    icons->SetScale(2);
    return icons;
}

void LoadIcon(TDEXImage* icons, TOrvResourceFile& pack, int id)
{
    const std::unique_ptr<TDibObject> dib = pack.GetDibObject(id);
    icons->AssignDib(dib.get());
}

} // namespace

TKyDataObj::TKyDataObj(QObject* owner, const QString& programFolder)
    : QObject(owner)
{
    const QString folder = programFolder.isEmpty() ? TPathAlias::GetDefaultPath() : programFolder;
    DataAlias = NewAlias(this, folder, QStringLiteral("Data"));
    BookAlias = NewAlias(this, folder, QStringLiteral("Books"));
    UserAlias = NewAlias(this, folder, QStringLiteral("User"));
    DialogAlias = NewAlias(this, folder, QStringLiteral("Dialogs"));
    ListeningAlias = NewAlias(this, folder, QStringLiteral("Listenings"));
    AppAlias = NewAlias(this, folder, QString());
    odfVEDic = NewTable(this, AppAlias, QStringLiteral("VEDic.oda"));
    odfSynAnts = NewTable(this, AppAlias, QStringLiteral("SynAnts.oda"));
    odfUsage = NewTable(this, AppAlias, QStringLiteral("Usage.oda"));
    odfPrefix = NewTable(this, AppAlias, QStringLiteral("Prefixes.oda"));
    odfSuffix = NewTable(this, AppAlias, QStringLiteral("Suffixes.oda"));
    dexSearch = NewIcons(this);
    dexGo = NewIcons(this);
    dexBack = NewIcons(this);
    dexDicSound = NewIcons(this);
    odfHelp = NewTable(this, AppAlias, QStringLiteral("KyvHelp.oda"));
    odfInstructions = NewTable(this, AppAlias, QStringLiteral("Instructions.oda"));
    odfKeywords = NewTable(this, AppAlias, QStringLiteral("Keywords.oda"));
    odfPhrases = NewTable(this, AppAlias, QStringLiteral("Phrases.oda"));
    dexSwitch = NewIcons(this);
    odfTips = NewTable(this, AppAlias, QStringLiteral("Tips.oda"));

    // DataModuleCreate.
    ConfigFilename = DataAlias->Path() + QStringLiteral("KYVARNEL.ini");
    AppAlias->setSubPath(QStringLiteral("Data"));
    QDir().mkdir(DataAlias->Folder());
    // What a killed download, save or unpack left in the program's folders goes now.
    for (const TPathAlias* alias : { DataAlias, BookAlias, UserAlias, DialogAlias, ListeningAlias })
        ClearDownloadLeftovers(alias->Folder());
    AppVersionChecked = false;
    HasNewVersion = false;
    Instance = this;
}

TKyDataObj::~TKyDataObj()
{
    if (FQuery) {
        FQuery->OnTerminate = nullptr;
        FQuery->wait();
    }
    RemoveFonts();
    if (Instance == this)
        Instance = nullptr;
}

TKyDataObj* KyDataObj()
{
    return Instance;
}

void TKyDataObj::Setup()
{
    InstallFonts();
    LoadIcons();
    FRecentTip = ReadConfigInt(ConfigFilename, QStringLiteral("RecentTip"), 0);
    BuildTipOrder();
}

void TKyDataObj::InstallFonts()
{
    QStringList families;
    GlobalPlatformExtensions().GetSystemFonts(families);
    InstallFonts(families);
}

void TKyDataObj::InstallFonts(const QStringList& systemFamilies)
{
    // The data folder's files carry the free families that stand in for the program's own, so
    // the list is asked for those.
    for (const TFontFamilyFiles& family : kFontFiles) {
        const QString name = MapFontFamily(QStringView(family.Family));
        if (systemFamilies.contains(name, Qt::CaseInsensitive))
            continue;
        for (const char16_t* file : family.Files)
            AddPrivateFont(AppAlias->GetFullPath(QString::fromUtf16(file)));
    }
}

void TKyDataObj::RemoveFonts()
{
    for (const TFontFamilyFiles& family : kFontFiles) {
        for (const char16_t* file : family.Files)
            RemovePrivateFont(AppAlias->GetFullPath(QString::fromUtf16(file)));
    }
}

void TKyDataObj::LoadIcons()
{
    const std::unique_ptr<TOrvResourceFile> pack = OpenResourceFile();
    LoadIcon(dexSearch, *pack, 13);
    LoadIcon(dexGo, *pack, 14);
    LoadIcon(dexBack, *pack, 15);
    LoadIcon(dexDicSound, *pack, 16);
    LoadIcon(dexSwitch, *pack, 332);
}

QString TKyDataObj::GetGUIFilename() const
{
    return AppAlias->GetFullPath(QStringLiteral("KyGUI.rsf"));
}

std::unique_ptr<TOrvResourceFile> TKyDataObj::OpenResourceFile() const
{
    return std::make_unique<TOrvResourceFile>(GetGUIFilename());
}

void TKyDataObj::BuildTipOrder()
{
    odfTips->SetActive(true);
    const int count = odfTips->Active() ? int(odfTips->ODF()->Reccount()) : 0;
    FQuickTipsList.clear();
    for (int i = 1; i <= count; ++i) {
        if (i != FRecentTip)
            FQuickTipsList += IntToStrZeroPad(i, 3) + u',';
    }
    odfTips->SetActive(false);
}

QString TKyDataObj::GetTip()
{
    if (FQuickTipsList.isEmpty())
        BuildTipOrder();
    const qsizetype n = FQuickTipsList.size() / 4;
    if (n == 0)
        return {};
    const qsizetype c = qsizetype(QRandomGenerator::global()->bounded(quint32(n)));
    const int recno = FQuickTipsList.mid(4 * c, 3).toInt();
    FQuickTipsList.remove(4 * c, 4);
    odfTips->SetActive(true);
    const QString tip = ReadMemoUnicodeText(odfTips, recno, QStringLiteral("Content"));
    odfTips->SetActive(false);
    FRecentTip = recno;
    WriteConfigInt(ConfigFilename, QStringLiteral("RecentTip"), recno);
    return tip;
}

void TKyDataObj::CheckNewVersion()
{
    if (AppVersionChecked || FQuery)
        return;
    // The connection test runs on the query's thread, so an unreachable host never holds up the
    // window; offline, the timer is asked for another tick.
    auto* query = TWebQueryThread::ForServerFile(QStringLiteral("WindowsAppVersion.inf"));
    query->OnTerminate = [this](TWebQueryThread& sender) {
        FQuery = nullptr;
        if (sender.FOffline) {
            if (OnPrepareCheckingNewVersion)
                OnPrepareCheckingNewVersion();
            return;
        }
        VersionInfoReceived(sender.FResult);
    };
    FQuery = query;
    query->start();
}

void TKyDataObj::VersionInfoReceived(const QString& AText)
{
    VersionInfoReceived(AText, GetExeVersionNumber());
}

void TKyDataObj::VersionInfoReceived(const QString& AText, int AExeVersion)
{
    HasNewVersion = false;
    const QString arch = QSysInfo::currentCpuArchitecture();
    const TVersionInfo info = ReadVersionInfo(AText, arch == u"x86_64" || arch == u"arm64");
    if (!info.Checked)
        return; // the timer stays off: no check for the rest of the run
    AppVersionChecked = true;
    if (!info.Offered)
        return;
    HasNewVersion = AExeVersion < info.Version;
    NewUpdateDownloadFile = info.Archive;
    if (OnPrepareCheckingNewVersion)
        OnPrepareCheckingNewVersion();
}

bool TKyDataObj::CheckAvailableSpaces(float AMB)
{
    const qint64 needed = std::llround(double(AMB) * 1048576.0);
    const qint64 free = DiskFree ? DiskFree(DataAlias->Folder()) : GetDiskFreeOfPath(DataAlias->Folder());
    if (free >= 2 * needed)
        return true;
    if (OnShowInfoMessage)
        OnShowInfoMessage(kSpaceMessage);
    return false;
}

void RegisterSystemFontService()
{
    QFont font(MapFontFamily(u"Segoe UI"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

bool IsSafeUpdateArchiveName(const QString& name)
{
    return IsPlainName(name) && name.endsWith(u".zip");
}
