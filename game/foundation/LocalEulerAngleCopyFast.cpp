#include "game/foundation/LocalEulerAngleCopyFast.h"

#include "engine/core/Register.h"

namespace sortie {

void LocalEulerAngleCopyFast::Update() {
    if (tSource && tDest) tDest->SetLocalEulerAngles(tSource->localEulerAngles());
}

}  // namespace sortie

using sortie::LocalEulerAngleCopyFast;
SORTIE_REGISTER(LocalEulerAngleCopyFast) {
    c.Field("tSource", &LocalEulerAngleCopyFast::tSource);
    c.Field("tDest", &LocalEulerAngleCopyFast::tDest);
}
