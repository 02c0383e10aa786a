/*
 * Reads zip archives through libzip and checks what comes out. Both ways of opening end in Load,
 * which copies the facts of each entry into FEntries, where later calls look them up. The
 * piecewise Read does the decoding and the size and CRC checks; the in-memory Read and ExtractTo
 * are sinks on top of it, so their data passes the same checks. An archive must be open before
 * reading, and opening again drops the former one.
 */
#include "platform/Zip.h"

#include "platform/Inflate.h"
#include "platform/SaveFile.h"

#include <QFile>

#include <zip.h>
#include <zlib.h>

#include <memory>

#include <sys/stat.h>

namespace {

// Size of the read buffer. It is reused for each piece, so a sink must copy what it wants to keep.
constexpr qint64 kPiece = 64 * 1024;

struct TZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using TZipEntryFile = std::unique_ptr<zip_file_t, TZipFileCloser>;

QString OpenErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

std::uint32_t Crc(std::uint32_t crc, std::span<const std::byte> piece)
{
    // zlib's crc32 takes at most 4 GiB a call; pieces here are far smaller.
    return std::uint32_t(crc32(uLong(crc), reinterpret_cast<const Bytef*>(piece.data()), uInt(piece.size())));
}

} // namespace

TZipFile::TZipFile() = default;

TZipFile::~TZipFile()
{
    Close();
}

TError TZipFile::Fail(TReadError code, const QString& text)
{
    FLastError = TError { code, 0, text };
    return FLastError;
}

Result<void> TZipFile::Open(const QString& path)
{
    Close();
    int code = 0;
    // ZIP_CHECKCONS also holds each entry's local header against the central directory.
    FZip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!FZip) {
        // Trouble reaching the file is Io and a file without zip structure BadMagic; whatever else
        // libzip objects to, a failed consistency check among them, counts as Inconsistent.
        const TReadError kind = code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_NOENT ? TReadError::Io
            : code == ZIP_ER_NOZIP                                                                ? TReadError::BadMagic
                                                                                                  : TReadError::Inconsistent;
        return Fail(kind, QStringLiteral("%1: %2").arg(path, OpenErrorText(code)));
    }
    return Load();
}

Result<void> TZipFile::OpenBuffer(const QByteArray& data)
{
    Close();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    if (source)
        FZip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    // FZip is still null from Close when no source could be made, so one test covers both
    // failures. After a failed open the source is still ours to free; after a successful one the
    // archive owns it.
    if (!FZip) {
        if (source)
            zip_source_free(source);
        const TReadError kind = zip_error_code_zip(&error) == ZIP_ER_NOZIP ? TReadError::BadMagic : TReadError::Inconsistent;
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return Fail(kind, text);
    }
    zip_error_fini(&error);
    return Load();
}

Result<void> TZipFile::Load()
{
    const zip_int64_t count = zip_get_num_entries(FZip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(FZip, zip_uint64_t(i), 0, &st) != 0) {
            // Taken before Close, since the message lives in the archive that Close discards.
            const QString text = QString::fromUtf8(zip_strerror(FZip));
            Close();
            return Fail(TReadError::Inconsistent, text);
        }
        TZipEntry e;
        e.Name = (st.valid & ZIP_STAT_NAME) && st.name ? QString::fromUtf8(st.name) : QString();
        // A missing size becomes -1, and one of 2^63 or more turns negative in the cast, so the
        // single test below for negative sizes catches both. Read relies on that when it compares
        // against Size.
        e.Size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
        e.CompressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : -1;
        e.Method = (st.valid & ZIP_STAT_COMP_METHOD) ? int(st.comp_method) : -1;
        e.Crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
        e.Encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // For Unix entries the upper 16 bits hold the file mode: 0xA1FF0000 gives 0xA1FF, octal
        // 120777, a symbolic link. If the attributes cannot be read, the entry counts as no link.
        if (zip_file_get_external_attributes(FZip, zip_uint64_t(i), 0, &system, &attributes) == 0)
            e.Symlink = system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
        if (e.Size < 0 || e.CompressedSize < 0) {
            Close();
            return Fail(TReadError::Inconsistent, QStringLiteral("entry %1 has sizes out of range").arg(i));
        }
        FEntries.push_back(std::move(e));
    }
    FLastError = {};
    return {};
}

// May be called with nothing open. References to entries die here; FLastError stays as it was.
void TZipFile::Close()
{
    if (FZip)
        zip_discard(FZip);
    FZip = nullptr;
    FEntries.clear();
}

Result<void> TZipFile::Read(int index, const std::function<bool(std::span<const std::byte>)>& sink)
{
    if (!FZip || index < 0 || index >= FileCount())
        return Fail(TReadError::Refused, QStringLiteral("no entry %1").arg(index));
    const TZipEntry& e = Entry(index);
    if (e.Encrypted)
        return Fail(TReadError::Refused, QStringLiteral("%1: the entry is encrypted").arg(e.Name));
    const bool ours = e.Method == ZIP_CM_DEFLATE64;
    TZipEntryFile file(zip_fopen_index(FZip, zip_uint64_t(index), ours ? ZIP_FL_COMPRESSED : 0));
    if (!file)
        return Fail(TReadError::Inconsistent, QStringLiteral("%1: %2").arg(e.Name, QString::fromUtf8(zip_strerror(FZip))));

    std::uint32_t crc = std::uint32_t(crc32(0, nullptr, 0));
    qint64 total = 0;
    bool refused = false;
    const auto deliver = [&](std::span<const std::byte> piece) {
        total += qint64(piece.size());
        // Tested before the sink is called, so a sink never gets bytes beyond the stated size.
        // With Size 100000, pieces of 65536 and 34464 pass; one more byte makes total 100001 and
        // stops the read.
        if (total > e.Size)
            return false;
        crc = Crc(crc, piece);
        if (!sink(piece)) {
            refused = true;
            return false;
        }
        return true;
    };

    std::vector<std::byte> buffer(static_cast<std::size_t>(kPiece));
    bool readFailed = false;
    if (ours) {
        const TInflateInput input = [&]() -> std::span<const std::byte> {
            const zip_int64_t n = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
            // The inflater sees a failed read as an empty piece, the same as the end of input, so
            // the flag keeps the difference.
            if (n < 0)
                readFailed = true;
            return n > 0 ? std::span<const std::byte>(buffer.data(), std::size_t(n)) : std::span<const std::byte>();
        };
        const TInflateResult r = InflateStream(EInflateFormat::Deflate64, input, deliver, e.Size);
        // The causes are asked first: a refusal or a failed read may also spoil the inflater's
        // result, and its text would then hide what really happened.
        if (refused)
            return Fail(TReadError::Io, QStringLiteral("%1: the content could not be stored").arg(e.Name));
        if (readFailed)
            return Fail(TReadError::Inconsistent, QStringLiteral("%1: %2").arg(e.Name, QString::fromUtf8(zip_file_strerror(file.get()))));
        if (!r.Ok())
            return Fail(TReadError::Inconsistent,
                QStringLiteral("%1: %2").arg(e.Name, total > e.Size ? QStringLiteral("more data than its size") : r.Text));
    } else {
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0)
                return Fail(TReadError::Inconsistent, QStringLiteral("%1: %2").arg(e.Name, QString::fromUtf8(zip_file_strerror(file.get()))));
            if (n == 0)
                break;
            if (!deliver(std::span<const std::byte>(buffer.data(), std::size_t(n)))) {
                return refused ? Fail(TReadError::Io, QStringLiteral("%1: the content could not be stored").arg(e.Name))
                               : Fail(TReadError::Inconsistent, QStringLiteral("%1: more data than its size").arg(e.Name));
            }
        }
    }
    // Compared before the CRC, so short content is reported as truncated and not as a CRC failure.
    if (total != e.Size)
        return Fail(TReadError::Truncated, QStringLiteral("%1: %2 bytes where the archive says %3").arg(e.Name).arg(total).arg(e.Size));
    if (crc != e.Crc)
        return Fail(TReadError::Inconsistent, QStringLiteral("%1: the content fails its CRC").arg(e.Name));
    return {};
}

Result<QByteArray> TZipFile::Read(int index, qint64 maxSize)
{
    if (!FZip || index < 0 || index >= FileCount())
        return Fail(TReadError::Refused, QStringLiteral("no entry %1").arg(index));
    // The limit is held against the stated size, before the reserve below allocates it. Since the
    // other Read delivers no more than that size, it bounds the real content too.
    if (Entry(index).Size > maxSize)
        return Fail(TReadError::Refused, QStringLiteral("%1: larger than %2 bytes").arg(Entry(index).Name).arg(maxSize));
    QByteArray out;
    out.reserve(qsizetype(Entry(index).Size));
    KY_TRY(Read(index, [&](std::span<const std::byte> piece) {
        out.append(reinterpret_cast<const char*>(piece.data()), qsizetype(piece.size()));
        return true;
    }));
    return out;
}

Result<void> TZipFile::ExtractTo(int index, const QString& path)
{
    // The entry goes to a temporary file renamed over the target, so a failed or killed
    // extraction keeps the old file.
    TSaveFile out(path);
    if (!out.Open())
        return Fail(TReadError::Io, out.errorString());
    bool writeFailed = false;
    const Result<void> read = Read(index, [&](std::span<const std::byte> piece) {
        writeFailed = out.write(reinterpret_cast<const char*>(piece.data()), qint64(piece.size())) != qint64(piece.size());
        return !writeFailed;
    });
    // Asked before the result of Read, which would only say that the content could not be stored;
    // the file's own error says why. A short write counts as failed.
    if (writeFailed)
        return Fail(TReadError::Io, out.errorString());
    KY_TRY(read);
    if (!out.Commit())
        return Fail(TReadError::Io, out.errorString());
    return {};
}
