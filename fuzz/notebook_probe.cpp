// The probe of a vocabulary notebook in the user folder, and the repair of one whose memo file is
// gone. Input: a u32 length, that many bytes of table file, the rest its memo file (none when the
// rest is empty). The probe only reads; a memo file that is there is never taken for missing. A
// repair either leaves the folder as it was, or leaves a notebook that opens, keeps every record
// and holds no meaning; it leaves no work file behind either way.
#include "FuzzEnvironment.h"

#include "foundation/ByteStream.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "modules/words/VocNotebook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using fuzz::Check;

namespace {

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}

QStringList Files(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The records the table's header states.
std::uint32_t StatedRecords(const QByteArray& table)
{
    const auto layout = ReadTableLayout(std::as_bytes(std::span(table.constData(), std::size_t(table.size()))),
        std::uint64_t(table.size()));
    Check(layout.ok());
    return layout->Version == 2 ? layout->OldHeader.hdfRecNum : layout->Header.hdfRecNum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > (1u << 16))
        return 0;
    const std::size_t tableSize = std::min<std::size_t>(LoadU32(data), size - 4);
    const QByteArray table(reinterpret_cast<const char*>(data) + 4, qsizetype(tableSize));
    const QByteArray memo(reinterpret_cast<const char*>(data) + 4 + tableSize, qsizetype(size - 4 - tableSize));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("user.odf"));
    const QString memoPath = dir.filePath(QStringLiteral("user.odm"));
    Write(path, table);
    if (!memo.isEmpty())
        Write(memoPath, memo);
    const QStringList before = Files(dir);

    const TVocFileKind kind = ProbeVocabularyFile(path);
    Check(Contents(path) == table && Contents(memoPath) == memo && Files(dir) == before);
    if (!memo.isEmpty())
        Check(kind != TVocFileKind::MemoMissing);
    if (kind == TVocFileKind::Notebook) {
        const auto t = TODFFile::Create(path, odfReadOnly);
        Check(IsVocabularyTable(t.get()) && !t->Archived());
    }

    const bool repaired = RepairMissingMemo(path);
    Check(!repaired || kind == TVocFileKind::MemoMissing);
    if (!repaired) {
        Check(Contents(path) == table && Contents(memoPath) == memo && Files(dir) == before);
        return 0;
    }
    Check(Files(dir) == QStringList({ QStringLiteral("user.odf"), QStringLiteral("user.odm") }));
    Check(ProbeVocabularyFile(path) == TVocFileKind::Notebook);
    const auto t = TODFFile::Create(path, odfReadOnly);
    Check(t->State() == 0 && t->FullReccount() == StatedRecords(table));
    for (std::uint32_t n = 1; n <= t->FullReccount(); ++n) {
        t->Go(n);
        std::uint32_t length = 0;
        Check(t->ReadFromMemo(VocFieldMeaning, length).isEmpty() && length == 0);
        t->GetStringValue(VocFieldWord);
    }
    return 0;
}
