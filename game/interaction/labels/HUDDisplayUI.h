#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace sortie {

class HUDItem_controller;
class HUDTargetSearching;
class OwnerInfo;

// One layer of target labels: an icon with the distance (and, near, the owner's name) over every unit its search
// found, placed on the screen every frame; targets behind the camera stick to the top or bottom edge.
class HUDDisplayUI : public engine::Component {
public:
    static constexpr float kRefreshPeriod = 2.0f;  // s
    static constexpr float kEdge = 0.45f;          // of the canvas either way of its centre
    static constexpr float kVRLimit = 60.0f;       // degrees either way of the look direction
    static constexpr float kVRDistance = 1250.0f;  // canvas units at tan 1
    static constexpr float kNameRange = 20.0f;     // km

    engine::Ref<engine::RectTransform> canvasRect;
    engine::Ref<HUDTargetSearching> targetSearching;
    engine::Ref<engine::GameObject> itemTemplate;
    std::string targetTag;         // "" or "ShowAll": untagged objects (all with "ShowAll"); else that tag
    float maxDistance = 10000.0f;  // m
    float minDistance = 0.0f;      // m
    engine::Color textColor = engine::Color::white();  // red, green and blue only
    std::string icon;                                  // sprite name
    bool distanceFading = true;
    engine::Ref<engine::Camera> uiCamera_VR_Only;
    std::vector<engine::Ref<engine::GameObject>> targetList;
    std::vector<engine::Ref<OwnerInfo>> targetOwnerInfoList;
    std::vector<engine::Ref<engine::GameObject>> items;
    std::vector<engine::Ref<engine::RectTransform>> itemRectransforms;
    std::vector<engine::Ref<HUDItem_controller>> itemControllers;
    engine::Ref<engine::Transform> tLook;
    float tx = 0.0f, ty = 0.0f;
    float x = 0.0f, y = 0.0f;
    float distance = 0.0f;

    void Start() override;
    void LateUpdate() override;

    void SlowUpdate();

    // The label's place as fractions of the canvas from its centre, for a target at screen point s (z < 0 behind
    // the camera) on a screen of width w and height h.
    static engine::Vector2 ScreenOffset(const engine::Vector3& s, float w, float h);
    // "1.6 km", or "" below half a kilometre.
    static std::string DistanceText(float metres);
    // The label's place in VR for a look direction yawed and pitched this much (degrees, -180..180).
    static engine::Vector2 VROffset(float yaw, float pitch);
    // Puts a label at a local position on its canvas; a label with a rectangle is moved there too, so that a
    // touch finds it where it is shown.
    static void PlaceOnCanvas(engine::GameObject* label, const engine::Vector3& local);

private:
    // What every label of a frame is placed against.
    struct Frame {
        engine::Vector3 eye;
        float screenWidth, screenHeight;
        engine::Rect canvas;
    };
    void Rebuild();
    bool Place(std::size_t i, const engine::Camera& camera, const Frame& frame);
    bool inVR_ = false;
};

}  // namespace sortie
