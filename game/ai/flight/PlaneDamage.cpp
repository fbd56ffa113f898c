/*
 * Reduces groups of damage parts to health fractions and writes the resulting handling losses into
 * the plane. UpdateDamage does all of this in one pass, on enabling and then once a second while
 * the unit is damaged. The same pass decides whether the aircraft is going down; if so it reports
 * the crash and schedules LateEject after a random delay.
 */
#include "game/ai/flight/PlaneDamage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "game/ai/flight/Plane.h"
#include "game/weapons/damage/PartialDamageController.h"
#include "game/weapons/damage/SimDamagablePart.h"

namespace sortie {

float PlaneDamage::CalculateAverageHealth(const Parts& parts) {
    if (parts.empty()) return 1.0f;
    float sum = 0.0f;
    for (const auto& p : parts)
        sum += p ? p->myHealthPercentage : 0.0f;  // a part that is gone is broken
    // A missing part adds nothing to the sum but still counts in the divisor: parts at 100 and 50
    // percent plus one gone give 150 / 3 / 100 = 0.5.
    return sum / static_cast<float>(parts.size()) / 100.0f;
}

void PlaneDamage::Start() {
    damageControlFactor = engine::Vector3::one();
}

void PlaneDamage::OnEnable() {
    UpdateDamage();
    InvokeRepeating("SlowUpdate", 1.0f, 1.0f);
}

void PlaneDamage::OnDisable() {
    CancelInvoke("SlowUpdate");
}

// Without simDamagablePart the repeating call does nothing, and damage is evaluated only on
// enabling or by a direct call to UpdateDamage.
void PlaneDamage::SlowUpdate() {
    // An untouched unit has nothing to re-evaluate.
    if (simDamagablePart && simDamagablePart->health_percent != 100.0f) UpdateDamage();
}

void PlaneDamage::UpdateDamage() {
    wingRight_health = CalculateAverageHealth(wingsRight);
    wingLeft_health = CalculateAverageHealth(wingsLeft);
    verticalStab_health = CalculateAverageHealth(VStabilizers);
    elevator_health = CalculateAverageHealth(Elevators);
    engine_health = CalculateAverageHealth(Engines);
    pilot_health = CalculateAverageHealth(PilotFuselages);
    fuselage_health = CalculateAverageHealth(Fuselages);
    // Both averages were computed afresh above, so the random shares don't build up from one
    // update to the next.
    if (wingLeft_health == wingRight_health && wingLeft_health < kWeakWing) {
        // Equal wings would keep a crippled aircraft flying level; it rolls toward the weaker one.
        wingLeft_health += engine::Random::Range(0.0f, kLevelWingShake);
        wingRight_health += engine::Random::Range(0.0f, kLevelWingShake);
    }
    damageControlFactor = {elevator_health, verticalStab_health, (wingRight_health + wingLeft_health) / 2.0f};
    // Positive z rolls left. With a positive maximum, right 1.0 and left 0.6 give 0.4 of it, a
    // roll toward the weaker left wing; equal wings give zero.
    damageTorques.z = damageTorquesMax.z * (wingRight_health - wingLeft_health);
    // The worst group sets the thrust, not the average: engines at 0.9 with one wing at 0.3 leave
    // 0.3.
    damageThrustFactor = std::min({engine_health, fuselage_health, wingRight_health, wingLeft_health});
    if (Plane* p = plane.get()) {
        p->damageTorques = damageTorques;
        p->damageControlFactor = damageControlFactor;
        p->damageThrustFactor = damageThrustFactor;
        p->damageLiftFactor = std::min(wingRight_health, wingLeft_health);
        // Any loss of pilot health is fatal, and nothing here sets Dead back to false. An empty
        // PilotFuselages group averages 1.0 and so never triggers it.
        if (pilot_health < 1.0f) p->Dead = true;
    }
    // The fin and elevator limits include the limit itself, the others don't: an elevator at
    // exactly 0.6 is lost, an engine at exactly 0.5 is not. The flag is worked out anew on each
    // update.
    goingDown_ = verticalStab_health <= kLostFin || wingRight_health < kWeakWing || wingLeft_health < kWeakWing ||
                 elevator_health <= kLostElevator || engine_health < kLostEngine || fuselage_health < kLostFuselage;
    if (!goingDown_) return;
    // Every update while it holds; the damage model reports once.
    BroadcastMessage("CrashReport", {}, engine::SendMessageOptions::RequireReceiver);
    // An ejection already pending keeps its time; without this check each further update would
    // schedule another.
    if (!IsInvoking("LateEject")) Invoke("LateEject", engine::Random::Range(0.0f, kLatestEject));
}

void PlaneDamage::LateEject() {
    // Tested when the delay ends, because the aircraft may have exploded during the wait of up to
    // kLatestEject seconds.
    if (plane && plane->Exploded) return;
    // The seat is optional until every AI template carries one.
    BroadcastMessage("EjectNow");
    SendMessageUpwards("_EjectNow");
}

}  // namespace sortie

using sortie::PlaneDamage;
SORTIE_REGISTER(PlaneDamage) {
    using D = sortie::PlaneDamage;
    c.Field("plane", &D::plane);
    c.Field("simDamagablePart", &D::simDamagablePart);
    c.Field("wingsLeft", &D::wingsLeft);
    c.Field("wingsRight", &D::wingsRight);
    c.Field("VStabilizers", &D::VStabilizers);
    c.Field("Elevators", &D::Elevators);
    c.Field("Engines", &D::Engines);
    c.Field("PilotFuselages", &D::PilotFuselages);
    c.Field("Fuselages", &D::Fuselages);
    c.Field("damageTorquesMax", &D::damageTorquesMax);
    c.Method("SlowUpdate", &D::SlowUpdate);
    c.Method("LateEject", &D::LateEject);
    c.Method("UpdateDamage", &D::UpdateDamage);
}
