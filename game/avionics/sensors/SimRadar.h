#pragma once

// The simple search radar of AI units (aircraft on patrol, missile sites, ground vehicles): at a fixed scan
// frequency it lists the tagged targets within its range and field of view, with their distances and the closest
// one, which the AI reads. It scans on every client; SimRadarScanSignal beside it warns the targets.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace sortie {

class SimRadar : public engine::Component {
public:
    static constexpr float kRefDelay = 30.0f;       // s until "SetRadarRef"
    static constexpr float kMaxFirstDelay = 30.0f;  // s: spreads the scans of many units
    static constexpr float kEnableDelay = 0.5f;     // s

    float radarRange = 20000.0f;   // m
    int targetLayer = 0;           // layer mask of the units it looks for
    int radarBlockLayer = 0;       // layer mask of what blocks the line of sight
    float _scanFreq_Hertz = 0.5f;  // 0: a random frequency in 0.1..0.9 chosen at start
    float minDistance = 10.0f;     // m; at or inside it a target is ignored
    float minTargetRelAlt = 0.0f;  // m of height difference a target needs
    float maxPitchFOV = 25.0f;     // degrees, full; 360 or more with maxYawFOV: all round
    float maxYawFOV = 25.0f;
    std::string targetTag = "Aircraft";  // "Untagged" takes any tag
    int targetListCount = 0;
    float pitchOffset = 0.0f;  // degrees above the radar's horizontal axis
    engine::Ref<engine::Transform> t;
    engine::Ref<engine::Transform> tLooker;
    std::vector<engine::Ref<engine::Transform>> targetList;
    std::vector<float> targetDist;
    engine::Ref<engine::Transform> closestTarget;
    bool Act = true;
    std::vector<engine::Ref<engine::Collider>> targets;  // the last sphere query, as it came

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetRadarScanFrequency(float hertz);
    // The line of sight to the target is free, or what blocks it is the target's own body.
    bool CanSeeTarget(engine::Transform* target);

    void ScanTargets();
    void SendRadarRef();

    // Messages: the radar stops for good.
    void Explode();
    void EjectNow();

private:
    float Period() const;

    std::vector<engine::Transform*> listed_;  // the scan's list before it goes into targetList
    std::vector<engine::Collider*> found_;    // the sphere query's answer, kept for its capacity
};

}  // namespace sortie
