// Opens a table inside a larger file from arbitrary bytes, then an index inside the same file,
// and reads the table through it. The input is a u32 table position, a u32 index position, a
// u32 memo length, that many bytes of memo file and the rest the larger file. Every record is read
// in turn and through the index, with every field and memo, and seeks go through the index;
// nothing may crash, hang or read out of bounds, a position through a damaged index names a
// record of the table or none, and nothing is ever written: both files stay as they were.
#include "foundation/ByteStream.h"
#include "foundation/ODFFile.h"
#include "FuzzSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void WriteFile(const QString& path, const char* data, std::size_t size)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data, qint64(size));
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ReadRecord(TODFFile& t)
{
    check(t.Position() <= t.FullReccount());
    ReadFields(t);
}

// The writers must all refuse: the table is read-only whatever its header says.
void TryWrites(TODFFile& t)
{
    if (t.FieldCount() == 0)
        return;
    const QString first = t.FieldNames(0);
    t.Go(1);
    t.SetStringValue(first, QStringLiteral("changed"));
    check(!t.AppendBlank() && !t.InsertBlank());
    check(t.SaveToMemo(first, QByteArray("x"), msText) != 0);
    t.setDeleted(true);
    t.Remove();
    t.Flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12 || size > (1u << 16))
        return 0;
    const qint64 tableAt = LoadU32(data);
    const qint64 indexAt = LoadU32(data + 4);
    const std::size_t memoSize = std::min<std::size_t>(LoadU32(data + 8), size - 12);
    const char* memo = reinterpret_cast<const char*>(data) + 12;
    const char* bundle = memo + memoSize;
    const std::size_t bundleSize = size - 12 - memoSize;

    QTemporaryDir dir;
    const QString file = dir.filePath("bundle.bin");
    const QString memoFile = dir.filePath("bundle.odm");
    WriteFile(file, bundle, bundleSize);
    if (memoSize > 0)
        WriteFile(memoFile, memo, memoSize);
    const QByteArray fileBefore = ReadFile(file), memoBefore = ReadFile(memoFile);

    {
        auto opened = TODFFile::OpenInFile(file, tableAt);
        if (!opened) {
            check(opened.error().Code != TReadError::None && !opened.error().Text.isEmpty());
        } else {
            const auto& t = opened.value();
            check(t->ReadOnly());
            check(t->GetWholeFile().size() <= qsizetype(bundleSize));
            const std::uint32_t count = t->Reccount();
            for (std::uint32_t n = 1; n <= count; ++n) {
                t->Go(n);
                ReadRecord(*t);
            }
            t->SetInFileIndex(file, indexAt);
            const std::uint32_t entries = t->Reccount();
            // Every entry lies inside the file, so a count beyond it was cut on opening.
            check(qint64(entries) * 4 <= qint64(bundleSize));
            const QString key = t->IndexFieldname();
            const bool keyed = t->GetIndexFieldType() >= 0;
            for (std::uint32_t n = 1; n <= entries; ++n) {
                t->Go(n);
                check(t->RecNo() == n);
                ReadRecord(*t);
                if (keyed && n <= 64) {
                    const QString k = t->GetStringValue(key);
                    check(t->Seek(k) <= entries);
                    t->SeekNear(k.left(3));
                    const QByteArray k8 = t->GetFs(key);
                    t->ISeek(k8);
                    t->ISeekNear(k8.left(3));
                }
            }
            TryWrites(*t);
        }
    }
    check(ReadFile(file) == fileBefore && ReadFile(memoFile) == memoBefore);
    return 0;
}
