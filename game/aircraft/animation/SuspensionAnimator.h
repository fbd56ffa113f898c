#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Rigidbody;
class WheelCollider;
}  // namespace sortie::engine

namespace sortie {

class SimAircraft;

// One wheel of an own-model aircraft: measures the suspension's compression for the mixer's leg clip, spins the wheel
// model, plays the rolling and touchdown sounds, adds road shocks and rolling drag to the body, and breaks the wheel
// on a crater or a load above its limit.
class SuspensionAnimator : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.04f;  // s
    static constexpr float kSettle = 5.0f;       // s after start before it acts
    static constexpr int kWheelLayer = 25;
    static constexpr float kBreakSteer = 25.0f;      // degrees a breaking wheel twists to
    static constexpr float kBreakDelay = 0.5f;       // s before a broken wheel goes
    static constexpr float kPavedDrag = 10.0f;       // N per m/s of body velocity on a paved surface
    static constexpr float kCraterExcess = 1000.0f;  // N above the limit on a crater
    static constexpr float kRollingVolume = 0.025f;  // per m/s of ground speed

    engine::Ref<SimAircraft> aircraft;
    engine::Ref<engine::WheelCollider> wc;
    engine::Ref<engine::Transform> wheelRenderer;
    float suspensionOutput = 0.0f;  // compression 0 (extended or airborne) .. 1 (fully compressed)
    float spinDirection = -1.0f;
    bool spinAround_right = true;
    bool isRemote = false;
    engine::Ref<engine::AudioSource> wheelSoundEffect;
    engine::Ref<engine::AudioSource> _audio;
    engine::Ref<engine::Rigidbody> rig;
    bool isTouchDown = false;
    engine::Ref<engine::Transform> t;
    engine::Vector3 orgLocalPos;
    float speed = 0.0f;  // m/s of the body
    float roadShockFactor = 15.0f;
    float maxWheelLoad = 45000.0f;  // N
    bool act = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Messages and named calls.
    void SetRemoteMode() { isRemote = true; }
    void LateStart() { act = true; }
    void SlowUpdate();
    void DestroyWheel();

    // Compression from the suspension's top point, the radius and the contact height, bounded to 0..1; a zero
    // suspension distance gives 0.
    static float Compression(float topHeight, float radius, float contactHeight, float suspensionDistance);

private:
    float RoadShock(const engine::Collider* ground);
};

}  // namespace sortie
