#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace sortie::engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// From a state (or "Any" for every state of the layer) to another when every condition holds and, with an exit
// time, once the source's normalized time has reached it.
struct AnimatorTransition {
    std::string from = "Any";
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state
    float duration = 0.0f;  // s
    float offset = 0.0f;    // normalized start time of the destination
};

struct AnimatorStateDef {
    std::string name;
    ClipRef clip;
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter multiplying speed, when named
    std::string tag;
    bool loop = false;  // also true when the clip's wrap mode is Loop
};

struct AnimatorLayerDef {
    std::string name = "Base Layer";
    float defaultWeight = 0.0f;  // the first layer always weighs 1
    bool additive = false;
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
};

// States, layers and parameters, shared by every animator that uses them; read from content as a record.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorLayerDef> layers;

    // A controller asset by name from the current world's content, or nullptr with an error line.
    static std::shared_ptr<AnimatorController> Load(std::string_view name);
};

using ControllerRef = std::shared_ptr<AnimatorController>;

template <>
struct FieldTraits<ControllerRef> {
    static void Read(const nlohmann::json& j, ControllerRef& out, FieldReader& r);
};
template <>
struct FieldTraits<AnimatorControllerParameterType> {
    static void Read(const nlohmann::json& j, AnimatorControllerParameterType& out, FieldReader& r);
};
template <>
struct FieldTraits<AnimatorConditionMode> {
    static void Read(const nlohmann::json& j, AnimatorConditionMode& out, FieldReader& r);
};

struct AnimatorStateInfo {
    int fullPathHash = 0;   // of "Layer.State"
    int shortNameHash = 0;  // of "State"
    int tagHash = 0;
    float normalizedTime = 0.0f;  // whole part: loops done
    float length = 0.0f;          // s
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;

    int nameHash() const { return fullPathHash; }
    bool IsName(std::string_view name) const;  // short name or "Layer.State"
    bool IsTag(std::string_view tag) const;
};

// State-machine player: per layer one current state (and one it is fading to), parameters driving transitions,
// states posing the object before LateUpdate with layers over one another by weight.
class Animator : public Component {
public:
    ControllerRef runtimeAnimatorController;
    float speed = 1.0f;
    bool applyRootMotion = false;

    static int StringToHash(std::string_view name);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Replaces the controller; every layer restarts in its default state and parameters take their defaults.
    void SetController(ControllerRef controller);
    void Rebind();

    // Parameters: an unknown name or a parameter of another type logs a warning and reads 0 / false.
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int id, float v);
    // Damped towards value with the given time constant (s) over deltaTime.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
    void SetInteger(int id, int v);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    void SetBool(int id, bool v);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    int parameterCount() const {
        Sync();
        return static_cast<int>(params_.size());
    }
    bool HasParameter(std::string_view name) const;

    // Layers.
    int layerCount() const {
        Sync();
        return static_cast<int>(layers_.size());
    }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;  // -1 when none
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    bool HasState(int layer, int stateHash) const;

    // States. layer -1: the first layer holding the state. normalizedTime -inf: keep the time when the state is
    // already current, else start at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    // A call asking again for what the last one did returns here, without a call (actuators play their level every
    // frame).
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime) {
        if (skipRepeatedPlay && Replayed(stateHash, layer, normalizedTime)) return;
        PlayState(stateHash, layer, normalizedTime);
    }
    // Fades to the state over a duration given as a fraction of the current state's length.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedTimeOffset = kKeepTime);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalizedTimeOffset = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // empty when not in transition
    bool IsInTransition(int layer) const;

    // Advances by deltaTime x speed and poses; the animation system calls it once a frame, a test may call it.
    void Advance(float deltaTime);

    // Play returns at once when asked again for what it did last and nothing has moved the layers since (the
    // actuators hold their level most frames). Off: every call finds its state and sets the time.
    static bool skipRepeatedPlay;
    // A resting animator whose clip times have not moved since its pose's key last matched them takes the key's
    // times as they are, without sampling them again. Off: every resting frame samples each posed part's time.
    static bool skipHeldTimes;
    // A frame whose posed parts sample other clip times than the frame before poses without taking a memo (its key
    // and what it left): a moving machine's memo would not match the next frame. Off: every pose takes its memo.
    static bool skipMovingMemo;
    // A memo keeps the references of the transforms its pose left, beside what it left: a resting animator with
    // nothing edited since its key last matched checks those transforms are there and read as left, without walking
    // its layers' bindings. Off: the bindings are walked as the pose would gather them.
    static bool keepDrivenTargets;
    // A layer keeps the speed of its current state, which reads only the state and the speed parameters, until
    // either is edited, and a frame reads the state's clip for events only when the time moved: a resting layer
    // reads no state. Off: every frame works the speed out from the state and its parameters.
    static bool keepStateSpeeds;
    // A frame whose layers moved nothing (none fading, none with a transition to look for, no clip time moved, the
    // quick rest check on) lets the next frame pass over them while nothing is edited, no clip time is moved and the
    // step is the same to the bit: they would move nothing again. Off: every frame walks its layers.
    static bool skipHeldLayers;

private:
    struct Param {
        int hash;
        std::string name;
        AnimatorControllerParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct StateRt {
        const AnimatorStateDef* def;
        int shortHash;
        int fullHash;
        int tagHash;
        std::vector<detail::BoundChannel> bound;
        bool floats = false;           // a bound channel drives a float
        int nameId = 0;                // the first state of the layer with this name
        std::vector<int> speedParams;  // the float parameters named by speedParameter, in parameter order
    };
    // A transition with its names and parameters looked up once per controller: the state set and the parameters
    // stay fixed until the next Build.
    struct TransitionRt {
        const AnimatorTransition* def;
        bool any;                     // from "Any" (or from no name)
        int fromName;                 // nameId of the source state; -1 when no state has that name
        int toName;                   // nameId of the destination; -1 likewise
        int target;                   // the last state with the destination's name, as the search took it
        std::vector<int> conditions;  // per condition the last parameter with its name, -1 when none
        std::vector<int> triggers;    // every trigger parameter named by a condition
    };
    // The fields a resting frame reads come first, in the layer's first cache line.
    struct alignas(64) LayerRt {
        int current = -1;
        int next = -1;
        float time = 0.0f;  // s in the current state
        // StateSpeed of state speedOf, worked out at edit count speedAt (keepStateSpeeds).
        float speed = 0.0f;
        int speedOf = -1;
        float weight = 0.0f;
        // The edit count (edits_) at which no transition of the current state could be taken whatever its time:
        // until something is edited again, looking for one finds none.
        std::uint64_t idleAt = ~std::uint64_t{0};
        std::uint64_t speedAt = ~std::uint64_t{0};
        std::vector<StateRt> states;
        float nextTime = 0.0f;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        const AnimatorLayerDef* def = nullptr;
        std::vector<TransitionRt> transitions;
    };

    // What a pose of the whole state machine reads besides the transforms: per layer its states, clip times, fade
    // and weight, and every parameter, as bits.
    struct LayerKey {
        int parts = 0;
        std::uint32_t weight = 0;
        int state[2] = {-1, -1};
        std::uint32_t partWeight[2] = {};
        std::uint32_t time[2] = {};  // clip time, after wrapping
        bool operator==(const LayerKey&) const = default;
    };
    struct ParamKey {
        std::uint32_t f = 0;
        int i = 0;
        bool b = false;
        bool operator==(const ParamKey&) const = default;
    };
    struct PoseKey {
        std::vector<LayerKey> layers;
        std::vector<ParamKey> params;
        bool operator==(const PoseKey&) const = default;
    };
    // The last pose: its key and what it left on the transforms it drives. Stable when a pose with that key, started
    // from what it left, left exactly that again: while nothing changes, skipping the pose is the same bit for bit.
    // A resting frame reads the fields up to targets, the key only when the quick check cannot answer.
    struct PoseMemo {
        bool valid = false;
        bool stable = false;
        std::uint64_t edits = 0;                  // edits_ when the state was last found to match the key
        std::uint64_t moves = ~std::uint64_t{0};  // timeMoves_ when the memo was taken, passed over or found to match
        std::vector<detail::PoseSnapshot> left;
        std::vector<Ref<Transform>> targets;  // of left's readings, in order
        PoseKey key;
    };

    void Build();
    // Rebuilds when the controller was replaced (or set before Awake), so calls work at any time.
    void Sync() const {
        if (built_ != runtimeAnimatorController) const_cast<Animator*>(this)->Build();
    }
    Param* FindParam(int id, AnimatorControllerParameterType type, const char* what);
    const Param* FindParam(int id, AnimatorControllerParameterType type, const char* what) const;
    bool FindState(int hash, int layer, int& outLayer, int& outState) const;
    void PlayState(int stateHash, int layer, float normalizedTime);
    void StartFade(LayerRt& l, int state, float seconds, float offsetNormalized);
    float StateSpeed(const StateRt& s) const;
    // StateSpeed of the layer's current state, kept while nothing is edited (keepStateSpeeds).
    float CurrentSpeed(LayerRt& l) const;
    static float StateLength(const StateRt& s);
    AnimatorStateInfo Info(const LayerRt& l, int state, float time) const;
    bool ConditionsHold(const TransitionRt& t) const;
    void ConsumeTriggers(const TransitionRt& t);
    void ResolveTransitions(LayerRt& l);
    // FindState for Play and CrossFade, keeping the last answer: actuators play the same state every frame.
    bool FindPlayed(int hash, int layer, int& outLayer, int& outState);
    // quick: pass over a layer found with no transition to take and not edited since (LayerRt::idleAt).
    void EvaluateTransitions(LayerRt& l, bool quick);
    // Advance's steps: the layers' times, fades and transitions; then the pose of a machine not at rest.
    void AdvanceLayers(bool quick, float deltaTime, float dt);
    void PoseMoved();
    void PoseLayers();
    // Binds the states this frame's pose blends and gathers this frame's key; false when a float channel is among
    // them (their targets are written elsewhere, so such a pose is never skipped).
    bool Gather(PoseKey& key);
    // Whether this frame's pose is the stable last one (its key and what it left both unchanged), found without
    // binding or gathering anything: the pose that would be skipped after Gather and Driven. With nothing edited
    // since the key last matched, only the clip times and the driven transforms can differ, and only they are read.
    bool AtRest(bool quick);
    bool FullAtRest() const;
    bool TimesAndDrivenHold();
    bool Quick() const;  // the world's quickAnimatorRest
    // Counts what the key and the transitions read besides the clip times: a parameter's value, a layer's weight,
    // state or fade, the controller, the bindings. Writes that leave a value as it was do not count.
    void Edited() { ++edits_; }
    // The readings of every (transform, kind) this frame's pose drives; with targets, the readings' targets too.
    void Driven(std::vector<detail::PoseSnapshot>& out, std::vector<Ref<Transform>>* targets = nullptr);
    // The states of a layer this frame's pose blends, with their weights in the layer: none, one, or two in a fade.
    static int PosedParts(const LayerRt& l, std::pair<int, float> (&parts)[2]);
    void BindState(StateRt& s);
    float SampleTime(const StateRt& s, float time) const;
    // Samples the posed parts' clip times and keeps them; true when any differs from those kept last time (or the
    // parts do).
    bool SampledTimesMoved();

    // Whether Play(hash, layer, normalizedTime) now would leave everything as it is: the last Play asked the same
    // and set it, and since then no edit (a state or fade changed) and no clip time moved.
    bool Replayed(int hash, int layer, float normalizedTime) const {
        return played_.settled && played_.hash == hash && played_.layer == layer &&
               played_.timeBits == std::bit_cast<std::uint32_t>(normalizedTime) && played_.edits == edits_ &&
               played_.moves == timeMoves_ && built_ == runtimeAnimatorController;
    }

    // The fields are in the order a frame reads them: a repeated Play reads those up to played_, a resting Advance
    // those up to memo_'s targets besides, so that each touches as few cache lines of the animator as it can.
    ControllerRef built_;
    std::uint64_t edits_ = 1;
    std::uint64_t timeMoves_ = 0;  // counts the frames' steps and the plays that changed a layer's clip time
    struct PlayedState {
        bool valid = false;
        bool settled = false;     // the last Play succeeded with these; edits and moves as it left them
        int hash = 0, layer = 0;  // asked for
        int foundLayer = 0, foundState = 0;
        std::uint32_t timeBits = 0;  // the normalized time asked for
        std::uint64_t edits = 0, moves = 0;
    } played_;  // cleared by Build: the states it indexes belong to the controller built
    // The edit count, time moves and step (as bits) of the last frame whose layers moved nothing (skipHeldLayers).
    struct HeldLayers {
        bool valid = false;
        std::uint32_t step = 0;
        std::uint64_t edits = 0, moves = 0;
    } held_;
    std::vector<LayerRt> layers_;
    PoseMemo memo_;
    std::vector<Param> params_;
    detail::PoseMixer mixer_;
    std::vector<detail::PoseMixer::FloatOut> floats_;
    PoseKey key_;                                 // this frame's, kept for its storage
    std::vector<detail::PoseSnapshot> scratch_;   // likewise
    std::vector<Ref<Transform>> scratchTargets_;  // likewise
    std::vector<std::uint32_t> sampled_;          // the posed parts' clip times, as SampledTimesMoved last took them
};

}  // namespace sortie::engine
