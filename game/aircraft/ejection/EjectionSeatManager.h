#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

class AnimationMixer;
class Interactable_Object;
class SimAircraftControl;
class SimLandingGear;

// One ejection seat of an aircraft. "EjectNow" makes the radio call, opens the bomb bay and lowers the gear when
// asked, waits delayTime and fires: the aircraft's systems hear "PilotEjected", the other clients and the room hear
// of it, the camera leaves the cockpit, the canopy goes, the seat object flies out with the aircraft's velocity, the
// player is credited with the ejection and the aircraft is marked "_downed". Remote copies, AI aircraft and rear
// seats leave out the player's steps.
class EjectionSeatManager : public engine::Component {
public:
    static constexpr float kPanelRegistration = 10.0f;  // s after start
    static constexpr float kAutoThrottleDown = 3.0f;    // s
    static constexpr float kBombBaySpeed = 2.0f;
    static constexpr float kCanopyMass = 30.0f;      // kg
    static constexpr float kCanopyLift = 30000.0f;   // N along the seat's up
    static constexpr float kCanopyBack = 5000.0f;    // N backward
    static constexpr float kCanopySpin = 40.0f;      // rad/s about its right axis
    static constexpr float kCanopyLifetime = 20.0f;  // s
    static constexpr const char* kDowned = "_downed";

    engine::Ref<Interactable_Object> sw_armed;  // optional; position 1 is armed
    std::string ownerName;
    int myTeamId = 0;
    engine::Ref<engine::GameObject> flightENV;
    engine::Ref<SimAircraftControl> aircraftControl;
    engine::Ref<engine::Rigidbody> platformRigid;
    std::vector<engine::Ref<engine::GameObject>> gos_to_disable, gos_to_enable;
    engine::Ref<engine::GameObject> template_ejection_seat;
    bool isEjected = false;
    bool isRemote = false;
    bool isAI = false;
    bool isRearSeat = false;
    float delayTime = 0.0f;  // s between the command and the firing
    engine::Ref<engine::GameObject> goEjectCanopy;
    engine::Ref<AnimationMixer> animationMixer;
    bool autoOpenBombBay = false;
    bool autoGearDown = false;
    engine::Ref<SimLandingGear> simLandingGear;
    engine::Ref<engine::Transform> t;
    bool isExploded = false;
    bool announceEject = true;
    bool speak = false;

    void Awake() override;
    void Start() override;

    // Messages.
    engine::Routine EjectNow();
    void Explode();
    void EngineQuickStartNow();
    void SetAIAircraft() { isAI = true; }
    void SetSide(int team) { myTeamId = team; }
    void SetOwnerName(const std::string& name) { ownerName = name; }

    // Named calls.
    void SlowStart();
    void AutoThrottleDown();
    void EjectCanopy();

    // The seat object made at the firing, while it exists.
    engine::GameObject* seat() const { return seat_.get(); }

private:
    void Fire();
    void RadioCall();
    engine::Ref<engine::GameObject> seat_;
};

}  // namespace sortie
