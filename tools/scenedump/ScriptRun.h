#pragma once
// scenedump --formula TEXT and --script FILE: one formula or script run on an empty scene, its
// value or variables printed, then the lines the run logged.

#include <QString>

int DumpFormula(const QString& text);
int DumpScript(const QString& path);
