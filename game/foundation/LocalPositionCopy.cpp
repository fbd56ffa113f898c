#include "game/foundation/LocalPositionCopy.h"

#include "engine/core/Register.h"

namespace sortie {

void LocalPositionCopy::Update() {
    if (tSource && tDest) tDest->SetLocalPosition(tSource->localPosition());
}

}  // namespace sortie

using sortie::LocalPositionCopy;
SORTIE_REGISTER(LocalPositionCopy) {
    c.Field("tSource", &LocalPositionCopy::tSource);
    c.Field("tDest", &LocalPositionCopy::tDest);
}
