/*
 * Sends a row's button press up the hierarchy as "SelectButton_Click" with the row's location;
 * SpawnPanelController registers that name and ignores a null location, so an unset one moves
 * nothing.
 */
#include "game/interaction/SpawnLocationItemController.h"

#include "engine/core/Register.h"

namespace sortie {

void SpawnLocationItemController::selectButton_click() {
    SendMessageUpwards("SelectButton_Click", spawnLocation.get(), engine::SendMessageOptions::RequireReceiver);
}

}  // namespace sortie

using sortie::SpawnLocationItemController;
SORTIE_REGISTER(SpawnLocationItemController) {
    c.Field("txtLocName", &SpawnLocationItemController::txtLocName);
    c.Field("spawnLocation", &SpawnLocationItemController::spawnLocation);
    c.Method("selectButton_click", &SpawnLocationItemController::selectButton_click);
}
