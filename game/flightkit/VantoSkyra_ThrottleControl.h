#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class Interactable_Object;

// The cockpit throttle model: its moving part sits on the on pivot while the throttle switch is at 1 and on the
// off pivot otherwise.
class VantoSkyra_ThrottleControl : public engine::Component {
public:
    engine::Ref<Interactable_Object> throttleInteract;
    engine::Ref<engine::Transform> throttleOFFPivot, throttleONPivot;

    void OnEnable() override;

    void InteractableObjectUpdateLocal();

private:
    void Place();
};

}  // namespace sortie
