#pragma once
// Windows-1252, the code page of every 8-bit text inside the binary formats, in one place.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>

// Encodes to Windows-1252; a character the code page lacks becomes "?".
QByteArray EncodeCp1252(QStringView text);
std::uint8_t EncodeCp1252Char(char16_t c);

// The Windows-1252 character of a byte (0x80..0x9F give the typographic marks and letters).
char16_t DecodeCp1252Char(std::uint8_t b);

// Each byte taken as the character of the same code, up to the first zero byte or n bytes.
QString WidenBytes(const std::uint8_t* p, std::size_t n);

// As WidenBytes, but the bytes 0x91..0x99 become their Windows-1252 punctuation.
QString WidenTypographic(const std::uint8_t* p, std::size_t n);
