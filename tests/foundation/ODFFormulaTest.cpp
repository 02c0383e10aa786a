/*
 * Runs formula texts against a three-record table and compares the kind and value of the results.
 * ScanFormula turns a text into tokens tied to a table, and GetValue computes them for whatever
 * record is current, so one parsed formula can give a new result after Go. The fixture creates the
 * table afresh for each test and leaves it on record 1, which the expected values rely on. Many
 * checks are rows of text, kind and value that pass through Eval and ExpectCase; the rest look at
 * tokens, record movement, size limits and a second open table.
 */
#include "foundation/ODFFormula.h"

#include "foundation/ODFFile.h"
#include "platform/LocalTime.h"

#include <QDate>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct Value {
    // Stays -1 when there was no formula to evaluate; otherwise it is the kind GetValue returned.
    int kind { -1 };
    double value { 0 };
    QString st;
};

// GetValue returns the kind and writes through the two references. ExpectCase looks at the kind
// first to know which of them counts.
Value Evaluate(TODFFormula& f)
{
    Value v;
    v.kind = f.GetValue(v.value, v.st);
    return v;
}

// A table of three records over every kind of field a formula reads.
class ODFFormulaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of the fields matters: the token test expects Word at index 0.
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftString, u"Word", 20, 0);
        s->Add(ftLongInt, u"Num", 0, 0);
        s->Add(ftDouble, u"Price", 0, 2);
        s->Add(ftDate, u"Born", 0, 0);
        s->Add(ftLogical, u"Flag", 0, 0);
        s->Add(ftUnicode, u"Uni", 10, 0);
        s->Add(ftChar, u"Ch", 0, 0);
        s->UpdatePosition();
        // The table takes over the structure, so s is empty from here on.
        FTable = TODFFile::CreateNew(FDir.filePath("words.odf"), std::move(s));
        // A failure here leaves SetUp at once, and gtest then skips the test body, which would
        // otherwise use an unusable table.
        ASSERT_EQ(FTable->State(), 0);
        struct Row {
            const char16_t* word;
            std::int32_t num;
            double price;
            TODFDate born;
            bool flag;
            const char16_t* uni;
        };
        // Totals used by the SUM checks: Num is 7 - 3 + 0 = 4 and Price is 2.5 + 10 + 0.25 =
        // 12.75. The third row has an empty date for the blank-field check.
        const Row rows[] = {
            { u"abc", 7, 2.5, { 2024, 3, 5 }, true, u"Thứ" },
            { u"hello world", -3, 10, { 2000, 1, 1 }, false, u"" },
            { u"xyz", 0, 0.25, {}, false, u"z" },
        };
        for (const Row& r : rows) {
            // The setters below write to the current record, which after AppendBlank is the new
            // one.
            ASSERT_TRUE(FTable->AppendBlank());
            FTable->SetStringValue(u"Word", QString::fromUtf16(r.word));
            FTable->SetFl(u"Num", r.num);
            FTable->SetFe(u"Price", r.price);
            FTable->SetFd(u"Born", r.born);
            FTable->SetFlog(u"Flag", r.flag);
            FTable->SetFu(u"Uni", QString::fromUtf16(r.uni));
            FTable->SetFc(u"Ch", 'q');
        }
        // Appending leaves the table on its last record, while the tests count on record 1.
        FTable->Go(1);
    }

    Value Eval(const QString& text)
    {
        auto f = ScanFormula(*FTable, text);
        // EXPECT and not ASSERT, because ASSERT macros need a function that returns void. A null
        // formula then yields the default Value.
        EXPECT_NE(f, nullptr);
        return f ? Evaluate(*f) : Value {};
    }

    // Declared before FTable and therefore destroyed after it: the table closes its file before
    // the directory is removed.
    QTemporaryDir FDir;
    std::unique_ptr<TODFFile> FTable;
};

struct Case {
    const char* text;
    int kind;
    double value; // for the numeric kinds
    const char16_t* st { u"" }; // for texts
};

// Gives a calendar day as the double that fvkDate results carry. Following days differ by 1, which
// is why Born+1 equals the date of 6 March.
double DateOf(int y, int m, int d)
{
    double v = 0;
    EncodeDate(y, m, d, v);
    return v;
}

// Stops at a wrong kind, because the value or text would then mean nothing. The tolerance grows
// with the expected number: 1e-9 for 1, about 1e-6 for 1024.
void ExpectCase(const Value& got, const Case& c)
{
    SCOPED_TRACE(c.text);
    ASSERT_EQ(got.kind, c.kind);
    if (c.kind == fvkText) {
        EXPECT_EQ(got.st, QString::fromUtf16(c.st));
    } else if (c.kind != fvkNone) {
        EXPECT_NEAR(got.value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
    }
}

} // namespace

TEST_F(ODFFormulaTest, ParsesFieldComparisonIntoTwoTokens)
{
    // Blanks and the operator make no tokens of their own. The operator is kept on the operand to
    // its left, and the last operand carries opNone.
    auto f = ScanFormula(*FTable, "Word = 'abc'");
    ASSERT_EQ(f->Count(), 2);
    EXPECT_EQ(f->Items(0)->ttkType, ttkField);
    // For a field token this is the field's index in the table, not its contents.
    EXPECT_EQ(f->Items(0)->ttkValue, 0);
    EXPECT_EQ(f->Items(0)->ttkOperator, opEqual);
    EXPECT_EQ(f->Items(1)->ttkType, ttkText);
    EXPECT_EQ(f->Items(1)->ttkString, "abc");
    EXPECT_EQ(f->Items(1)->ttkOperator, opNone);
    EXPECT_EQ(f->Items(2), nullptr);
    EXPECT_EQ(f->Items(-1), nullptr);
    const Value v = Evaluate(*f);
    EXPECT_EQ(v.kind, fvkLogical);
    EXPECT_EQ(v.value, 1);
    // The same tokens now meet the Word of record 2, "hello world", so the field has to be read at
    // evaluation and not at parsing.
    FTable->Go(2);
    EXPECT_EQ(Evaluate(*f).value, 0);
}

// Single quotes drop the blanks inside them, so 'a b' is ab, whereas double quotes keep them. Text
// comparison minds case and puts B before a, yet the field Word is also found as word. An unknown
// field or function reads as 0, so Missing+2 is 2.
TEST_F(ODFFormulaTest, OperatorsAndOperands)
{
    // Integer operators round first, halves to the even number: 2.5%2 becomes 2%2 = 0 and 3.5:1
    // becomes 4:1 = 4. Equal ranks go from left to right, so 10-8/2/2 is 10-(4/2) = 8. The sign #
    // means not equal, @ is exclusive or (6@3 = 5), and a!b agrees with a | ~b, as 1 | ~0 is -1.
    // Division by 0 returns the left operand.
    const Case cases[] = {
        { "'a b'=\"a b\"", fvkLogical, 0 },
        { "\"a b\"=\"a b\"", fvkLogical, 1 },
        { "'a b'", fvkText, 0, u"ab" },
        { "\"a b\"", fvkText, 0, u"a b" },
        { "'ab'+\"cd\"", fvkText, 0, u"abcd" },
        { "Word+'!'", fvkText, 0, u"abc!" },
        { "'b'>'a'", fvkLogical, 1 },
        { "'B'>'a'", fvkLogical, 0 },
        { "'ab'#'ab'", fvkLogical, 0 },
        { "'ab'<='ab'", fvkLogical, 1 },
        { "7/0", fvkNumber, 7 },
        { "7:2", fvkNumber, 3 },
        { "7%2", fvkNumber, 1 },
        { "2.5%2", fvkNumber, 0 },
        { "3.5:1", fvkNumber, 4 },
        { "6&3", fvkNumber, 2 },
        { "6|3", fvkNumber, 7 },
        { "6@3", fvkNumber, 5 },
        { "1!0", fvkNumber, -1 },
        { "!0", fvkNumber, 0 },
        { "2^10", fvkNumber, 1024 },
        { "(1<2)", fvkLogical, 1 },
        { "2>=2", fvkLogical, 1 },
        { "2<=1", fvkLogical, 0 },
        { "3#3", fvkLogical, 0 },
        { "1+2=3", fvkLogical, 1 },
        { "1+2*3", fvkNumber, 7 },
        { "1-2*3+4", fvkNumber, -1 },
        { "2*3+4*5", fvkNumber, 26 },
        { "10-8/2/2", fvkNumber, 8 },
        { "2*(3+4)", fvkNumber, 14 },
        { "1+2*3=7", fvkLogical, 1 },
        { "1.5+0.25", fvkNumber, 1.75 },
        { "Num+1", fvkNumber, 8 },
        { "Price*2", fvkNumber, 5 },
        { "Flag", fvkNumber, 1 },
        { "Uni", fvkText, 0, u"Thứ" },
        { "Ch", fvkText, 0, u"q" },
        { "word='abc'", fvkLogical, 1 },
        { "Born", fvkDate, DateOf(2024, 3, 5) },
        { "Born+1=STRDATE('3/6/2024')", fvkLogical, 1 },
        { "Missing", fvkNumber, 0 },
        { "Missing+2", fvkNumber, 2 },
        { "FOO(1)", fvkNumber, 0 },
        { "foo(1)+5", fvkNumber, 5 },
        { "(1)(2)", fvkNumber, 1 },
        // A text is never equal to a number, and neither orders before the other.
        { "Word=0", fvkLogical, 0 },
        { "Word#0", fvkLogical, 1 },
        { "5<'a'", fvkLogical, 0 },
    };
    for (const Case& c : cases)
        ExpectCase(Eval(c.text), c);
}

TEST_F(ODFFormulaTest, Functions)
{
    // STR writes the system's decimal separator, so the expected texts are built with it and hold
    // under any locale.
    const QString point = QLocale::system().decimalPoint();
    // ROUND takes halves to the even number, 2.5 to 2 and 3.5 to 4. AT and RAT count from 1 and
    // give 0 for not found. Arguments of a wrong type or number give fvkNone in some functions,
    // such as LEFT and AT, but 0 or an empty text in others, such as LEN and SPACE, so callers
    // cannot rely on one rule.
    const Case cases[] = {
        { "INT(-2.7)", fvkNumber, -2 },
        { "INT('x')", fvkNumber, 0 },
        { "ROUND(2.5)", fvkNumber, 2 },
        { "ROUND(3.5)", fvkNumber, 4 },
        { "ROUND(-2.5)", fvkNumber, -2 },
        { "RECCOUNT()", fvkNumber, 3 },
        { "RECNO()", fvkNumber, 1 },
        { "SUM(Num)", fvkNumber, 4 },
        { "SUM(Price*2)", fvkNumber, 25.5 },
        { "SIN(0)", fvkNumber, 0 },
        { "COS(0)", fvkNumber, 1 },
        { "TAN(PI()/4)", fvkNumber, 1 },
        { "COTAN(0)", fvkNumber, 0 },
        { "COTAN(PI()/4)", fvkNumber, 1 },
        { "ABS(0-3)", fvkNumber, 3 },
        { "PI()", fvkNumber, std::numbers::pi },
        { "ARCTAN(1)", fvkNumber, std::numbers::pi / 4 },
        { "ARCSIN(1)", fvkNumber, std::numbers::pi / 2 },
        { "ARCSIN(0.5)", fvkNumber, std::asin(0.5) },
        { "ARCCOS(0.5)", fvkNumber, std::acos(0.5) },
        { "ARCCOS(-1)", fvkNumber, std::numbers::pi },
        { "ARCCOS(-0.5)", fvkNumber, std::acos(-0.5) },
        { "SQR(3)", fvkNumber, 9 },
        { "SQRT(16)", fvkNumber, 4 },
        { "LN(1)", fvkNumber, 0 },
        { "RADIAN(180)", fvkNumber, std::numbers::pi },
        { "LEFT('abcdef',2)", fvkText, 0, u"ab" },
        { "LEFT('abc','x')", fvkNone, 0 },
        { "LEFT('abc')", fvkNone, 0 },
        { "RIGHT('abcdef',2.5)", fvkText, 0, u"ef" },
        { "RIGHT(Word,1)", fvkText, 0, u"c" },
        { "IIF(1,'a','b')", fvkText, 0, u"a" },
        { "IIF(0,'a',2)", fvkNumber, 2 },
        { "IIF(1,2)", fvkNone, 0 },
        { "IIF('',1,2)", fvkNumber, 2 },
        { "IIF('x',1,2)", fvkNumber, 1 },
        { "LEN('abcd')", fvkNumber, 4 },
        { "LEN(5)", fvkNumber, 0 },
        { "LEN(Word)", fvkNumber, 3 },
        { "SPACE(3)", fvkText, 0, u"   " },
        { "SPACE('x')", fvkText, 0, u"" },
        { "REPLICATE('ab',3)", fvkText, 0, u"ababab" },
        { "REPLICATE('ab','x')", fvkNone, 0 },
        { "UPPER('abc')", fvkText, 0, u"ABC" },
        { "upper('abc')", fvkText, 0, u"ABC" },
        { "UPPER(5)", fvkNone, 0 },
        { "LOWER('ÂB')", fvkText, 0, u"âb" },
        { "VUPPER('thứ')", fvkText, 0, u"THỨ" },
        { "VLOWER('ĐÀ')", fvkText, 0, u"đà" },
        { "HEX(255)", fvkText, 0, u"000000FF" },
        { "HEX(0-1)", fvkText, 0, u"FFFFFFFF" },
        { "HEX('a')", fvkNone, 0 },
        { "BIN(5)", fvkText, 0, u"00000101" },
        { "BIN(261)", fvkText, 0, u"00000101" },
        { "AT('abcabc','c')", fvkNumber, 3 },
        { "RAT('abcabc','c')", fvkNumber, 6 },
        { "AT('abc','x')", fvkNumber, 0 },
        { "AT('abc','')", fvkNumber, 0 },
        { "AT('abc')", fvkNone, 0 },
        { "SUBSTR('abcdef',2,3)", fvkText, 0, u"bcd" },
        { "SUBSTR('abcdef',2)", fvkNone, 0 },
        { "SUBSTR(LEFT('abcdef',4),2,9)", fvkText, 0, u"bcd" },
        { "REPLACE('xy','abcd',3)", fvkText, 0, u"abxy" },
        { "REPLACE('xy','abcd',5)", fvkText, 0, u"abcd" },
        { "STR(3.9)", fvkText, 0, u"3" },
        { "STR(0-3.9,5)", fvkText, 0, u"-3" },
        { "STR()", fvkNone, 0 },
        { "STR(1,2,3,4)", fvkNone, 0 },
        { "STR(1E20,1,2)", fvkText, 0, u"0" }, // "1E20" is a field name, which reads 0
        { "VAL('12.5')", fvkNumber, 12.5 },
        { "VAL(\" -3 \")", fvkNumber, -3 },
        { "VAL('1e3')", fvkNumber, 1000 },
        { "VAL('abc')", fvkNumber, 0 },
        { "VAL('1.2.3')", fvkNumber, 0 },
        { "VAL(5)", fvkNone, 0 },
        { "LTRIM(\"  a  \")", fvkText, 0, u"a  " },
        { "RTRIM(\"  a  \")", fvkText, 0, u"  a" },
        { "TRIM(\"  a  \")", fvkText, 0, u"a" },
        { "LTRIM(5)", fvkText, 0, u"" },
        { "STRVCHANGE('x')", fvkText, 0, u"x" },
        { "STRACHANGE(5)", fvkText, 0, u"" },
        { "DATESTR(Born)", fvkText, 0, u"03-05-2024" },
        { "DATESTR(5)", fvkText, 0, u"" },
        { "STRDATE('3/5/2024')", fvkDate, DateOf(2024, 3, 5) },
        { "STRDATE(5)", fvkDate, 0 },
        { "YEAR(Born)", fvkNumber, 2024 },
        { "MONTH(Born)", fvkNumber, 3 },
        { "DAY(Born)", fvkNumber, 5 },
        { "DAY(5)", fvkNumber, 0 },
        { "DOW(Born)", fvkNumber, 3 },
        { "DOW(STRDATE('12/30/1899'))", fvkNumber, 7 },
        { "DOW(STRDATE('12/29/1899'))", fvkNumber, 6 },
        { "DOWNAME(8)", fvkText, 0, u"" },
        { "DOWNAME(7.4)", fvkText, 0, u"" },
        { "DOWNAME(6.6)", fvkText, 0, u"Saturday" },
        { "DOWNAME(1)", fvkText, 0, u"Sunday" },
        { "DOWNAME('1')", fvkText, 0, u"" },
        { "DOWVNAME(1)", fvkText, 0, u"Chủ nhật" },
        { "DOWVNAME(4)", fvkText, 0, u"Thứ Tư" },
        { "MONTHNAME(0)", fvkText, 0, u"" },
        { "MONTHNAME(12)", fvkText, 0, u"December" },
        { "VMONTHNAME(1)", fvkText, 0, u"Tháng Giêng" },
        { "VMONTHNAME(12)", fvkText, 0, u"Tháng Mười Hai" },
        { "VMONTHNAME(DOW(Born))", fvkText, 0, u"Tháng Ba" },
    };
    // DOWNAME checks the range before it rounds: 6.6 lies within 1 to 7 and becomes Saturday,
    // while 7.4 lies outside and gives an empty text. BIN keeps the low 8 bits, so 261 = 256 + 5
    // prints as 5, and HEX keeps the low 32. Weekdays start with Sunday as 1, which makes Tuesday,
    // 5 March 2024, a 3.
    for (const Case& c : cases)
        ExpectCase(Eval(c.text), c);

    // Three arguments: general format, its "." and "," turned into the system's separator.
    EXPECT_EQ(Eval("STR(1.5,5,2)").st, "1" + point + "5");
    EXPECT_EQ(Eval("STR(VAL('1e20'),1,2)").st, "1E20");
    EXPECT_EQ(Eval("STR(VAL('1.5e-7'),1,2)").st, "1" + point + "5E-07");
    // The last tenth of a second of a leap day: TODAY must give the day alone, neither with a
    // fraction nor rounded up to 1 March.
    SetLocalTimeSource([] { return QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 900)); });
    const Value t = Eval("TODAY()");
    // Cleared before the checks, so the fixed clock does not stay in force for later tests.
    SetLocalTimeSource(nullptr);
    EXPECT_EQ(t.kind, fvkDate);
    EXPECT_EQ(t.value, DateOf(2024, 2, 29));
}

TEST_F(ODFFormulaTest, EvaluatesRecordByRecordAndSumComesBack)
{
    auto f = ScanFormula(*FTable, "IIF(RECNO()=1,'first','other')");
    EXPECT_EQ(Evaluate(*f).st, "first");
    FTable->Go(2);
    EXPECT_EQ(Evaluate(*f).st, "other");

    // On record 2 this is 4 + (-3). SUM moves through the whole table, so it has to come back to
    // record 2 before Num is read.
    auto sum = ScanFormula(*FTable, "SUM(Num)+Num");
    EXPECT_EQ(Evaluate(*sum).value, 4 - 3);
    EXPECT_EQ(FTable->RecNo(), 2u);

    // A SUM inside a SUM is a pass per record; a third level is refused.
    EXPECT_EQ(Eval("SUM(SUM(Num))").value, 12);
    // Two levels add 4 once for each of three records, hence 12. The third level yields 0, and the
    // table must still stand on record 2 afterwards.
    const Value deep = Eval("SUM(SUM(SUM(Num)))");
    EXPECT_EQ(deep.kind, fvkNumber);
    EXPECT_EQ(deep.value, 0);
    EXPECT_EQ(FTable->RecNo(), 2u);

    // A blank date field reads as the date 0.
    FTable->Go(3);
    const Value blank = Eval("Born");
    EXPECT_EQ(blank.kind, fvkDate);
    EXPECT_EQ(blank.value, 0);
}

TEST_F(ODFFormulaTest, MalformedTextsEvaluateToNothing)
{
    // Eval expects a formula object for each of these texts, the empty one included. Incomplete
    // ends are dropped and the rest still counts: 1+ is 1, an open bracket is closed by the end of
    // the text, and a stray closing one is passed over, so 1)+2 is 3. Where no operand is left,
    // the kind is fvkNone.
    const Case cases[] = {
        { "", fvkNone, 0 },
        { "   ", fvkNone, 0 },
        { "+", fvkNone, 0 },
        { "(((", fvkNone, 0 },
        { ")", fvkNone, 0 },
        { "()", fvkNone, 0 },
        { "LEFT(", fvkNone, 0 },
        { "LEFT(,)", fvkNone, 0 },
        { "1+", fvkNumber, 1 },
        { "((1)", fvkNumber, 1 },
        { "1)+2", fvkNumber, 3 },
        { "1<>2", fvkLogical, 1 }, // "<" then a dropped ">"
        { "'abc", fvkText, 0, u"abc" },
        { "'ab\"+1", fvkText, 0, u"ab" },
        { "ABS(1,2)", fvkNumber, 1 },
        { "1.2.3", fvkNumber, 0 },
        { ".", fvkNumber, 0 },
    };
    for (const Case& c : cases)
        ExpectCase(Eval(c.text), c);
}

TEST_F(ODFFormulaTest, BoundsNestingAndLength)
{
    // Puts depth pairs of brackets around a 1. 64 pairs are the most that still evaluate.
    auto nested = [](int depth) { return QString(depth, u'(') + "1" + QString(depth, u')'); };
    EXPECT_EQ(Eval(nested(64)).value, 1);
    const Value tooDeep = Eval(nested(65));
    EXPECT_EQ(tooDeep.kind, fvkNone);
    // A parser that called itself for each bracket without a limit could run out of stack here.
    EXPECT_EQ(Eval(QString(200000, u'(')).kind, fvkNone);
    // Signs do not count as nesting, and an even number of them cancels out.
    EXPECT_EQ(Eval(QString(100000, u'-') + "1").value, 1);

    QString sum = "1";
    // Length without nesting has no such limit: 1 plus 50000 further ones.
    for (int i = 0; i < 50000; ++i)
        sum += "+1";
    EXPECT_EQ(Eval(sum).value, 50001);

    // Texts stop growing at a million characters, however they are built.
    EXPECT_EQ(Eval("LEN(SPACE(999999999))").value, 1 << 20);
    // Only whole repeats are kept: 1048576 / 3 = 349525 copies of abc make 1048575 characters.
    EXPECT_EQ(Eval("LEN(REPLICATE('abc',999999999))").value, double((1 << 20) / 3 * 3));
    // Either half fits alone; the 2000000 joined characters are cut to 1048576.
    EXPECT_EQ(Eval("LEN(SPACE(1000000)+SPACE(1000000))").value, 1 << 20);
}

// A leading minus, divisors that round to 0, operands past 20 characters and values beyond
// 64 bits before the integer operators.
TEST_F(ODFFormulaTest, MendedFaults)
{
    // The sign belongs to its operand before the next operator is applied, so -ABS(4)+1 is -4 + 1
    // = -3. Huge operands become 2^63 - 1 or -2^63. Dividing -2^63 by -1 gives 2^63, which no
    // signed 64-bit integer holds, so that row needs its result as a double. HEX shows the low 32
    // bits of 2^63 - 1, which are all ones.
    const Case cases[] = {
        // A leading minus negates instead of being dropped.
        { "-5", fvkNumber, -5 },
        { "--5", fvkNumber, 5 },
        { "2*-3", fvkNumber, -6 },
        { "1--5", fvkNumber, 6 },
        { "-Num", fvkNumber, -7 },
        { "-(1+2)", fvkNumber, -3 },
        { "-ABS(4)+1", fvkNumber, -3 },
        { "IIF(1,-2,0)", fvkNumber, -2 },
        { "-'a'", fvkText, 0, u"a" },
        // "%" and ":" by a divisor that rounds to 0 keep the value, as "/" by 0 does.
        { "7%0", fvkNumber, 7 },
        { "7:0.4", fvkNumber, 7 },
        { "7.5%0", fvkNumber, 7.5 },
        { "-7%2", fvkNumber, -1 },
        // Operands longer than 20 characters are whole.
        { "123456789012345678901234567890", fvkNumber, 123456789012345678901234567890.0 },
        { "'abcdefghijklmnopqrstuvwxyz0123456789'", fvkText, 0, u"abcdefghijklmnopqrstuvwxyz0123456789" },
        // Values beyond 64 bits are clamped before the integer operators; NaN counts as 0.
        { "99999999999999999999999&1", fvkNumber, 1 },
        { "0!99999999999999999999999", fvkNumber, -9223372036854775808.0 },
        { "-99999999999999999999999:-1", fvkNumber, 9223372036854775808.0 },
        { "-99999999999999999999999%-1", fvkNumber, 0 },
        { "SQRT(-1)|6", fvkNumber, 6 },
        { "HEX(99999999999999999999999)", fvkText, 0, u"FFFFFFFF" },
    };
    for (const Case& c : cases)
        ExpectCase(Eval(c.text), c);
}

TEST_F(ODFFormulaTest, ReadsAnotherOpenTableUntilItCloses)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftLongInt, u"Code", 0, 0);
    s->UpdatePosition();
    auto other = TODFFile::CreateNew(FDir.filePath("other.odf"), std::move(s));
    ASSERT_EQ(other->State(), 0);
    ASSERT_TRUE(other->AppendBlank());
    other->SetFl(u"Code", 42);

    // A dotted name picks the table first, by its file name without the ending or by its
    // AliasName, and then the field. Here that is 42 + 7 = 49.
    auto byName = ScanFormula(*FTable, "other.Code+Num");
    auto bySlot = ScanFormula(*FTable, other->AliasName() + ".Code");
    EXPECT_EQ(Evaluate(*byName).value, 49);
    EXPECT_EQ(Evaluate(*bySlot).value, 42);
    // An unknown table part falls back to this table.
    EXPECT_EQ(Eval("nothere.Num").value, 7);

    // Closes the table while byName still refers to it. other.Code then reads as 0 and Num alone
    // remains, so a formula must notice the closing and not reach into the destroyed table.
    other.reset();
    const Value gone = Evaluate(*byName);
    EXPECT_EQ(gone.kind, fvkNumber);
    EXPECT_EQ(gone.value, 7);
}
