#include "game/weapons/stores/WeaponNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"

namespace sortie {

namespace {
engine::NetClient* Client() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->GetSystem<engine::NetClient>() : nullptr;
}
}  // namespace

WeaponNetwork::Player::Player(const engine::NetPlayer* player) : actor_(player ? player->actorNumber() : 0) {}

engine::NetPlayer* WeaponNetwork::Player::get() const {
    if (actor_ == 0) return nullptr;
    engine::NetClient* client = Client();
    return client != nullptr ? client->FindPlayer(actor_) : nullptr;
}

engine::GameObject* WeaponNetwork::RemoteRelayObject(const engine::GameObject* go) {
    for (const engine::GameObject* at = go; at != nullptr; at = at->parentObject())
        if (at->GetComponent(kRemoteRelay) != nullptr) return const_cast<engine::GameObject*>(at);
    return nullptr;
}

bool WeaponNetwork::IsRemoteCopy(const engine::GameObject* go) {
    return RemoteRelayObject(go) != nullptr;
}

bool WeaponNetwork::IsMasterClient() {
    engine::NetClient* client = Client();
    return client == nullptr || client->isMasterClient();
}

}  // namespace sortie
