/*
 * Writes the picture subjects' word tables and the catalogue that lists the subjects. Both
 * functions fill a plain table in the work folder, flush it and pack it into the archive at path.
 * The word table is also indexed before packing, which sorts its records, while the catalogue
 * keeps the order of the subjects it is given.
 */
#include "SubjectTable.h"

#include "foundation/Cp1252.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace {

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(QString& error, const QString& what)
{
    error = QStringLiteral("cannot write %1").arg(what);
    return false;
}

} // namespace

bool WriteSubjectTable(const QString& path, const QString& work, const QByteArray& tracker,
    const std::vector<TSubjectWord>& words, QString& error)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftString, u"Word", 60, 0);
    s->Add(ftUnicode, u"Meanings", 120, 0);
    s->Add(ftMemo, u"Data", 0, 0);
    s->UpdatePosition();
    const QString temp = QDir(work).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".odf"));
    // Files of an earlier run are removed first, so the new table starts from nothing and a failed
    // run does not leave the old archive looking current.
    QFile::remove(temp);
    QFile::remove(path);
    auto table = TODFFile::CreateNew(temp, std::move(s));
    // The tracker picture's record has to be appended before any word, with its Word left blank.
    if (table->State() != 0 || !table->AppendBlank() || table->SaveToMemo(u"Data", tracker, msData) != 0)
        return Fail(error, path);
    for (const TSubjectWord& w : words) {
        if (!table->AppendBlank())
            return Fail(error, path);
        table->SetFs(u"Word", EncodeCp1252(w.Word));
        table->SetFu(u"Meanings", w.Meanings);
        // A word without a sound keeps its record and meanings; only its memo stays empty.
        if (!w.Sound.isEmpty() && table->SaveToMemo(u"Data", w.Sound, msMp3) != 0)
            return Fail(error, path);
    }
    // Packing goes through the index, so the packed records stand in word order; the picture's
    // record has no word and stays first.
    if (!table->Flush() || table->IndexOn(u"Word", QDir(work).filePath(QStringLiteral("subject.idx")), 0) != 0
        || !table->CreateArchive(path))
        return Fail(error, path);
    return true;
}

bool WriteSubjectCatalogue(const QString& path, const QString& work, const std::vector<TSubjectEntry>& subjects,
    QString& error)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftMemo, u"Icon", 0, 0);
    s->Add(ftString, u"Filename", 60, 0);
    s->Add(ftString, u"Title", 120, 0);
    s->UpdatePosition();
    const QString temp = QDir(work).filePath(QStringLiteral("SubjVocs.odf"));
    QFile::remove(temp);
    QFile::remove(path);
    auto table = TODFFile::CreateNew(temp, std::move(s));
    if (table->State() != 0)
        return Fail(error, path);
    for (const TSubjectEntry& e : subjects) {
        // A subject without an icon is still listed, with an empty memo.
        if (!table->AppendBlank() || (!e.Icon.isEmpty() && table->SaveToMemo(u"Icon", e.Icon, msPng) != 0))
            return Fail(error, path);
        table->SetFs(u"Filename", EncodeCp1252(e.Filename));
        table->SetFs(u"Title", EncodeCp1252(e.Title));
    }
    if (!table->Flush() || !table->CreateArchive(path))
        return Fail(error, path);
    return true;
}
