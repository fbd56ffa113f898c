/*
 * The mirror of DisableOnDisable: enabling turns the targets off, and disabling restores them only
 * with isReEnableWhenDisable, including any that were off beforehand.
 */
#include "game/foundation/DisableOnEnable.h"

#include "engine/core/Register.h"
#include "game/foundation/EnableOnEnable.h"

namespace sortie {

void DisableOnEnable::OnEnable() {
    SetAllActive(targets, false);
}

void DisableOnEnable::OnDisable() {
    if (isReEnableWhenDisable) SetAllActive(targets, true);
}

}  // namespace sortie

using sortie::DisableOnEnable;
SORTIE_REGISTER(DisableOnEnable) {
    c.Field("targets", &DisableOnEnable::targets);
    c.Field("isReEnableWhenDisable", &DisableOnEnable::isReEnableWhenDisable);
}
