// The editor's whole documents: setting and writing the document stream, appending another
// document, templates, document and text files, and a new or empty document.

#include "richtext/editor/FormatEditor.h"

#include "platform/ui/MessageDialog.h"
#include "richtext/engine/DocumentFile.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorPages.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/UndoOperator.h"

#include <QIODevice>

namespace {

std::span<const std::byte> BytesOf(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

} // namespace

void TFormatEditor::AsCode(const std::function<void()>& Edit)
{
    const bool canModify = FCanModify;
    FCanModify = true;
    Edit();
    FCanModify = canModify;
}

void TFormatEditor::ResetDocumentState()
{
    TRichTextView::ResetDocumentState();
    FIsLeftDown = false;
    FSelectedObj = nullptr;
}

Result<void> TFormatEditor::SetData(std::span<const std::byte> Buf)
{
    FEnableUpdate = true;
    // A stream that does not read whole leaves the document, and the user's work in it, as it
    // was; the editor says why.
    KY_TRY(ShowLoadResult(FInfo->LoadData(Buf)));
    ResetDocumentState();
    Refresh();
    UpdateCaret();
    FIsModified = false;
    // Restoring an undo snapshot goes through here too and keeps the list it came from.
    if (!FInfo->eiUndoing())
        FUndoObj->Clear();
    DoFormatChanged();
    return {};
}

QByteArray TFormatEditor::GetData()
{
    return FInfo->EditorBuffer().GetData();
}

std::uint32_t TFormatEditor::SaveDataToStream(QIODevice& AStream)
{
    const qint64 before = AStream.pos();
    if (!FInfo->EditorBuffer().SaveToStream(&AStream))
        return 0;
    return std::uint32_t(AStream.pos() - before);
}

void TFormatEditor::AddData(QStringView TBuf, std::span<const std::uint8_t> FBuf, const TEditorObjects& Objs)
{
    TEditorProcessor& e = *FInfo;
    const std::uint32_t end = e.TextLength();
    AsCode([&] {
        ReplaceRangeWith(end, end,
            [&](TEditorBuffer& Buffer, std::uint32_t Index) -> std::uint32_t {
                const std::uint32_t before = e.TextLength();
                if (!Buffer.AddFormatText(TBuf, FBuf))
                    return 0;
                const std::uint32_t added = e.TextLength() - before;
                e.Objects().AddFrom(Objs, Index, added);
                return added;
            },
            TEditorEditPath::Code);
    });
}

bool TFormatEditor::LoadTemplate(const QString& FileName)
{
    if (!FInfo->LoadTemplate(FileName))
        return false;
    FInfo->CalculateLines();
    RefreshContent();
    SetCaretIndex(int(FInfo->eiIndex()));
    return true;
}

bool TFormatEditor::LoadTemplateFromBuffer(std::span<const std::byte> ABuf)
{
    if (!FInfo->LoadTemplateFromBuffer(ABuf))
        return false;
    FInfo->CalculateLines();
    RefreshContent();
    SetCaretIndex(int(FInfo->eiIndex()));
    return true;
}

Result<void> TFormatEditor::LoadDocument(const QString& FileName)
{
    const Result<QByteArray> block = ReadDocumentFile(FileName);
    if (block)
        return SetData(BytesOf(*block));
    switch (block.error().Code) {
    case TReadError::NoMemory:
        MessageDlg(QStringLiteral("Not enough memory to do this operation!"), TMsgDlgType::Error, QMessageBox::Ok);
        break;
    case TReadError::BadMagic:
        if (MessageDlg(QStringLiteral("Invalid file format.\r\nDo you want to load it as a text file?"),
                TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            return LoadTextFile(FileName);
        break;
    default:
        break;
    }
    return block.error();
}

Result<void> TFormatEditor::SaveDocument(const QString& FileName)
{
    // The stream goes to a temporary file renamed over the old one, so a failed write never
    // leaves an empty or half-written document behind.
    KY_TRY(FInfo->EditorBuffer().SaveToFile(FileName));
    FIsModified = false;
    return {};
}

Result<void> TFormatEditor::LoadTextFile(const QString& FileName)
{
    TEditorProcessor& e = *FInfo;
    const QByteArray before = e.EditorBuffer().GetData();
    KY_TRY(e.LoadTextFrom(FileName));
    // A text file may end its lines with LF alone and hold control characters that mean something
    // else in a document: the same clean-up as a plain-text paste.
    const QString text = TEditorBuffer::PasteableText(e.EditorBuffer().Text());
    if (text != e.EditorBuffer().Text() && e.ReplaceRange(0, e.TextLength(), text, 0) != std::uint32_t(text.size())) {
        // Longer than the document may grow once its line ends are doubled; the old document
        // is the engine's own stream and reads back whole.
        KY_TRY(e.LoadData(BytesOf(before)));
        e.CalculateLines();
        return Result<void>::Fail(TReadError::Refused, 0, QStringLiteral("The text is longer than a document may be"));
    }
    e.Fonts().Clear();
    e.Paragraphs().Clear();
    e.Objects().Clear();
    e.Links().Clear();
    e.Pages().Clear();
    ResetDocumentState();
    FDefFontID = 0;
    e.Fonts().CreateDefaultFont();
    e.Paragraphs().CreateDefaultPara();
    e.Fonts().SetDefaultFormat(e.DefaultCharFormat());
    if (TFontItem* f = e.Fonts().GetFormatItem(0))
        FDefFont = f->Format();
    e.CalculateLines();
    RefreshContent();
    SetCaretIndex(0);
    return {};
}

void TFormatEditor::NewDocument()
{
    TEditorProcessor& e = *FInfo;
    e.Lines().Clear();
    e.ClearText();
    e.Pages().Clear();
    if (FDocumentType != dtUseTemplate) {
        e.ResetFormatTables();
        // The typing format named a format of the old table.
        FDefFontID = 0;
        if (TFontItem* f = e.Fonts().GetFormatItem(0))
            FDefFont = f->Format();
    }
    ResetDocumentState();
    e.SetUndoing(false);
    e.CalculateLines();
    RefreshContent();
    UpdateCaret();
    FIsModified = false;
    FUndoObj->Clear();
    DoFormatChanged();
}
