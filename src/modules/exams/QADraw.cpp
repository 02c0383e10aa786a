#include "modules/exams/QADraw.h"

#include "modules/exams/QAContent.h"

#include <algorithm>
#include <climits>

int QALibraryTotal(std::span<const int> counts)
{
    qint64 total = 0;
    for (const int c : counts)
        total = std::min<qint64>(total + std::max(c, 0), INT_MAX);
    return int(total);
}

TQADraw DrawQARecords(std::span<const int> counts, int wanted, EQADrawStyle style, std::mt19937& rng)
{
    TQADraw draw;
    draw.Wanted = std::clamp(wanted, 0, QALibraryTotal(counts));
    // The records that may still be taken. As the questions missing only shrink, a record that
    // no longer fits never fits again and leaves the set for good.
    std::vector<int> open;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int c = counts[i];
        if (c > 0 && (style == EQADrawStyle::Normal || c == 1))
            open.push_back(int(i) + 1);
    }
    const auto countOf = [&](int rec) { return counts[std::size_t(rec) - 1]; };
    int largest = 0;
    for (const int rec : open)
        largest = std::max(largest, countOf(rec));
    while (draw.Placed < draw.Wanted && int(draw.Records.size()) < QAMaxDrawnRecords) {
        const int missing = draw.Wanted - draw.Placed;
        if (largest > missing) {
            std::erase_if(open, [&](int rec) { return countOf(rec) > missing; });
            largest = 0;
            for (const int rec : open)
                largest = std::max(largest, countOf(rec));
        }
        if (open.empty())
            break;
        std::uniform_int_distribution<std::size_t> pick(0, open.size() - 1);
        const std::size_t at = pick(rng);
        const int rec = open[at];
        open[at] = open.back();
        open.pop_back();
        draw.Records.push_back(rec);
        draw.Placed += countOf(rec);
    }
    return draw;
}

TQAContentPart QAContentUpTo(QStringView content, int limit)
{
    TQAContentPart part;
    if (limit <= 0)
        return part;
    // Written again in the one form, so that parts joined into a run count what each counted.
    std::vector<TQAEntry> entries = ReadQAContent(content);
    if (entries.size() > std::size_t(limit))
        entries.resize(std::size_t(limit));
    part.Text = WriteQAContent(entries);
    part.Count = int(entries.size());
    return part;
}
