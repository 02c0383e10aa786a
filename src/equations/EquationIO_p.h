#pragma once
// The three stored forms of equations, read and written field by field. Every element record is:
// kind code (by the row), common record, child rows when the kind has any, own fields.
//
//   form    number       Boolean         string
//   stream  i32 LE       byte, 1 = true  i32 byte count (0, or 2 x length + 2), UTF-16LE, zero char
//   buffer  i32 LE       byte, 1 = true  i32 character count, UTF-16LE, no terminator
//   text    "LLLvalue"   number 0 or 1   "LLL" + characters (above 255 as character references)
//
// In the text form LLL is the length of what follows as exactly three decimal digits. Common
// record: stream i32 colour, i32 text colour, u32 version; buffer i32 colour, i32 text colour and
// the marker 141072 (absent in the older form); text colour and text colour only.

#include "foundation/ByteStream.h"
#include "foundation/Result.h"

#include <QString>
#include <QStringList>

#include <cstdint>

enum class TEqForm { Stream, Buffer, Text };
// How the text form reads a stored Boolean.
enum class TTextTruth { NonZero, Positive, LowByte };
// Whether a field is carried by the text form at all.
enum class TTextField { Carried, NotCarried };

// The marker that opens the buffer form's version word: $00020000 + 10000.
inline constexpr std::int32_t BufferVersionMarker = 141072;
// Rows deeper than this are damage: no equation the editor makes comes near it.
inline constexpr int MaxEquationDepth = 100;

class TEqReader {
public:
    TEqReader(TEqForm AForm, TByteReader& ABytes) : FForm(AForm), FBytes(&ABytes) { }
    TEqReader(const QString& AText, int& AIndex) : FForm(TEqForm::Text), FText(&AText), FIndex(&AIndex) { }

    TEqForm Form() const { return FForm; }
    bool Failed() const { return FError.Code != TReadError::None; }
    const TError& Error() const { return FError; }
    void Fail(TReadError ACode, const QString& AText);

    std::int32_t Int();
    std::uint32_t U32();
    std::uint8_t Byte();
    bool Bool(TTextTruth ATruth = TTextTruth::NonZero);
    QString String();
    // Buffer form: takes the version marker when it follows; false (nothing taken) otherwise.
    bool TakeMarker();
    // At least how many more counts or kind codes the data can hold: the smallest of each takes
    // four bytes or four characters.
    std::int64_t Room() const;

    int Depth { 0 };

private:
    std::int64_t Offset() const;
    // Text form: the three-digit length that opens a token, or -1 when it is not decimal.
    int TokenLength();

    TEqForm FForm;
    TByteReader* FBytes { nullptr };
    const QString* FText { nullptr };
    int* FIndex { nullptr };
    TError FError;
};

class TEqWriter {
public:
    TEqWriter(TEqForm AForm, TByteWriter& ABytes) : FForm(AForm), FBytes(&ABytes) { }
    TEqWriter(QString& AText, int& AIndex) : FForm(TEqForm::Text), FText(&AText), FIndex(&AIndex) { }

    TEqForm Form() const { return FForm; }
    void Int(std::int32_t v);
    void U32(std::uint32_t v);
    void Byte(std::uint8_t v);
    void Bool(bool v);
    void String(const QString& v);

private:
    void Token(const QString& value);

    TEqForm FForm;
    TByteWriter* FBytes { nullptr };
    QString* FText { nullptr };
    int* FIndex { nullptr };
};

// A kind's own fields, listed once for reading, writing and the declared size.
class TEqFields {
public:
    explicit TEqFields(TEqReader& AReader) : FReader(&AReader) { }
    explicit TEqFields(TEqWriter& AWriter) : FWriter(&AWriter) { }
    explicit TEqFields(std::uint32_t& ASize) : FSize(&ASize) { }
    // Collects each field's value as text, for printing a tree.
    explicit TEqFields(QStringList& AValues) : FValues(&AValues) { }

    bool Reading() const { return FReader != nullptr; }
    void Int(std::int32_t& v, TTextField AText = TTextField::Carried);
    // The text form stores the number and reads back its low byte.
    void Byte(std::uint8_t& v);
    void Bool(bool& v, TTextTruth ATruth = TTextTruth::NonZero);
    // A text run's string: declared as 6 + 2 x length bytes; read from the stream and buffer
    // forms through the text-run substitution, from the text form with character references.
    void Expr(QString& v);

private:
    bool Skipped(TTextField AText) const;
    TEqForm Form() const;

    TEqReader* FReader { nullptr };
    TEqWriter* FWriter { nullptr };
    std::uint32_t* FSize { nullptr };
    QStringList* FValues { nullptr };
};

// "'" becomes U+2019 and "-" U+2013, as text runs store them.
QString SubstituteExpression(const QString& AText);
