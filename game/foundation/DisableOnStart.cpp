#include "game/foundation/DisableOnStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"

namespace sortie {

void DisableOnStart::SwitchOff() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void DisableOnStart::Awake() {
    if (useAwake) SwitchOff();
}

void DisableOnStart::Start() {
    if (!useAwake) SwitchOff();
}

}  // namespace sortie

using sortie::DisableOnStart;
SORTIE_REGISTER(DisableOnStart) {
    c.Field("useAwake", &DisableOnStart::useAwake);
}
