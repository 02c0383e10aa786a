#pragma once
// A Q&A library: a table whose every record is one exercise, one or more multiple-choice
// questions sharing a request (the instruction above them) and perhaps a passage (a reading
// text). Fields, by the order the editor creates them:
//
//   Name     8-bit text of 11  short name, shown in record lists
//   ReqIdx   32-bit integer    0: the request is this record's own; n: it is record n's
//   Request  memo              the request document, zlib-packed (style 10)
//   Content  memo              the question content text, UTF-16 with a zero (style 7)
//   Passage  memo              the passage document, zlib-packed (style 10)
//   QACount  16-bit word       the number of questions in Content
//
// The shipped libraries QA_A.oda, QA_B.oda and QA_C.oda (levels A, B, C) are packed tables of the
// same fields.

#include "foundation/Result.h"

#include <QString>

#include <cstdint>
#include <memory>

class TAbstractFormatEditor;
class TODFFile;
class TODFObj;
class TODFStructure;

inline const QString QAFieldName = QStringLiteral("Name");
inline const QString QAFieldReqIdx = QStringLiteral("ReqIdx");
inline const QString QAFieldRequest = QStringLiteral("Request");
inline const QString QAFieldContent = QStringLiteral("Content");
inline const QString QAFieldPassage = QStringLiteral("Passage");
inline const QString QAFieldQACount = QStringLiteral("QACount");
inline constexpr int QANameWidth = 11;

// The shipped library of a level (1, 2, 3 for A, B, C); empty for another number.
QString StandardQALibrary(int level);

// Whether the table has the six fields of a library with their types (other fields, and another
// order, do not matter).
bool IsQALibrary(const TODFFile* table);
// The six fields in the editor's order, positions computed.
std::unique_ptr<TODFStructure> QALibraryStructure();
// A new empty library at path (replacing any table there) with its memo file; State() says
// whether it could be made.
std::unique_ptr<TODFFile> CreateQALibrary(const QString& path);

// The record whose Request shows above record num: record ReqIdx when that is another record of
// the table, num itself for 0 or its own number, 0 when ReqIdx names no record. One step only:
// that record's own ReqIdx is not followed.
int QARequestRecord(TODFObj* table, int num);
// The request of record num shown in the editor or view, by the rule above; an empty or missing
// request clears it; a damaged one is refused and the view keeps what it showed.
bool LoadQARequest(TODFObj* table, int num, TAbstractFormatEditor* editor);
// Whether record num holds something in the memo field (its stored size is not 0).
bool QAMemoPresent(TODFObj* table, int num, const QString& field);

// The content text of record num; empty for an empty or unreadable memo.
QString ReadQAContentText(TODFObj* table, int num);
// Stores a non-empty content text and its count of questions in record num; an empty text
// stores nothing, so the memo keeps what it held. False when nothing was stored.
bool WriteQAContentText(TODFObj* table, int num, const QString& text);
