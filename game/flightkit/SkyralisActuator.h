#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Animator;
}

namespace sortie {

// An animation-driven actuator: a level between 0 and 1 that moves at a fixed speed and plays one animator state
// at that normalized time. Gear, canopy, speed brake, swing wings, nozzles, doors and covers are actuators.
class alignas(64) SkyralisActuator : public engine::Component {
public:
    enum class ActuatorState { Engaged = 0, Disengaged = 1 };
    enum class ActuatorMode { DefaultOpen = 0, DefaultClose = 1 };
    enum class ActuatorType {
        LandingGear = 0,
        Canopy = 1,
        SpeedBrake = 2,
        SwingWings = 3,
        EngineNozzle = 4,
        Door = 5,
        ControlSurface = 6,
        Custom = 7,
        LiftSystem = 8,
        GunCover = 9
    };

    // Read only when a command comes or a movement ends.
    std::vector<engine::Ref<engine::Component>> landingBulbs;
    bool invertMotion = false;
    bool activate = true;   // accepts commands
    bool evaluate = false;  // set up on its own when the component starts
    ActuatorState actuatorState = ActuatorState::Disengaged;

    // What Compute reads every step, down to the name the state's hash was worked out from: two cache lines.
    bool initialized = false;
    bool engaged = false;  // a movement is under way
    ActuatorType actuatorType = ActuatorType::LandingGear;
    float currentActuationLevel = 0.0f;  // 0..1
    float targetActuationLevel = 0.0f;   // 0 or 1
    float actuationSpeed = 0.2f;         // levels per second
    int animationLayer = 0;

private:
    // The animator state's hash, worked out again only when the name changes: the actuator plays it every step.
    int stateHash_ = 0;
    bool hashed_ = false;

public:
    engine::Ref<engine::Animator> actuatorAnimator;
    std::string animationName = "Engine Nozzle";

private:
    std::string hashedName_;  // the name stateHash_ was worked out from

public:
    // Read only while it moves or when a movement ends.
    ActuatorMode actuatorMode = ActuatorMode::DefaultClose;
    float multiplier = 1.0f;

    // The state's hash is checked against its name where Compute plays it, the name compared a word at a time
    // (SameText), and worked out again out of line only when the name changed. Off: a called check compares the
    // names as strings every step.
    static inline bool quickNameCheck = true;

    void Start() override;

    void Initialize();
    void Compute(float dt);
    void EngageActuator();
    void DisengageActuator();

private:
    void Command(float target);
    int StateHash();
    int Rehash();
};

}  // namespace sortie
