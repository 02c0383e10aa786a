// Opens a table with its memo file from arbitrary bytes: a u32 length, that many bytes of table
// file, the rest memo file. Reading walks every record and reads every field and memo; then a
// writing pass changes, appends, inserts and removes records and builds an index. Whatever the
// files hold, nothing may crash, hang or read out of bounds, and a table that opened must open
// again after the writes.
#include "foundation/ByteStream.h"
#include "foundation/ODFFile.h"
#include "FuzzSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void WriteFile(const QString& path, const char* data, std::size_t size)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data, qint64(size));
}

void ReadAll(TODFFile& t)
{
    for (std::uint32_t n = 1; n <= t.Reccount(); ++n) {
        t.Go(n);
        ReadFields(t);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > (1u << 16))
        return 0;
    const std::size_t tableSize = std::min<std::size_t>(LoadU32(data), size - 4);
    QTemporaryDir dir;
    const QString table = dir.filePath("t.odf");
    WriteFile(table, reinterpret_cast<const char*>(data) + 4, tableSize);
    WriteFile(dir.filePath("t.odm"), reinterpret_cast<const char*>(data) + 4 + tableSize, size - 4 - tableSize);

    bool opened = false;
    {
        auto t = TODFFile::Create(table, odfReadOnly);
        opened = t->State() == 0;
        if (t->State() != 0 && (t->Reccount() != 0 || t->FieldCount() != 0))
            std::abort();
        ReadAll(*t);
    }
    if (!opened)
        return 0;
    {
        auto t = TODFFile::Create(table, odfReadWrite);
        if (t->State() != 0 || t->FieldCount() == 0)
            return 0;
        const QString first = t->FieldNames(0);
        t->Go(1);
        t->SetStringValue(first, QStringLiteral("fuzzed"));
        for (int i = 0; i < t->FieldCount(); ++i)
            if (t->Fields(i)->FieldType() == ftMemo)
                t->SaveToMemo(t->FieldNames(i), QByteArray("new memo"), msText);
        t->AppendBlank();
        t->SaveToMemo(first, QByteArray("x"), msText);
        t->Go(1);
        t->InsertBlank();
        t->Go(2);
        t->Remove();
        t->IndexOn(first, dir.filePath("t.idx"), idxo_Advanced);
        ReadAll(*t);
        t->Flush();
    }
    auto again = TODFFile::Create(table, odfReadOnly);
    if (again->State() != 0)
        std::abort();
    ReadAll(*again);
    return 0;
}
