#pragma once

// Infrared search and track: in the radar's IRST mode the sensor searches a cone ahead for heat sources (sphere
// colliders on layer 23) and plots them on the IRST screen; once the pilot locks one, a gimbal follows it until it
// leaves the cone. It feeds no weapon.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace sortie {

class IRBlipDisplay;

// One detection handed to the display.
struct IRDetect {
    engine::Ref<engine::Transform> target;
    float elevation = 0.0f;  // degrees, -180..180, positive down
    float azimuth = 0.0f;    // degrees, -180..180, positive right
};

class IRSTSensor : public engine::Component {
public:
    static constexpr int kHeatLayer = 23;
    static constexpr int kGroundMask = 272;
    static constexpr float kSearchPeriod = 0.25f;  // s
    static constexpr float kGimbalPeriod = 0.05f;  // s
    static constexpr float kMaxShells = 1000.0f;

    engine::Ref<engine::Transform> tSeeker;  // the cone's origin and axis
    engine::Ref<engine::Transform> tGimbal;
    int seekerHitLayer = 0;
    engine::Ref<IRBlipDisplay> display;
    float half_FOV = 30.0f;          // degrees: the cone and the gimbal limit
    float maxRange = 8334.0f;        // m
    float minRange = 300.0f;         // m: the first shell and the spacing
    float minimumTargetAlt = 20.0f;  // m above ground: below it a source is hidden
    engine::Ref<engine::Transform> tTarget;
    bool isLocked = false;
    float azimuth = 0.0f;
    float elevation = 0.0f;
    engine::Ref<engine::Transform> tLooker;
    engine::Ref<engine::Transform> t;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void IRScan(float halfAngle, float firstDistance, float range, engine::Transform* seeker, engine::Transform* looker,
                int layerMask);
    void PlotContact(engine::Collider* c, engine::Transform* looker);
    void LockTarget(engine::Transform* target);
    void UnlockTarget();
    // The gimbal's local pitch or yaw (-180..180) beyond limit.
    static bool GimbalLimit(const engine::Transform* gimbal, float limit);

    // Timers.
    void SearchTick();
    void GimbalTick();

private:
    bool refused_ = false;  // a search that would never end is refused once
};

}  // namespace sortie
