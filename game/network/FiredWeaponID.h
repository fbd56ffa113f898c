#pragma once

// On every store that may leave an aircraft over the network (missiles, bombs, rockets): the store's identity,
// equal on the owner's aircraft and on every copy of it, and the twin the firing client creates so that the other
// clients' copies of the store fly the real one's path. Only the owner of a player's aircraft, or the master for an
// AI unit, makes the twin; it goes when the store goes.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/net/NetClient.h"  // handlers that take a player need the complete type
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie {

class FiredWeaponID : public engine::Component {
public:
    static constexpr const char* kNoIdentity = "Fired Weapon ID Not Working!!!!!";

    WeaponNetwork::Player ownerPlayer;
    std::string myID;
    engine::Ref<engine::GameObject> firedNetworkPrefab;  // content: the twin; only its name is used
    bool isRemote = false;
    bool isAI = false;
    engine::Ref<engine::GameObject> firedWeaponNET;  // the twin this store made

    void Start() override;
    // The twin goes with the store, on every client.
    void OnDestroy() override;

    // Messages.
    void SetAIAircraft();
    void SetRemoteMode() { isRemote = true; }
    void SetOwnerPlayer(engine::NetPlayer* player);
    void Fire();

    // The identity, completed first where it waits for the unit's network object; empty while unknown.
    const std::string& Identity();
    // The twin that drives this store on this client, if any: a second twin of the same identity (a reloaded hard
    // point fires a store of the same path again) looks for another store.
    engine::Ref<engine::GameObject> boundTwin;

    // The view id of the AI network object whose actor is unitRoot, or 0 while none in the scene holds it. A store
    // of an AI unit is known as that id, "_" and its path without the root: each client stamps its own actor's
    // root name with its own clock, while the view id is the same everywhere.
    static int UnitViewID(const engine::GameObject* unitRoot);

private:
    // The store's path without its root, taken once while the store still hangs on its hard point.
    void TakePath();
    std::string path_;
    bool pathTaken_ = false;
    engine::Ref<engine::GameObject> unitRoot_;  // the AI unit the store hangs on
};

}  // namespace sortie
