/*
 * Chooses between two ways into the battle each time the page is enabled, by
 * MainGamePlay::gameMode. Instant combat submits the spawn button, at once or through a timer;
 * other modes open the map, empty the row list and gather the scene's spawn locations. A row's
 * SelectButton_Click then steers the map, which is driven by messages throughout. OnDisable ends
 * either way.
 */
#include "game/interaction/SpawnPanelController.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

void SpawnPanelController::Awake() {
    if (txtDesc) txtDesc->text = kDefaultDescription;
}

void SpawnPanelController::OnEnable() {
    if (MainGamePlay::gameMode == MainGamePlay::GameMode::InstantCombat) {
        // No choice to make: act as if the player had pressed the spawn button. A button that is not up yet is
        // pressed on the first timer pass instead.
        if (btnSpawn && btnSpawn->gameObject()->activeInHierarchy())
            SubmitSpawn();
        else
            Invoke("SubmitSpawn", 0.0f);
        // Leaves the map, the rows and spawnLocations untouched in instant combat.
        return;
    }
    SendToMap("EnableMap");
    if (listItemPanel) {
        // Copied first: destroying may change the child list.
        const std::vector<engine::Transform*> rows = listItemPanel->children();
        for (engine::Transform* row : rows)
            engine::Object::Destroy(row->gameObject());
    }
    // Rebuilt on each opening, so locations from an earlier one do not pile up.
    spawnLocations.clear();
    for (SpawnLocation* location : world().FindObjectsOfType<SpawnLocation>())
        spawnLocations.emplace_back(location);
    if (btnSpawn) btnSpawn->gameObject()->SetActive(false);
}

void SpawnPanelController::OnDisable() {
    // A submit still waiting on its timer would otherwise press the button after the page has
    // closed.
    CancelInvoke("SubmitSpawn");
    // Also sent after instant combat, which never opened the map; DisableMap sets fixed states, so
    // repeating it is harmless.
    SendToMap("DisableMap");
}

void SpawnPanelController::SubmitSpawn() {
    if (!btnSpawn) return;
    // Calls the button's submit handlers directly; the event lives only for the length of each
    // call.
    engine::ExecuteEvents::Execute<engine::ISubmitHandler>(btnSpawn->gameObject(), [](engine::ISubmitHandler& h) {
        engine::BaseEventData e;
        h.OnSubmit(e);
    });
}

void SpawnPanelController::SelectButton_Click(SpawnLocation* location) {
    if (location == nullptr) return;
    const engine::Vector3 at = location->transform()->position();
    // World x and z become the vector's x and y: (1200, 50, -300) is sent as (1200, -300), since
    // the map keeps its own height.
    SendToMap("JumpToLocation", engine::Vector2(at.x, at.z));
    // Passed on as it is, without the autoZoomFactor that the map applies to its own zooms.
    SendToMap("setCameraOrthoZoomSize", kLocationZoom);
    if (txtDesc) txtDesc->text = location->locationName;
}

void SpawnPanelController::SendToMap(const char* message, const engine::Value& arg) const {
    // The map's own operations: its object must answer them.
    if (mapCamController) mapCamController->SendMessage(message, arg, engine::SendMessageOptions::RequireReceiver);
}

}  // namespace sortie

using sortie::SpawnPanelController;
SORTIE_REGISTER(SpawnPanelController) {
    c.Field("spawnLocationItem_template", &SpawnPanelController::spawnLocationItem_template);
    c.Field("spawnLocations", &SpawnPanelController::spawnLocations);
    c.Field("listItemPanel", &SpawnPanelController::listItemPanel);
    c.Field("mapCamController", &SpawnPanelController::mapCamController);
    c.Field("btnSpawn", &SpawnPanelController::btnSpawn);
    c.Field("txtDesc", &SpawnPanelController::txtDesc);
    c.Field("previousType", &SpawnPanelController::previousType);
    c.Method("SelectButton_Click", &SpawnPanelController::SelectButton_Click);
    // Registered because OnEnable invokes it, and OnDisable cancels it, by this name.
    c.Method("SubmitSpawn", &SpawnPanelController::SubmitSpawn);
}
