#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace sortie::engine {
class AudioSource;
class Transform;
}  // namespace sortie::engine

namespace sortie {

// Shared set-up helpers of the kit's components.
class Handler {
public:
    // A silent three-dimensional sound point named `name` at the parent's origin; the caller sets the volume.
    // Returns false (and leaves source null) without a parent.
    static bool SetupSoundSource(engine::Transform* parent, const engine::AudioClipRef& clip, const std::string& name,
                                 float range, bool loop, bool playAtOnce, engine::AudioSource*& source);
};

}  // namespace sortie
