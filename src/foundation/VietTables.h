#pragma once
// The program's Vietnamese letter knowledge: composing accented letters from a letter and a digit key,
// upper and lower case, the sort key that orders by base letter, modifier and tone, and "&#" references.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

// One key of the typing table: a letter followed by a digit, and the letter they compose.
struct TComplexItem {
    char16_t ciSet[3] {}; // two characters and a terminating zero
    char16_t ciCode { 0 };
};

// One entry of the collation table: a toned or modified vowel, or d with stroke, and its key text.
struct TVietCodeItem {
    char16_t Code { 0 };
    char16_t ABCStr[5] {}; // at most four characters, zero-terminated
};

// One pair of the case table.
struct TVietCasePair {
    char16_t Lower { 0 };
    char16_t Upper { 0 };
};

// The tables themselves, built at compile time: 160 typing keys, 106 case pairs, 134 collation entries
// (the collation entries ordered by Code).
std::span<const TComplexItem> VietTypingTable();
std::span<const TVietCasePair> VietCaseTable();
std::span<const TVietCodeItem> VietCollationTable();

// Digit-key composition for callers that compose letters themselves; no edit box routes keys through it.
class TCharSetList {
public:
    // True when ch (a code above 255 counts as 255) is one of FHotKeys.
    bool IsHotKey(char16_t ch) const;

    // Style 0 looks up PreChar followed by CurChar, style 1 the whole of PreWord (up to its first zero).
    // Buf becomes the composed letter, or empty when no key matches; any other style leaves Buf alone.
    // Returns the style.
    int ProcessChar(char16_t PreChar, char16_t CurChar, QStringView PreWord, QString& Buf) const;

    QString FTitle { QStringLiteral("Vietnamese KeyCode") };
    std::uint16_t FStyle { 0 };
    QString FHotKeys { QStringLiteral("123456789") };
};

// Upper and lower case by the case table only; every character outside it has no case.
class TCaseList {
public:
    bool IsLowercase(char16_t ch) const;
    bool IsUppercase(char16_t ch) const;
    char16_t Lowercase(char16_t ch) const;
    char16_t Uppercase(char16_t ch) const;
};

// The shared instances, alive for the whole run.
TCharSetList& VietCharSetList();
const TCaseList& VietCaseList();

bool VietIsLower(char16_t ch);
bool VietIsUpper(char16_t ch);
char16_t VietLowerCase(char16_t ch);
char16_t VietUpperCase(char16_t ch);

// Convert the text in place up to its first zero character (the rest is left as it is) and return it.
QString& VietStrUpper(QString& text);
QString& VietStrLower(QString& text);

// Sort keys: each character is replaced by its collation key text, or kept when it has none.
QString VietSortKeyChar(char16_t ch);
QString VietSortKey(QStringView text);
QString VietSortKeyP(const char16_t* text); // zero-terminated; null gives an empty key

// The comparisons below end each text at its first zero character and answer below 0, 0 or above 0.
// VietStrComp compares the keys of p and q by code units. VietStrIComp compares them with the letters
// a to z taken as A to Z and, when that finds them equal, by code units, so the order is total.
int VietStrComp(QStringView p, QStringView q);
int VietStrIComp(QStringView p, QStringView q);

// The key of p against k, a text that already is a key: by code units, or with a to z taken as A to Z.
int VietKeyComp(QStringView p, QStringView k);
int VietKeyIComp(QStringView p, QStringView k);

// Characters above 255 as "&#" + decimal code + "#", so a text survives an 8-bit store, and back.
QString EncodeCharRefs(QStringView text);
QString DecodeCharRefs(QStringView text);
