#pragma once
// Documents kept in memo fields of a table: loading one into a document control and storing a
// control's document back, compressed. Each routine takes a table component, a record number
// counted from 1 and a memo field name; a closed table or a number outside 1 ... Reccount clears
// the control (loading, refused) or stores nothing (saving).

#include "foundation/Result.h"

#include <QString>

#include <cstdint>
#include <span>

class QIODevice;
class TAbstractFormatEditor;
class TODFObj;

// The loads end where the user sees them: a document that does not read is refused, the control
// keeps the document it had and shows why itself, and the answer is false; so it is for a refused
// table or record (the control cleared). True when the control shows the memo's document, or was
// cleared for an empty one.
//
// Style 2 memos hold the document stream as it is, styles 4 and 10 compressed. A memo that is
// empty or of another style clears the control. One that does not inflate, or whose stream does
// not read whole, is refused.
bool LoadEditorFromMemo(TODFObj* todf, int Num, TAbstractFormatEditor* editor, const QString& AName);
// The document compressed as style 10; nothing for a document without characters. False when
// nothing was stored (refused, empty, or the table's write failed).
bool SaveEditorToMemo(TODFObj* todf, int Num, TAbstractFormatEditor* editor, const QString& AName);
// A document stream as it is, as a style 2 memo holds it; no bytes clear the control.
bool LoadEditorFromBuffer(std::span<const std::byte> ABuf, TAbstractFormatEditor* editor);
// A compressed document of size bytes; nothing given, or a stream of no bytes, clears the
// control. Data that does not inflate or read whole is refused, the control's document kept.
bool LoadEditorFromPackedBuffer(const void* source, std::uint32_t size, TAbstractFormatEditor* editor);
// size bytes read from the stream, inflated.
bool LoadEditorFromPackedStream(QIODevice* stream, std::uint32_t size, TAbstractFormatEditor* view);
