/*
 * Answers questions about a unit from constant tables indexed by enum value. NameOf turns a value
 * into its member name and RowOf finds its catalogue row; the public getters are thin layers over
 * these two. Content names are the member name plus a suffix, so they do not depend on the display
 * name. AmorDamageCheck stands apart and uses only the unit kind.
 */
#include "game/foundation/PlayerUnitLib.h"

#include <array>
#include <charconv>
#include <string_view>

namespace sortie {

namespace {

// Position must equal the Item value, here and in kUnits. The fixed size rejects an extra entry,
// but a forgotten one would compile and leave an empty name at the end.
constexpr std::array<std::string_view, PlayerUnitLib::kItemCount> kItemNames = {
    "A10A",
    "F15C",
    "F18C",
    "KC135",
    "MIG29A",
    "SU25K",
    "F16C",
    "MIG25PD",
    "MIG23MLD",
    "AI_TANK_GROUP_M2_US",
    "AI_TANK_GROUP_M1_US",
    "AI_TANK_GROUP_T72_IRAQ",
    "AI_TANK_GROUP_BMP2_IRAQ",
};

// In ItemType order; GetItemType reads it through the row's kind.
constexpr std::array<std::string_view, 13> kTypeNames = {
    "AIR",   "GND",     "NAVAL",   "AMOR0",   "AMOR1",   "AMOR2",    "AMOR3",
    "AMOR4", "BOMBER1", "BOMBER2", "BOMBER3", "BOMBER4", "BUILDING",
};

// In ItemClass order. The rows hold their class as text of their own, so a renamed class has to be
// changed in both places.
constexpr std::array<std::string_view, 8> kClassNames = {
    "ALL", "ATTACKER", "FIGHTER", "TANKER", "AWACS", "BOMBER", "ATTACK_HELI", "RESCUE_HELI",
};

// One catalogue row; the team is kept as text, as the table stores it. The tank groups only need their names.
struct UnitRow {
    // Shown to people, and may differ from the member name: F18C is displayed as "F/A-18C".
    std::string_view displayName;
    std::string_view team;
    PlayerUnitLib::ItemType kind;
    std::string_view country;
    std::string_view itemClass;
};

using PU = PlayerUnitLib;

// Indexed by Item value.
constexpr std::array<UnitRow, PU::kItemCount> kUnits = {{
    {"A-10A", "1", PU::AIR, "USA", "ATTACKER"},        // A10A
    {"F-15C", "1", PU::AIR, "USA", "FIGHTER"},         // F15C
    {"F/A-18C", "1", PU::AIR, "USA", "FIGHTER"},       // F18C
    {"KC-135", "1", PU::AIR, "USA", "TANKER"},         // KC135
    {"MIG-29A", "2", PU::AIR, "SOVIET", "FIGHTER"},    // MIG29A
    {"SU-25K", "2", PU::AIR, "SOVIET", "ATTACKER"},    // SU25K
    {"F-16C", "1", PU::AIR, "USA", "FIGHTER"},         // F16C
    {"MIG-25PD", "2", PU::AIR, "SOVIET", "FIGHTER"},   // MIG25PD
    {"MIG-23MLD", "2", PU::AIR, "SOVIET", "FIGHTER"},  // MIG23MLD
    {"", "", PU::GND, "", ""},                         // AI_TANK_GROUP_M2_US
    {"", "", PU::GND, "", ""},                         // AI_TANK_GROUP_M1_US
    {"", "", PU::GND, "", ""},                         // AI_TANK_GROUP_T72_IRAQ
    {"", "", PU::GND, "", ""},                         // AI_TANK_GROUP_BMP2_IRAQ
}};

// Bounds are checked on the signed value before the cast, so -1 gives "-1" instead of a huge
// index.
template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int value) {
    if (value >= 0 && value < static_cast<int>(N)) return std::string(names[static_cast<std::size_t>(value)]);
    return std::to_string(value);
}

// Null for a value outside the table; each getter turns that into its own empty result.
const UnitRow* RowOf(int item) {
    if (item < 0 || item >= PU::kItemCount) return nullptr;
    return &kUnits[static_cast<std::size_t>(item)];
}

}  // namespace

std::string PlayerUnitLib::ItemMemberName(int item) {
    return NameOf(kItemNames, item);
}

std::string PlayerUnitLib::ItemTypeName(int type) {
    return NameOf(kTypeNames, type);
}

std::string PlayerUnitLib::ItemClassName(int itemClass) {
    return NameOf(kClassNames, itemClass);
}

std::string PlayerUnitLib::GetItemName(int item) {
    const UnitRow* row = RowOf(item);
    return row ? std::string(row->displayName) : std::string();
}

// MIG29A holds "2" and gives 2. A tank group's empty text fails to parse and gives 0, the same
// answer as a value without a row.
int PlayerUnitLib::GetPlayerTeamID(int item) {
    const UnitRow* row = RowOf(item);
    if (!row) return 0;
    int team = 0;
    const char* first = row->team.data();
    const char* last = first + row->team.size();
    auto [end, error] = std::from_chars(first, last, team);
    // The whole text must be digits; a number followed by other characters counts as no team.
    return error == std::errc() && end == last ? team : 0;
}

// Tank groups do answer here, with "GND", although their other columns are empty.
std::string PlayerUnitLib::GetItemType(int item) {
    const UnitRow* row = RowOf(item);
    return row ? ItemTypeName(row->kind) : std::string();
}

std::string PlayerUnitLib::GetPlayerCountry(int item) {
    const UnitRow* row = RowOf(item);
    return row ? std::string(row->country) : std::string();
}

std::string PlayerUnitLib::GetItemClass(int item) {
    const UnitRow* row = RowOf(item);
    return row ? std::string(row->itemClass) : std::string();
}

// A10A gives "A10A_lobby". The item is not checked, so 20 gives "20_lobby"; the two network names
// behave alike.
std::string PlayerUnitLib::GetLobbyTemplateName(int item) {
    return ItemMemberName(item) + "_lobby";
}

std::string PlayerUnitLib::GetPlayerNetworkName(int item) {
    return ItemMemberName(item) + "_player_network";
}

std::string PlayerUnitLib::GetAINetworkName(int item) {
    return ItemMemberName(item) + "_AI_network";
}

// Each armoured kind has a least damage that counts, and the limit itself is enough: for AMOR0 a
// hit of 100 passes and one of 99 does not. Hits are judged singly, with no sum kept.
bool PlayerUnitLib::AmorDamageCheck(float damage, int unitType) {
    float threshold = 0.0f;
    switch (unitType) {
        case NAVAL:
        case AMOR3:
            threshold = 500.0f;
            break;
        case AMOR0:
        case AMOR1:
            threshold = 100.0f;
            break;
        case AMOR2:
        case BUILDING:
            threshold = 250.0f;
            break;
        case AMOR4:
            threshold = 1000.0f;
            break;
        default:
            // AIR, GND, the four BOMBER kinds and any value outside the enum end here, whatever
            // the damage, zero included.
            return true;  // unarmoured kinds take every hit
    }
    // Written as "not below" so that a NaN damage passes.
    return !(damage < threshold);
}

}  // namespace sortie
