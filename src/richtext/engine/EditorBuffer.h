#pragma once
// A document's text as UTF-16 characters and, beside it, one format byte per character: the one
// place both live. It inserts and deletes runs (the links follow), finds words and sentences and
// removes paragraphs; it turns the whole document into the document stream, the tagged text form
// and the private clipboard block, and back.
//
// Both arrays keep a gap (the spare capacity) at the last edit, so an edit moves only the text
// between the last edit and this one; reading a raw buffer closes the gap first.
//
// The text ends with U+0000; CR LF ends every paragraph but the last; U+0001 stands for an
// embedded object. The format byte of an ordinary character holds its character format (bits
// 0-6) and the mark flag (bit 7); of U+0001 the object's id; of a CR the format of the paragraph
// it ends and of the LF after it that paragraph's alignment (bits 0-1). The terminator and the
// position after it carry the last paragraph's two bytes.

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

class QIODevice;
class TByteWriter;
class TEditorInfo;
class TEditorObjects;
class THyperLinks;
class TOrvResourceFile;

class TEditorBuffer {
public:
    static constexpr std::uint8_t MarkBit = 0x80;
    static constexpr std::uint8_t FormatMask = 0x7F;

    explicit TEditorBuffer(TEditorInfo& AInfo);

    // Room for 256 characters, an empty text, its two format bytes 0.
    void Clear();

    std::uint32_t TextLength() const { return FTextLength; }
    // The length from the first U+0000.
    void UpdateLength();
    // 2 x length + 2: the text's bytes with its terminator.
    std::uint32_t GetBufferSize() const { return 2 * FTextLength + 2; }
    std::uint32_t BufferSize() const { return GetBufferSize(); }
    // Positions both buffers hold; always at least the length + 2.
    std::uint32_t Capacity() const { return FCurrentSize; }

    // Capacity() positions each, the gap closed first (a move of the text after the last edit).
    // Writers keep the terminator and its two bytes in place. The pointers hold until the next
    // edit or span.
    const char16_t* TextBuffer() const { CloseGap(); return FText.data(); }
    char16_t* TextBuffer() { CloseGap(); return FText.data(); }
    const std::uint8_t* FormatBuffer() const { CloseGap(); return FFormat.data(); }
    std::uint8_t* FormatBuffer() { CloseGap(); return FFormat.data(); }
    QStringView Text() const { CloseGap(); return QStringView(FText.data(), qsizetype(FTextLength)); }

    // Positions [From, From + Count) of both arrays, contiguous: the gap moves only out of that
    // range, so this costs about Count. From + Count is at most the length + 2 (beyond it the gap
    // is closed). The pointers hold until the next edit, raw buffer or span.
    struct TSpan {
        const char16_t* Text;
        const std::uint8_t* Format;
    };
    TSpan Span(std::uint32_t From, std::uint32_t Count) const;
    // Up to Count characters from From, never past the length.
    QStringView TextSpan(std::uint32_t From, std::uint32_t Count) const;

    // The largest BufferSize that insertion may reach; 0 for no limit.
    std::uint32_t MaximumSize() const { return FMaxSize; }
    void SetMaximumSize(std::uint32_t Value) { FMaxSize = Value; }

    // Capacity for n positions (a text of n - 2 characters) in blocks of 512 with one block to
    // spare, grown zero-filled or shrunk; false, changing nothing, when that text would pass the
    // maximum size or memory runs out.
    bool Resize(std::uint32_t n);

    // Opens a gap of Size positions at Index (at most the length) and moves the links; false,
    // changing nothing, when the text would pass the maximum size.
    bool InsertBuffer(std::uint32_t Index, std::uint32_t Size);
    // Removes up to Size characters at Index (never the terminator) and moves the links back.
    void DeleteBuffer(std::uint32_t Index, std::uint32_t Size);
    // Inserts the characters at Index, each with FormatByte except CR, LF and U+0000, which get 0.
    bool InsertChar(QStringView Buffer, std::uint8_t FormatByte, std::uint32_t Index);
    bool DeleteChar(std::uint32_t Index, std::uint32_t Count);

    // U+0000 beyond the capacity.
    char16_t CharAt(std::uint32_t Idx) const { return Read(FText, Idx); }
    // The whole format byte at Idx (mark bit, object id, paragraph format); 0 beyond the capacity.
    std::uint8_t FormatByte(std::uint32_t Idx) const { return Read(FFormat, Idx); }
    // Sets the format byte of a position inside the text, its terminator or the one after it.
    void SetFormatByte(std::uint32_t Idx, std::uint8_t Value);
    // The character format (bits 0-6) at Idx. A paragraph break or object carries none, so there
    // the format of the nearest ordinary character before it counts (0 when there is none).
    std::uint8_t FormatAt(std::uint32_t Idx) const;

    // Appends a text with its format bytes (its length + 2 of them: the characters', the
    // terminator's and the one after it); a document that is not empty first gets CR LF CR LF,
    // whose bytes are 0.
    bool AddFormatText(QStringView TBuf, std::span<const std::uint8_t> FBuf);
    // The file's bytes as UTF-16 little-endian, every format byte 0; refused, the text unchanged,
    // when it cannot be read or passes the maximum size.
    Result<void> LoadTextFrom(const QString& FileName);

    // Removes every paragraph whose format index is FormatID, with its CR LF. When the last
    // paragraph goes, the text ends where it began and the new end takes the two bytes of the
    // paragraph before it (format 0, left, when there is none).
    void DeleteParas(std::uint8_t FormatID);
    // Removes each empty paragraph that is the first one or follows another empty one; the last
    // paragraph stays.
    void DeleteDoubleSpaceParas();

    // The word around Idx: after the nearest word-break character at or before it, up to the
    // next; empty when Idx is not inside the text.
    QString GetWordAt(std::uint32_t Idx) const;
    QString GetWordAtString(std::uint32_t Idx) const { return GetWordAt(Idx); }
    // That word's first and last index (AEnd included; AEnd = AStart - 1 for an empty word).
    bool GetWordRangeAt(std::uint32_t Idx, std::uint32_t& AStart, std::uint32_t& AEnd) const;
    // The sentence around Idx, its closing character included.
    bool GetSentenceRangeAt(std::uint32_t Idx, std::uint32_t& AStart, std::uint32_t& AEnd) const;
    // Caret positions one word to the right and to the left.
    std::uint32_t RightWord(std::uint32_t Idx) const;
    std::uint32_t LeftWord(std::uint32_t Idx) const;
    // A character that closes a sentence: CR, LF, U+0000, "!", "?", ";", or a "." that does
    // not follow mr, mrs, ms or dr.
    bool IsSentenceEnd(std::uint32_t Idx) const;

    // The document stream (DocumentStream.cpp).
    static bool ValidVersion(std::uint16_t Identifier);
    // The stream's length without its UTF-8 text section, plus 1.
    std::uint32_t DocumentDataSize() const;
    // The stream in a new block of DocumentDataSize + the text section's bytes: one spare zero
    // byte at the end, and for a template also the text section it leaves out.
    QByteArray GetData() const;
    // Writes the stream, whole or not at all; false for a null stream or a failed write.
    bool SaveToStream(QIODevice* AStream) const;
    // A document (".etf") or template (".itf") file holding the stream, written in one save:
    // a failed or killed save leaves the old file whole.
    Result<void> SaveToFile(const QString& FileName) const;
    // Reads a stream of either layout into the document. A stream that is not one, or whose
    // sections run past the block, is refused with the document unchanged (LastError mirrors
    // why). A template replaces only the format tables.
    Result<void> LoadData(std::span<const std::byte> Buffer);
    // The format tables of a template or document (not one that uses a template); the text stays.
    Result<void> LoadTemplate(const QString& FileName);
    Result<void> LoadTemplateFromBuffer(std::span<const std::byte> Buf);
    Result<void> LoadTemplateFromResource(TOrvResourceFile* ResFile, int ID);
    const TError& LastError() const { return FLastError; }

    // The tagged text form (TaggedText.cpp): the text with its format bytes as one string.
    QString TaggedText() const;
    // The tagged text followed by "<o" and each object's text form, "<h" and each link's.
    QString FormatText() const;
    // Rebuilds the text from a tagged form; its objects and links join the lists, which are not
    // cleared first.
    void SetFormatText(QStringView AText);

    // The private clipboard block (ClipboardBlock.cpp): the characters from AFrom up to AEnd
    // with the whole format tables and their objects.
    QByteArray GetClipboardBlock(std::uint32_t AFrom, std::uint32_t AEnd) const;
    // Puts the characters from AFrom up to AEnd on the clipboard twice: as plain text (objects as
    // blanks) and as the private block.
    void CopyToClipboard(std::uint32_t AFrom, std::uint32_t AEnd) const;
    // Inserts a private block at the caret; the number of characters inserted. A block that
    // does not hold what its header says inserts nothing and is refused.
    Result<std::uint32_t> InsertDataFrom(std::span<const std::byte> Buf);
    // The clipboard holds the private block or plain text.
    static bool CanPaste();
    // Inserts the clipboard at the caret: the private block when it reads whole, else the plain
    // text in the character format at the caret (see PasteableText); the number of characters
    // inserted.
    std::uint32_t PasteFromClipboard();
    // Plain text as the text model holds it: CR, LF and CR LF become CR LF; U+0000 (it would end
    // the document) and U+0001 (an object mark without an object) are dropped.
    static QString PasteableText(QStringView AText);

    TEditorInfo& EditorInfo;

private:
    struct TParsedText;
    // Parses a tagged form into text of at most capacity positions; "<o" and "<h" tags go to
    // the lists given.
    void ParseTagged(QStringView AForm, TParsedText& AOut, TEditorObjects& AObjects, THyperLinks& ALinks) const;
    // The text and format buffers become the parsed ones.
    void AdoptText(TParsedText&& AText);
    // The capacity a text of n positions gets: the resizing rule, or the present capacity when
    // n would pass the maximum size.
    std::uint32_t CapacityFor(std::uint64_t n) const;
    // Placeholders whose byte names no object become blanks of format 0.
    void BlankLostObjects();
    // The whole stream; with Spare the zero bytes GetData's block adds.
    void WriteStream(TByteWriter& w, bool Spare) const;
    // Keeps the error as LastError and hands it back.
    TError Fail(const TError& AError);

    bool Fits(std::uint64_t positions) const;
    void MoveLinks(std::uint32_t Index, std::int64_t Delta);

    // The text's positions: its characters, the terminator and the one after it.
    std::uint32_t Content() const { return FTextLength + 2; }
    std::uint32_t GapSize() const { return FCurrentSize - Content(); }
    // Position Idx of one array. Beyond the text it is the closed array's own position (raw
    // writers may have put text there before UpdateLength), else 0.
    template <typename T>
    T Read(const std::vector<T>& Array, std::uint32_t Idx) const
    {
        if (Idx < FGapStart)
            return Array[Idx];
        const std::uint32_t content = Content();
        if (Idx < content)
            return Array[std::size_t(Idx) + (FCurrentSize - content)];
        return FGapStart == content && Idx < FCurrentSize ? Array[Idx] : T(0);
    }
    // The gap moves to start at position At (at most Content()); arriving at the end it is
    // zero-filled, so the closed arrays read as a plain buffer with zeros after the text.
    void MoveGap(std::uint32_t At) const;
    void CloseGap() const
    {
        if (FGapStart != Content())
            MoveGap(Content());
    }

    std::uint32_t FMaxSize { 0 };
    std::uint32_t FCurrentSize { 0 };
    std::uint32_t FTextLength { 0 };
    // FCurrentSize positions: [0, FGapStart) of the text, the gap of GapSize(), then the rest.
    mutable std::vector<char16_t> FText;
    mutable std::vector<std::uint8_t> FFormat;
    mutable std::uint32_t FGapStart { 2 };
    TError FLastError;
};
