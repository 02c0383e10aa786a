#pragma once
// Pieces shared by the formula parser and evaluator (ODFFormula.cpp) and its named functions
// (ODFFormulaFunctions.cpp).

#include <QString>
#include <QStringView>

#include <cstdint>

class TODFToken;

namespace odfformula {

// Parentheses nested deeper than this make the whole formula fail: evaluation recurses once a
// level, and the stack must hold for any text.
inline constexpr int kMaxNesting = 64;
// A SUM inside a SUM costs a pass over the table per record; a third level would make a single
// Find run for hours on a real table, so it gives kind 0.
inline constexpr int kMaxSumNesting = 2;
// No text value grows past this many characters (SPACE, REPLICATE and "+" stop there), so a
// formula cannot ask for gigabytes.
inline constexpr qsizetype kMaxText = qsizetype(1) << 20;

constexpr bool IsNumericKind(int kind) { return kind == 2 || kind == 4 || kind == 5; }

// Nearest integer, halves to the even neighbour, on 64 bits. NaN gives 0 and values beyond the
// 64-bit range are clamped to its ends, so the operators on integers never overflow.
std::int64_t RoundToInt64(double v);
// The same rounding kept as a double, for values of any size.
double RoundHalfEvenValue(double v);

// The type code 6 to 57 of a function name (ASCII case ignored); 0 for any other name.
std::uint8_t FunctionCode(QStringView name);
// Whether the function's content is a list of argument groups split at ",".
bool TakesArgumentList(std::uint8_t code);
// Evaluates a function token (type 6 to 57).
int EvaluateFunction(TODFToken& token, double& value, QString& st);

// Appends tail to text, never past kMaxText characters.
void AppendCapped(QString& text, const QString& tail);

} // namespace odfformula
