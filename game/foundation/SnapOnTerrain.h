#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

// Places a newly created aircraft of the game's own flight model: an air start (moving, systems running, gear
// coming up) when it is high or the session is instant combat, otherwise a ground start snapped onto the surface.
class SnapOnTerrain : public engine::Component {
public:
    // Layers of the start-up height ray (water and ground) and of the snapping ray (plus the culled layers).
    static constexpr int kHeightLayers = (1 << 4) | (1 << 8);
    static constexpr int kSnapLayers = kHeightLayers | (0x3F << 26);
    static constexpr float kHeightRayLength = 50000.0f;  // m
    static constexpr float kSnapRayLength = 100000.0f;   // m
    static constexpr float kAirStartHeight = 50.0f;      // m above ground
    static constexpr float kSnapLift = 4.0f;             // m above the contact point
    static constexpr float kFullSpeedHeight = 2000.0f;   // m above ground from which an air start is at full speed

    engine::Vector3 offset;            // only y counts: how far the origin sits below the contact point
    float startForwardSpeed = 200.0f;  // m/s at 2000 m above ground and higher
    float altitudeAGL = 0.0f;          // m, measured at start
    engine::Ref<engine::Rigidbody> rig;

    void Start() override;

    void AirStartRun();
    void GroundStartRun();
    void SnapOn();
    void LateGearUp();
    void Late_PowerSourceUpdate();

private:
    bool isPlayer() const;
};

// Sets the touch throttle slider of the first touch control manager, when there is one.
void SetTouchThrottle(float value);

}  // namespace sortie
