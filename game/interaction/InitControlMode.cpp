#include "game/interaction/InitControlMode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"

namespace sortie {

void InitControlMode::Awake() {
    // A copy of another client's aircraft leaves the local panel as it is.
    for (const engine::GameObject* at = gameObject(); at != nullptr; at = at->parentObject())
        if (at->GetComponent(kRemoteRelay) != nullptr) return;
    if (auto* manager = world().FindObjectOfType<BasicTouchControlManager>(true)) manager->SetControlMode(controlMode);
}

SORTIE_REGISTER(InitControlMode) {
    c.Field("controlMode", &InitControlMode::controlMode);
}

}  // namespace sortie
