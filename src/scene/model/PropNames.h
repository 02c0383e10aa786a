#pragma once
// The engine-wide table of the 445 property names: a property code is the 1-based position of its
// name. Scripts store names, never codes, so the numbering is fixed here once.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

inline constexpr int PropNameCount = 445;

// The name of code 1 ... 445; empty for any other code.
QString PropNameOfID(int Code);
// The code of a name compared without regard to ASCII letter case; 0 when none.
int PropIDOfName(QStringView Name);

// A kind's property list: names with their codes, in the order the kind adds them.
struct TPropEntry {
    QString Name;
    int Code { 0 };
};
using TPropList = std::vector<TPropEntry>;
// Appends the table name of Code (1 ... 445) with the code; other codes add nothing.
void AddPropName(TPropList& List, int Code);
