#pragma once
// The reference tables of the main window's tables menu: IrrVerbs.oda (the irregular verbs) and
// Tables.oda (record 1 the chemical elements as 8-bit "name,symbol,number" lines, then one
// measurement table a record, drawn as a tracker picture with one hot region a row).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

using TVerbRow = std::array<QString, 3>;

struct TMeasureTable {
    QString Title;
    // Each row: the unit, then what it equals.
    std::vector<std::array<QString, 2>> Rows;
};

// IrrVerbs.oda at path, one record a verb in the given order; work holds the table before packing.
bool WriteIrrVerbsTable(const QString& path, const QString& work, const std::vector<TVerbRow>& verbs, QString& error);
// Tables.oda at path: record 1's "Contents" the elements' text as given, then one record a
// measurement table whose "Contents" is its tracker buffer (an empty buffer leaves it empty).
bool WriteTablesTable(const QString& path, const QString& work, const QByteArray& elements,
    const std::vector<std::pair<QString, QByteArray>>& measures, QString& error);
// The tracker buffer of one measurement table, AWidth model units wide.
QByteArray MeasureTracker(const TMeasureTable& ATable, int AWidth);

// Both tables from SOURCE/tables/IrrVerbs.tsv, Elements.tsv and Measures.tsv into DATA.
bool WriteReferenceTables(const QString& source, const QString& data, QStringList& made, QString& error);
