/*
 * Polls a request flag every frame and, when it is set, runs the shared SnapDown against the same
 * layers that SnapOnTerrain uses; calling SnapOn directly snaps at once and leaves the flag alone.
 */
#include "game/foundation/SnapOnTerrainSimple.h"

#include "engine/core/Register.h"
#include "game/foundation/SnapOnSimple.h"
#include "game/foundation/SnapOnTerrain.h"

namespace sortie {

void SnapOnTerrainSimple::Update() {
    if (!execute) return;
    execute = false;
    SnapOn();
}

void SnapOnTerrainSimple::SnapOn() {
    SnapDown(*this, SnapOnTerrain::kSnapLayers);
}

}  // namespace sortie

using sortie::SnapOnTerrainSimple;
SORTIE_REGISTER(SnapOnTerrainSimple) {
    c.Field("execute", &SnapOnTerrainSimple::execute);
    c.Method("SnapOn", &SnapOnTerrainSimple::SnapOn);
}
