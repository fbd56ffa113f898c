#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/interaction/MapCameraController.h"
#include "game/session/SpawnLocation.h"

namespace sortie {

// The page from which the player (re)enters the battle. Instant combat presses its own spawn button at once; the
// campaign shows the map and the mission's spawn locations instead.
class SpawnPanelController : public engine::Component {
public:
    static constexpr float kLocationZoom = 2000.0f;  // orthographic size when looking at a location
    static constexpr const char* kDefaultDescription = "Default Location";

    engine::Ref<engine::GameObject> spawnLocationItem_template;  // kept for the content
    std::vector<engine::Ref<SpawnLocation>> spawnLocations;
    engine::Ref<engine::Transform> listItemPanel;
    engine::Ref<MapCameraController> mapCamController;
    engine::Ref<engine::Button> btnSpawn;
    engine::Ref<engine::Text> txtDesc;
    std::string previousType;  // kept for the content

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A row asks to look at its location.
    void SelectButton_Click(SpawnLocation* location);
    // Sends the spawn button a submit event, as if the player had pressed it.
    void SubmitSpawn();

private:
    void SendToMap(const char* message, const engine::Value& arg = {}) const;
};

}  // namespace sortie
