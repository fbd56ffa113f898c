/*
 * Plays a gun's start clip and then its loop through one audio source, switching by a delayed call
 * to PlayLoop; isFiring and isLoopPlaying tell StopFiring what there is to stop.
 */
#include "game/weapons/guns/GunSoundPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"

namespace sortie {

void GunSoundPlayer::StartFiring() {
    if (isFiring) return;
    isFiring = true;
    float loopDelay = 0.0f;
    if (startClip && audioSource) {
        audioSource->loop = false;
        audioSource->clip = startClip;
        audioSource->Play();
        // The loop waits out the start clip: a 0.4 s clip delays it by 0.4 s, no clip by 0 s.
        loopDelay = startClip->length;
    }
    if (loopClip) Invoke("PlayLoop", loopDelay);
}

void GunSoundPlayer::PlayLoop() {
    // The burst may have ended during the start clip; then the loop must not begin.
    if (!isFiring || !loopClip || !audioSource) return;
    audioSource->clip = loopClip;
    audioSource->loop = true;
    audioSource->Play();
    isLoopPlaying = true;
}

void GunSoundPlayer::StopFiring() {
    if (!isFiring) return;
    isFiring = false;
    // A start clip still playing is left to run out.
    if (isLoopPlaying && audioSource) {
        audioSource->Stop();
        audioSource->loop = false;
    }
    isLoopPlaying = false;
}

}  // namespace sortie

using sortie::GunSoundPlayer;
SORTIE_REGISTER(GunSoundPlayer) {
    c.Field("audioSource", &GunSoundPlayer::audioSource);
    c.Field("startClip", &GunSoundPlayer::startClip);
    c.Field("loopClip", &GunSoundPlayer::loopClip);
    c.Field("endClip", &GunSoundPlayer::endClip);
    c.Method("StartFiring", &GunSoundPlayer::StartFiring);
    c.Method("StopFiring", &GunSoundPlayer::StopFiring);
    c.Method("PlayLoop", &GunSoundPlayer::PlayLoop);
}
