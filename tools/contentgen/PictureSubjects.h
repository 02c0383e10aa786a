#pragma once
// The picture subjects of "Learning by pictures": the catalogue "SubjVocs.oda" with a drawn tile
// a subject, and on the content server "PicSubjects/<Filename>.oda", each a drawn scene as a
// tracker picture whose regions carry the words, with the words' meanings and spoken sounds.

#include <QString>
#include <QStringList>

// From SOURCE/words/PicSubjects.tsv: the catalogue into DATA, the subject tables into SERVER.
bool WritePictureSubjects(const QString& source, const QString& data, const QString& server, QStringList& made,
    QString& error);
