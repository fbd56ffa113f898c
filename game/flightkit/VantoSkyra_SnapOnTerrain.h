#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

class Controller;
class VantoSkyra_GearControl;

// Decides how a kit aircraft's flight begins when it is created. Near the ground it is held on the surface for
// 2 s and kept still for 10 s while its wheels settle; higher up it is carried straight ahead at cruise speed for
// 18 s while the gear retracts. The pilot's inputs are off during the hold; at the end they come back on and the
// component removes itself.
class VantoSkyra_SnapOnTerrain : public engine::Component {
public:
    // Ground and water.
    static constexpr int kGroundLayers = (1 << 4) | (1 << 8);
    static constexpr float kHeightRayLift = 1.0f;         // m above the origin where the height ray starts
    static constexpr float kHeightRayLength = 100000.0f;  // m
    static constexpr float kSnapRayLift = 100.0f;         // m
    static constexpr float kSnapRayLength = 10000.0f;     // m
    static constexpr float kAirStartHeight = 50.0f;       // m; from this measured height up, an air start
    static constexpr float kGroundHoldTime = 2.0f;        // s on the surface
    static constexpr float kGroundLockTime = 10.0f;       // s standing still
    static constexpr float kAirGearUpTime = 7.5f;         // s
    static constexpr float kAirLockTime = 18.0f;          // s carried at cruise speed
    static constexpr float kGroundThrottle = 0.0f;
    static constexpr float kAirThrottle = 0.75f;

    engine::Ref<Controller> m_vehicle;
    engine::Ref<engine::Rigidbody> aircraftRig;
    engine::Ref<VantoSkyra_GearControl> gearControl;
    engine::Vector3 _offset{0.0f, 3.0f, 0.0f};  // the origin's place relative to the ground contact while held
    float altitude_AGL = 0.0f;                  // m, measured when created
    float cruiseSpeed_ms = 200.0f;
    bool _lock = false;
    bool ground_mode = false;
    engine::Vector3 lockVelocity;

    void Awake() override;
    void FixedUpdate() override;

    // Named calls.
    void StopGroundMode();
    void StopLockRigid();
    void GearUp();

private:
    void GroundStart();
    void AirStart();
    void HoldInputs();
};

}  // namespace sortie
