/*
 * Copies the autopilot targets of the master's actor to the autopilots of the other clients'
 * actors. Update keeps autoPilot on the newest actor, SlowUpdate reads it on a timer and sends,
 * and the remote call writes through the same reference on the receiving side. Until an actor's
 * autopilot is linked, both sending and receiving do nothing.
 */
#include "game/ai/units/SyncAutoPilot.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/net/NetworkView.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/aircraft/flightmodel/SimPlaneAutoPilot.h"
#include "game/network/NetworkCatalogue.h"

namespace sortie {

namespace N = NetworkCatalogue;

void SyncAutoPilot::Awake() {
    if (!objMan) objMan = GetComponent<AIManagerNET>();
}

void SyncAutoPilot::Start() {
    InvokeRepeating("SlowUpdate", updatePeriode, updatePeriode);
}

void SyncAutoPilot::Update() {
    const AIManagerNET* manager = objMan.get();
    engine::GameObject* newest = manager ? manager->actor.get() : nullptr;
    // linked_ remembers the actor rather than the autopilot, so an actor without one is searched
    // once and not again each frame.
    if (newest == nullptr || newest == linked_.get()) return;
    linked_ = newest;
    SetAutoPilotSync(newest);
}

void SyncAutoPilot::SetAutoPilotSync(engine::GameObject* unit) {
    if (unit) autoPilot = unit->GetComponentInChildren<SimPlaneAutoPilot>(true);
}

void SyncAutoPilot::SlowUpdate() {
    const SimPlaneAutoPilot* pilot = autoPilot.get();
    const AIManagerNET* manager = objMan.get();
    engine::NetworkView* view = manager ? manager->CallView() : GetComponent<engine::NetworkView>();
    if (pilot == nullptr || view == nullptr || !view->client() || view->client()->offlineMode()) return;
    // The master runs the unit; the copies' autopilots only follow it.
    if (!view->client()->isMasterClient()) return;
    // The two floats go in the order the remote call takes them, speed before altitude; swapped,
    // they would still compile.
    view->RPC(N::RPC_UpdateAutoPilot, engine::NetTarget::Others, pilot->setAirSpeed, pilot->setASL,
              pilot->setHeadingVector);
}

void SyncAutoPilot::RPC_UpdateAutoPilot(float setAirSpeed, float setASL, engine::Vector3 vHead,
                                        const engine::NetMessageInfo& info) {
    const std::string from = info.sender ? info.sender->nickName() : std::string("a player who left");
    if (info.sender == nullptr || !info.sender->isMasterClient()) {
        engine::Debug::LogWarning(std::string(N::RPC_UpdateAutoPilot) + " from " + from +
                                  " dropped: only the master runs AI unit '" + gameObject()->name + "'");
        return;
    }
    // All five numbers are checked before the first is written, so the autopilot takes a whole set
    // of targets or none of it.
    if (!std::isfinite(setAirSpeed) || !std::isfinite(setASL) || !std::isfinite(vHead.x) || !std::isfinite(vHead.y) ||
        !std::isfinite(vHead.z)) {
        engine::Debug::LogWarning(std::string(N::RPC_UpdateAutoPilot) + " from " + from +
                                  " dropped: a target that is not finite");
        return;
    }
    SimPlaneAutoPilot* pilot = autoPilot.get();
    // A call that arrives before the actor is linked is lost, but each send carries the full
    // targets, so the next one makes up for it.
    if (pilot == nullptr) return;
    pilot->setASL = setASL;
    pilot->setAirSpeed = setAirSpeed;
    pilot->setHeadingVector = vHead;
}

}  // namespace sortie

using sortie::SyncAutoPilot;
SORTIE_REGISTER(SyncAutoPilot) {
    using S = sortie::SyncAutoPilot;
    c.Field("objMan", &S::objMan);
    c.Field("autoPilot", &S::autoPilot);
    c.Method("SetAutoPilotSync", &S::SetAutoPilotSync);
    c.Method("SlowUpdate", &S::SlowUpdate);
}
SORTIE_NET_CALLS(SyncAutoPilot) {
    namespace N = sortie::NetworkCatalogue;
    c.Call(N::RPC_UpdateAutoPilot, &sortie::SyncAutoPilot::RPC_UpdateAutoPilot);
}
