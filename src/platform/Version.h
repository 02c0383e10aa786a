#pragma once
// The program file's version, compiled in from the build (stands in for the version resource).

#include <QString>

struct TProgramVersion {
    int Major { 0 };
    int Minor { 0 };
    int Patch { 0 };
};

TProgramVersion ProgramVersion();
QString ProgramVersionText();
