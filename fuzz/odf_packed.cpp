// Opens a packed read-only table from arbitrary bytes and reads it: every record forwards and
// backwards, every field and every memo. Whatever the file holds, nothing may crash, hang or read
// out of bounds, no memo may come from outside the file, and opening it for writing must leave
// the file exactly as it was.
#include "foundation/ODFFile.h"
#include "FuzzSupport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Every field and memo as the other table targets read them; then no memo may lie outside the
// file, and a memo read into a stream is as long as the read says.
void ReadRecord(TODFFile& t, qint64 fileSize)
{
    ReadFields(t);
    for (int i = 0; i < t.FieldCount(); ++i) {
        const QString name = t.FieldNames(i);
        if (t.Fields(i)->FieldType() != ftMemo)
            continue;
        std::uint32_t size = 0;
        t.ReadFromMemo(name, size);
        const qint64 at = t.MemoPositionInFile(name);
        if (size > 0 && (at < 0 || at + qint64(size) > fileSize))
            std::abort();
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        const auto copied = t.ReadMemoToStream(&stream, name);
        if (copied ? *copied != stream.data().size() : !stream.data().isEmpty())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    QTemporaryDir dir;
    const QString file = dir.filePath("t.oda");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 0;
    }

    {
        auto t = TODFFile::Create(file, odfReadOnly);
        if (t->State() != 0 && (t->Reccount() != 0 || t->FieldCount() != 0))
            std::abort();
        if (t->State() == 0 && !t->Archived())
            return 0; // an ordinary table: the table target's work
        t->IndexFieldname();
        t->GetIndexFieldType();
        const std::uint32_t count = t->Reccount();
        for (std::uint32_t n = 1; n <= count; ++n) {
            t->Go(n);
            ReadRecord(*t, qint64(size));
        }
        for (std::uint32_t n = count; n >= 1; --n) {
            t->Go(n);
            ReadRecord(*t, qint64(size));
        }
    }
    {
        auto t = TODFFile::Create(file, odfReadWrite);
        if (t->State() == 0 && t->FieldCount() > 0) {
            t->SetStringValue(t->FieldNames(0), QStringLiteral("fuzzed"));
            t->SaveToMemo(t->FieldNames(0), QByteArray("x"), msText);
            t->AppendBlank();
            t->Go(t->Reccount());
            t->Flush();
        }
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != bytes)
        std::abort();
    return 0;
}
