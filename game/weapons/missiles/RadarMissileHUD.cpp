/*
 * Twice a second while enabled, copies the fire-control radar's single-target track into the
 * station's next missile and that missile's launch ranges back into the radar. OnEnable starts the
 * repeating call only on an aircraft that OwnAircraft accepts, and running_ remembers this for
 * OnDisable. Disabling or destroying the display takes the target away from the last missile it
 * served.
 */
#include "game/weapons/missiles/RadarMissileHUD.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/weapons/missiles/HeatSeekMissileHUD.h"
#include "game/weapons/missiles/RadarMissileController.h"
#include "game/weapons/stores/WeaponDrop.h"

namespace sortie {

void RadarMissileHUD::OnEnable() {
    running_ = HeatSeekMissileHUD::OwnAircraft(*this, weaponDrop.get());
    if (running_) InvokeRepeating("SlowUpdate", kUpdateSeconds, kUpdateSeconds);
}

void RadarMissileHUD::ClearMissileTarget() {
    if (RadarMissileController* missile = radarMissileController.get()) {
        missile->tTarget.reset();
        missile->targetRig.reset();
    }
}

void RadarMissileHUD::OnDisable() {
    CancelInvoke("SlowUpdate");
    // Where OnEnable declined to run, the missile's target is left alone.
    if (!running_) return;
    running_ = false;
    ClearMissileTarget();
}

void RadarMissileHUD::OnDestroy() {
    ClearMissileTarget();
}

void RadarMissileHUD::SlowUpdate() {
    WeaponDrop* station = weaponDrop.get();
    engine::GameObject* load = station != nullptr ? station->active_load() : nullptr;
    if (load == nullptr) return;
    RadarMissileController* missile = load->GetComponentInChildren<RadarMissileController>(true);
    radarMissileController = missile;
    if (missile == nullptr) return;
    missile->controllerRadar = radarController;
    GenericRadarController* radar = radarController.get();
    if (radar == nullptr) return;
    // An empty track is copied as well, so a lost lock reaches the missile within half a second.
    missile->tTarget = radar->STT_target;
    missile->targetRig = radar->STT_target_rig;
    radar->weapon_max_range = missile->maxRange_non_manuever;
    radar->weapon_eff_range = missile->maxRange_manuever;
    radar->weapon_min_range = missile->minRange;
}

}  // namespace sortie

using sortie::RadarMissileHUD;
SORTIE_REGISTER(RadarMissileHUD) {
    using R = RadarMissileHUD;
    c.Field("radarController", &R::radarController);
    c.Field("weaponDrop", &R::weaponDrop);
    c.Method("SlowUpdate", &R::SlowUpdate);
}
