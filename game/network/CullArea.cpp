#include "game/network/CullArea.h"

#include <array>
#include <cmath>

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace sortie {

namespace {
// Each level's finer cells between the coarser visits: the deepest level every other record, the whole area once
// in a round, so a unit far away is still heard every round.
constexpr std::array<int, 2> kOrder1 = {0, 1};
constexpr std::array<int, 4> kOrder2 = {0, 2, 1, 2};
constexpr std::array<int, 8> kOrder3 = {0, 3, 2, 3, 1, 3, 2, 3};

// The first group id of a level's cells: the whole area, then 4, 16 and 64 cells.
int LevelStart(int level) {
    int start = CullArea::kFirstGroup;
    for (int l = 0, cells = 1; l < level; ++l, cells *= 4)
        start += cells;
    return start;
}
}  // namespace

int CullArea::subdivisions() const {
    return engine::Mathf::Clamp(numberOfSubdivisions, 0, kMaxLevels);
}

int CullArea::groupCount() const {
    return LevelStart(subdivisions() + 1) - kFirstGroup;
}

std::span<const int> CullArea::OrderFor(int subdivisions) {
    switch (subdivisions) {
        case 1:
            return kOrder1;
        case 2:
            return kOrder2;
        case 3:
            return kOrder3;
        default:
            return {};
    }
}

void CullArea::Rebuild() {
    centre_ = transform()->position();
    size_ = transform()->lossyScale();
    rebuildRequested = false;
}

std::vector<std::uint8_t> CullArea::GetActiveCells(const engine::Vector3& position) {
    Rebuild();
    std::vector<std::uint8_t> cells;
    if (!(size_.x > 0.0f) || !(size_.z > 0.0f)) return cells;
    // Fractions of the area from its south-west corner; NaN fails both tests and counts as outside.
    const double u = (double{position.x} - centre_.x) / size_.x + 0.5;
    const double v = (double{position.z} - centre_.z) / size_.z + 0.5;
    if (!(u >= 0.0 && u < 1.0 && v >= 0.0 && v < 1.0)) return cells;
    const int levels = subdivisions();
    cells.reserve(static_cast<std::size_t>(levels) + 1);
    cells.push_back(static_cast<std::uint8_t>(kFirstGroup));
    for (int level = 1, n = 2; level <= levels; ++level, n *= 2) {
        const int column = std::min(static_cast<int>(u * n), n - 1);
        const int row = std::min(static_cast<int>(v * n), n - 1);
        cells.push_back(static_cast<std::uint8_t>(LevelStart(level) + row * n + column));
    }
    return cells;
}

}  // namespace sortie

using sortie::CullArea;
SORTIE_REGISTER(CullArea) {
    c.Field("numberOfSubdivisions", &CullArea::numberOfSubdivisions);
}
