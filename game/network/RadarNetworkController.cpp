/*
 * Receives a radar illumination as a remote call and passes it into the owner's aircraft as a
 * local message. RPC_RadarScan first drops calls on remote copies, then packs the arguments into
 * one record, has IsWellFormed judge it, and broadcasts it only if it passes. The receiving
 * components therefore get finite numbers and a known signal type.
 */
#include "game/network/RadarNetworkController.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/net/NetworkView.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/PlayerManagerNET.h"

namespace sortie {

void RadarNetworkController::Awake() {
    // A reference already set through the registered field is kept; otherwise the manager is
    // looked up on this same object.
    if (!playerManagerNET) playerManagerNET = GetComponent<PlayerManagerNET>();
}

bool RadarNetworkController::IsWellFormed(const RWRSignature& s) {
    // The signal type test is a range, so it relies on kSearch, kLock and kLaunch staying
    // consecutive.
    return std::isfinite(s.relPos.x) && std::isfinite(s.relPos.y) && std::isfinite(s.relPos.z) &&
           std::isfinite(s.signal_strength) && std::isfinite(s.threatLevel) && s.signal_type >= kSearch &&
           s.signal_type <= kLaunch;
}

void RadarNetworkController::RPC_RadarScan(const std::string& radarSignature, const engine::Vector3& _relPos,
                                           float _signal_strength, const std::string& _radar_unique_signature,
                                           float _threatLevel, int _type, int _signal_type,
                                           const engine::NetMessageInfo& info) {
    PlayerManagerNET* player = playerManagerNET.get();
    // Only the owner's aircraft keeps the threat list; a copy of this object has nothing to warn.
    if (player == nullptr || player->isRemote()) return;
    // The record's field order differs from the call's: the two strings sit side by side here, and
    // swapping them would still compile.
    RWRSignature s{_relPos, radarSignature, _radar_unique_signature, _signal_strength, _threatLevel,
                   _type,   _signal_type};
    if (!IsWellFormed(s)) {
        if (!refusedLogged_) {
            // Never reset, so later refusals on this component are silent.
            refusedLogged_ = true;
            engine::Debug::LogWarning("RadarNetworkController on '" + gameObject()->name +
                                      "': " + NetworkCatalogue::RPC_RadarScan + " from actor " +
                                      std::to_string(info.sender ? info.sender->actorNumber() : 0) +
                                      " refused: a number is not finite or the signal type is not 0, 1 or 2");
        }
        return;
    }
    // Without an aircraft, a valid signal is dropped, not kept for later.
    if (player->aircraft) player->aircraft->BroadcastMessage("__RadarScan", engine::Value::Record(s));
}

}  // namespace sortie

using sortie::RadarNetworkController;
SORTIE_REGISTER(RadarNetworkController) {
    c.Field("playerManagerNET", &RadarNetworkController::playerManagerNET);
}
SORTIE_NET_CALLS(RadarNetworkController) {
    c.Call(sortie::NetworkCatalogue::RPC_RadarScan, &RadarNetworkController::RPC_RadarScan);
}
