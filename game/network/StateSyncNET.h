#pragma once

// On the root of the owner's flyable aircraft: the aircraft's discrete events (gear, flaps, canopy, weapons, damage
// effects, ejection) reach it as local messages from its components, and each goes on as a remote call to the
// other clients, whose copies replay it. Only the owner's spawn ties it to a network object, so the same component
// on an AI aircraft or on a copy's content stays silent and a replayed event never echoes back.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class NetworkView;
}

namespace sortie {

class PlayerManagerNET;

class StateSyncNET : public engine::Component {
public:
    engine::Ref<PlayerManagerNET> parentNETManager;  // set by the owner's spawn; unset, nothing is relayed
    engine::Ref<engine::GameObject> flightEnv;       // tagged "FlightEnvironment", found at start

    // What the copies on other clients told this owner's aircraft, kept for the components that act on it: the
    // engines hit there, in the order heard, and the last radar warning painted there.
    struct RadarWarning {
        std::string kind;  // "LOCK", "LAUNCH" or "SEARCH"
        engine::Vector3 relPos;
    };
    std::vector<std::string> engineHitsOnCopies;
    std::optional<RadarWarning> lastWarningOnCopy;

    void Start() override;
    // The network object goes on every client once the owner's aircraft is gone.
    void OnDestroy() override;

    // Messages that reach the aircraft's root, each sent on to the other clients.
    void Destroyed();
    void StruckWater();
    void SelectWeapon(int weaponIndex);
    void JettisonWeapon();
    void SetGunConvergence(float dist);
    void RemoteFireWeapon(int weaponIndex);
    void RemoteStopWeapon(int weaponIndex);
    void RemoteReleaseWeapon(std::string hangerID);
    void RemoteFireWeaponCannon();
    void RemoteStopWeaponCannon();
    void ReloadNetwork();
    void RepairNetwork();
    void LandingGearUp();
    void LandingGearDown();
    void SendAirbrakeDeploy();
    void SendAirbrakeRetract();
    void AfterburnON();
    void AfterburnOFF();
    void HookUp(float animationSpeed);
    void HookDown(float animationSpeed);
    void CanopyOpen();
    void CanopyClose();
    void UpdatePilotHeadRotation(engine::Vector2 headRotation);
    void SendGunTurretRotation(engine::Vector2 turretRotation);
    void PlaneDamageSyncNET(std::string partName);
    void SetLoadoutConfig(int loadoutConfigID);
    void SetSkinIndex(int index);
    void PilotEjectNow();
    void PlayerCollectPassenger(std::string passengerName);
    void PlayerReleasePassengers();
    void EngineFireSmokeEffects(std::string engineName);
    void _BreakAway(std::string partName);
    void RepairEngine(std::string engineName);
    void ApplyFlapsSetting_NET(float flaps);
    void Explode_REMOTE();
    void ExecutePropDamage_REMOTE();
    // A copy's reports, taken where this relay is bound, on the owner's aircraft.
    void REMOTE_EngineDamage(std::string engineName);
    void RWR_Vector_LOCK(engine::Vector3 relPos);
    void RWR_Vector_LAUNCH(engine::Vector3 relPos);
    void RWR_Vector_SEARCH(engine::Vector3 relPos);
    // The carrier's catapult answers full power; nothing goes to the other clients.
    void MaxPowerON();

    // Called directly by the damage components that hold this relay.
    void UpdatePartialHealthPercent(const std::string& partName, float partHealth);
    void ExecuteFireEffect(std::string partName);
    void ApplyDamageTexture1(std::string partName);
    void ApplyDamageTexture2(std::string partName);
    void ApplyDamageTexture3(std::string partName);
    void ApplyDamageTexture4(std::string partName);
    void ControlSurfaceDestroy(std::string partName, bool withSmoke);

    // The view events go out through now, or nullptr when this relay stays silent: offline, out of a room, or not
    // tied to a network object.
    engine::NetworkView* CallView() const;

private:
    // The common step: the call to the other clients through the remote-call view.
    template <class... A>
    void Relay(const char* call, A&&... args);
    // Head and turret angles go through the stream view, and only when a remote-call view is set.
    void RelayOnStreamView(const char* call, engine::Vector2 rotation);
};

}  // namespace sortie
