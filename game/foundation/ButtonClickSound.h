#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

// Plays the click of every button below it that reports "PlaySound".
class ButtonClickSound : public engine::Component {
public:
    engine::AudioClipRef clickSound;
    engine::Ref<engine::AudioSource> _audioSource;

    void PlaySound();
};

}  // namespace sortie
