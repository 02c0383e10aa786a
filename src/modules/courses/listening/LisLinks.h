#pragma once
// The links that a listening exercise's region, item or button names by its text: ">>" and "||"
// lead nowhere, "^^N" opens extra exercise N of the course, and "label:start-end" plays that
// stretch (milliseconds) of the task's sound.

#include <QString>

enum class ELisLinkKind { None, Extra, Range };

struct TLisLink {
    ELisLinkKind Kind { ELisLinkKind::None };
    // The record of "Extra.oda" (1 or more) of an extra exercise.
    int Extra { 0 };
    // The stretch of a range, end after start.
    int Start { 0 };
    int End { 0 };
};

// The link a text names, trimmed; texts shorter than two characters name none. A range whose
// start or end is no whole number, or whose end is not after its start, names none.
TLisLink ParseListeningLink(const QString& AText);
