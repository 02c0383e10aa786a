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
//        0     8  magic "KYVUSIG1"
//        8     8  size of the archive in bytes (u64)
//       16    32  SHA-256 of the archive
//       48    64  Ed25519 signature of bytes 0 ... 47

namespace {

constexpr char kMagic[8] = { 'K', 'Y', 'V', 'U', 'S', 'I', 'G', '1' };
constexpr qsizetype kSignedSize = 48;
constexpr qsizetype kSignatureSize = 64;
static_assert(kSignedSize + kSignatureSize == UpdateSignatureSize);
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

QByteArray SignedPart(const TArchiveDigest& digest)
{
    TByteWriter w;
    w.bytes(kMagic, sizeof kMagic);
    w.u64(std::uint64_t(digest.Size));
    w.bytes(digest.Sha256.data(), digest.Sha256.size());
    return w.take();
}

QByteArray UpdateSignatureFile(const TArchiveDigest& digest, QByteArrayView signature)
{
    return SignedPart(digest) + signature.toByteArray();
}

Result<TArchiveDigest> ReadUpdateSignature(QByteArrayView file, const TUpdateKey& key)
{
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
    TArchiveDigest digest;
    const std::uint64_t size = r.u64();
    if (size > std::uint64_t(std::numeric_limits<qint64>::max()))
        return TError { TReadError::BadHeader, 8, QStringLiteral("an archive size of %1 bytes").arg(size) };
    digest.Size = qint64(size);
    r.bytes(digest.Sha256.data(), digest.Sha256.size());
    return digest;
}

Result<TArchiveDigest> VerifyUpdateArchive(const QString& archivePath, QByteArrayView signatureFile, const TUpdateKey& key)
{
    const Result<TArchiveDigest> signedFor = ReadUpdateSignature(signatureFile, key);
    if (!signedFor)
        return signedFor.error();
    const qint64 size = QFile(archivePath).size();
    if (size != signedFor->Size)
        return Refuse(size, QStringLiteral("%1: %2 bytes where the signature says %3").arg(archivePath).arg(size).arg(signedFor->Size));
    const Result<TArchiveDigest> actual = DigestOfFile(archivePath);
    if (!actual)
        return actual.error();
    // The size again: the file may have changed between the two looks.
    if (*actual != *signedFor)
        return Refuse(0, QStringLiteral("%1: the SHA-256 differs from the signed one").arg(archivePath));
    return actual;
}
