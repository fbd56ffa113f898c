#pragma once

// Declaration of the combat training's force-selection panels as far as the training uses them: the lists the two
// panels fill in the main menu and the training consumes. The front-end code completes this class (the panel's
// widgets, the loadout choice) in this file and its .cpp.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/foundation/PlayerUnitLib.h"

namespace sortie {

// One line of a panel: an aircraft type, how many of it, their loadout and the skill slider's value.
struct ForceSelectItem {
    PlayerUnitLib::Item itemCode = PlayerUnitLib::A10A;
    std::string Name;  // the item's display name
    int quantity = 1;
    std::string loadoutConfig;  // the store loadout as JSON text; empty: the type's own
    float skillLevel = 0.0f;    // the panel's skill slider, 0 to 5
};

struct ForceSelectList {
    std::vector<ForceSelectItem> items;
};

class ForceSelectPanelController : public engine::Component {
public:
    static constexpr const char* kFriendlyPanel = "Force Select Panel FRIENDLY";
    static constexpr const char* kEnemyPanel = "Force Select Panel ENEMY";
    static constexpr int kMaxItems = 51;           // a panel refuses more ("Too many!")
    static constexpr float kMaxSkillLevel = 5.0f;  // the skill slider's top
    static constexpr const char* kNeedBothSides = "Add at least one Friendly and one Enemy unit!";

    // The panels' lists by panel name; the combat training reads both and clears it.
    static inline std::map<std::string, ForceSelectList> forceSelectData;
};

}  // namespace sortie
