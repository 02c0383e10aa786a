#pragma once
// The local date and time that the program reads: the wall clock's, unless a source is set. The
// test clock (TClock's manual time) sets one, so a word stored "today" or a date typed without
// its year follows the test's moment and not the day the test runs.

#include <QDate>
#include <QDateTime>

QDateTime LocalNow();
QDate LocalToday();

// The moment LocalNow reports; nullptr puts the wall clock back.
using TLocalTimeSource = QDateTime (*)();
void SetLocalTimeSource(TLocalTimeSource source);
