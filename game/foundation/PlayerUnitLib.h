#pragma once

#include <string>

namespace sortie {

// The unit catalogue: flyable aircraft and AI tank groups with their display names, sides, kinds and classes, and
// the content names built from them. Read-only tables; every lookup takes the member as an int.
class PlayerUnitLib {
public:
    // Unscoped so that callers holding an int (session settings, preference keys) pass it straight in.
    enum Item : int {
        A10A = 0,
        F15C = 1,
        F18C = 2,
        KC135 = 3,
        MIG29A = 4,
        SU25K = 5,
        F16C = 6,
        MIG25PD = 7,
        MIG23MLD = 8,
        AI_TANK_GROUP_M2_US = 9,
        AI_TANK_GROUP_M1_US = 10,
        AI_TANK_GROUP_T72_IRAQ = 11,
        AI_TANK_GROUP_BMP2_IRAQ = 12,
    };

    // Kind of a destructible unit, for armour and scoring.
    enum ItemType : int {
        AIR = 0,
        GND = 1,
        NAVAL = 2,
        AMOR0 = 3,
        AMOR1 = 4,
        AMOR2 = 5,
        AMOR3 = 6,
        AMOR4 = 7,
        BOMBER1 = 8,
        BOMBER2 = 9,
        BOMBER3 = 10,
        BOMBER4 = 11,
        BUILDING = 12,
    };

    // ALL is what a spawn location uses to accept any class.
    enum ItemClass : int {
        ALL = 0,
        ATTACKER = 1,
        FIGHTER = 2,
        TANKER = 3,
        AWACS = 4,
        BOMBER = 5,
        ATTACK_HELI = 6,
        RESCUE_HELI = 7,
    };

    static constexpr int kItemCount = 13;

    // Member names, the stems of content names. A value outside the enum reads as its decimal digits, the way an
    // undefined enum value prints; the lookups below then find no row.
    static std::string ItemMemberName(int item);
    static std::string ItemTypeName(int type);
    static std::string ItemClassName(int itemClass);

    // Catalogue columns. A value without a row gives an empty string (team 0).
    static std::string GetItemName(int item);
    static int GetPlayerTeamID(int item);
    static std::string GetItemType(int item);
    static std::string GetPlayerCountry(int item);
    static std::string GetItemClass(int item);

    static std::string GetLobbyTemplateName(int item);  // the menu's display model
    static std::string GetPlayerNetworkName(int item);  // the player's network object
    static std::string GetAINetworkName(int item);      // an AI unit's network object

    // True when a hit of `damage` can hurt a unit of kind `unitType`. A NaN damage passes.
    static bool AmorDamageCheck(float damage, int unitType);
};

}  // namespace sortie
