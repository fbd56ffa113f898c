/*
 * Simulates playback by moving clocks forward. An enabled source is registered with its world's
 * AudioSystem; Advance moves the main clip and the one-shots along, and effectiveVolume combines
 * the source's volume with the listener volume, mixer group and distance. The main clip and the
 * one-shots run separately but share one pause flag, and isPlaying holds while either is running
 * unpaused. The static listener functions work on the AudioSystem of the current world.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace sortie::engine {

void AudioSource::OnEnable() {
    AudioSystem::Of(world()).Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent; enabling it again starts over if it plays on awake.
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
    if (auto* s = world().GetSystem<AudioSystem>()) s->Remove(this);
}

// Restarts from 0 only if already playing, paused or not. Otherwise time_ is kept, so a position
// given to SetTime beforehand is where playback begins. Any pending delay is cancelled.
void AudioSource::Play() {
    if (!clip) return;
    if (playing_) time_ = 0.0f;
    playing_ = true;
    paused_ = false;
    delay_ = 0.0f;
}

void AudioSource::PlayDelayed(float delaySeconds) {
    Play();
    // Set after Play, which resets delay_ to 0. During the wait playing_ is already true, so
    // isPlaying reports true.
    delay_ = std::max(0.0f, delaySeconds);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    delay_ = 0.0f;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Pausing an idle source does nothing; otherwise a one-shot added later would stay frozen
    // until UnPause.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(AudioClipRef oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    oneShots_.push_back({std::move(oneShot), volumeScale, 0.0f});
}

// The new source has no clip until after AddComponent, so nothing starts early; Play is called
// once the fields are set. destroyWhenDone_ then lets Advance destroy the whole object when the
// sound ends.
void AudioSource::PlayClipAtPoint(AudioClipRef c, const Vector3& position, float vol) {
    World* w = World::Current();
    if (!c || w == nullptr) return;
    GameObject* go = w->CreateGameObject("One shot audio");
    go->transform()->SetPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(c);
    s->volume = vol;
    s->spatialBlend = 1.0f;
    s->Play();
    s->destroyWhenDone_ = true;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::SetTime(float seconds) {
    const float len = clip ? clip->length : 0.0f;
    time_ = Mathf::Clamp(seconds, 0.0f, len);
}

int AudioSource::timeSamples() const {
    return clip ? static_cast<int>(time_ * static_cast<float>(clip->frequency)) : 0;
}

// Looks output up on first use and remembers the result, even null, so later calls skip the
// search. Code that switches groups afterwards should use SetOutputAudioMixerGroup, which updates
// the pointer and the name together.
AudioMixerGroup* AudioSource::outputAudioMixerGroup() const {
    if (!groupResolved_) {
        auto* self = const_cast<AudioSource*>(this);
        self->groupResolved_ = true;
        if (!output.empty()) self->group_ = AudioSystem::Of(world()).FindGroup(output);
    }
    return group_;
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    group_ = group;
    groupResolved_ = true;
    output = group ? group->audioMixer()->name + "/" + group->path() : std::string();
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0.0f;
    const AudioSystem* sys = world().GetSystem<AudioSystem>();
    float v = volume;
    if (!ignoreListenerVolume && sys) v *= sys->volume;
    if (AudioMixerGroup* g = outputAudioMixerGroup()) v *= g->linearVolume();
    AudioListener* l = sys ? sys->listener() : nullptr;
    if (spatialBlend > 0.0f && l != nullptr) {
        const float d = Vector3::Distance(transform()->position(), l->transform()->position());
        float att = 1.0f;
        if (rolloffMode == AudioRolloffMode::Linear) {
            // With minDistance 1 and maxDistance 11, a distance of 6 gives 0.5. If the range is
            // empty or reversed, the volume drops straight from 1 to 0 past minDistance, which
            // avoids dividing by zero.
            att = maxDistance > minDistance ? 1.0f - Mathf::Clamp01((d - minDistance) / (maxDistance - minDistance))
                                            : (d <= minDistance ? 1.0f : 0.0f);
        } else if (d > minDistance) {
            // Used for every mode but Linear. With minDistance 1 and maxDistance 20, a distance of
            // 4 gives 0.25, and beyond 20 the factor stays at 0.05 instead of fading to silence.
            att = minDistance / std::min(d, maxDistance);
        }
        // The blend sets how much distance matters: a factor of 0.25 at blend 0.5 gives 0.625.
        v *= Mathf::Lerp(1.0f, att, Mathf::Clamp01(spatialBlend));
    }
    return v;
}

void AudioSource::Advance(float dt, bool listenerPaused) {
    if (!isActiveAndEnabled() || paused_ || (listenerPaused && !ignoreListenerPause)) return;
    // The delay uses up the step first and the clip gets the remainder: a delay of 0.25 with a
    // step of 0.5 leaves 0.25 to play.
    if (delay_ > 0.0f) {
        const float used = std::min(delay_, dt);
        delay_ -= used;
        dt -= used;
    }
    if (playing_ && delay_ <= 0.0f) {
        const float len = clip ? clip->length : 0.0f;
        time_ += dt * pitch;
        if (len <= 0.0f) {
            playing_ = false;
            time_ = 0.0f;
        } else if (time_ >= len || time_ < 0.0f) {
            if (loop) {
                // Wrapping keeps the overshoot: 2.5 in a clip of length 2 continues at 0.5.
                time_ = Mathf::Repeat(time_, len);
            } else {
                playing_ = false;
                time_ = 0.0f;
            }
        }
    }
    // One-shots end only by reaching their length, so they move forward even when the pitch is
    // negative.
    const float rate = std::abs(pitch);
    for (OneShot& s : oneShots_)
        s.time += dt * rate;
    oneShots_.erase(
        std::remove_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.time >= s.clip->length; }),
        oneShots_.end());
    if (destroyWhenDone_ && !playing_ && oneShots_.empty()) world().Destroy(gameObject());
}

void AudioListener::OnEnable() {
    AudioSystem::Of(world()).SetListener(this);
}

void AudioListener::OnDisable() {
    // Clears the slot only if this listener still holds it, so disabling an older listener doesn't
    // remove the one that replaced it.
    if (auto* s = world().GetSystem<AudioSystem>())
        if (s->listener() == this) s->SetListener(nullptr);
}

namespace {
AudioSystem& Sound() {
    World* w = World::Current();
    if (w == nullptr) throw std::logic_error("audio used with no world");
    return AudioSystem::Of(*w);
}
}  // namespace

bool AudioListener::pause() {
    return Sound().paused;
}
void AudioListener::SetPause(bool paused) {
    Sound().paused = paused;
}
float AudioListener::volume() {
    return Sound().volume;
}
void AudioListener::SetVolume(float v) {
    Sound().volume = Mathf::Clamp01(v);
}

// Must come before the AudioSource registration, which uses it for rolloffMode. Names match
// exactly, including case, and JSON that isn't a string fails too.
template <>
struct FieldTraits<AudioRolloffMode> {
    static void Read(const nlohmann::json& j, AudioRolloffMode& out, FieldReader& r) {
        if (j == "Logarithmic")
            out = AudioRolloffMode::Logarithmic;
        else if (j == "Linear")
            out = AudioRolloffMode::Linear;
        else if (j == "Custom")
            out = AudioRolloffMode::Custom;
        else
            r.Fail("expected a rolloff mode: Logarithmic, Linear or Custom");
    }
};

SORTIE_REGISTER(AudioSource) {
    c.Field("clip", &AudioSource::clip);
    c.Field("playOnAwake", &AudioSource::playOnAwake);
    c.Field("loop", &AudioSource::loop);
    c.Field("mute", &AudioSource::mute);
    c.Field("volume", &AudioSource::volume);
    c.Field("pitch", &AudioSource::pitch);
    c.Field("priority", &AudioSource::priority);
    c.Field("panStereo", &AudioSource::panStereo);
    c.Field("spatialBlend", &AudioSource::spatialBlend);
    c.Field("dopplerLevel", &AudioSource::dopplerLevel);
    c.Field("spread", &AudioSource::spread);
    c.Field("minDistance", &AudioSource::minDistance);
    c.Field("maxDistance", &AudioSource::maxDistance);
    c.Field("rolloffMode", &AudioSource::rolloffMode);
    c.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
    c.Field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume);
    c.Field("bypassEffects", &AudioSource::bypassEffects);
    c.Field("output", &AudioSource::output);
    c.Method("Play", &AudioSource::Play);
    c.Method("Stop", &AudioSource::Stop);
}

SORTIE_REGISTER(AudioListener) {}

}  // namespace sortie::engine
