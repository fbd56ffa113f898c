#include "game/interaction/InitControlMode.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"

namespace sortie {

void InitControlMode::Awake() {
    if (auto* manager = world().FindObjectOfType<BasicTouchControlManager>(true)) manager->SetControlMode(controlMode);
}

SORTIE_REGISTER(InitControlMode) {
    c.Field("controlMode", &InitControlMode::controlMode);
}

}  // namespace sortie
