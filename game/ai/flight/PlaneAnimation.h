#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Renderer;
class Transform;
}  // namespace sortie::engine

namespace sortie {

class Plane;

// Moves an AI aircraft's control surfaces and flaps from the commands its flight model achieved. Visual only: off
// screen nothing moves.
class PlaneAnimation : public engine::Component {
public:
    using Parts = std::vector<engine::Ref<engine::Transform>>;

    engine::Ref<engine::Renderer> myPlaneRenderer;
    engine::Ref<Plane> plane;
    float maxAileronDeflection = 0.0f;   // degrees
    float maxElevatorDeflection = 0.0f;  // degrees
    float maxRudderDeflection = 0.0f;    // degrees
    float flapsDeflection = 0.0f;        // degrees
    float deflectionSpeed = 1.0f;        // normalised deflection per second
    Parts rightAilerons, leftAilerons, elevators, rudders, flaps;
    engine::Vector3 input;
    bool flapsDeployed = false;
    engine::Vector3 aileron_axis = engine::Vector3::right();
    engine::Vector3 elevator_axis = engine::Vector3::right();
    engine::Vector3 rudder_axis = engine::Vector3::up();
    engine::Vector3 flaps_axis = engine::Vector3::right();
    engine::Vector3 deflection;  // x pitch, y yaw, z roll, -1..1
    float flapsPosition = 0.0f;  // 0..1

    void LateUpdate() override;

    // The part's local rotation for `angle` degrees about `axis` (parts rest at zero local rotation).
    static void CalculatePose(engine::Transform* part, const engine::Vector3& axis, float angle);
};

}  // namespace sortie
