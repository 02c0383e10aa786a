#pragma once
// The settings file KYVARNEL.ini: name=value lines, read and written whole. Also the reader of
// other texts of such lines (the server's version file).

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class ETextEncoding {
    Ansi,    // no byte-order mark: the table layer's 8-bit code page (Windows-1252)
    Utf8,    // with its mark
    Utf16LE, // with its mark
    Utf16BE, // with its mark
};

// Lines of name=value entries. The name is everything before the first "=" (spaces included),
// the value everything after it; names compare ignoring case and only the first line of a name
// counts. A line without "=" is kept but matches no name.
class TNameValueText {
public:
    // Decodes by the byte-order mark; lines end at CR LF, LF or CR.
    static TNameValueText Decode(const QByteArray& bytes);
    // In the text's encoding, every line ended by CR LF. An Ansi text that holds a character
    // the code page lacks is written as UTF-8 with its mark instead, so that nothing is lost.
    QByteArray Encode() const;

    // The line of that name, or -1.
    qsizetype IndexOfName(const QString& name) const;
    // The value as it stands in the line; empty when no line has the name.
    QString Value(const QString& name) const;
    // Sets the value of the first line of that name, or appends a line for it; an empty value
    // removes an existing line.
    void SetValue(const QString& name, const QString& value);

    QStringList Lines;
    ETextEncoding Encoding { ETextEncoding::Ansi };
};

// A settings file past this size is taken for damage: it reads as all defaults and is never
// written over.
inline constexpr qint64 MaxConfigFileSize = 1 << 20;

// The settings file is parsed once and kept in memory until its mark on the disk changes, so
// that the routines below read no file while it stays as they left it.

// The trimmed value of AName in the settings file, or ADefault when the file cannot be read,
// is too large, the name is missing or its value is empty.
QString ReadConfigString(const QString& AFileName, const QString& AName, const QString& ADefault);
// The value as a decimal integer; ADefault when it is missing or is no 32-bit number.
int ReadConfigInt(const QString& AFileName, const QString& AName, int ADefault);
// Sets AName to AValue (an empty value removes the line) and saves the file whole, in the
// encoding it was read in; a new file is written in the code page without a mark. The file is
// replaced in one rename, so a failure leaves the old one. False when the file exists but
// cannot be read or is too large, or cannot be written. A write that changes nothing writes
// nothing.
bool WriteConfigString(const QString& AFileName, const QString& AName, const QString& AValue);
bool WriteConfigInt(const QString& AFileName, const QString& AName, int AValue);
