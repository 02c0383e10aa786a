// The private clipboard block: the older stream layout with the current identifier.
//   offset size field
//        0    2 identifier       1793 (1794 is read too: a block without format tables)
//        2    4 text bytes       2 x n + 2 for n characters
//        6    4 n
//       10    2 character formats of the whole document
//       12    2 paragraph formats of the whole document
//       14    4 23 + 84 x character formats + 722 x paragraph formats
//       18    4 the object records that follow
//       22    1 0
// followed by the whole font and paragraph tables (none for 1794), the n characters as UTF-16
// and two zero bytes, the record of each object in text order, and the n format bytes as they
// stand.

#include "richtext/engine/DocumentStream.h"

#include "foundation/ByteStream.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorTypes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <optional>

void TEditorBuffer::CopyToClipboard(std::uint32_t AFrom, std::uint32_t AEnd) const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const std::uint32_t from = std::min({ AFrom, AEnd, FTextLength });
    const std::uint32_t end = std::min(std::max(AFrom, AEnd), FTextLength);
    if (!clipboard || from >= end)
        return;
    QString text = TextSpan(from, end - from).toString();
    text.replace(QChar(chObject), QChar(u' '));
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(EditorClipboardMimeType), GetClipboardBlock(from, end));
    clipboard->setMimeData(data);
}

bool TEditorBuffer::CanPaste()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && (data->hasFormat(QString::fromLatin1(EditorClipboardMimeType)) || data->hasText());
}

std::uint32_t TEditorBuffer::PasteFromClipboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return 0;
    const QString ownType = QString::fromLatin1(EditorClipboardMimeType);
    if (data->hasFormat(ownType)) {
        const QByteArray block = data->data(ownType);
        // A block that does not read whole falls back to the text beside it.
        const Result<std::uint32_t> n = InsertDataFrom(std::as_bytes(std::span(block.constData(), std::size_t(block.size()))));
        if (n && *n > 0)
            return *n;
    }
    if (!data->hasText())
        return 0;
    const QString text = PasteableText(data->text());
    if (text.isEmpty())
        return 0;
    const std::uint32_t index = std::min(EditorInfo.eiIndex(), FTextLength);
    // The text holds no terminator, so the length InsertChar keeps stays right.
    if (!InsertChar(text, FormatAt(index), index))
        return 0;
    return std::uint32_t(text.size());
}

QString TEditorBuffer::PasteableText(QStringView AText)
{
    QString out;
    out.reserve(AText.size() + AText.size() / 8);
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const char16_t c = AText[i].unicode();
        if (c == chCR || c == chLF) {
            out += u"\r\n";
            if (c == chCR && i + 1 < AText.size() && AText[i + 1] == QChar(chLF))
                ++i;
        } else if (c != 0 && c != chObject) {
            out += QChar(c);
        }
    }
    return out;
}

QByteArray TEditorBuffer::GetClipboardBlock(std::uint32_t AFrom, std::uint32_t AEnd) const
{
    const std::uint32_t from = std::min({ AFrom, AEnd, FTextLength });
    const std::uint32_t end = std::min(std::max(AFrom, AEnd), FTextLength);
    const std::uint32_t n = end - from;
    const TSpan span = Span(from, n);
    std::vector<TObjectItem*> objects;
    for (std::uint32_t i = 0; i < n; ++i)
        if (span.Text[i] == chObject)
            if (TObjectItem* obj = EditorInfo.Objects().FindObjectByID(span.Format[i]))
                objects.push_back(obj);

    TDocumentHeader h;
    h.Identifier = StreamNormal;
    h.TextBytes = 2 * n + 2;
    h.SectionBytes = n;
    h.CharFormats = std::uint16_t(EditorInfo.Fonts().Count());
    h.ParaFormats = std::uint16_t(EditorInfo.Paragraphs().Count());
    h.TextOffset = StreamTextOffset(h.CharFormats, h.ParaFormats);
    // The records written, not the placeholders: a reader takes exactly this many.
    h.ObjectCount = std::uint32_t(objects.size());
    h.HasLinks = 0;
    TByteWriter w;
    h.Write(w);
    EditorInfo.Fonts().SaveTo(w);
    EditorInfo.Paragraphs().SaveTo(w);
    for (std::uint32_t i = 0; i < n; ++i)
        w.u16(span.Text[i]);
    w.u16(0);
    for (TObjectItem* obj : objects)
        obj->WriteTo(w);
    w.bytes(span.Format, n);
    return w.take();
}

Result<std::uint32_t> TEditorBuffer::InsertDataFrom(std::span<const std::byte> Buf)
{
    const auto refuse = [this](std::size_t at, const QString& why) {
        return Fail(TError { TReadError::Inconsistent, std::int64_t(at), why });
    };
    if (Buf.size() < TDocumentHeader::Size)
        return refuse(0, QStringLiteral("A clipboard block is at least 23 bytes long"));
    TByteReader r(Buf);
    const TDocumentHeader h = TDocumentHeader::Read(r);
    if (h.Identifier != StreamNormal && h.Identifier != StreamUseTemplate)
        return refuse(0, QStringLiteral("The block is no document selection"));
    if (h.TextBytes < 2)
        return refuse(2, QStringLiteral("The block's text size holds no terminator"));
    const std::uint32_t n = h.TextBytes / 2 - 1;

    // Every section is checked against the block before the document changes.
    const bool tables = h.Identifier == StreamNormal;
    TEditorFonts fonts(EditorInfo);
    TEditorParagraphs paras(EditorInfo);
    std::size_t at = TDocumentHeader::Size;
    if (tables) {
        if (h.CharFormats > TEditorFonts::MaxFormats || h.ParaFormats > TEditorParagraphs::MaxFormats)
            return refuse(10, QStringLiteral("More than 128 formats"));
        const Result<std::size_t> afterFonts = fonts.LoadFrom(Buf, at, h.CharFormats);
        if (!afterFonts)
            return refuse(at, afterFonts.error().Text);
        const Result<std::size_t> afterParas = paras.LoadFrom(Buf, *afterFonts, h.ParaFormats);
        if (!afterParas)
            return refuse(*afterFonts, afterParas.error().Text);
        at = *afterParas;
    }
    if (std::uint64_t(n) * 2 + 2 > Buf.size() - at)
        return refuse(at, QStringLiteral("The characters run past the block"));
    const std::size_t textAt = at;
    at += std::size_t(n) * 2 + 2;
    TEditorObjects objects(EditorInfo);
    const Result<std::size_t> afterObjects = objects.LoadFrom(Buf, at, h.ObjectCount & 0xFFFF);
    if (!afterObjects)
        return refuse(at, afterObjects.error().Text);
    at = *afterObjects;
    if (n > Buf.size() - at)
        return refuse(at, QStringLiteral("The format bytes run past the block"));
    const std::size_t formatAt = at;

    const std::uint32_t index = std::min(EditorInfo.eiIndex(), FTextLength);
    if (!InsertBuffer(index, n))
        return refuse(0, QStringLiteral("The document would pass its largest size"));
    // The inserted positions lie in front of the gap, so they are written in place.
    for (std::uint32_t k = 0; k < n; ++k) {
        FText[index + k] = char16_t(std::to_integer<unsigned>(Buf[textAt + 2 * k])
            | (std::to_integer<unsigned>(Buf[textAt + 2 * k + 1]) << 8));
        FFormat[index + k] = std::to_integer<std::uint8_t>(Buf[formatAt + k]);
    }

    // The block's format indices become the document's, each found or added once.
    const bool hasChars = tables && h.CharFormats > 0;
    const bool hasParas = tables && h.ParaFormats > 0;
    std::array<std::optional<std::uint8_t>, 256> charMap;
    std::array<std::optional<std::uint8_t>, 256> paraMap;
    const auto charFormat = [&](std::uint8_t pasted) -> std::uint8_t {
        const std::uint8_t i = pasted & FormatMask;
        if (!charMap[i])
            charMap[i] = std::uint8_t(i < fonts.Count() ? EditorInfo.Fonts().SearchFont(fonts.GetFormatItem(i)->Format()) : 0);
        return *charMap[i];
    };
    const auto paraFormat = [&](std::uint8_t pasted) -> std::uint8_t {
        if (!paraMap[pasted])
            paraMap[pasted] = std::uint8_t(
                pasted < paras.Count() ? EditorInfo.Paragraphs().AppendFormat(paras.GetFormatItem(pasted)->Format()) : 0);
        return *paraMap[pasted];
    };
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t i = index + k;
        char16_t& c = FText[i];
        std::uint8_t& f = FFormat[i];
        // A terminator inside the text would end the document there, and a break must be the
        // pair CR LF: stray ones become blanks.
        const bool strayCR = c == chCR && (k + 1 >= n || FText[i + 1] != chLF);
        const bool strayLF = c == chLF && (k == 0 || FText[i - 1] != chCR);
        if (c == 0 || strayCR || strayLF) {
            c = u' ';
            f = 0;
        } else if (c == chObject) {
            TObjectItem* obj = objects.FindObjectByID(f);
            const std::uint8_t id = EditorInfo.Objects().GetNewID();
            if (obj && id != 0) {
                std::unique_ptr<TObjectItem> moved = objects.Take(obj);
                moved->Info.oiID = id;
                moved->EditorInfo = &EditorInfo;
                moved->ShowContent = EditorInfo.Objects().ShowContent();
                EditorInfo.Objects().Add(std::move(moved));
                f = id;
            } else {
                c = u' ';
                f = 0;
            }
        } else if (c == chCR) {
            if (hasParas)
                f = paraFormat(f);
        } else if (c == chLF) {
        } else if (hasChars) {
            f = charFormat(f);
        }
    }
    // Every terminator became a blank, so the length InsertBuffer keeps stays right.
    FLastError = {};
    return n;
}
