/*
 * Sets the volume of the outdoor sound group according to where the main camera is and whether the
 * canopy is shut. SlowUpdate judges both ten times a second and SetVolume writes the result to the
 * mixer, so a change of view is heard within about a tenth of a second.
 */
#include "game/flightkit/VantoSkyra_CockpitSFXController.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/flightkit/SkyralisActuator.h"

namespace sortie {

void VantoSkyra_CockpitSFXController::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void VantoSkyra_CockpitSFXController::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void VantoSkyra_CockpitSFXController::SetVolume(float dB) {
    // Only a world that has sound has the mixer; none is made for this.
    engine::AudioSystem* sound = world().GetSystem<engine::AudioSystem>();
    // A missing sound system, group or mixer makes the call do nothing.
    engine::AudioMixerGroup* group = sound != nullptr ? sound->FindGroup(SFX_outdoor_mixer) : nullptr;
    if (group != nullptr && group->audioMixer() != nullptr) group->audioMixer()->SetFloat(kVolumeParameter, dB);
}

void VantoSkyra_CockpitSFXController::SlowUpdate() {
    // Without a main camera there is no view to judge.
    const engine::Camera* view = engine::Camera::main();
    if (view == nullptr) return;
    const SkyralisActuator* canopy = canopyAcutator.get();
    // The level must be exactly 1, so a canopy still travelling counts as open, and an aircraft
    // without a canopy actuator is not treated as closed.
    isInsideCockpit =
        view->gameObject()->layer() == kCockpitViewLayer && canopy != nullptr && canopy->currentActuationLevel == 1.0f;
    SetVolume(isInsideCockpit ? inside_volume_reduce : 0.0f);
}

void VantoSkyra_CockpitSFXController::OnDestroy() {
    // The mixer belongs to the world's sound system, so a reduction left in place would outlast
    // this aircraft.
    SetVolume(0.0f);
}

}  // namespace sortie

using sortie::VantoSkyra_CockpitSFXController;
SORTIE_REGISTER(VantoSkyra_CockpitSFXController) {
    using C = VantoSkyra_CockpitSFXController;
    c.Field("canopyAcutator", &C::canopyAcutator);
    c.Field("SFX_outdoor_mixer", &C::SFX_outdoor_mixer);
    c.Field("inside_volume_reduce", &C::inside_volume_reduce);
    c.Method("SlowUpdate", &C::SlowUpdate);
}
