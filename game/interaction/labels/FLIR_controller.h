#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class SimRadar;

// The target camera: a small picture of the closest radar target on the touch panel's screen, when the room
// allows it.
class FLIR_controller : public engine::Component {
public:
    static constexpr float kNear = 50.0f;    // m
    static constexpr float kFar = 11000.0f;  // m

    engine::Ref<engine::Camera> myCamera;
    engine::Ref<SimRadar> simRadar;
    engine::Ref<engine::GameObject> display;  // the touch manager's target-camera screen
    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::Transform> t;
    engine::Ref<engine::Transform> preMyTarget;

    void Start() override;
    void Update() override;

private:
    void Show(bool on);
    bool hadTarget_ = false;
};

}  // namespace sortie
