/*
 * Places one player aircraft in a scene that is already loaded and passes autopilot presses on to
 * it. Install makes its checks before it spawns, so a refused call leaves no stray aircraft
 * behind; then it tags the copy, declares the button and registers the system. From then on each
 * late update turns a press into a touch message, held back until the flight model is ready. The
 * aircraft sits behind a Ref, and once that yields null the system does nothing.
 */
#include "apps/sortie/TestFlight.h"

#include <stdexcept>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/flightkit/FixedController.h"

namespace sortie {

TestFlight& TestFlight::Install(engine::World& world, const std::string& prefab, const std::string& marker) {
    if (world.GetSystem<TestFlight>() != nullptr)
        throw std::logic_error("a test flight is already installed; not spawning " + prefab);
    engine::GameObject* original = engine::Resources::Load(prefab);
    if (original == nullptr) throw std::runtime_error("--aircraft: no content named '" + prefab + "'");
    if (original->GetComponentInChildren<SimAircraft>(true) == nullptr &&
        original->GetComponentInChildren<FixedController>(true) == nullptr)
        throw std::runtime_error("--aircraft: '" + prefab +
                                 "' is not an aircraft (it has neither a SimAircraft nor a FixedController)");
    engine::GameObject* spot = world.Find(marker);
    if (spot == nullptr)
        throw std::runtime_error("--aircraft: the scene has no object named '" + marker + "' to spawn at");
    const engine::Transform* at = spot->transform();
    engine::GameObject* aircraft = world.Instantiate(original, at->position(), at->rotation());
    // Before its first frame, so its spawn placement starts it as the player's.
    aircraft->tag = "Player";
    engine::InputSystem::Of(world).Declare(kAutopilotButton);
    return world.AddSystem<TestFlight>(world, *aircraft);
}

TestFlight::TestFlight(engine::World& world, engine::GameObject& aircraft) : world_(world), aircraft_(&aircraft) {}

bool TestFlight::ReadyForAutopilot() const {
    const engine::GameObject* aircraft = aircraft_.get();
    if (aircraft == nullptr) return false;
    const SimAircraft* own = aircraft->GetComponentInChildren<SimAircraft>();
    // An aircraft without a SimAircraft, one flown by a FixedController, has no sea-level
    // reference to wait for and is ready at once.
    return own == nullptr || own->tSeaLevel;
}

void TestFlight::BeforeLateUpdate(float) {
    engine::GameObject* aircraft = aircraft_.get();
    if (aircraft == nullptr) return;
    // A press that comes too early is kept until the aircraft is ready. Being a flag, it merges
    // repeated early presses: three before readiness send one tap and raise taps_ by 1.
    if (engine::InputSystem::Of(world_).GetButtonDown(kAutopilotButton)) tapPending_ = true;
    if (!tapPending_ || !ReadyForAutopilot()) return;
    tapPending_ = false;
    ++taps_;
    // What the touch panel's autopilot button sends; the autopilot takes the tap by its source name.
    aircraft->BroadcastMessage("TouchTap", std::string("tapAuto"));
}

}  // namespace sortie
