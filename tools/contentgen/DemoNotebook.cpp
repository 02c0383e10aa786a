/*
 * Fills a new vocabulary notebook from rows of an age in days, a word and its meaning, turning
 * each age into a date counted back from today. The rows are all read and checked before the file
 * is created, so a bad row leaves no half-made notebook.
 */
#include "DemoNotebook.h"

#include "TsvRows.h"

#include "foundation/ODFFile.h"
#include "modules/words/VocNotebook.h"
#include "platform/LocalTime.h"

#include <QDate>
#include <QFileInfo>

bool WriteDemoNotebook(const QString& source, const QString& user, QStringList& made, QString& error)
{
    const QString path = user + QStringLiteral("/Demo.odf");
    // An existing notebook counts as success, but is not added to made.
    if (QFileInfo::exists(path))
        return true;
    struct TRow {
        int DaysAgo;
        QString Word;
        QString Meaning;
    };
    std::vector<TRow> rows;
    const QString tsv = source + QStringLiteral("/words/DemoNotebook.tsv");
    if (!ForEachTsvRow(tsv, error, [&](const QStringList& cols, int lineNo) {
            bool ok = false;
            const int days = cols.value(0).toInt(&ok);
            if (!ok || cols.size() != 3 || days < 0) {
                error = QStringLiteral("%1:%2: days, word and meaning").arg(tsv).arg(lineNo);
                return false;
            }
            rows.push_back({ days, cols[1], cols[2] });
            return true;
        }))
        return false;
    if (!CreateVocabularyFile(path)) {
        error = QStringLiteral("cannot create %1").arg(path);
        return false;
    }
    auto table = TODFFile::Create(path, odfReadWrite | odfShareExclusive);
    // Read once for all rows, so a run across midnight cannot mix two days.
    const QDate today = LocalToday();
    // Records follow the order of storing: the oldest first.
    std::stable_sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) { return a.DaysAgo > b.DaysAgo; });
    for (const TRow& r : rows) {
        // addDays crosses month and year ends by itself: 2 days before 1 March lies in February.
        const QDate d = today.addDays(-r.DaysAgo);
        const TODFDate date { std::uint16_t(d.year()), std::uint8_t(d.month()), std::uint8_t(d.day()) };
        if (!AppendVocabularyWord(*table, date, r.Word, r.Meaning)) {
            error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    if (!CommitNotebook(*table)) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    made << path << QFileInfo(path).path() + QStringLiteral("/Demo.odm");
    return true;
}
