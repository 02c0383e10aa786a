#pragma once
// The signature file "<archive>.sig" that vouches for an update archive: the maker's Ed25519
// signature over the archive's size and SHA-256. An archive comes over plain HTTP, so nothing of
// it is opened before its size and digest match a signature made with the built-in key.

#include "foundation/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>

// What a signature vouches for.
struct TArchiveDigest {
    qint64 Size { 0 };
    std::array<std::byte, 32> Sha256 {};
    bool operator==(const TArchiveDigest&) const = default;
};

using TUpdateKey = std::array<std::byte, 32>;

inline constexpr qsizetype UpdateSignatureSize = 112;

// The key of this build (KY_UPDATE_PUBLIC_KEY).
TUpdateKey UpdatePublicKey();

// The size and SHA-256 of the file at path, read once from start to end.
[[nodiscard]] Result<TArchiveDigest> DigestOfFile(const QString& path);

// The part of a signature file that the maker signs: the magic, the size and the digest.
QByteArray SignedPart(const TArchiveDigest& digest);
// A whole signature file: the signed part followed by the 64-byte signature over it.
QByteArray UpdateSignatureFile(const TArchiveDigest& digest, QByteArrayView signature);

// What a signature file vouches for, once its length, magic and signature check with key.
[[nodiscard]] Result<TArchiveDigest> ReadUpdateSignature(QByteArrayView file, const TUpdateKey& key);

// The archive's digest when it is the one that the signature file vouches for; a wrong size is
// found before the archive is read.
[[nodiscard]] Result<TArchiveDigest> VerifyUpdateArchive(const QString& archivePath, QByteArrayView signatureFile,
    const TUpdateKey& key);
