#pragma once
// The program file's version, compiled in from the build (stands in for the version resource).

#include <QString>

#include <compare>

struct TProgramVersion {
    int Major { 0 };
    int Minor { 0 };
    int Patch { 0 };
    // Ordered by major, then minor, then patch.
    auto operator<=>(const TProgramVersion&) const = default;
};

TProgramVersion ProgramVersion();
QString ProgramVersionText();
