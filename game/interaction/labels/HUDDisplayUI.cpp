/*
 * Puts labels over the targets that a HUDTargetSearching has found. SlowUpdate filters its
 * colliders into a target list every two seconds, and Rebuild makes one label per target when the
 * counts differ. LateUpdate measures the camera and canvas once a frame and has Place move, colour
 * and fill the labels, hiding those for which it returns false. Targets, owners and labels sit in
 * parallel vectors joined by index, so they must be filled together and in the same order. Start
 * chooses the way of placing: by projected screen point, or by yaw and pitch when a VR camera is
 * set.
 */
#include "game/interaction/labels/HUDDisplayUI.h"

#include <cmath>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Format.h"
#include "game/interaction/OwnerInfo.h"
#include "game/interaction/labels/HUDItem_controller.h"
#include "game/interaction/labels/HUDTargetSearching.h"

namespace sortie {

namespace {

// Turns an angle such as 350 into -10: 350 + 180 + 2880 = 3410, the remainder by 360 is 170, less
// 180 is -10. The eight added turns keep the sum positive for moderately negative angles, since
// fmod takes the sign of its first argument. An input of 180 comes out as -180.
float Signed180(float degrees) {
    return std::fmod(degrees + 180.0f + 360.0f * 8.0f, 360.0f) - 180.0f;
}

void Paint(engine::Graphic* g, const engine::Color& c) {
    if (g != nullptr) g->color = c;
}

}  // namespace

// On a 1920 by 1080 screen the point (1440, 540) gives (0.25, 0) in front of the camera. Behind
// it, the same point gives (-0.25, 0.5), which the clamp brings to (-0.25, 0.45). A zero width or
// height gives 0 on that axis instead of a division by zero.
engine::Vector2 HUDDisplayUI::ScreenOffset(const engine::Vector3& s, float w, float h) {
    float px = w > 0.0f ? s.x / w - 0.5f : 0.0f;
    float py = h > 0.0f ? s.y / h - 0.5f : 0.0f;
    if (s.z < 0.0f) {
        // Behind: mirrored left and right, on the edge away from where the projection put it.
        px = -px;
        py = py > 0.0f ? -0.5f : 0.5f;
    }
    return {engine::Mathf::Clamp(px, -kEdge, kEdge), engine::Mathf::Clamp(py, -kEdge, kEdge)};
}

std::string HUDDisplayUI::DistanceText(float metres) {
    const float km = metres / 1000.0f;
    // The test uses the rounded distance but the text the exact one: 400 m rounds to 0 and gives
    // no text, while 600 m rounds to 1 and reads "0.6 km".
    if (engine::Mathf::RoundToInt(km) < 1) return "";
    return engine::Format::Number(km, "0.0") + " km";
}

engine::Vector2 HUDDisplayUI::VROffset(float yaw, float pitch) {
    // Both clamped: at 90 degrees the tangent would send the label to infinity.
    const float a = engine::Mathf::Clamp(yaw, -kVRLimit, kVRLimit) * engine::Mathf::Deg2Rad;
    const float b = engine::Mathf::Clamp(pitch, -kVRLimit, kVRLimit) * engine::Mathf::Deg2Rad;
    // A yaw of 45 and a pitch of 30 degrees give about (1250, -722); positive pitch moves the
    // label down. At the 60 degree limit the offset is about 2165 units.
    return {std::tan(a) * kVRDistance, std::tan(b) * -kVRDistance};
}

// Interactable_UI_Display also places its labels through this.
void HUDDisplayUI::PlaceOnCanvas(engine::GameObject* label, const engine::Vector3& local) {
    label->transform()->SetLocalPosition(local);
    if (auto* rect = label->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {local.x, local.y};
}

void HUDDisplayUI::Start() {
    // The mode is fixed here: setting or clearing the VR camera later does not change it.
    inVR_ = static_cast<bool>(uiCamera_VR_Only);
    if (inVR_) {
        // A child at the VR camera's origin, so that after LookAt its local angles are the
        // target's yaw and pitch relative to where that camera looks.
        engine::GameObject* look = world().CreateGameObject("tLook", uiCamera_VR_Only->transform());
        look->transform()->SetLocalPosition(engine::Vector3::zero());
        tLook = look->transform();
    }
    InvokeRepeating("SlowUpdate", 0.0f, kRefreshPeriod);
}

void HUDDisplayUI::SlowUpdate() {
    targetList.clear();
    targetOwnerInfoList.clear();
    // Without a search both lists stay empty, and the rebuild below then removes the old labels.
    if (HUDTargetSearching* search = targetSearching.get()) {
        const bool all = targetTag == "ShowAll";
        for (const auto& collider : search->targetList) {
            if (!collider) continue;
            engine::GameObject* go = collider->gameObject();
            // The player's own aircraft gets no label.
            if (const auto* body = go->GetComponentInParent<engine::Rigidbody>())
                if (body->gameObject()->CompareTag("Player")) continue;
            // The || binds tighter than the ?:, so the first branch covers both the empty tag and
            // "ShowAll", and the second compares with a named tag.
            const bool taken =
                targetTag.empty() || all ? (all || go->CompareTag("Untagged")) : go->CompareTag(targetTag);
            if (!taken) continue;
            targetList.emplace_back(go);
            // Added even when no owner is found, so that index i means the same unit in both
            // lists.
            targetOwnerInfoList.emplace_back(go->GetComponentInParent<OwnerInfo>());
        }
    }
    // Labels are not tied to a unit: Place reads the target by index each frame. Five targets
    // replaced by five others can therefore reuse the same labels, and only a change of count
    // needs new ones.
    if (items.size() == targetList.size() && itemControllers.size() == targetList.size()) return;
    Rebuild();
}

void HUDDisplayUI::Rebuild() {
    // Whatever is parented to this object is taken for an old label and destroyed, so nothing else
    // can be kept under it.
    for (engine::Transform* child : transform()->children())
        world().Destroy(child->gameObject());
    items.clear();
    itemRectransforms.clear();
    itemControllers.clear();
    // With no template the label lists stay empty and LateUpdate has nothing to place.
    if (!itemTemplate) return;
    const float scale = inVR_ ? 0.7f : 0.3f;
    for (std::size_t i = 0; i < targetList.size(); ++i) {
        engine::GameObject* label = world().Instantiate(itemTemplate.get(), transform());
        label->transform()->SetLocalPosition(engine::Vector3::zero());
        label->transform()->SetLocalRotation(engine::Quaternion::identity());
        label->transform()->SetLocalScale(engine::Vector3::one() * scale);
        items.emplace_back(label);
        itemRectransforms.emplace_back(label->GetComponent<engine::RectTransform>());
        // The three lists grow together, with a null entry where the label lacks the component;
        // Place checks for that before use.
        itemControllers.emplace_back(label->GetComponentInChildren<HUDItem_controller>(true));
    }
}

// Returns whether the label is to be shown. The caller must pass an i inside both targetList and
// items, as these two are indexed without a check.
bool HUDDisplayUI::Place(std::size_t i, const engine::Camera& camera, const Frame& frame) {
    engine::GameObject* target = targetList[i].get();
    engine::GameObject* label = items[i].get();
    // A target can be destroyed between two refreshes, which leaves a null entry until the next
    // one.
    if (target == nullptr || label == nullptr) return false;
    const engine::Vector3 at = target->transform()->position();
    distance = engine::Vector3::Distance(frame.eye, at);
    if (distance < minDistance || distance > maxDistance) return false;
    engine::Transform* lt = label->transform();
    if (inVR_ && tLook) {
        tLook->LookAt(at);
        const engine::Vector3 e = tLook->localEulerAngles();
        const engine::Vector2 v = VROffset(Signed180(e.y), Signed180(e.x));
        tx = v.x;
        ty = v.y;
        // The label takes the look rotation, so it is turned along the line of sight instead of
        // lying flat on the canvas.
        lt->SetRotation(tLook->rotation());
        lt->SetLocalPosition({tx, ty, 0.0f});
    } else {
        const engine::Vector3 s = camera.WorldToScreenPoint(at);
        const engine::Vector2 off = ScreenOffset(s, frame.screenWidth, frame.screenHeight);
        x = off.x;
        y = off.y;
        tx = off.x;
        ty = off.y;
        // Fractions become canvas units here: 0.25 on a canvas 800 wide is 200 to the right of the
        // centre.
        const engine::Vector3 local(tx * frame.canvas.width, ty * frame.canvas.height, 0.0f);
        lt->SetLocalPosition(local);
        if (engine::RectTransform* rect = i < itemRectransforms.size() ? itemRectransforms[i].get() : nullptr)
            rect->anchoredPosition = {local.x, local.y};
    }
    const float km = distance / 1000.0f;
    // With a maximum of 10000 m, a target at 2500 m gets 0.75 and one at the maximum fades to 0.
    // The range test above keeps the result from going below 0.
    const float alpha = distanceFading && maxDistance > 0.0f ? 1.0f - distance / maxDistance : 1.0f;
    const engine::Color c(textColor.r, textColor.g, textColor.b, alpha);
    if (HUDItem_controller* item = i < itemControllers.size() ? itemControllers[i].get() : nullptr) {
        if (item->textDistance) item->textDistance->text = DistanceText(distance);
        const OwnerInfo* owner = i < targetOwnerInfoList.size() ? targetOwnerInfoList[i].get() : nullptr;
        if (engine::Text* name = item->textName.get()) {
            // The name rarely changes: it is built again only when it does.
            if (owner != nullptr && km < kNameRange && owner->showName) {
                const std::string& n = owner->ownerName;
                const std::string& shown = name->text;
                // Compares without building the bracketed string: for the name "Ace" the shown
                // text must have 3 + 4 = 7 characters, with "Ace" starting at index 2.
                const bool same = shown.size() == n.size() + 4 && shown.starts_with("[ ") && shown.ends_with(" ]") &&
                                  shown.compare(2, n.size(), n) == 0;
                if (!same) name->text = "[ " + n + " ]";
            } else if (!name->text.empty()) {
                name->text.clear();
            }
        }
        Paint(item->textName.get(), c);
        Paint(item->textDistance.get(), c);
        Paint(item->icon.get(), c);
        if (item->icon) item->icon->sprite = icon;
    }
    return true;
}

void HUDDisplayUI::LateUpdate() {
    // The main camera, the eye and the canvas, the same for every label of the frame, are looked up and measured only
    // when a label is to be placed: with no targets the labels are only hidden, and with no labels there is nothing
    // to do (the friendly and enemy layers both run, and one of them is usually empty).
    const bool wanted = !targetList.empty() && !items.empty();
    const engine::Camera* camera = wanted ? engine::Camera::main() : nullptr;
    const bool placing = camera != nullptr;
    const Frame frame =
        placing ? Frame{camera->transform()->position(), static_cast<float>(engine::Screen::width()),
                        static_cast<float>(engine::Screen::height()), canvasRect ? canvasRect->rect() : engine::Rect()}
                : Frame{engine::Vector3::zero(), 0.0f, 0.0f, engine::Rect()};
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::GameObject* label = items[i].get();
        if (label == nullptr) continue;
        bool shown = false;
        if (camera != nullptr && i < targetList.size()) shown = Place(i, *camera, frame);
        // The state is set only when it changes, so a label that stays shown or hidden costs no
        // call.
        if (label->activeSelf() != shown) label->SetActive(shown);
    }
}

}  // namespace sortie

using sortie::HUDDisplayUI;
SORTIE_REGISTER(HUDDisplayUI) {
    c.Field("canvasRect", &HUDDisplayUI::canvasRect);
    c.Field("targetSearching", &HUDDisplayUI::targetSearching);
    c.Field("itemTemplate", &HUDDisplayUI::itemTemplate);
    c.Field("targetTag", &HUDDisplayUI::targetTag);
    c.Field("maxDistance", &HUDDisplayUI::maxDistance);
    c.Field("minDistance", &HUDDisplayUI::minDistance);
    c.Field("textColor", &HUDDisplayUI::textColor);
    c.Field("icon", &HUDDisplayUI::icon);
    c.Field("distanceFading", &HUDDisplayUI::distanceFading);
    c.Field("uiCamera_VR_Only", &HUDDisplayUI::uiCamera_VR_Only);
    c.Method("SlowUpdate", &HUDDisplayUI::SlowUpdate);
}
