#pragma once

#include "engine/core/Value.h"
#include "engine/net/NetClient.h"  // message handlers that take a player need the complete type

namespace sortie::engine {
class GameObject;
}  // namespace sortie::engine

namespace sortie {

// What the weapons ask of the room service: whether an object belongs to another client's aircraft, whether this
// client is the room's master, and who owns a weapon.
class WeaponNetwork {
public:
    // The registered name of the state relay that sits above every remote copy of another client's aircraft.
    static constexpr const char* kRemoteRelay = "StateSyncRemoteNET";

    // An owning player kept by actor number: a player who has left the room reads as none, never as a stale pointer.
    class Player {
    public:
        Player() = default;
        Player(const engine::NetPlayer* player);  // implicit: a player is assigned where a handle is kept
        engine::NetPlayer* get() const;
        int actor() const { return actor_; }
        explicit operator bool() const { return get() != nullptr; }

    private:
        int actor_ = 0;
    };

    // A remote-copy state relay on the object or one of its parents.
    static bool IsRemoteCopy(const engine::GameObject* go);
    static engine::GameObject* RemoteRelayObject(const engine::GameObject* go);
    // This client is the room's master. A world without a room service has one client, which is its own master.
    static bool IsMasterClient();
    // A network player as the argument of "SetOwnerPlayer" and "SetLastDamageByPlayer".
    static engine::Value PlayerArg(engine::NetPlayer* player) { return engine::Value::Record(player); }
};

}  // namespace sortie
