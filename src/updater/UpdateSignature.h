#pragma once
// The signature file "<archive>.sig" that vouches for an update archive: the maker's Ed25519
// signature over the archive's name, its version, the version it replaces, its size and its
// SHA-256. An archive comes over plain HTTP, so nothing of it is opened before it is the one the
// maker signed for the name asked for, newer than the installed program, and of the signed size
// and digest.

#include "foundation/Result.h"
#include "platform/Version.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>

// The size and SHA-256 of an archive.
struct TArchiveDigest {
    qint64 Size { 0 };
    std::array<std::byte, 32> Sha256 {};
    bool operator==(const TArchiveDigest&) const = default;
};

// What else a signature vouches for: the archive's name in the server's update folder, the
// version it installs and the version it is made to replace. Its files may be only what changed
// since Replaces, so it goes only over Replaces or newer.
struct TUpdateRelease {
    QString Name;
    TProgramVersion Version;
    TProgramVersion Replaces;
    bool operator==(const TUpdateRelease&) const = default;
};

struct TSignedUpdate {
    TArchiveDigest Digest;
    TUpdateRelease Release;
};

// What the updater asks for: the archive's name, and the program it goes over.
struct TUpdateRequest {
    QString Name;
    TProgramVersion Installed { ProgramVersion() };
};

using TUpdateKey = std::array<std::byte, 32>;

inline constexpr qsizetype UpdateSignatureSize = 189;
// A release name is at most this many bytes of UTF-8.
inline constexpr qsizetype UpdateNameMax = 64;

// The key of this build (KY_UPDATE_PUBLIC_KEY).
TUpdateKey UpdatePublicKey();
// Whether that key is the demo key, whose private half lies in the sources.
bool UpdateKeyIsDemo();

// The size and SHA-256 of the file at path, read once from start to end.
[[nodiscard]] Result<TArchiveDigest> DigestOfFile(const QString& path);

// The part of a signature file that the maker signs; empty when the release's name is empty,
// longer than UpdateNameMax or holds a NUL, or a version part is beyond 65535.
QByteArray SignedPart(const TArchiveDigest& digest, const TUpdateRelease& release);
// A whole signature file: the signed part followed by the 64-byte signature over it.
QByteArray UpdateSignatureFile(const TArchiveDigest& digest, const TUpdateRelease& release, QByteArrayView signature);

// What a signature file vouches for, once its length, magic and signature check with key. A
// signature of the older form, which names no archive or version, is refused.
[[nodiscard]] Result<TSignedUpdate> ReadUpdateSignature(QByteArrayView file, const TUpdateKey& key);
// ReadUpdateSignature, then the release held against the request: the signed name must be the
// name asked for (in any case), the version newer than the installed one, and the installed one no older
// than the version replaced.
[[nodiscard]] Result<TSignedUpdate> CheckUpdateSignature(QByteArrayView file, const TUpdateKey& key,
    const TUpdateRequest& asked);

// The archive's digest when it is the one that the signature file vouches for, for the request;
// a wrong size is found before the archive is read.
[[nodiscard]] Result<TArchiveDigest> VerifyUpdateArchive(const QString& archivePath, QByteArrayView signatureFile,
    const TUpdateKey& key, const TUpdateRequest& asked);

// "1.2.3".
QString VersionText(const TProgramVersion& v);
