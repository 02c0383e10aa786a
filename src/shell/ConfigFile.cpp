#include "shell/ConfigFile.h"

#include "foundation/Cp1252.h"
#include "platform/FileStream.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

#include <ctime>
#include <unordered_map>

namespace {

QString DecodeAnsi(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(DecodeCp1252Char(std::uint8_t(bytes[i])));
    return text;
}

bool FitsAnsi(const QString& text)
{
    for (const QChar c : text) {
        if (DecodeCp1252Char(EncodeCp1252Char(c.unicode())) != c.unicode())
            return false;
    }
    return true;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A break at the very end makes no empty last line.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// What a file held when it was read, and the mark of the file then: a file that another opener
// has changed since (a new mark) is read again.
struct TLoaded {
    TFileStream::TMark Mark;
    TNameValueText Text;
};

QMutex& CacheLock()
{
    static QMutex lock;
    return lock;
}

std::unordered_map<QString, TLoaded>& Cache()
{
    static std::unordered_map<QString, TLoaded> cache;
    return cache;
}

// A file's times tick coarsely, so a change made within the same tick as the read could leave
// the mark as it was. Only a file left unchanged for a while is kept (as git does with racily
// clean entries).
bool Settled(const TFileStream::TMark& mark)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    return mark.Modified < nowNs - 1000000000;
}

enum class ELoad { Ok, Unreadable, TooLarge };

// The file's lines, parsed once and kept until the file changes. A missing file is an empty
// text; one past MaxConfigFileSize is refused unread.
ELoad LoadText(const QString& fileName, TNameValueText& text)
{
    const TFileStream::TMark mark = FileMark(fileName);
    if (const auto it = Cache().find(fileName); it != Cache().end()) {
        if (it->second.Mark == mark) {
            text = it->second.Text;
            return ELoad::Ok;
        }
        Cache().erase(it);
    }
    if (mark.Size < 0) {
        text = {};
        return QFile::exists(fileName) ? ELoad::Unreadable : ELoad::Ok;
    }
    if (mark.Size > MaxConfigFileSize)
        return ELoad::TooLarge;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return ELoad::Unreadable;
    // The file may have grown since its mark was taken; the bound holds for what is read.
    const QByteArray bytes = file.read(MaxConfigFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return ELoad::Unreadable;
    if (bytes.size() > MaxConfigFileSize)
        return ELoad::TooLarge;
    text = TNameValueText::Decode(bytes);
    if (Settled(mark) && FileMark(fileName) == mark)
        Cache()[fileName] = TLoaded { mark, text };
    return ELoad::Ok;
}

} // namespace

TNameValueText TNameValueText::Decode(const QByteArray& bytes)
{
    TNameValueText text;
    QString decoded;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text.Encoding = ETextEncoding::Utf8;
        decoded = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        text.Encoding = ETextEncoding::Utf16LE;
        // The mark is taken off here: a second one is text and stays.
        QStringDecoder utf16(QStringDecoder::Utf16LE, QStringConverter::Flag::ConvertInitialBom);
        decoded = utf16(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        text.Encoding = ETextEncoding::Utf16BE;
        QStringDecoder utf16(QStringDecoder::Utf16BE, QStringConverter::Flag::ConvertInitialBom);
        decoded = utf16(bytes.mid(2));
    } else {
        decoded = DecodeAnsi(bytes);
    }
    text.Lines = SplitLines(decoded);
    return text;
}

QByteArray TNameValueText::Encode() const
{
    QString joined;
    for (const QString& line : Lines)
        joined += line + QStringLiteral("\r\n");
    ETextEncoding encoding = Encoding;
    if (encoding == ETextEncoding::Ansi && !FitsAnsi(joined))
        encoding = ETextEncoding::Utf8;
    switch (encoding) {
    case ETextEncoding::Ansi:
        return EncodeCp1252(joined);
    case ETextEncoding::Utf8:
        return QByteArray("\xEF\xBB\xBF") + joined.toUtf8();
    case ETextEncoding::Utf16LE: {
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(utf16(joined));
    }
    case ETextEncoding::Utf16BE: {
        QStringEncoder utf16(QStringEncoder::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(utf16(joined));
    }
    }
    return {};
}

qsizetype TNameValueText::IndexOfName(const QString& name) const
{
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const qsizetype eq = Lines[i].indexOf(u'=');
        if (eq >= 0 && QStringView(Lines[i]).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TNameValueText::Value(const QString& name) const
{
    const qsizetype i = IndexOfName(name);
    return i < 0 ? QString() : Lines[i].mid(Lines[i].indexOf(u'=') + 1);
}

void TNameValueText::SetValue(const QString& name, const QString& value)
{
    const qsizetype i = IndexOfName(name);
    if (i < 0)
        Lines.append(name + u'=' + value);
    else if (value.isEmpty())
        Lines.removeAt(i);
    else
        Lines[i] = name + u'=' + value;
}

QString ReadConfigString(const QString& AFileName, const QString& AName, const QString& ADefault)
{
    QMutexLocker hold(&CacheLock());
    TNameValueText text;
    if (LoadText(AFileName, text) != ELoad::Ok)
        return ADefault;
    const QString value = text.Value(AName).trimmed();
    return value.isEmpty() ? ADefault : value;
}

int ReadConfigInt(const QString& AFileName, const QString& AName, int ADefault)
{
    const QString value = ReadConfigString(AFileName, AName, QString());
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    return ok ? number : ADefault;
}

bool WriteConfigString(const QString& AFileName, const QString& AName, const QString& AValue)
{
    QMutexLocker hold(&CacheLock());
    TNameValueText text;
    // A file that is there but unreadable or too large is left alone rather than replaced.
    if (LoadText(AFileName, text) != ELoad::Ok)
        return false;
    const QStringList before = text.Lines;
    text.SetValue(AName, AValue);
    if (text.Lines == before && FileMark(AFileName).Size >= 0)
        return true;
    // Written through a rename, the file is new and its mark too; it is read again once settled.
    return SaveWholeFile(AFileName, text.Encode()).ok();
}

bool WriteConfigInt(const QString& AFileName, const QString& AName, int AValue)
{
    return WriteConfigString(AFileName, AName, QString::number(AValue));
}
