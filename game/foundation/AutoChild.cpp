/*
 * Moves its object under another parent once, in Awake, and does nothing without a target.
 */
#include "game/foundation/AutoChild.h"

#include "engine/core/Register.h"

namespace sortie {

void AutoChild::Awake() {
    if (!targetParent) return;
    engine::Transform* t = transform();
    t->SetParent(targetParent, true);
    // Local values are relative to the parent, so zeroing must follow SetParent to line up with
    // the new one.
    if (zeroEulerAngles) t->SetLocalEulerAngles(engine::Vector3::zero());
    if (zeroLocalPos) t->SetLocalPosition(engine::Vector3::zero());
}

}  // namespace sortie

using sortie::AutoChild;
SORTIE_REGISTER(AutoChild) {
    c.Field("targetParent", &AutoChild::targetParent);
    c.Field("zeroEulerAngles", &AutoChild::zeroEulerAngles);
    c.Field("zeroLocalPos", &AutoChild::zeroLocalPos);
}
