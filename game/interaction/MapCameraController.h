#pragma once

// The tactical map's camera: shows and hides the map (its camera, light, drag and view, with the sun and moon off
// while it shows), glides it to a point or to the player, and zooms it. The spawn panel reaches it by the
// messages "EnableMap", "DisableMap", "JumpToLocation" (a Vector2 of world x and z) and "setCameraOrthoZoomSize"
// (a float) on its object.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace sortie {

class MapUIController;
class PinchZoom;
class TranslateCamera;

class MapCameraController : public engine::Component {
public:
    static inline float mapLightIntensity = 1.5f;
    static constexpr float kPlayerZoom = 60000.0f;  // m of orthographic size, times autoZoomFactor
    static constexpr float kTankZoom = 1000.0f;
    static constexpr float kNavalZoom = 7500.0f;
    static constexpr float kBattleZoom = 30000.0f;
    static constexpr float kWorldZoom = 180000.0f;

    engine::Ref<PinchZoom> pinchZoom;
    engine::Ref<TranslateCamera> translateCamera;
    engine::Ref<MapUIController> mapUIController;
    engine::Ref<engine::Light> sunLight, moonLight, myLight;
    engine::Ref<engine::Camera> myCamera;
    float autoZoomFactor = 1.0f;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Transform> t_org;  // "t_org_camera": the rig's starting height

    void Start() override;

    void EnableMap();
    void DisableMap();
    void JumpToLocation(float x, float z);
    void JumpToLocation(const engine::Vector2& xz) { JumpToLocation(xz.x, xz.y); }
    void JumpToPlayerLocation();
    void setCameraOrthoZoomSize(float val);

private:
    static void SetActive(const engine::Component* c, bool active);
};

}  // namespace sortie
