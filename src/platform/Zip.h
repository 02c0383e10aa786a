#pragma once
// A zip archive opened for reading, on libzip. Entries stored with Deflate64 (method 9), which
// libzip cannot decode, are read raw and inflated by our own inflater. Every entry read is
// checked against the size and the CRC that the central directory gives for it. Each call says
// how it failed through its Result; LastError mirrors the last failure.

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

struct zip;

struct TZipEntry {
    // As stored, "/" separating folders; a folder's own entry ends with "/".
    QString Name;
    qint64 Size { 0 };
    qint64 CompressedSize { 0 };
    int Method { 0 };
    std::uint32_t Crc { 0 };
    bool Encrypted { false };
    // Made on a Unix system with the mode of a symbolic link.
    bool Symlink { false };

    bool IsFolder() const { return Name.endsWith(u'/'); }
};

class TZipFile {
public:
    TZipFile();
    ~TZipFile();
    TZipFile(const TZipFile&) = delete;
    TZipFile& operator=(const TZipFile&) = delete;

    // Fails for a file that is missing or no zip archive, or whose central directory contradicts
    // itself or its entries' local headers.
    [[nodiscard]] Result<void> Open(const QString& path);
    // The same over bytes in memory, which must outlive the archive.
    [[nodiscard]] Result<void> OpenBuffer(const QByteArray& data);
    void Close();
    bool IsOpen() const { return FZip != nullptr; }

    int FileCount() const { return int(FEntries.size()); }
    const TZipEntry& Entry(int index) const { return FEntries[std::size_t(index)]; }
    const std::vector<TZipEntry>& Entries() const { return FEntries; }

    // The content of an entry, in pieces, to sink. Fails when the entry is encrypted, uses a
    // method we do not read, is damaged, holds more or fewer bytes than its stated size, fails its
    // CRC, or sink refuses a piece; a sink may then have seen part of it.
    [[nodiscard]] Result<void> Read(int index, const std::function<bool(std::span<const std::byte>)>& sink);
    // The whole content in memory; refused when the stated size passes maxSize.
    [[nodiscard]] Result<QByteArray> Read(int index, qint64 maxSize);
    // Writes the entry's content to path through a temporary file beside it, which replaces path
    // in one rename once the whole entry has been read and checked. Each write and the rename
    // are steps of the file layer's test seam. On failure path is untouched.
    [[nodiscard]] Result<void> ExtractTo(int index, const QString& path);

    // The last failure of any call; Code None after a success of Open.
    const TError& LastError() const { return FLastError; }

private:
    TError Fail(TReadError code, const QString& text);
    Result<void> Load();

    zip* FZip { nullptr };
    std::vector<TZipEntry> FEntries;
    TError FLastError;
};
