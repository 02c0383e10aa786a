#pragma once
// The learner's answers to the completion exercises: the user table "Completions.odf" with its
// memo file, one record per exercise ("ID", the exercise's record; "Content", the answers as a
// UTF-16 memo). Records are appended and never deleted; an answer that becomes blank frees only
// its memo.

#include <QString>

class TODFObj;

// Makes sure the table in AUserFolder (ending with "/") is one of ours: both files, opening, with
// the two fields of their types. Otherwise the old pair, when there is one, is moved aside as
// "Completions-old.odf" and ".odm" and an empty table is made. False when none could be made.
bool EnsureCompletionsTable(const QString& AUserFolder);

// The record of exercise N in the open table; 0 for none.
int FindCompletionRecord(TODFObj* AUser, int N);
// The stored answer of exercise N; empty for none. A memo that is not UTF-16 text, one that
// reads blank and one that fails to read is freed.
QString LoadCompletionAnswer(TODFObj* AUser, int N);
// Stores AText as the answer of exercise N when it differs from the stored one: appended for a
// new exercise, a blank text freeing the memo. False when a write failed.
bool SaveCompletionAnswer(TODFObj* AUser, int N, const QString& AText);
