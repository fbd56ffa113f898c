/*
 * Start takes the source on its own object, replacing any assigned one; Update then copies volume
 * and pitch each frame, unless either source is missing.
 */
#include "game/foundation/AudioSourceCopy.h"

#include "engine/core/Register.h"

namespace sortie {

void AudioSourceCopy::Start() {
    mine = GetComponent<engine::AudioSource>();
}

void AudioSourceCopy::Update() {
    if (!original || !mine) return;
    mine->volume = original->volume;
    mine->pitch = original->pitch;
}

}  // namespace sortie

using sortie::AudioSourceCopy;
SORTIE_REGISTER(AudioSourceCopy) {
    c.Field("original", &AudioSourceCopy::original);
    c.Field("mine", &AudioSourceCopy::mine);
}
