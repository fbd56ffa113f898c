#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/interaction/vr/XRInputAction.h"

namespace sortie {

class Interactable_Object;
class VR_Grabable;

// One VR hand: takes grab points with the grip and works cockpit switches by touching them (they light up) and
// pulling the trigger.
class VR_SimpleController : public engine::Component {
public:
    static constexpr float kHighlightSeconds = 1.0f;  // a lit switch goes dark after this much steady contact

    XRInputAction controller_Trigger_button;
    XRInputAction controller_Grab_button;
    // Kept for the content; nothing here reads them.
    XRInputAction controller_Primary_button, controller_Secondary_button, controller_Thumbstick,
        controller_Thumbstick_button;
    engine::Ref<engine::Text> debug;
    bool isGrabing = false;
    engine::Ref<VR_Grabable> grabable;                     // in the hand or in reach
    engine::Ref<Interactable_Object> interactable_Object;  // the lit switch
    bool grab_button_status = false;

    static const engine::Color kHighlight;

    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnCollisionStay(const engine::Collision& c) override;

    void TurnOffInteractive();

private:
    struct Saved {
        engine::Ref<engine::Renderer> renderer;
        engine::Color color;
        std::shared_ptr<engine::Texture> map;
    };
    void Touch(engine::GameObject* other);
    void Highlight(Interactable_Object& sw);
    void EndGrab();
    std::vector<Saved> saved_;  // each lit renderer's own emission, to give back
};

}  // namespace sortie
