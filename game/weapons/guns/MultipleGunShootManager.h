#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie::engine {
class AudioSource;
class NetPlayer;
class ParticleSystem;
}  // namespace sortie::engine

namespace sortie {

class GunSoundPlayer;
class WeaponsManager;

// A gun station: fires its barrels at a fixed rate from a projectile count. It carries the time left over after
// each shot into the next, so the rate holds at any frame rate: every shot that fell due during a frame is fired
// in that frame (at most kMaxShotsPerFrame; what is due beyond that is dropped). It reports the start and end of a
// burst upward for the state relay, answers description requests, and refills itself 30 s after running empty
// when the room grants unlimited ammunition. A remote copy fires the same barrels and spends nothing.
class MultipleGunShootManager : public engine::Component {
    // What Update reads every frame, first, beside the component's own fields.
    float fireRateCounter_ = 60.0f / 500.0f;
    float rateCounter_ = 0.0f;
    int lastTriggerFrame_ = -2;

public:
    static constexpr int kMaxShotsPerFrame = 10;
    static constexpr int kUnlimitedLoad = 10000;  // a fullLoad of -1
    static constexpr float kSlowUpdateSeconds = 2.0f;
    static constexpr int kReloadTicks = 30;  // one a second
    static constexpr float kRefreshDescSeconds = 3.0f;

    WeaponNetwork::Player ownerPlayer;
    engine::Ref<engine::ParticleSystem> smokeEffects;
    int myWeaponIndex = 0;  // negative for stations outside the manager's list (countermeasure launchers)
    std::string weaponDesc;
    std::vector<engine::Ref<engine::GameObject>> Weapons;  // the barrels
    int fullLoad = 19;                                     // -1: kUnlimitedLoad
    int count = 19;
    bool alternateWeapon = false;  // one barrel a shot in turn; false: every barrel each shot
    bool continous_sound = false;
    float fireRatePerMinute = 500.0f;
    bool isAI = false;
    bool isRemote = false;
    engine::Ref<WeaponsManager> _weaponManager;
    engine::Ref<GunSoundPlayer> gunSoundPlayer;
    bool fireOnce = false;  // a burst is under way (its start was reported)
    bool activateSiren = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Messages. "Trigger" without an index fires with the station's own.
    void Trigger(int index) { Fire(index); }
    void Trigger() { Fire(myWeaponIndex); }
    void TriggerCannon(int index) { Fire(index); }
    void TriggerByAIGunner();
    void FireOnceReset();
    void ReplyWithDesc();
    void ReLoad();
    void SetOwnerPlayer(engine::NetPlayer* player) { ownerPlayer = player; }
    void SetAIAircraft() { isAI = true; }
    void SetRemoteMode() { isRemote = true; }
    void SetWeaponIndex(int index) { myWeaponIndex = index; }
    void SetWeaponManager(engine::GameObject* manager);

    // Named calls.
    void SlowUpdate();
    void ReloadGun();
    void AutoRefreshDesc();

    float fireRateCounter() const { return fireRateCounter_; }  // s between shots
    bool reloading() const { return reloadCount_ > 0; }

private:
    void Fire(int index);
    // Fires the barrels once; returns the rounds that shot spends.
    int ShootBarrels();
    void Effects(bool on);
    bool SelectedByManager() const;
    void SendDesc(const std::string& text, bool intoManager);
    void StatusText(const std::string& text) const;

    int j_ = 0;
    engine::Ref<engine::GameObject> weaponManager_;
    engine::Ref<engine::AudioSource> localAudio_;
    int reloadCount_ = 0;
    engine::Ref<engine::GameObject> FlightENV_;
};

}  // namespace sortie
