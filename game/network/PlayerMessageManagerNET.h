#pragma once

// On the player's network object: the remote calls that reach it become local messages down the aircraft this
// object drives. Where the aircraft is a copy, it replays the owner's aircraft events; where it is the owner's, it
// takes what the copies tell the owner (the hits they took, who made them, radar warnings). Each call is checked
// against its sender and against where it may be handled before it reaches the aircraft.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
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

    // Owner to copy: the owner's aircraft events, replayed down the copy.
    void RPC_Destroyed(const engine::NetMessageInfo& info);
    void RPC_StruckWater(const engine::NetMessageInfo& info);
    void RPC_SelectWeapon(int weaponIndex, const engine::NetMessageInfo& info);
    void RPC_JettisonWeapon(const engine::NetMessageInfo& info);
    void RPC_SetGunConvergence(float dist, const engine::NetMessageInfo& info);
    void RPC_FireWeapon(int weaponIndex, const engine::NetMessageInfo& info);
    void RPC_StopWeapon(int weaponIndex, const engine::NetMessageInfo& info);
    void RPC_ReleaseWeapon(std::string hangerID, const engine::NetMessageInfo& info);
    void RPC_FireWeaponCannon(const engine::NetMessageInfo& info);
    void RPC_StopWeaponCannon(const engine::NetMessageInfo& info);
    void RPC_Reload(const engine::NetMessageInfo& info);
    void RPC_Repair(const engine::NetMessageInfo& info);
    void RPC_LandingGearUp(const engine::NetMessageInfo& info);
    void RPC_LandingGearDown(const engine::NetMessageInfo& info);
    void RPC_SendAirbrakeDeploy(const engine::NetMessageInfo& info);
    void RPC_SendAirbrakeRetract(const engine::NetMessageInfo& info);
    void RPC_AfterburnON(const engine::NetMessageInfo& info);
    void RPC_AfterburnOFF(const engine::NetMessageInfo& info);
    void RPC_HookUp(float animationSpeed, const engine::NetMessageInfo& info);
    void RPC_HookDown(float animationSpeed, const engine::NetMessageInfo& info);
    void RPC_CanopyOpen(const engine::NetMessageInfo& info);
    void RPC_CanopyClose(const engine::NetMessageInfo& info);
    void RPC_UpdatePilotHeadRotation(engine::Vector2 headRotation, const engine::NetMessageInfo& info);
    void RPC_SendGunTurretRotation(engine::Vector2 turretRotation, const engine::NetMessageInfo& info);
    void RPC_PlaneDamageSync(std::string partName, const engine::NetMessageInfo& info);
    void RPC_SetLoadoutConfig(int loadoutConfigID, const engine::NetMessageInfo& info);
    void RPC_SetSkinIndex(int index, const engine::NetMessageInfo& info);
    void RPC_PilotEjectNow(const engine::NetMessageInfo& info);
    void RPC_PlayerCollectPassenger(std::string passengerName, const engine::NetMessageInfo& info);
    void RPC_PlayerReleasePassengers(const engine::NetMessageInfo& info);
    void RPC_EngineFireSmokeEffects(std::string engineName, const engine::NetMessageInfo& info);
    void RPC_UpdatePartialHealthPercent(std::string partName, float partHealth, const engine::NetMessageInfo& info);
    void RPC_BreakAway(std::string partName, const engine::NetMessageInfo& info);
    void RPC_ExecuteFireEffect(std::string partName, const engine::NetMessageInfo& info);
    void RPC_ApplyDamageTexture1(std::string partName, const engine::NetMessageInfo& info);
    void RPC_ApplyDamageTexture2(std::string partName, const engine::NetMessageInfo& info);
    void RPC_ApplyDamageTexture3(std::string partName, const engine::NetMessageInfo& info);
    void RPC_ApplyDamageTexture4(std::string partName, const engine::NetMessageInfo& info);
    void RPC_ControlSurfaceDestroy(std::string partName, const engine::NetMessageInfo& info);
    void RPC_ControlSurfaceDestroyNoSmoke(std::string partName, const engine::NetMessageInfo& info);
    void RPC_RepairEngine(std::string engineName, const engine::NetMessageInfo& info);
    void RPC_ApplyFlapsSetting(float flaps, const engine::NetMessageInfo& info);
    void RPC_Explode_REMOTE(const engine::NetMessageInfo& info);
    void RPC_ExecutePropDamage_REMOTE(const engine::NetMessageInfo& info);

    // Copy to owner.
    void RPC_InitialStateSync(const engine::NetMessageInfo& info);
    void RPC_Damage(engine::Vector2 vDamage, const engine::NetMessageInfo& info);
    void RPC_PartialDamage(std::string partName, engine::Vector2 vDamage, const engine::NetMessageInfo& info);
    void RPC_SetLastDamageByPlayer(engine::NetPlayer* lastDamageByPlayer, const engine::NetMessageInfo& info);
    void RPC_EngineDamage(std::string engineName, const engine::NetMessageInfo& info);
    void RPC_RWR_Vector_LOCK(engine::Vector3 relPos, const engine::NetMessageInfo& info);
    void RPC_RWR_Vector_LAUNCH(engine::Vector3 relPos, const engine::NetMessageInfo& info);
    void RPC_RWR_Vector_SEARCH(engine::Vector3 relPos, const engine::NetMessageInfo& info);

    // Why a damage pair from this sender may not reach an owner's aircraft (empty: it may): the damage must be
    // finite and not negative and the side a whole number from -1 to 2; a player hits with its own team's side or
    // as the environment (0), while the master also relays its AI units' hits, whatever their side.
    static std::string RefuseDamage(const engine::Vector2& damage, const engine::NetPlayer* sender,
                                    bool senderIsMaster);
    static std::string RefusePartName(const std::string& partName);
    // Why a replayed event's argument may not reach a copy (empty: it may): numbers finite, names of 1 to
    // kMaxName characters.
    static std::string RefuseArgument(const engine::Value& arg);
    static constexpr std::size_t kMaxName = 256;  // characters of a store's path or a passenger's name

private:
    // The copy a replayed event goes down, or nullptr: dropped with one line when the sender is not the view's
    // owner or this client owns the aircraft, silently while the copy is not there or not shown yet.
    engine::GameObject* Copy(const char* call, const engine::NetMessageInfo& info);
    // The common step: the event's message down the copy.
    void Replay(const char* call, const engine::NetMessageInfo& info, const char* message,
                const engine::Value& arg = {},
                engine::SendMessageOptions options = engine::SendMessageOptions::DontRequireReceiver);
    // A value for the owner's aircraft from a copy, refused with one line when it is not finite.
    bool Finite(const char* call, const engine::NetMessageInfo& info, const engine::Vector3& v) const;
    // The owner's aircraft for a copy-to-owner call, or nullptr (logged) when this client is not the owner.
    engine::GameObject* OwnAircraft(const char* call, const engine::NetMessageInfo& info);
    void Refuse(const char* call, const engine::NetMessageInfo& info, const std::string& why) const;
};

}  // namespace sortie
