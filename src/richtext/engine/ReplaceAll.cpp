#include "richtext/engine/ReplaceAll.h"

#include "richtext/engine/EditorProcessor.h"

int ReplaceEachFound(TEditorProcessor& e, const QString& AText, int FFormat, const QString& ARepText,
    bool HasRepFormat, TEditorFindOptions FOptions, const std::function<void()>& Replace)
{
    if (AText.isEmpty() && !HasRepFormat)
        return 0;
    int count = 0;
    // Each search goes on after the last replacement, so a replacement that matches again (or a
    // run whose format maps to itself) is never found twice, and the search never wraps back.
    std::int32_t from = -1;
    for (;;) {
        std::int32_t at = -1;
        if (!AText.isEmpty()) {
            at = e.Find(from, AText, FFormat, FOptions, true);
        } else {
            QString run;
            at = e.FindFormat(from < 0 ? -1 : from, std::uint8_t(FFormat), true, run);
        }
        if (at < 0 || (from >= 0 && at < from) || !e.eiSelecting())
            break;
        const std::uint32_t runLength = e.SelectionHigh() - e.SelectionLow();
        Replace();
        ++count;
        const std::uint32_t replaced = ARepText.isEmpty() ? (HasRepFormat ? runLength : 0) : std::uint32_t(ARepText.size());
        from = at + std::int32_t(replaced);
        if (std::uint32_t(from) >= e.TextLength())
            break;
    }
    return count;
}
