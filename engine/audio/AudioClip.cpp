/*
 * Builds audio clips from plain values, from JSON and by asset name. Load looks a name up in the
 * current world's content and passes the JSON it finds to Read, which checks it and reports bad
 * input through the FieldReader. The field traits at the end accept null, an asset name or an
 * inline object, and both non-null forms go through the same Read.
 */
#include "engine/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include "engine/content/AssetReader.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace sortie::engine {

namespace {

const nlohmann::json* FindContentAsset(std::string_view name) {
    World* w = World::Current();
    ContentLibrary* lib = w ? w->GetSystem<ContentLibrary>() : nullptr;
    return lib ? lib->FindAsset(name) : nullptr;
}

}  // namespace

// Raises a negative length to 0 but stores frequency and channels as given, whereas Read rejects
// values that are not positive.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float length, int frequency, int channels) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = length < 0.0f ? 0.0f : length;
    c->frequency = frequency;
    c->channels = channels;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::Read(const nlohmann::json& j, std::string name, FieldReader& r) {
    if (!j.is_object()) r.Fail("expected an audio clip {\"length\": seconds}");
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    for (auto it = j.begin(); it != j.end(); ++it) {
        FieldScope s(r, it.key());
        // A "name" key in the JSON replaces the name passed in.
        if (it.key() == "name")
            ReadField(it.value(), c->name, r);
        else if (it.key() == "length")
            ReadField(it.value(), c->length, r);
        else if (it.key() == "frequency")
            ReadField(it.value(), c->frequency, r);
        else if (it.key() == "channels")
            ReadField(it.value(), c->channels, r);
        else if (!it.key().starts_with("//"))
            r.Fail("unknown audio clip key '" + it.key() + "'");
    }
    // Checked after the loop, so key order doesn't matter and missing keys are judged by their
    // defaults: {} passes as a clip of length 0.
    if (c->length < 0.0f) r.Fail("a clip length cannot be negative");
    if (c->frequency <= 0 || c->channels <= 0) r.Fail("frequency and channels must be positive");
    return c;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    const nlohmann::json* j = FindContentAsset(name);
    if (j == nullptr) {
        Debug::LogError("AudioClip: no clip asset named '" + std::string(name) + "'");
        return nullptr;
    }
    try {
        AssetReader r("audio clip '" + std::string(name) + "'", "clip");
        return Read(*j, std::string(name), r);
    } catch (const ContentError& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

void FieldTraits<AudioClipRef>::Read(const nlohmann::json& j, AudioClipRef& out, FieldReader& r) {
    if (j.is_null()) {
        out = nullptr;
    } else if (j.is_string()) {
        const std::string name = j.get<std::string>();
        const nlohmann::json* asset = r.FindAsset(name);
        if (asset == nullptr) r.Fail("unknown audio clip asset '" + name + "'");
        // Parses the asset again for each reference, so two fields naming the same asset hold
        // separate clip objects.
        out = AudioClip::Read(*asset, name, r);
    } else {
        out = AudioClip::Read(j, "", r);
    }
}

}  // namespace sortie::engine
