#include "shell/ConfigFile.h"

#include "foundation/Cp1252.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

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

// Reads the whole file. A missing file is an empty text; false only when it exists but cannot
// be read.
bool LoadText(const QString& fileName, TNameValueText& text)
{
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = TNameValueText::Decode(bytes);
    return true;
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
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        decoded = utf16(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        text.Encoding = ETextEncoding::Utf16BE;
        QStringDecoder utf16(QStringDecoder::Utf16BE);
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
    TNameValueText text;
    if (!LoadText(AFileName, text))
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
    TNameValueText text;
    // A file that is there but unreadable is left alone rather than replaced by one line.
    if (!LoadText(AFileName, text))
        return false;
    text.SetValue(AName, AValue);
    return SaveWholeFile(AFileName, text.Encode());
}

bool WriteConfigInt(const QString& AFileName, const QString& AName, int AValue)
{
    return WriteConfigString(AFileName, AName, QString::number(AValue));
}
