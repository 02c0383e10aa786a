#pragma once
// The justification state that every character format reads while one justified line is laid out
// or drawn: the extra width after each blank of a platform font, and the record that bitmap
// fonts read. There is one for the program, used on the GUI thread only; every line starts by
// clearing it.

struct TTextJustificationInfo;

// ExtraWidth layout units spread over Gaps blanks; the bitmap record gets them in device pixels
// at Scale. SetJustifySpacing(0, 0, 1) clears both.
void SetJustifySpacing(int ExtraWidth, int Gaps, float Scale);
// Layout units added after each blank of a platform font; 0 for fewer than two gaps.
float ExtraPerBlank();
// The record every bitmap font of a document is given.
TTextJustificationInfo& DibJustification();
