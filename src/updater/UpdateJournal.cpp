#include "updater/UpdateJournal.h"

#include "foundation/PathAlias.h"

namespace {

const QByteArray kJournalHead = "kyvupdate journal 1";
const QByteArray kJournalEnd = "end";

bool PlainTarget(const QString& path)
{
    return IsPlainSubPath(path) && !path.contains(u'\\');
}

} // namespace

QByteArray UpdateJournalText(const TUpdateJournal& journal)
{
    QByteArray text = kJournalHead + '\n';
    for (const QString& folder : journal.Folders)
        text += "D\t" + folder.toUtf8() + '\n';
    for (const TUpdateSwap& swap : journal.Files)
        text += QByteArray(swap.Existed ? "F\t1\t" : "F\t0\t") + swap.Path.toUtf8() + '\n';
    return text + kJournalEnd + '\n';
}

std::optional<TUpdateJournal> ParseUpdateJournal(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines.front() != kJournalHead || lines.back() != QByteArray() || lines[lines.size() - 2] != kJournalEnd)
        return std::nullopt;
    TUpdateJournal journal;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        const QString target = QString::fromUtf8(fields.back());
        if (!PlainTarget(target))
            return std::nullopt;
        if (fields.size() == 2 && fields[0] == "D" && journal.Files.empty())
            journal.Folders << target;
        else if (fields.size() == 3 && fields[0] == "F" && (fields[1] == "0" || fields[1] == "1"))
            journal.Files.push_back({ target, fields[1] == "1" });
        else
            return std::nullopt;
    }
    return journal;
}
