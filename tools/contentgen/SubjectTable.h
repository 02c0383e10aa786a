#pragma once
// A picture subject's table: record 1 holds the tracker picture in "Data", records 2 on the
// subject's words, each with its meanings and its sound in "Data"; packed in word order, so the
// screen seeks a word by its key.

#include <QByteArray>
#include <QString>

#include <vector>

struct TSubjectWord {
    QString Word;
    QString Meanings;
    QByteArray Sound;
};

// Packs the table at path; work is a folder for the table before packing.
bool WriteSubjectTable(const QString& path, const QString& work, const QByteArray& tracker,
    const std::vector<TSubjectWord>& words, QString& error);

// The catalogue "SubjVocs.oda": one record a subject, its tile picture (PNG), file name and title.
struct TSubjectEntry {
    QByteArray Icon;
    QString Filename;
    QString Title;
};
bool WriteSubjectCatalogue(const QString& path, const QString& work, const std::vector<TSubjectEntry>& subjects,
    QString& error);
