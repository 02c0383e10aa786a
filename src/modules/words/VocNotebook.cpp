#include "modules/words/VocNotebook.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/PathAlias.h"
#include "platform/FileStream.h"
#include "platform/LocalTime.h"
#include "platform/SaveFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A file name holds 255 bytes; the name leaves room for the extension and the hidden prefixes.
constexpr int kMaxNameBytes = 200;

QString MemoOf(const QString& path)
{
    const QFileInfo info(path);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".odm");
}

// A hidden name beside path for work that is renamed into place; listings skip hidden files.
QString HiddenBeside(const QString& path, const QString& what)
{
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.~") + what + u'-' + info.fileName();
}

bool HasVocabularyFields(const std::vector<TODFField>& fields)
{
    const auto has = [&fields](const QString& name, std::uint8_t type) {
        for (const TODFField& f : fields) {
            const QByteArray n(reinterpret_cast<const char*>(f.ofName.data()),
                qsizetype(std::find(f.ofName.begin(), f.ofName.end(), 0) - f.ofName.begin()));
            if (QString::fromLatin1(n).compare(name, Qt::CaseInsensitive) == 0)
                return f.ofType == type;
        }
        return false;
    };
    return has(VocFieldDate, ftDate) && has(VocFieldWord, ftString) && has(VocFieldMeaning, ftMemo);
}

bool SyncFile(const QString& path)
{
    // The sync is where the writes meet the disk: for the file layer's seam it is one more write.
    if (FileStepHook && !FileStepHook(TFileStep::Write))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

std::unique_ptr<TODFStructure> VocabularyStructure()
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftDate, VocFieldDate, 0, 0);
    s->Add(ftString, VocFieldWord, VocWordWidth, 0);
    s->Add(ftMemo, VocFieldMeaning, 0, 0);
    s->UpdatePosition();
    return s;
}

bool IsVocabularyTable(const TODFFile* table)
{
    if (!table || table->State() != 0)
        return false;
    const auto is = [table](const QString& name, std::uint8_t type) {
        const TStructItem* f = table->GetStructOfName(name);
        return f && f->FieldType() == type;
    };
    return is(VocFieldDate, ftDate) && is(VocFieldWord, ftString) && is(VocFieldMeaning, ftMemo);
}

TVocFileKind ProbeVocabularyFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return TVocFileKind::None;
    const auto table = TODFFile::Create(path, odfReadOnly);
    if (table->State() == 0)
        return IsVocabularyTable(table.get()) && !table->Archived() ? TVocFileKind::Notebook : TVocFileKind::None;
    if (table->State() != -2)
        return TVocFileKind::None;
    // The table refuses its fields without its memo file; its descriptors tell them.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TVocFileKind::None;
    const QByteArray head = file.read(qint64(ODFMaxHeadSize));
    const auto layout = ReadTableLayout(std::as_bytes(std::span(head.constData(), std::size_t(head.size()))),
        std::uint64_t(file.size()));
    if (!layout || layout->Packed())
        return TVocFileKind::None;
    return HasVocabularyFields(layout->Fields) ? TVocFileKind::MemoMissing : TVocFileKind::None;
}

bool IsVocabularyFile(const QString& path)
{
    return ProbeVocabularyFile(path) != TVocFileKind::None;
}

QString NotebookFileIn(const QString& folder, const QString& name)
{
    const QString exact = name + VocabularyExtension;
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(exact)))
        return exact;
    for (const QString& file : dir.entryList({ QStringLiteral("*.odf") }, QDir::Files)) {
        if (file.compare(exact, Qt::CaseInsensitive) == 0 && IsVocabularyFile(dir.filePath(file)))
            return file;
    }
    return exact;
}

bool CreateVocabularyFile(const QString& path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.path()))
        return false;
    const QString work = HiddenBeside(path, QStringLiteral("new"));
    const QString workMemo = MemoOf(work);
    bool ok = false;
    {
        const auto table = TODFFile::CreateNew(work, VocabularyStructure());
        ok = table->State() == 0 && table->Flush();
    }
    ok = ok && SyncNotebookFiles(work) && RenameFile(workMemo, MemoOf(path)) && RenameFile(work, path);
    if (ok) {
        SyncFolder(info.path());
        return true;
    }
    RemoveFile(work);
    RemoveFile(workMemo);
    return false;
}

QString CheckNotebookName(const QString& typed)
{
    const QString name = typed.trimmed();
    if (!IsPlainName(name) || name.contains(QStringLiteral("..")) || name.toUtf8().size() > kMaxNameBytes)
        return QString();
    return name;
}

bool RepairMissingMemo(const QString& path)
{
    if (ProbeVocabularyFile(path) != TVocFileKind::MemoMissing)
        return false;
    const QString work = HiddenBeside(path, QStringLiteral("repair"));
    const QString workMemo = MemoOf(work);
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = old.readAll();
    old.close();
    // A fresh notebook gives the empty memo file; the old table's bytes then take its place.
    bool ok = CreateVocabularyFile(work) && SaveWholeFile(work, bytes);
    if (ok) {
        const auto table = TODFFile::Create(work, odfReadWrite | odfShareExclusive);
        ok = table->State() == 0;
        for (std::uint32_t n = 1; ok && n <= table->FullReccount(); ++n) {
            table->Go(n);
            if (table->GetFm(VocFieldMeaning) != TMemoField {})
                table->SetFm(VocFieldMeaning, TMemoField {});
        }
        ok = ok && table->Flush();
    }
    // The table goes first: without its memo file it is repaired again the next time.
    ok = ok && SyncNotebookFiles(work) && RenameFile(work, path) && RenameFile(workMemo, MemoOf(path));
    if (!ok) {
        RemoveFile(work);
        RemoveFile(workMemo);
        return false;
    }
    SyncFolder(QFileInfo(path).path());
    return true;
}

namespace {

bool SaveMeaning(TODFFile& table, const QString& meaning)
{
    const QByteArray memo(reinterpret_cast<const char*>(meaning.utf16()), (meaning.size() + 1) * 2);
    return table.SaveToMemo(VocFieldMeaning, memo, msUnicode) == 0;
}

} // namespace

bool AppendVocabularyWord(TODFFile& table, const TODFDate& date, const QString& word, const QString& meaning)
{
    if (!table.AppendBlank())
        return false;
    table.SetFd(VocFieldDate, date);
    table.SetStringValue(VocFieldWord, word);
    return meaning.isEmpty() || SaveMeaning(table, meaning);
}


bool ChangeVocabularyWord(TODFFile& table, std::uint32_t rec, const QString& word, const QString* meaning)
{
    if (rec < 1 || rec > table.FullReccount())
        return false;
    table.Go(rec);
    if (table.Position() != rec)
        return false;
    // The memo's reference goes to the disk in one write with the whole record, so the word set
    // first travels with its meaning; a failed meaning takes the word back with it.
    const QString oldWord = table.GetStringValue(VocFieldWord);
    table.SetStringValue(VocFieldWord, word);
    if (meaning && !SaveMeaning(table, *meaning)) {
        table.SetStringValue(VocFieldWord, oldWord);
        return false;
    }
    return true;
}

bool DeleteVocabularyWord(TODFFile& table, std::uint32_t rec)
{
    if (rec < 1 || rec > table.FullReccount())
        return false;
    table.Go(rec);
    if (table.Position() != rec)
        return false;
    table.setDeleted(true);
    return true;
}

bool CommitNotebook(TODFFile& table)
{
    const std::uint32_t stored = table.StoredReccount();
    if (!table.Flush())
        return false;
    const auto* file = qobject_cast<const QFile*>(table.ODFStream());
    if (!file)
        return false;
    if (SyncNotebookFiles(file->fileName()))
        return true;
    // The words added are in the files but not known to be on the disk, and the caller hears that
    // they failed: they are taken out again, so that adding them once more does not store them twice.
    for (std::uint32_t n = table.FullReccount(); n > stored; --n) {
        table.Go(n);
        if (table.Position() == n)
            table.Remove();
    }
    if (table.Flush())
        SyncNotebookFiles(file->fileName());
    return false;
}

bool SyncNotebookFiles(const QString& path)
{
    if (path.isEmpty())
        return false;
    return SyncFile(MemoOf(path)) && SyncFile(path);
}

bool RemoveNotebookFiles(const QString& path)
{
    const bool ok = RemoveFile(path) && RemoveFile(MemoOf(path));
    SyncFolder(QFileInfo(path).path());
    return ok;
}

TODFDate TodayODFDate()
{
    const QDate d = LocalToday();
    return TODFDate { std::uint16_t(d.year()), std::uint8_t(d.month()), std::uint8_t(d.day()) };
}
