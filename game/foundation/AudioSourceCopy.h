#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

// Keeps its own sound source at the volume and pitch of another one.
class AudioSourceCopy : public engine::Component {
public:
    engine::Ref<engine::AudioSource> original;
    engine::Ref<engine::AudioSource> mine;  // its own, taken when it starts

    void Start() override;
    void Update() override;
};

}  // namespace sortie
