#pragma once
// The question sets of the two exam runs, read from a library table or an exam file: which
// records or items were taken, what each really gave, and the content text of them all in exam
// order. What a record gives is what its content holds, up to its count: a run counts only the
// questions it shows.

#include "modules/exams/ExamFile.h"
#include "modules/exams/QADraw.h"

#include <QString>

#include <functional>
#include <optional>
#include <random>
#include <vector>

class TODFObj;

struct TQAPlacedRecord {
    // The library record, or the 1-based position of the exam item.
    int Record { 0 };
    // Library: the record whose Request shows (0 when its ReqIdx names no record); file: 0.
    int RequestRecord { 0 };
    // The questions it gave.
    int Count { 0 };
    // Its record or item holds more than one question.
    bool Group { false };
    // Its Passage memo, or the item's passage, is not empty.
    bool HasPassage { false };
};

struct TQABuiltExam {
    std::vector<TQAPlacedRecord> Records;
    // The entries of every record taken, each followed by CR LF.
    QString Content;
    // The sum of the records' counts.
    int Total { 0 };
    bool PassageExists { false };
};

// The questions counts of an open library, record by record.
std::vector<int> QALibraryCounts(TODFObj& table);

// Draws from an open library and reads what the records taken hold. progress, when set, gets the
// questions placed so far before each record is read.
TQABuiltExam BuildLibraryExam(TODFObj& table, int wanted, EQADrawStyle style, std::mt19937& rng,
    const std::function<void(int placed, int wanted)>& progress = {});

// The items of an exam file in order; with Single only the items of exactly one question.
TQABuiltExam BuildFileExam(const TQAItemList& items, EQADrawStyle style);

// The generator of a run: the seed given, or one from the system's entropy.
std::mt19937 QARunGenerator(const std::optional<std::uint32_t>& seed);
