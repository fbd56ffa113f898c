/*
 * OnEnable restarts the sound silent and resets the timer; Update then raises the volume linearly
 * until the fade time is reached.
 */
#include "game/foundation/AutoFadeInAudio.h"

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace sortie {

void AutoFadeInAudio::OnEnable() {
    audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) return;
    // Silenced before Play so the sound does not start at its old volume.
    audioSource->volume = 0.0f;
    audioSource->Play();
    // Each enable fades from the start again.
    timer = 0.0f;
    isFading = true;
}

void AutoFadeInAudio::Update() {
    if (!isFading || !audioSource) return;
    timer += engine::Time::deltaTime();
    // With fadeDuration 2, 0.5 s in gives 0.25. The clamp makes the last step land on exactly 1,
    // whatever volume the source had before.
    audioSource->volume = engine::Mathf::Clamp(timer / fadeDuration, 0.0f, 1.0f);
    if (timer >= fadeDuration) isFading = false;
}

}  // namespace sortie

using sortie::AutoFadeInAudio;
SORTIE_REGISTER(AutoFadeInAudio) {
    c.Field("fadeDuration", &AutoFadeInAudio::fadeDuration);
    c.Field("audioSource", &AutoFadeInAudio::audioSource);
    c.Field("timer", &AutoFadeInAudio::timer);
    c.Field("isFading", &AutoFadeInAudio::isFading);
}
