// Opens a packed read-only table from arbitrary bytes and searches its key: every record's own
// key, its prefixes and keys around it, by every seek, plain and through a comparison event as the
// dictionaries set one. Whatever the file holds, nothing may crash or read out of bounds, and an
// exact seek that answers a record stands on it, and that record's key is the one asked for.
#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Plain bytes for the event: letters and digits, which the event below orders as their folded
// codes, as a dictionary's event does.
const TPlainKeyBytes& PlainBytes()
{
    static const TPlainKeyBytes plain = [] {
        TPlainKeyBytes p {};
        for (int c = 0; c < 128; ++c)
            p[std::size_t(c)] = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return p;
    }();
    return plain;
}

// The bytes of two 8-bit keys up to their zeros, equal with A to Z folded.
bool SameFolded(QByteArray a, QByteArray b)
{
    a.truncate(a.indexOf('\0') < 0 ? a.size() : a.indexOf('\0'));
    b.truncate(b.indexOf('\0') < 0 ? b.size() : b.indexOf('\0'));
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (FoldAscii(std::uint8_t(a[i])) != FoldAscii(std::uint8_t(b[i])))
            return false;
    return true;
}

void SeekText(TODFFile& t, const QString& key, bool exact)
{
    const std::uint32_t count = t.Reccount();
    const QByteArray bytes = key.toLatin1();
    t.ClearError();
    const std::uint32_t found = t.Seek(key);
    check(found <= count);
    if (found != 0) {
        check(t.RecNo() == found);
        // An event may match another spelling of the key; the plain comparison folds only A to Z.
        // A damaged record loads as zeros, though the fields up to its key may read whole.
        if (exact && t.LastError().Code == TReadError::None)
            check(SameFolded(t.GetFs(t.IndexFieldname()), EncodeCp1252(QStringView(key).left(255))));
    }
    check(t.ISeek(bytes) <= count);
    check(t.SeekNear(key) <= std::int32_t(count));
    check(t.ISeekNear(bytes) <= std::int32_t(count));
    check(t.SeekNear(QStringView(key)) <= std::int32_t(count));
    check(t.Seek(QStringView(key)) <= count);
}

void SeekAll(TODFFile& t, bool exact)
{
    const QString field = t.IndexFieldname();
    const std::uint32_t count = t.Reccount();
    // The records' own keys, at most so many that a run stays short.
    const std::uint32_t step = count / 48 + 1;
    for (std::uint32_t n = 1; n <= count; n += step) {
        t.Go(n);
        const QString key = t.GetStringValue(field);
        const double number = t.GetValue(field).toDouble();
        SeekText(t, key, exact);
        for (qsizetype cut : { 1, 3, 15, 16 })
            if (cut < key.size())
                SeekText(t, key.left(cut), false);
        SeekText(t, key + QStringLiteral("z"), false);
        check(t.Seek(number) <= count);
        check(t.Seek(number + 0.5) <= count);
        check(t.Seek(TODFFile::TDateTimeKey { number }) <= count);
    }
    for (const QString& key : { QStringLiteral("a"), QStringLiteral("zzzz"), QString(QChar(0xFF)), QString(300, QChar(u'm')) })
        SeekText(t, key, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    QTemporaryDir dir;
    const QString file = dir.filePath("t.oda");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    auto t = TODFFile::Create(file, odfReadOnly);
    if (t->State() != 0 || !t->Archived())
        return 0;
    SeekAll(*t, t->GetIndexFieldType() == ftString);
    // The dictionaries' way: an event that the seeks skip wherever the plain bytes decide.
    t->OnStrComp = [](TODFFile&, const QString& a, const QString& b, int& result) {
        result = a.compare(b, Qt::CaseInsensitive);
    };
    t->StrCompPlainBytes = &PlainBytes();
    SeekAll(*t, false);
    return 0;
}
