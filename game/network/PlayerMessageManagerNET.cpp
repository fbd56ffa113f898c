/*
 * Turns network calls into local broadcast messages on one aircraft. Each handler first passes one
 * of two gates, Copy for the owner's events or OwnAircraft for reports to the owner; the gate
 * fetches the aircraft afresh from the manager and returns null when the call must stop there.
 * Arguments that need checking are checked next, and only then does BroadcastMessage run under the
 * local message name. Plain events share Replay; handlers are written out where they send two
 * messages or need checks of their own. The blocks at the end tie the wire names to the handlers.
 */
#include "game/network/PlayerMessageManagerNET.h"

#include <cmath>
#include <utility>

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

// Returns the reason as text, and an empty string means accepted, so callers test empty() and pass
// the text on to Refuse. x is the amount and y the side. For a sender on team 1 who is not master,
// (25, 1) and (25, 0) pass while (25, 2) is refused; from the master (25, 2) passes.
std::string PlayerMessageManagerNET::RefuseDamage(const engine::Vector2& damage, const engine::NetPlayer* sender,
                                                  bool senderIsMaster) {
    // The finite test is needed beside the range test because NaN < 0 is false and would slip
    // through. Zero damage is accepted.
    if (!std::isfinite(damage.x) || damage.x < 0.0f)
        return "damage " + engine::Format::Number(damage.x) + " is not a finite amount of at least 0";
    // The side travels as a float, so it must equal its own rounding: 1.5 lies in range but rounds
    // to 2 and is refused.
    if (!std::isfinite(damage.y) || damage.y < -1.0f || damage.y > 2.0f || damage.y != std::round(damage.y))
        return "side " + engine::Format::Number(damage.y) + " is not a side from -1 to 2";
    // The master leaves here with its numbers already checked, so only the team comparison below
    // is skipped for it.
    if (senderIsMaster) return {};
    // The cast is exact, since the value is known by now to be one of -1, 0, 1 or 2. Moved above
    // the checks, it could meet NaN or a huge float, for which the conversion is undefined.
    const int side = static_cast<int>(damage.y);
    // The team is looked up on this client from the sender, not taken from the message, so a
    // sender cannot choose the team it is compared with.
    const int team = MainGamePlay::GetPlayerTeamID(sender);
    if (side != 0 && side != team)
        return "side " + std::to_string(side) + " is neither the environment nor the sender's team " +
               std::to_string(team);
    return {};
}

// Stricter than RefuseArgument, which allows 256: a name of 64 characters passes here and one of
// 65 does not. The length is size(), so it counts bytes. The reason gives the length and leaves
// out the name, which keeps the log line short.
std::string PlayerMessageManagerNET::RefusePartName(const std::string& partName) {
    if (partName.empty()) return "no part name";
    if (partName.size() > kMaxPartName) return "a part name of " + std::to_string(partName.size()) + " characters";
    return {};
}

// Get returns null when the value holds another type, so each test applies only to its own type.
// Integers, booleans and an absent argument match none of them and pass. A handler that starts to
// send a new type needs a test for it here.
std::string PlayerMessageManagerNET::RefuseArgument(const engine::Value& arg) {
    if (const float* f = arg.Get<float>(); f != nullptr && !std::isfinite(*f))
        return "value " + engine::Format::Number(*f) + " is not finite";
    // Both components must be finite; one bad component refuses the whole vector.
    if (const engine::Vector2* v = arg.Get<engine::Vector2>();
        v != nullptr && !(std::isfinite(v->x) && std::isfinite(v->y)))
        return "a vector that is not finite";
    // Covers part, engine, hanger and passenger names alike, so the limit has to fit the longest
    // of them.
    if (const std::string* name = arg.Get<std::string>()) {
        if (name->empty()) return "an empty name";
        if (name->size() > kMaxName) return "a name of " + std::to_string(name->size()) + " characters";
    }
    return {};
}

// A manager set in content is kept. If none is found either, the reference stays null, which both
// gates treat as having no aircraft.
void PlayerMessageManagerNET::Awake() {
    if (!playerManager) playerManager = GetComponent<PlayerManagerNET>();
}

// The single place where a dropped call is logged. It only logs; the caller must still return,
// which void handlers do in one step with "return Refuse(...)".
void PlayerMessageManagerNET::Refuse(const char* call, const engine::NetMessageInfo& info,
                                     const std::string& why) const {
    // The sender can be null when the player has left before the call is handled, so the name is
    // read only after that test.
    const std::string from = info.sender != nullptr ? info.sender->nickName() : std::string("a player who left");
    engine::Debug::LogWarning(std::string(call) + " from " + from + " dropped: " + why);
}

// Gate for reports to the owner. It tests for the aircraft before the role, so a client whose copy
// is missing drops the call silently, while one that has a copy logs it. It does not look at the
// sender; handlers that depend on the sender check it themselves.
engine::GameObject* PlayerMessageManagerNET::OwnAircraft(const char* call, const engine::NetMessageInfo& info) {
    PlayerManagerNET* manager = playerManager.get();
    // Fetched on each call because the manager's aircraft can appear, go away or be made again
    // between calls. A pointer kept from an earlier call must not be used in its place.
    player = manager != nullptr ? manager->aircraft.get() : nullptr;
    if (player == nullptr) return nullptr;  // not there yet, or gone: the call is dropped
    // Copies report to the owner; a copy that hears this is not the one who simulates the aircraft.
    if (manager->isRemote()) {
        Refuse(call, info, "this client does not own the aircraft");
        return nullptr;
    }
    return player.get();
}

// Gate for the owner's events. The order is sender, then role, then presence: a wrong sender or a
// call on the owning client is logged even when there is no aircraft, and only a missing or
// inactive copy is passed over silently.
engine::GameObject* PlayerMessageManagerNET::Copy(const char* call, const engine::NetMessageInfo& info) {
    // The catalogue says who may send each call: these are the owner's, unless it names someone else.
    const N::Entry* entry = N::Find(N::Kind::Call, call);
    // A call the catalogue does not know falls under the strict rule and is accepted from the
    // owner only.
    const bool ownersOnly = entry == nullptr || entry->maySend == N::Sender::Owner;
    // The null tests must stay ahead of the comparison, which reads both sender and view. If the
    // view belongs to actor 3, a call from actor 5 stops here, as does one whose sender has left.
    if (ownersOnly &&
        (info.sender == nullptr || info.view == nullptr || info.sender->actorNumber() != info.view->ownerActor())) {
        Refuse(call, info, "only the aircraft's owner sends it");
        return nullptr;
    }
    PlayerManagerNET* manager = playerManager.get();
    player = manager != nullptr ? manager->aircraft.get() : nullptr;
    // A missing manager skips this refusal, but player is null in that case and the test below
    // ends the call.
    if (manager != nullptr && !manager->isRemote()) {
        Refuse(call, info, "this client owns the aircraft");
        return nullptr;
    }
    // Not made yet, or held inactive before it shows: the state that matters comes again on its first request.
    if (player == nullptr || !player->activeInHierarchy()) return nullptr;
    return player.get();
}

// Gate first, argument second: a call that may not be handled here is not examined further, so it
// gives at most one warning. The argument is held by reference and only has to live until the
// broadcast returns.
void PlayerMessageManagerNET::Replay(const char* call, const engine::NetMessageInfo& info, const char* message,
                                     const engine::Value& arg, SendMessageOptions options) {
    engine::GameObject* copy = Copy(call, info);
    if (copy == nullptr) return;
    if (std::string why = RefuseArgument(arg); !why.empty()) return Refuse(call, info, why);
    copy->BroadcastMessage(message, arg, options);
}

// Sends an explicit false along with the message, whereas RPC_CanopyOpen sends no argument at all.
// A receiver of CloseCanopy has to expect that boolean.
void PlayerMessageManagerNET::RPC_CanopyClose(const engine::NetMessageInfo& info) {
    Replay(N::RPC_CanopyClose, info, "CloseCanopy", false);
}

// Does not use Replay because two messages must go to the same copy, and in this order: sent
// first, SetObserverMode would miss the stores that ReLoad brings.
void PlayerMessageManagerNET::RPC_Reload(const engine::NetMessageInfo& info) {
    if (engine::GameObject* copy = Copy(N::RPC_Reload, info)) {
        copy->BroadcastMessage("ReLoad");
        copy->BroadcastMessage("SetObserverMode");  // the new stores are copies' stores too
    }
}

// Follows the pattern of RPC_Reload: the change first, then SetObserverMode, so that the mode is
// set on the copy as it stands after the new loadout.
void PlayerMessageManagerNET::RPC_SetLoadoutConfig(int loadoutConfigID, const engine::NetMessageInfo& info) {
    if (engine::GameObject* copy = Copy(N::RPC_SetLoadoutConfig, info)) {
        copy->BroadcastMessage("UpdateLoadOutConfig", loadoutConfigID);
        copy->BroadcastMessage("SetObserverMode");
    }
}

// Here too SetObserverMode comes last and is sent again after each skin change, even if the index
// is the same as before.
void PlayerMessageManagerNET::RPC_SetSkinIndex(int index, const engine::NetMessageInfo& info) {
    if (engine::GameObject* copy = Copy(N::RPC_SetSkinIndex, info)) {
        copy->BroadcastMessage("UpdateSkinIndex", index);
        copy->BroadcastMessage("SetObserverMode");
    }
}

// The argument is the sender from the message info, wrapped as a record, and not something the
// caller put in the call. There is nothing for RefuseArgument to check, so the handler goes
// straight from gate to broadcast.
void PlayerMessageManagerNET::RPC_PlayerReleasePassengers(const engine::NetMessageInfo& info) {
    if (engine::GameObject* copy = Copy(N::RPC_PlayerReleasePassengers, info))
        copy->BroadcastMessage("RequestReleasePassengers", engine::Value::Record(info.sender),
                               SendMessageOptions::RequireReceiver);
}

// A broadcast carries one argument, so name and health go as two messages.
void PlayerMessageManagerNET::RPC_UpdatePartialHealthPercent(std::string partName, float partHealth,
                                                             const engine::NetMessageInfo& info) {
    engine::GameObject* copy = Copy(N::RPC_UpdatePartialHealthPercent, info);
    if (copy == nullptr) return;
    // Both values are checked before either message goes out. Otherwise a bad health value would
    // leave the part name set with no value to follow it.
    std::string why = RefuseArgument(partName);
    if (why.empty()) why = RefuseArgument(partHealth);
    if (!why.empty()) return Refuse(N::RPC_UpdatePartialHealthPercent, info, why);
    // The name must come first, as it selects the part that the next message is about.
    // RPC_PartialDamage uses the same message on the owner's side, so a change to its meaning
    // affects both.
    copy->BroadcastMessage("PartialDamage_SetName", partName, SendMessageOptions::RequireReceiver);
    copy->BroadcastMessage("REMOTE_UpdatePartialHealthPercent", partHealth);
}

void PlayerMessageManagerNET::RPC_Destroyed(const engine::NetMessageInfo& info) {
    Replay(N::RPC_Destroyed, info, "Destroyed");
}
void PlayerMessageManagerNET::RPC_StruckWater(const engine::NetMessageInfo& info) {
    Replay(N::RPC_StruckWater, info, "StruckWater");
}
void PlayerMessageManagerNET::RPC_SelectWeapon(int weaponIndex, const engine::NetMessageInfo& info) {
    Replay(N::RPC_SelectWeapon, info, "SetWeapon", weaponIndex);
}
void PlayerMessageManagerNET::RPC_JettisonWeapon(const engine::NetMessageInfo& info) {
    Replay(N::RPC_JettisonWeapon, info, "JettisonNow");
}
void PlayerMessageManagerNET::RPC_SetGunConvergence(float dist, const engine::NetMessageInfo& info) {
    Replay(N::RPC_SetGunConvergence, info, "_SetGunConvergence", dist);
}
void PlayerMessageManagerNET::RPC_FireWeapon(int weaponIndex, const engine::NetMessageInfo& info) {
    Replay(N::RPC_FireWeapon, info, "FireWeapon", weaponIndex);
}
void PlayerMessageManagerNET::RPC_StopWeapon(int weaponIndex, const engine::NetMessageInfo& info) {
    Replay(N::RPC_StopWeapon, info, "StopWeapon", weaponIndex);
}
// The string is moved into the Value that Replay receives, so hangerID must not be read after this
// call. The other handlers that move a name follow the same rule.
void PlayerMessageManagerNET::RPC_ReleaseWeapon(std::string hangerID, const engine::NetMessageInfo& info) {
    Replay(N::RPC_ReleaseWeapon, info, "ReleaseWeapon", std::move(hangerID));
}
void PlayerMessageManagerNET::RPC_FireWeaponCannon(const engine::NetMessageInfo& info) {
    Replay(N::RPC_FireWeaponCannon, info, "FireWeaponCannon");
}
void PlayerMessageManagerNET::RPC_StopWeaponCannon(const engine::NetMessageInfo& info) {
    Replay(N::RPC_StopWeaponCannon, info, "StopWeaponCannon");
}
// Message names are plain text with their own spelling, such as RePair, ReLoad or deployAirbrake.
// The compiler does not compare them with the receivers, so change both ends together.
void PlayerMessageManagerNET::RPC_Repair(const engine::NetMessageInfo& info) {
    Replay(N::RPC_Repair, info, "RePair");
}
void PlayerMessageManagerNET::RPC_LandingGearUp(const engine::NetMessageInfo& info) {
    Replay(N::RPC_LandingGearUp, info, "LandingGearUp");
}
void PlayerMessageManagerNET::RPC_LandingGearDown(const engine::NetMessageInfo& info) {
    Replay(N::RPC_LandingGearDown, info, "LandingGearDown");
}
void PlayerMessageManagerNET::RPC_SendAirbrakeDeploy(const engine::NetMessageInfo& info) {
    Replay(N::RPC_SendAirbrakeDeploy, info, "deployAirbrake");
}
void PlayerMessageManagerNET::RPC_SendAirbrakeRetract(const engine::NetMessageInfo& info) {
    Replay(N::RPC_SendAirbrakeRetract, info, "retractAirbrake");
}
void PlayerMessageManagerNET::RPC_AfterburnON(const engine::NetMessageInfo& info) {
    Replay(N::RPC_AfterburnON, info, "AfterburnON");
}
void PlayerMessageManagerNET::RPC_AfterburnOFF(const engine::NetMessageInfo& info) {
    Replay(N::RPC_AfterburnOFF, info, "AfterburnOFF");
}
void PlayerMessageManagerNET::RPC_HookUp(float animationSpeed, const engine::NetMessageInfo& info) {
    Replay(N::RPC_HookUp, info, "RemoteHookUp", animationSpeed);
}
void PlayerMessageManagerNET::RPC_HookDown(float animationSpeed, const engine::NetMessageInfo& info) {
    Replay(N::RPC_HookDown, info, "RemoteHookDown", animationSpeed);
}
void PlayerMessageManagerNET::RPC_CanopyOpen(const engine::NetMessageInfo& info) {
    Replay(N::RPC_CanopyOpen, info, "OpenCanopy");
}
// Passed on as a Vector2 value, which makes RefuseArgument test both components for being finite.
void PlayerMessageManagerNET::RPC_UpdatePilotHeadRotation(engine::Vector2 headRotation,
                                                          const engine::NetMessageInfo& info) {
    Replay(N::RPC_UpdatePilotHeadRotation, info, "UpdatePilotHeadRotation", headRotation);
}
void PlayerMessageManagerNET::RPC_SendGunTurretRotation(engine::Vector2 turretRotation,
                                                        const engine::NetMessageInfo& info) {
    Replay(N::RPC_SendGunTurretRotation, info, "ReceiveGunTurretRotation", turretRotation);
}
void PlayerMessageManagerNET::RPC_PlaneDamageSync(std::string partName, const engine::NetMessageInfo& info) {
    Replay(N::RPC_PlaneDamageSync, info, "PlaneDamageSync", std::move(partName));
}
// The empty braces stand for no argument; they are there only to reach the options parameter after
// it.
void PlayerMessageManagerNET::RPC_PilotEjectNow(const engine::NetMessageInfo& info) {
    Replay(N::RPC_PilotEjectNow, info, "EjectNow", {}, SendMessageOptions::RequireReceiver);
}
void PlayerMessageManagerNET::RPC_PlayerCollectPassenger(std::string passengerName,
                                                         const engine::NetMessageInfo& info) {
    Replay(N::RPC_PlayerCollectPassenger, info, "RequestCollectPassenger", std::move(passengerName),
           SendMessageOptions::RequireReceiver);
}
void PlayerMessageManagerNET::RPC_EngineFireSmokeEffects(std::string engineName, const engine::NetMessageInfo& info) {
    Replay(N::RPC_EngineFireSmokeEffects, info, "REMOTE_EngineFireSmokeEffects", std::move(engineName),
           SendMessageOptions::RequireReceiver);
}
// The local message has a prefix that the wire name lacks, and RPC_Explode_REMOTE does the
// reverse. Do not derive one name from the other.
void PlayerMessageManagerNET::RPC_BreakAway(std::string partName, const engine::NetMessageInfo& info) {
    Replay(N::RPC_BreakAway, info, "REMOTE_BreakAway", std::move(partName));
}
void PlayerMessageManagerNET::RPC_ExecuteFireEffect(std::string partName, const engine::NetMessageInfo& info) {
    Replay(N::RPC_ExecuteFireEffect, info, "REMOTE_ExecuteFireEffect", std::move(partName));
}
// The four damage texture handlers differ only in call name and message, so a change to the checks
// or options of one probably belongs in all four.
void PlayerMessageManagerNET::RPC_ApplyDamageTexture1(std::string partName, const engine::NetMessageInfo& info) {
    Replay(N::RPC_ApplyDamageTexture1, info, "REMOTE_ApplyDamageTexture1", std::move(partName));
}
void PlayerMessageManagerNET::RPC_ApplyDamageTexture2(std::string partName, const engine::NetMessageInfo& info) {
    Replay(N::RPC_ApplyDamageTexture2, info, "REMOTE_ApplyDamageTexture2", std::move(partName));
}
void PlayerMessageManagerNET::RPC_ApplyDamageTexture3(std::string partName, const engine::NetMessageInfo& info) {
    Replay(N::RPC_ApplyDamageTexture3, info, "REMOTE_ApplyDamageTexture3", std::move(partName));
}
void PlayerMessageManagerNET::RPC_ApplyDamageTexture4(std::string partName, const engine::NetMessageInfo& info) {
    Replay(N::RPC_ApplyDamageTexture4, info, "REMOTE_ApplyDamageTexture4", std::move(partName));
}
void PlayerMessageManagerNET::RPC_ControlSurfaceDestroy(std::string partName, const engine::NetMessageInfo& info) {
    Replay(N::RPC_ControlSurfaceDestroy, info, "REMOTE_ControlSurfaceDestroy", std::move(partName));
}
void PlayerMessageManagerNET::RPC_ControlSurfaceDestroyNoSmoke(std::string partName,
                                                               const engine::NetMessageInfo& info) {
    Replay(N::RPC_ControlSurfaceDestroyNoSmoke, info, "REMOTE_ControlSurfaceDestroyNoSmoke", std::move(partName));
}
void PlayerMessageManagerNET::RPC_RepairEngine(std::string engineName, const engine::NetMessageInfo& info) {
    Replay(N::RPC_RepairEngine, info, "REMOTE_RepairEngine", std::move(engineName),
           SendMessageOptions::RequireReceiver);
}
void PlayerMessageManagerNET::RPC_ApplyFlapsSetting(float flaps, const engine::NetMessageInfo& info) {
    Replay(N::RPC_ApplyFlapsSetting, info, "REMOTE_ApplyFlapsSetting", flaps);
}
void PlayerMessageManagerNET::RPC_Explode_REMOTE(const engine::NetMessageInfo& info) {
    Replay(N::RPC_Explode_REMOTE, info, "Explode");
}
void PlayerMessageManagerNET::RPC_ExecutePropDamage_REMOTE(const engine::NetMessageInfo& info) {
    Replay(N::RPC_ExecutePropDamage_REMOTE, info, "ExecutePropDamage");
}

// Carries no data, so the gate is the only check. The owner's aircraft gets the message whichever
// client asked.
void PlayerMessageManagerNET::RPC_InitialStateSync(const engine::NetMessageInfo& info) {
    if (engine::GameObject* aircraft = OwnAircraft(N::RPC_InitialStateSync, info))
        aircraft->BroadcastMessage("InitialStateSync");
}

// The sender decides whether the hit counts, through its master flag and its team, so unlike
// RPC_InitialStateSync this handler cannot go on without one.
void PlayerMessageManagerNET::RPC_Damage(engine::Vector2 vDamage, const engine::NetMessageInfo& info) {
    engine::GameObject* aircraft = OwnAircraft(N::RPC_Damage, info);
    if (aircraft == nullptr) return;
    // Must come before the next line, which calls isMasterClient on the sender. Returning here
    // drops the hit without a warning.
    if (info.sender == nullptr) return;  // gone before its call arrived
    if (std::string why = RefuseDamage(vDamage, info.sender, info.sender->isMasterClient()); !why.empty())
        return Refuse(N::RPC_Damage, info, why);
    aircraft->BroadcastMessage("Damage", vDamage, SendMessageOptions::RequireReceiver);
}

// RPC_Damage for a single part: the same damage rules, plus a part name. When both are bad, only
// the name is reported, because the damage is checked only if the name passed.
void PlayerMessageManagerNET::RPC_PartialDamage(std::string partName, engine::Vector2 vDamage,
                                                const engine::NetMessageInfo& info) {
    engine::GameObject* aircraft = OwnAircraft(N::RPC_PartialDamage, info);
    if (aircraft == nullptr) return;
    if (info.sender == nullptr) return;
    std::string why = RefusePartName(partName);
    if (why.empty()) why = RefuseDamage(vDamage, info.sender, info.sender->isMasterClient());
    if (!why.empty()) return Refuse(N::RPC_PartialDamage, info, why);
    // Name, then damage, with nothing sent between them: the second message does not say which
    // part it means. Both checks are done by now, so the pair goes out whole or not at all.
    aircraft->BroadcastMessage("PartialDamage_SetName", partName, SendMessageOptions::RequireReceiver);
    aircraft->BroadcastMessage("REMOTE_PartialDamage", vDamage, SendMessageOptions::RequireReceiver);
}

// Compares actor numbers, not pointers. A call from actor 3 that names actor 3 goes through; one
// that names actor 5 or nobody is dropped with a warning.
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

// Only the engine's name travels, with no amount or side, so RefuseDamage has no part here and the
// part name limit of 64 is the check that applies.
void PlayerMessageManagerNET::RPC_EngineDamage(std::string engineName, const engine::NetMessageInfo& info) {
    engine::GameObject* aircraft = OwnAircraft(N::RPC_EngineDamage, info);
    if (aircraft == nullptr) return;
    if (std::string why = RefusePartName(engineName); !why.empty()) return Refuse(N::RPC_EngineDamage, info, why);
    aircraft->BroadcastMessage("REMOTE_EngineDamage", engineName, SendMessageOptions::RequireReceiver);
}

// Unlike the Refuse... checks that return a reason, this one logs by itself and returns a plain
// yes or no. Callers must not call Refuse again, or the drop would be logged twice.
bool PlayerMessageManagerNET::Finite(const char* call, const engine::NetMessageInfo& info,
                                     const engine::Vector3& v) const {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    Refuse(call, info, "a vector that is not finite");
    return false;
}

void PlayerMessageManagerNET::RPC_RWR_Vector_LOCK(engine::Vector3 relPos, const engine::NetMessageInfo& info) {
    engine::GameObject* aircraft = OwnAircraft(N::RPC_RWR_Vector_LOCK, info);
    // The null test comes first, so without an aircraft here the vector is not examined and no
    // second warning follows the gate's own. The LAUNCH and SEARCH handlers keep the same order.
    if (aircraft != nullptr && Finite(N::RPC_RWR_Vector_LOCK, info, relPos))
        aircraft->BroadcastMessage("RWR_Vector_LOCK", relPos, SendMessageOptions::RequireReceiver);
}

void PlayerMessageManagerNET::RPC_RWR_Vector_LAUNCH(engine::Vector3 relPos, const engine::NetMessageInfo& info) {
    engine::GameObject* aircraft = OwnAircraft(N::RPC_RWR_Vector_LAUNCH, info);
    if (aircraft != nullptr && Finite(N::RPC_RWR_Vector_LAUNCH, info, relPos))
        aircraft->BroadcastMessage("RWR_Vector_LAUNCH", relPos, SendMessageOptions::RequireReceiver);
}

void PlayerMessageManagerNET::RPC_RWR_Vector_SEARCH(engine::Vector3 relPos, const engine::NetMessageInfo& info) {
    engine::GameObject* aircraft = OwnAircraft(N::RPC_RWR_Vector_SEARCH, info);
    if (aircraft != nullptr && Finite(N::RPC_RWR_Vector_SEARCH, info, relPos))
        aircraft->BroadcastMessage("RWR_Vector_SEARCH", relPos, SendMessageOptions::RequireReceiver);
}

}  // namespace sortie

using sortie::PlayerMessageManagerNET;
// Binds the field under the name that content uses to set it. Awake looks for the manager only
// when this was left unset.
SORTIE_REGISTER(PlayerMessageManagerNET) {
    c.Field("playerManager", &PlayerMessageManagerNET::playerManager);
}
// Ties each catalogue name to its method. The handlers pass the same constants to their gates, so
// the catalogue look-up in Copy and the warnings use the name the call was registered under. A new
// call needs a line here as well as its method, and its parameters are those of the method named.
SORTIE_NET_CALLS(PlayerMessageManagerNET) {
    namespace N = sortie::NetworkCatalogue;
    using P = PlayerMessageManagerNET;
    c.Call(N::RPC_Destroyed, &P::RPC_Destroyed);
    c.Call(N::RPC_StruckWater, &P::RPC_StruckWater);
    c.Call(N::RPC_SelectWeapon, &P::RPC_SelectWeapon);
    c.Call(N::RPC_JettisonWeapon, &P::RPC_JettisonWeapon);
    c.Call(N::RPC_SetGunConvergence, &P::RPC_SetGunConvergence);
    c.Call(N::RPC_FireWeapon, &P::RPC_FireWeapon);
    c.Call(N::RPC_StopWeapon, &P::RPC_StopWeapon);
    c.Call(N::RPC_ReleaseWeapon, &P::RPC_ReleaseWeapon);
    c.Call(N::RPC_FireWeaponCannon, &P::RPC_FireWeaponCannon);
    c.Call(N::RPC_StopWeaponCannon, &P::RPC_StopWeaponCannon);
    c.Call(N::RPC_Reload, &P::RPC_Reload);
    c.Call(N::RPC_Repair, &P::RPC_Repair);
    c.Call(N::RPC_LandingGearUp, &P::RPC_LandingGearUp);
    c.Call(N::RPC_LandingGearDown, &P::RPC_LandingGearDown);
    c.Call(N::RPC_SendAirbrakeDeploy, &P::RPC_SendAirbrakeDeploy);
    c.Call(N::RPC_SendAirbrakeRetract, &P::RPC_SendAirbrakeRetract);
    c.Call(N::RPC_AfterburnON, &P::RPC_AfterburnON);
    c.Call(N::RPC_AfterburnOFF, &P::RPC_AfterburnOFF);
    c.Call(N::RPC_HookUp, &P::RPC_HookUp);
    c.Call(N::RPC_HookDown, &P::RPC_HookDown);
    c.Call(N::RPC_CanopyOpen, &P::RPC_CanopyOpen);
    c.Call(N::RPC_CanopyClose, &P::RPC_CanopyClose);
    c.Call(N::RPC_UpdatePilotHeadRotation, &P::RPC_UpdatePilotHeadRotation);
    c.Call(N::RPC_SendGunTurretRotation, &P::RPC_SendGunTurretRotation);
    c.Call(N::RPC_PlaneDamageSync, &P::RPC_PlaneDamageSync);
    c.Call(N::RPC_SetLoadoutConfig, &P::RPC_SetLoadoutConfig);
    c.Call(N::RPC_SetSkinIndex, &P::RPC_SetSkinIndex);
    c.Call(N::RPC_PilotEjectNow, &P::RPC_PilotEjectNow);
    c.Call(N::RPC_PlayerCollectPassenger, &P::RPC_PlayerCollectPassenger);
    c.Call(N::RPC_PlayerReleasePassengers, &P::RPC_PlayerReleasePassengers);
    c.Call(N::RPC_EngineFireSmokeEffects, &P::RPC_EngineFireSmokeEffects);
    c.Call(N::RPC_UpdatePartialHealthPercent, &P::RPC_UpdatePartialHealthPercent);
    c.Call(N::RPC_BreakAway, &P::RPC_BreakAway);
    c.Call(N::RPC_ExecuteFireEffect, &P::RPC_ExecuteFireEffect);
    c.Call(N::RPC_ApplyDamageTexture1, &P::RPC_ApplyDamageTexture1);
    c.Call(N::RPC_ApplyDamageTexture2, &P::RPC_ApplyDamageTexture2);
    c.Call(N::RPC_ApplyDamageTexture3, &P::RPC_ApplyDamageTexture3);
    c.Call(N::RPC_ApplyDamageTexture4, &P::RPC_ApplyDamageTexture4);
    c.Call(N::RPC_ControlSurfaceDestroy, &P::RPC_ControlSurfaceDestroy);
    c.Call(N::RPC_ControlSurfaceDestroyNoSmoke, &P::RPC_ControlSurfaceDestroyNoSmoke);
    c.Call(N::RPC_RepairEngine, &P::RPC_RepairEngine);
    c.Call(N::RPC_ApplyFlapsSetting, &P::RPC_ApplyFlapsSetting);
    c.Call(N::RPC_Explode_REMOTE, &P::RPC_Explode_REMOTE);
    c.Call(N::RPC_ExecutePropDamage_REMOTE, &P::RPC_ExecutePropDamage_REMOTE);
    // From here on come the calls that go through OwnAircraft; the ones above go through Copy.
    c.Call(N::RPC_InitialStateSync, &PlayerMessageManagerNET::RPC_InitialStateSync);
    c.Call(N::RPC_Damage, &PlayerMessageManagerNET::RPC_Damage);
    c.Call(N::RPC_PartialDamage, &PlayerMessageManagerNET::RPC_PartialDamage);
    c.Call(N::RPC_SetLastDamageByPlayer, &PlayerMessageManagerNET::RPC_SetLastDamageByPlayer);
    c.Call(N::RPC_EngineDamage, &P::RPC_EngineDamage);
    c.Call(N::RPC_RWR_Vector_LOCK, &P::RPC_RWR_Vector_LOCK);
    c.Call(N::RPC_RWR_Vector_LAUNCH, &P::RPC_RWR_Vector_LAUNCH);
    c.Call(N::RPC_RWR_Vector_SEARCH, &P::RPC_RWR_Vector_SEARCH);
}
