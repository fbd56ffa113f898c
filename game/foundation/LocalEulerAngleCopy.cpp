#include "game/foundation/LocalEulerAngleCopy.h"

#include "engine/core/Register.h"

namespace sortie {

void LocalEulerAngleCopy::OnEnable() {
    InvokeRepeating("CopyAngles", update_rate, update_rate);
}

void LocalEulerAngleCopy::OnDisable() {
    CancelInvoke("CopyAngles");
}

void LocalEulerAngleCopy::CopyAngles() {
    if (tSource && tDest) tDest->SetLocalEulerAngles(tSource->localEulerAngles());
}

}  // namespace sortie

using sortie::LocalEulerAngleCopy;
SORTIE_REGISTER(LocalEulerAngleCopy) {
    c.Field("tSource", &LocalEulerAngleCopy::tSource);
    c.Field("tDest", &LocalEulerAngleCopy::tDest);
    c.Field("update_rate", &LocalEulerAngleCopy::update_rate);
    c.Method("CopyAngles", &LocalEulerAngleCopy::CopyAngles);
}
