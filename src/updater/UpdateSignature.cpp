#include "updater/UpdateSignature.h"

#include "foundation/ByteStream.h"
#include "updater/UpdateKey.h"

#include <QFile>

#include <openssl/evp.h>

#include <cstring>
#include <limits>
#include <memory>

// The signature file:
//
//   offset  size  field
//        0     8  magic "KYVUSIG2"
//        8     8  size of the archive in bytes (u64)
//       16    32  SHA-256 of the archive
//       48     6  version of the archive: major, minor, patch (u16 each)
//       54     6  version it replaces, the same way
//       60     1  length of the archive's name in bytes, 1 ... 64
//       61    64  the name in UTF-8, zeros after it
//      125    64  Ed25519 signature of bytes 0 ... 124
//
// All numbers little-endian. The older form, magic "KYVUSIG1" and 112 bytes, signed only the size
// and digest, so any archive once signed would pass under any name; it is refused by its magic,
// before any other check, with a message that says the archive must be signed again.

namespace {

constexpr char kMagic[8] = { 'K', 'Y', 'V', 'U', 'S', 'I', 'G', '2' };
constexpr char kOlderMagic[8] = { 'K', 'Y', 'V', 'U', 'S', 'I', 'G', '1' };
constexpr qsizetype kSignedSize = 125;
constexpr qsizetype kSignatureSize = 64;
static_assert(kSignedSize + kSignatureSize == UpdateSignatureSize);
static_assert(8 + 8 + 32 + 6 + 6 + 1 + UpdateNameMax == kSignedSize);
// Large reads: hashing is bound by the memory bandwidth, not the calls.
constexpr qint64 kReadPiece = 1 << 20;

struct TDigestContextFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct TKeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using TDigestContext = std::unique_ptr<EVP_MD_CTX, TDigestContextFree>;

TError Refuse(std::int64_t offset, const QString& text)
{
    return TError { TReadError::Refused, offset, text };
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

TUpdateKey UpdatePublicKey()
{
    // The build has checked that the text is 64 hex digits.
    TUpdateKey key {};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = std::byte(HexDigit(UpdatePublicKeyHex[2 * i]) << 4 | HexDigit(UpdatePublicKeyHex[2 * i + 1]));
    return key;
}

bool UpdateKeyIsDemo()
{
    return UpdatePublicKeyIsDemo;
}

Result<TArchiveDigest> DigestOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return TError { TReadError::Io, 0, QStringLiteral("%1: %2").arg(path, file.errorString()) };
    TDigestContext context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return TError { TReadError::Io, 0, QStringLiteral("SHA-256 is not available") };
    QByteArray piece(kReadPiece, Qt::Uninitialized);
    TArchiveDigest digest;
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            return TError { TReadError::Io, digest.Size, QStringLiteral("%1: %2").arg(path, file.errorString()) };
        if (n == 0)
            break;
        EVP_DigestUpdate(context.get(), piece.constData(), std::size_t(n));
        digest.Size += n;
    }
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(digest.Sha256.data()), &length) != 1
        || length != digest.Sha256.size())
        return TError { TReadError::Io, 0, QStringLiteral("SHA-256 failed") };
    return digest;
}

QByteArray SignedPart(const TArchiveDigest& digest, const TUpdateRelease& release)
{
    const QByteArray name = release.Name.toUtf8();
    if (name.isEmpty() || name.size() > UpdateNameMax || name.contains('\0'))
        return {};
    TByteWriter w;
    w.bytes(kMagic, sizeof kMagic);
    w.u64(std::uint64_t(digest.Size));
    w.bytes(digest.Sha256.data(), digest.Sha256.size());
    for (const TProgramVersion& v : { release.Version, release.Replaces })
        for (const int part : { v.Major, v.Minor, v.Patch }) {
            if (part < 0 || part > 0xFFFF)
                return {};
            w.u16(std::uint16_t(part));
        }
    w.u8(std::uint8_t(name.size()));
    w.bytes(name + QByteArray(UpdateNameMax - name.size(), '\0'));
    return w.take();
}

QByteArray UpdateSignatureFile(const TArchiveDigest& digest, const TUpdateRelease& release, QByteArrayView signature)
{
    const QByteArray part = SignedPart(digest, release);
    return part.isEmpty() ? QByteArray() : part + signature.toByteArray();
}

Result<TSignedUpdate> ReadUpdateSignature(QByteArrayView file, const TUpdateKey& key)
{
    if (file.size() >= qsizetype(sizeof kOlderMagic) && std::memcmp(file.data(), kOlderMagic, sizeof kOlderMagic) == 0)
        return TError { TReadError::BadMagic, 0,
            QStringLiteral("a signature of the older form, which names no archive and no version: the archive must be signed again") };
    // A server's error page, or a file cut short, is no signature of any length.
    if (file.size() != UpdateSignatureSize)
        return Refuse(file.size(), QStringLiteral("a signature file of %1 bytes, not %2").arg(file.size()).arg(UpdateSignatureSize));
    if (std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
        return TError { TReadError::BadMagic, 0, QStringLiteral("not an update signature") };
    std::unique_ptr<EVP_PKEY, TKeyFree> publicKey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
        reinterpret_cast<const unsigned char*>(key.data()), key.size()));
    TDigestContext context(EVP_MD_CTX_new());
    // Ed25519 hashes the message itself: no digest is named.
    if (!publicKey || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1)
        return TError { TReadError::Io, 0, QStringLiteral("Ed25519 is not available") };
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    if (EVP_DigestVerify(context.get(), bytes + kSignedSize, kSignatureSize, bytes, kSignedSize) != 1)
        return Refuse(kSignedSize, QStringLiteral("the signature does not match the maker's key"));
    TByteReader r(std::span(reinterpret_cast<const std::byte*>(file.data()), std::size_t(kSignedSize)));
    r.skip(sizeof kMagic);
    TSignedUpdate out;
    const std::uint64_t size = r.u64();
    if (size > std::uint64_t(std::numeric_limits<qint64>::max()))
        return TError { TReadError::BadHeader, 8, QStringLiteral("an archive size of %1 bytes").arg(size) };
    out.Digest.Size = qint64(size);
    r.bytes(out.Digest.Sha256.data(), out.Digest.Sha256.size());
    for (TProgramVersion* v : { &out.Release.Version, &out.Release.Replaces }) {
        v->Major = r.u16();
        v->Minor = r.u16();
        v->Patch = r.u16();
    }
    const qsizetype length = r.u8();
    QByteArray name(UpdateNameMax, '\0');
    r.bytes(name.data(), std::size_t(name.size()));
    // Even a signed name is held to one spelling, so that no two files name one release.
    if (length == 0 || length > UpdateNameMax || name.left(length).contains('\0')
        || name.mid(length) != QByteArray(UpdateNameMax - length, '\0'))
        return TError { TReadError::BadHeader, 60, QStringLiteral("a signed name of %1 bytes that does not fit its field").arg(length) };
    name.truncate(length);
    out.Release.Name = QString::fromUtf8(name);
    if (out.Release.Name.toUtf8() != name)
        return TError { TReadError::BadHeader, 61, QStringLiteral("a signed name that is not UTF-8") };
    return out;
}

Result<TSignedUpdate> CheckUpdateSignature(QByteArrayView file, const TUpdateKey& key, const TUpdateRequest& asked)
{
    Result<TSignedUpdate> signedFor = ReadUpdateSignature(file, key);
    if (!signedFor)
        return signedFor;
    const TUpdateRelease& r = signedFor->Release;
    // The server's names, like the command line's extension, are not told apart by case.
    if (r.Name.compare(asked.Name, Qt::CaseInsensitive) != 0)
        return Refuse(61, QStringLiteral("the signature is for %1, not %2").arg(r.Name, asked.Name));
    if (r.Version <= asked.Installed)
        return Refuse(48, QStringLiteral("%1 is version %2, not newer than the installed %3")
                              .arg(r.Name, VersionText(r.Version), VersionText(asked.Installed)));
    if (asked.Installed < r.Replaces)
        return Refuse(54, QStringLiteral("%1 replaces version %2 or newer, not the installed %3")
                              .arg(r.Name, VersionText(r.Replaces), VersionText(asked.Installed)));
    return signedFor;
}

Result<TArchiveDigest> VerifyUpdateArchive(const QString& archivePath, QByteArrayView signatureFile, const TUpdateKey& key,
    const TUpdateRequest& asked)
{
    const TSignedUpdate signedUpdate = KY_TRY(CheckUpdateSignature(signatureFile, key, asked));
    const TArchiveDigest* signedFor = &signedUpdate.Digest;
    const qint64 size = QFile(archivePath).size();
    if (size != signedFor->Size)
        return Refuse(size, QStringLiteral("%1: %2 bytes where the signature says %3").arg(archivePath).arg(size).arg(signedFor->Size));
    const TArchiveDigest actual = KY_TRY(DigestOfFile(archivePath));
    // The size again: the file may have changed between the two looks.
    if (actual != *signedFor)
        return Refuse(0, QStringLiteral("%1: the SHA-256 differs from the signed one").arg(archivePath));
    return actual;
}

QString VersionText(const TProgramVersion& v)
{
    return QStringLiteral("%1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Patch);
}
