/*
 * Keeps free-writing answers in the learner's own table, finding a record by a scan for the
 * exercise number, not by position. The check that may rebuild the table works on the files and
 * comes before the table is opened. Loading and saving need the open table and move its current
 * record. A save first loads the stored answer, so the freeing of unusable memos happens there as
 * well.
 */
#include "modules/courses/conversation/ConvAnswers.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "modules/courses/conversation/ConvCommon.h"
#include "shell/Common.h"

#include <QDir>
#include <QFile>

namespace {

const QString kTable = QStringLiteral("Completions.odf");
const QString kMemo = QStringLiteral("Completions.odm");

// Moves the pair aside, the memo first: a kill between the two leaves a table without its memo,
// which the next check moves aside in turn.
void MoveAside(const QString& folder)
{
    for (const QString& name : { kMemo, kTable }) {
        const QString from = folder + name;
        if (!QFile::exists(from))
            continue;
        const QString to = folder + QFileInfo(name).completeBaseName() + QStringLiteral("-old.") + QFileInfo(name).suffix();
        // QFile::rename does not overwrite, so an earlier "Completions-old.odf" is removed first;
        // one old pair is kept at most.
        QFile::remove(to);
        QFile::rename(from, to);
    }
}

} // namespace

bool EnsureCompletionsTable(const QString& AUserFolder)
{
    if (QFile::exists(AUserFolder + kTable) && QFile::exists(AUserFolder + kMemo)) {
        // The table object ends with this block, before MoveAside renames the files under it.
        const std::unique_ptr<TODFFile> table = TODFFile::Create(AUserFolder + kTable, odfReadWrite);
        if (table->State() == 0 && IsFieldOfType(table.get(), QStringLiteral("ID"), ftWord)
            && IsFieldOfType(table.get(), QStringLiteral("Content"), ftMemo))
            return true;
    }
    // The answers of a table we cannot read stay on disk for the learner, beside the new one.
    MoveAside(AUserFolder);
    QDir().mkpath(AUserFolder);
    auto fields = std::make_unique<TODFStructure>();
    fields->Add(ftWord, u"ID", 2, 0);
    fields->Add(ftMemo, u"Content", 10, 0);
    const std::unique_ptr<TODFFile> made = TODFFile::CreateNew(AUserFolder + kTable, std::move(fields));
    return made && made->State() == 0;
}

int FindCompletionRecord(TODFObj* AUser, int N)
{
    if (!AUser || !AUser->Active())
        return 0;
    TODFFile* table = AUser->ODF();
    const std::uint32_t count = table->Reccount();
    // Records count from 1, which leaves 0 free to mean none. The first match wins, and the table
    // stays on the last record visited.
    for (std::uint32_t i = 1; i <= count; ++i) {
        table->Go(i);
        if (table->GetFw(u"ID") == N)
            return int(i);
    }
    return 0;
}

QString LoadCompletionAnswer(TODFObj* AUser, int N)
{
    const int rec = FindCompletionRecord(AUser, N);
    if (rec == 0)
        return {};
    TODFFile* table = AUser->ODF();
    table->Go(std::uint32_t(rec));
    const TMemoField memo = table->GetFm(u"Content");
    if (!memo.HasData())
        return {};
    if (memo.mfStyle != msUnicode) {
        table->DeleteMemo(u"Content");
        return {};
    }
    const QString text = ReadMemoUnicodeText(AUser, rec, QStringLiteral("Content"));
    if (IsBlankAnswer(text)) {
        // Also what a memo that fails to read gives.
        table->Go(std::uint32_t(rec));
        table->DeleteMemo(u"Content");
        return {};
    }
    return text;
}

bool SaveCompletionAnswer(TODFObj* AUser, int N, const QString& AText)
{
    if (!AUser || !AUser->Active())
        return false;
    // An unchanged answer writes nothing. A text of spaces differs from an empty stored answer,
    // goes on to the blank branch below and, with no record yet, still adds none.
    if (AText == LoadCompletionAnswer(AUser, N))
        return true;
    TODFFile* table = AUser->ODF();
    int rec = FindCompletionRecord(AUser, N);
    if (!IsBlankAnswer(AText)) {
        if (rec == 0) {
            if (!table->AppendBlank())
                return false;
            // The field is a 16-bit word, so N must lie within 1 to 65535 to be found again by the
            // scan.
            table->SetFw(u"ID", std::uint16_t(N));
            // The appended record is the last one, so the count is its number.
            rec = int(table->Reccount());
        }
        return WriteMemoUnicodeText(AUser, rec, QStringLiteral("Content"), AText) && table->Flush();
    }
    if (rec == 0)
        return true;
    table->Go(std::uint32_t(rec));
    return table->DeleteMemo(u"Content") && table->Flush();
}
