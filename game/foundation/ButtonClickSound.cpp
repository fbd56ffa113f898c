/*
 * PlaySound sets the clip on _audioSource but plays the source on its own object, so the click
 * needs both to be the same source.
 */
#include "game/foundation/ButtonClickSound.h"

#include "engine/core/Register.h"

namespace sortie {

void ButtonClickSound::PlaySound() {
    if (_audioSource) _audioSource->clip = clickSound;
    if (auto* own = GetComponent<engine::AudioSource>()) own->Play();
}

}  // namespace sortie

using sortie::ButtonClickSound;
SORTIE_REGISTER(ButtonClickSound) {
    c.Field("clickSound", &ButtonClickSound::clickSound);
    c.Field("_audioSource", &ButtonClickSound::_audioSource);
    c.Method("PlaySound", &ButtonClickSound::PlaySound);
}
