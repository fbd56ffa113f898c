/*
 * Each frame picks one of two levels for a mixer parameter, from the main camera's layer and the
 * canopy's state. The mixer is shared through the world's audio system, so components on AI or
 * remote aircraft remove themselves and leave the level alone.
 */
#include "game/aircraft/canopy/CanopyOpenCloseSFX.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/aircraft/canopy/SimAutoCanopy.h"

namespace sortie {

void CanopyOpenCloseSFX::SetVolume(float dB) {
    // Only a world that has sound has the mixer; none is made for this.
    engine::AudioSystem* sound = world().GetSystem<engine::AudioSystem>();
    engine::AudioMixerGroup* group = sound != nullptr ? sound->FindGroup(SFX_outdoor_mixer) : nullptr;
    if (group != nullptr && group->audioMixer() != nullptr) group->audioMixer()->SetFloat(kVolumeParameter, dB);
}

void CanopyOpenCloseSFX::Update() {
    // Tested on each update, so a message that sets either flag late still removes the component.
    if (isAI || isRemote) {
        world().Destroy(this);
        return;
    }
    // Without a main camera there is no view to judge.
    const engine::Camera* view = engine::Camera::main();
    if (view == nullptr) return;
    const SimAutoCanopy* canopy = simAutoCanopy.get();
    // isCanopyOpen stays true until the close is reported complete, so the sound stays clear while
    // the canopy moves.
    const bool muffled = canopy != nullptr && view->gameObject()->layer() == kCockpitViewLayer && !canopy->isCanopyOpen;
    SetVolume(muffled ? kMuffled : 0.0f);
}

// The mixer keeps its last value after this component goes, so the level is restored here. An AI
// or a copy must not do so, or it would lift the player's muffling.
void CanopyOpenCloseSFX::OnDestroy() {
    if (!isAI && !isRemote) SetVolume(0.0f);
}

}  // namespace sortie

using sortie::CanopyOpenCloseSFX;
SORTIE_REGISTER(CanopyOpenCloseSFX) {
    c.Field("simAutoCanopy", &CanopyOpenCloseSFX::simAutoCanopy);
    c.Field("SFX_outdoor_mixer", &CanopyOpenCloseSFX::SFX_outdoor_mixer);
    c.Field("isAI", &CanopyOpenCloseSFX::isAI);
    c.Field("isRemote", &CanopyOpenCloseSFX::isRemote);
    c.Method("SetAIAircraft", &CanopyOpenCloseSFX::SetAIAircraft);
    c.Method("SetRemoteMode", &CanopyOpenCloseSFX::SetRemoteMode);
}
