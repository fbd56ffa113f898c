#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace sortie {

// The player's aircraft of a test scene (`sortie run --scene FlightTest --aircraft NAME`): a copy of an aircraft
// prefab at one of the scene's start markers, tagged "Player", which its own spawn placement then starts as it
// would in a battle. The input timeline's "Autopilot" button taps the touch panel's autopilot button for it.
class TestFlight : public engine::WorldSystem {
public:
    static constexpr const char* kAutopilotButton = "Autopilot";

    // Creates the aircraft. Throws std::runtime_error with the reason: no such prefab, not an aircraft, no such
    // marker in the scene.
    static TestFlight& Install(engine::World& world, const std::string& prefab, const std::string& marker);

    TestFlight(engine::World& world, engine::GameObject& aircraft);

    // After the input system has read the frame (its order is 500).
    int order() const override { return 600; }
    void BeforeLateUpdate(float dt) override;

    engine::GameObject* aircraft() const { return aircraft_.get(); }
    int autopilotTaps() const { return taps_; }

private:
    // An own-model aircraft measures its altitude from the sea-level reference only from its first slow tick on; an
    // autopilot engaged before that would hold altitude 0.
    bool ReadyForAutopilot() const;

    engine::World& world_;
    engine::Ref<engine::GameObject> aircraft_;
    bool tapPending_ = false;
    int taps_ = 0;
};

}  // namespace sortie
