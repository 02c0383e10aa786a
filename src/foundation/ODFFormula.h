#pragma once
// The formula language of Find and Replace: an expression over the fields of a table's current
// record, parsed once into a list of tokens and evaluated record by record. Nothing is run.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TODFFormula;
class TRecordSource;

// Value kinds of an evaluation. Number, date and truth value are the numeric kinds.
inline constexpr int fvkNone = 0; // a function given the wrong number or kind of arguments
inline constexpr int fvkNumber = 2;
inline constexpr int fvkText = 3;
inline constexpr int fvkDate = 4;   // a date-time value (days from 30 December 1899)
inline constexpr int fvkLogical = 5; // 1 or 0

// Token types: 6 to 57 are the named functions, in the order of their table.
inline constexpr std::uint8_t ttkNoFunction = 0; // a call of a name that is no function
inline constexpr std::uint8_t ttkField = 1;
inline constexpr std::uint8_t ttkNumber = 2; // also a group in parentheses
inline constexpr std::uint8_t ttkText = 3;
inline constexpr std::uint8_t ttkFirstFunction = 6;
inline constexpr std::uint8_t ttkLastFunction = 57;

// Operator codes from a token to the next operand.
enum TODFOperator : std::uint8_t {
    opNone = 0,
    opAdd = 1,
    opSub = 2,
    opMul = 3,
    opDiv = 4,
    opMod = 5,    // "%"
    opIntDiv = 6, // ":"
    opPower = 7,  // "^"
    opAnd = 8,    // "&"
    opOr = 9,     // "|"
    opNot = 10,   // "!"
    opXor = 11,   // "@"
    opGreater = 12,
    opLess = 13,
    opEqual = 14,
    opNotEqual = 15, // "#"
    opGreaterEqual = 16,
    opLessEqual = 17,
};

// One operand of a formula and the operator that joins it to the next operand.
class TODFToken {
public:
    TODFToken(TRecordSource* AODF, double value, std::uint8_t type, const QString& st, std::uint8_t op,
              std::unique_ptr<TODFFormula> childExpr = nullptr);
    ~TODFToken();

    TODFToken(const TODFToken&) = delete;
    TODFToken& operator=(const TODFToken&) = delete;

    // The operand's value: a numeric result in value, a text in st. Returns the kind.
    int GetValue(double& value, QString& st);

    TRecordSource* ODF { nullptr }; // the formula's table; lent, never owned
    double ttkValue { 0 };       // a number's value; a field token's field index in ODF
    QString ttkString;           // a quoted text; for a field of another open table, the
                                 // reference, looked up again at each evaluation
    std::uint8_t ttkType { 0 };
    std::uint8_t ttkOperator { opNone };
    bool ttkNegate { false }; // a leading minus in front of a field, text, group or call
    std::unique_ptr<TODFFormula> ttkChildExpr; // a group's content or a function's arguments
};

// A list of tokens evaluated left to right.
class TODFFormula {
public:
    TODFFormula() = default;
    ~TODFFormula();

    TODFFormula(const TODFFormula&) = delete;
    TODFFormula& operator=(const TODFFormula&) = delete;

    // Evaluates the list: a numeric result in value, a text result in st. Returns the kind.
    int GetValue(double& value, QString& st);

    void Add(std::unique_ptr<TODFToken> token);
    void Clear();
    // Null outside 0 .. Count - 1.
    TODFToken* GetItems(int index) const;
    TODFToken* Items(int index) const { return GetItems(index); }
    int Count() const { return int(FList.size()); }

private:
    std::vector<std::unique_ptr<TODFToken>> FList;
};

// Parses text into a new formula whose field references resolve against table. Never null: a
// malformed text gives a list that evaluates to 0, an empty text or kind 0, as does a text
// nested deeper than the evaluator allows.
std::unique_ptr<TODFFormula> ScanFormula(TRecordSource& table, const QString& text);
