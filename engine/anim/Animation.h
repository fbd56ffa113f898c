#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace sortie::engine {

class Animation;

enum class AnimationBlendMode { Blend = 0, Additive = 1 };
enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

// One clip's playback inside an Animation: its own time, speed, weight and wrap mode.
class AnimationState {
public:
    AnimationState(std::string name, ClipRef clip, WrapMode wrap);

    const std::string& name() const { return name_; }
    const ClipRef& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0.0f; }

    // s; unbounded: past the length and below 0 the pose holds the end (or wraps, as the wrap mode says).
    float time = 0.0f;
    float speed = 1.0f;
    float weight = 0.0f;
    bool enabled = false;
    int layer = 0;
    WrapMode wrapMode = WrapMode::Default;
    AnimationBlendMode blendMode = AnimationBlendMode::Blend;

    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }
    float normalizedSpeed() const { return length() > 0.0f ? speed / length() : 0.0f; }
    void SetNormalizedSpeed(float s) { speed = s * length(); }

private:
    friend class Animation;

    // The state's last pose: its inputs and what it left. Stable when a pose with those inputs, started from what
    // it left, left exactly that again: while nothing changes, skipping the pose gives the same result bit for bit.
    struct PoseMemo {
        bool valid = false;
        bool stable = false;
        float time = 0.0f;  // clip time, after wrapping
        float weight = 0.0f;
        bool additive = false;
        std::vector<detail::PoseSnapshot> left;
    };

    // This frame's clip time, weight and blend mode are the last pose's, bit for bit.
    bool SameInputs() const;

    std::string name_;
    ClipRef clip_;
    float fadeTarget_ = -1.0f;  // weight a cross-fade moves towards; < 0 when none
    float fadeRate_ = 0.0f;     // weight per second
    bool stopAtFadeEnd_ = false;
    std::vector<detail::BoundChannel> bound_;
    bool isBound_ = false;
    bool drivesFloats_ = false;  // float channels are written elsewhere and never skipped
    PoseMemo memo_;
    float poseTime_ = 0.0f;   // this frame's clip time
    bool exclusive_ = false;  // no other posed state drives any of its transforms this frame
    bool holds_ = false;      // its transforms hold what its last pose left
    bool skip_ = false;
};

// Legacy clip player: named states advanced by speed x frame time and posed before LateUpdate, so that a script
// reading a posed transform in Update sees the previous frame's pose.
class Animation : public Component {
public:
    ClipRef clip;                // the default clip
    std::vector<ClipRef> clips;  // every clip this component can play, by clip name
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    AnimationState* operator[](std::string_view name) { return GetState(name); }
    AnimationState* GetState(std::string_view name);
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // Moves on whenever a state is added or removed: a caller that keeps state pointers looks them up again then.
    std::uint64_t statesVersion() const { return statesVersion_; }
    void AddClip(ClipRef clip, std::string name);
    void RemoveClip(std::string_view name);
    ClipRef GetClip(std::string_view name) const;

    // False (with a log line) when the state does not exist.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    // Poses the object at the states' current times now, without advancing them.
    void Sample();

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Float channels that are not component fields, as last sampled.
    float GetChannel(std::string_view name, float fallback = 0.0f) const;

    // The animation system's frame: advance by dt, then pose.
    void Advance(float dt);
    void Pose();

private:
    void EnsureStates();
    void StopState(AnimationState& s);
    void Bind(AnimationState& s);
    // Marks the posed states whose pose would change nothing this frame (skip_), and remembers what the others
    // leave after the pose.
    void MarkResting(const std::vector<AnimationState*>& posed);
    void Remember(const std::vector<AnimationState*>& posed);
    void ApplyFloats();
    AnimationState* FindOrLog(std::string_view name);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::uint64_t statesVersion_ = 0;
    bool statesMade_ = false;
    detail::PoseMixer mixer_;
    std::vector<AnimationState*> posed_;  // this pose's states, kept for its storage
    std::vector<std::pair<std::pair<const Transform*, int>, AnimationState*>> drivenBy_;
    std::vector<detail::PoseSnapshot> scratch_;
    std::vector<AnimationState*> exclusiveFor_;  // the posed states the exclusive_ flags were worked out for
    unsigned binds_ = 0;                         // bindings made, so that a new one is noticed
    unsigned exclusiveBinds_ = ~0u;
    std::vector<detail::PoseMixer::FloatOut> floats_;
    std::vector<std::pair<std::string, float>> channels_;
};

}  // namespace sortie::engine
