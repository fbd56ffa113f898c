#pragma once

// The fire relay of one store station of an AI unit. It sits with its own network view in the unit's network
// object, while the station lives on the unit's actor at the scene root, so it finds the station by its path in
// the actor (again whenever the actor is made anew) and names itself the station's relay. On the master, each
// release of the station goes to the other clients, whose copies of the station release the same hard point.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/net/NetCalls.h"
#include "engine/net/NetClient.h"

namespace sortie {

class AIManagerNET;
class WeaponDrop;

class WeaponDropNET : public engine::Component {
public:
    engine::Ref<WeaponDrop> weaponDrop;  // the station relayed; found from stationPath on the unit's actor
    std::string stationPath;             // content: the station's object path below the actor's root

    void Awake() override;
    // Follows the unit's actor: a new one is linked the frame it appears.
    void Update() override;

    // Message from the station on the master: it released hard point load_index.
    void SyncWeaponFireBroadcast(int load_index);
    // Remote call from the master: this client's copy of the station releases that hard point.
    void RPC_SyncWeaponFireBroadcast(int load_index, const engine::NetMessageInfo& info);

private:
    void Link(engine::GameObject* actor);
    void Refuse(const engine::NetMessageInfo& info, const std::string& why) const;
    engine::Ref<AIManagerNET> manager_;
    engine::Ref<engine::GameObject> linkedActor_;
    bool warned_ = false;
};

}  // namespace sortie
