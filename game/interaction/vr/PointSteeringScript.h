#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie {

class VR_Control_Input;

// A steering vector from a pointer: where the pointer's reticle is, in the frame of the aircraft. Nothing flies on
// it yet.
class PointSteeringScript : public engine::Component {
public:
    engine::Ref<engine::Transform> tPointRectile;
    engine::Vector3 steering;
    engine::Ref<engine::GameObject> origin;
    engine::Ref<VR_Control_Input> vrControlInput;

    void Update() override;
    void OnDisable() override;

    static engine::Vector3 SteerInverseTransform(const engine::Transform* origin, const engine::Vector3& point);
};

}  // namespace sortie
