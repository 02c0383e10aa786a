/*
 * Keeps one optional object kind for each of the 256 style bytes, filled by registration and
 * looked up by style. Lookups return pointers into that table, so registering a style again
 * changes what an earlier pointer shows.
 */
#include "scene/model/ObjectKinds.h"

#include <array>
#include <optional>

namespace {

std::array<std::optional<TObjectKind>, 256>& registry()
{
    static std::array<std::optional<TObjectKind>, 256> kinds;
    return kinds;
}

} // namespace

void RegisterCoreObjectKinds();

void RegisterObjectKind(TObjectKind Kind) { registry()[Kind.Style] = std::move(Kind); }

const TObjectKind* ObjectKindOf(std::uint8_t Style)
{
    // Runs the core registration once, at the first lookup.
    static const bool core = (RegisterCoreObjectKinds(), true);
    (void)core;
    const auto& kind = registry()[Style];
    return kind ? &*kind : nullptr;
}

bool IsDrawingStyle(std::uint8_t Style)
{
    switch (Style) {
    case 1: case 2: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 20: case 21:
    case 22: case 25: case 26: case 27: case 33: case 41: case 44: case 61:
        return true;
    default:
        return false;
    }
}
