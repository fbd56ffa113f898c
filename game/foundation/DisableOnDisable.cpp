/*
 * Passes its own enable and disable on to the targets; without isReEnableWhenEnable, they stay off
 * until something else turns them on.
 */
#include "game/foundation/DisableOnDisable.h"

#include "engine/core/Register.h"
#include "game/foundation/EnableOnEnable.h"

namespace sortie {

void DisableOnDisable::OnEnable() {
    if (isReEnableWhenEnable) SetAllActive(targets, true);
}

void DisableOnDisable::OnDisable() {
    SetAllActive(targets, false);
}

}  // namespace sortie

using sortie::DisableOnDisable;
SORTIE_REGISTER(DisableOnDisable) {
    c.Field("targets", &DisableOnDisable::targets);
    c.Field("isReEnableWhenEnable", &DisableOnDisable::isReEnableWhenEnable);
}
