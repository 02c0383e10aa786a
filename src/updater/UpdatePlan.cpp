#include "updater/UpdatePlan.h"

#include <algorithm>

const QString LearningProgramName = QStringLiteral("KYVARNEL");

Result<std::vector<TUnpackStep>> PlanUpdate(const std::vector<TZipEntry>& entries, EUnpackFolders folders,
    const TUnpackLimits& limits)
{
    // The shared rule reads "\" as a folder delimiter; in an update it is refused outright, as a
    // name made on another system that would land elsewhere than it says.
    for (int i = 0; i < int(entries.size()); ++i) {
        if (entries[std::size_t(i)].Name.contains(u'\\'))
            return TError { TReadError::Refused, i, QStringLiteral("%1: a backslash in the name").arg(entries[std::size_t(i)].Name) };
    }
    Result<std::vector<TUnpackStep>> plan = PlanUnpack(entries, folders, limits);
    if (!plan)
        return plan;
    std::vector<TUnpackStep> steps = std::move(plan.value());
    if (std::none_of(steps.begin(), steps.end(), [](const TUnpackStep& s) { return !s.Folder; }))
        return TError { TReadError::Refused, 0, QStringLiteral("an archive without files") };
    std::stable_partition(steps.begin(), steps.end(), [](const TUnpackStep& s) { return s.Path != LearningProgramName; });
    return steps;
}
