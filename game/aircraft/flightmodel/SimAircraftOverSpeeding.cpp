/*
 * Makes a player's aircraft shake, sound and finally break as it nears and passes its top speed.
 * Start takes the limit from SimAircraft and collects the damage controllers. Update compares the
 * indicated airspeed with that limit to drive the buffet sound, the flutter terms that
 * SimAircraftControl picks up in its physics step, the warning and the chance of damage.
 */
#include "game/aircraft/flightmodel/SimAircraftOverSpeeding.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/foundation/GlobalInput.h"
#include "game/interaction/StatTextManager.h"
#include "game/weapons/AirfoilDamageController.h"

namespace sortie {

using engine::Mathf;

void SimAircraftOverSpeeding::Awake() {
    simAircraft = GetComponent<SimAircraft>();
    simAircraftControl = GetComponent<SimAircraftControl>();
}

void SimAircraftOverSpeeding::Start() {
    auto* sound = gameObject()->AddComponent<engine::AudioSource>();
    if (sound != nullptr) {
        sound->clip = vibrationSoundEffect;
        sound->spatialBlend = 1.0f;
        sound->minDistance = 5.0f;
        sound->maxDistance = 7.0f;
        sound->rolloffMode = engine::AudioRolloffMode::Linear;
        sound->playOnAwake = true;
        sound->loop = true;
        sound->output = audioMixGroup;
        // The loop runs silently from the start, so Update only has to move volume and pitch.
        sound->volume = 0.0f;
        sound->Play();
    }
    buffet_ = GetComponent<engine::AudioSource>();
    if (!isAI) statsText = world().FindObjectOfType<StatTextManager>();
    if (const SimAircraft* body = simAircraft.get()) vne_ms = body->topSpeed_ms;
    // The default 200 km/h is 55.6 m/s, which puts the warning at 50 m/s.
    sub_vne_ms = kWarnShare * vne_ms;
    airfoilDamages.clear();
    for (AirfoilDamageController* damage : GetComponentsInChildren<AirfoilDamageController>(true))
        airfoilDamages.emplace_back(damage);
}

void SimAircraftOverSpeeding::Update() {
    const SimAircraft* body = simAircraft.get();
    // The limit is a divisor below, so nothing runs until it is positive.
    if (isAI || body == nullptr || vne_ms <= 0.0f) return;
    airspeed = body->fwdIndicatedAirspeed;
    // The fifth power keeps the effect faint until close to the limit: 0.03 at half of it, 0.59 at
    // 90 percent, 1 at the limit, 1.61 at 110 percent.
    const float r = Mathf::Pow(airspeed / vne_ms, 5.0f);

    if (engine::AudioSource* sound = buffet_.get()) {
        // At the limit this gives volume 0.25 and pitch 0.5; both stop rising at about 1.32 times
        // the limit, where r reaches 4.
        sound->volume = 0.25f * r;
        sound->pitch = 2.0f * Mathf::Min(sound->volume, 1.0f);  // the audio system caps the volume at 1
    }
    if (SimAircraftControl* control = simAircraftControl.get()) {
        const float flutter = control_surface_fluttering_effect_factor * r;
        control->inputAil_fluttering = engine::Random::Range(-flutter, flutter);
        control->inputEle_fluttering = engine::Random::Range(-flutter, flutter);
        control->inputRud_fluttering = engine::Random::Range(-flutter, flutter);
    }

    StatTextManager* line = statsText.get();
    // Dropping below the warning speed rearms the message and hides the red text. The return also
    // skips the damage draw.
    if (airspeed < sub_vne_ms) {
        showText = true;
        if (line != nullptr && line->overSpeedRedText) line->overSpeedRedText->SetActive(false);
        return;
    }
    // showText lets the message through once per excursion, not once per frame. Without the easy
    // flight model there is no warning, but damage can still follow.
    if (GlobalInput::easyFlightModel && showText && line != nullptr) {
        showText = false;
        line->AddText("Exceeding airframe limitation");
        if (line->overSpeedRedText) line->overSpeedRedText->SetActive(true);
    }
    // The value 50 is just one of the 74 equally likely draws; at 60 frames per second it comes up
    // about every 1.2 seconds on average.
    if (airspeed / vne_ms > kDamageShare && engine::Random::Range(1, kDamageOdds + 1) == 50) {
        // Controllers destroyed since Start are dropped first, so the draws below index only live
        // ones.
        std::erase_if(airfoilDamages, [](const engine::Ref<AirfoilDamageController>& d) { return !d; });
        if (airfoilDamages.empty()) return;
        const int count = static_cast<int>(airfoilDamages.size());
        airfoilDamages[static_cast<std::size_t>(engine::Random::Range(0, count))]->gameObject()->BroadcastMessage(
            "ForceDamageControlSurface", false);
        // This is a second, independent draw, so it may pick the same controller or another one.
        airfoilDamages[static_cast<std::size_t>(engine::Random::Range(0, count))]->gameObject()->BroadcastMessage(
            "BreakAway", false);
    }
}

void SimAircraftOverSpeeding::SetAIAircraft() {
    // Set before the removal, so an Update that still runs returns at once.
    isAI = true;
    world().Destroy(this);
}

}  // namespace sortie

using sortie::SimAircraftOverSpeeding;
// The speed limits are not listed because Start derives them from the aircraft.
SORTIE_REGISTER(SimAircraftOverSpeeding) {
    using O = SimAircraftOverSpeeding;
    c.Field("vibrationSoundEffect", &O::vibrationSoundEffect);
    c.Field("audioMixGroup", &O::audioMixGroup);
    c.Field("control_surface_fluttering_effect_factor", &O::control_surface_fluttering_effect_factor);
    c.Method("SetAIAircraft", &O::SetAIAircraft);
}
