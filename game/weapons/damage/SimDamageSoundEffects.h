#pragma once

// The sound of hits on a unit: an ordinary clip for most hits, a heavy one from `bigDamage` up.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace sortie {

class SimDamageSoundEffects : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::AudioClipRef> audioClips;           // ordinary hits
    std::vector<engine::AudioClipRef> audioClip_bigDamage;  // heavy hits
    float bigDamage = 200.0f;                               // damage from which a hit is heavy

    // Messages.
    void Damage(engine::Vector2 damage);
    void PlayBigDamageSound();

    // The clip a hit draws from a list: any but the last of two or more; nullptr from an empty list.
    static engine::AudioClipRef Draw(const std::vector<engine::AudioClipRef>& clips);

private:
    void Play(const std::vector<engine::AudioClipRef>& clips);
};

}  // namespace sortie
