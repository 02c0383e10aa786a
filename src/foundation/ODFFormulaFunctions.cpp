// The 52 named functions of the formula language.
#include "foundation/ODFFormula.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFDate.h"
#include "foundation/RecordSource.h"
#include "foundation/ODFFormula_p.h"
#include "foundation/TextHelpers.h"
#include "platform/LocalTime.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

using namespace odfformula;

namespace {

// Evaluates one call of a named function in a formula. FunctionCode turns a name into a code,
// which is the name's place in kNames plus 6, and TakesArgumentList tells whether that function
// reads its parentheses as separate arguments or as a single expression. EvaluateFunction wraps
// the token and the caller's two result variables in a Call, whose Run switches on the code,
// evaluates the arguments through the token's child formula and returns the kind of the result.
// SUM is the case that moves the table's current record, so functions inside it see each record in
// turn.
enum FunctionCodeOf : std::uint8_t {
    fnInt = 6, fnRound, fnSum, fnReccount, fnSin, fnCos, fnTan, fnCotan, fnAbs, fnPi, fnArctan,
    fnArcsin, fnArccos, fnSqr, fnSqrt, fnLn, fnRadian, fnLeft, fnRight, fnIif, fnLen, fnSpace,
    fnReplicate, fnUpper, fnLower, fnHex, fnBin, fnAt, fnRat, fnSubstr, fnReplace, fnStr, fnVal,
    fnLtrim, fnRtrim, fnTrim, fnRecno, fnStrVChange, fnStrAChange, fnVUpper, fnVLower, fnToday,
    fnDateStr, fnStrDate, fnDay, fnMonth, fnYear, fnDow, fnDowName, fnDowVName, fnMonthName,
    fnVMonthName,
};

// In the order of their codes, from 6.
constexpr std::array<const char16_t*, 52> kNames {
    u"INT", u"ROUND", u"SUM", u"RECCOUNT", u"SIN", u"COS", u"TAN", u"COTAN", u"ABS", u"PI",
    u"ARCTAN", u"ARCSIN", u"ARCCOS", u"SQR", u"SQRT", u"LN", u"RADIAN", u"LEFT", u"RIGHT", u"IIF",
    u"LEN", u"SPACE", u"REPLICATE", u"UPPER", u"LOWER", u"HEX", u"BIN", u"AT", u"RAT", u"SUBSTR",
    u"REPLACE", u"STR", u"VAL", u"LTRIM", u"RTRIM", u"TRIM", u"RECNO", u"STRVCHANGE",
    u"STRACHANGE", u"VUPPER", u"VLOWER", u"TODAY", u"DATESTR", u"STRDATE", u"DAY", u"MONTH",
    u"YEAR", u"DOW", u"DOWNAME", u"DOWVNAME", u"MONTHNAME", u"VMONTHNAME",
};
// This catches a name added or dropped without moving ttkLastFunction (57 - 6 + 1 = 52), but not
// two names swapped. The order must match the enumeration by hand, or a name would run another
// function's case.
static_assert(kNames.size() == ttkLastFunction - ttkFirstFunction + 1);

// Sunday comes first because DayOfWeek numbers it 1 and NameOf reads entry number - 1. The
// Vietnamese list must keep the same order.
constexpr std::array<const char16_t*, 7> kDayNames { u"Sunday", u"Monday", u"Tuesday", u"Wednesday",
                                                     u"Thursday", u"Friday", u"Saturday" };
constexpr std::array<const char16_t*, 7> kVietDayNames { u"Chủ nhật", u"Thứ Hai", u"Thứ Ba", u"Thứ Tư",
                                                         u"Thứ Năm", u"Thứ Sáu", u"Thứ Bảy" };
constexpr std::array<const char16_t*, 12> kMonthNames { u"January", u"February", u"March", u"April",
                                                        u"May", u"June", u"July", u"August",
                                                        u"September", u"October", u"November", u"December" };
constexpr std::array<const char16_t*, 12> kVietMonthNames {
    u"Tháng Giêng", u"Tháng Hai", u"Tháng Ba", u"Tháng Tư", u"Tháng Năm", u"Tháng Sáu",
    u"Tháng Bảy", u"Tháng Tám", u"Tháng Chín", u"Tháng Mười", u"Tháng Mười Một", u"Tháng Mười Hai",
};

// How deep SUM calls are nested in the evaluation under way.
thread_local int gSumDepth = 0;

// One evaluated argument. The defaults count: an argument that is not there stays at kind none,
// value 0 and an empty text.
struct Arg {
    int kind { fvkNone };
    double value { 0 };
    QString text;
};

// Rounds a count or position for the text helpers, which take an int.
int RoundedInt(double v) { return RoundHalfEven(v); }

// Only characters up to U+0020 are trimmed, which takes in tabs and line breaks; a no-break space
// (U+00A0) stays in the text.
bool IsControlOrSpace(QChar c) { return c.unicode() <= u' '; }

QString TrimmedLeft(const QString& s)
{
    qsizetype from = 0;
    while (from < s.size() && IsControlOrSpace(s[from]))
        ++from;
    return s.mid(from);
}

QString TrimmedRight(const QString& s)
{
    qsizetype to = s.size();
    while (to > 0 && IsControlOrSpace(s[to - 1]))
        --to;
    return s.left(to);
}

// A text that spells a number: an optional sign, digits with an optional "." and an optional
// exponent; spaces around it are ignored. Anything else gives 0.
double ValueOfText(const QString& s)
{
    const QString t = s.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        return i - start;
    };
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype mantissa = digits();
    if (i < n && t[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    // Digits before and after the point are counted together, so "5." and ".5" pass while "." or a
    // lone sign gives 0.
    if (mantissa == 0)
        return 0;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (digits() == 0)
            return 0;
    }
    // Trailing characters spoil the whole text: "12abc" stops at position 2 of 5 and gives 0, not
    // 12.
    if (i != n)
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A well-formed number too large for a double, such as "1e999", makes ok false and gives 0
    // rather than infinity.
    return ok ? v : 0;
}

// General format with 15 significant digits; an exponent has at least digits digits (0 to 4)
// and a sign only when negative, as "1.5E20" or "1E-05".
QString GeneralFormat(double x, int digits)
{
    // NaN and infinity have to be caught first, as Qt would spell them in lower case. SQRT of -1
    // or LN of 0 can bring them here through STR.
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const QString s = QString::number(x, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e < 0)
        return s;
    // Qt writes 1.5e20 as "1.5e+20". Parsing the exponent as an integer drops the plus sign and
    // the leading zeros, and the padding then puts back as many zeros as asked for: 1e-05 with
    // digits 0 becomes "1E-5", with digits 3 "1E-005". A longer exponent is not cut.
    const int exponent = QStringView(s).mid(e + 1).toInt();
    const QString expDigits = QString::number(std::abs(exponent)).rightJustified(std::clamp(digits, 0, 4), u'0');
    return s.left(e) + u'E' + (exponent < 0 ? QStringLiteral("-") : QString()) + expDigits;
}

// The name for n when n is a number within 1 .. names before rounding; else empty.
template <std::size_t N>
QString NameOf(const Arg& a, const std::array<const char16_t*, N>& names)
{
    // The range is tested on the unrounded value, so 0.9 gives an empty text although it would
    // round to 1, while 6.5 passes and rounds to the even 6. Written as a negated range, the test
    // also turns away NaN, which would otherwise reach the array index.
    if (!IsNumericKind(a.kind) || !(a.value >= 1 && a.value <= double(N)))
        return {};
    return QString::fromUtf16(names[std::size_t(RoundedInt(a.value)) - 1]);
}

// Gives 1 for Sunday to 7 for Saturday, or 0 when DecodeDate reports year 0. The remainder day % 7
// runs from -6 to 6 and is negative before day 0, so 13 (6 for the Saturday start plus 7) keeps
// the sum positive. Day 0 gives 13 % 7 + 1 = 7, day 1 gives 1, and day -1 gives 12 % 7 + 1 = 6, a
// Friday.
int DayOfWeek(double date)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    if (y == 0)
        return 0;
    const std::int64_t day = std::int64_t(std::trunc(date));
    // Day 0, 30 December 1899, was a Saturday.
    return int(((day % 7) + 13) % 7) + 1;
}

// Lives for one evaluation and holds references to the token and to the caller's result variables,
// so whatever it writes is in the caller's hands at once.
class Call {
public:
    Call(TODFToken& token, double& value, QString& st) : FToken(token), FValue(value), FSt(st) { }

    int Run();

private:
    // The one argument: the whole content of the parentheses.
    Arg one() const
    {
        // Each use evaluates the child formula anew. A case that needs the value twice keeps it in
        // a local; otherwise a SUM inside the parentheses would walk the table twice.
        Arg a;
        if (FToken.ttkChildExpr)
            a.kind = FToken.ttkChildExpr->GetValue(a.value, a.text);
        return a;
    }
    int argCount() const { return FToken.ttkChildExpr ? FToken.ttkChildExpr->Count() : 0; }
    Arg arg(int i) const
    {
        // Here each token of the child list is one argument, evaluated by itself. GetItems gives
        // null for an index out of range, which leaves the defaults of Arg.
        Arg a;
        if (TODFToken* t = FToken.ttkChildExpr ? FToken.ttkChildExpr->GetItems(i) : nullptr)
            a.kind = t->GetValue(a.value, a.text);
        return a;
    }
    // Number results leave FSt untouched and text results leave FValue untouched, so a caller must
    // go by the returned kind before it reads either.
    int number(double v) const { FValue = v; return fvkNumber; }
    int text(const QString& s) const { FSt = s; return fvkText; }
    int sum();

    TODFToken& FToken;
    double& FValue;
    QString& FSt;
};

// Adds up the argument over the records 1 to count by making each one current, then goes back to
// the record it started from. With RECNO() of the same table as its argument, four records give 1
// + 2 + 3 + 4 = 10.
int Call::sum()
{
    TRecordSource* table = FToken.ODF;
    // Every nested level multiplies the work: a SUM within a SUM over 1000 records evaluates the
    // inner argument a million times. Both early returns come before the depth is raised, so the
    // count stays balanced.
    if (gSumDepth >= kMaxSumNesting)
        return fvkNone;
    if (!table || !FToken.ttkChildExpr)
        return number(0);
    ++gSumDepth;
    const std::uint32_t current = table->SourceRecNo();
    const std::uint32_t count = table->SourceReccount();
    double total = 0;
    double v = 0;
    QString s;
    for (std::uint32_t n = 1; n <= count; ++n) {
        table->SourceGo(n);
        FToken.ttkChildExpr->GetValue(v, s);
        total += v;
    }
    // Without this step the rest of the formula would read its fields from the last record. Record
    // numbers start at 1, so 0 means there was no record to return to.
    if (current != 0)
        table->SourceGo(current);
    --gSumDepth;
    return number(total);
}

int Call::Run()
{
    const std::uint8_t code = FToken.ttkType;
    switch (code) {
    case fnInt: return number(std::trunc(one().value));
    case fnRound: return number(RoundHalfEvenValue(one().value));
    case fnSum: return sum();
    case fnReccount: return number(FToken.ODF ? FToken.ODF->SourceReccount() : 0);
    case fnSin: return number(std::sin(one().value));
    case fnCos: return number(std::cos(one().value));
    case fnTan: {
        const double x = one().value;
        const double c = std::cos(x);
        // Only an exact zero is caught. A double cannot hold pi / 2 exactly, so TAN of PI() / 2 is
        // a huge number and not 0, whereas COTAN of 0 does take its zero branch.
        return number(c == 0 ? 0 : std::sin(x) / c);
    }
    case fnCotan: {
        const double x = one().value;
        const double s = std::sin(x);
        return number(s == 0 ? 0 : std::cos(x) / s);
    }
    case fnAbs: return number(std::fabs(one().value));
    case fnPi: return number(std::numbers::pi);
    case fnArctan: return number(std::atan(one().value));
    // arctan(x / sqrt(1 - x^2)) for the arc sine is the same on -1..1; as an arc cosine,
    // arctan(sqrt(1 - x^2) / x) is wrong for every x below 0, so both use the true functions.
    case fnArcsin: return number(std::asin(one().value));
    case fnArccos: return number(std::acos(one().value));
    case fnSqr: {
        const double x = one().value;
        return number(x * x);
    }
    case fnSqrt: return number(std::sqrt(one().value));
    case fnLn: return number(std::log(one().value));
    case fnRadian: return number(one().value * std::numbers::pi / 180.0);
    case fnLeft:
    case fnRight: {
        if (argCount() != 2)
            return fvkNone;
        const Arg s = arg(0);
        const Arg n = arg(1);
        if (!IsNumericKind(n.kind))
            return fvkNone;
        // A fractional count is rounded half to even, so 2.5 takes 2 characters and 3.5 takes 4.
        const int count = RoundedInt(n.value);
        return text(code == fnLeft ? StrLeft(s.text, count) : StrRight(s.text, count));
    }
    case fnIif: {
        if (argCount() != 3)
            return fvkNone;
        const Arg c = arg(0);
        // Both results are evaluated before the condition is looked at, so a SUM in the branch not
        // taken still walks the table. The call takes the kind of the chosen one, which may differ
        // from record to record.
        Arg a = arg(1);
        Arg b = arg(2);
        // A text condition holds when it is not empty.
        const bool holds = c.kind == fvkText ? !c.text.isEmpty() : IsNumericKind(c.kind) && c.value != 0;
        Arg& chosen = holds ? a : b;
        FValue = chosen.value;
        FSt = std::move(chosen.text);
        return chosen.kind;
    }
    case fnLen: {
        const Arg s = one();
        return number(s.kind == fvkText ? double(s.text.size()) : 0.0);
    }
    case fnSpace: {
        const Arg n = one();
        if (!IsNumericKind(n.kind))
            return text(QString());
        // The cap keeps a huge number in a formula from asking for a text of that length.
        return text(StrSpaces(int(std::min<qsizetype>(RoundedInt(n.value), kMaxText))));
    }
    case fnReplicate: {
        if (argCount() != 2)
            return fvkNone;
        const Arg s = arg(0);
        const Arg n = arg(1);
        if (!IsNumericKind(n.kind))
            return fvkNone;
        // An empty text has to leave here, since the next step divides by its length. The cap
        // applies to the finished text, not to the number of copies: with a limit of 10, a text of
        // 3 characters would be repeated at most 3 times.
        if (s.text.isEmpty())
            return text(QString());
        const qsizetype most = kMaxText / s.text.size();
        return text(StrRepeat(s.text, int(std::min<qsizetype>(RoundedInt(n.value), most))));
    }
    case fnUpper:
    case fnVUpper:
    case fnLower:
    case fnVLower: {
        const Arg s = one();
        if (s.kind != fvkText)
            return fvkNone;
        return text(code == fnUpper || code == fnVUpper ? s.text.toUpper() : s.text.toLower());
    }
    case fnHex:
    case fnBin: {
        const Arg n = one();
        if (!IsNumericKind(n.kind))
            return fvkNone;
        // The low 32 bits, as the two's complement of a negative number.
        const auto bits = std::uint32_t(std::uint64_t(RoundToInt64(n.value)));
        return text(code == fnHex ? IntToHex8(bits) : ByteToBinStr(bits));
    }
    case fnAt:
    case fnRat: {
        if (argCount() != 2)
            return fvkNone;
        const Arg s = arg(0);
        const Arg t = arg(1);
        // Qt finds an empty text at index 0, which would count as a match at position 1; this
        // makes it "not found" instead.
        if (t.text.isEmpty())
            return number(0);
        const qsizetype at = code == fnAt ? s.text.indexOf(t.text) : s.text.lastIndexOf(t.text);
        // Positions count from 1, and Qt's -1 for no match becomes 0. In "banana", AT finds "an"
        // at 2 and RAT at 4. The search respects case.
        return number(double(at + 1));
    }
    case fnSubstr: {
        if (argCount() != 3)
            return fvkNone;
        const Arg s = arg(0);
        const Arg i = arg(1);
        const Arg n = arg(2);
        return text(StrMid(s.text, RoundedInt(i.value), RoundedInt(n.value)));
    }
    case fnReplace: {
        if (argCount() != 3)
            return fvkNone;
        const Arg a = arg(0);
        const Arg b = arg(1);
        const Arg n = arg(2);
        return text(StrOverwrite(a.text, b.text, RoundedInt(n.value)));
    }
    case fnStr: {
        const int count = argCount();
        if (count < 1 || count > 3)
            return fvkNone;
        const Arg x = arg(0);
        // With one or two arguments the number is cut to a whole one, so -2.7 gives "-2". The
        // general format needs a third argument, the least number of exponent digits; the second
        // is counted but never evaluated.
        if (count < 3)
            return text(QString::number(RoundToInt64(std::trunc(x.value))));
        QString s = GeneralFormat(x.value, RoundedInt(arg(2).value));
        const QString point = QLocale::system().decimalPoint();
        s.replace(u',', point);
        s.replace(u'.', point);
        return text(s);
    }
    case fnVal: {
        const Arg s = one();
        if (s.kind != fvkText)
            return fvkNone;
        return number(ValueOfText(s.text));
    }
    case fnLtrim:
    case fnRtrim:
    case fnTrim: {
        const Arg s = one();
        if (s.kind != fvkText)
            return text(QString());
        if (code == fnLtrim)
            return text(TrimmedLeft(s.text));
        if (code == fnRtrim)
            return text(TrimmedRight(s.text));
        return text(TrimmedLeft(TrimmedRight(s.text)));
    }
    case fnRecno: return number(FToken.ODF ? FToken.ODF->SourceRecNo() : 0);
    case fnStrVChange:
    case fnStrAChange: {
        const Arg s = one();
        return text(s.kind == fvkText ? s.text : QString());
    }
    case fnToday: {
        const QDate today = LocalToday();
        double v = 0;
        EncodeDate(today.year(), today.month(), today.day(), v);
        FValue = v;
        return fvkDate;
    }
    case fnDateStr: {
        const Arg d = one();
        return text(d.kind == fvkDate ? ODFDateToText(DateToODFDate(d.value)) : QString());
    }
    case fnStrDate: {
        const Arg s = one();
        // The kind is a date whatever the argument was; one that is not a text gives value 0,
        // which is 30 December 1899.
        FValue = s.kind == fvkText ? TextToDate(s.text) : 0.0;
        return fvkDate;
    }
    case fnDay:
    case fnMonth:
    case fnYear: {
        const Arg d = one();
        // The zeros are the answer for an argument that is not of the date kind; a plain number is
        // not taken for a count of days.
        int y = 0, m = 0, day = 0;
        if (d.kind == fvkDate)
            DecodeDate(d.value, y, m, day);
        return number(code == fnDay ? day : code == fnMonth ? m : y);
    }
    case fnDow: {
        const Arg d = one();
        return number(d.kind == fvkDate ? DayOfWeek(d.value) : 0);
    }
    case fnDowName: return text(NameOf(one(), kDayNames));
    case fnDowVName: return text(NameOf(one(), kVietDayNames));
    case fnMonthName: return text(NameOf(one(), kMonthNames));
    case fnVMonthName: return text(NameOf(one(), kVietMonthNames));
    // A call of an unknown name carries ttkNoFunction and ends here, with neither result variable
    // written.
    default: return fvkNone;
    }
}

} // namespace

// The search compares names one by one and returns the place plus 6: SUM stands at index 2 and
// gives 8, the value of fnSum.
std::uint8_t odfformula::FunctionCode(QStringView name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (SameTextAscii(name, QStringView(kNames[i])))
            return std::uint8_t(ttkFirstFunction + i);
    return ttkNoFunction;
}

// Must agree with Run: the functions listed here are those that use argCount and arg, and the
// others that take an argument read it through one. A new function with several arguments needs
// its code in this list as well as a case in Run.
bool odfformula::TakesArgumentList(std::uint8_t code)
{
    switch (code) {
    case fnLeft: case fnRight: case fnIif: case fnReplicate: case fnAt: case fnRat: case fnSubstr:
    case fnReplace: case fnStr:
        return true;
    default:
        return false;
    }
}

int odfformula::EvaluateFunction(TODFToken& token, double& value, QString& st)
{
    return Call(token, value, st).Run();
}
