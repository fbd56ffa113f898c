/*
 * Advances a world's live sounds once a frame and lends out the mixers they play through. Of
 * creates the system on first use; sources register through Add and leave through Remove, and
 * BeforeLateUpdate hands each live one the unscaled frame time and the pause flag. Mixers are
 * loaded on first request and owned here, so the pointers given out are borrowed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Debug.h"

namespace sortie::engine {

AudioSystem& AudioSystem::Of(World& world) {
    if (auto* s = world.GetSystem<AudioSystem>()) return *s;
    return world.AddSystem<AudioSystem>(world);
}

void AudioSystem::Add(AudioSource* s) {
    // A second Add of the same source is ignored, so it is not advanced twice a frame.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.emplace_back(s);
}

void AudioSystem::Remove(AudioSource* s) {
    // Entries whose object is already gone are swept out here too.
    sources_.erase(
        std::remove_if(sources_.begin(), sources_.end(), [s](const Ref<AudioSource>& r) { return !r || r.get() == s; }),
        sources_.end());
}

void AudioSystem::BeforeLateUpdate(float) {
    if (lastFrame_ == world_.frameCount()) return;
    lastFrame_ = world_.frameCount();
    // Sound runs on the wall clock: a paused game (time scale 0) still finishes its clicks.
    const float dt = world_.unscaledDeltaTime();
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (AudioSource* s = sources_[i].get()) s->Advance(dt, paused);
}

AudioMixer* AudioSystem::GetMixer(std::string_view name) {
    auto it = mixers_.find(name);
    if (it != mixers_.end()) return it->second.get();
    ContentLibrary* lib = world_.GetSystem<ContentLibrary>();
    const nlohmann::json* j = lib ? lib->FindAsset(name) : nullptr;
    if (j == nullptr) {
        Debug::LogError("AudioMixer: no mixer asset named '" + std::string(name) + "'");
        return nullptr;
    }
    std::string error;
    auto mixer = AudioMixer::Parse(*j, std::string(name), &error);
    if (!mixer) {
        Debug::LogError(error);
        // A failed load is not remembered, so the next request tries again.
        return nullptr;
    }
    return AddMixer(std::move(mixer));
}

AudioMixer* AudioSystem::AddMixer(std::unique_ptr<AudioMixer> mixer) {
    AudioMixer* raw = mixer.get();
    // Reusing a name destroys the mixer held under it before, so pointers to that one must be
    // dropped.
    mixers_[raw->name] = std::move(mixer);
    return raw;
}

AudioMixerGroup* AudioSystem::FindGroup(std::string_view path) {
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    // Only the first slash splits: "Main/Music/Drums" asks mixer Main for the group Music/Drums.
    AudioMixer* m = GetMixer(path.substr(0, slash));
    return m ? m->FindGroup(path.substr(slash + 1)) : nullptr;
}

}  // namespace sortie::engine
