// Attaches arbitrary bytes as the index of a known table and walks the table through it. The
// first input byte chooses how the index is attached (bit 0: loaded into memory); the rest is the
// index file. The table holds 40 records of a word, a number and a memo. Every logical position
// must name one of the table's records, showing that record's fields, or no record; seeks of every
// word end inside the index and a found word is the word asked for; through an index in memory,
// an insert keeps every record and the table opens again afterwards.
#include "foundation/ODFFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint32_t kRecords = 40;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QByteArray WordOf(std::uint32_t n)
{
    // Repeats and mixed case, so equal keys and case folding both come up.
    static const char* const stems[] = { "apple", "Bread", "cat", "door", "Egg", "fish", "apple", "gate" };
    return QByteArray(stems[n % 8]) + QByteArray::number(n % 5);
}

QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

// The table, written once; each input works on a copy of it.
const QString& Original()
{
    static const QString name = [] {
        const QString path = Dir().filePath("original.odf");
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftString, u"Word", 12, 0);
        s->Add(ftLongInt, u"Number", 0, 0);
        s->Add(ftMemo, u"Note", 0, 0);
        s->UpdatePosition();
        auto t = TODFFile::CreateNew(path, std::move(s));
        for (std::uint32_t n = 1; n <= kRecords; ++n) {
            check(t->AppendBlank());
            t->SetFs(u"Word", WordOf(n));
            t->SetFl(u"Number", std::int32_t(n));
            check(t->SaveToMemo(u"Note", QByteArray::number(n * 7), msText) == 0);
        }
        check(t->Flush());
        return path;
    }();
    return name;
}

void Copy(const QString& from, const QString& to)
{
    QFile::remove(to);
    check(QFile::copy(from, to));
}

// The record on show is the one its number names, or none. A blank record inserted before
// record `blank` (0: none) moved the records from there on one further.
void CheckRecord(TODFFile& t, std::uint32_t blank)
{
    const std::uint32_t r = t.Position();
    check(r <= t.FullReccount());
    if (r == 0)
        return;
    std::uint32_t size = 0;
    if (r == blank) {
        check(t.GetFl(u"Number") == 0 && t.ReadFromMemo(u"Note", size).isEmpty());
        return;
    }
    const std::uint32_t n = blank != 0 && r > blank ? r - 1 : r;
    check(t.GetFl(u"Number") == std::int32_t(n) && t.GetFs(u"Word") == WordOf(n));
    check(t.ReadFromMemo(u"Note", size) == QByteArray::number(n * 7));
}

void Walk(TODFFile& t, std::uint32_t blank)
{
    const std::uint32_t entries = t.Reccount();
    for (std::uint32_t n = 1; n <= entries; ++n) {
        t.Go(n);
        check(t.RecNo() == n);
        CheckRecord(t, blank);
    }
    if (t.GetIndexFieldType() != ftString)
        return;
    for (std::uint32_t n = 1; n <= kRecords; n += 3) {
        const QByteArray word = WordOf(n);
        const std::uint32_t found = t.Seek(word);
        check(found <= entries);
        if (found != 0 && t.Position() != 0)
            check(qstricmp(t.GetFs(u"Word").constData(), word.constData()) == 0);
        t.ISeek(word);
        CheckRecord(t, blank);
        check(t.SeekNear(word.left(2)) <= std::int32_t(entries));
        CheckRecord(t, blank);
        t.ISeekNear(word.left(2));
        CheckRecord(t, blank);
    }
}

// Every record number of the table is still there once, in the records' own order.
void CheckPhysical(const QString& table, std::uint32_t count)
{
    auto t = TODFFile::Create(table, odfReadOnly);
    check(t->State() == 0 && t->Reccount() == count);
    std::uint32_t seen = 0;
    for (std::uint32_t n = 1; n <= count; ++n) {
        t->Go(n);
        const std::int32_t number = t->GetFl(u"Number");
        if (number != 0) {
            check(std::uint32_t(number) == ++seen);
            check(t->GetFs(u"Word") == WordOf(seen));
        }
    }
    check(seen == kRecords);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    const bool inMemory = data[0] & 1;
    const QString table = Dir().filePath("walked.odf");
    const QString index = Dir().filePath("walked.idx");
    Copy(Original(), table);
    Copy(Dir().filePath("original.odm"), Dir().filePath("walked.odm"));
    {
        QFile f(index);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(data) + 1, qint64(size - 1));
    }

    std::uint32_t records = kRecords;
    {
        auto t = TODFFile::Create(table, odfReadWrite | odfShareExclusive);
        check(t->State() == 0);
        t->SetIndex(index, inMemory);
        Walk(*t, 0);
        if (inMemory && t->Reccount() > 0) {
            const std::uint32_t entries = t->Reccount();
            t->Go(1 + entries / 2);
            // Without a record under the cursor the blank one is appended.
            const std::uint32_t blank = t->Position() != 0 ? t->Position() : kRecords + 1;
            // The blank record gets no entry: the entries only follow the records that moved.
            if (t->InsertBlank()) {
                ++records;
                check(t->Reccount() == entries);
                Walk(*t, blank);
                t->UpdateStrIndex(QStringLiteral("middle"));
                Walk(*t, blank);
            }
        }
        check(t->Flush());
    }
    CheckPhysical(table, records);
    return 0;
}
