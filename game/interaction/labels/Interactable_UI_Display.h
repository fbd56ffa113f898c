#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace sortie {

class HUDTargetSearching;
class Interactable_UI_Object;

// Floating labels over the cockpit switches near the middle of a zoomed-in view; a tap on one clicks its switch.
class Interactable_UI_Display : public engine::Component {
public:
    static constexpr float kRefreshPeriod = 2.0f;  // s
    static constexpr float kCentre = 0.3f;         // of the screen either way of its centre
    // Labels are hidden while the main camera's field of view is wider than this, degrees.
    static inline float max_display_fov = 50.0f;

    engine::Ref<engine::RectTransform> canvasRect;
    engine::Ref<HUDTargetSearching> targetSearching;
    engine::Ref<engine::GameObject> itemTemplate;
    std::string targetTag;     // "": untagged objects only; "ShowAll": every object; else that tag
    float maxDistance = 2.0f;  // m of screen depth
    float minDistance = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> targetList;
    std::vector<engine::Ref<engine::GameObject>> items;
    std::vector<engine::Ref<engine::RectTransform>> item_rectTransforms;
    std::vector<engine::Ref<Interactable_UI_Object>> item_Interactable_UI_Objects;

    void Start() override;
    void LateUpdate() override;

    void SlowUpdate();
    void AddTarget(engine::GameObject* target);

private:
    bool Place(std::size_t i, const engine::Camera* camera);
    bool built_ = false;
};

}  // namespace sortie
