#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

// The radar altimeter: the height above the ground or water straight below the aircraft, for the gauges bound to
// it. Without a return (beyond 50 km, or nothing below) the last height stays.
class AltitudeRadarController : public engine::Component {
public:
    static constexpr float kPeriod = 0.04f;          // s
    static constexpr float kMaxDistance = 50000.0f;  // m
    static constexpr int kGroundMask = 272;          // water and terrain

    engine::Ref<engine::Rigidbody> aircraftRigidbody;
    float altitudeAGL = 0.0f;  // m
    engine::Ref<engine::Transform> tAircraft;
    engine::RaycastHit hitGND;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void AltitudeUpdate();
};

}  // namespace sortie
