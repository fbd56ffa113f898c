/*
 * Sets up a unit by broadcasting its fields as messages through its tree. Awake sends the first
 * round at once through LateStart and queues the later rounds by method name, so the name
 * registered below has to match.
 */
#include "game/ai/UnitMasterSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"

namespace sortie {

void UnitMasterSettings::Awake() {
    LateStart();
    for (float delay : kLateStarts)
        Invoke("LateStart", delay);
    collidersToIgnore.clear();
    // Built once, after the first broadcast; colliders added later are not in the list.
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(false))
        collidersToIgnore.emplace_back(c);
}

UnitMasterSettings* UnitMasterSettings::Find(const engine::GameObject* go) {
    return go != nullptr ? go->GetComponentInParent<UnitMasterSettings>(true) : nullptr;
}

void UnitMasterSettings::LateStart() {
    // Nobody has to answer: a tree without handlers of these is a plain unit.
    if (isAI) {
        BroadcastMessage("SetAIAircraft");
        BroadcastMessage("SetOwnerName", unitName);
    }
    if (isREMOTE) BroadcastMessage("SetObserverMode");
    // Reads the field afresh each round: a side changed at 3 s goes out again at 5 s.
    BroadcastMessage("SetSide", myTeamID);
}

}  // namespace sortie

using sortie::UnitMasterSettings;
SORTIE_REGISTER(UnitMasterSettings) {
    c.Field("unitName", &UnitMasterSettings::unitName);
    c.Field("isAI", &UnitMasterSettings::isAI);
    c.Field("isREMOTE", &UnitMasterSettings::isREMOTE);
    c.Field("myTeamID", &UnitMasterSettings::myTeamID);
    c.Method("SetSide", &UnitMasterSettings::SetSide);
    c.Method("LateStart", &UnitMasterSettings::LateStart);
}
