/*
 * Keeps a table of named number or text columns in memory and turns it into text and back. Each
 * row holds its cells as texts and a pointer to the table's column list, from which it takes the
 * number and kinds of its cells, so the columns must stand before a row is built. SetTable reads
 * the header, then hands each further line that is not blank to a row; Text writes the same form,
 * with cells coded so that no backslash or line end appears in them. The property table also gives
 * access to one cell, at the current row and column, both counted from 1.
 */
#include "scene/model/DataTable.h"

#include "platform/Rounding.h"
#include "scene/model/AttrText.h"
#include "scene/model/PropertyTable.h"

#include <algorithm>

namespace {

// A code in a cell is this character and exactly one more, so decoding looks one character ahead
// and no further. The mark itself is coded too; otherwise a cell that held it before an "n" would
// come back with a line feed.
constexpr QChar kCellMark(1);
constexpr QChar kEscape(27);

enum : int {
    pData = 115,
    pText = 131,
    pRow = 195,
    pColumn = 196,
    pColCount = 220,
    pRowCount = 221,
};

// A part's leading decimal number ("12" of "12=x"), or 0 when it has none.
int leadingNumber(QStringView s) { return AttrToIntDef(s, 0); }

// Turns the line ends of the stored form into ones that SetTable splits at. A character 27 inside
// a cell is not affected, as it was written as character 1 and "e".
QString escapeToLineBreaks(const QString& value)
{
    QString text = value;
    text.replace(kEscape, u"\r\n"_qs);
    return text;
}

} // namespace

// Runs of ordinary characters are copied in one piece and broken only for a code. Of a\b, the "a"
// is copied, character 1 and "^" stand for the backslash, and the append after the loop writes the
// "b".
void AppendEncodedCell(QString& out, const QString& text)
{
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    qsizetype plain = 0; // start of the run of characters that stand as they are
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        char16_t code = 0;
        // The pair is tested ahead of the lone CR, which would otherwise match first and make two
        // codes of one line break. A CR at the very end of the text counts as lone.
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            code = u'_';
        else if (c == u'\r')
            code = u'r';
        else if (c == u'\n')
            code = u'n';
        else if (c == u'\\')
            code = u'^';
        else if (c == kEscape)
            code = u'e';
        else if (c == kCellMark)
            code = 1;
        if (code == 0)
            continue;
        out.append(data + plain, i - plain);
        out += kCellMark;
        out += QChar(code);
        // The pair took one code, so its line feed is passed over; it would be coded again as "n"
        // otherwise.
        if (code == u'_')
            ++i;
        plain = i + 1;
    }
    out.append(data + plain, n - plain);
}

QString EncodeCell(const QString& text)
{
    QString out;
    out.reserve(text.size());
    AppendEncodedCell(out, text);
    return out;
}

QString DecodeCell(QStringView text)
{
    if (!text.contains(kCellMark))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A mark with nothing after it cannot be a code and stays as a character.
        if (c != kCellMark || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == u'_')
            out += u"\r\n";
        else if (next == u'^')
            out += u'\\';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'n')
            out += u'\n';
        else if (next == u'e')
            out += kEscape;
        else if (next == kCellMark)
            out += kCellMark;
        else {
            // Not a code: texts written before the codes keep the character as it stood.
            out += c;
            // Only the mark is used up here: the character after it gets its own round, since it
            // may be an ordinary one.
            continue;
        }
        ++i;
    }
    return out;
}

// ---- TRowDataContent ----------------------------------------------------------------------------

void TRowDataContent::InitCells()
{
    // The cells follow the columns as they are at this moment; a later change to the column list
    // does not resize a row already built. A number cell starts as "0", a text cell empty.
    FData.clear();
    FData.reserve(FColumns->size());
    for (const TDataColumnInfo& col : *FColumns)
        FData.push_back(TCell { col.FType == vtNumber ? QStringLiteral("0") : QString(), col.FType });
}

std::uint8_t TRowDataContent::GetData(int c, double& Value, QString& SValue) const
{
    Value = 0;
    SValue.clear();
    if (c < 1 || c > int(FData.size()))
        return 0;
    const TCell& cell = FData[std::size_t(c - 1)];
    if (cell.Type == vtNumber) {
        // Number cells keep their text and are converted on each read; a loaded text that is no
        // number reads as 0.
        Value = AttrToFloatDef(cell.Text, 0);
        return vtNumber;
    }
    SValue = cell.Text;
    return vtText;
}

std::uint8_t TRowDataContent::GetData(const QString& colName, double& Value, QString& SValue) const
{
    const int col = ColumnOfName(colName);
    if (col < 0) {
        Value = 0;
        SValue.clear();
        return 0;
    }
    return GetData(col + 1, Value, SValue);
}

// Only the argument that fits the column's kind is used, the other is ignored. A number is stored
// with two decimals, so 3.14159 becomes "3.14" and reads back as 3.14.
std::uint8_t TRowDataContent::SetData(int c, double IValue, const QString& SValue)
{
    if (c < 1 || c > int(FData.size()))
        return 0;
    TCell& cell = FData[std::size_t(c - 1)];
    cell.Text = cell.Type == vtNumber ? FloatToAttr(IValue) : SValue;
    return cell.Type;
}

std::uint8_t TRowDataContent::SetData(const QString& colName, double IValue, const QString& SValue)
{
    const int col = ColumnOfName(colName);
    return col < 0 ? 0 : SetData(col + 1, IValue, SValue);
}

// Reads "\1=12.50\2=cat" as three parts: the empty one before the first backslash has no "=" and
// is dropped, "1=12.50" fills cell 0 and "2=cat" cell 1. The number decides the place, so parts
// may come in any order and a repeated number keeps its last value. Cells the line does not name
// keep the default from InitCells.
void TRowDataContent::SetRowText(QStringView line)
{
    InitCells();
    qsizetype start = 0;
    while (start <= line.size()) {
        qsizetype end = line.indexOf(u'\\', start);
        if (end < 0)
            end = line.size();
        const QStringView part = line.mid(start, end - start);
        // After the last part this is one past the size, which ends the loop.
        start = end + 1;
        // No code holds "=" nor ends on it: the raw text splits where the decoded one would.
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        const QStringView number = part.left(eq);
        const int index = (number.contains(kCellMark) ? leadingNumber(DecodeCell(number)) : leadingNumber(number)) - 1;
        if (index >= 0 && index < int(FData.size()))
            FData[std::size_t(index)].Text = DecodeCell(part.mid(eq + 1));
    }
}

QString TRowDataContent::GetRowText() const
{
    QString text;
    AppendRowText(text);
    return text;
}

void TRowDataContent::AppendRowText(QString& out) const
{
    for (std::size_t n = 0; n < FData.size(); ++n) {
        out += u'\\';
        // The first nine numbers are one character and need no conversion; index 9 is written as
        // "10".
        if (n < 9)
            out += QChar(char16_t(u'1' + n));
        else
            out += QString::number(n + 1);
        out += u'=';
        AppendEncodedCell(out, FData[n].Text);
    }
}

int TRowDataContent::ColumnOfName(const QString& name) const
{
    // Scripts name a column on every cell they read or write: compared in place, with no copies.
    // Texts of different lengths never match (case folding goes character by character), and
    // the same characters match without folding.
    for (std::size_t i = 0; i < FColumns->size(); ++i) {
        const QString& column = (*FColumns)[i].FName;
        if (column.size() == name.size() && (column == name || column.compare(name, Qt::CaseInsensitive) == 0))
            return int(i);
    }
    return -1;
}

// Numbers are compared as values, so "12,5" matches a cell that holds "12.50"; texts are compared
// without regard to case.
bool TRowDataContent::CellEquals(int col, const QString& Value) const
{
    if (col < 0 || col >= int(FData.size()))
        return false;
    const TCell& cell = FData[std::size_t(col)];
    if (cell.Type == vtNumber)
        return AttrToFloatDef(cell.Text, 0) == AttrToFloatDef(Value, 0);
    return cell.Text.toUpper() == Value.toUpper();
}

// ---- TDGObjDataTable ----------------------------------------------------------------------------

TDGObjDataTable::TDGObjDataTable() { SetStyle(43); }

// Columns and rows are emptied before CopyRows because the copy step of the "Data" entry appends
// to them. A source of another class leaves the table empty.
void TDGObjDataTable::CopyFrom(const TDGObjBase& Source)
{
    TDGObjBase::CopyFrom(Source);
    SetStyle(43);
    FData.clear();
    FColumns.clear();
    if (const auto* table = dynamic_cast<const TDGObjDataTable*>(&Source))
        TDGObjDataTable::Properties().CopyRows(*this, *table);
}

// A blank text leaves neither columns nor rows. The current row and column keep their numbers;
// where these now lie outside the table, reading the cell gives kind 0.
void TDGObjDataTable::SetTable(const QString& AText)
{
    FData.clear();
    FColumns.clear();
    if (QStringView(AText).trimmed().isEmpty())
        return;
    // Lines end at CR LF, CR or LF, as SplitLines has them; the first is the header.
    const QStringView all(AText);
    qsizetype pos = 0;
    const auto nextLine = [&all, &pos]() {
        const qsizetype start = pos;
        qsizetype end = start;
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        // CR LF is stepped over as one break. A text that ends without a break puts pos one past
        // its end, which the loop over the rows takes as done.
        pos = end + (end + 1 < all.size() && all[end] == u'\r' && all[end + 1] == u'\n' ? 2 : 1);
        return all.mid(start, end - start);
    };
    QStringView rest = nextLine();
    for (int n = 1;; ++n) {
        // Columns are looked for by number in turn, and the first number not found ends the
        // header: with only "\1=" and "\3=" in it, column 3 is not read.
        const QString marker = u'\\' + QString::number(n) + u'=';
        const qsizetype at = rest.indexOf(marker);
        if (at < 0)
            break;
        rest = rest.mid(at + marker.size());
        const qsizetype colon = rest.indexOf(u':');
        if (colon < 0)
            continue;
        const QChar digit = rest.isEmpty() ? QChar(u'0') : rest[0];
        // Digit 0 makes a number column and any other digit a text column; a character that is no
        // digit counts as 0.
        const int type = digit >= u'0' && digit <= u'9' ? digit.unicode() - u'0' : 0;
        rest = rest.mid(colon + 1);
        const qsizetype next = rest.indexOf(u'\\');
        // The escape character ends lines in the object's text form: a name cannot hold it.
        FColumns.push_back(TDataColumnInfo { std::uint8_t(type == 0 ? vtNumber : vtText),
            (next < 0 ? rest : rest.left(next)).toString().remove(kEscape) });
    }
    while (pos < all.size()) {
        const QStringView line = nextLine();
        if (line.trimmed().isEmpty())
            continue;
        // The header is complete by now, so the row gets its full set of cells. It points at the
        // member FColumns, which lives as long as the rows do.
        auto row = std::make_unique<TRowDataContent>(&FColumns);
        row->SetRowText(line);
        FData.push_back(std::move(row));
    }
}

QString TDGObjDataTable::Text() const
{
    if (FColumns.empty())
        return {};
    QString text;
    // Twelve characters per cell is a rough estimate that saves reallocations; longer cells still
    // fit.
    text.reserve(qsizetype((FData.size() + 1) * FColumns.size() * 12));
    for (std::size_t n = 0; n < FColumns.size(); ++n)
        text += u'\\' + QString::number(n + 1) + (FColumns[n].FType == vtNumber ? u"=0:"_qs : u"=1:"_qs)
            + FColumns[n].FName;
    text += kEscape;
    for (const auto& row : FData) {
        row->AppendRowText(text);
        text += kEscape;
    }
    return text;
}

const TRowDataContent* TDGObjDataTable::GetRowDatas(int Index) const
{
    return Index >= 0 && Index < RowCount() ? FData[std::size_t(Index)].get() : nullptr;
}

const TRowDataContent* TDGObjDataTable::RowNumbered(int r) const
{
    // Row numbers come from scripts: one below the least int must not wrap.
    return r >= 1 ? GetRowDatas(r - 1) : nullptr;
}

std::uint8_t TDGObjDataTable::GetData(int c, int r, double& Value, QString& SValue) const
{
    Value = 0;
    SValue.clear();
    const TRowDataContent* row = RowNumbered(r);
    return row ? row->GetData(c, Value, SValue) : 0;
}

std::uint8_t TDGObjDataTable::GetData(const QString& colName, int r, double& Value, QString& SValue) const
{
    Value = 0;
    SValue.clear();
    const TRowDataContent* row = RowNumbered(r);
    return row ? row->GetData(colName, Value, SValue) : 0;
}

int TDGObjDataTable::SetData(int c, int r, double IValue, const QString& SValue)
{
    TRowDataContent* row = RowNumbered(r);
    if (!row)
        return 0;
    // The result tells whether the row exists, not whether the column did: a column outside the
    // row changes nothing and still gives 1.
    row->SetData(c, IValue, SValue);
    return 1;
}

int TDGObjDataTable::SetData(const QString& colName, int r, double IValue, const QString& SValue)
{
    TRowDataContent* row = RowNumbered(r);
    if (!row)
        return 0;
    row->SetData(colName, IValue, SValue);
    return 1;
}

int TDGObjDataTable::AddNewRow()
{
    FData.push_back(std::make_unique<TRowDataContent>(&FColumns));
    // The new row becomes the current one, so its cells can be written through the current
    // position at once.
    FRow = RowCount();
    return FRow;
}

int TDGObjDataTable::InsertNewRowAt(int ARow)
{
    // Positions run to one past the last row: with three rows, 4 appends and 5 is refused, leaving
    // the current row as it was.
    if (ARow < 1 || ARow > RowCount() + 1)
        return 0;
    FData.insert(FData.begin() + (ARow - 1), std::make_unique<TRowDataContent>(&FColumns));
    FRow = ARow;
    return ARow;
}

int TDGObjDataTable::DeleteRow(int ARow)
{
    if (!RowNumbered(ARow))
        return 0;
    // The rows behind move up by one while FRow keeps its number, so after deleting the current
    // row it names the one that followed.
    FData.erase(FData.begin() + (ARow - 1));
    return 1;
}

int TDGObjDataTable::ColumnOfName(const QString& name) const
{
    const QString wanted = name.toLower();
    for (std::size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].FName.toLower() == wanted)
            return int(i);
    return -1;
}

// The column counts from 0 but the result from 1, which leaves 0 free for "not found". The first
// match from the top wins.
int TDGObjDataTable::IndexOf(int ACol, const QString& Value) const
{
    for (std::size_t i = 0; i < FData.size(); ++i)
        if (FData[i]->CellEquals(ACol, Value))
            return int(i) + 1;
    return 0;
}

int TDGObjDataTable::IndexOf(const QString& AColName, const QString& Value) const
{
    const int col = ColumnOfName(AColName);
    return col < 0 ? 0 : IndexOf(col, Value);
}

// The whole table is one line of the record and one text by code; the cell at the current column
// and row is read and written by code.
const TPropertyTable& TDGObjDataTable::Properties() const
{
    using D = TDGObjDataTable;
    using F = TAttrFormat;
    using V = const TScriptValue&;
    // Built once, on first use, and shared by all objects of the class; the functions in it
    // therefore get the object as an argument.
    static const TPropertyTable table(
        {
            Custom(pText, u"Data", F::Text)
                .Listed(5)
                .OnGet<D, [](const D& o) { return TScriptValue::OfText(o.Text()); }>()
                .OnSet<D, [](D& o, V v) { o.SetTable(escapeToLineBreaks(v.Text)); }>()
                .OnRestore<D, [](D& o, V v) { o.SetTable(escapeToLineBreaks(v.Text)); }>()
                // Each row of the copy points at the copy's own columns.
                .OnCopy<D, [](D& o, const D& s) {
                    // The columns go first, since each new row sizes its cells from them.
                    o.FColumns = s.FColumns;
                    for (const auto& row : s.FData) {
                        auto copy = std::make_unique<TRowDataContent>(&o.FColumns);
                        // Goes through the text form; its codes bring back cells with backslashes
                        // or line breaks unchanged.
                        copy->SetRowText(row->GetRowText());
                        o.FData.push_back(std::move(copy));
                    }
                }>(),
            Field<&D::FRow>(pRow, nullptr, F::Int, 0, TPropCopy::Skip).Listed(0),
            Field<&D::FCol>(pColumn, nullptr, F::Int, 0, TPropCopy::Skip).Listed(1),
            // A cell of no column reads as kind 0.
            Custom(pData, nullptr, F::Double)
                .Listed(2)
                .OnGet<D, [](const D& o) {
                    TScriptValue v;
                    // Row and column both start at 0, which is no cell, so this gives kind 0 until
                    // both are set.
                    v.Kind = o.GetData(o.FCol, o.FRow, v.Value, v.Text);
                    return v;
                }>()
                .OnSet<D, [](D& o, V v) { o.SetData(o.FCol, o.FRow, v.Value, v.Text); }>(),
            Custom(pRowCount, nullptr, F::Int).Listed(3).OnGet<D, [](const D& o) {
                return TScriptValue::OfNumber(o.RowCount());
            }>(),
            Custom(pColCount, nullptr, F::Int).Listed(4).OnGet<D, [](const D& o) {
                return TScriptValue::OfNumber(o.ColCount());
            }>(),
        },
        &TDGObjBase::BaseProperties());
    return table;
}
