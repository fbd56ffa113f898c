#pragma once

// On the player's network object: the remote calls that reach it become local messages down the aircraft this
// object drives (the owner's aircraft, or the copy elsewhere). For now it takes what remote copies tell the owner:
// the hits they took and who made them, each checked against its sender before it reaches the aircraft.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/net/NetCalls.h"
#include "engine/net/NetClient.h"

namespace sortie {

class PlayerManagerNET;

class PlayerMessageManagerNET : public engine::Component {
public:
    static constexpr std::size_t kMaxPartName = 64;  // characters of a part's object name on the wire

    engine::Ref<PlayerManagerNET> playerManager;  // content: the manager on the same object; found when unset
    engine::Ref<engine::GameObject> player;       // the aircraft the last handled call went to

    void Awake() override;

    // Copy to owner.
    void RPC_InitialStateSync(const engine::NetMessageInfo& info);
    void RPC_Damage(engine::Vector2 vDamage, const engine::NetMessageInfo& info);
    void RPC_PartialDamage(std::string partName, engine::Vector2 vDamage, const engine::NetMessageInfo& info);
    void RPC_SetLastDamageByPlayer(engine::NetPlayer* lastDamageByPlayer, const engine::NetMessageInfo& info);

    // Why a damage pair from this sender may not reach an owner's aircraft (empty: it may): the damage must be
    // finite and not negative and the side a whole number from -1 to 2; a player hits with its own team's side or
    // as the environment (0), while the master also relays its AI units' hits, whatever their side.
    static std::string RefuseDamage(const engine::Vector2& damage, const engine::NetPlayer* sender,
                                    bool senderIsMaster);
    static std::string RefusePartName(const std::string& partName);

private:
    // The owner's aircraft for a copy-to-owner call, or nullptr (logged) when this client is not the owner.
    engine::GameObject* OwnAircraft(const char* call, const engine::NetMessageInfo& info);
    void Refuse(const char* call, const engine::NetMessageInfo& info, const std::string& why) const;
};

}  // namespace sortie
