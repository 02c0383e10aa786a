#pragma once
// What the options page hands to an exam run: where the questions come from, how many and for
// how long. Every field is a value copied out of the page.

#include <QString>

#include <cstdint>

struct TQAOptions {
    // 1 the standard library, 2 a user library, 3 an exam file, 4 the downloaded exam.
    std::uint8_t style { 0 };
    // The user library's full path (style 2).
    QString LibFilename;
    // The exam file's full path (style 3).
    QString QAFilename;
    // 1, 2, 3 for level A, B, C; 0 when no level is ticked.
    int Level { 0 };
    // Minutes; 0 for no time limit.
    int TimeToDo { 0 };
    // Questions wanted: 25, 50, 75 or 100.
    int TotalSentences { 0 };
};
