/*
 * Both builders pass each record or item through Append, which keeps the text, the total and the
 * record list in step. The library path reads all the counts first, draws record numbers from
 * them, then reads the content of the drawn records.
 */
#include "modules/exams/QARunBuild.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/exams/QALibrary.h"

#include <optional>

namespace {

void Append(TQABuiltExam& exam, TQAPlacedRecord rec, const TQAContentPart& part)
{
    // A record whose content gave no question leaves no trace, not even an empty line in Content.
    if (part.Count <= 0)
        return;
    rec.Count = part.Count;
    exam.Content += part.Text;
    exam.Content += QStringLiteral("\r\n");
    exam.Total += part.Count;
    exam.PassageExists = exam.PassageExists || rec.HasPassage;
    exam.Records.push_back(rec);
}

} // namespace

std::vector<int> QALibraryCounts(TODFObj& table)
{
    std::vector<int> counts;
    TODFFile* odf = table.ODF();
    if (!table.Active() || !odf)
        return counts;
    const std::uint32_t n = odf->Reccount();
    // The field is found once; its descriptor reads the current record.
    const TStructItem* field = odf->GetStructOfName(QAFieldQACount);
    // Without the count field the result is still one entry per record, all 0.
    counts.assign(n, 0);
    if (!field)
        return counts;
    for (std::uint32_t i = 1; i <= n; ++i) {
        odf->GoWithoutUpdate(i);
        // Records are numbered from 1 and the vector from 0; the loop leaves the table on its last
        // record.
        counts[i - 1] = field->fw();
    }
    return counts;
}

TQABuiltExam BuildLibraryExam(TODFObj& table, int wanted, EQADrawStyle style, std::mt19937& rng,
    const std::function<void(int placed, int wanted)>& progress)
{
    TQABuiltExam exam;
    const std::vector<int> counts = QALibraryCounts(table);
    const TQADraw draw = DrawQARecords(counts, wanted, style, rng);
    for (const int num : draw.Records) {
        if (progress)
            progress(exam.Total, draw.Wanted);
        const int count = counts[std::size_t(num) - 1];
        TQAPlacedRecord rec;
        rec.Record = num;
        // Group follows the stored count, not what was read: a count of 3 with content for 1 stays
        // a group but adds 1 to Total.
        rec.Group = count > 1;
        if (style == EQADrawStyle::Normal) {
            rec.RequestRecord = QARequestRecord(&table, num);
            rec.HasPassage = QAMemoPresent(&table, num, QAFieldPassage);
        }
        Append(exam, rec, QAContentUpTo(ReadQAContentText(&table, num), count));
    }
    return exam;
}

TQABuiltExam BuildFileExam(const TQAItemList& items, EQADrawStyle style)
{
    TQABuiltExam exam;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TQADesignItem& item = *items[i];
        if (style == EQADrawStyle::Single && item.FQACount != 1)
            continue;
        TQAPlacedRecord rec;
        // Skipped items keep their numbers: counts 1, 3, 1 under Single can give Records 1 and 3.
        rec.Record = int(i) + 1;
        rec.Group = item.FQACount > 1;
        rec.HasPassage = style == EQADrawStyle::Normal && item.PassageSize() > 0;
        Append(exam, rec, QAContentUpTo(item.FContent, item.FQACount));
    }
    return exam;
}

std::mt19937 QARunGenerator(const std::optional<std::uint32_t>& seed)
{
    if (seed)
        return std::mt19937(*seed);
    std::random_device device;
    return std::mt19937(device());
}
