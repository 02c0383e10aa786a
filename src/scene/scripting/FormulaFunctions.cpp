// The dispatcher of the built-in functions, the argument reader, and the functions on numbers,
// texts and dates.
#include "scene/scripting/FormulaFunctionTable.h"

#include "foundation/GeneralTypes.h"
#include "foundation/TextHelpers.h"
#include "foundation/VietTables.h"
#include "platform/LocalTime.h"
#include "scene/model/AttrText.h"
#include "scene/model/ObjBase.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

// ---- Arguments ----------------------------------------------------------------------------------

TArg TCallArgs::Eval(int Index) const
{
    TArg a;
    // An index outside the call leaves the default argument, so callers may ask for one that was
    // not given. The operands of a call lie side by side in ArgStarts from FCall.A on. Each Eval
    // runs the operand again, effects included, so callers keep the result instead of asking
    // twice.
    if (Index >= 0 && Index < Count())
        EvalFormulaOperand(FProgram, FProgram.ArgStarts[std::size_t(FCall.A + Index)], FInfo, a);
    return a;
}

TArgList TCallArgs::All() const
{
    // The arguments are evaluated from left to right and the list has exactly Count() entries, so
    // a caller that has checked Count() may index it without a further test.
    TArgList out;
    for (int i = 0; i < Count(); ++i)
        out.push_back(Eval(i));
    return out;
}

TArg TCallArgs::First() const
{
    // Every argument is evaluated for its effects; only the first is kept.
    TArg first;
    for (int i = 0; i < Count(); ++i) {
        TArg a = Eval(i);
        if (i == 0)
            first = std::move(a);
    }
    return first;
}

bool TCallArgs::Typed(const char* Pattern, TArgList& Out) const
{
    // A call with too few arguments fails before anything is evaluated. The first argument of a
    // wrong kind ends the reading, so the ones after it are not evaluated and Out holds just those
    // that fitted. Arguments beyond the pattern are neither read nor refused; the caller checks
    // their number.
    Out.clear();
    const int n = int(std::strlen(Pattern));
    if (Count() < n)
        return false;
    for (int i = 0; i < n; ++i) {
        TArg a = Eval(i);
        const char want = Pattern[i];
        if ((want == 'n' && !a.IsNumber()) || (want == 's' && !a.IsText()) || (want == 'o' && a.Kind != vtObject))
            return false;
        Out.push_back(std::move(a));
    }
    return true;
}

namespace {

// The scene's generator, or without a scene one seeded for this call only.
class TSceneRandom {
public:
    // FGen points either into the scene's script state, which every draw then advances, or at this
    // object's own FOwn. A copy would go on pointing into the object it was taken from, so build
    // one where it is needed and do not copy it.
    explicit TSceneRandom(TDGScene* Scene)
        : FGen(Scene ? &ScriptStateOf(Scene).Random : nullptr)
    {
        if (!FGen) {
            FOwn.seed(QRandomGenerator::system()->generate64());
            FGen = &FOwn;
        }
    }
    std::uint64_t Next() { return (*FGen)(); }

private:
    std::mt19937_64 FOwn;
    std::mt19937_64* FGen;
};

} // namespace

// The shift leaves 64 - 11 = 53 bits, so the largest result is (2^53 - 1) / 2^53: 0 can come, 1
// cannot.
double RandomReal(TDGScene* Scene)
{
    TSceneRandom random(Scene);
    // 53 random bits, as many as a double holds.
    return double(random.Next() >> 11) * 0x1.0p-53;
}

// ---- Dispatch -----------------------------------------------------------------------------------

namespace {

using THandlerTable = std::array<TFunctionHandler, 161>;

// Built on the first call and only read afterwards. The index is the function number, and a number
// without a handler stays null.
const THandlerTable& Handlers()
{
    static const THandlerTable table = [] {
        THandlerTable t {};
        for (auto group : { NumberTextDateFunctions(), SceneObjectFunctions(), VariableFileTableFunctions() })
            for (const TFunctionEntry& e : group) {
                // A name that is not built in gets number 162, which the range check drops, so a
                // misspelt table entry disappears without a message. Of two entries with the same
                // number the later one stays.
                const std::uint16_t id = FunctionIdOfName(QStringView(e.Name));
                if (id >= tkFirstFunction && id <= tkLastFunction)
                    t[id] = e.Handler;
            }
        return t;
    }();
    return table;
}

} // namespace

std::uint8_t CallBuiltinFunction(const TFormulaProgram& P, std::int32_t Call, PProccessInfo Info, TScriptValue& Out)
{
    const std::uint16_t id = P.Ops[std::size_t(Call)].Function;
    // The function numbers go on to 163 while the table ends at 160, hence the size check before
    // the lookup. Without a handler the result is kind 0 and Out stays as the caller set it.
    const TFunctionHandler handler = id < Handlers().size() ? Handlers()[id] : nullptr;
    if (!handler)
        return vtNone;
    return handler(TCallArgs(P, Call, Info), Out.Value, Out.Text, Out.Obj);
}

// ---- Numbers, texts and dates -------------------------------------------------------------------

namespace {

constexpr double kPi = 3.141592653589793;

// Number, Text and Date each write the one output that belongs to their kind and leave the others
// alone.
std::uint8_t Number(double& Value, double v)
{
    Value = v;
    return vtNumber;
}

std::uint8_t Text(QString& st, QString v)
{
    st = std::move(v);
    return vtText;
}

// One-argument functions on the number of the first argument.
template <double (*F)(double)>
std::uint8_t NumberFunction(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    // F is a template argument, so each function gets a wrapper of its own with the plain handler
    // signature the table needs. Further arguments are evaluated and then ignored.
    return Number(Value, F(a.First().Num()));
}

// Cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
double Int(double x) { return std::trunc(x); }
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
double Round(double x) { return std::isnan(x) ? 0 : std::nearbyint(x); }
double Abs(double x) { return std::fabs(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
// A cosine of exactly 0 gives 0 instead of a division by zero; COTAN does the same with the sine.
double Tan(double x) { return std::cos(x) == 0 ? 0 : std::sin(x) / std::cos(x); }
double Cotan(double x) { return std::sin(x) == 0 ? 0 : std::cos(x) / std::sin(x); }
double ArcTan(double x) { return std::atan(x); }
// At x = 1 the quotient is 1 / 0, which is infinity in floating point, and atan makes pi / 2 of
// it. Beyond -1 ... 1 the root is NaN, and so is the result.
double ArcSin(double x) { return std::atan(x / std::sqrt(1 - x * x)); }
double ArcCos(double x) { return std::atan(std::sqrt(1 - x * x) / x); }
double Sqr(double x) { return x * x; }
double Sqrt(double x) { return std::sqrt(x); }
double Ln(double x) { return std::log(x); }
double Radian(double x) { return x * kPi / 180; }

std::uint8_t fnPi(const TCallArgs&, double& Value, QString&, TDGObjBase*&) { return Number(Value, kPi); }

std::uint8_t fnRGB(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    if (a.Count() != 3)
        return Number(Value, 0);
    const TArgList v = a.All();
    // Only the low eight bits of each part count, so 300 becomes 44 and -1 becomes 255. The first
    // part is the lowest byte: RGB(1, 2, 3) is 1 + 512 + 196608 = 197121.
    auto part = [&](int i) { return double(Near(v[std::size_t(i)].Num()) & 0xFF); };
    return Number(Value, part(0) + 256 * part(1) + 65536 * part(2));
}

std::uint8_t fnHLS(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    if (a.Count() != 3)
        return Number(Value, 0);
    const TArgList v = a.All();
    // Parts outside the range are held at its ends here, where RGB wraps them: 300 becomes 255.
    auto part = [&](int i) { return int(std::clamp<std::int64_t>(Near(v[std::size_t(i)].Num()), 0, 255)); };
    return Number(Value, HLSToRGB(part(0), part(1), part(2)));
}

std::uint8_t fnRnd(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() != 2 || !a.Typed("nn", v))
        return Number(Value, 0);
    // Both ends can come, and either may be the larger. RND(1, 6) with a draw of 0.95 gives 1 +
    // Near(4.75) = 6. Since the product is rounded, each end is half as likely as a number between
    // them.
    const double lo = double(Near(v[0].Value)), hi = double(Near(v[1].Value));
    return Number(Value, lo + double(Near((hi - lo) * RandomReal(a.Scene()))));
}

std::uint8_t fnHexToDec(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    const TArg x = a.First();
    return Number(Value, x.IsText() ? HexToInt(x.Text) : 0);
}

std::uint8_t fnNot(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    const TArg x = a.First();
    // Other kinds, texts and dates among them, give no result and leave Value untouched.
    if (x.Kind != vtNumber && x.Kind != vtLogical)
        return vtNone;
    Value = x.Value == 0 ? 1 : 0;
    return vtLogical;
}

// -- Texts --

// The count characters of s from the 1-based start (below 1 counts as 1).
QString Mid(const QString& s, std::int64_t start, std::int64_t count)
{
    // A start below 1 moves to 1 without shortening the count: start -2 with count 3 still gives
    // the first three characters. The range test runs on 64-bit values, before they are narrowed
    // to qsizetype.
    start = std::max<std::int64_t>(start, 1);
    if (count <= 0 || start > s.size())
        return {};
    return s.mid(qsizetype(start - 1), qsizetype(std::min<std::int64_t>(count, s.size())));
}

std::uint8_t fnLeft(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    if (a.Count() != 2)
        return Text(st, {});
    TArgList v = a.All();
    // A count that is not a number gives the whole text, while a number of 0 or less gives an
    // empty one.
    if (!v[1].IsNumber())
        return Text(st, v[0].Str());
    const std::int64_t n = Near(v[1].Value);
    if (n <= 0 || !v[0].IsText())
        return Text(st, QString());
    // The argument is this call's own, so it is cut where it stands instead of copied.
    QString s = std::move(v[0].Text);
    if (n < s.size())
        s.truncate(qsizetype(n));
    return Text(st, std::move(s));
}

std::uint8_t fnRight(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    if (a.Count() != 2)
        return Text(st, {});
    const TArgList v = a.All();
    const QString s = v[0].Str();
    const std::int64_t n = v[1].IsNumber() ? Near(v[1].Value) : 0;
    // Unlike LEFT, a count of 0 or less gives the whole text, and a count that is not a number is
    // taken as 0.
    return Text(st, n <= 0 ? s : s.right(qsizetype(std::min<std::int64_t>(n, s.size()))));
}

std::uint8_t fnSubstr(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    if (a.Count() != 3)
        return vtNone;
    const TArgList v = a.All();
    return Text(st, Mid(v[0].Str(), Near(v[1].Num()), Near(v[2].Num())));
}

std::uint8_t fnStrDelete(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    if (a.Count() != 3)
        return vtNone;
    const TArgList v = a.All();
    const QString& s = v[0].Str();
    const std::int64_t start = std::max<std::int64_t>(Near(v[1].Num()), 1);
    const std::int64_t count = Near(v[2].Num());
    if (count <= 0 || start > s.size())
        return Text(st, s);
    // The text is mostly a variable's too: copying only what is kept spares detaching all of it.
    const qsizetype from = qsizetype(start - 1);
    // The count is compared with what is left instead of being added first, so a huge one cannot
    // overflow. STRDELETE("HELLO", 2, 3) has from 1 and end 1 + 3 = 4, which keeps "H" and "O".
    const qsizetype end = count >= s.size() - from ? s.size() : from + qsizetype(count);
    QString kept;
    kept.reserve(from + s.size() - end);
    kept.append(QStringView(s).left(from)).append(QStringView(s).mid(end));
    return Text(st, std::move(kept));
}

std::uint8_t fnLen(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    // Counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts as
    // two.
    return Number(Value, double(a.First().Str().size()));
}

std::uint8_t fnSpace(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    const TArg x = a.First();
    // The clamp comes before the text is made, so a script cannot ask for more than the cap, and a
    // negative number gives an empty text.
    const std::int64_t n = x.IsNumber() ? std::clamp<std::int64_t>(Near(x.Value), 0, kMaxFunctionText) : 0;
    return Text(st, QString(qsizetype(n), u' '));
}

std::uint8_t fnReplicate(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    if (a.Count() != 2)
        return vtNone;
    const TArgList v = a.All();
    if (!v[1].IsNumber())
        return vtNone;
    const QString s = v[0].Str();
    std::int64_t n = std::max<std::int64_t>(Near(v[1].Value), 0);
    // Dividing the cap by the length allows whole copies only: under a cap of 10, a text of 3
    // characters would be repeated at most 3 times. The test for an empty text also keeps the
    // division from dividing by zero.
    if (!s.isEmpty())
        n = std::min<std::int64_t>(n, kMaxFunctionText / s.size());
    return Text(st, s.repeated(qsizetype(s.isEmpty() ? 0 : n)));
}

std::uint8_t fnUpper(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    // The system locale decides the letters, so the result may differ between machines; Turkish,
    // for one, has its own capital for i.
    return Text(st, QLocale::system().toUpper(a.First().Str()));
}

std::uint8_t fnLower(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    return Text(st, QLocale::system().toLower(a.First().Str()));
}

std::uint8_t fnVUpper(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    QString s = a.First().Str();
    return Text(st, VietStrUpper(s));
}

std::uint8_t fnVLower(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    QString s = a.First().Str();
    return Text(st, VietStrLower(s));
}

// Control characters such as tabs and line breaks go as well as spaces; a no-break space (160)
// stays.
bool IsTrimmed(QChar c) { return c.unicode() <= 32; }

QString TrimLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && IsTrimmed(s[i]))
        ++i;
    return s.mid(i);
}

QString TrimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && IsTrimmed(s[n - 1]))
        --n;
    return s.left(n);
}

std::uint8_t fnLTrim(const TCallArgs& a, double&, QString& st, TDGObjBase*&) { return Text(st, TrimLeft(a.First().Str())); }
std::uint8_t fnRTrim(const TCallArgs& a, double&, QString& st, TDGObjBase*&) { return Text(st, TrimRight(a.First().Str())); }
std::uint8_t fnTrim(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    return Text(st, TrimLeft(TrimRight(a.First().Str())));
}

// AT and RAT: the position from 1 of the first (or the last) s2 in s, 0 when none.
std::uint8_t Position(const TCallArgs& a, double& Value, bool last)
{
    if (a.Count() != 2)
        return vtNone;
    const TArgList v = a.All();
    const QString& s = v[0].Str();
    const QString& s2 = v[1].Str();
    // The search gives -1 for no match, which the added 1 turns into 0. AT("ABAB", "B") is 2 and
    // RAT of the same is 4. An empty s2 is answered first, as the search itself would find it in
    // any text.
    return Number(Value, s2.isEmpty() ? 0 : double((last ? s.lastIndexOf(s2) : s.indexOf(s2)) + 1));
}

std::uint8_t fnAt(const TCallArgs& a, double& Value, QString&, TDGObjBase*&) { return Position(a, Value, false); }

std::uint8_t fnRAt(const TCallArgs& a, double& Value, QString&, TDGObjBase*&) { return Position(a, Value, true); }

std::uint8_t fnReplace(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    if (a.Count() < 3)
        return vtNone;
    const TArgList v = a.All();
    QString s = v[0].Str();
    const QString old = v[1].Str();
    // The fourth argument is optional; any number but 0 ignores case.
    const bool ignoreCase = v.size() > 3 && v[3].Num() != 0;
    // An empty search text would match between every two characters.
    if (old.isEmpty())
        return Text(st, s);
    // Built piece by piece up to the cap, so a text of many matches with a long replacement
    // never asks for more.
    const QString& by = v[2].Str();
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString out;
    qsizetype from = 0;
    const auto append = [&out](QStringView piece) {
        out += piece.left(std::max<qsizetype>(0, kMaxJoinedText - out.size()));
    };
    // The search goes on behind the match in s and never looks at out, so replacing "A" by "AA"
    // ends. For "ABCB" with "B" by "XY" the loop writes "A", "XY", "C", "XY", and from ends at 4.
    for (qsizetype at = s.indexOf(old, 0, cs); at >= 0 && out.size() < kMaxJoinedText; at = s.indexOf(old, from, cs)) {
        append(QStringView(s).mid(from, at - from));
        append(by);
        from = at + old.size();
    }
    // The rest behind the last match. When the cap ended the loop there is no room left, and
    // append adds nothing.
    append(QStringView(s).mid(from));
    return Text(st, out);
}

std::uint8_t fnChr(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    const TArg x = a.First();
    // Only the low 16 bits count, so 65536 + 65 gives "A" again. Code 0 and an argument that is
    // not a number both give an empty text.
    const char16_t code = x.IsNumber() ? char16_t(Near(x.Value) & 0xFFFF) : 0;
    return Text(st, code == 0 ? QString() : QString(QChar(code)));
}

std::uint8_t fnOrd(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    const QString s = a.First().Str();
    return Number(Value, s.isEmpty() ? 0 : s[0].unicode());
}

std::uint8_t fnStrings(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() != 2 || !a.Typed("sn", v))
        return Text(st, {});
    const std::int64_t p = Near(v[1].Value);
    // Positions count from 1, and one outside the text gives an empty text.
    return Text(st, p >= 1 && p <= v[0].Text.size() ? QString(v[0].Text[qsizetype(p - 1)]) : QString());
}

std::uint8_t fnSetCharInString(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    if (a.Count() != 3)
        return Text(st, {});
    const TArgList v = a.All();
    if (!v[0].IsText() || v[0].Text.isEmpty())
        return Text(st, {});
    QString s = v[0].Text;
    // A position that is not a number becomes 0 and so, like one outside the text, returns the
    // text unchanged.
    const std::int64_t p = v[1].IsNumber() ? Near(v[1].Value) : 0;
    if (p < 1 || p > s.size())
        return Text(st, s);
    const TArg& c = v[2];
    if (c.IsNumber()) {
        const std::int64_t code = Near(c.Value);
        // A code of 0 or less writes a space, as an empty replacement text does below. Of a longer
        // text only the first character is used, and any other kind changes nothing.
        s[qsizetype(p - 1)] = code > 0 ? QChar(char16_t(code & 0xFFFF)) : QChar(u' ');
    } else if (c.IsText()) {
        s[qsizetype(p - 1)] = c.Text.isEmpty() ? QChar(u' ') : c.Text[0];
    }
    return Text(st, s);
}

// The decimal text of n with "0" in front (before a minus sign too) up to width characters.
QString LeadZeros(std::int64_t n, std::int64_t width)
{
    // The sign is part of the counted text: -5 at width 4 gives "00-5". A number longer than the
    // width is written whole.
    QString s = QString::number(n);
    width = std::min<std::int64_t>(width, kMaxFunctionText);
    if (width > s.size())
        s.prepend(QString(qsizetype(width - s.size()), u'0'));
    return s;
}

std::uint8_t fnLeadStr(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() != 2 || !a.Typed("nn", v))
        return Text(st, {});
    return Text(st, LeadZeros(Near(v[0].Value), Near(v[1].Value)));
}

// Draws from the scene's generator for one function call.
class TRandomBatch {
public:
    explicit TRandomBatch(TDGScene* Scene) : FRandom(Scene) { }
    // An integer 0 ... n-1, scaled from 32 random bits.
    int Below(int n) { return int(((FRandom.Next() >> 32) * std::uint64_t(std::max(n, 0))) >> 32); }
    // A real in [0, 1) from 53 random bits.
    double Real() { return double(FRandom.Next() >> 11) * 0x1.0p-53; }

private:
    TSceneRandom FRandom;
};

std::uint8_t fnShuffleStr(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    const QString s = a.First().Str();
    // Below takes an int, so n is held to its range.
    const int n = int(std::min<qsizetype>(s.size(), std::numeric_limits<int>::max()));
    // No rearrangement of a text shorter than two or of one character repeated can differ from it.
    if (n < 2 || std::all_of(s.cbegin(), s.cend(), [&](QChar c) { return c == s[0]; }))
        return Text(st, s);
    QString buf = s;
    // data() detaches buf from s, so the swaps through d leave s intact for the comparison. The
    // pointer stays valid because buf is neither resized nor copied inside the loop.
    QChar* d = buf.data();
    TRandomBatch draws(a.Scene());
    // Shuffles again while the result equals the input. This ends because the check above made
    // sure of at least two different characters.
    while (buf == s) {
        // The partner's index runs from 1 to n - 1, so the first character always meets another
        // place. "AB" becomes "BA" here; the swaps below may turn it back, and then the loop runs
        // once more.
        std::swap(d[0], d[1 + draws.Below(n - 1)]);
        for (int k = 0; k < n / 2; ++k) {
            const int p = draws.Below(n), q = draws.Below(n);
            if (d[p] != d[q])
                std::swap(d[p], d[q]);
        }
    }
    return Text(st, buf);
}

// RNDNUMBERS gives at most this many numbers.
constexpr std::int64_t kMaxRandomNumbers = 65536;

std::uint8_t fnRndNumbers(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() < 3 || !a.Typed("nnn", v))
        return Text(st, {});
    std::int64_t except = -1;
    if (a.Count() > 3) {
        // Typed read only the first three arguments, so the fourth is evaluated here, after those
        // have proved to be numbers.
        const TArg e = a.Eval(3);
        if (e.IsNumber())
            except = Near(e.Value);
    }
    const std::int64_t lo = Near(v[0].Value), hi = Near(v[1].Value);
    // Only so many different numbers exist in the range; asking for more would draw forever.
    const double span = std::fabs(double(hi) - double(lo)) + 1;
    const bool exceptInside = except >= std::min(lo, hi) && except <= std::max(lo, hi);
    const double available = span - (exceptInside ? 1 : 0);
    std::int64_t count = std::max<std::int64_t>(Near(v[2].Value), 0);
    // The available amount is limited to 1e18 before the cast, since a larger double might not fit
    // 64 bits. For 1 to 10 without 5 there are 10 - 1 = 9 numbers, so a request for 20 gives 9.
    count = std::min<std::int64_t>({ count, kMaxRandomNumbers, std::int64_t(std::min(available, 1e18)) });
    // The second bound sets the width: with 100 there, 7 is written as "007,". A comma follows
    // each number, the last one too.
    const std::int64_t width = QString::number(hi).size();
    QString out;
    const auto write = [&](std::int64_t x) {
        out += LeadZeros(x, width);
        out += u',';
    };
    TRandomBatch draws(a.Scene());
    // Of ten numbers, 3 are drawn this way (6 <= 10), while 6 take the way below (12 > 10).
    if (double(count) * 2 <= available) {
        // A few of the range: a number drawn again costs one more draw now and then.
        QSet<std::int64_t> drawn;
        while (drawn.size() < count) {
            // The difference may be negative, so the bounds work in either order.
            const std::int64_t x = lo + Near((double(hi) - double(lo)) * draws.Real());
            if (x == except || drawn.contains(x))
                continue;
            drawn.insert(x);
            write(x);
        }
        return Text(st, out);
    }
    // Most of a (hence narrow) range: drawing again until a new number comes would take ever
    // more draws towards the end, so each draw picks among the numbers left instead, each as
    // likely as the drawing again would leave it. Near rounds only half as much onto either end
    // of the range as onto any number between them.
    const std::int64_t low = std::min(lo, hi), high = std::max(lo, hi);
    // A range of one number must end here: high - low - 1 would be -1, which as a size would make
    // the reserve below fail.
    if (low == high) {
        if (count > 0)
            write(low);
        return Text(st, out);
    }
    // The numbers strictly between the ends. The list stays small: count is at most 65536 and the
    // available numbers are fewer than twice the count, or the branch above would have returned.
    std::vector<std::int64_t> inner;
    inner.reserve(std::size_t(high - low - 1));
    for (std::int64_t x = low + 1; x < high; ++x)
        if (x != except)
            inner.push_back(x);
    bool lowLeft = low != except, highLeft = high != except;
    for (std::int64_t got = 0; got < count; ++got) {
        // Each inner number has weight 1 and each end still left 0.5. For 1 to 5 the total is 3 +
        // 0.5 + 0.5 = 4. A u of 0.3 takes 1, 0.9 takes 5 (0.4 after the low end), and 2.6 leaves
        // 1.6, index 1, which is 3.
        double u = draws.Real() * (double(inner.size()) + (lowLeft ? 0.5 : 0) + (highLeft ? 0.5 : 0));
        if (lowLeft && u < 0.5) {
            lowLeft = false;
            write(low);
            continue;
        }
        u -= lowLeft ? 0.5 : 0;
        // With no inner number left the high end is taken whatever u is, so the code below never
        // sees an empty list, where size() - 1 would wrap around.
        if (highLeft && (u < 0.5 || inner.empty())) {
            highLeft = false;
            write(high);
            continue;
        }
        u -= highLeft ? 0.5 : 0;
        // The bounds catch a u that rounding has pushed just past either end of the list.
        const std::size_t at = std::min(inner.size() - 1, std::size_t(std::max(u, 0.0)));
        write(inner[at]);
        // The last number fills the gap, which removes one without shifting the rest. Their order
        // does not matter, as the next pick is random again.
        inner[at] = inner.back();
        inner.pop_back();
    }
    return Text(st, out);
}

std::uint8_t fnStr(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    if (a.Count() < 1)
        return Text(st, {});
    const TArgList v = a.All();
    const double x = v[0].Num();
    // With one or two arguments the number is cut to a whole one: 3.9 gives "3". With three, the
    // third sets the decimals and the second is evaluated but not used: STR(2.5, 5, 2) gives
    // "2.50".
    if (v.size() < 3)
        // Adding 0 turns a negative zero into 0, which has no sign in writing.
        return Text(st, QString::number(std::trunc(x) + 0.0, 'f', 0));
    const int decimals = int(std::clamp<std::int64_t>(Near(v[2].Num()), 0, 18));
    return Text(st, QString::number(x, 'f', decimals));
}

std::uint8_t fnVal(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    return Number(Value, AttrToFloat(a.First().Str()));
}

std::uint8_t fnHex(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    // The cast takes the number modulo 2^32, so -1 is passed on as 4294967295.
    return Text(st, IntToHex8(std::uint32_t(Near(a.First().Num()))));
}

std::uint8_t fnBin(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    return Text(st, ByteToBinStr(std::uint32_t(Near(a.First().Num()))));
}

std::uint8_t fnValueOf(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() < 2 || !a.Typed("ss", v))
        return Number(Value, 0);
    // The first line with the wanted name decides, and lines without "=" are passed over. Spaces
    // around the name in the line and the case of letters do not matter: "Width = 12" answers to
    // "WIDTH". The wanted name itself is not trimmed.
    for (const QString& line : SplitLines(v[0].Text)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).trimmed().compare(v[1].Text, Qt::CaseInsensitive) == 0)
            return Number(Value, AttrToFloatDef(line.mid(eq + 1).trimmed(), 0));
    }
    return Number(Value, 0);
}

// -- ISSAMEEXPRESS --

QString CleanExpression(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c != u' ' && c != u'^' && c != u'~' && c != u'[' && c != u']')
            out += c;
    return out;
}

struct TSides {
    QString Left;
    QString Right;
};

TSides SplitAtEquals(const QString& s)
{
    // The search starts at the second character, so a leading "=" stays part of the left side.
    // Without a later "=" the whole text is the left side.
    const qsizetype eq = s.indexOf(u'=', 1);
    if (eq < 0)
        return { s, {} };
    return { s.left(eq), s.mid(eq + 1) };
}

// "+" or "*" when every operator character of the side is that one; 0 otherwise.
QChar SideOperator(const QString& side)
{
    // "a+b+c" gives "+", while "a+b*c", "a-b" and a side without operators all give the null
    // character, which means that its terms may not be reordered.
    QChar found;
    for (QChar c : side) {
        if (c != u'+' && c != u'-' && c != u'*' && c != u':')
            continue;
        if (!found.isNull() && found != c)
            return {};
        found = c;
    }
    return found == u'+' || found == u'*' ? found : QChar();
}

QStringList SortedTerms(QString side, QChar op)
{
    // Brackets go and the terms are sorted, so "(b+a)+c" and "a+(b+c)" both become a, b, c.
    // Repeated terms stay, so "a+a" differs from "a".
    side.remove(u'(');
    side.remove(u')');
    QStringList terms = side.split(op);
    terms.sort();
    return terms;
}

bool IsSameExpression(const QString& answerText, const QString& expectedText)
{
    const QString answer = CleanExpression(answerText);
    if (answer.isEmpty())
        return false;
    // The expected text may list several answers separated by ";". Only the first is also compared
    // with its left terms in another order; the others must equal the cleaned answer exactly,
    // letter case included.
    const QStringList alternatives = CleanExpression(expectedText).split(u';', Qt::SkipEmptyParts);
    if (alternatives.isEmpty())
        return false;
    const TSides given = SplitAtEquals(answer);
    const TSides wanted = SplitAtEquals(alternatives.front());
    const QChar op = SideOperator(given.Left);
    // For the answer "2+3=5" and the expected "3 + 2 = 5", both left sides have "+", both right
    // sides are "5" and the sorted terms are 2, 3, so they match. The right sides are never
    // reordered.
    if (!op.isNull() && op == SideOperator(wanted.Left) && given.Right == wanted.Right
        && SortedTerms(given.Left, op) == SortedTerms(wanted.Left, op))
        return true;
    return alternatives.contains(answer);
}

std::uint8_t fnIsSameExpress(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    TArgList v;
    if (a.Count() < 2 || !a.Typed("ss", v))
        return Number(Value, 0);
    return Number(Value, IsSameExpression(v[0].Text, v[1].Text) ? 1 : 0);
}

std::uint8_t fnIIf(const TCallArgs& a, double& Value, QString& st, TDGObjBase*& obj)
{
    if (a.Count() != 3)
        return vtNone;
    // Both branches are evaluated before the choice, so the effects of the one not chosen happen
    // too.
    const TArgList v = a.All();
    const TArg& r = v[0].Num() != 0 ? v[1] : v[2];
    // The chosen argument's kind is known only at run time, so all three outputs are copied along
    // with it.
    Value = r.Value;
    st = r.Text;
    obj = r.Obj;
    return r.Kind;
}

std::uint8_t fnPlatformName(const TCallArgs&, double&, QString& st, TDGObjBase*&)
{
    return Text(st, QStringLiteral("WINDOWS"));
}

// -- Dates: days since 30 December 1899, the fraction the time of day --

const QDate kDayZero(1899, 12, 30);

std::uint8_t Date(double& Value, double v)
{
    Value = v;
    return vtDate;
}

double DaysOf(const QDateTime& t)
{
    const QTime time = t.time();
    // A day has 86400000 milliseconds, so 31 December 1899 at 18:00 is 1 + 0.75 = 1.75.
    return double(kDayZero.daysTo(t.date())) + time.msecsSinceStartOfDay() / 86400000.0;
}

// The calendar day of a number or date argument; invalid for other kinds and for numbers far
// outside the calendar.
QDate DateOf(const TArg& x)
{
    // The limits are tested before the cast to an integer, which is undefined for NaN and for
    // values too large for it. The time of day is then cut off: 1.75 is 31 December 1899.
    if ((x.Kind != vtNumber && x.Kind != vtDate) || !std::isfinite(x.Value) || std::fabs(x.Value) > 3.0e6)
        return {};
    return kDayZero.addDays(qint64(std::trunc(x.Value)));
}

std::uint8_t fnToday(const TCallArgs&, double& Value, QString&, TDGObjBase*&)
{
    return Date(Value, double(kDayZero.daysTo(LocalToday())));
}

std::uint8_t fnNow(const TCallArgs&, double& Value, QString&, TDGObjBase*&)
{
    return Date(Value, DaysOf(LocalNow()));
}

std::uint8_t fnDateStr(const TCallArgs& a, double&, QString& st, TDGObjBase*&)
{
    // Day and month take two digits and the year four, so 1.75 gives "31-12-1899". An argument
    // without a valid day gives an empty text.
    const QDate d = DateOf(a.First());
    if (!d.isValid())
        return Text(st, {});
    return Text(st, QStringLiteral("%1-%2-%3").arg(d.day(), 2, 10, QChar(u'0')).arg(d.month(), 2, 10, QChar(u'0'))
        .arg(d.year(), 4, 10, QChar(u'0')));
}

std::uint8_t fnStrDate(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    const QStringList parts = a.First().Str().split(u'/');
    if (parts.size() < 3)
        return Date(Value, 0);
    // Expects day/month/year, so "31/12/1899" gives 1. A part that is not a whole number reads as
    // 0, which makes no valid date, and the result is 0, the same value as 30 December 1899.
    auto part = [&](int i) { return parts[i].trimmed().toInt(); };
    const int y = part(2);
    const QDate d(y, part(1), part(0));
    return Date(Value, y >= 1 && y <= 9999 && d.isValid() ? double(kDayZero.daysTo(d)) : 0);
}

template <int (*F)(const QDate&)>
std::uint8_t DatePart(const TCallArgs& a, double& Value, QString&, TDGObjBase*&)
{
    // An invalid day gives 0, which no valid day, month or weekday has, and F is called with valid
    // dates only.
    const QDate d = DateOf(a.First());
    return Number(Value, d.isValid() ? F(d) : 0);
}

// These are the F of DatePart. Qt counts Monday 1 to Sunday 7, so for the weekday Sunday becomes 7
// % 7 + 1 = 1 and Saturday 6 + 1 = 7.
int DayOf(const QDate& d) { return d.day(); }
int MonthOf(const QDate& d) { return d.month(); }
int YearOf(const QDate& d) { return d.year(); }
// 1 Sunday ... 7 Saturday.
int WeekdayOf(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

// A new function needs its row here and its name known to FunctionIdOfName, or the dispatcher
// leaves it out. The order of the rows has no meaning, as the handlers are placed by number.
const TFunctionEntry kFunctions[] = {
    { u"INT", NumberFunction<Int> },
    { u"ROUND", NumberFunction<Round> },
    { u"SIN", NumberFunction<Sin> },
    { u"COS", NumberFunction<Cos> },
    { u"TAN", NumberFunction<Tan> },
    { u"COTAN", NumberFunction<Cotan> },
    { u"ABS", NumberFunction<Abs> },
    { u"PI", fnPi },
    { u"ARCTAN", NumberFunction<ArcTan> },
    { u"ARCSIN", NumberFunction<ArcSin> },
    { u"ARCCOS", NumberFunction<ArcCos> },
    { u"SQR", NumberFunction<Sqr> },
    { u"SQRT", NumberFunction<Sqrt> },
    { u"LN", NumberFunction<Ln> },
    { u"RADIAN", NumberFunction<Radian> },
    { u"RGB", fnRGB },
    { u"HLS", fnHLS },
    { u"RND", fnRnd },
    { u"HEXTODEC", fnHexToDec },
    { u"NOT", fnNot },
    { u"LEFT", fnLeft },
    { u"RIGHT", fnRight },
    { u"SUBSTR", fnSubstr },
    { u"STRDELETE", fnStrDelete },
    { u"LEN", fnLen },
    { u"SPACE", fnSpace },
    { u"REPLICATE", fnReplicate },
    { u"UPPER", fnUpper },
    { u"LOWER", fnLower },
    { u"VUPPER", fnVUpper },
    { u"VLOWER", fnVLower },
    { u"LTRIM", fnLTrim },
    { u"RTRIM", fnRTrim },
    { u"TRIM", fnTrim },
    { u"AT", fnAt },
    { u"RAT", fnRAt },
    { u"REPLACE", fnReplace },
    { u"CHR", fnChr },
    { u"ORD", fnOrd },
    { u"STRINGS", fnStrings },
    { u"SETCHARINSTRING", fnSetCharInString },
    { u"LEADSTR", fnLeadStr },
    { u"SHUFFLESTR", fnShuffleStr },
    { u"RNDNUMBERS", fnRndNumbers },
    { u"STR", fnStr },
    { u"VAL", fnVal },
    { u"HEX", fnHex },
    { u"BIN", fnBin },
    { u"VALUEOF", fnValueOf },
    { u"ISSAMEEXPRESS", fnIsSameExpress },
    { u"IIF", fnIIf },
    { u"PLATFORMNAME", fnPlatformName },
    { u"TODAY", fnToday },
    { u"NOW", fnNow },
    { u"DATESTR", fnDateStr },
    { u"STRDATE", fnStrDate },
    { u"DAY", DatePart<DayOf> },
    { u"MONTH", DatePart<MonthOf> },
    { u"YEAR", DatePart<YearOf> },
    { u"DOW", DatePart<WeekdayOf> },
};

} // namespace

std::span<const TFunctionEntry> NumberTextDateFunctions()
{
    // The span refers to the static array, so it stays valid for the whole run.
    return kFunctions;
}
