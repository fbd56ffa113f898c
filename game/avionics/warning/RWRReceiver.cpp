/*
 * Takes radar signals in through two entry points, which both end in Forward, where one of two
 * routes is picked. If OwnerOfCopy finds a player and that player's network view has an owner, the
 * signal's fields go to that owner; in every other case the whole record is broadcast on this
 * unit.
 */
#include "game/avionics/warning/RWRReceiver.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/PlayerManagerNET.h"

namespace sortie {

using Signature = RadarNetworkController::RWRSignature;

void RWRReceiver::RadarScan(const Signature& signal) {
    // Only a signal that passes moves prev_time, so dropped ones do not prolong the wait: of
    // signals at 10.0, 10.3 and 10.6 s the first and last pass.
    const auto now = static_cast<float>(world().time());
    // One search or lock per 0.5 s, whichever radar sent it.
    if (now - prev_time <= kThrottle) return;
    Forward(signal);
    prev_time = now;
}

void RWRReceiver::MissileLaunch(const Signature& signal) {
    Forward(signal);
}

// A player once found is kept in stateSyncRemoteNET, which spares later signals the search over
// all players. Null means that the unit handles the signal itself.
PlayerManagerNET* RWRReceiver::OwnerOfCopy() {
    if (stateSyncRemoteNET) return stateSyncRemoteNET.get();
    const auto* marker = GetComponentInParent<UnitMasterSettings>(true);
    if (marker == nullptr || !marker->isREMOTE) return nullptr;
    const engine::GameObject* root = transform()->root()->gameObject();
    for (PlayerManagerNET* player : world().FindObjectsOfType<PlayerManagerNET>())
        if (player->isRemote() && player->aircraft.get() == root) {
            stateSyncRemoteNET = player;
            return player;
        }
    // A copy still being set up has no network object yet: it warns itself.
    return nullptr;
}

void RWRReceiver::Forward(const Signature& signal) {
    if (PlayerManagerNET* player = OwnerOfCopy()) {
        auto* view = player->GetComponent<engine::NetworkView>();
        if (view != nullptr && view->owner() != nullptr) {
            view->RPC(NetworkCatalogue::RPC_RadarScan, view->owner(), signal.radarSignalSignature, signal.relPos,
                      signal.signal_strength, signal.radarUniqueSignature, signal.threatLevel, signal.type,
                      signal.signal_type);
            return;
        }
    }
    // A result of 0 is taken as no handler, and the flag keeps repeated signals from filling the
    // log.
    if (BroadcastMessage("__RadarScan", engine::Value::Record(signal)) == 0 && !missingReported_) {
        missingReported_ = true;
        engine::Debug::LogError("RWRReceiver on '" + gameObject()->name +
                                "': nothing on the unit handles __RadarScan; radar warnings go unheard");
    }
}

}  // namespace sortie

using sortie::RWRReceiver;
SORTIE_REGISTER(RWRReceiver) {
    c.Field("stateSyncRemoteNET", &RWRReceiver::stateSyncRemoteNET);
    c.Method("RadarScan", &RWRReceiver::RadarScan);
    c.Method("MissileLaunch", &RWRReceiver::MissileLaunch);
}
