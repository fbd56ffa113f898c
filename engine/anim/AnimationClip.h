#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/math/AnimationCurve.h"

namespace sortie::engine {

class GameObject;
class Transform;

// What a state does when its time runs past either end of its clip.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// A method called by name on the animated object when playback crosses its time.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    Value parameter;  // none, float, int or string
};

// One keyed curve bound to a property of the object at path (relative to the animated root, "" is the root).
// Properties: localPosition.x/y/z, localEulerAngles.x/y/z, localRotation.x/y/z/w, localScale.x/y/z; any other name
// is a named float channel (an animator float parameter of that name, or "Type.field" for a component's float).
struct CurveBinding {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

// A named set of keyed curves and events. Clips are shared assets: states refer to them, never copy them.
class AnimationClip {
public:
    std::string name;
    float length = 0.0f;  // s; the last key's time unless content says otherwise
    float frameRate = 60.0f;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<CurveBinding> curves;
    std::vector<AnimationEvent> events;  // kept sorted by time

    // Replaces the curve of (path, property), or adds it; length grows to cover the curve.
    void SetCurve(std::string path, std::string property, AnimationCurve curve);
    void ClearCurves();
    void AddEvent(AnimationEvent event);
    bool empty() const { return curves.empty(); }

    // Poses root's tree at time (clamped to the clip) at once, as a one-state sample.
    void SampleAnimation(GameObject* root, float time) const;

    // From a content value: {"name", "length", "frameRate", "wrapMode", "curves": [{"path", "property",
    // "keys": [[t, v], ...]}], "events": [{"time", "function", "float"|"int"|"string"}]}. Fails through r.
    static std::shared_ptr<AnimationClip> Read(const nlohmann::json& j, std::string name, FieldReader& r);
    // A clip asset by name from the current world's content, or nullptr with an error line.
    static std::shared_ptr<AnimationClip> Load(std::string_view name);
};

using ClipRef = std::shared_ptr<AnimationClip>;

WrapMode ParseWrapMode(std::string_view text, bool* ok = nullptr);

// A clip field: the name of a clip asset, or the clip itself inline.
template <>
struct FieldTraits<ClipRef> {
    static void Read(const nlohmann::json& j, ClipRef& out, FieldReader& r);
};

// A wrap mode field: its name ("Loop") or its number.
template <>
struct FieldTraits<WrapMode> {
    static void Read(const nlohmann::json& j, WrapMode& out, FieldReader& r);
};

namespace detail {

// The value a binding drives, resolved once against the animated tree.
struct BoundChannel {
    enum class Kind { Position, Euler, Rotation, Scale, Float };
    Kind kind = Kind::Float;
    int axis = 0;           // component of the vector or quaternion
    Ref<Transform> target;  // the object whose transform or component the channel drives
    std::string channel;    // for float channels
};

// Parses a binding's property and finds its transform under root; false when the path does not exist.
bool BindChannel(Transform* root, const CurveBinding& binding, BoundChannel& out);

// What one (transform, kind) that a pose drives held after it: the readings the next pose starts from.
struct PoseSnapshot {
    const Transform* target = nullptr;
    BoundChannel::Kind kind = BoundChannel::Kind::Position;
    float values[7] = {};
    bool operator==(const PoseSnapshot& o) const;
};

// Appends the readings of each (transform, kind) the bound channels drive now that out does not hold yet, in
// binding order; float channels drive no transform and are left out. With targets, the reference of each reading's
// target is appended there alongside.
void AppendDriven(const std::vector<BoundChannel>& bound, std::vector<PoseSnapshot>& out,
                  std::vector<Ref<Transform>>* targets = nullptr);
// Whether the snapshot's transform reads as the snapshot took it.
bool SnapshotHolds(const PoseSnapshot& s);
// AppendDriven compared as it goes instead of gathered: whether the readings it would append to left[0, at) are
// left's next ones. `at` moves past those that match; false at the first that differs or that left lacks.
bool DrivenHolds(const std::vector<BoundChannel>& bound, const std::vector<PoseSnapshot>& left, std::size_t& at);

// Accumulates the weighted values of every state for one frame, then writes them to the transforms. Channels a
// state does not animate keep their current value; weights short of 1 blend with the current value. The mixer
// refers to the channels it is given, which must stay where they are until Apply has run.
class PoseMixer {
public:
    struct FloatOut {
        Transform* target;
        std::string channel;
        float value;
    };

    void Begin() { slots_.clear(); }
    void Add(const BoundChannel& ch, float value, float weight, bool additive = false, float reference = 0.0f);
    // Writes transform channels and returns the float channels for the owner to apply.
    void Apply(std::vector<FloatOut>& floats);

private:
    struct Slot {
        const BoundChannel* ch;
        float sum = 0.0f;
        float weight = 0.0f;
        float additive = 0.0f;
    };
    std::vector<Slot> slots_;
    std::vector<char> done_;  // kept between frames: no allocation once warm
};

// Fires the events of clip whose times lie in the played span from `from` to `to` (clip time, either
// direction, wrapping as mode says) on object.
void FireEvents(const AnimationClip& clip, WrapMode mode, double from, double to, GameObject* object);

// The clip time of an unbounded state time under a wrap mode.
float WrapTime(float time, float length, WrapMode mode);

// Writes a float channel: "Type.field" to that component field, else nothing (owners handle plain names).
void ApplyComponentFloat(GameObject* object, const std::string& channel, float value);

}  // namespace detail

}  // namespace sortie::engine
