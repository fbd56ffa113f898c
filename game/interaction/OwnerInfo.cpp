#include "game/interaction/OwnerInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/Format.h"
#include "game/ai/UnitMasterSettings.h"

namespace sortie {

void OwnerInfo::Awake() {
    // Units of one type made at different times get different names.
    gameObject()->name += engine::Format::Number(engine::Time::time());
    // Remote copies are marked by their unit settings; a body anywhere above that is not the player's own aircraft
    // belongs to an AI unit.
    for (const engine::GameObject* go = gameObject(); go != nullptr; go = go->parentObject()) {
        const auto* unit = go->GetComponent<UnitMasterSettings>();
        if (unit != nullptr && unit->isREMOTE) {
            isRemote = true;
            break;
        }
    }
    if (!isRemote) {
        for (const engine::GameObject* go = gameObject(); go != nullptr; go = go->parentObject()) {
            if (go->GetComponent<engine::Rigidbody>() != nullptr && !go->CompareTag("Player")) {
                isAI = true;
                break;
            }
        }
    }
    if (!isRemote && !isAI) {
        // The player's own aircraft: not on the map, not spectated, no label name.
        appearOnMap = false;
        allowSpectate = false;
        showName = false;
    }
}

}  // namespace sortie

using sortie::OwnerInfo;
SORTIE_REGISTER(OwnerInfo) {
    c.Field("myTeamId", &OwnerInfo::myTeamId);
    c.Field("ownerName", &OwnerInfo::ownerName);
    c.Field("appearOnMap", &OwnerInfo::appearOnMap);
    c.Field("allowSpectate", &OwnerInfo::allowSpectate);
    c.Field("showHealthPercent", &OwnerInfo::showHealthPercent);
    c.Field("spectateDistance_scale", &OwnerInfo::spectateDistance_scale);
    c.Field("showName", &OwnerInfo::showName);
    c.Field("isTargetable", &OwnerInfo::isTargetable);
    c.Method("SetSide", &OwnerInfo::SetSide);
    c.Method("SetOwnerName", &OwnerInfo::SetOwnerName);
    c.Method("Explode", &OwnerInfo::Explode);
}
