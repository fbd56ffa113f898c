#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace sortie::engine {

class AudioSource;
class AudioListener;

// The world's sound state: the sources to advance, the listener, its pause and volume, and the loaded mixers.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world) : world_(world) {}
    static AudioSystem& Of(World& world);

    int order() const override { return 110; }
    void BeforeLateUpdate(float dt) override;

    bool paused = false;  // AudioListener.pause
    float volume = 1.0f;  // AudioListener.volume

    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    void SetListener(AudioListener* l) { listener_ = l; }
    AudioListener* listener() const { return listener_.get(); }

    // A mixer by asset name: loaded once from content and shared, so a parameter set anywhere is heard everywhere.
    AudioMixer* GetMixer(std::string_view name);
    // Adds a mixer made in code (tests, tools) under its name.
    AudioMixer* AddMixer(std::unique_ptr<AudioMixer> mixer);
    // "Mixer/Group/Sub": the group of that path in that mixer, or nullptr.
    AudioMixerGroup* FindGroup(std::string_view path);

private:
    World& world_;
    int lastFrame_ = -1;  // once a frame, even when made inside another system's hook
    std::vector<Ref<AudioSource>> sources_;
    Ref<AudioListener> listener_;
    std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> mixers_;
};

}  // namespace sortie::engine
