#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class WheelCollider;
}

namespace sortie {

class AnimationMixer;

// The state mirror on the copy of another player's aircraft: it replays the owner's gear, afterburner and hook
// events that arrive from the network, and puts every component of the copy into remote mode when it is created.
class StateObserverController : public engine::Component {
public:
    static constexpr float kHeadPitchLimit = 45.0f;  // degrees
    static constexpr float kHeadYawLimit = 90.0f;    // degrees

    engine::Ref<AnimationMixer> animationMixer;
    float gearAnimationSpeed = 2.5f;
    bool gearUp = false;  // the owner's gear, as its last event said
    engine::Ref<engine::GameObject> goLandingGearUp, goLandingGearUp1, goLandingGearDown, goLandingGearDown1,
        goAfterBurner;
    std::vector<engine::Ref<engine::WheelCollider>> wheelColliders;
    engine::Ref<engine::Transform> tPilotHeadPivot;
    engine::Vector3 pilotHeadTargetRotation;
    bool reverseHead = false;

    void Awake() override;

    // Messages from the network layer.
    void LandingGearDown();
    void LandingGearUp();
    void AfterburnON();
    void AfterburnOFF();
    void RemoteHookUp(float speed);
    void RemoteHookDown(float speed);
    void UpdatePilotHeadRotation(engine::Vector2 rotation);

private:
    void Gear(bool up);
};

}  // namespace sortie
