#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

// Fades its object's sound in from silence over `fadeDuration` each time it is enabled.
class AutoFadeInAudio : public engine::Component {
public:
    float fadeDuration = 1.0f;  // s
    engine::Ref<engine::AudioSource> audioSource;
    float timer = 0.0f;  // s into the fade
    bool isFading = false;

    void OnEnable() override;
    void Update() override;
};

}  // namespace sortie
