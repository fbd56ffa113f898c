#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

// Plays a clip once on a sound source each time it is enabled, over whatever that source plays.
class PlayOnEnable : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;
    engine::AudioClipRef clip;

    void OnEnable() override;
};

}  // namespace sortie
