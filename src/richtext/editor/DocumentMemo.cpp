/*
 * Carries documents between a control and memo fields, buffers or streams. Loads pass plain
 * document data straight to the control's SetData, and compressed data through LoadPacked, which
 * inflates it first. Saving runs the other way: the control writes into a memory buffer, which is
 * compressed and then stored in the memo.
 */
#include "richtext/editor/DocumentMemo.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "richtext/view/AbstractFormatEditor.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>

namespace {

// Only a view, with no copy made, so the byte array must outlive every use of the span.
std::span<const std::byte> BytesOf(const QByteArray& b)
{
    return std::as_bytes(std::span(b.constData(), std::size_t(b.size())));
}

// Answers success, so that a load which ends in clearing the control reports true.
Result<void> Cleared(TAbstractFormatEditor* editor)
{
    editor->Clear();
    return {};
}

// A packed document: an empty stream clears the control, one that does not inflate is refused
// and the control keeps what it shows.
Result<void> LoadPacked(TAbstractFormatEditor* editor, std::span<const std::byte> packed)
{
    Result<QByteArray> document = ZInflate(packed);
    if (!document)
        return editor->ShowLoadResult(document.error());
    if (document->isEmpty())
        return Cleared(editor);
    return editor->SetData(BytesOf(*document));
}

} // namespace

bool LoadEditorFromMemo(TODFObj* todf, int Num, TAbstractFormatEditor* editor, const QString& AName)
{
    if (!editor)
        return false;
    // Num is given only here; the field calls that follow take just a name, so this call has to
    // come before them.
    TODFFile* table = MemoTableAt(todf, Num);
    if (!table) {
        editor->Clear();
        return false;
    }
    // Size and style are checked first, so a memo of another style is never read.
    const TMemoField field = table->GetFm(AName);
    if (field.mfSize == 0 || (field.mfStyle != msFmtText && field.mfStyle != msData && field.mfStyle != msCFText))
        return Cleared(editor).ok();
    std::uint32_t size = 0;
    const QByteArray bytes = table->ReadFromMemo(AName, size);
    // A memo that yields no bytes despite its recorded size is treated like an empty one.
    if (bytes.isEmpty())
        return Cleared(editor).ok();
    if (field.mfStyle == msFmtText)
        return editor->SetData(BytesOf(bytes)).ok();
    return LoadPacked(editor, BytesOf(bytes)).ok();
}

// Each check returns before SaveToMemo, so a refused save leaves the memo's earlier content in
// place; saving an emptied document does not erase it.
bool SaveEditorToMemo(TODFObj* todf, int Num, TAbstractFormatEditor* editor, const QString& AName)
{
    if (!editor || editor->TextLength() <= 0)
        return false;
    TODFFile* table = MemoTableAt(todf, Num);
    if (!table)
        return false;
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    if (editor->SaveDataToStream(buffer) == 0 || stream.isEmpty())
        return false;
    const QByteArray packed = ZCompressBuffer(stream);
    if (packed.isEmpty())
        return false;
    // SaveToMemo answers 0 for success, hence the comparison.
    return table->SaveToMemo(AName, packed, msCFText) == 0;
}

bool LoadEditorFromBuffer(std::span<const std::byte> ABuf, TAbstractFormatEditor* editor)
{
    if (!editor)
        return false;
    if (ABuf.empty())
        return Cleared(editor).ok();
    return editor->SetData(ABuf).ok();
}

bool LoadEditorFromPackedBuffer(const void* source, std::uint32_t size, TAbstractFormatEditor* editor)
{
    if (!editor)
        return false;
    if (!source || size == 0)
        return Cleared(editor).ok();
    return LoadPacked(editor, std::span(static_cast<const std::byte*>(source), size)).ok();
}

// On a sequential device bytesAvailable() tells only what has arrived so far, so size is used as
// given. Elsewhere it is a ceiling: size 1000 with 300 bytes left reads 300. The temporary array
// from read() lives until the whole statement ends, which covers the span made from it.
bool LoadEditorFromPackedStream(QIODevice* stream, std::uint32_t size, TAbstractFormatEditor* view)
{
    if (!view)
        return false;
    if (!stream)
        return Cleared(view).ok();
    // A size beyond what a file or buffer holds must not be allocated in full before reading.
    const qint64 want = stream->isSequential() ? qint64(size) : std::min(qint64(size), stream->bytesAvailable());
    return LoadPacked(view, BytesOf(stream->read(want))).ok();
}
