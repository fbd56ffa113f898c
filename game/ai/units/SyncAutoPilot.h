#pragma once

// On an AI unit's network object beside its identity: the targets of the unit's own autopilot (speed, altitude,
// heading) go from the master, which runs the unit, to the other clients' actors every few seconds.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetCalls.h"

namespace sortie {

class AIManagerNET;
class SimPlaneAutoPilot;

class SyncAutoPilot : public engine::Component {
public:
    engine::Ref<AIManagerNET> objMan;  // the identity on the same object; found when unset
    engine::Ref<SimPlaneAutoPilot> autoPilot;
    float updatePeriode = 5.0f;  // s between sends

    void Awake() override;
    void Start() override;
    // Links each new actor's autopilot.
    void Update() override;

    void SetAutoPilotSync(engine::GameObject* unit);
    // Named call.
    void SlowUpdate();
    void RPC_UpdateAutoPilot(float setAirSpeed, float setASL, engine::Vector3 vHead,
                             const engine::NetMessageInfo& info);

private:
    engine::Ref<engine::GameObject> linked_;  // the actor whose autopilot was looked for
};

}  // namespace sortie
