#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class AudioSource;
}

namespace sortie {

// A gun's sound: a start clip once, then a loop while the gun fires.
class GunSoundPlayer : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipRef startClip, loopClip, endClip;  // the end clip is not played
    bool isFiring = false;
    bool isLoopPlaying = false;

    void StartFiring();
    void StopFiring();
    void PlayLoop();
};

}  // namespace sortie
