#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/FieldTraits.h"

namespace sortie::engine {

// A sound by name. Headless there are no samples: a clip is its name and length (from content), enough for
// playback time, loops and one-shots to behave as they would with a speaker.
class AudioClip {
public:
    std::string name;
    float length = 0.0f;  // s
    int frequency = 44100;
    int channels = 1;

    int samples() const { return static_cast<int>(length * static_cast<float>(frequency)); }

    // From {"length": s, "frequency": Hz, "channels": n}; fails through r.
    static std::shared_ptr<AudioClip> Read(const nlohmann::json& j, std::string name, FieldReader& r);
    // A clip asset by name from the current world's content, or nullptr with an error line.
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    static std::shared_ptr<AudioClip> Create(std::string name, float length, int frequency = 44100, int channels = 1);
};

using AudioClipRef = std::shared_ptr<AudioClip>;

// A clip field: the name of a clip asset, or the clip itself inline.
template <>
struct FieldTraits<AudioClipRef> {
    static void Read(const nlohmann::json& j, AudioClipRef& out, FieldReader& r);
};

}  // namespace sortie::engine
