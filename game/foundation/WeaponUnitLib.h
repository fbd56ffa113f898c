#pragma once

#include <string>

namespace sortie {

// The store catalogue: every store that can hang under an aircraft, with its type, country and display name.
class WeaponUnitLib {
public:
    enum WeaponUnit : int {
        UNKNOWN = 0,
        AIM9M = 1,
        AIM7M = 2,
        MK82 = 3,
        AGM65D = 4,
        DT600Gal = 5,
        R73 = 6,
        R27R = 7,
        CFT1400L = 8,
        B13 = 9,
        FAB100 = 10,
        FAB250 = 11,
        FAB500 = 12,
        S13 = 13,
        R60M = 14,
        KH29L = 15,
        DT480Gal = 16,
        R40RD = 17,
        R40TD = 18,
        DT610Gal = 19,
        CFT800L = 20,
    };

    static constexpr int kUnitCount = 21;

    // Member name; a value outside the enum reads as its decimal digits.
    static std::string UnitMemberName(int unit);

    // Catalogue columns; a value without a row gives an empty string.
    static std::string GetUnitType(int unit);
    static std::string GetUnitCountry(int unit);
    static std::string GetUnitName(int unit);
};

}  // namespace sortie
