/*
 * Runs a loop of two registered calls: SlowSpawnAI creates a wave, and SlowUpdate counts the units
 * that carry this group's teamID and, at zero, cancels its timer and broadcasts SlowSpawnAI again.
 * Start sets the loop going unless the room option holds it back. CreateRoomUnit does the network
 * creation and packs its arguments with CreationData, in the order in which
 * AIManagerNET::ReadCreationData unpacks them.
 */
#include "game/ai/units/AIGroupSpawnNET.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "game/ai/flight/AIWayPoint.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/environment/SunMoonController.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

bool AIGroupSpawnNET::MasterOrOffline() {
    engine::NetClient& net = engine::NetClient::Current();
    return net.offlineMode() || net.isMasterClient();
}

bool AIGroupSpawnNET::InWindow(OperatingTime window, float hour) {
    switch (window) {
        case OperatingTime::DAY:
            // The hours from 16 to 18 belong to neither window: 17.0 gives false for DAY and for
            // NIGHT.
            return hour >= 6.0f && hour < 16.0f;
        case OperatingTime::NIGHT:
            // Night runs from 18 h over midnight to 6 h; a test of a negative hour would never hold.
            return hour < 6.0f || hour >= 18.0f;
        case OperatingTime::ALL:
            break;
    }
    return true;
}

engine::NetValue::Array AIGroupSpawnNET::CreationData(const std::string& team, float skill, const std::string& loadout,
                                                      const engine::Vector3& fromSeaLevel,
                                                      const engine::Quaternion& rotation, float fuelPercent, int skin,
                                                      int side) {
    // ReadCreationData finds each entry by index and type, so a change of order or type here has
    // to be made there too.
    return {team, skill, loadout, fromSeaLevel, rotation, fuelPercent, skin, side};
}

void AIGroupSpawnNET::Awake() {
    if (skillLevel == 0.0f) skillLevel = engine::Random::Range(skillLevel_min, skillLevel_max);
    // std::min keeps the lower bound from passing the upper one, which std::clamp does not allow:
    // with min 0.9 and max 0.5 the result is 0.5.
    skillLevel = std::clamp(skillLevel, std::min(skillLevel_min, skillLevel_max), skillLevel_max);
}

void AIGroupSpawnNET::Start() {
    // AIManagerNET finds its group by comparing this id with the one in the creation data, so each
    // client sets it from the object's name.
    teamID = gameObject()->name;
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel_ = sea->transform();
    if (!couldDisableByRoomOption || MainGamePlay::spawn_ai_aircraft == 1) BroadcastMessage("SlowSpawnAI");
}

void AIGroupSpawnNET::StartWatch(float period) {
    if (!IsInvoking("SlowUpdate")) InvokeRepeating("SlowUpdate", period, period);
}

engine::Routine AIGroupSpawnNET::SlowSpawnAI() {
    const bool open = InWindow(operatingTime, SunMoonController::timeOfDay);
    // Started before the window test: when the hour is wrong, the watch finds no units after
    // ReSpawnDelay and broadcasts SlowSpawnAI again, so the window is tested once per round.
    StartWatch(ReSpawnDelay);
    if (!open) co_return;
    co_await engine::Seconds(firstSpawnDelay);
    // Tested after the wait, as the master may have changed during firstSpawnDelay. AI_unit_count
    // is whatever SlowUpdate last counted.
    if (AI_unit_count >= quantity || !MasterOrOffline()) {
        StartWatch(kIdleWatchPeriod);
        co_return;
    }
    const int k = engine::Random::Range(0, static_cast<int>(aiUnits.size()));
    std::size_t j = 0;
    if (tSpawnSpots.empty())
        engine::Debug::LogError("AIGroupSpawnNET '" + gameObject()->name +
                                "': no spawn spots; the wave creates nothing");
    for (int n = 0; n < quantity; ++n) {
        co_await engine::Seconds(delayBetweenSpawn);
        if (!aiUnits.empty() && !tSpawnSpots.empty()) {
            // Units take the spots in turn: five units on three spots use 0, 1, 2, 0, 1. An unset
            // spot uses up its turn and creates nothing, so the wave comes out smaller.
            if (const engine::Transform* spot = tSpawnSpots[j].get())
                SpawnAIUnit(aiUnits[static_cast<std::size_t>(k)], *spot, skillLevel, "", fuelLoadPercent, skinSelect);
            j = (j + 1) % tSpawnSpots.size();
        }
    }
    StartWatch(kIdleWatchPeriod);
}

void AIGroupSpawnNET::SlowUpdate() {
    // The timer keeps running on other clients, so the watch carries on here if this client
    // becomes master.
    if (!MasterOrOffline()) return;
    aiManagers.clear();
    AI_unit_count = 0;
    const std::string mine = Lower(teamID);
    for (AIManagerNET* m : world().FindObjectsOfType<AIManagerNET>()) {
        aiManagers.emplace_back(m);
        if (Lower(m->teamID) == mine) ++AI_unit_count;
    }
    if (AI_unit_count == 0) {
        // Cancelled first, because StartWatch leaves a running timer alone and the new wave's
        // watch would not start afresh.
        CancelInvoke("SlowUpdate");
        BroadcastMessage("SlowSpawnAI");
    }
}

engine::GameObject* AIGroupSpawnNET::SpawnAIUnit(int item, const engine::Transform& spot, float skill,
                                                 const std::string& loadout, float fuelPercent, int skin) {
    teamID = gameObject()->name;
    const engine::Vector3 sea = tSeaLevel_ ? tSeaLevel_->position() : engine::Vector3::zero();
    return CreateRoomUnit(item, spot, sea, teamID, skill, loadout, fuelPercent, skin, mySide);
}

engine::GameObject* AIGroupSpawnNET::CreateRoomUnit(int item, const engine::Transform& spot,
                                                    const engine::Vector3& seaLevel, const std::string& team,
                                                    float skill, const std::string& loadout, float fuelPercent,
                                                    int skin, int side) {
    // Created at the origin; the real place travels in the creation data as an offset from sea
    // level, so each client can add its own sea: a spot at 1500 over a sea at 20 is sent as 1480.
    engine::GameObject* unit = engine::NetClient::Current().InstantiateRoomObject(
        PlayerUnitLib::GetAINetworkName(item), engine::Vector3::zero(), engine::Quaternion::identity(), 0,
        CreationData(team, skill, loadout, spot.position() - seaLevel, spot.rotation(), fuelPercent, skin, side));
    if (!unit) return nullptr;
    unit->SetActive(false);
    unit->name += std::to_string(unit->GetInstanceID());
    unit->transform()->SetParent(nullptr);
    unit->transform()->SetPosition(spot.position());
    unit->transform()->SetEulerAngles(spot.eulerAngles());
    unit->SetActive(true);
    return unit;
}

}  // namespace sortie

using sortie::AIGroupSpawnNET;
SORTIE_REGISTER(AIGroupSpawnNET) {
    using G = sortie::AIGroupSpawnNET;
    c.Field("operatingTime", &G::operatingTime);
    c.Field("mySide", &G::mySide);
    c.Field("AI_Type", &G::AI_Type);
    c.Field("couldDisableByRoomOption", &G::couldDisableByRoomOption);
    c.Field("teamID", &G::teamID);
    c.Field("skillLevel", &G::skillLevel);
    c.Field("skillLevel_max", &G::skillLevel_max);
    c.Field("skillLevel_min", &G::skillLevel_min);
    c.Field("aiUnits", &G::aiUnits);
    c.Field("weaponIndexMulti", &G::weaponIndexMulti);
    c.Field("quantity", &G::quantity);
    c.Field("fuelLoadPercent", &G::fuelLoadPercent);
    c.Field("skinSelect", &G::skinSelect);
    c.Field("wayPoints", &G::wayPoints);
    c.Field("objective", &G::objective);
    c.Field("tSpawnSpots", &G::tSpawnSpots);
    c.Field("delayBetweenSpawn", &G::delayBetweenSpawn);
    c.Field("firstSpawnDelay", &G::firstSpawnDelay);
    c.Field("ReSpawnDelay", &G::ReSpawnDelay);
    c.Field("apply_AI_counter_factor", &G::apply_AI_counter_factor);
    c.Field("activate_when_AI_counter_equal_or_more_than", &G::activate_when_AI_counter_equal_or_more_than);
    c.Method("SlowSpawnAI", &G::SlowSpawnAI);
    c.Method("SlowUpdate", &G::SlowUpdate);
}
