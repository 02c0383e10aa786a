#include "platform/ui/PlatformExtensionsLinux.h"

#include "platform/FontMapping.h"
#include "platform/Processes.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The layout box the text is measured in; a line that runs past it is measured whole.
constexpr qreal LayoutSize = 1000;

// Qt names a family that several foundries provide "Family [Foundry]", once per foundry; the
// callers look families up by their plain names, and the entries, now equal and one after
// another, fold into one.
QString PlainFamilyName(const QString& family)
{
    const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
    if (open <= 0 || !family.endsWith(u']'))
        return family;
    return family.left(open);
}

template <typename Filter>
void AppendFamilies(QStringList& list, Filter keep)
{
    const QLocale locale = QLocale::system();
    bool haveLast = !list.isEmpty();
    QString lastFolded = haveLast ? locale.toLower(list.last()) : QString();
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family) || !keep(family))
            continue;
        const QString name = PlainFamilyName(family);
        QString folded = locale.toLower(name);
        if (haveLast && folded == lastFolded)
            continue;
        list.append(name);
        lastFolded = std::move(folded);
        haveLast = true;
    }
}

// The file name of the process's executable. Kernel threads and zombies run none and get no name;
// a process whose executable may not be looked at (another user's) gets the kernel's short
// command name (that file name cut to 15 characters).
QString ExecutableName(const std::filesystem::path& processFolder)
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink(processFolder / "exe", error);
    if (!error && exe.has_filename()) {
        QString name = QFile::decodeName(exe.filename().c_str());
        // An executable replaced or removed while it runs keeps its name with this mark.
        const QLatin1StringView deleted(" (deleted)");
        if (name.endsWith(deleted))
            name.chop(deleted.size());
        return name;
    }
    if (error != std::errc::permission_denied)
        return {};
    // To another user, kernel threads hide their link too; unlike processes they have no command
    // line.
    QFile cmdline(QFile::decodeName((processFolder / "cmdline").c_str()));
    if (!cmdline.open(QIODevice::ReadOnly) || cmdline.read(1).isEmpty())
        return {};
    QFile comm(QFile::decodeName((processFolder / "comm").c_str()));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = comm.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    return QFile::decodeName(line);
}

} // namespace

void TPlatformExtensionsLinux::GetSystemFonts(QStringList& FontList) const
{
    AppendFamilies(FontList, [](const QString&) { return true; });
}

void TPlatformExtensionsLinux::GetFixFonts(QStringList& FontList) const
{
    AppendFamilies(FontList,
        [](const QString& family) { return QFontDatabase::isFixedPitch(family); });
}

void TPlatformExtensionsLinux::GetRunningAplications(QStringList& Applist) const
{
    for (const std::filesystem::path& folder : ProcessFolders()) {
        // A process that ended since the folder was listed has no name left and is not listed.
        const QString name = ExecutableName(folder);
        if (!name.isEmpty())
            Applist.append(name);
    }
}

void TPlatformExtensionsLinux::GetTextMetrics(const QString& Text, const QFont& Font,
    QRectF& TextRect, float& Ascent, float& Descent, float& CapHeight, float& XHeight) const
{
    if (Text.isEmpty())
        return;
    QFont font = Font;
    QStringList families = font.families();
    for (QString& family : families)
        family = MapFontFamily(family);
    if (!families.isEmpty())
        font.setFamilies(families);

    QTextLayout layout(Text, font);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(LayoutSize);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (!line.isValid())
        return;
    // The advance keeps trailing spaces, so a measured text can be followed by the next one.
    TextRect = QRectF(0, 0, line.horizontalAdvance(), line.height());

    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return;
    const qreal ascent = raw.ascent();
    const qreal descent = raw.descent();
    // The "cap height" is the em box above the baseline (the ascent less the internal leading),
    // not the font's drawn capitals; the x-height is a fixed share of it.
    const qreal internalLeading = ascent + descent - raw.pixelSize();
    const qreal capHeight = ascent - internalLeading;
    Ascent = float(ascent);
    Descent = float(descent);
    CapHeight = float(capHeight);
    XHeight = float(capHeight * 0.7);
}

bool TPlatformExtensionsLinux::ShellOpen(const QString& Url) const
{
    const QUrl url = ShellOpenUrl(Url);
    if (url.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // The desktop's handler gets the encoded URL as one argument; no shell reads it.
    return QDesktopServices::openUrl(url);
}

QUrl ShellOpenUrl(const QString& Url)
{
    if (Url.isEmpty())
        return {};
    const QFileInfo file(Url);
    if (file.exists())
        return QUrl::fromLocalFile(file.absoluteFilePath());
    const QUrl url(Url, QUrl::TolerantMode);
    // A one-letter scheme is a Windows drive ("C:\..."), which names no file here.
    if (!url.isValid() || url.scheme().size() < 2)
        return {};
    if (url.isLocalFile())
        return QFileInfo::exists(url.toLocalFile()) ? url : QUrl();
    return url;
}
