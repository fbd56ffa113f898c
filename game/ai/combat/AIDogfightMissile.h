#pragma once

// Launches an engaged AI fighter's missiles at an interval that shrinks with the number left and the pilot's
// skill: heat missiles first, radar missiles only when the radar-locked target lies beyond the heat range and
// inside their own, and never banked beyond 60 degrees. The tactics call it every fight step.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AICombatAirPatrol;
class AIDogfightTactics;
class GenericRadarController;
class WeaponDrop;

class AIDogfightMissile : public engine::Component {
public:
    static constexpr float kMaxRadarBank = 60.0f;     // degrees
    static constexpr float kLongestExtraWait = 5.0f;  // s, random part of the interval
    static constexpr float kSkillWait = 10.0f;        // s taken off the interval at full skill
    static constexpr float kLateStart = 3.0f;         // s
    static constexpr int kBoresightCode = 2;          // SetRadarMode: acquire the first contact ahead
    static constexpr int kOffCode = 0;
    static constexpr float kFewestShare = 0.5f;  // the interval's divisor per missile left
    static constexpr float kMostShare = 2.0f;    // and its largest value

    engine::Ref<GenericRadarController> fireRadarController;  // none: heat missiles only
    engine::Ref<AIDogfightTactics> dogfightTactics;
    engine::Ref<AICombatAirPatrol> combatAirPatrol;
    float firing_response_time_s = 30.0f;
    float time_counter = 0.0f;
    float maxHeatSeekMissileRange = 0.0f;  // m, -1 when none
    float maxRadarMissileRange = 0.0f;     // m, negative when none
    float STT_range = 0.0f;
    float effective_response_time = 0.0f;
    std::vector<engine::Ref<WeaponDrop>> heatseekMissileDropControllers, radarMissileDropControllers;

    void OnEnable() override;
    void OnDisable() override;

    void Update_Missiles_Firing(float dt);
    int HeatseekMissileCount() const;
    int RadarMissileCount() const;
    // A range query when `returnMaxRange`, otherwise a launch attempt.
    float EmployHeatSeekMissile(WeaponDrop* station, bool returnMaxRange);
    float EmployRadarMissile(WeaponDrop* station, bool returnMaxRange);
    void LateStart() {}

private:
    void CopyStations();
    float Skill() const;
    float Bank() const;
    void AimAtOtherSide(GenericRadarController& radar) const;
};

}  // namespace sortie
