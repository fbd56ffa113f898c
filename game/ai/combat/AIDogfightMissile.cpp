/*
 * Paces and picks missile launches in a dogfight. OnEnable draws the waiting time and wakes the
 * radar; Update_Missiles_Firing then adds up time, asks a randomly picked station of each kind for
 * its range and, once the interval is over, tries a launch. The two Employ methods serve as both
 * range query and launch. A launch sets time_counter back to zero, while a failed try leaves it
 * alone, so the next step tries again.
 */
#include "game/ai/combat/AIDogfightMissile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/ai/combat/AICombatAirPatrol.h"
#include "game/ai/combat/AIDogfight.h"
#include "game/ai/combat/AIDogfightTactics.h"
#include "game/ai/flight/Plane.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/foundation/ObserverSideSwitcher.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/missiles/RadarMissileController.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie {

namespace {
int Count(const std::vector<engine::Ref<WeaponDrop>>& stations) {
    int n = 0;
    for (const auto& s : stations)
        if (s) n += s->count;
    return n;
}

// Relies on the integer Range leaving out its upper bound, or the index could equal size(). The
// draw does not look at counts, so the result may be null or an empty station; the Employ methods
// check for both.
WeaponDrop* Pick(const std::vector<engine::Ref<WeaponDrop>>& stations) {
    if (stations.empty()) return nullptr;
    return stations[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(stations.size())))].get();
}
}  // namespace

void AIDogfightMissile::CopyStations() {
    if (const AICombatAirPatrol* patrol = combatAirPatrol.get()) {
        heatseekMissileDropControllers = patrol->heatseekMissileDropControllers;
        radarMissileDropControllers = patrol->radarMissileDropControllers;
    }
}

float AIDogfightMissile::Skill() const {
    const AIDogfightTactics* tactics = dogfightTactics.get();
    return tactics != nullptr ? tactics->skillFactor : 1.0f;
}

// Goes from the tactics through the dogfight controller to the plane; a missing link gives 0, so
// the bank limit then holds no radar missile back.
float AIDogfightMissile::Bank() const {
    const AIDogfightTactics* tactics = dogfightTactics.get();
    const AIDogfight* fight = tactics != nullptr ? tactics->dogfight.get() : nullptr;
    const Plane* plane = fight != nullptr ? fight->plane.get() : nullptr;
    return plane != nullptr ? plane->bankAngle : 0.0f;
}

void AIDogfightMissile::AimAtOtherSide(GenericRadarController& radar) const {
    // The template's radar looks for one side's layer, but the spawner may give the unit either side: the radar
    // takes the layers its side switcher gives the unit's search radars, so it never locks a friend ahead.
    const auto* sides = GetComponentInParent<ObserverSideSwitcher>(true);
    // Without a switcher, or with first_time still set, the template's layer stays, as it does for
    // a side other than 1 or 2.
    if (sides == nullptr || sides->first_time) return;
    if (sides->mySide == 1) radar.radarHitLayer = sides->side_1_gunner_target_layer;
    if (sides->mySide == 2) radar.radarHitLayer = sides->side_2_gunner_target_layer;
}

void AIDogfightMissile::OnEnable() {
    CopyStations();
    // At full skill this gives 20 to 25 s, at skill 0 30 to 35 s, before the division by n. The
    // draw holds until the next enable, so a later change of skill does not touch it.
    effective_response_time =
        firing_response_time_s + engine::Random::Range(0.0f, kLongestExtraWait) - kSkillWait * Skill();
    // The first launch needs no wait, whatever is left: the interval is divided by at least 0.5 (one missile), so
    // a counter started at the undivided interval would hold the last missile back by that much.
    time_counter = effective_response_time / kFewestShare;
    if (GenericRadarController* radar = fireRadarController.get()) {
        // The layer comes before the mode, so that the radar is not switched on while still set to
        // the template's side.
        AimAtOtherSide(*radar);
        if (radar->current_mode == GenericRadarController::RADAR_MODE::OFF) radar->SetRadarMode(kBoresightCode);
    }
    Invoke("LateStart", kLateStart);
}

void AIDogfightMissile::OnDisable() {
    if (GenericRadarController* radar = fireRadarController.get()) radar->SetRadarMode(kOffCode);
    for (const auto* stations : {&heatseekMissileDropControllers, &radarMissileDropControllers})
        for (const auto& s : *stations)
            if (s) s->gameObject()->BroadcastMessage("SetAct", false);
}

int AIDogfightMissile::HeatseekMissileCount() const {
    return Count(heatseekMissileDropControllers);
}

int AIDogfightMissile::RadarMissileCount() const {
    return Count(radarMissileDropControllers);
}

void AIDogfightMissile::Update_Missiles_Firing(float dt) {
    // A copy of the unit on another client only shows what the simulating side launches.
    // Only the unit the master runs launches: a player's copy or another client's copy of an AI unit shows the
    // launch the relay replays.
    if (WeaponNetwork::IsRemoteCopy(gameObject())) return;
    if (const UnitMasterSettings* marker = UnitMasterSettings::Find(gameObject()); marker && marker->isREMOTE) return;
    time_counter += dt;
    // One missile gives n = 0.5 and doubles the interval; four or more give 2 and halve it. With
    // 20 s drawn, that is 40 s against 10 s.
    const float n =
        std::clamp(static_cast<float>(HeatseekMissileCount() + RadarMissileCount()) * kFewestShare, 0.0f, kMostShare);
    if (n == 0.0f) return;
    CopyStations();
    WeaponDrop* heat = Pick(heatseekMissileDropControllers);
    WeaponDrop* radarStation = Pick(radarMissileDropControllers);
    // A negative answer fails the range tests below, so a kind whose picked station has nothing to
    // offer is passed over on this step.
    if (!heatseekMissileDropControllers.empty()) maxHeatSeekMissileRange = EmployHeatSeekMissile(heat, true);
    if (!radarMissileDropControllers.empty()) maxRadarMissileRange = EmployRadarMissile(radarStation, true);
    if (time_counter < effective_response_time / n) return;
    const GenericRadarController* radar = fireRadarController.get();
    // Without a locked target there is no range to compare, so only a heat missile, which waits
    // for its own seeker's lock, is tried.
    if (radar == nullptr || !radar->STT_target) {
        if (heat != nullptr) EmployHeatSeekMissile(heat, false);
        return;
    }
    // Stored before any launch call, since EmployRadarMissile compares this field with the
    // missile's range.
    STT_range = radar->STT_target_range;
    // With a heat range of 8000 m and a radar range of 30000 m, a target at 12000 m draws a radar
    // missile and one at 8000 m a heat missile.
    if (RadarMissileCount() > 0 && maxHeatSeekMissileRange < STT_range && STT_range < maxRadarMissileRange) {
        EmployRadarMissile(radarStation, false);
    } else if (STT_range <= maxHeatSeekMissileRange) {
        if (HeatseekMissileCount() > 0)
            EmployHeatSeekMissile(heat, false);
        else if (RadarMissileCount() > 0)
            EmployRadarMissile(radarStation, false);
    }
}

float AIDogfightMissile::EmployHeatSeekMissile(WeaponDrop* station, bool returnMaxRange) {
    if (station == nullptr || station->count <= 0) return -1.0f;
    engine::GameObject* load = station->active_load();
    HeatSeekMissileController* missile =
        load != nullptr ? load->GetComponentInChildren<HeatSeekMissileController>(true) : nullptr;
    if (missile == nullptr) return -1.0f;
    if (returnMaxRange) return missile->maxRange;
    missile->isAct = true;  // the seeker searches; the launch waits for its lock
    if (missile->isLocked) {
        station->fireRate = 0.0f;
        station->Trigger();
        time_counter = 0.0f;
    }
    return -1.0f;
}

float AIDogfightMissile::EmployRadarMissile(WeaponDrop* station, bool returnMaxRange) {
    // Being first, the bank test fails the query too: past 60 degrees to either side
    // maxRadarMissileRange turns negative, which closes the radar branch of the caller. Exactly 60
    // passes.
    if (std::abs(Bank()) > kMaxRadarBank) return -1.0f;
    if (station == nullptr) return -2.0f;
    if (station->count <= 0) return -3.0f;
    engine::GameObject* load = station->active_load();
    RadarMissileController* missile =
        load != nullptr ? load->GetComponentInChildren<RadarMissileController>(true) : nullptr;
    if (missile == nullptr) return -4.0f;
    if (returnMaxRange) return missile->maxRange_non_manuever;
    GenericRadarController* radar = fireRadarController.get();
    missile->isAct = true;
    missile->controllerRadar = radar;
    if (radar == nullptr || !radar->STT_target || STT_range > missile->maxRange_non_manuever) return -4.0f;
    station->fireRate = 0.0f;
    station->Trigger();
    time_counter = 0.0f;
    radar->SendRadarMissileLaunch();
    // Returned after a launch as well, so the value says nothing about whether one took place.
    return -4.0f;
}

}  // namespace sortie

using sortie::AIDogfightMissile;
SORTIE_REGISTER(AIDogfightMissile) {
    using M = sortie::AIDogfightMissile;
    c.Field("fireRadarController", &M::fireRadarController);
    c.Field("dogfightTactics", &M::dogfightTactics);
    c.Field("combatAirPatrol", &M::combatAirPatrol);
    c.Field("firing_response_time_s", &M::firing_response_time_s);
    c.Method("LateStart", &M::LateStart);
}
