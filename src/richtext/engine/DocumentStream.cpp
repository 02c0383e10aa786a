// The document stream, little-endian.
//
// Header, 23 bytes:
//   offset size field
//        0    2 identifier       1793 document, 1794 document that uses a template, 1795 template;
//                                0x0501-0x0503 and 0x0601-0x0603 are the older layout of the same
//        2    4 text bytes       2 x the text's length + 2 (UTF-16 with its terminator)
//        6    4 section bytes    current layout: the UTF-8 tagged text with its zero byte, 0 for
//                                an empty text (a template still counts it); older layout: the
//                                run-length coded format bytes
//       10    2 character formats   at most 128
//       12    2 paragraph formats   at most 128
//       14    4 text offset      23 + 84 x character formats + 722 x paragraph formats
//       18    4 objects          readers use the low 16 bits; at most 255
//       22    1 links            not 0 when the link section is present
//
// Current layout, in order: the font table (84 bytes a format) and the paragraph table (722
// bytes a format), both absent for 1794; the tagged text in UTF-8 and a zero byte; the object
// section (the records of the objects); the link section when flagged. A template ends after
// its tables.
// Older layout: the tables as above (absent for ...02); the text as raw UTF-16 with its
// terminator (text bytes); the object section; the format bytes as (count, value) pairs in text
// order (section bytes); the link section when flagged.

#include "richtext/engine/DocumentStream.h"

#include "foundation/ByteStream.h"
#include "foundation/StreamOps.h"
#include "imaging/OrvResourceFile.h"
#include "platform/SaveFile.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/TaggedText_p.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// Template files are a header and two tables; anything far larger is not one.
constexpr qint64 kMaxTemplateFile = qint64(1) << 26;

TError Error(TReadError code, std::size_t at, const QString& text)
{
    return TError { code, std::int64_t(at), text };
}

// The two format tables read at Index into fonts and paras; the offset after them.
Result<std::size_t> ReadTables(std::span<const std::byte> Buf, std::size_t Index, const TDocumentHeader& h,
    TEditorFonts& fonts, TEditorParagraphs& paras)
{
    if (h.CharFormats > TEditorFonts::MaxFormats || h.ParaFormats > TEditorParagraphs::MaxFormats)
        return Error(TReadError::BadHeader, 10,
            QStringLiteral("%1 character and %2 paragraph formats: a document holds at most 128 of each")
                .arg(h.CharFormats)
                .arg(h.ParaFormats));
    Result<std::size_t> next = fonts.LoadFrom(Buf, Index, h.CharFormats);
    if (!next)
        return next;
    return paras.LoadFrom(Buf, *next, h.ParaFormats);
}

std::span<const std::byte> BytesOf(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

} // namespace

TDocumentHeader TDocumentHeader::Read(TByteReader& r)
{
    TDocumentHeader h;
    h.Identifier = r.u16();
    h.TextBytes = r.u32();
    h.SectionBytes = r.u32();
    h.CharFormats = r.u16();
    h.ParaFormats = r.u16();
    h.TextOffset = r.u32();
    h.ObjectCount = r.u32();
    h.HasLinks = r.u8();
    return h;
}

void TDocumentHeader::Write(TByteWriter& w) const
{
    w.u16(Identifier);
    w.u32(TextBytes);
    w.u32(SectionBytes);
    w.u16(CharFormats);
    w.u16(ParaFormats);
    w.u32(TextOffset);
    w.u32(ObjectCount);
    w.u8(HasLinks);
}

Result<TStreamKind> StreamKindOf(std::uint16_t identifier)
{
    const std::uint8_t major = std::uint8_t(identifier >> 8);
    const std::uint8_t minor = std::uint8_t(identifier);
    if ((major == 5 || major == 6 || major == 7) && minor >= 1 && minor <= 3)
        return TStreamKind { std::uint16_t(0x0700 | minor), major != 7 };
    return Error(TReadError::BadMagic, 0, QStringLiteral("Identifier 0x%1 is no document stream").arg(identifier, 4, 16, QLatin1Char('0')));
}

std::uint32_t StreamTextOffset(std::uint16_t charFormats, std::uint16_t paraFormats)
{
    return std::uint32_t(TDocumentHeader::Size) + std::uint32_t(TCharFormat::Size) * charFormats
        + std::uint32_t(TParaFormat::Size) * paraFormats;
}

bool TEditorBuffer::ValidVersion(std::uint16_t Identifier)
{
    return Identifier == StreamNormal || Identifier == StreamUseTemplate || Identifier == StreamTemplate;
}

TError TEditorBuffer::Fail(const TError& AError)
{
    FLastError = AError;
    return AError;
}

std::uint32_t TEditorBuffer::DocumentDataSize() const
{
    const std::uint16_t id = std::uint16_t(StreamNormal + EditorInfo.eiEditorType());
    std::uint64_t size = TDocumentHeader::Size + 1;
    if (id != StreamUseTemplate)
        size += std::uint64_t(EditorInfo.Fonts().Size()) + EditorInfo.Paragraphs().Size();
    if (id != StreamTemplate)
        size += std::uint64_t(EditorInfo.Objects().Size()) + EditorInfo.Links().DataSize();
    return std::uint32_t(std::min<std::uint64_t>(size, 0xFFFFFFFFu));
}

void TEditorBuffer::WriteStream(TByteWriter& w, bool Spare) const
{
    const std::uint16_t id = std::uint16_t(StreamNormal + EditorInfo.eiEditorType());
    const QByteArray text = TaggedUtf8(TaggedText());
    TDocumentHeader h;
    h.Identifier = id;
    h.TextBytes = GetBufferSize();
    h.SectionBytes = std::uint32_t(text.size());
    h.CharFormats = std::uint16_t(EditorInfo.Fonts().Count());
    h.ParaFormats = std::uint16_t(EditorInfo.Paragraphs().Count());
    h.TextOffset = StreamTextOffset(h.CharFormats, h.ParaFormats);
    h.ObjectCount = std::uint32_t(EditorInfo.Objects().Count());
    h.HasLinks = EditorInfo.Links().Count() > 0 ? 1 : 0;
    h.Write(w);
    if (id != StreamUseTemplate) {
        EditorInfo.Fonts().SaveTo(w);
        EditorInfo.Paragraphs().SaveTo(w);
    }
    if (id != StreamTemplate) {
        w.bytes(text);
        EditorInfo.Objects().SaveTo(w);
        if (h.HasLinks)
            EditorInfo.Links().SaveTo(w);
    }
    if (Spare)
        w.zeros(1 + (id == StreamTemplate ? text.size() : 0));
}

QByteArray TEditorBuffer::GetData() const
{
    TByteWriter w;
    WriteStream(w, true);
    return w.take();
}

bool TEditorBuffer::SaveToStream(QIODevice* AStream) const
{
    if (!AStream)
        return false;
    TByteWriter w;
    WriteStream(w, false);
    return WriteExact(*AStream, w.data().constData(), w.data().size());
}

Result<void> TEditorBuffer::SaveToFile(const QString& FileName) const
{
    TByteWriter w;
    WriteStream(w, false);
    return SaveWholeFile(FileName, w.data());
}

Result<void> TEditorBuffer::LoadData(std::span<const std::byte> Buffer)
{
    if (Buffer.size() < TDocumentHeader::Size)
        return Fail(Error(TReadError::Truncated, 0, QStringLiteral("A document stream is at least 23 bytes long")));
    TByteReader r(Buffer);
    const TDocumentHeader h = TDocumentHeader::Read(r);
    const Result<TStreamKind> kind = StreamKindOf(h.Identifier);
    if (!kind)
        return Fail(kind.error());

    // Everything is read into tables of its own first, so that a damaged stream leaves the
    // document as it was.
    const bool tables = kind->Identifier != StreamUseTemplate;
    TEditorFonts fonts(EditorInfo);
    // The formats read are built with the document control's font hook, as the table's own are.
    fonts.SetOnCreateFont(EditorInfo.Fonts().OnCreateFont());
    TEditorParagraphs paras(EditorInfo);
    std::size_t at = TDocumentHeader::Size;
    if (tables) {
        const Result<std::size_t> next = ReadTables(Buffer, at, h, fonts, paras);
        if (!next)
            return Fail(next.error());
        at = *next;
    }
    if (kind->Identifier == StreamTemplate) {
        // A template carries formats only; the text keeps its objects and links.
        EditorInfo.Fonts().Swap(fonts);
        EditorInfo.Paragraphs().Swap(paras);
        UpdateLength();
        FLastError = {};
        return {};
    }

    TEditorObjects objects(EditorInfo);
    objects.SetShowContent(EditorInfo.Objects().ShowContent());
    THyperLinks links(&EditorInfo);
    TParsedText text;
    const auto remaining = [&] { return Buffer.size() - at; };
    if (!kind->OldLayout) {
        if (h.SectionBytes > remaining())
            return Fail(Error(TReadError::Truncated, 6, QStringLiteral("The text section runs past the data")));
        const std::span<const std::byte> section = Buffer.subspan(at, h.SectionBytes);
        at += h.SectionBytes;
        const QString form = TaggedFromUtf8(section);
        // A tagged form never yields more characters than it has.
        text.Reset(CapacityFor(std::min<std::uint64_t>(h.TextBytes / 2, std::uint64_t(form.size()) + 2)));
        ParseTagged(form, text, objects, links);
        const Result<std::size_t> next = objects.LoadFrom(Buffer, at, h.ObjectCount & 0xFFFF);
        if (!next)
            return Fail(next.error());
        at = *next;
    } else {
        if (h.TextBytes > remaining())
            return Fail(Error(TReadError::Truncated, 2, QStringLiteral("The text runs past the data")));
        const std::uint32_t chars = h.TextBytes / 2;
        text.Reset(CapacityFor(chars));
        const std::byte* raw = Buffer.data() + at;
        for (std::uint32_t i = 0; i < chars && i < text.Text.size(); ++i)
            text.Text[i] = char16_t(std::to_integer<unsigned>(raw[2 * i]) | (std::to_integer<unsigned>(raw[2 * i + 1]) << 8));
        at += h.TextBytes;
        const Result<std::size_t> next = objects.LoadFrom(Buffer, at, h.ObjectCount & 0xFFFF);
        if (!next)
            return Fail(next.error());
        at = *next;
        if (h.SectionBytes > remaining())
            return Fail(Error(TReadError::Truncated, 6, QStringLiteral("The format bytes run past the data")));
        std::size_t pos = 0;
        for (std::uint32_t p = 0; p + 1 < h.SectionBytes && pos < text.Format.size(); p += 2) {
            const std::size_t count = std::to_integer<std::size_t>(Buffer[at + p]);
            const std::uint8_t value = std::to_integer<std::uint8_t>(Buffer[at + p + 1]);
            const std::size_t n = std::min(count, text.Format.size() - pos);
            std::fill_n(text.Format.begin() + std::ptrdiff_t(pos), n, value);
            pos += n;
        }
        at += h.SectionBytes;
    }
    if (h.HasLinks) {
        const Result<std::size_t> next = links.LoadFrom(Buffer, at);
        if (!next)
            return Fail(next.error());
    }

    if (tables) {
        EditorInfo.Fonts().Swap(fonts);
        EditorInfo.Paragraphs().Swap(paras);
    }
    EditorInfo.Objects().Swap(objects);
    EditorInfo.Links().Swap(links);
    AdoptText(std::move(text));
    FLastError = {};
    return {};
}

Result<void> TEditorBuffer::LoadTemplateFromBuffer(std::span<const std::byte> Buf)
{
    if (Buf.size() <= TDocumentHeader::Size)
        return Fail(Error(TReadError::Truncated, 0, QStringLiteral("A template is longer than 23 bytes")));
    TByteReader r(Buf);
    const TDocumentHeader h = TDocumentHeader::Read(r);
    const Result<TStreamKind> kind = StreamKindOf(h.Identifier);
    if (!kind)
        return Fail(kind.error());
    if (kind->Identifier == StreamUseTemplate)
        return Fail(Error(TReadError::Refused, 0, QStringLiteral("A document that uses a template holds no formats")));
    TEditorFonts fonts(EditorInfo);
    fonts.SetOnCreateFont(EditorInfo.Fonts().OnCreateFont());
    TEditorParagraphs paras(EditorInfo);
    const Result<std::size_t> next = ReadTables(Buf, TDocumentHeader::Size, h, fonts, paras);
    if (!next)
        return Fail(next.error());
    EditorInfo.Fonts().Swap(fonts);
    EditorInfo.Paragraphs().Swap(paras);
    UpdateLength();
    FLastError = {};
    return {};
}

Result<void> TEditorBuffer::LoadTemplate(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(Error(TReadError::Io, 0, file.errorString()));
    if (file.size() > kMaxTemplateFile)
        return Fail(Error(TReadError::BadHeader, 0, QStringLiteral("The file is too large for a template")));
    const QByteArray bytes = file.readAll();
    return LoadTemplateFromBuffer(BytesOf(bytes));
}

Result<void> TEditorBuffer::LoadTemplateFromResource(TOrvResourceFile* ResFile, int ID)
{
    if (!ResFile)
        return Fail(Error(TReadError::Io, 0, QStringLiteral("No resource pack")));
    QString name;
    const QByteArray bytes = ResFile->GetResourceData(ID, name);
    if (bytes.isEmpty())
        return Fail(Error(TReadError::Io, 0, QStringLiteral("The pack has no item %1").arg(ID)));
    return LoadTemplateFromBuffer(BytesOf(bytes));
}
