// The probe of a book in the books folder, which downloads and other programs fill. Input: a u32
// length, that many bytes of table file, the rest its memo file (none when the rest is empty);
// the table bytes are also probed as a packed book. A probe only reads: the files stay as they
// were; it says a book only of a table that opens with the book's fields, and never of a table
// whose memo file is missing.
#include "FuzzEnvironment.h"
#include "FuzzSupport.h"

#include "foundation/ByteStream.h"
#include "modules/reading/BookFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using fuzz::Check;

namespace {

QByteArray Write(const QString& path, const char* data, std::size_t size)
{
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data, qint64(size)) == qint64(size));
    return QByteArray(data, qsizetype(size));
}

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A book's table opens, has the book's fields, and its first record reads whole.
void CheckBook(const QString& path, int kind)
{
    Check(kind == NoBook || kind == NormalBook || kind == AudioBook);
    if (kind == NoBook)
        return;
    auto t = TODFFile::Create(path, odfReadOnly);
    Check(t->State() == 0);
    for (QStringView name : { u"Code", u"Title", u"Contents", u"Words" })
        Check(t->GetStructOfName(name) != nullptr);
    Check((kind == AudioBook) == (t->GetStructOfName(u"Sound") && t->GetStructOfName(u"Sents")
        && t->GetStructOfName(u"Sound")->FieldType() == ftMemo && t->GetStructOfName(u"Sents")->FieldType() == ftMemo));
    if (t->Reccount() > 0) {
        t->Go(1);
        ReadFields(*t);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > (1u << 16))
        return 0;
    const std::size_t tableSize = std::min<std::size_t>(LoadU32(data), size - 4);
    const char* table = reinterpret_cast<const char*>(data) + 4;
    const std::size_t memoSize = size - 4 - tableSize;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.odf"));
    const QString memo = dir.filePath(QStringLiteral("book.odm"));
    const QByteArray tableBytes = Write(path, table, tableSize);
    const QByteArray memoBytes = memoSize > 0 ? Write(memo, table + tableSize, memoSize) : QByteArray();

    const int kind = CheckBookTable(path, memo);
    Check(Contents(path) == tableBytes && Contents(memo) == memoBytes && QFile::exists(memo) == (memoSize > 0));
    if (memoSize == 0)
        Check(kind == NoBook);
    CheckBook(path, kind);

    const QString packed = dir.filePath(QStringLiteral("book.oda"));
    Write(packed, table, tableSize);
    const int packedKind = CheckBookTable(packed, QString());
    Check(Contents(packed) == tableBytes);
    CheckBook(packed, packedKind);
    return 0;
}
