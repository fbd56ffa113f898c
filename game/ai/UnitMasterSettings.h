#pragma once

// The marker on the root of every unit (player aircraft, AI aircraft and vehicles, ships, remote copies): whether
// the AI drives it, whether it is a visual copy of a unit simulated elsewhere, and its team. It tells its tree by a
// set-up broadcast at creation and again 2.5, 5, 10 and 15 s later, so that parts that appear late hear it too;
// other components find it upward from themselves (Find) and read the fields directly.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace sortie {

class UnitMasterSettings : public engine::Component {
public:
    static constexpr float kLateStarts[] = {2.5f, 5.0f, 10.0f, 15.0f};  // s after creation

    std::string unitName;   // display name; the AI unit's owner name and the name in kill notices
    bool isAI = false;      // the AI drives the unit
    bool isREMOTE = false;  // a visual copy of a unit simulated by another peer
    int myTeamID = 0;       // the side; only "SetSide" changes it after creation
    std::vector<engine::Ref<engine::Collider>> collidersToIgnore;  // the unit's colliders active at creation

    void Awake() override;

    // The marker of the unit an object belongs to: the nearest one on the object or above it, active or not.
    static UnitMasterSettings* Find(const engine::GameObject* go);

    void SetSide(int side) { myTeamID = side; }
    // The set-up broadcast; also the one-shot timer of the late starts and a message a spawn point may send.
    void LateStart();
};

}  // namespace sortie
