/*
 * Turns what happens to a copy of another player's aircraft into remote calls addressed to that
 * aircraft's owner. Hits, their authors and engine damage are checked before sending, while radar
 * vectors go out as they are. The fire and passenger messages send nothing and only change two
 * lists kept on the copy. Without a parentNETManager the sending methods return silently; with one
 * but no owner to reach, a single warning is logged and the call is dropped, not queued for later.
 */
#include "game/network/StateSyncRemoteNET.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/net/NetworkView.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/PlayerManagerNET.h"
#include "game/network/PlayerMessageManagerNET.h"

namespace sortie {

namespace N = NetworkCatalogue;

// A null object gives nullptr, so callers can pass the result of a lookup straight in and test
// only the returned pointer.
StateSyncRemoteNET* StateSyncRemoteNET::Above(const engine::GameObject* go) {
    return go != nullptr ? go->GetComponentInParent<StateSyncRemoteNET>(true) : nullptr;
}

void StateSyncRemoteNET::Start() {
    // The string must match the name under which SlowStart is registered at the end of the file.
    // The wait is kInitialSyncDelay, 2 seconds.
    Invoke("SlowStart", kInitialSyncDelay);
    // The copy's parts call PartialDamage directly.
    BroadcastMessage("SetStateSyncRemoteRef", this);
}

// Looks the view up anew on each call, so an owner that appears late is picked up without any
// further step. A missing manager, a missing view and a view without an owner all count as nobody
// to tell.
engine::NetworkView* StateSyncRemoteNET::OwnerView() {
    PlayerManagerNET* manager = parentNETManager.get();
    engine::NetworkView* view = manager != nullptr ? manager->RemoteCallView() : nullptr;
    if (view == nullptr || view->owner() == nullptr) {
        if (!warned_)
            engine::Debug::LogWarning("StateSyncRemoteNET on '" + gameObject()->name +
                                      "': no owner to tell yet; what happens to this copy stays here");
        // Never set back to false, so a relay that loses its owner again later drops its calls
        // without a second warning.
        warned_ = true;
        return nullptr;
    }
    return view;
}

template <class... A>
void StateSyncRemoteNET::Tell(const char* call, A&&... args) {
    // Tested before OwnerView, so a copy whose manager was never set stays quiet and does not use
    // up the one warning.
    if (!parentNETManager) return;
    if (engine::NetworkView* view = OwnerView()) view->RPC(call, view->owner(), std::forward<A>(args)...);
}

void StateSyncRemoteNET::EngineDamage(std::string engineName) {
    // The name is checked before Tell moves it away. A refused name is logged with the reason and
    // never reaches the network.
    if (std::string why = PlayerMessageManagerNET::RefusePartName(engineName); !why.empty()) {
        engine::Debug::LogWarning(std::string(N::RPC_EngineDamage) + " not sent: " + why);
        return;
    }
    Tell(N::RPC_EngineDamage, std::move(engineName));
}

void StateSyncRemoteNET::RWR_Vector_LOCK(engine::Vector3 relPos) {
    Tell(N::RPC_RWR_Vector_LOCK, relPos);
}
void StateSyncRemoteNET::RWR_Vector_LAUNCH(engine::Vector3 relPos) {
    Tell(N::RPC_RWR_Vector_LAUNCH, relPos);
}
void StateSyncRemoteNET::RWR_Vector_SEARCH(engine::Vector3 relPos) {
    Tell(N::RPC_RWR_Vector_SEARCH, relPos);
}

void StateSyncRemoteNET::REMOTE_EngineFireSmokeEffects(std::string engineName) {
    // Each name is held once, so a repeated fire message for the same engine leaves the list as it
    // was.
    if (std::find(burningEngines.begin(), burningEngines.end(), engineName) == burningEngines.end())
        burningEngines.push_back(std::move(engineName));
}

void StateSyncRemoteNET::REMOTE_RepairEngine(std::string /*engineName*/) {
    // The owner repairs the whole aircraft at once: every fire goes out, whichever engine it names first.
    burningEngines.clear();
}

// Adds a name only if it is not listed yet, so a repeated request does not count the same
// passenger twice.
void StateSyncRemoteNET::RequestCollectPassenger(std::string passengerName) {
    if (std::find(passengers.begin(), passengers.end(), passengerName) == passengers.end())
        passengers.push_back(std::move(passengerName));
}

// Empties the whole list whoever asked; calling it on an empty list changes nothing.
void StateSyncRemoteNET::RequestReleasePassengers(engine::NetPlayer* /*by*/) {
    passengers.clear();
}

// Asks the owner for the initial state once. If there is still no owner when the delay ends,
// nothing here schedules another try.
void StateSyncRemoteNET::SlowStart() {
    if (!parentNETManager) return;
    if (engine::NetworkView* view = OwnerView()) view->RPC(N::RPC_InitialStateSync, view->owner());
}

void StateSyncRemoteNET::Damage(engine::Vector2 damage) {
    // With usePartialDamage set, hits are expected through PartialDamage, so this path ends before
    // any check or log.
    if (usePartialDamage || !parentNETManager) return;
    engine::NetClient& net = engine::NetClient::Current();
    // What the owner would refuse is not sent.
    if (std::string why = PlayerMessageManagerNET::RefuseDamage(damage, net.localPlayer(), net.isMasterClient());
        !why.empty()) {
        // A refused hit whose y is exactly -1 is dropped without a log line. If (50, -1) and (50,
        // 0) are both refused, only the second is logged; neither is sent.
        if (damage.y != -1.0f) engine::Debug::LogWarning(std::string(N::RPC_Damage) + " not sent: " + why);
        return;
    }
    if (engine::NetworkView* view = OwnerView()) view->RPC(N::RPC_Damage, view->owner(), damage);
}

void StateSyncRemoteNET::SetLastDamageByPlayer(engine::NetPlayer* player) {
    if (!parentNETManager || player == nullptr) return;
    // Only this client's own weapons hit what it shows; the owner takes no other name from it.
    if (!player->isLocal()) {
        engine::Debug::LogWarning(std::string(N::RPC_SetLastDamageByPlayer) + " not sent: " + player->nickName() +
                                  " is not this client's player");
        return;
    }
    if (engine::NetworkView* view = OwnerView()) view->RPC(N::RPC_SetLastDamageByPlayer, view->owner(), player);
}

void StateSyncRemoteNET::PartialDamage(const std::string& partName, engine::Vector2 damage) {
    if (!parentNETManager) return;
    engine::NetClient& net = engine::NetClient::Current();
    std::string why = PlayerMessageManagerNET::RefuseDamage(damage, net.localPlayer(), net.isMasterClient());
    // The name is checked only once the damage has passed, so the log gives the damage reason when
    // both are bad. Either reason alone stops the call.
    if (why.empty()) why = PlayerMessageManagerNET::RefusePartName(partName);
    if (!why.empty()) {
        if (damage.y != -1.0f) engine::Debug::LogWarning(std::string(N::RPC_PartialDamage) + " not sent: " + why);
        return;
    }
    // The part name travels ahead of the damage, unlike the whole-aircraft call, which carries the
    // damage alone.
    if (engine::NetworkView* view = OwnerView()) view->RPC(N::RPC_PartialDamage, view->owner(), partName, damage);
}

}  // namespace sortie

using sortie::StateSyncRemoteNET;
// PartialDamage is not registered by name because the parts call it directly through the reference
// broadcast in Start.
SORTIE_REGISTER(StateSyncRemoteNET) {
    c.Field("parentNETManager", &StateSyncRemoteNET::parentNETManager);
    c.Field("usePartialDamage", &StateSyncRemoteNET::usePartialDamage);
    c.Method("Damage", &StateSyncRemoteNET::Damage);
    c.Method("SetLastDamageByPlayer", &StateSyncRemoteNET::SetLastDamageByPlayer);
    c.Method("EngineDamage", &StateSyncRemoteNET::EngineDamage);
    c.Method("RWR_Vector_LOCK", &StateSyncRemoteNET::RWR_Vector_LOCK);
    c.Method("RWR_Vector_LAUNCH", &StateSyncRemoteNET::RWR_Vector_LAUNCH);
    c.Method("RWR_Vector_SEARCH", &StateSyncRemoteNET::RWR_Vector_SEARCH);
    c.Method("SlowStart", &StateSyncRemoteNET::SlowStart);
    c.Method("REMOTE_EngineFireSmokeEffects", &StateSyncRemoteNET::REMOTE_EngineFireSmokeEffects);
    c.Method("REMOTE_RepairEngine", &StateSyncRemoteNET::REMOTE_RepairEngine);
    c.Method("RequestCollectPassenger", &StateSyncRemoteNET::RequestCollectPassenger);
    c.Method("RequestReleasePassengers", &StateSyncRemoteNET::RequestReleasePassengers);
}
