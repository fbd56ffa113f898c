/*
 * Shows named labels over objects near the centre of the view and ties each label to the object
 * under it. SlowUpdate filters the colliders of a HUDTargetSearching by tag and rebuilds the
 * labels when their number changes. LateUpdate then calls Place for each label, shows or hides it
 * by the result, and tells CameraZoomPanTouchController whether one is visible. Targets and labels
 * are matched by index in parallel vectors.
 */
#include "game/interaction/labels/Interactable_UI_Display.h"

#include <cmath>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "game/interaction/Interactable_UI_Object.h"
#include "game/interaction/cameras/CameraZoomPanTouchController.h"
#include "game/interaction/labels/HUDDisplayUI.h"
#include "game/interaction/labels/HUDTargetSearching.h"

namespace sortie {

void Interactable_UI_Display::Start() {
    InvokeRepeating("SlowUpdate", 0.0f, kRefreshPeriod);
}

void Interactable_UI_Display::AddTarget(engine::GameObject* target) {
    if (target != nullptr) targetList.emplace_back(target);
}

void Interactable_UI_Display::SlowUpdate() {
    targetList.clear();
    if (HUDTargetSearching* search = targetSearching.get()) {
        for (const auto& collider : search->targetList) {
            if (!collider) continue;
            engine::GameObject* go = collider->gameObject();
            const bool taken = targetTag.empty()        ? go->CompareTag("Untagged")
                               : targetTag == "ShowAll" ? true
                                                        : go->CompareTag(targetTag);
            if (taken) targetList.emplace_back(go);
        }
    }
    // built_ forces the first run through even when both counts are 0, so that children already
    // under this object are cleared. After that, labels are reused while the count stays the same,
    // since Place reads the target by index.
    if (built_ && items.size() == targetList.size()) return;
    built_ = true;
    for (engine::Transform* child : transform()->children())
        world().Destroy(child->gameObject());
    items.clear();
    item_rectTransforms.clear();
    item_Interactable_UI_Objects.clear();
    if (!itemTemplate) return;
    for (std::size_t i = 0; i < targetList.size(); ++i) {
        engine::GameObject* label = world().Instantiate(itemTemplate.get(), transform());
        label->transform()->SetLocalPosition(engine::Vector3::zero());
        items.emplace_back(label);
        item_rectTransforms.emplace_back(label->GetComponent<engine::RectTransform>());
        // The label lists must stay equal in length: Place reads this one at the index of items
        // without checking its size.
        item_Interactable_UI_Objects.emplace_back(label->GetComponentInChildren<Interactable_UI_Object>(true));
    }
}

bool Interactable_UI_Display::Place(std::size_t i, const engine::Camera* camera) {
    if (camera == nullptr || i >= targetList.size()) return false;
    engine::GameObject* target = targetList[i].get();
    // Naming an object "disabled" hides its label from the next frame on, without touching the
    // target list.
    if (target == nullptr || target->name == "disabled") return false;
    if (camera->fieldOfView > max_display_fov) return false;
    const engine::Vector3 at = target->transform()->position();
    const engine::Transform* eye = camera->transform();
    // Drops targets beside or behind the camera before projecting them, as a point behind it can
    // still project inside the screen.
    if (engine::Vector3::Dot(at - eye->position(), eye->forward()) <= 0.0f) return false;
    const engine::Vector3 s = camera->WorldToScreenPoint(at);
    // s.z is the depth along the view direction, not the straight distance, so the limits are
    // planes in front of the camera.
    if (s.z < minDistance || s.z > maxDistance) return false;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Also guards the two divisions below against a screen of zero size.
    if (!(w > 0.0f && h > 0.0f)) return false;
    const float a = s.x / w - 0.5f;
    const float b = s.y / h - 0.5f;
    // On a screen 1920 wide, this keeps x from 384 to 1536, the middle 60 percent.
    if (std::abs(a) > kCentre || std::abs(b) > kCentre) return false;
    const engine::Rect canvas = canvasRect ? canvasRect->rect() : engine::Rect();
    HUDDisplayUI::PlaceOnCanvas(items[i].get(), {a * canvas.width, b * canvas.height, 0.0f});
    if (Interactable_UI_Object* label = item_Interactable_UI_Objects[i].get()) {
        if (label->txtLabel) label->txtLabel->text = target->name;
        // Set again on each placing, because after a refresh the same label may stand for another
        // object.
        label->target_Interactable = target;
    }
    return true;
}

void Interactable_UI_Display::LateUpdate() {
    // The main camera only with labels to place: most of the flight there are none.
    const engine::Camera* camera = items.empty() ? nullptr : engine::Camera::main();
    bool any = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::GameObject* label = items[i].get();
        if (label == nullptr) continue;
        const bool shown = Place(i, camera);
        if (label->activeSelf() != shown) label->SetActive(shown);
        // Place has already run by this point, so a label found visible does not keep the later
        // ones from being updated.
        any = any || shown;
    }
    // Taps on labels never reset the camera.
    CameraZoomPanTouchController::ignoreResetDoubleTap = any;
}

}  // namespace sortie

using sortie::Interactable_UI_Display;
SORTIE_REGISTER(Interactable_UI_Display) {
    c.Field("canvasRect", &Interactable_UI_Display::canvasRect);
    c.Field("targetSearching", &Interactable_UI_Display::targetSearching);
    c.Field("itemTemplate", &Interactable_UI_Display::itemTemplate);
    c.Field("targetTag", &Interactable_UI_Display::targetTag);
    c.Field("maxDistance", &Interactable_UI_Display::maxDistance);
    c.Field("minDistance", &Interactable_UI_Display::minDistance);
    c.Method("SlowUpdate", &Interactable_UI_Display::SlowUpdate);
    c.Method("AddTarget", &Interactable_UI_Display::AddTarget);
}
