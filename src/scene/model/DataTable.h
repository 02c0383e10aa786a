#pragma once
// The scene's data table (style 43): named columns of numbers or texts and rows of cells, kept
// in memory and saved in the object's property text as its "Data" value.
//
// Table text: a header line "\1=0:Score\2=1:Word" (0 a number column, 1 a text column), then a
// line per row "\1=12.50\2=cat"; each line ends with character 27 in the text form. In a cell,
// CR LF is written as character 1 and "_", "\" as 1 and "^"; and, so that no cell can break the
// lines, a lone CR as 1 "r", a lone LF as 1 "n", character 27 as 1 "e" and character 1 as 1 1.

#include "scene/model/ObjBase.h"

#include <memory>
#include <utility>
#include <vector>

struct TDataColumnInfo {
    // 2 number, 3 text.
    std::uint8_t FType { vtText };
    QString FName;
};

class TRowDataContent {
public:
    explicit TRowDataContent(const std::vector<TDataColumnInfo>* AColumns) : FColumns(AColumns) { InitCells(); }

    void InitCells();
    // 1-based columns; the column's type, 0 for none.
    std::uint8_t GetData(int c, double& Value, QString& SValue) const;
    std::uint8_t GetData(const QString& colName, double& Value, QString& SValue) const;
    std::uint8_t SetData(int c, double IValue, const QString& SValue);
    std::uint8_t SetData(const QString& colName, double IValue, const QString& SValue);
    void SetRowText(QStringView line);
    QString GetRowText() const;
    // GetRowText appended to out.
    void AppendRowText(QString& out) const;
    int ColumnOfName(const QString& name) const;
    // 0-based column.
    bool CellEquals(int col, const QString& Value) const;

private:
    struct TCell {
        QString Text;
        std::uint8_t Type;
    };

    const std::vector<TDataColumnInfo>* FColumns;
    std::vector<TCell> FData;
};

QString EncodeCell(const QString& text);
// EncodeCell (text) appended to out.
void AppendEncodedCell(QString& out, const QString& text);
QString DecodeCell(QStringView text);

class TDGObjDataTable : public TDGObjBase {
public:
    TDGObjDataTable();

    void CopyFrom(const TDGObjBase& Source) override;
    const TPropertyTable& Properties() const override;

    // Replaces columns and rows from lines (CR LF, CR or LF).
    void SetTable(const QString& AText);
    QString Text() const;
    void ClearData() { FData.clear(); }
    std::uint8_t GetData(int c, int r, double& Value, QString& SValue) const;
    std::uint8_t GetData(const QString& colName, int r, double& Value, QString& SValue) const;
    int SetData(int c, int r, double IValue, const QString& SValue);
    int SetData(const QString& colName, int r, double IValue, const QString& SValue);
    int AddNewRow();
    int InsertNewRowAt(int ARow);
    int DeleteRow(int ARow);
    // 0-based column; the 1-based row, 0 for none.
    int IndexOf(int ACol, const QString& Value) const;
    int IndexOf(const QString& AColName, const QString& Value) const;
    const TRowDataContent* GetRowDatas(int Index) const;
    TRowDataContent* GetRowDatas(int Index) { return const_cast<TRowDataContent*>(std::as_const(*this).GetRowDatas(Index)); }
    // The row of number r counting from 1; nullptr outside the rows.
    const TRowDataContent* RowNumbered(int r) const;
    TRowDataContent* RowNumbered(int r) { return const_cast<TRowDataContent*>(std::as_const(*this).RowNumbered(r)); }
    int RowCount() const { return int(FData.size()); }
    int ColCount() const { return int(FColumns.size()); }

private:
    int ColumnOfName(const QString& name) const;

    std::vector<TDataColumnInfo> FColumns;
    std::vector<std::unique_ptr<TRowDataContent>> FData;
    int FRow { 0 };
    int FCol { 0 };
};
