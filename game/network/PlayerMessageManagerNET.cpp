#include "game/network/PlayerMessageManagerNET.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/net/NetworkView.h"
#include "engine/text/Format.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/PlayerManagerNET.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

namespace N = NetworkCatalogue;
using engine::SendMessageOptions;

std::string PlayerMessageManagerNET::RefuseDamage(const engine::Vector2& damage, const engine::NetPlayer* sender,
                                                  bool senderIsMaster) {
    if (!std::isfinite(damage.x) || damage.x < 0.0f)
        return "damage " + engine::Format::Number(damage.x) + " is not a finite amount of at least 0";
    if (!std::isfinite(damage.y) || damage.y < -1.0f || damage.y > 2.0f || damage.y != std::round(damage.y))
        return "side " + engine::Format::Number(damage.y) + " is not a side from -1 to 2";
    if (senderIsMaster) return {};
    const int side = static_cast<int>(damage.y);
    const int team = MainGamePlay::GetPlayerTeamID(sender);
    if (side != 0 && side != team)
        return "side " + std::to_string(side) + " is neither the environment nor the sender's team " +
               std::to_string(team);
    return {};
}

std::string PlayerMessageManagerNET::RefusePartName(const std::string& partName) {
    if (partName.empty()) return "no part name";
    if (partName.size() > kMaxPartName) return "a part name of " + std::to_string(partName.size()) + " characters";
    return {};
}

void PlayerMessageManagerNET::Awake() {
    if (!playerManager) playerManager = GetComponent<PlayerManagerNET>();
}

void PlayerMessageManagerNET::Refuse(const char* call, const engine::NetMessageInfo& info,
                                     const std::string& why) const {
    const std::string from = info.sender != nullptr ? info.sender->nickName() : std::string("a player who left");
    engine::Debug::LogWarning(std::string(call) + " from " + from + " dropped: " + why);
}

engine::GameObject* PlayerMessageManagerNET::OwnAircraft(const char* call, const engine::NetMessageInfo& info) {
    PlayerManagerNET* manager = playerManager.get();
    player = manager != nullptr ? manager->aircraft.get() : nullptr;
    if (player == nullptr) return nullptr;  // not there yet, or gone: the call is dropped
    // Copies report to the owner; a copy that hears this is not the one who simulates the aircraft.
    if (manager->isRemote()) {
        Refuse(call, info, "this client does not own the aircraft");
        return nullptr;
    }
    return player.get();
}

void PlayerMessageManagerNET::RPC_InitialStateSync(const engine::NetMessageInfo& info) {
    if (engine::GameObject* aircraft = OwnAircraft(N::RPC_InitialStateSync, info))
        aircraft->BroadcastMessage("InitialStateSync");
}

void PlayerMessageManagerNET::RPC_Damage(engine::Vector2 vDamage, const engine::NetMessageInfo& info) {
    engine::GameObject* aircraft = OwnAircraft(N::RPC_Damage, info);
    if (aircraft == nullptr) return;
    if (info.sender == nullptr) return;  // gone before its call arrived
    if (std::string why = RefuseDamage(vDamage, info.sender, info.sender->isMasterClient()); !why.empty())
        return Refuse(N::RPC_Damage, info, why);
    aircraft->BroadcastMessage("Damage", vDamage, SendMessageOptions::RequireReceiver);
}

void PlayerMessageManagerNET::RPC_PartialDamage(std::string partName, engine::Vector2 vDamage,
                                                const engine::NetMessageInfo& info) {
    engine::GameObject* aircraft = OwnAircraft(N::RPC_PartialDamage, info);
    if (aircraft == nullptr) return;
    if (info.sender == nullptr) return;
    std::string why = RefusePartName(partName);
    if (why.empty()) why = RefuseDamage(vDamage, info.sender, info.sender->isMasterClient());
    if (!why.empty()) return Refuse(N::RPC_PartialDamage, info, why);
    aircraft->BroadcastMessage("PartialDamage_SetName", partName, SendMessageOptions::RequireReceiver);
    aircraft->BroadcastMessage("REMOTE_PartialDamage", vDamage, SendMessageOptions::RequireReceiver);
}

void PlayerMessageManagerNET::RPC_SetLastDamageByPlayer(engine::NetPlayer* lastDamageByPlayer,
                                                        const engine::NetMessageInfo& info) {
    engine::GameObject* aircraft = OwnAircraft(N::RPC_SetLastDamageByPlayer, info);
    if (aircraft == nullptr) return;
    if (info.sender == nullptr) return;
    // A client names only itself: nobody else's weapons hit what it shows.
    if (lastDamageByPlayer == nullptr || lastDamageByPlayer->actorNumber() != info.sender->actorNumber())
        return Refuse(N::RPC_SetLastDamageByPlayer, info, "it names another player than its sender");
    aircraft->BroadcastMessage("SetLastDamageByPlayer", engine::Value::Record(lastDamageByPlayer),
                               SendMessageOptions::RequireReceiver);
}

}  // namespace sortie

using sortie::PlayerMessageManagerNET;
SORTIE_REGISTER(PlayerMessageManagerNET) {
    c.Field("playerManager", &PlayerMessageManagerNET::playerManager);
}
SORTIE_NET_CALLS(PlayerMessageManagerNET) {
    namespace N = sortie::NetworkCatalogue;
    c.Call(N::RPC_InitialStateSync, &PlayerMessageManagerNET::RPC_InitialStateSync);
    c.Call(N::RPC_Damage, &PlayerMessageManagerNET::RPC_Damage);
    c.Call(N::RPC_PartialDamage, &PlayerMessageManagerNET::RPC_PartialDamage);
    c.Call(N::RPC_SetLastDamageByPlayer, &PlayerMessageManagerNET::RPC_SetLastDamageByPlayer);
}
