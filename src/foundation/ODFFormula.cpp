#include "foundation/ODFFormula.h"

#include "foundation/ODFDate.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFormula_p.h"
#include "foundation/RecordSource.h"

#include <cmath>
#include <limits>

using namespace odfformula;

// ---- Rounding and texts shared with the functions

std::int64_t odfformula::RoundToInt64(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = RoundHalfEvenValue(v);
    // 2^63 itself is already out of range; -2^63 is the lowest value and fits.
    constexpr double kTop = 9223372036854775808.0;
    if (r >= kTop)
        return std::numeric_limits<std::int64_t>::max();
    if (r < -kTop)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(r);
}

double odfformula::RoundHalfEvenValue(double v)
{
    if (!std::isfinite(v))
        return v;
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0))
        return lower + 1.0;
    return lower;
}

void odfformula::AppendCapped(QString& text, const QString& tail)
{
    const qsizetype room = kMaxText - text.size();
    if (room <= 0)
        return;
    if (tail.size() <= room)
        text.append(tail);
    else
        text.append(QStringView(tail).left(room));
}

// ---- Tokens

TODFToken::TODFToken(TRecordSource* AODF, double value, std::uint8_t type, const QString& st, std::uint8_t op,
                     std::unique_ptr<TODFFormula> childExpr)
    : ODF(AODF), ttkValue(value), ttkString(st), ttkType(type), ttkOperator(op), ttkChildExpr(std::move(childExpr))
{
}

TODFToken::~TODFToken() = default;

namespace {

// A field of the current record. A reference into another open table is looked up again each
// time, so a table closed after parsing is never touched: its fields then read as 0.
int ReadField(const TODFToken& token, double& value, QString& st)
{
    TRecordSource* table = token.ODF;
    int index = token.ttkValue >= 0 && token.ttkValue < double(std::numeric_limits<int>::max()) ? int(token.ttkValue) : -1;
    if (!token.ttkString.isEmpty()) {
        TOpenTable* other = nullptr;
        index = ResolveFieldReference(token.ttkString, other);
        table = dynamic_cast<TRecordSource*>(other);
    }
    const TStructItem* item = table && index >= 0 ? table->SourceField(index) : nullptr;
    if (!item)
        return fvkNumber;
    switch (item->FieldType()) {
    case ftString:
    case ftChar:
    case ftUnicode:
        st = item->GetDataStr();
        return fvkText;
    case ftDate:
        if (!ODFDateToDate(item->fd().Packed(), value))
            value = 0;
        return fvkDate;
    default:
        value = item->GetDataValue();
        return fvkNumber;
    }
}

} // namespace

int TODFToken::GetValue(double& value, QString& st)
{
    value = 0;
    st.clear();
    int kind = fvkNone;
    switch (ttkType) {
    case ttkField:
        kind = ReadField(*this, value, st);
        break;
    case ttkNumber:
        if (ttkChildExpr) {
            kind = ttkChildExpr->GetValue(value, st);
        } else {
            value = ttkValue;
            kind = fvkNumber;
        }
        break;
    case ttkText:
        st = ttkString;
        kind = fvkText;
        break;
    case ttkNoFunction:
        kind = fvkNumber;
        break;
    default:
        if (ttkType >= ttkFirstFunction && ttkType <= ttkLastFunction)
            kind = EvaluateFunction(*this, value, st);
        break;
    }
    if (ttkNegate && IsNumericKind(kind)) {
        value = -value;
        kind = fvkNumber;
    }
    return kind;
}

// ---- Lists

TODFFormula::~TODFFormula() = default;

namespace {

// Joins the right operand to the value so far; returns the new kind.
int Join(std::uint8_t op, int kind, double& value, QString& st, int rightKind, double r, const QString& rs)
{
    const bool rightText = rightKind == fvkText;
    switch (op) {
    case opAdd:
        if (IsNumericKind(rightKind))
            value += r;
        else if (rightText)
            AppendCapped(st, rs);
        return kind;
    case opSub: value -= r; return kind;
    case opMul: value *= r; return kind;
    case opDiv:
        // Dividing by 0 leaves the value as it was; "%" and ":" follow the same rule.
        if (r != 0)
            value /= r;
        return kind;
    case opMod:
    case opIntDiv: {
        const std::int64_t a = RoundToInt64(value);
        const std::int64_t b = RoundToInt64(r);
        if (b == 0)
            return kind;
        // INT64_MIN by -1 overflows in C++; the remainder is 0 and the quotient is -L.
        if (b == -1)
            value = op == opMod ? 0.0 : -double(a);
        else
            value = double(op == opMod ? a % b : a / b);
        return kind;
    }
    case opPower: value = std::pow(value, r); return kind;
    case opAnd: value = double(RoundToInt64(value) & RoundToInt64(r)); return kind;
    case opOr: value = double(RoundToInt64(value) | RoundToInt64(r)); return kind;
    case opNot: value = double(~RoundToInt64(r)); return kind;
    case opXor: value = double(RoundToInt64(value) ^ RoundToInt64(r)); return kind;
    case opGreater:
    case opLess:
    case opEqual:
    case opNotEqual:
    case opGreaterEqual:
    case opLessEqual: {
        bool result = false;
        if (kind != fvkNone && rightKind != fvkNone && (kind == fvkText) != rightText) {
            // A text never equals a number, and neither orders before the other.
            result = op == opNotEqual;
        } else if (rightText) {
            const int c = QString::compare(st, rs, Qt::CaseSensitive);
            switch (op) {
            case opGreater: result = c > 0; break;
            case opLess: result = c < 0; break;
            case opEqual: result = c == 0; break;
            case opNotEqual: result = c != 0; break;
            case opGreaterEqual: result = c >= 0; break;
            default: result = c <= 0; break;
            }
        } else {
            switch (op) {
            case opGreater: result = value > r; break;
            case opLess: result = value < r; break;
            case opEqual: result = value == r; break;
            case opNotEqual: result = value != r; break;
            case opGreaterEqual: result = value >= r; break;
            default: result = value <= r; break;
            }
        }
        value = result ? 1.0 : 0.0;
        return fvkLogical;
    }
    default:
        return kind; // no operator: the operand changes nothing
    }
}

} // namespace

int TODFFormula::GetValue(double& value, QString& st)
{
    value = 0;
    st.clear();
    if (FList.empty())
        return fvkNone;
    int kind = FList.front()->GetValue(value, st);
    double r = 0;
    QString rs;
    for (std::size_t i = 1; i < FList.size(); ++i) {
        const int rightKind = FList[i]->GetValue(r, rs);
        kind = Join(FList[i - 1]->ttkOperator, kind, value, st, rightKind, r, rs);
    }
    return kind;
}

void TODFFormula::Add(std::unique_ptr<TODFToken> token)
{
    if (token)
        FList.push_back(std::move(token));
}

void TODFFormula::Clear()
{
    FList.clear();
}

TODFToken* TODFFormula::GetItems(int index) const
{
    return index >= 0 && index < Count() ? FList[std::size_t(index)].get() : nullptr;
}

// ---- Parsing

namespace {

using TokenList = std::vector<std::unique_ptr<TODFToken>>;

// The operator at text[i] and its length (">=" and "<=" take two characters); 0 for none.
std::uint8_t OperatorAt(const QString& text, qsizetype i, qsizetype& length)
{
    length = 1;
    if (i >= text.size())
        return opNone;
    const bool equalNext = i + 1 < text.size() && text[i + 1] == u'=';
    switch (text[i].unicode()) {
    case u'+': return opAdd;
    case u'-': return opSub;
    case u'*': return opMul;
    case u'/': return opDiv;
    case u'%': return opMod;
    case u':': return opIntDiv;
    case u'^': return opPower;
    case u'&': return opAnd;
    case u'|': return opOr;
    case u'!': return opNot;
    case u'@': return opXor;
    case u'=': return opEqual;
    case u'#': return opNotEqual;
    case u'>':
        length = equalNext ? 2 : 1;
        return equalNext ? opGreaterEqual : opGreater;
    case u'<':
        length = equalNext ? 2 : 1;
        return equalNext ? opLessEqual : opLess;
    default: return opNone;
    }
}

bool IsProduct(std::uint8_t op) { return op == opMul || op == opDiv; }

// Removes every space outside double quotes; a double quote toggles the protection.
QString WithoutSpaces(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        if (c != u' ' || quoted)
            out.append(c);
    }
    return out;
}

class Parser {
public:
    Parser(TRecordSource& table, const QString& text) : FTable(table), FText(WithoutSpaces(text)) { }

    std::unique_ptr<TODFFormula> Run();

private:
    enum class Level { Top, Group, Arguments, Argument };
    struct Frame {
        Level level { Level::Top };
        std::uint8_t type { ttkNumber }; // of the group or call this frame becomes
        bool negate { false };           // a minus in front of the group or call
        bool pendingMinus { false };     // a minus with no operand in front, for the next operand
        bool sawComma { false };
        TokenList tokens;
    };

    Frame& top() { return FFrames.back(); }
    bool push(Level level, std::uint8_t type);
    void addOperand(std::unique_ptr<TODFToken> token);
    void flushOperand(std::uint8_t op) { flushOperand(op, FPos); }
    void flushOperand(std::uint8_t op, qsizetype end);
    std::unique_ptr<TODFToken> operandToken(QStringView operand, std::uint8_t op);
    void closeArgument(bool callEnds);
    std::unique_ptr<TODFToken> closeFrame();
    std::uint8_t takeOperator();
    std::unique_ptr<TODFFormula> makeList(TokenList tokens, bool groupProducts);

    TRecordSource& FTable;
    QString FText;
    qsizetype FPos { 0 };
    qsizetype FOperandStart { -1 }; // first character of the operand being collected
    std::vector<Frame> FFrames;
};

bool Parser::push(Level level, std::uint8_t type)
{
    int depth = 0;
    for (const Frame& f : FFrames)
        depth += f.level == Level::Group || f.level == Level::Arguments;
    if (depth >= kMaxNesting && level != Level::Argument)
        return false;
    Frame f;
    f.level = level;
    f.type = type;
    if (level != Level::Argument) {
        f.negate = top().pendingMinus;
        top().pendingMinus = false;
    }
    FFrames.push_back(std::move(f));
    return true;
}

void Parser::addOperand(std::unique_ptr<TODFToken> token)
{
    Frame& f = top();
    if (f.pendingMinus) {
        if (token->ttkType == ttkNumber && !token->ttkChildExpr)
            token->ttkValue = -token->ttkValue;
        else
            token->ttkNegate = true;
        f.pendingMinus = false;
    }
    f.tokens.push_back(std::move(token));
}

std::unique_ptr<TODFToken> Parser::operandToken(QStringView operand, std::uint8_t op)
{
    bool numeric = true;
    for (QChar c : operand)
        numeric = numeric && ((c >= u'0' && c <= u'9') || c == u'.');
    if (numeric) {
        bool ok = false;
        const double v = operand.toDouble(&ok);
        return std::make_unique<TODFToken>(&FTable, ok ? v : 0.0, ttkNumber, QString(), op);
    }
    const QString reference = operand.toString();
    TOpenTable* table = &FTable;
    const int index = ResolveFieldReference(reference, table);
    // Only a reference into another table keeps its text, to be looked up at each evaluation.
    const QString other = table != &FTable ? reference : QString();
    return std::make_unique<TODFToken>(&FTable, double(index), ttkField, other, op);
}

void Parser::flushOperand(std::uint8_t op, qsizetype end)
{
    if (FOperandStart < 0)
        return;
    const QStringView operand = QStringView(FText).mid(FOperandStart, end - FOperandStart);
    FOperandStart = -1;
    addOperand(operandToken(operand, op));
}

// The operator right after a closing quote or parenthesis, consumed; none for anything else.
std::uint8_t Parser::takeOperator()
{
    qsizetype length = 1;
    const std::uint8_t op = OperatorAt(FText, FPos, length);
    if (op != opNone)
        FPos += length;
    return op;
}

// "*" and "/" bind tighter than the operators before them: a run of operands joined by them
// that follows another operator becomes a group, which takes the operator that ends the run. A
// run at the start of the list needs no group, as the list is evaluated left to right.
std::unique_ptr<TODFFormula> Parser::makeList(TokenList tokens, bool groupProducts)
{
    auto list = std::make_unique<TODFFormula>();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const TODFToken* previous = list->Items(list->Count() - 1);
        const bool runStarts = groupProducts && previous && !IsProduct(previous->ttkOperator)
            && IsProduct(tokens[i]->ttkOperator) && i + 1 < tokens.size();
        if (!runStarts) {
            list->Add(std::move(tokens[i]));
            continue;
        }
        std::size_t last = i;
        while (last + 1 < tokens.size() && IsProduct(tokens[last]->ttkOperator))
            ++last;
        auto run = std::make_unique<TODFFormula>();
        const std::uint8_t op = tokens[last]->ttkOperator;
        tokens[last]->ttkOperator = opNone;
        for (std::size_t k = i; k <= last; ++k)
            run->Add(std::move(tokens[k]));
        list->Add(std::make_unique<TODFToken>(&FTable, 0.0, ttkNumber, QString(), op, std::move(run)));
        i = last;
    }
    return list;
}

// Ends the argument being collected and adds it to its function's list, unless the call ends
// with nothing between its parentheses.
void Parser::closeArgument(bool callEnds)
{
    Frame arg = std::move(top());
    FFrames.pop_back();
    Frame& call = top();
    if (callEnds && arg.tokens.empty() && !call.sawComma)
        return;
    call.tokens.push_back(std::make_unique<TODFToken>(&FTable, 0.0, ttkNumber, QString(), opNone,
                                                      makeList(std::move(arg.tokens), true)));
}

// Pops a group or a call (closing its last argument first); the caller adds the token.
std::unique_ptr<TODFToken> Parser::closeFrame()
{
    if (top().level == Level::Argument)
        closeArgument(true);
    Frame f = std::move(top());
    FFrames.pop_back();
    auto token = std::make_unique<TODFToken>(&FTable, 0.0, f.type, QString(), opNone,
                                             makeList(std::move(f.tokens), f.level == Level::Group));
    token->ttkNegate = f.negate;
    return token;
}

std::unique_ptr<TODFFormula> Parser::Run()
{
    FFrames.push_back(Frame {});
    while (FPos < FText.size()) {
        const QChar c = FText[FPos];
        qsizetype length = 1;
        const std::uint8_t op = OperatorAt(FText, FPos, length);
        if (op != opNone) {
            if (FOperandStart >= 0)
                flushOperand(op);
            else if (op == opSub)
                top().pendingMinus = !top().pendingMinus;
            // Any other operator with no operand in front of it is dropped.
            FPos += length;
        } else if (c == u'"' || c == u'\'') {
            flushOperand(opNone);
            qsizetype end = FPos + 1;
            while (end < FText.size() && FText[end] != u'"' && FText[end] != u'\'')
                ++end;
            const QString quoted = FText.mid(FPos + 1, end - FPos - 1);
            FPos = qMin(end + 1, FText.size());
            addOperand(std::make_unique<TODFToken>(&FTable, 0.0, ttkText, quoted, takeOperator()));
        } else if (c == u'(') {
            std::uint8_t type = ttkNumber;
            Level level = Level::Group;
            if (FOperandStart >= 0) {
                type = FunctionCode(QStringView(FText).mid(FOperandStart, FPos - FOperandStart));
                if (TakesArgumentList(type))
                    level = Level::Arguments;
                FOperandStart = -1;
            }
            if (!push(level, type))
                return std::make_unique<TODFFormula>();
            if (level == Level::Arguments)
                push(Level::Argument, ttkNumber);
            ++FPos;
        } else if (c == u',') {
            flushOperand(opNone);
            if (top().level == Level::Argument) {
                closeArgument(false);
                top().sawComma = true;
                push(Level::Argument, ttkNumber);
            }
            ++FPos;
        } else if (c == u')') {
            if (top().level == Level::Top) {
                // A ")" that closes nothing only ends the operand in front of it.
                const qsizetype end = FPos++;
                flushOperand(takeOperator(), end);
                continue;
            }
            flushOperand(opNone);
            auto token = closeFrame();
            ++FPos;
            token->ttkOperator = takeOperator();
            addOperand(std::move(token));
        } else {
            if (FOperandStart < 0)
                FOperandStart = FPos;
            ++FPos;
        }
    }
    flushOperand(opNone);
    // Groups still open at the end close there.
    while (FFrames.size() > 1) {
        auto token = closeFrame();
        addOperand(std::move(token));
    }
    return makeList(std::move(FFrames.front().tokens), true);
}

} // namespace

std::unique_ptr<TODFFormula> ScanFormula(TRecordSource& table, const QString& text)
{
    return Parser(table, text).Run();
}
