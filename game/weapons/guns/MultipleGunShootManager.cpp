/*
 * Runs one gun or countermeasure station: it paces the shots, spends the load, drives sound and
 * smoke, and reports to the network and the weapon panel. Update fills a time counter; Fire takes
 * one interval from it per shot and passes "Fire" to the barrels, while TriggerByAIGunner shoots
 * without spending the load. fireOnce marks a burst already announced, so its later shots are not
 * announced again. An empty station can refill through SlowUpdate and ReloadGun, which count down
 * in one-second ticks.
 */
#include "game/weapons/guns/MultipleGunShootManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/interaction/StatTextManager.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/guns/GunSoundPlayer.h"
#include "game/weapons/stores/WeaponsManager.h"

namespace sortie {

// fireRateCounter_ is the time between shots in seconds: 6000 a minute gives 60 / 6000 = 0.01 s.
void MultipleGunShootManager::Start() {
    FlightENV_ = world().FindWithTag("FlightEnvironment");
    // A station without a rate never fires.
    fireRateCounter_ = fireRatePerMinute > 0.0f ? 60.0f / fireRatePerMinute : std::numeric_limits<float>::infinity();
    if (fullLoad == -1) fullLoad = kUnlimitedLoad;
    count = fullLoad;
}

void MultipleGunShootManager::OnEnable() {
    localAudio_ = GetComponent<engine::AudioSource>();
    // The continuous sound runs muted from here on; Effects only switches the mute.
    if (continous_sound && localAudio_) {
        localAudio_->loop = true;
        localAudio_->mute = true;
        localAudio_->Play();
    }
    InvokeRepeating("SlowUpdate", kSlowUpdateSeconds, kSlowUpdateSeconds);
}

void MultipleGunShootManager::OnDisable() {
    // Named calls outlive a disabled component; enabling again must not start a second one.
    CancelInvoke("SlowUpdate");
}

void MultipleGunShootManager::SetWeaponManager(engine::GameObject* manager) {
    weaponManager_ = manager;
    _weaponManager = manager != nullptr ? manager->GetComponent<WeaponsManager>() : nullptr;
}

void MultipleGunShootManager::Update() {
    // Between bursts the counter waits full, ready for one shot; during a burst (a trigger in this frame or the last)
    // what is left after the shots carries on, so the rate does not depend on the frame rate.
    const bool bursting = world().frameCount() - lastTriggerFrame_ <= 1;
    // With an interval of 0.01 s and frames of 0.025 s, a burst that left 0 fires two shots and
    // keeps 0.005, then reaches 0.03 and fires three: five shots in 0.05 s, if the per-frame cap
    // allows.
    if (rateCounter_ < fireRateCounter_) rateCounter_ += world().deltaTime();
    if (!bursting) rateCounter_ = std::min(rateCounter_, fireRateCounter_);
}

int MultipleGunShootManager::ShootBarrels() {
    if (alternateWeapon) {
        if (Weapons.empty()) return 0;
        if (j_ >= static_cast<int>(Weapons.size())) j_ = 0;
        // A barrel that is gone is skipped, yet its turn still costs a round.
        if (engine::GameObject* barrel = Weapons[static_cast<std::size_t>(j_)].get()) barrel->BroadcastMessage("Fire");
        j_ = (j_ + 1) % static_cast<int>(Weapons.size());
        return 1;
    }
    BroadcastMessage("Fire");
    // A salvo costs one round per listed barrel.
    return static_cast<int>(Weapons.size());
}

void MultipleGunShootManager::Fire(int index) {
    lastTriggerFrame_ = world().frameCount();
    int shots = 0;
    while (rateCounter_ >= fireRateCounter_ && shots < kMaxShotsPerFrame) {
        if (count <= 0) {
            // Emptying the counter makes the next dry attempt wait a full interval.
            rateCounter_ = 0.0f;
            Effects(false);
            if (fireOnce) {
                fireOnce = false;
                if (!isRemote) SendMessageUpwards("RemoteStopWeapon", index);
            }
            break;
        }
        rateCounter_ -= fireRateCounter_;
        ++shots;
        Effects(true);
        if (!isRemote && !fireOnce) {
            fireOnce = true;
            SendMessageUpwards("RemoteFireWeapon", index);
        }
        const int spent = ShootBarrels();
        // On a remote copy the load is not spent, so these shots cannot run it dry.
        if (!isRemote) count -= spent;
    }
    // What fell due beyond the cap is dropped, keeping the phase of the next shot.
    if (rateCounter_ >= fireRateCounter_) rateCounter_ = std::fmod(rateCounter_, fireRateCounter_);
    // A salvo can overshoot: two barrels with 1 round left give -1, while SlowUpdate starts a
    // reload only at exactly 0.
    count = std::max(count, 0);
    const WeaponsManager* manager = _weaponManager.get();
    // Unless the cannon is the selected weapon, a station with an index of 0 or more sends no text
    // here, so its shots do not overwrite the description on show.
    if ((manager != nullptr && manager->currentWeaponIndex == manager->cannonWeaponIndex) || myWeaponIndex < 0)
        ReplyWithDesc();
}

// At most one shot per call: the counter is emptied rather than reduced, so time beyond the
// interval is lost. No load is spent and no remote message is sent.
void MultipleGunShootManager::TriggerByAIGunner() {
    if (rateCounter_ < fireRateCounter_) return;
    rateCounter_ = 0.0f;
    Effects(true);
    ShootBarrels();
}

void MultipleGunShootManager::FireOnceReset() {
    // The next shot from Fire announces itself as a new burst.
    fireOnce = false;
    Effects(false);
}

void MultipleGunShootManager::Effects(bool on) {
    // A sound player takes over completely: neither localAudio_ nor smokeEffects is touched.
    // StartFiring ignores repeats, so Fire can call this for every shot.
    if (GunSoundPlayer* player = gunSoundPlayer.get()) {
        if (on)
            player->StartFiring();
        else
            player->StopFiring();
        return;
    }
    if (engine::AudioSource* audio = localAudio_.get()) {
        if (continous_sound) {
            audio->mute = !on;
        } else if (on && !audio->isPlaying()) {
            audio->Play();
        } else if (!on) {
            audio->Stop();
        }
    }
    if (smokeEffects) smokeEffects->emission.enabled = on;
}

bool MultipleGunShootManager::SelectedByManager() const {
    const WeaponsManager* manager = _weaponManager.get();
    return manager != nullptr && manager->currentWeaponIndex == myWeaponIndex;
}

void MultipleGunShootManager::SendDesc(const std::string& text, bool intoManager) {
    SendMessageUpwards("UpdateDesc", text);
    if (intoManager && weaponManager_) weaponManager_->SendMessage("UpdateDesc", text);
}

void MultipleGunShootManager::ReplyWithDesc() {
    if (isAI || isRemote) return;
    if (reloading()) {
        SendDesc("Reloading...", SelectedByManager());
        return;
    }
    SendDesc(weaponDesc + " x " + std::to_string(count), SelectedByManager() || myWeaponIndex < 0);
    if (myWeaponIndex < 0) {
        // The panel shows the countermeasure count for a while after the last shot, then the weapon again.
        CancelInvoke("AutoRefreshDesc");
        Invoke("AutoRefreshDesc", kRefreshDescSeconds);
    }
}

void MultipleGunShootManager::AutoRefreshDesc() {
    const WeaponsManager* manager = _weaponManager.get();
    if (manager == nullptr) return;
    // The selected station answers with its own text, which replaces this one's.
    if (engine::GameObject* station = manager->Station(manager->currentWeaponIndex))
        station->BroadcastMessage("ReplyWithDesc");
}

void MultipleGunShootManager::SlowUpdate() {
    // Only an empty station that is neither AI nor remote refills, and only while unlimited_ammo
    // is 1; a reload already running is not restarted.
    if (MainGamePlay::unlimited_ammo != 1 || reloading() || count != 0 || isRemote || isAI) return;
    reloadCount_ = kReloadTicks;
    InvokeRepeating("ReloadGun", 1.0f, 1.0f);
    StatusText("Reloading " + weaponDesc + " in 30 seconds!");
}

void MultipleGunShootManager::ReloadGun() {
    // With 3 ticks left, two calls return at 2 and 1 and the third refills.
    if (--reloadCount_ > 0) return;
    reloadCount_ = 0;
    CancelInvoke("ReloadGun");
    count = fullLoad;
    StatusText(weaponDesc + " reloaded!");
}

void MultipleGunShootManager::ReLoad() {
    count = fullLoad;
    ReplyWithDesc();
}

void MultipleGunShootManager::StatusText(const std::string& text) const {
    // Without a StatTextManager in the world the text is dropped.
    if (auto* status = world().FindObjectOfType<StatTextManager>()) status->AddText(text);
}

}  // namespace sortie

using sortie::MultipleGunShootManager;
SORTIE_REGISTER(MultipleGunShootManager) {
    using M = MultipleGunShootManager;
    c.Field("smokeEffects", &M::smokeEffects);
    c.Field("myWeaponIndex", &M::myWeaponIndex);
    c.Field("weaponDesc", &M::weaponDesc);
    c.Field("Weapons", &M::Weapons);
    c.Field("fullLoad", &M::fullLoad);
    c.Field("count", &M::count);
    c.Field("alternateWeapon", &M::alternateWeapon);
    c.Field("continous_sound", &M::continous_sound);
    c.Field("fireRatePerMinute", &M::fireRatePerMinute);
    c.Field("isAI", &M::isAI);
    c.Field("isRemote", &M::isRemote);
    c.Field("_weaponManager", &M::_weaponManager);
    c.Field("gunSoundPlayer", &M::gunSoundPlayer);
    c.Field("fireOnce", &M::fireOnce);
    c.Field("activateSiren", &M::activateSiren);
    // Trigger is overloaded: each cast picks one version, and both are registered under the same
    // name.
    c.Method("Trigger", static_cast<void (M::*)(int)>(&M::Trigger));
    c.Method("Trigger", static_cast<void (M::*)()>(&M::Trigger));
    c.Method("TriggerCannon", &M::TriggerCannon);
    c.Method("TriggerByAIGunner", &M::TriggerByAIGunner);
    c.Method("FireOnceReset", &M::FireOnceReset);
    c.Method("ReplyWithDesc", &M::ReplyWithDesc);
    c.Method("ReLoad", &M::ReLoad);
    c.Method("SetOwnerPlayer", &M::SetOwnerPlayer);
    c.Method("SetAIAircraft", &M::SetAIAircraft);
    c.Method("SetRemoteMode", &M::SetRemoteMode);
    c.Method("SetWeaponIndex", &M::SetWeaponIndex);
    c.Method("SetWeaponManager", &M::SetWeaponManager);
    c.Method("SlowUpdate", &M::SlowUpdate);
    c.Method("ReloadGun", &M::ReloadGun);
    c.Method("AutoRefreshDesc", &M::AutoRefreshDesc);
}
