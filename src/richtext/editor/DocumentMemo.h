#pragma once
// Documents kept in memo fields of a table: loading one into a document control and storing a
// control's document back, compressed. Each routine takes a table component, a record number
// counted from 1 and a memo field name; a closed table or a number outside 1 ... Reccount clears
// the control (loading) or stores nothing (saving).

#include <QString>

#include <cstdint>

class QIODevice;
class TAbstractFormatEditor;
class TODFObj;

// Style 2 memos hold the document stream as it is, styles 4 and 10 compressed. A memo that is
// empty, of another style or does not inflate clears the control.
void LoadEditorFromMemo(TODFObj* todf, int Num, TAbstractFormatEditor* editor, const QString& AName);
// The document compressed as style 10; nothing for a document without characters. False when
// nothing was stored (refused, empty, or the table's write failed).
bool SaveEditorToMemo(TODFObj* todf, int Num, TAbstractFormatEditor* editor, const QString& AName);
// A compressed document of size bytes; nothing given or nothing inflated clears the control.
void LoadEditorFromPackedBuffer(const void* source, std::uint32_t size, TAbstractFormatEditor* editor);
// size bytes read from the stream, inflated.
void LoadEditorFromPackedStream(QIODevice* stream, std::uint32_t size, TAbstractFormatEditor* view);
