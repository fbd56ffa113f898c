#pragma once

// The aircraft's blow-up fuse: a 1 kg test mass held to the aircraft by a fixed joint that breaks at 750 N, about
// 76 g, as in a crash. When the joint breaks, or a part at 25 % or less is hit again ("ExecuteExplode"), the aircraft
// explodes: its tree hears "Explode", the event goes up to the network relays, and a human pilot's cockpit views and
// sights go. The fuse is armed 20 s after the aircraft appears (spawn holds and catapult launches are violent too).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint.h"

namespace sortie {

class SimDamageExplode : public engine::Component {
public:
    static constexpr float kArmDelay = 20.0f;        // s after creation
    static constexpr float kBreakForce = 750.0f;     // N on the test mass
    static constexpr float kTestMass = 1.0f;         // kg
    static constexpr float kWreckLifetime = 300.0f;  // s the exploded aircraft stays

    bool isAI = false;
    bool isExploded = false;
    bool test = false, testRepair = false, testEject = false;  // kept for content; nothing reads them
    bool isEjected = false;
    bool act = false;  // armed
    engine::Ref<engine::FixedJoint> joint;
    engine::Ref<engine::Transform> tFMeter;

    void Awake() override;
    void Update() override;

    // Messages.
    void SetAIAircraft() { isAI = true; }
    void SetSide(int) {}  // the fuse has no side
    void PilotEjected() { isEjected = true; }
    void ExecuteExplode();
    // Named call: arms the fuse.
    void LateStart();

private:
    // AI aircraft are simulated everywhere but blow up by their fuse only on the master, which tells the others.
    bool MayFire() const;
};

}  // namespace sortie
