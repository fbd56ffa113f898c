/*
 * Converts between positions and whole sector indices, axis by axis, with sectorSize as the shared
 * scale.
 */
#include "game/network/SectorManager.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace sortie {

float SectorManager::sectorSize = 100.0f;

namespace {
float SectorOf(float position) {
    // Floor, not truncation: at 100 m, -30 falls in sector -1, so offsets stay non-negative apart
    // from rounding.
    const double q = std::floor(static_cast<double>(position) / SectorManager::sectorSize);
    // NaN would pass both comparisons below and reach an undefined integer cast.
    if (std::isnan(q)) return 0.0f;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Clamped before the cast, so infinities saturate too.
    const auto whole = static_cast<std::int32_t>(q < lo ? lo : q > hi ? hi : q);
    return static_cast<float>(whole);
}
}  // namespace

engine::Vector3 SectorManager::GetSectorCoords(const engine::Vector3& position) {
    return {SectorOf(position.x), SectorOf(position.y), SectorOf(position.z)};
}

engine::Vector3 SectorManager::GetSectorOrigin(const engine::Vector3& sector) {
    return sector * sectorSize;
}

engine::Vector3 SectorManager::GetSectorOriginFromPosition(engine::Vector3& sector, const engine::Vector3& position) {
    sector = GetSectorCoords(position);
    return GetSectorOrigin(sector);
}

}  // namespace sortie
