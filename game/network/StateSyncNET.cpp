/*
 * Turns messages from the aircraft's components into remote calls for the other clients, and
 * stores what those clients report back. An outgoing event runs from a one-line method through
 * Relay, which asks CallView at that moment for a usable view and sends or drops the event; head
 * and turret angles take RelayOnStreamView instead. Incoming reports end in engineHitsOnCopies and
 * lastWarningOnCopy. Both directions depend on parentNETManager, so it has to be bound before the
 * first event that must get through.
 */
#include "game/network/StateSyncNET.h"

#include <utility>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetworkView.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/PlayerManagerNET.h"

namespace sortie {

namespace N = NetworkCatalogue;

void StateSyncNET::Start() {
    // An environment set beforehand through the registered field is kept; the search by tag runs
    // only when the reference is empty.
    if (!flightEnv) flightEnv = world().FindWithTag("FlightEnvironment");
}

// Each test needs the one before it: the manager, its remote-call view, that view's client, then
// online and in a room. The answer is worked out afresh on each call, so relaying starts or stops
// with the connection and no state here has to be updated.
engine::NetworkView* StateSyncNET::CallView() const {
    const PlayerManagerNET* manager = parentNETManager.get();
    if (manager == nullptr) return nullptr;
    engine::NetworkView* view = manager->RemoteCallView();
    const engine::NetClient* net = view != nullptr ? view->client() : nullptr;
    if (net == nullptr || net->offlineMode() || !net->inRoom()) return nullptr;
    return view;
}

// An event that meets a null view is dropped, not queued, so one raised before joining a room is
// not sent afterwards from here. The target Others leaves this client out, so the call does not
// come back to the aircraft that raised it.
template <class... A>
void StateSyncNET::Relay(const char* call, A&&... args) {
    if (engine::NetworkView* view = CallView()) view->RPC(call, engine::NetTarget::Others, std::forward<A>(args)...);
}

void StateSyncNET::RelayOnStreamView(const char* call, engine::Vector2 rotation) {
    PlayerManagerNET* manager = parentNETManager.get();
    // CallView serves only as a gate here; its view is not the one used for sending. A non-null
    // answer also proves that manager is set, so this test has to stay ahead of the dereference.
    if (CallView() == nullptr || !manager->networkView2) return;
    if (auto* stream = manager->GetComponent<engine::NetworkView>())
        stream->RPC(call, engine::NetTarget::Others, rotation);
}

// Tells the network object that its aircraft has gone, by a local broadcast and not a remote call.
// It does not use CallView: a connected client is enough here, without asking for a room or online
// mode.
void StateSyncNET::OnDestroy() {
    PlayerManagerNET* manager = parentNETManager.get();
    // The manager may be unbound, or its object may be on its way out in the same teardown;
    // neither case should start a second farewell.
    if (manager == nullptr || manager->gameObject()->destroyPending()) return;  // it is going already
    const auto* view = manager->GetComponent<engine::NetworkView>();
    const engine::NetClient* net = view != nullptr ? view->client() : nullptr;
    if (net == nullptr || !net->isConnected()) return;
    manager->gameObject()->BroadcastMessage("PlayerDestroyed", {}, engine::SendMessageOptions::RequireReceiver);
}

// Hits are appended, so repeated reports of one engine stay as separate entries, and nothing in
// this class empties the list. Unbound, the report is ignored.
void StateSyncNET::REMOTE_EngineDamage(std::string engineName) {
    if (parentNETManager) engineHitsOnCopies.push_back(std::move(engineName));
}
// This and the two methods below overwrite a single slot: a SEARCH that arrives after a LAUNCH
// replaces it, so a reader sees the latest warning and not the gravest.
void StateSyncNET::RWR_Vector_LOCK(engine::Vector3 relPos) {
    if (parentNETManager) lastWarningOnCopy = RadarWarning{"LOCK", relPos};
}
void StateSyncNET::RWR_Vector_LAUNCH(engine::Vector3 relPos) {
    if (parentNETManager) lastWarningOnCopy = RadarWarning{"LAUNCH", relPos};
}
void StateSyncNET::RWR_Vector_SEARCH(engine::Vector3 relPos) {
    if (parentNETManager) lastWarningOnCopy = RadarWarning{"SEARCH", relPos};
}

// Goes down the environment object's hierarchy, and does nothing if no object with the tag was
// found.
void StateSyncNET::MaxPowerON() {
    if (engine::GameObject* env = flightEnv.get()) env->BroadcastMessage("MaxPower");
}

// The smoke choice travels in the name of the call, not as an argument, so the receiving side
// needs a handler for both names.
void StateSyncNET::ControlSurfaceDestroy(std::string partName, bool withSmoke) {
    Relay(withSmoke ? N::RPC_ControlSurfaceDestroy : N::RPC_ControlSurfaceDestroyNoSmoke, std::move(partName));
}

void StateSyncNET::UpdatePilotHeadRotation(engine::Vector2 headRotation) {
    RelayOnStreamView(N::RPC_UpdatePilotHeadRotation, headRotation);
}
// Follows the same gate as the head rotation, so without networkView2 turret angles are not sent
// either.
void StateSyncNET::SendGunTurretRotation(engine::Vector2 turretRotation) {
    RelayOnStreamView(N::RPC_SendGunTurretRotation, turretRotation);
}

// Sends the name and the value as given, with no clamping and no check for a change, so how often
// it is called sets the traffic.
void StateSyncNET::UpdatePartialHealthPercent(const std::string& partName, float partHealth) {
    Relay(N::RPC_UpdatePartialHealthPercent, partName, partHealth);
}

void StateSyncNET::Destroyed() {
    Relay(N::RPC_Destroyed);
}
void StateSyncNET::StruckWater() {
    Relay(N::RPC_StruckWater);
}
void StateSyncNET::SelectWeapon(int weaponIndex) {
    Relay(N::RPC_SelectWeapon, weaponIndex);
}
void StateSyncNET::JettisonWeapon() {
    Relay(N::RPC_JettisonWeapon);
}
void StateSyncNET::SetGunConvergence(float dist) {
    Relay(N::RPC_SetGunConvergence, dist);
}
// The index goes out as it came, with no range check here; the receiver has to interpret it
// against its own weapons.
void StateSyncNET::RemoteFireWeapon(int weaponIndex) {
    Relay(N::RPC_FireWeapon, weaponIndex);
}
void StateSyncNET::RemoteStopWeapon(int weaponIndex) {
    Relay(N::RPC_StopWeapon, weaponIndex);
}
// Stores are named by hanger text and not by index, unlike firing and stopping above.
void StateSyncNET::RemoteReleaseWeapon(std::string hangerID) {
    Relay(N::RPC_ReleaseWeapon, std::move(hangerID));
}
// The cannon has its own pair of calls without an index, separate from the indexed weapon calls.
void StateSyncNET::RemoteFireWeaponCannon() {
    Relay(N::RPC_FireWeaponCannon);
}
void StateSyncNET::RemoteStopWeaponCannon() {
    Relay(N::RPC_StopWeaponCannon);
}
void StateSyncNET::ReloadNetwork() {
    Relay(N::RPC_Reload);
}
void StateSyncNET::RepairNetwork() {
    Relay(N::RPC_Repair);
}
// Gear, like airbrake, afterburner and canopy, is sent as a command with a separate call for each
// direction. No current state is kept here, so a repeated message is sent again.
void StateSyncNET::LandingGearUp() {
    Relay(N::RPC_LandingGearUp);
}
void StateSyncNET::LandingGearDown() {
    Relay(N::RPC_LandingGearDown);
}
void StateSyncNET::SendAirbrakeDeploy() {
    Relay(N::RPC_SendAirbrakeDeploy);
}
void StateSyncNET::SendAirbrakeRetract() {
    Relay(N::RPC_SendAirbrakeRetract);
}
void StateSyncNET::AfterburnON() {
    Relay(N::RPC_AfterburnON);
}
void StateSyncNET::AfterburnOFF() {
    Relay(N::RPC_AfterburnOFF);
}
// The speed travels with the command, so the receiver does not have to derive it.
void StateSyncNET::HookUp(float animationSpeed) {
    Relay(N::RPC_HookUp, animationSpeed);
}
void StateSyncNET::HookDown(float animationSpeed) {
    Relay(N::RPC_HookDown, animationSpeed);
}
void StateSyncNET::CanopyOpen() {
    Relay(N::RPC_CanopyOpen);
}
void StateSyncNET::CanopyClose() {
    Relay(N::RPC_CanopyClose);
}
void StateSyncNET::PlaneDamageSyncNET(std::string partName) {
    Relay(N::RPC_PlaneDamageSync, std::move(partName));
}
void StateSyncNET::SetLoadoutConfig(int loadoutConfigID) {
    Relay(N::RPC_SetLoadoutConfig, loadoutConfigID);
}
void StateSyncNET::SetSkinIndex(int index) {
    Relay(N::RPC_SetSkinIndex, index);
}
void StateSyncNET::PilotEjectNow() {
    Relay(N::RPC_PilotEjectNow);
}
void StateSyncNET::PlayerCollectPassenger(std::string passengerName) {
    Relay(N::RPC_PlayerCollectPassenger, std::move(passengerName));
}
void StateSyncNET::PlayerReleasePassengers() {
    Relay(N::RPC_PlayerReleasePassengers);
}
void StateSyncNET::EngineFireSmokeEffects(std::string engineName) {
    Relay(N::RPC_EngineFireSmokeEffects, std::move(engineName));
}
// The string is taken by value and moved on, as in the other name-carrying events; it is not used
// after the hand-over.
void StateSyncNET::_BreakAway(std::string partName) {
    Relay(N::RPC_BreakAway, std::move(partName));
}
void StateSyncNET::ExecuteFireEffect(std::string partName) {
    Relay(N::RPC_ExecuteFireEffect, std::move(partName));
}
// The four texture events differ only in the call they send. The number is part of the name, so
// another one needs a new method, catalogue entry and registration.
void StateSyncNET::ApplyDamageTexture1(std::string partName) {
    Relay(N::RPC_ApplyDamageTexture1, std::move(partName));
}
void StateSyncNET::ApplyDamageTexture2(std::string partName) {
    Relay(N::RPC_ApplyDamageTexture2, std::move(partName));
}
void StateSyncNET::ApplyDamageTexture3(std::string partName) {
    Relay(N::RPC_ApplyDamageTexture3, std::move(partName));
}
void StateSyncNET::ApplyDamageTexture4(std::string partName) {
    Relay(N::RPC_ApplyDamageTexture4, std::move(partName));
}
void StateSyncNET::RepairEngine(std::string engineName) {
    Relay(N::RPC_RepairEngine, std::move(engineName));
}
void StateSyncNET::ApplyFlapsSetting_NET(float flaps) {
    Relay(N::RPC_ApplyFlapsSetting, flaps);
}
void StateSyncNET::Explode_REMOTE() {
    Relay(N::RPC_Explode_REMOTE);
}
void StateSyncNET::ExecutePropDamage_REMOTE() {
    Relay(N::RPC_ExecutePropDamage_REMOTE);
}

}  // namespace sortie

using sortie::StateSyncNET;
// Binds the text names to the methods, so renaming a method without its string, or the string
// without its senders, breaks the link with no compile error. UpdatePartialHealthPercent and
// ControlSurfaceDestroy have no entry: they are reached by direct call.
SORTIE_REGISTER(StateSyncNET) {
    using S = StateSyncNET;
    c.Field("parentNETManager", &S::parentNETManager);
    c.Field("flightEnv", &S::flightEnv);
    c.Method("Destroyed", &S::Destroyed);
    c.Method("StruckWater", &S::StruckWater);
    c.Method("SelectWeapon", &S::SelectWeapon);
    c.Method("JettisonWeapon", &S::JettisonWeapon);
    c.Method("SetGunConvergence", &S::SetGunConvergence);
    c.Method("RemoteFireWeapon", &S::RemoteFireWeapon);
    c.Method("RemoteStopWeapon", &S::RemoteStopWeapon);
    c.Method("RemoteReleaseWeapon", &S::RemoteReleaseWeapon);
    c.Method("RemoteFireWeaponCannon", &S::RemoteFireWeaponCannon);
    c.Method("RemoteStopWeaponCannon", &S::RemoteStopWeaponCannon);
    c.Method("ReloadNetwork", &S::ReloadNetwork);
    c.Method("RepairNetwork", &S::RepairNetwork);
    c.Method("LandingGearUp", &S::LandingGearUp);
    c.Method("LandingGearDown", &S::LandingGearDown);
    c.Method("SendAirbrakeDeploy", &S::SendAirbrakeDeploy);
    c.Method("SendAirbrakeRetract", &S::SendAirbrakeRetract);
    c.Method("AfterburnON", &S::AfterburnON);
    c.Method("AfterburnOFF", &S::AfterburnOFF);
    c.Method("HookUp", &S::HookUp);
    c.Method("HookDown", &S::HookDown);
    c.Method("CanopyOpen", &S::CanopyOpen);
    c.Method("CanopyClose", &S::CanopyClose);
    c.Method("UpdatePilotHeadRotation", &S::UpdatePilotHeadRotation);
    c.Method("SendGunTurretRotation", &S::SendGunTurretRotation);
    c.Method("PlaneDamageSyncNET", &S::PlaneDamageSyncNET);
    c.Method("SetLoadoutConfig", &S::SetLoadoutConfig);
    c.Method("SetSkinIndex", &S::SetSkinIndex);
    c.Method("PilotEjectNow", &S::PilotEjectNow);
    c.Method("PlayerCollectPassenger", &S::PlayerCollectPassenger);
    c.Method("PlayerReleasePassengers", &S::PlayerReleasePassengers);
    c.Method("EngineFireSmokeEffects", &S::EngineFireSmokeEffects);
    c.Method("_BreakAway", &S::_BreakAway);
    c.Method("RepairEngine", &S::RepairEngine);
    c.Method("ApplyFlapsSetting_NET", &S::ApplyFlapsSetting_NET);
    c.Method("Explode_REMOTE", &S::Explode_REMOTE);
    c.Method("ExecutePropDamage_REMOTE", &S::ExecutePropDamage_REMOTE);
    c.Method("MaxPowerON", &S::MaxPowerON);
    // The incoming reports are registered in the same way as the outgoing events, but these four
    // store their argument and relay nothing.
    c.Method("REMOTE_EngineDamage", &S::REMOTE_EngineDamage);
    c.Method("RWR_Vector_LOCK", &S::RWR_Vector_LOCK);
    c.Method("RWR_Vector_LAUNCH", &S::RWR_Vector_LAUNCH);
    c.Method("RWR_Vector_SEARCH", &S::RWR_Vector_SEARCH);
    c.Method("ExecuteFireEffect", &S::ExecuteFireEffect);
    c.Method("ApplyDamageTexture1", &S::ApplyDamageTexture1);
    c.Method("ApplyDamageTexture2", &S::ApplyDamageTexture2);
    c.Method("ApplyDamageTexture3", &S::ApplyDamageTexture3);
    c.Method("ApplyDamageTexture4", &S::ApplyDamageTexture4);
}
