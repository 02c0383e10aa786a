// The formula parser: one left-to-right pass over the text with spaces removed, building the tree
// of tokens on a stack of open lists.
#include "scene/scripting/Formula.h"
#include "scene/scripting/Formula_p.h"

#include <QStringList>

#include <array>

namespace {

// The function table: a name's number is its position + 6.
constexpr std::array<const char16_t*, 158> kFunctionNames { u"INT", u"ROUND", u"SIN", u"COS", u"TAN", u"COTAN", u"ABS",
    u"PI", u"ARCTAN", u"ARCSIN", u"ARCCOS", u"SQR", u"SQRT", u"LN", u"RADIAN", u"LEFT", u"RIGHT", u"IIF", u"LEN",
    u"SPACE", u"REPLICATE", u"UPPER", u"LOWER", u"HEX", u"BIN", u"AT", u"RAT", u"SUBSTR", u"REPLACE", u"STR", u"VAL",
    u"LTRIM", u"RTRIM", u"TRIM", u"VUPPER", u"VLOWER", u"TODAY", u"DATESTR", u"STRDATE", u"DAY", u"MONTH", u"YEAR",
    u"DOW", u"RGB", u"HLS", u"NOT", u"SEEK", u"FIND", u"GETMEMODIB", u"GETMEMOTEXT", u"GETMEMODATA", u"COLLIDED",
    u"LEADSTR", u"GETOBJECT", u"SCALEDIB", u"GETDIBWIDTH", u"GETDIBHEIGHT", u"DIBFROMLIB", u"DIBFROMJPGLIB", u"ITEMS",
    u"ITEMDATA", u"DIBTEXTWIDTH", u"CHR", u"ORD", u"STRINGS", u"SHUFFLESTR", u"GETCONTAINER", u"GETFOCUS",
    u"CURSORVISIBLE", u"CURSORCOUNT", u"ADDCURSOR", u"REPLACECURSOR", u"APPVAREXISTS", u"NEWBYTEARRAY", u"NEWINTARRAY",
    u"ARRAY", u"RND", u"INTERSECT", u"TEXTOUT", u"TEXTWIDTH", u"TEXTHEIGHT", u"PTINRECT", u"SCALEDIBID",
    u"GETAPPVARINT", u"GETAPPVARSTR", u"ARRAYLEN", u"SETAPPVAR", u"FILECREATE", u"FILEOPEN", u"FILECLOSE",
    u"FILEPOSITION", u"FILEREAD", u"FILEREADTEXT", u"FILEREADUTEXT", u"FILEWRITE", u"FILEWRITETEXT", u"FILESIZE",
    u"FILEEXISTS", u"FILEREADLN", u"FILEWRITELN", u"FILEEOF", u"FILEFINDFIRST", u"FILEFINDNEXT", u"FILEFINDCLOSE",
    u"FILEFINDINFO", u"GETTABLEDATA", u"CHARDRAW", u"GETOBJCOUNT", u"GETOBJECTOF", u"PLATFORMNAME",
    u"GLOBALVAREXISTS", u"GETGLOBALVARINT", u"GETGLOBALVARSTR", u"SETGLOBALVAR", u"CREATEDIBFROMTEXT",
    u"GETDIBALPHA", u"MOVEONLINE", u"NEWOBJECTFROM", u"SETTABLEDATA", u"TABLEDATANEWROW", u"TABLEDATAINSERTROW",
    u"TABLEDATADELETEROW", u"TABLEDATACLEAR", u"SETCHARINSTRING", u"INDEXOF", u"VALUEOF", u"ENDLINEPOINTOFANGLE",
    u"ANGLEOFLINE", u"LINELENGTH", u"MOVEBYPATH", u"WORDINTEXTATPOS", u"MEDIALOADFROMFILE", u"MEDIALOADFROMODF",
    u"ADDEXERCISE", u"STRDELETE", u"ALPHAAT", u"REQUIREBUFFER", u"ITEMICON", u"ITEMTRAILICON", u"ISINVIEW", u"NOW",
    u"QUERYVALUE", u"QUERYSTRING", u"FILEDELETE", u"GETMEMOSIZE", u"LOADMEMODIBTOENTRY", u"HEXTODEC", u"RNDNUMBERS",
    u"LOADMEMODIBTOTRACKER", u"CREATENEWODFFROM", u"SCENEEXISTS", u"SETANIMATEVALUE", u"GETANIMATEVALUE",
    u"ISSAMEEXPRESS", u"CANADDTEXT", u"PROC", u"FUNC1", u"FUNC2" };

// Bracket levels of one formula; a formula with more is refused whole, so the tree (and the
// recursion that walks it) stays bounded.
constexpr int kMaxBrackets = TScriptLimits::MaxBrackets;

bool IsNumberText(QStringView t)
{
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'-' && c != u'.')
            return false;
    return true;
}

// The longest leading part that reads as a decimal number: sign, digits, point, digits.
double NumberOfText(QStringView t)
{
    qsizetype i = 0;
    if (i < t.size() && t[i] == u'-')
        ++i;
    const qsizetype digitsStart = i;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
        ++i;
    bool anyDigit = i > digitsStart;
    qsizetype end = i;
    if (i < t.size() && t[i] == u'.') {
        qsizetype j = i + 1;
        while (j < t.size() && t[j] >= u'0' && t[j] <= u'9')
            ++j;
        if (j > i + 1)
            anyDigit = true;
        end = j;
    }
    // Without this check a lone sign or point would go on to the conversion; a digit on either
    // side of the point is enough to pass.
    if (!anyDigit)
        return 0;
    bool ok = false;
    const double v = t.first(end).toString().toDouble(&ok);
    return ok ? v : 0;
}

// The operator stored in a token is the one that follows it in the text, so the last token of a
// list carries foNone.
std::unique_ptr<TToken> OperandToken(const QString& t, std::uint8_t op)
{
    if (IsNumberText(t))
        return std::make_unique<TToken>(NumberOfText(t), tkNumber, QString(), nullptr, op, nullptr);
    return std::make_unique<TToken>(0, tkName, t, nullptr, op, nullptr);
}

// These operators do not end an operand in Run. They stay in the buffer, and Flush later splits
// the buffer at them, which binds them tighter than the operators that Run flushes on.
bool IsGroupChar(QChar c)
{
    return c == u'*' || c == u'/' || c == u':' || c == u'%' || c == u'^';
}

// Good for one run: Run moves the root out, and the stack holds plain pointers into the tree that
// the root owns. FBuffer, FPos and the stack are shared by all the steps, and some steps move FPos
// ahead themselves.
class TParser {
public:
    explicit TParser(const QString& text)
        : FText(StripFormulaSpaces(text))
        , FLength(int(FText.size()))
        , FRoot(std::make_unique<TFormula>())
    {
        FStack.push_back(FRoot.get());
    }

    std::unique_ptr<TFormula> Run()
    {
        // The loop goes one past the end on purpose. CharAt answers 0 there, which takes the same
        // branch as an operator and flushes the last operand.
        for (FPos = 0; FPos <= FLength; ++FPos) {
            // Tested before each character, so exactly kMaxBrackets open levels still pass and one
            // more is refused. Since the loop has a pass after the last character, a bracket that
            // ends the text is counted as well. The tree built so far is dropped and a fresh
            // formula marked as refused takes its place.
            if (FBrackets > kMaxBrackets) {
                auto refused = std::make_unique<TFormula>();
                refused->SetRefused();
                return refused;
            }
            const QChar c = CharAt(FPos);
            // Inside quotes every character but the closing quote is plain text, so brackets,
            // commas and operators there build nothing.
            if (FInString) {
                if (c == u'"')
                    StringQuote();
                else
                    Append(c);
                continue;
            }
            switch (c.unicode()) {
            case 0: case u'#': case u'&': case u'+': case u'-': case u'<': case u'=': case u'>': case u'|': case u'~':
                // A minus with nothing before it in the buffer is a sign. In 3--2 the first minus
                // flushes 3 with foSub, the second finds the buffer empty and starts the operand
                // -2.
                if (FBuffer.isEmpty() && c == u'-')
                    Append(c);
                else
                    Flush();
                break;
            case u'"': StringQuote(); break;
            case u'(': OpenBracket(); break;
            case u')': CloseBracket(); break;
            case u',': NextArgument(); break;
            default: Append(c); break;
            }
        }
        return std::move(FRoot);
    }

private:
    // Positions outside the text read as character 0, for which OperatorOfChar gives foNone, so
    // callers may look past the end.
    QChar CharAt(int p) const { return p >= 0 && p < FLength ? FText[p] : QChar(0); }
    TFormula* Current() const { return FStack.back(); }

    // The line bounds an operand, so none is cut.
    void Append(QChar c) { FBuffer += c; }

    // The operator at position p; "<=" and ">=" consume their "=" when Advance is set.
    std::uint8_t OperatorAt(int& p, bool Advance) const
    {
        const QChar c = CharAt(p);
        if ((c == u'<' || c == u'>') && p + 1 < FLength && FText[p + 1] == u'=') {
            if (Advance)
                ++p;
            return c == u'<' ? foLessEqual : foGreaterEqual;
        }
        return OperatorOfChar(c);
    }

    // Expects FPos to stand on the character that ended the operand, since the operator is read
    // from there. With an empty buffer it does nothing, so a separator after an already finished
    // token adds no empty token.
    void Flush()
    {
        if (FBuffer.isEmpty())
            return;
        const std::uint8_t op = OperatorAt(FPos, true);
        std::unique_ptr<TToken> token;
        // In 2*x+1 the buffer holds 2*x when the plus arrives. It becomes one token with foAdd
        // whose child list holds 2 with foMul and x with foNone; the 1 follows as a token of its
        // own.
        if (std::any_of(FBuffer.cbegin(), FBuffer.cend(), IsGroupChar)) {
            auto group = std::make_unique<TFormula>();
            qsizetype start = 0;
            for (qsizetype i = 0; i <= FBuffer.size(); ++i) {
                // The pass at i equal to the size has no operator to read and serves to add the
                // last piece.
                if (i < FBuffer.size() && !IsGroupChar(FBuffer[i]))
                    continue;
                const std::uint8_t pieceOp = i < FBuffer.size() ? OperatorOfChar(FBuffer[i]) : std::uint8_t(foNone);
                group->Add(OperandToken(FBuffer.mid(start, i - start), pieceOp));
                start = i + 1;
            }
            token = std::make_unique<TToken>(0, tkNumber, QString(), nullptr, op, std::move(group));
        } else {
            token = OperandToken(FBuffer, op);
        }
        FBuffer.clear();
        Current()->Add(std::move(token));
    }

    // Opening only sets the flag, closing adds the token. The operator is looked up after the
    // closing quote but not consumed. In "a"<="b" the main loop still visits both operator
    // characters, where Flush returns at once because the buffer is empty.
    void StringQuote()
    {
        if (FInString) {
            int next = FPos + 1;
            const std::uint8_t op = OperatorAt(next, false);
            Current()->Add(std::make_unique<TToken>(0, tkString, FBuffer, nullptr, op, nullptr));
            FBuffer.clear();
        }
        FInString = !FInString;
    }

    // Whether the text between the bracket at FPos and its match, leaving out nested brackets'
    // insides, holds more than white space.
    bool HasArguments() const
    {
        int depth = 0;
        QString outer;
        for (int p = FPos + 1; p < FLength; ++p) {
            const QChar c = FText[p];
            if (c == u'(') {
                if (depth == 0)
                    outer += c;
                ++depth;
            } else if (c == u')') {
                if (depth == 0)
                    break;
                --depth;
                if (depth == 0)
                    outer += c;
            } else if (depth == 0) {
                outer += c;
            }
        }
        // Tabs and line breaks can still be here, as StripFormulaSpaces takes out only the plain
        // space.
        return !outer.trimmed().isEmpty();
    }

    void Push(TFormula* f) { FStack.push_back(f); }
    // The root stays on the stack whatever the text holds, so Current always has a list to return.
    void Pop()
    {
        if (FStack.size() > 1)
            FStack.pop_back();
    }

    // Text waiting in the buffer makes this a call, an empty buffer a plain bracket. The token
    // gets foNone for now; CloseBracket fills in the operator once the text after the bracket is
    // known.
    void OpenBracket()
    {
        const bool isCall = !FBuffer.isEmpty();
        ++FBrackets;
        TToken* t = Current()->Add(std::make_unique<TToken>(0, tkNumber, QString(), nullptr, foNone, nullptr));
        bool hasArgs = false;
        if (isCall) {
            // The table's numbers run from 6 to 163, so they fit the byte.
            t->ttkType = std::uint8_t(FunctionIdOfName(FBuffer));
            hasArgs = HasArguments();
            if (t->ttkType == tkUserFunction) {
                if (hasArgs)
                    t->ttkType = tkUserFunctionArgs;
                t->ttkFieldname = FBuffer;
                // Counts the brackets around the call, not its own: in F(G(1)) with two unknown
                // names, F gets 0 and G gets 1.
                t->ttkDepth = std::uint8_t(FBrackets - 1);
            }
            FBuffer.clear();
        }
        t->ttkChildExpr = std::make_unique<TFormula>();
        TFormula* f = t->ttkChildExpr.get();
        Push(f);
        // Two levels go on the stack for a call with arguments: the list f, and the formula of its
        // first argument. ROUND(x,2) ends with two tokens in f, each with a child formula, one
        // holding x and one holding 2.
        if (isCall && hasArgs) {
            TToken* a = f->Add(std::make_unique<TToken>(0, tkNumber, QString(), nullptr, foNone, std::make_unique<TFormula>()));
            FArgLists.push_back(f);
            Push(a->ttkChildExpr.get());
        }
    }

    void NextArgument()
    {
        Flush();
        // A comma outside all brackets only ends the operand before it.
        if (FStack.size() <= 1)
            return;
        Pop();
        TToken* b = Current()->Add(std::make_unique<TToken>(0, tkNumber, QString(), nullptr, foNone, std::make_unique<TFormula>()));
        Push(b->ttkChildExpr.get());
    }

    void CloseBracket()
    {
        Flush();
        // A ")" without its "(" closes nothing.
        if (FStack.size() <= 1)
            return;
        // Counted down only after the check above, so stray closing brackets cannot push the level
        // below zero and loosen the limit in Run.
        --FBrackets;
        Pop();
        // The first Pop left an argument's formula. If that uncovers the innermost argument list,
        // the list has to go too, so that Current is again the list that holds the bracket's own
        // token. A plain bracket needs just the one Pop.
        if (!FArgLists.empty() && FArgLists.back() == Current()) {
            Pop();
            FArgLists.pop_back();
        }
        TToken* last = Current()->Items(Current()->Count() - 1);
        if (FPos == FLength - 1) {
            if (last)
                last->ttkOperator = foNone;
            FPos = FLength;
            return;
        }
        const QChar next = CharAt(FPos + 1);
        // The comma or bracket must be left for the main loop, which ends the argument or the
        // outer bracket with it.
        if (next == u',' || next == u')')
            return;
        // The operator after the bracket is taken here: in (a+b)*c the bracket's token gets foMul
        // and the loop goes on at c. Left to the main loop, the minus of (a)-1 would meet an empty
        // buffer and be read as a sign.
        ++FPos;
        const std::uint8_t op = OperatorAt(FPos, true);
        if (last)
            last->ttkOperator = op;
    }

    QString FText;
    int FLength { 0 };
    int FPos { 0 };
    // Holds either the operand being read or the text of an open string.
    QString FBuffer;
    bool FInString { false };
    int FBrackets { 0 };
    std::unique_ptr<TFormula> FRoot;
    // Borrowed pointers, innermost last. They stay valid while lists grow because each formula is
    // a separate heap object.
    std::vector<TFormula*> FStack;
    std::vector<TFormula*> FArgLists;
};

} // namespace

// The result is not null, even for a refused formula, which goes through Compile like any other.
std::unique_ptr<TFormula> ParseFormula(const QString& Text)
{
    std::unique_ptr<TFormula> f = TParser(Text).Run();
    TFormulaCompiler::Compile(*f);
    return f;
}

// Quotes are kept, as the parser needs them, and they switch the stripping off and on: A + "b c"
// becomes A+"b c".
QString StripFormulaSpaces(QStringView Text)
{
    QString out;
    out.reserve(Text.size());
    bool inside = false;
    for (QChar c : Text) {
        if (c == u'"')
            inside = !inside;
        else if (c == u' ' && !inside)
            continue;
        out += c;
    }
    return out;
}

// Case does not matter: int and INT both give 6, ROUND gives 7. Names missing from the table count
// as user functions, so inserting a name in the middle of the table shifts the number of each one
// after it.
std::uint16_t FunctionIdOfName(QStringView Name)
{
    for (std::size_t i = 0; i < kFunctionNames.size(); ++i)
        if (Name.compare(QStringView(kFunctionNames[i]), Qt::CaseInsensitive) == 0)
            return std::uint16_t(i + 6);
    return tkUserFunction;
}

// The reverse of FunctionIdOfName for 6 to 163; other numbers, tkUserFunction among them if it
// lies outside that range, give an empty name.
QString FunctionNameOfId(int Id)
{
    if (Id < 6 || Id >= int(kFunctionNames.size()) + 6)
        return {};
    return QString::fromUtf16(kFunctionNames[std::size_t(Id - 6)]);
}

// Knows single characters only; OperatorAt joins the two-character forms first. The foNone default
// is what commas, closing brackets and the end of the text rely on.
std::uint8_t OperatorOfChar(QChar Ch)
{
    switch (Ch.unicode()) {
    case u'+': return foAdd;
    case u'-': return foSub;
    case u'*': return foMul;
    case u'/': return foDiv;
    case u'%': return foMod;
    case u':': return foIntDiv;
    case u'^': return foPower;
    case u'&': return foAnd;
    case u'|': return foOr;
    case u'!': return foNot;
    case u'~': return foXor;
    case u'>': return foGreater;
    case u'<': return foLess;
    case u'=': return foEqual;
    case u'#': return foNotEqual;
    default: return foNone;
    }
}
