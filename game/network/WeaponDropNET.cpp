/*
 * Links a relay in the network object to a weapon station on the unit's actor, then carries hard
 * point indices between the two. Update watches for a change of actor and Link finds the station.
 * On the master the index goes out to the other clients, where the remote call checks the sender
 * and the index before the local station fires.
 */
#include "game/network/WeaponDropNET.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/net/NetworkView.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/network/NetworkCatalogue.h"
#include "game/weapons/stores/WeaponDrop.h"

namespace sortie {

namespace N = NetworkCatalogue;

void WeaponDropNET::Awake() {
    manager_ = GetComponentInParent<AIManagerNET>(true);
    if (!manager_)
        engine::Debug::LogError("WeaponDropNET on '" + gameObject()->name +
                                "': no AIManagerNET above it; its station's releases stay on this client");
}

void WeaponDropNET::Update() {
    engine::GameObject* actor = manager_ ? manager_->actor.get() : nullptr;
    // The comparison makes linking happen once per change of actor, not every frame.
    if (actor != linkedActor_.get()) Link(actor);
}

void WeaponDropNET::Link(engine::GameObject* actor) {
    // Recorded before the lookup, so a failed search is not repeated each frame for the same
    // actor. The old station is let go next, which keeps a failed link from leaving the relay tied
    // to the former actor.
    linkedActor_ = actor;
    weaponDrop.reset();
    if (actor == nullptr) return;
    // An empty path means the station sits on the actor's root object.
    engine::Transform* at = stationPath.empty() ? actor->transform() : actor->transform()->Find(stationPath);
    WeaponDrop* station = at != nullptr ? at->gameObject()->GetComponent<WeaponDrop>() : nullptr;
    if (station == nullptr) {
        if (!warned_)
            engine::Debug::LogError("WeaponDropNET on '" + gameObject()->name + "': no WeaponDrop at '" + stationPath +
                                    "' in '" + actor->name + "'; its releases stay on this client");
        warned_ = true;
        return;
    }
    weaponDrop = station;
    // The link runs both ways: the station needs this object to report its releases, and the relay
    // needs the station to replay them.
    station->weaponDropNET = gameObject();
}

void WeaponDropNET::SyncWeaponFireBroadcast(int load_index) {
    auto* view = GetComponent<engine::NetworkView>();
    engine::NetClient* net = view != nullptr ? view->client() : nullptr;
    // Sends only from the master in an online room. The check also stops a copy that releases a
    // relayed store from sending the release on again.
    if (net == nullptr || !net->inRoom() || net->offlineMode() || !net->isMasterClient()) return;
    view->RPC(N::RPC_SyncWeaponFireBroadcast, engine::NetTarget::Others, load_index);
}

void WeaponDropNET::Refuse(const engine::NetMessageInfo& info, const std::string& why) const {
    const std::string from = info.sender != nullptr ? info.sender->nickName() : std::string("a player who left");
    engine::Debug::LogWarning(std::string(N::RPC_SyncWeaponFireBroadcast) + " from " + from + " dropped: " + why);
}

void WeaponDropNET::RPC_SyncWeaponFireBroadcast(int load_index, const engine::NetMessageInfo& info) {
    // The master flies the unit; nobody else may make its copies fire.
    if (info.sender == nullptr || !info.sender->isMasterClient()) return Refuse(info, "only the master sends it");
    WeaponDrop* station = weaponDrop.get();
    if (station == nullptr) return;  // no actor here yet: its stores are not there to release
    const int size = static_cast<int>(station->loads.size());
    // Checked against this client's own station: with 4 loads, indices 0 to 3 pass, while -1 and 4
    // are logged and dropped.
    if (load_index < 0 || load_index >= size)
        return Refuse(info, "hard point " + std::to_string(load_index) + " of a station of " + std::to_string(size));
    engine::Debug::Log("Request AI Fire: " + std::to_string(load_index));
    station->TriggerRelayed(load_index);
}

}  // namespace sortie

using sortie::WeaponDropNET;
SORTIE_REGISTER(WeaponDropNET) {
    c.Field("weaponDrop", &WeaponDropNET::weaponDrop);
    c.Field("stationPath", &WeaponDropNET::stationPath);
    c.Method("SyncWeaponFireBroadcast", &WeaponDropNET::SyncWeaponFireBroadcast);
}
SORTIE_NET_CALLS(WeaponDropNET) {
    c.Call(sortie::NetworkCatalogue::RPC_SyncWeaponFireBroadcast, &WeaponDropNET::RPC_SyncWeaponFireBroadcast);
}
