/*
 * Rescales its object every frame from the orthographic size that MapUIController publishes.
 */
#include "game/interaction/map/MapTextItemController.h"

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "game/interaction/map/MapUIController.h"

namespace sortie {

void MapTextItemController::Awake() {
    orgScale = transform()->localScale();
}

void MapTextItemController::Update() {
    // 0.04 at an orthographic size of 5000 gives 200.
    const float size = textSize * MapUIController::mapCameraOrthoSize;
    // The height is size alone; only x and z keep their original factors.
    transform()->SetLocalScale({size * orgScale.x, size, size * orgScale.z});
}

}  // namespace sortie

using sortie::MapTextItemController;
SORTIE_REGISTER(MapTextItemController) {
    c.Field("textSize", &MapTextItemController::textSize);
}
