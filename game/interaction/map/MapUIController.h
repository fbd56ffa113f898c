#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace sortie {

class TranslateCamera;

// The tactical map's view: zoom limits, the player and main-target icons every frame, and every 4 s while shown
// the blips of the units, the spawn locations of the player's team and the mission's symbols.
class MapUIController : public engine::Component {
public:
    static constexpr float kRedrawPeriod = 4.0f;    // s
    static constexpr float kItemDepth = 500.0f;     // m below the map controller
    static inline float mapCameraOrthoSize = 0.0f;  // m, the current orthographic size, for the text scaling

    engine::Ref<TranslateCamera> translateCamera;
    engine::Ref<engine::Camera> mapCamera;
    engine::Ref<engine::GameObject> playerIcon;
    engine::Ref<engine::GameObject> mainTargetIcon;
    engine::Ref<engine::GameObject> mapSpawnLocationSymbol_template;
    engine::Ref<engine::GameObject> mapBlip_BLACK_Icon_template;
    engine::Ref<engine::GameObject> mapBlip_BLUE_Icon_template;
    engine::Ref<engine::GameObject> mapBlip_RED_Icon_template;
    engine::Ref<engine::Transform> tMapTextGroup;  // parent of everything drawn
    engine::Ref<engine::GameObject> mainTarget;    // nothing sets it
    engine::Ref<engine::GameObject> player;
    int maxZoomOut = 50000;  // m of orthographic size
    int maxZoomIn = 500;
    float translateSpeed = 2.0f;  // drag: screen fractions to orthographic sizes

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

    // Removes everything drawn and draws it again.
    void UpdateTextOnMap();

    // The blip template for a unit on `layer` seen by a player of `team` (blue friend, red foe, else black).
    engine::GameObject* BlipFor(int layer, int team) const;

private:
    void ClearDrawn();
    engine::GameObject* Draw(engine::GameObject* original, const engine::Vector3& at);
    void DrawText(engine::GameObject* original, const engine::Vector3& at, const std::string& text,
                  const engine::Color& color);
};

}  // namespace sortie
