#include "game/weapons/stores/WeaponNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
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

namespace {
// The relay's registered type, looked up by name again only when the registry has changed since: the AI asks for
// every one of its aircraft every frame.
const engine::TypeInfo* RelayType() {
    thread_local const engine::TypeInfo* type = nullptr;
    thread_local unsigned foundIn = 0;  // the registry's generations start at 1
    const engine::Registry& registry = engine::Registry::Instance();
    if (foundIn != registry.generation()) {
        type = registry.Find(WeaponNetwork::kRemoteRelay);
        foundIn = registry.generation();
    }
    return type;
}
}  // namespace

engine::GameObject* WeaponNetwork::RemoteRelayObject(const engine::GameObject* go) {
    const engine::TypeInfo* relay = RelayType();
    if (relay == nullptr) return nullptr;
    for (const engine::GameObject* at = go; at != nullptr; at = at->parentObject())
        if (at->GetComponent(*relay) != nullptr) return const_cast<engine::GameObject*>(at);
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
