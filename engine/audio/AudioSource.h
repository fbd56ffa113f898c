#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// A sound emitter. Playback time advances with the frame (real time, not scaled time, as a speaker would), so a
// clip ends after its length and one-shots overlap the main clip and each other.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool playOnAwake = true;
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate; negative plays backwards
    int priority = 128;   // 0 most important .. 256
    float panStereo = 0.0f;
    float spatialBlend = 0.0f;  // 0 flat, 1 fully 3D
    float dopplerLevel = 1.0f;
    float spread = 0.0f;         // degrees
    float minDistance = 1.0f;    // m
    float maxDistance = 500.0f;  // m
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    bool bypassEffects = false;
    std::string output;  // "Mixer/Group/Path", resolved through the loaded mixers; empty for none

    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void PlayDelayed(float delaySeconds);
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClipRef oneShot, float volumeScale = 1.0f);
    // A temporary object at position that plays the clip once and is destroyed after it.
    static void PlayClipAtPoint(AudioClipRef clip, const Vector3& position, float volume = 1.0f);

    // Playing the main clip or any one-shot; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    float time() const { return time_; }
    void SetTime(float seconds);
    int timeSamples() const;
    int activeOneShots() const { return static_cast<int>(oneShots_.size()); }

    AudioMixerGroup* outputAudioMixerGroup() const;
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    // What a listener would hear of the main clip, 0..: volume, mute, listener volume, the group's volume and
    // distance attenuation to the listener for a 3D source.
    float effectiveVolume() const;

    // The audio system's frame.
    void Advance(float dt, bool listenerPaused);

private:
    struct OneShot {
        AudioClipRef clip;
        float volumeScale;
        float time;
    };
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float delay_ = 0.0f;
    std::vector<OneShot> oneShots_;
    AudioMixerGroup* group_ = nullptr;
    bool groupResolved_ = false;
    bool destroyWhenDone_ = false;  // the temporary object of PlayClipAtPoint
};

// The ears of the scene. Pause and volume are the world's, as AudioListener.pause / volume.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static bool pause();
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace sortie::engine
