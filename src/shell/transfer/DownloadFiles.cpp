/*
 * Tests a downloaded file by the kind its name promises, and names and clears the partial files of
 * downloads. CheckDownloadedFile opens path but chooses the test from name, so a file can be
 * tested while it still lies under its temporary name. The built-in kinds come first, then the
 * caller's own, and the unknown policy decides what is left.
 */
#include "shell/transfer/DownloadFiles.h"

#include "foundation/ODFFile.h"
#include "imaging/BitmapCodecs.h"
#include "imaging/DibObject.h"
#include "platform/FileStream.h"
#include "platform/SaveFile.h"
#include "platform/Zip.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SoundSource.h"
#include "shell/transfer/ZipUnpack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// Pictures are checked in memory; the illustrations come as tables, not as one picture.
constexpr qint64 kMaxPictureBytes = 64 << 20;

Result<void> Refused(const QString& name, const QString& why)
{
    return Result<void>::Fail(TReadError::Refused, 0, QStringLiteral("%1: %2").arg(name, why));
}

Result<void> CheckTable(const QString& path, const QString& name)
{
    const std::unique_ptr<TODFFile> table = TODFFile::Create(path, odfReadOnly);
    // A table without its memo file (-2) is still a table; the memo file comes on its own.
    if (table->State() == -1)
        return Refused(name, QStringLiteral("not a table (%1)").arg(table->LastError().Text));
    return {};
}

// Passes once the archive opens; no entry is extracted here.
Result<void> CheckZip(const QString& path, const QString& name)
{
    TZipFile zip;
    if (const Result<void> opened = zip.Open(path); !opened)
        return Refused(name, QStringLiteral("not a zip archive (%1)").arg(opened.error().Text));
    return {};
}

Result<void> CheckPicture(const QString& path, const QString& name, const QByteArray& format)
{
    QFile file(path);
    // The size is tested before readAll, so a larger file is never loaded whole. The limit is
    // 67108864 bytes, and a file of exactly that size still passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureBytes)
        return Refused(name, QStringLiteral("not a picture that can be read"));
    const QByteArray data = file.readAll();
    if (DecodeWholeImageData(std::as_bytes(std::span(data.constData(), std::size_t(data.size()))), format.constData()).isNull())
        return Refused(name, QStringLiteral("not a whole picture that decodes"));
    return {};
}

Result<void> CheckDex(const QString& path, const QString& name)
{
    TDibObject dib;
    if (!dib.LoadFromDEXFile(path))
        return Refused(name, QStringLiteral("not a DEX image"));
    return {};
}

Result<void> CheckSound(const QString& path, const QString& name)
{
    Result<std::unique_ptr<TSoundSource>> source = FileSoundSource(path);
    if (!source)
        return Refused(name, QStringLiteral("not a sound that decodes (%1)").arg(source.error().Text));
    // The source moves into the decoder here, so its own error had to be handled first. A file
    // that opens but gets no decoder is refused by this second test.
    if (const auto decoder = OpenSoundDecoder(std::move(source).value()); !decoder)
        return Refused(name, QStringLiteral("not a sound that decodes (%1)").arg(decoder.error().Text));
    return {};
}

QString SuffixOf(const QString& extension)
{
    // Own kinds may be given with or without the leading dot: .ABC and abc both become abc, which
    // matches the lower-case suffix they are compared with.
    return extension.startsWith(u'.') ? extension.mid(1).toLower() : extension.toLower();
}

} // namespace

Result<void> CheckDownloadedFile(const QString& path, const QString& name, EUnknownKind unknown,
    std::span<const TDownloadKind> own)
{
    // Only the part after the last dot counts: Unit.1.MP3 gives mp3 and goes to CheckSound.
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"oda" || suffix == u"odf")
        return CheckTable(path, name);
    if (suffix == u"zip")
        return CheckZip(path, name);
    if (suffix == u"jpg" || suffix == u"jpeg" || suffix == u"png" || suffix == u"bmp" || suffix == u"gif")
        return CheckPicture(path, name, suffix.toLatin1());
    if (suffix == u"dex")
        return CheckDex(path, name);
    if (suffix == u"mp3" || suffix == u"wav" || suffix == u"ogg")
        return CheckSound(path, name);
    // Reached only by suffixes not handled above, so an own check for zip would not run. The first
    // matching kind that has a check decides; one without a check is passed over.
    for (const TDownloadKind& kind : own)
        if (kind.Check && SuffixOf(kind.Extension) == suffix)
            return kind.Check(path);
    if (unknown == EUnknownKind::Accept)
        return {};
    return Refused(name, QStringLiteral("no check for files of this kind"));
}

QString DownloadName(const QString& name)
{
    // A dot before the last separator belongs to a folder name. So a/list.zip gives
    // a/list.download, while v1.2/list keeps its whole name and gives v1.2/list.download.
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype sep = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return (dot > sep ? name.left(dot) : name) + QStringLiteral(".download");
}

int ClearDownloadLeftovers(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return 0;
    int cleared = RecoverUnpacks(folder) + RemoveStaleSaveFiles(folder);
    // Lists this folder alone, not its subfolders, with hidden files included.
    const QStringList partial = QDir(folder).entryList({ QStringLiteral("*.download") }, QDir::Files | QDir::Hidden);
    for (const QString& name : partial) {
        const QString path = QDir(folder).filePath(name);
        // A running download holds its file locked; one that a kill ended does not.
        std::unique_ptr<TFileStream> probe = std::make_unique<TFileStream>(path, EFileOpen::Read, EFileShare::Exclusive);
        if (!probe->isOpen())
            continue;
        // The probe itself holds the file with exclusive sharing, so it must be closed before the
        // removal.
        probe.reset();
        cleared += RemoveFile(path);
    }
    return cleared;
}
