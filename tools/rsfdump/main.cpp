// rsfdump FILE [--extract N OUT]: lists the items of a resource pack, or writes one item's data.
//
//   pack id=44470 version=current|old count=N size=BYTES
//   N image SIZE WIDTHxHEIGHT margins=L,T,R,B     (an image item; "unreadable" when it is not DEX)
//   N data SIZE NAME                              (a data item; SIZE is the content without name)
//   N none 0 -                                    (a number without data)
//
// --extract writes the DEX data of an image item as stored, or the content of a data item.
// A file that is not a pack gets one line on stderr and exit status 1.
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "platform/FileStream.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QCoreApplication>

#include <cstdio>

namespace {

void Line(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fputc('\n', stdout);
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "rsfdump: %s\n", text.toUtf8().constData());
    return 1;
}

// Names with spaces or tabs stay one field.
QByteArray Escaped(const QString& text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case ' ': out += "\\s"; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out.isEmpty() ? QByteArray("-") : out;
}

bool IsEmptyEntry(const TResourceInfo& e) { return !e.IsImage() && e.Size == 0; }

QByteArray ItemLine(TOrvResourceFile& pack, int n)
{
    const TResourceInfo e = pack.GetResources(n);
    const QByteArray head = QByteArray::number(n) + ' ';
    if (IsEmptyEntry(e))
        return head + "none 0 -";
    if (e.IsImage()) {
        QByteArray line = head + "image " + QByteArray::number(e.Size) + ' ';
        const auto dib = pack.GetDibObject(n);
        if (!dib || dib->IsEmpty())
            return line + "unreadable";
        const QMargins m = dib->CapInsets();
        return line + QByteArray::number(dib->Width()) + 'x' + QByteArray::number(dib->Height()) + " margins="
            + QByteArray::number(m.left()) + ',' + QByteArray::number(m.top()) + ','
            + QByteArray::number(m.right()) + ',' + QByteArray::number(m.bottom());
    }
    QString name;
    std::uint32_t size = 0;
    pack.GetResourceData(n, name, &size);
    return head + "data " + QByteArray::number(size) + ' ' + Escaped(name);
}

// The DEX data of an image item as stored: from its position to where the DEX reader stops.
QByteArray StoredImage(const QString& file, const TResourceInfo& e)
{
    TFileStream f(file, EFileOpen::Read, EFileShare::DenyNone);
    if (!f.isOpen() || !f.seek(e.Position))
        return QByteArray();
    TDibObject dib;
    if (!dib.LoadFromStream(f))
        return QByteArray();
    const qint64 end = f.pos();
    if (!f.seek(e.Position))
        return QByteArray();
    return f.read(end - qint64(e.Position));
}

int Extract(TOrvResourceFile& pack, const QString& file, int n, const QString& out)
{
    if (n < 1 || n > pack.Count())
        return Fail(QStringLiteral("%1: no item %2").arg(file).arg(n));
    const TResourceInfo e = pack.GetResources(n);
    QByteArray data;
    if (e.IsImage()) {
        data = StoredImage(file, e);
    } else {
        QString name;
        data = pack.GetResourceData(n, name);
    }
    if (data.isEmpty())
        return Fail(QStringLiteral("%1: item %2 holds no data").arg(file).arg(n));
    if (const Result<void> saved = SaveWholeFile(out, data); !saved)
        return Fail(QStringLiteral("cannot write %1: %2").arg(out, saved.error().Text));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    QString file;
    QString out;
    int item = 0;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--extract") && i + 2 < argc) {
            bool ok = false;
            item = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            out = QString::fromLocal8Bit(argv[++i]);
            usage = usage || !ok;
        } else if (file.isEmpty() && !arg.startsWith(u'-')) {
            file = arg;
        } else {
            usage = true;
        }
    }
    if (usage || file.isEmpty()) {
        std::fprintf(stderr, "usage: rsfdump FILE [--extract N OUT]\n");
        return 2;
    }
    if (!QFile::exists(file))
        return Fail(file + QStringLiteral(": not a resource pack: no such file"));

    TOrvResourceFile pack(file);
    if (!pack.IsValid())
        return Fail(file + QStringLiteral(": not a resource pack"));
    if (!out.isEmpty())
        return Extract(pack, file, item, out);

    const TResourceFileHeader& h = pack.Header();
    Line("pack id=" + QByteArray::number(h.ID) + " version=" + (pack.OldVersion() ? "old" : "current")
        + " count=" + QByteArray::number(pack.Count()) + " size=" + QByteArray::number(h.FileSize));
    for (int n = 1; n <= pack.Count(); ++n)
        Line(ItemLine(pack, n));
    return 0;
}
