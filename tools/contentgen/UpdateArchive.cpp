/*
 * Packs a folder of files into a zip and writes a signature file beside it. The zip is closed
 * first, then the digest is taken from the file on disk, joined with the release's name and
 * versions, and signed with an Ed25519 key read from a PEM file. The same digest and release go
 * into the signature file. The steps can't be reordered, as each needs the result of the one
 * before.
 */
#include "UpdateArchive.h"

#include "updater/UpdateSignature.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// 2024-01-01 00:00 UTC: the same sources give the same archive, and so the same signature.
constexpr time_t kEntryTime = 1704067200;

bool WriteZip(const QString& folder, const QString& path, QString& error)
{
    const QDir root(QDir(folder).absolutePath());
    QStringList names;
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << root.relativeFilePath(it.next());
    // The iterator returns files in no set order; sorting fixes the order of the entries.
    names.sort();
    // libzip leaves no file behind for an archive without entries, so an empty folder is refused
    // here with a clear message.
    if (names.isEmpty()) {
        error = QStringLiteral("%1 holds no files").arg(folder);
        return false;
    }
    int code = 0;
    // ZIP_TRUNCATE drops the entries of an archive left by an earlier run, so files since removed
    // from the folder don't linger.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        error = QStringLiteral("cannot create %1").arg(path);
        return false;
    }
    for (const QString& name : names) {
        QFile file(root.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            zip_discard(z);
            error = QStringLiteral("cannot read %1").arg(file.fileName());
            return false;
        }
        const QByteArray data = file.readAll();
        // libzip reads the source when the archive is closed, so it owns a copy.
        void* copy = std::malloc(std::size_t(std::max<qsizetype>(data.size(), 1)));
        std::memcpy(copy, data.constData(), std::size_t(data.size()));
        // The final 1 makes libzip free the buffer. The size passed is the file's own, so an empty
        // file becomes an entry of 0 bytes although one byte was allocated.
        zip_source_t* source = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
        const zip_int64_t index = source ? zip_file_add(z, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        // A successful add hands the source over to the archive; after a failed one it still
        // belongs to the caller and has to be freed here.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(z);
            error = QStringLiteral("cannot add %1 to %2").arg(name, path);
            return false;
        }
        zip_file_set_mtime(z, zip_uint64_t(index), kEntryTime, 0);
    }
    // The entries are compressed and written in this call. When it fails the archive stays open,
    // so its error text is read before zip_discard frees it.
    if (zip_close(z) != 0) {
        error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromUtf8(zip_strerror(z)));
        zip_discard(z);
        return false;
    }
    return true;
}

struct TKeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct TContextFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// The Ed25519 signature of message with the PEM private key at keyPath; empty on failure.
QByteArray Sign(const QString& keyPath, const QByteArray& message)
{
    QFile file(keyPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pem = file.readAll();
    // The BIO reads pem in place without a copy, so pem must outlive it; being declared earlier,
    // it is destroyed later.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, TKeyFree> key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    std::unique_ptr<EVP_MD_CTX, TContextFree> context(EVP_MD_CTX_new());
    // The digest argument is null because Ed25519 does its own hashing. For the same reason the
    // message is signed in one call, not fed in pieces.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    QByteArray signature(64, '\0');
    // Goes in as the buffer's capacity and comes back as the bytes written; a result other than 64
    // is treated as a failure.
    std::size_t length = std::size_t(signature.size());
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
            reinterpret_cast<const unsigned char*>(message.constData()), std::size_t(message.size())) != 1
        || length != 64)
        return {};
    return signature;
}

} // namespace

TUpdateRelease DemoUpdateRelease()
{
    // One patch above the build: newer than the program, while the server's version file, which
    // names the major and minor version only, offers no update of its own accord.
    const TProgramVersion build = ProgramVersion();
    // A build 3.1.4 gives 3.1.5 as the new version and 3.1.4 as the one replaced. The name must
    // match the archive's file name in WriteUpdateArchive.
    return { QStringLiteral("64bit.zip"), { build.Major, build.Minor, build.Patch + 1 }, build };
}

bool WriteUpdateArchive(const QString& source, const QString& server, QStringList& made, QString& error)
{
    const QString folder = server + QStringLiteral("/OrvApps/Kyvel/Updates");
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const QString archive = folder + QStringLiteral("/64bit.zip");
    if (!WriteZip(source + QStringLiteral("/updates/64bit"), archive, error))
        return false;
    const TUpdateRelease release = DemoUpdateRelease();
    const Result<TArchiveDigest> digest = DigestOfFile(archive);
    const QByteArray signature = digest ? Sign(source + QStringLiteral("/updates/test-update-key.pem"), SignedPart(*digest, release)) : QByteArray();
    // A failed digest also ends up as an empty signature, so past this check *digest holds a
    // value.
    if (signature.isEmpty()) {
        error = QStringLiteral("cannot sign %1").arg(archive);
        return false;
    }
    QFile sig(archive + QStringLiteral(".sig"));
    const QByteArray bytes = UpdateSignatureFile(*digest, release, signature);
    // QFile buffers its writes, so a full disk may show up only at the flush.
    if (!sig.open(QIODevice::WriteOnly | QIODevice::Truncate) || sig.write(bytes) != bytes.size() || !sig.flush()) {
        error = QStringLiteral("cannot write %1").arg(sig.fileName());
        return false;
    }
    made << archive << sig.fileName();
    return true;
}
