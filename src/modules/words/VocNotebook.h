#pragma once
// The user's vocabulary notebooks: table files of the user folder, one record per stored word in
// the order of storing, with the day it was stored, the word and its meaning. Fields:
//
//   Date     date (4 bytes)        the day the word was stored
//   Word     8-bit text of 40      the word or phrase; a longer text is cut by the table layer
//   Meaning  memo (10 bytes)       the meaning, UTF-16 with its zero (style 7)
//
// A change is committed by the table layer's ordered writes (new room first, the reference next,
// the old room last), so a kill or a full disk leaves the old notebook or the new one; a commit
// then syncs both files, so what it reported stored survives a power cut too. Writers open a
// notebook exclusively: one writer at a time, and a second one is refused, never interleaved.

#include "foundation/ODFDate.h"

#include <QString>

#include <memory>

class TODFFile;
class TODFStructure;

inline const QString VocFieldDate = QStringLiteral("Date");
inline const QString VocFieldWord = QStringLiteral("Word");
inline const QString VocFieldMeaning = QStringLiteral("Meaning");
inline constexpr int VocWordWidth = 40;
inline const QString DefaultVocabularyName = QStringLiteral("user");
inline const QString VocabularyFilenameKey = QStringLiteral("VocabularyFilename");
inline const QString VocabularyExtension = QStringLiteral(".odf");

// The three fields in their order, positions computed.
std::unique_ptr<TODFStructure> VocabularyStructure();
// Whether an open table has the three fields by name with their types (others do not matter).
bool IsVocabularyTable(const TODFFile* table);

enum class TVocFileKind {
    None,        // no table, a damaged one, or one without the three fields
    Notebook,
    MemoMissing, // a notebook's table whose memo file is gone: its words are kept
};
TVocFileKind ProbeVocabularyFile(const QString& path);
// A notebook, or a notebook whose memo file is missing (opening it rebuilds the memo file).
bool IsVocabularyFile(const QString& path);

// The file of notebook name in folder: name + ".odf" when that exists, else the first notebook
// whose name differs only in case (names are told apart without regard to case, as the user
// folder of the original platform did), else name + ".odf". The file name alone.
QString NotebookFileIn(const QString& folder, const QString& name);

// Creates the folder when missing, then an empty notebook at path (a name with ".odf") with its
// memo file. Both are written under hidden names and renamed into place, the memo file first,
// so a cut-off creation leaves no half-made notebook. False when it cannot be made.
bool CreateVocabularyFile(const QString& path);

// The one rule for a typed notebook name: trimmed, a plain file name (IsPlainName) without
// "..", and short enough for a file name. The trimmed name, or empty when refused.
QString CheckNotebookName(const QString& typed);

// A notebook whose memo file is missing gets an empty one, its records losing their meanings
// and keeping their words: the table is changed in a hidden copy beside a new memo file, then
// both are renamed over, the table first (a cut-off repair is simply repaired again).
bool RepairMissingMemo(const QString& path);

// Appends a word to an open notebook: date, word (trimmed by the caller as it likes), meaning
// as a UTF-16 memo (nothing for an empty meaning). False when the table refused.
bool AppendVocabularyWord(TODFFile& table, const TODFDate& date, const QString& word, const QString& meaning);
// Changes record rec of an open notebook: its meaning when one is given (as a UTF-16 memo, written
// at once), then its word (written at the commit). A kill between the two leaves the new meaning
// with the old word. False when the table refused.
bool ChangeVocabularyWord(TODFFile& table, std::uint32_t rec, const QString& word, const QString* meaning);
// Sets the deleted mark of record rec; the record stays in the file. False when refused.
bool DeleteVocabularyWord(TODFFile& table, std::uint32_t rec);
// Writes back and flushes the table, then syncs its two files to the disk. False when anything
// failed; the notebook on disk is then the old one or the new one, and words added since the last
// commit whose sync failed are removed again, so that a retry stores them once.
bool CommitNotebook(TODFFile& table);
// Syncs a notebook's table and memo file to the disk.
bool SyncNotebookFiles(const QString& path);
// Removes a notebook: the table first, so a cut-off removal leaves only a stray memo file.
bool RemoveNotebookFiles(const QString& path);

// Today as a table date.
TODFDate TodayODFDate();
