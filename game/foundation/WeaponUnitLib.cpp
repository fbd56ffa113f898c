/*
 * Answers catalogue questions about a store number from one constant table. The public lookups go
 * through RowOf, which turns the number into a row or null, and they return a fresh string copied
 * from one column. For example 3 has the display name "MK-82", while 21 has no row.
 */
#include "game/foundation/WeaponUnitLib.h"

#include <array>
#include <string_view>

namespace sortie {

namespace {

// One catalogue line of views on string literals. Rows are found by position, so a new store needs
// its enum value, a larger kUnitCount and a row at the same index; a forgotten row at the end
// would still compile and read as empty strings.
struct StoreRow {
    std::string_view member;
    std::string_view type;
    std::string_view country;
    std::string_view displayName;
};

// Indexed by WeaponUnit value.
constexpr std::array<StoreRow, WeaponUnitLib::kUnitCount> kStores = {{
    {"UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"}, {"AIM9M", "HEATSEEK", "US", "AIM-9M"},
    {"AIM7M", "RADAR", "US", "AIM-7M"},           {"MK82", "DBOMB", "US", "MK-82"},
    {"AGM65D", "AGMIS", "US", "AGM-65D"},         {"DT600Gal", "DROPTANK", "US", "600Gals"},
    {"R73", "HEATSEEK", "SOVIET", "R-73"},        {"R27R", "RADAR", "SOVIET", "R-27R"},
    {"CFT1400L", "FUELTANK", "SOVIET", "1400L"},  {"B13", "ROCKETPOD", "SOVIET", "B-13"},
    {"FAB100", "DBOMB", "SOVIET", "FAB-100"},     {"FAB250", "DBOMB", "SOVIET", "FAB-250"},
    {"FAB500", "DBOMB", "SOVIET", "FAB-500"},     {"S13", "UNGUIDEROCKET", "SOVIET", "S-13"},
    {"R60M", "HEATSEEK", "SOVIET", "R-60M"},      {"KH29L", "AGMIS", "SOVIET", "KH-29L"},
    {"DT480Gal", "DROPTANK", "US", "480Gals"},    {"R40RD", "RADAR", "SOVIET", "R-40RD"},
    {"R40TD", "HEATSEEK", "SOVIET", "R-40TD"},    {"DT610Gal", "DROPTANK", "US", "610Gals"},
    {"CFT800L", "FUELTANK", "SOVIET", "800L"},
}};

// Checks both ends because callers pass a plain int that need not be an enum value.
const StoreRow* RowOf(int unit) {
    if (unit < 0 || unit >= WeaponUnitLib::kUnitCount) return nullptr;
    return &kStores[static_cast<std::size_t>(unit)];
}

}  // namespace

std::string WeaponUnitLib::UnitMemberName(int unit) {
    const StoreRow* row = RowOf(unit);
    return row ? std::string(row->member) : std::to_string(unit);
}

std::string WeaponUnitLib::GetUnitType(int unit) {
    const StoreRow* row = RowOf(unit);
    return row ? std::string(row->type) : std::string();
}

std::string WeaponUnitLib::GetUnitCountry(int unit) {
    const StoreRow* row = RowOf(unit);
    return row ? std::string(row->country) : std::string();
}

std::string WeaponUnitLib::GetUnitName(int unit) {
    const StoreRow* row = RowOf(unit);
    return row ? std::string(row->displayName) : std::string();
}

}  // namespace sortie
