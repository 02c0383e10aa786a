// odfdump FILE [--index IDX]: prints a table file as lines, for people and for tests.
//
//   table version=0x00030000 struct=126 style=0 records=3 deleted=1 fields=3 recsize=55 memo=1
//   packed indexed=1 field=Word case=0 advanced=0 positions=223 data=235 version=2
//                                                         (only for a packed read-only table)
//   field N NAME TYPE WIDTH POSITION DECIMALS            (one per field, N from 1)
//   record N live|deleted<TAB>value<TAB>value...          (one per record, in index order with --index)
//
// Values: text with \t, \n, \r and \\ escaped; integers in decimal; reals in the shortest form
// that reads back to the same double; logical 0 or 1; a date as YYYY-MM-DD or "-"; a memo as
// memo:CODE:LENGTH:MD5, or memo:0:0:- when it holds no data. A file that is not a table gets one
// line on stderr and exit status 1.
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"

#include "EscapedText.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <charconv>
#include <cstdio>

namespace {

QByteArray Shortest(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, r.ptr - buf);
}

QByteArray ValueOf(TODFFile& table, const TStructItem& item)
{
    const QString name = item.Fieldname();
    switch (item.FieldType()) {
    case ftString:
    case ftUnicode:
        return EscapedText(table.GetStringValue(name));
    case ftChar:
        // A zero byte is no character.
        return item.fc() == 0 ? QByteArray() : EscapedText(table.GetStringValue(name));
    case ftByte: return QByteArray::number(item.fb());
    case ftWord: return QByteArray::number(item.fw());
    case ftInteger: return QByteArray::number(item.fi());
    case ftLongInt: return QByteArray::number(item.fl());
    case ftReal: return Shortest(item.fr());
    case ftDouble: return Shortest(item.fe());
    case ftLogical: return item.flog() ? "1" : "0";
    case ftDate: {
        const TODFDate d = item.fd();
        if (!d.IsValidDate())
            return "-";
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", unsigned(d.Year), unsigned(d.Month), unsigned(d.Day));
        return buf;
    }
    case ftMemo: {
        const TMemoField m = item.fm();
        if (!m.HasData())
            return "memo:0:0:-";
        std::uint32_t size = 0;
        const QByteArray data = table.ReadFromMemo(name, size);
        return "memo:" + QByteArray::number(m.mfStyle) + ':' + QByteArray::number(size) + ':'
            + QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
    }
    default:
        return QByteArray();
    }
}

void Line(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fputc('\n', stdout);
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "odfdump: %s\n", text.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QString file;
    QString index;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--index") && i + 1 < argc)
            index = QString::fromLocal8Bit(argv[++i]);
        else if (file.isEmpty() && !arg.startsWith(u'-'))
            file = arg;
        else
            usage = true;
    }
    if (usage || file.isEmpty()) {
        std::fprintf(stderr, "usage: odfdump FILE [--index IDX]\n");
        return 2;
    }

    auto table = TODFFile::Create(file, odfReadOnly);
    if (table->State() != 0)
        return Fail(table->LastError().Text);
    if (!index.isEmpty()) {
        if (!QFileInfo(index).isFile())
            return Fail(index + QStringLiteral(": no such index file"));
        table->SetIndex(index, false);
        if (table->LastError().Code != TReadError::None)
            return Fail(table->LastError().Text);
    }

    const TODFHeader& h = table->Header();
    char head[160];
    std::snprintf(head, sizeof head, "table version=0x%08x struct=%u style=%u records=%u deleted=%u fields=%d recsize=%u memo=%d",
        unsigned(h.hdVersion), unsigned(h.hdStructSize), unsigned(h.hdfStyle), unsigned(h.hdfRecNum),
        unsigned(h.hdfDeleteds), table->FieldCount(), unsigned(h.hdfRecSize), h.hdfHasMemo ? 1 : 0);
    Line(head);
    if (table->Archived()) {
        const TODAHeader& a = table->ArchiveHeader();
        Line("packed indexed=" + QByteArray::number(a.hdaIndexed) + " field=" + EscapedText(ODAIndexFieldName(a))
            + " case=" + QByteArray::number(a.hdaIndexCaseSensitive) + " advanced=" + QByteArray::number(a.hdaIndexAdvanced)
            + " positions=" + QByteArray::number(a.hdaAddressTableOfset) + " data=" + QByteArray::number(a.hdaDataOfset)
            + " version=" + QByteArray::number(a.hdaVersion));
    }
    for (int i = 0; i < table->FieldCount(); ++i) {
        const TODFField& f = table->Fields(i)->FieldInfo().fiField;
        Line("field " + QByteArray::number(i + 1) + ' ' + EscapedText(table->FieldNames(i)) + ' '
            + QByteArray::number(f.ofType) + ' ' + QByteArray::number(f.ofLength) + ' '
            + QByteArray::number(f.ofPosition) + ' ' + QByteArray::number(f.ofDecimal));
    }
    // A damaged record or memo is named and makes the exit status 1; it is never printed as
    // values it does not hold.
    int status = 0;
    for (std::uint32_t n = 1; n <= table->Reccount(); ++n) {
        table->ClearError();
        table->Go(n);
        if (table->Position() == 0) {
            std::fprintf(stderr, "odfdump: entry %u of the index names no record\n", unsigned(n));
            continue;
        }
        QByteArray line = "record " + QByteArray::number(n) + (table->Deleted() ? " deleted" : " live");
        for (int i = 0; i < table->FieldCount(); ++i)
            line += '\t' + ValueOf(*table, *table->Fields(i));
        if (table->LastError().Code != TReadError::None) {
            status = Fail(QStringLiteral("record %1: ").arg(n) + table->LastError().Text);
            continue;
        }
        Line(line);
    }
    return status;
}
