/*
 * Runs a controller's layered state machines on a game object and poses its transform tree from
 * their clips. Build turns the controller into runtime parameters, states and transitions; Advance
 * then takes transitions, moves the state times, fires clip events and has PoseLayers mix the
 * curves into the tree. Much of the rest avoids repeating work that would change nothing: edits_
 * tracks changes to parameters, states, weights and bindings, timeMoves_ tracks moved clip times,
 * and held_, memo_, idleAt and speedAt are compared with those counts. Code that changes such
 * state has to raise the matching count, or a stale result is reused.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/AssetReader.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace sortie::engine {

namespace {

// Names match exactly, case included. A number or other non-string value ends in the same Fail as
// an unknown name, with out left as it was.
template <class E, std::size_t N>
void ReadNamedEnum(const nlohmann::json& j, E& out, FieldReader& r, const std::pair<const char*, E> (&names)[N],
                   const char* what) {
    if (j.is_string()) {
        for (const auto& [name, value] : names)
            if (j.get<std::string>() == name) {
                out = value;
                return;
            }
    }
    r.Fail(std::string("expected ") + what);
}

// A name written inside the content wins; the asset's name only fills an empty one. Each call
// makes a new controller, so two fields naming the same asset hold separate objects.
ControllerRef ReadController(const nlohmann::json& j, std::string name, FieldReader& r) {
    auto c = std::make_shared<AnimatorController>();
    RecordTraits<AnimatorController>::Read(j, *c, r);
    if (c->name.empty()) c->name = std::move(name);
    if (c->layers.empty()) r.Fail("a controller needs at least one layer");
    return c;
}

}  // namespace

void FieldTraits<AnimatorControllerParameterType>::Read(const nlohmann::json& j, AnimatorControllerParameterType& out,
                                                        FieldReader& r) {
    static const std::pair<const char*, AnimatorControllerParameterType> kNames[] = {
        {"Float", AnimatorControllerParameterType::Float},
        {"Int", AnimatorControllerParameterType::Int},
        {"Bool", AnimatorControllerParameterType::Bool},
        {"Trigger", AnimatorControllerParameterType::Trigger}};
    ReadNamedEnum(j, out, r, kNames, "a parameter type: Float, Int, Bool or Trigger");
}

void FieldTraits<AnimatorConditionMode>::Read(const nlohmann::json& j, AnimatorConditionMode& out, FieldReader& r) {
    static const std::pair<const char*, AnimatorConditionMode> kNames[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    ReadNamedEnum(j, out, r, kNames, "a condition: If, IfNot, Greater, Less, Equals or NotEqual");
}

void FieldTraits<ControllerRef>::Read(const nlohmann::json& j, ControllerRef& out, FieldReader& r) {
    if (j.is_null()) {
        out = nullptr;
    } else if (j.is_string()) {
        const std::string name = j.get<std::string>();
        const nlohmann::json* asset = r.FindAsset(name);
        // The next line dereferences asset, so this relies on Fail not returning.
        if (asset == nullptr) r.Fail("unknown controller asset '" + name + "'");
        out = ReadController(*asset, name, r);
    } else {
        out = ReadController(j, "", r);
    }
}

// Gives nullptr after logging an error when there is no current world, no content library or no
// such asset, and also when the content is malformed: the ContentError is caught here and does not
// reach the caller.
ControllerRef AnimatorController::Load(std::string_view name) {
    World* w = World::Current();
    ContentLibrary* lib = w ? w->GetSystem<ContentLibrary>() : nullptr;
    const nlohmann::json* j = lib ? lib->FindAsset(name) : nullptr;
    if (j == nullptr) {
        Debug::LogError("AnimatorController: no controller asset named '" + std::string(name) + "'");
        return nullptr;
    }
    try {
        AssetReader r("controller '" + std::string(name) + "'", "controller");
        return ReadController(*j, std::string(name), r);
    } catch (const ContentError& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

// Accepts both "Run" and the layer-qualified "Base.Run", because Build hashes each state under
// both forms.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return Animator::StringToHash(tag) == tagHash;
}

// 32-bit FNV-1a: stable across runs and platforms, so hashes may be stored in content and sent to peers.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char ch : name) {
        // The cast keeps bytes above 127 from sign-extending, which would alter the upper bits
        // where char is signed and break the stability across platforms. For example "a" gives
        // 0xE40C292C, which as an int is -468965076, so negative ids are normal.
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::Awake() {
    Build();
}

// Enabling makes the world's system if it is not there yet. Disabling only looks it up, so that a
// component going away never creates one.
void Animator::OnEnable() {
    AnimationSystem::Of(world()).Add(this);
}

void Animator::OnDisable() {
    if (auto* sys = world().GetSystem<AnimationSystem>()) sys->Remove(this);
}

void Animator::SetController(ControllerRef controller) {
    runtimeAnimatorController = std::move(controller);
    Build();
}

// Drops the bindings but keeps parameters, current states and times. BindState finds the sizes
// differ and looks the paths up again at the next pose, which is needed after objects in the tree
// were added, renamed or moved. The memo goes too, as its readings came from the old bindings.
void Animator::Rebind() {
    Edited();
    memo_ = {};
    for (LayerRt& l : layers_)
        for (StateRt& s : l.states)
            s.bound.clear();
}

// Starts over from the controller: parameters return to their defaults and each layer to its
// default state. The runtime layers, states and transitions keep raw pointers into the
// controller's definitions, so built_ has to hold the controller for as long as they exist, and
// the definitions must not be resized meanwhile.
void Animator::Build() {
    built_ = runtimeAnimatorController;
    Edited();
    memo_ = {};
    played_ = {};
    params_.clear();
    layers_.clear();
    if (!built_) return;
    // Parameters come before the layers because ResolveTransitions stores indices into params_.
    for (const auto& p : built_->parameters) {
        Param rt{StringToHash(p.name), p.name, p.type};
        rt.f = p.defaultFloat;
        rt.i = p.defaultInt;
        rt.b = p.defaultBool;
        params_.push_back(std::move(rt));
    }
    for (std::size_t li = 0; li < built_->layers.size(); ++li) {
        const AnimatorLayerDef& def = built_->layers[li];
        LayerRt l;
        l.def = &def;
        l.weight = li == 0 ? 1.0f : def.defaultWeight;
        for (const AnimatorStateDef& s : def.states)
            l.states.push_back({&s,
                                StringToHash(s.name),
                                StringToHash(def.name + "." + s.name),
                                StringToHash(s.tag),
                                {},
                                false,
                                0,
                                {}});
        // The first state is the fallback when defaultState names none; if several share the name,
        // the last wins. A layer without states gets -1, which the passes over the layers test
        // before indexing.
        l.current = l.states.empty() ? -1 : 0;
        for (std::size_t si = 0; si < def.states.size(); ++si)
            if (def.states[si].name == def.defaultState) l.current = static_cast<int>(si);
        ResolveTransitions(l);
        layers_.push_back(std::move(l));
    }
}

// Turns the names in transitions and speed parameters into indices once, so that the per-frame
// code compares integers. The indices hold until the next Build, since params_ and the state lists
// are not resized in between.
void Animator::ResolveTransitions(LayerRt& l) {
    const int n = static_cast<int>(l.states.size());
    // Gives the first state bearing the name, so two states with the same name share one id and
    // comparing ids is the same as comparing names. An unknown name gives -1, which no state has
    // as its nameId.
    auto nameId = [&](const std::string& name) {
        for (int i = 0; i < n; ++i)
            if (l.states[i].def->name == name) return i;
        return -1;
    };
    for (StateRt& s : l.states) {
        s.nameId = nameId(s.def->name);
        if (s.def->speedParameter.empty()) continue;
        const int h = StringToHash(s.def->speedParameter);
        for (int i = 0; i < static_cast<int>(params_.size()); ++i)
            if (params_[i].hash == h && params_[i].type == AnimatorControllerParameterType::Float)
                s.speedParams.push_back(i);
    }
    for (const AnimatorTransition& t : l.def->transitions) {
        TransitionRt rt{&t, t.from == "Any" || t.from.empty(), nameId(t.from), nameId(t.to), -1, {}, {}};
        // The last state of that name is the target, while toName holds the first one's index. The
        // two differ only for duplicate names; target is where to go, toName is for comparing
        // names.
        for (int i = 0; i < n; ++i)
            if (l.states[i].def->name == t.to) rt.target = i;
        // Conditions keep their positions, so that rt.conditions[k] belongs to the definition's
        // conditions[k]. An unknown parameter is stored as -1 and keeps the transition from being
        // taken.
        for (const AnimatorCondition& c : t.conditions) {
            const int h = StringToHash(c.parameter);
            int found = -1;
            for (int i = 0; i < static_cast<int>(params_.size()); ++i) {
                if (params_[i].hash != h) continue;
                found = i;
                if (params_[i].type == AnimatorControllerParameterType::Trigger) rt.triggers.push_back(i);
            }
            rt.conditions.push_back(found);
        }
        l.transitions.push_back(std::move(rt));
    }
}

Animator::Param* Animator::FindParam(int id, AnimatorControllerParameterType type, const char* what) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(id, type, what));
}

// Only the first parameter with the hash is considered: if its type differs, the search ends with
// a warning rather than going on. Callers get nullptr in both failure cases, on which getters
// return zero or false and setters do nothing. Sync comes first because a rebuild replaces params_
// and would leave the returned pointer dangling.
const Animator::Param* Animator::FindParam(int id, AnimatorControllerParameterType type, const char* what) const {
    Sync();
    for (const Param& p : params_) {
        if (p.hash != id) continue;
        if (p.type == type) return &p;
        Debug::LogWarning("Animator on '" + gameObject()->name + "': parameter '" + p.name + "' is not a " + what);
        return nullptr;
    }
    Debug::LogWarning("Animator on '" + gameObject()->name + "': parameter with hash " + std::to_string(id) +
                      " does not exist");
    return nullptr;
}

namespace {
// Writes v to slot; true when that changed it (bit for bit).
template <class T>
bool Changes(T& slot, T v) {
    // Comparing floats by bits makes a repeated NaN count as unchanged, where != would report a
    // change every time. It also tells 0.0 from -0.0, so at worst there is an extra edit, never a
    // missed one.
    bool changed;
    if constexpr (std::is_same_v<T, float>)
        changed = std::bit_cast<std::uint32_t>(slot) != std::bit_cast<std::uint32_t>(v);
    else
        changed = slot != v;
    slot = v;
    return changed;
}
}  // namespace

float Animator::GetFloat(int id) const {
    const Param* p = FindParam(id, AnimatorControllerParameterType::Float, "float");
    return p ? p->f : 0.0f;
}
void Animator::SetFloat(int id, float v) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Float, "float"))
        if (Changes(p->f, v)) Edited();
}
// With a damp time the value moves towards its goal by the share 1 - exp(-deltaTime / dampTime).
// From 0 towards 10 with both times 0.1 the share is about 0.632, so the parameter becomes about
// 6.32. Being exponential, two half steps land where one full step does. A damp time of 0 or less
// sets the value directly.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Param* p = FindParam(StringToHash(name), AnimatorControllerParameterType::Float, "float");
    if (p == nullptr) return;
    if (Changes(p->f, dampTime > 0.0f ? p->f + (value - p->f) * (1.0f - std::exp(-deltaTime / dampTime)) : value))
        Edited();
}
int Animator::GetInteger(int id) const {
    const Param* p = FindParam(id, AnimatorControllerParameterType::Int, "integer");
    return p ? p->i : 0;
}
void Animator::SetInteger(int id, int v) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Int, "integer"))
        if (Changes(p->i, v)) Edited();
}
bool Animator::GetBool(int id) const {
    for (const Param& p : params_)
        if (p.hash == id && p.type == AnimatorControllerParameterType::Trigger) return p.b;
    const Param* p = FindParam(id, AnimatorControllerParameterType::Bool, "bool");
    return p ? p->b : false;
}
void Animator::SetBool(int id, bool v) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Bool, "bool"))
        if (Changes(p->b, v)) Edited();
}
void Animator::SetTrigger(int id) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Trigger, "trigger"))
        if (Changes(p->b, true)) Edited();
}
void Animator::ResetTrigger(int id) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Trigger, "trigger"))
        if (Changes(p->b, false)) Edited();
}
bool Animator::HasParameter(std::string_view name) const {
    Sync();
    const int h = StringToHash(name);
    return std::any_of(params_.begin(), params_.end(), [h](const Param& p) { return p.hash == h; });
}

std::string Animator::GetLayerName(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[layer].def->name : std::string();
}
int Animator::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < layerCount(); ++i)
        if (layers_[i].def->name == name) return i;
    return -1;
}
float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}
// A call for layer 0 is ignored silently, and one for a layer that does not exist is ignored with
// a warning. The weight is clamped before it is compared, so setting 1.5 on a layer already at 1
// is not an edit.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= layerCount()) {
        if (layer != 0) Debug::LogWarning("Animator: no layer " + std::to_string(layer));
        return;  // the base layer always weighs 1
    }
    if (Changes(layers_[layer].weight, Mathf::Clamp01(weight))) Edited();
}
bool Animator::HasState(int layer, int stateHash) const {
    int l = 0, s = 0;
    return FindState(stateHash, layer, l, s);
}

// A negative layer searches all of them in order, and the first match wins. The hash may be of the
// short or the full name. The outputs are written only on success, which FindPlayed relies on.
bool Animator::FindState(int hash, int layer, int& outLayer, int& outState) const {
    Sync();
    for (int li = 0; li < layerCount(); ++li) {
        if (layer >= 0 && li != layer) continue;
        const auto& states = layers_[li].states;
        for (int si = 0; si < static_cast<int>(states.size()); ++si)
            if (states[si].shortHash == hash || states[si].fullHash == hash) {
                outLayer = li;
                outState = si;
                return true;
            }
    }
    return false;
}

// A state without a clip has length 0. Callers that divide by the length must test for that first.
float Animator::StateLength(const StateRt& s) {
    return s.def->clip ? s.def->clip->length : 0.0f;
}

// The state's own speed times each parameter found for it: speed 2 with a parameter at 1.5 gives
// 3. A negative product plays the state backwards, and a zero holds it still.
float Animator::StateSpeed(const StateRt& s) const {
    float v = s.def->speed;
    for (int i : s.speedParams)
        v *= params_[i].f;
    return v;
}

// The speed reads the state's own speed (fixed until the next Build) and float parameters, whose every change is an
// edit, as is every change of the current state but a fade's end in Advance, which the state index catches.
inline float Animator::CurrentSpeed(LayerRt& l) const {
    if (l.speedAt != edits_ || l.speedOf != l.current) {
        l.speed = StateSpeed(l.states[l.current]);
        l.speedOf = l.current;
        l.speedAt = edits_;
    }
    return l.speed;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Play(StringToHash(state), layer, normalizedTime);
}

bool Animator::FindPlayed(int hash, int layer, int& outLayer, int& outState) {
    Sync();  // first: a rebuild forgets the last answer
    if (!played_.valid || played_.hash != hash || played_.layer != layer) {
        // A failed search leaves the previous answer intact, because FindState has not touched the
        // stored indices and the hash and layer stored with them are unchanged.
        if (!FindState(hash, layer, played_.foundLayer, played_.foundState)) return false;
        played_.valid = true;
        // The lookup is new, so no play has taken effect for it yet; PlayState sets this once it
        // has.
        played_.settled = false;
        played_.hash = hash;
        played_.layer = layer;
    }
    outLayer = played_.foundLayer;
    outState = played_.foundState;
    return true;
}

// These switches are shared by all animators. Turning one off makes the matching step do its work
// in full: without skipHeldTimes the clip times are sampled again for each rest check, for
// instance, and without either keepStateSpeeds or skipHeldLayers Advance runs the layer pass every
// time.
bool Animator::skipRepeatedPlay = true;
bool Animator::skipHeldTimes = true;
bool Animator::skipMovingMemo = true;
bool Animator::keepDrivenTargets = true;
bool Animator::keepStateSpeeds = true;
bool Animator::skipHeldLayers = true;

// Switches to the state at once and drops a fade in progress. The normalized time counts in clip
// lengths, so 0.5 in a 2 s clip starts at 1 s; for a state without a clip it comes to 0.
void Animator::PlayState(int stateHash, int layer, float normalizedTime) {
    int li = 0, si = 0;
    if (!FindPlayed(stateHash, layer, li, si)) {
        Debug::LogWarning("Animator on '" + gameObject()->name + "': no state with hash " + std::to_string(stateHash) +
                          " in layer " + std::to_string(layer));
        return;
    }
    LayerRt& l = layers_[li];
    const float len = StateLength(l.states[si]);
    const float before = l.time;
    // kKeepTime lets a state that is already current play on, while a newly entered one starts at
    // 0. The test needs the old l.current, so it has to come before the assignment below.
    if (normalizedTime == kKeepTime) {
        if (l.current != si) l.time = 0.0f;
    } else {
        l.time = normalizedTime * len;
    }
    if (std::bit_cast<std::uint32_t>(l.time) != std::bit_cast<std::uint32_t>(before)) ++timeMoves_;
    // The time is not an edit: it moves every frame, and a pose's key holds the clip time it was made at.
    if (l.current != si || l.next != -1) Edited();
    l.current = si;
    l.next = -1;
    // Remembers the requested time and both counts as they stand after this play. They are taken
    // last, so that the play's own edit and time move do not make the record look outdated.
    played_.settled = true;
    played_.timeBits = std::bit_cast<std::uint32_t>(normalizedTime);
    played_.edits = edits_;
    played_.moves = timeMoves_;
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTimeOffset) {
    CrossFade(StringToHash(state), normalizedDuration, layer, normalizedTimeOffset);
}

// The duration is a fraction of the current state's length: 0.25 while leaving a 2 s state gives a
// fade of 0.5 s. If the current state has no clip the fade comes to 0 s, and StartFade switches at
// once.
void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTimeOffset) {
    int li = 0, si = 0;
    if (!FindPlayed(stateHash, layer, li, si)) {
        Debug::LogWarning("Animator on '" + gameObject()->name + "': no state with hash " + std::to_string(stateHash));
        return;
    }
    LayerRt& l = layers_[li];
    const float from = l.current >= 0 ? StateLength(l.states[l.current]) : 0.0f;
    StartFade(l, si, normalizedDuration * from, normalizedTimeOffset == kKeepTime ? 0.0f : normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedTimeOffset) {
    int li = 0, si = 0;
    if (!FindState(StringToHash(state), layer, li, si)) {
        Debug::LogWarning("Animator on '" + gameObject()->name + "': no state named '" + std::string(state) + "'");
        return;
    }
    StartFade(layers_[li], si, seconds, normalizedTimeOffset);
}

// The common way into a state for CrossFade and for transitions. A fade already running is
// replaced: its incoming state is dropped and the new fade starts from the current one.
void Animator::StartFade(LayerRt& l, int state, float seconds, float offsetNormalized) {
    Edited();
    const float startTime = offsetNormalized * StateLength(l.states[state]);
    // A fade into the state already playing restarts it at the offset instead. So next never
    // equals current, and SampledTimesMoved, Gather and PoseLayers can tell from a part's index
    // alone which of the two times belongs to it.
    if (seconds <= 0.0f || l.current < 0 || l.current == state) {
        l.current = state;
        l.time = startTime;
        l.next = -1;
        return;
    }
    l.next = state;
    l.nextTime = startTime;
    l.fadeElapsed = 0.0f;
    l.fadeDuration = seconds;
}

// A negative state, such as next when no fade is running, gives a default record.
AnimatorStateInfo Animator::Info(const LayerRt& l, int state, float time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const StateRt& s = l.states[state];
    info.fullPathHash = s.fullHash;
    info.shortNameHash = s.shortHash;
    info.tagHash = s.tagHash;
    info.length = StateLength(s);
    // The state time is not wrapped, so this passes 1 as a loop repeats: 5 s into a 2 s clip reads
    // 2.5, two full rounds and a half.
    info.normalizedTime = info.length > 0.0f ? time / info.length : 0.0f;
    info.speed = s.def->speed;
    // Dividing the state's own speed back out leaves the parameters' part: 3 / 2 = 1.5. With a
    // speed of 0 the divisor is 1 and the multiplier reads 0.
    info.speedMultiplier = StateSpeed(s) / (s.def->speed != 0.0f ? s.def->speed : 1.0f);
    info.loop = s.def->loop || (s.def->clip && s.def->clip->wrapMode == WrapMode::Loop);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        Debug::LogWarning("Animator: no layer " + std::to_string(layer));
        return {};
    }
    return Info(layers_[layer], layers_[layer].current, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return Info(layers_[layer], layers_[layer].next, layers_[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

// All conditions must hold, and a transition with none always passes. For the comparing modes
// every type is read as a float, a bool or trigger as 1 or 0, so Greater 0.5 holds on a set bool.
bool Animator::ConditionsHold(const TransitionRt& t) const {
    const auto& conditions = t.def->conditions;
    for (std::size_t k = 0; k < conditions.size(); ++k) {
        const AnimatorCondition& c = conditions[k];
        if (t.conditions[k] < 0) return false;
        const Param* p = &params_[t.conditions[k]];
        const float v = p->type == AnimatorControllerParameterType::Float ? p->f
                        : p->type == AnimatorControllerParameterType::Int ? static_cast<float>(p->i)
                                                                          : (p->b ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p->b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p->b;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Unsets only the triggers this transition names, leaving others for later transitions. It runs
// once the transition is certain to be taken, so a trigger survives one that was refused for its
// exit time, another condition or an unknown target.
void Animator::ConsumeTriggers(const TransitionRt& t) {
    for (int i : t.triggers)
        if (Changes(params_[i].b, false)) Edited();
}

// Starts at most one transition, and none during a fade or in a layer without a state. A pass that
// finds nothing records the edit count in idleAt, which lets later frames skip the search until
// something is edited.
void Animator::EvaluateTransitions(LayerRt& l, bool quick) {
    if (l.next >= 0 || l.current < 0) return;
    // Nothing edited since none could be taken: the conditions and the state are as they were.
    if (quick && l.idleAt == edits_) return;
    const StateRt& cur = l.states[l.current];
    const float len = StateLength(cur);
    // Counted in clip lengths and not wrapped: 1.5 s into a 2 s clip is 0.75, so an exit time of
    // 0.9 has to wait until 1.8 s. In later rounds of a loop it stays passed.
    const float nt = len > 0.0f ? l.time / len : 0.0f;
    bool waiting = false;  // one was passed over for its exit time alone, which the time may yet reach
    // Transitions from any state are tried first, then the current state's, each in content order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const TransitionRt& t : l.transitions) {
            if ((pass == 0) != t.any) continue;
            if (!t.any && t.fromName != cur.nameId) continue;
            if (t.any && t.toName == cur.nameId) continue;  // an Any transition does not restart its own target
            if (t.def->hasExitTime && nt < t.def->exitTime) {
                waiting = true;
                continue;
            }
            if (!ConditionsHold(t)) continue;
            if (t.target < 0) continue;
            ConsumeTriggers(t);
            StartFade(l, t.target, t.def->duration, t.def->offset);
            return;
        }
    }
    // While a transition waits for its exit time the layer is not idle, because the passing time
    // alone can let it through without any edit.
    if (!waiting) l.idleAt = edits_;
}

// Maps the unbounded state time into the clip. Looping, asked for by the state or by the clip,
// wins over the clip's ping-pong; everything else holds at the ends, so 5 s in a 2 s clip samples
// at 2 s.
float Animator::SampleTime(const StateRt& s, float time) const {
    const float len = StateLength(s);
    const bool loop = s.def->loop || (s.def->clip && s.def->clip->wrapMode == WrapMode::Loop);
    if (loop) return detail::WrapTime(time, len, WrapMode::Loop);
    if (s.def->clip && s.def->clip->wrapMode == WrapMode::PingPong)
        return detail::WrapTime(time, len, WrapMode::PingPong);
    return Mathf::Clamp(time, 0.0f, len);
}

// One frame: first transitions, times and events, then the pose, so a state entered this frame is
// also posed this frame. The animator's speed scales the whole step, fades included, and at 0
// everything stands still.
void Animator::Advance(float deltaTime) {
    Sync();
    const bool quick = Quick();
    const float dt = deltaTime * speed;
    const std::uint32_t step = std::bit_cast<std::uint32_t>(dt);
    // The same step over layers that moved nothing, with nothing edited and no time moved since: each time would take
    // the same step from the same value and stay where it is, and no transition could be taken.
    if (!(skipHeldLayers && quick && keepStateSpeeds && held_.valid && held_.step == step && held_.edits == edits_ &&
          held_.moves == timeMoves_))
        AdvanceLayers(quick, deltaTime, dt);
    // A machine at rest (an actuator held at its level, most frames) would be posed where it already is.
    if (AtRest(quick)) return;
    PoseMoved();
}

// Transitions are looked for before the time moves, so an exit time reached in this pass is
// noticed in the next one.
void Animator::AdvanceLayers(bool quick, float deltaTime, float dt) {
    // Whether this pass moves nothing: then so would the next one with the same step and nothing edited.
    bool still = quick && keepStateSpeeds;
    for (LayerRt& l : layers_) {
        if (l.current < 0) continue;
        // A fading layer, or one found with none to take and not edited since, has no transition to look for.
        if (l.next < 0 && !(quick && l.idleAt == edits_)) EvaluateTransitions(l, quick);
        // Read after the transitions, since one without a duration has already replaced l.current.
        StateRt& cur = l.states[l.current];
        const float before = l.time;
        l.time += dt * (keepStateSpeeds ? CurrentSpeed(l) : StateSpeed(cur));
        if (std::bit_cast<std::uint32_t>(l.time) != std::bit_cast<std::uint32_t>(before)) {
            ++timeMoves_;
            still = false;
        }
        // Events fire only where the time moved (a NaN always moves) and the clip has any.
        const bool moved = before != l.time;
        // Both tests are needed: an unchanged NaN passes the bit comparison above yet counts as
        // moved, so its events still have to be looked at every frame.
        still = still && !moved;
        if ((keepStateSpeeds ? moved && cur.def->clip && !cur.def->clip->events.empty()
                             : cur.def->clip && !cur.def->clip->events.empty() && moved)) {
            const bool loop = cur.def->loop || cur.def->clip->wrapMode == WrapMode::Loop;
            detail::FireEvents(*cur.def->clip, loop ? WrapMode::Loop : WrapMode::ClampForever, before, l.time,
                               gameObject());
        }
        // The outgoing state plays on during the fade, with both times running at their own
        // speeds. With a duration of 0.5 s and steps of 0.25 s the second step completes the fade,
        // and the incoming state becomes current at the time it has already reached, without a
        // jump.
        if (l.next >= 0) {
            Edited();  // the fade moves on
            l.nextTime += dt * StateSpeed(l.states[l.next]);
            l.fadeElapsed += deltaTime * speed;
            if (l.fadeElapsed >= l.fadeDuration) {
                l.current = l.next;
                l.time = l.nextTime;
                l.next = -1;
            }
        }
    }
    // Each layer, as the pass left it, must pass over its transitions and take its kept speed next time.
    for (const LayerRt& l : layers_)
        still = still &&
                (l.current < 0 || (l.next < 0 && l.idleAt == edits_ && l.speedAt == edits_ && l.speedOf == l.current));
    // The counts are taken after the pass, so an edit or time move made from here on, by a Play or
    // a setter, makes them differ and brings the next pass back.
    held_ = {still, std::bit_cast<std::uint32_t>(dt), edits_, timeMoves_};
}

// Poses the layers unless the memo shows that doing so would change nothing. The key holds what
// the pose is computed from, left the transform readings it ended with; both must match, since
// other code may have moved a transform in the meantime.
void Animator::PoseMoved() {
    // A clip time moved since the memo was taken or last matched, and the posed parts sample other times than when
    // last looked at: the machine is moving (an actuator travelling), and a memo taken now would not match the next
    // frame's key either. Posed without one; the next frame that finds the times where they were takes one again.
    if (skipMovingMemo && memo_.moves != timeMoves_ && SampledTimesMoved()) {
        PoseLayers();
        memo_.valid = false;
        memo_.moves = timeMoves_;
        return;
    }
    // Gather may bind states, which raises the edit count, so the counts are copied into the memo
    // only after it.
    const bool skippable = Gather(key_);
    bool holds = false;
    if (skippable && memo_.valid && key_ == memo_.key) {
        memo_.edits = edits_;
        memo_.moves = timeMoves_;
        Driven(scratch_);
        holds = scratch_ == memo_.left;
        if (holds && memo_.stable) return;
    }
    // A match alone is not enough to skip. A layer of weight 0.5 pulling a value from 0 towards 10
    // leaves 5, then 7.5, then 8.75 with the same key, so posing goes on until a pose leaves
    // exactly what it found.
    PoseLayers();
    if (!skippable) {
        memo_.valid = false;
        return;
    }
    Driven(scratch_, &scratchTargets_);
    // Stable: posed with the same key from what the last pose left (holds), it left exactly that again.
    memo_.stable = holds && scratch_ == memo_.left;
    memo_.valid = true;
    memo_.edits = edits_;
    memo_.moves = timeMoves_;
    // Swapping hands the old buffers back as scratch space, so their storage is used again in
    // later frames.
    std::swap(memo_.key, key_);
    memo_.left.swap(scratch_);
    memo_.targets.swap(scratchTargets_);
}

// Compares sampled times, not state times: a clamped 1 s clip moving from 1.2 s to 1.4 s samples
// at 1 s both times and has not moved. It also updates sampled_ as it goes, so it must not return
// at the first difference, or later entries would stay out of date.
bool Animator::SampledTimesMoved() {
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    std::size_t at = 0;
    bool moved = false;
    for (const LayerRt& l : layers_) {
        std::pair<int, float> parts[2];
        const int n = PosedParts(l, parts);
        for (int p = 0; p < n; ++p) {
            const int index = parts[p].first;
            const std::uint32_t t = bits(SampleTime(l.states[index], index == l.current ? l.time : l.nextTime));
            if (at == sampled_.size()) {
                sampled_.push_back(t);
                moved = true;
            } else if (sampled_[at] != t) {
                sampled_[at] = t;
                moved = true;
            }
            ++at;
        }
    }
    // Fewer parts than last time, as after a fade, counts as a move; the leftover entries are cut
    // off so that they are not compared with later parts.
    if (at != sampled_.size()) {
        sampled_.resize(at);
        moved = true;
    }
    return moved;
}

// Lists the states a layer poses now, with their shares of the fade: 0.1 s into a fade of 0.4 s
// gives the current state 0.75 and the next 0.25. A state without a clip has no part and the
// other's share is not raised to make up for it, so the rest stays with the values already in
// place.
int Animator::PosedParts(const LayerRt& l, std::pair<int, float> (&parts)[2]) {
    if (l.current < 0 || l.weight <= 0.0f) return 0;
    const float fade = l.next >= 0 && l.fadeDuration > 0.0f ? Mathf::Clamp01(l.fadeElapsed / l.fadeDuration) : 0.0f;
    int n = 0;
    if (fade < 1.0f && l.states[l.current].def->clip) parts[n++] = {l.current, 1.0f - fade};
    if (l.next >= 0 && fade > 0.0f && l.states[l.next].def->clip) parts[n++] = {l.next, fade};
    return n;
}

// Looks the curves' paths up on the state's first pose, or after Rebind has emptied the list;
// equal sizes mean it is done. This counts as an edit because the set of driven transforms
// changes.
void Animator::BindState(StateRt& s) {
    const auto& curves = s.def->clip->curves;
    if (s.bound.size() == curves.size()) return;
    Edited();
    s.bound.assign(curves.size(), {});
    s.floats = false;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // A path that does not exist leaves an empty target, and PoseLayers skips that curve while
        // the clip's others play on.
        if (!detail::BindChannel(transform(), curves[i], s.bound[i])) s.bound[i].target = nullptr;
        s.floats = s.floats || (s.bound[i].target && s.bound[i].kind == detail::BoundChannel::Kind::Float);
    }
}

// Fills the key and tells whether the pose may be skipped at all. States that drive float channels
// rule it out, because component fields and parameters are not among the readings the memo
// compares.
bool Animator::Gather(PoseKey& key) {
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    key.layers.resize(layers_.size());
    bool floats = false;
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        LayerRt& l = layers_[li];
        LayerKey& k = key.layers[li];
        // Resetting matters because the key's storage is reused: an entry left from a second part
        // that has since ended would make equal poses compare as different.
        k = {};
        std::pair<int, float> parts[2];
        k.parts = PosedParts(l, parts);
        if (k.parts > 0) k.weight = bits(l.weight);
        for (int p = 0; p < k.parts; ++p) {
            const auto [index, w] = parts[p];
            StateRt& s = l.states[index];
            BindState(s);
            floats = floats || s.floats;
            k.state[p] = index;
            k.partWeight[p] = bits(w);
            k.time[p] = bits(SampleTime(s, index == l.current ? l.time : l.nextTime));
        }
    }
    // All parameters are part of the key, also those no posed state uses, so changing one leads to
    // at least one more pose.
    key.params.resize(params_.size());
    for (std::size_t i = 0; i < params_.size(); ++i)
        key.params[i] = {bits(params_[i].f), params_[i].i, params_[i].b};
    return !floats;
}

bool Animator::Quick() const {
    return world().settings().quickAnimatorRest;
}

// The rest check made before PoseMoved. With nothing edited the kept key is taken as it is and
// only times and transforms are checked. After an edit the whole key is compared, and if it still
// matches, as when a parameter was changed and set back, the new counts are kept so the next frame
// can take the short way again.
bool Animator::AtRest(bool quick) {
    if (!memo_.valid || !memo_.stable) return false;
    if (quick && memo_.edits == edits_) return TimesAndDrivenHold();
    if (!FullAtRest()) return false;
    memo_.edits = edits_;
    memo_.moves = timeMoves_;
    return true;
}

// FullAtRest with the key's parts taken as they are: the parts follow from the layers' states, weights and fades,
// which nothing has edited. The clip times are sampled only when one moved since they last matched the key: the
// sample is a function of the state (unedited) and the time alone.
bool Animator::TimesAndDrivenHold() {
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    if (!skipHeldTimes || memo_.moves != timeMoves_) {
        for (std::size_t li = 0; li < layers_.size(); ++li) {
            const LayerRt& l = layers_[li];
            const LayerKey& k = memo_.key.layers[li];
            for (int p = 0; p < k.parts; ++p) {
                const int index = k.state[p];
                if (k.time[p] != bits(SampleTime(l.states[index], index == l.current ? l.time : l.nextTime)))
                    return false;
            }
        }
        // The times matched although some state time moved, so the new count is kept and the
        // sampling can be left out until the next move.
        memo_.moves = timeMoves_;
    }
    // Nothing edited: the bindings are those the memo's readings were gathered from, or ones that gathered the same
    // since, so the readings a pose would gather now are left's, less those whose transform is gone.
    if (keepDrivenTargets) {
        // The reference is compared before the snapshot is read, since the snapshot holds a plain
        // pointer that would dangle once its transform is destroyed.
        for (std::size_t i = 0; i < memo_.left.size(); ++i)
            if (memo_.targets[i].get() != memo_.left[i].target || !detail::SnapshotHolds(memo_.left[i])) return false;
        return true;
    }
    std::size_t at = 0;
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const LayerRt& l = layers_[li];
        const LayerKey& k = memo_.key.layers[li];
        for (int p = 0; p < k.parts; ++p)
            if (!detail::DrivenHolds(l.states[k.state[p]].bound, memo_.left, at)) return false;
    }
    // The walk must use up all the kept readings. Ending early means the bindings now drive fewer
    // transforms than the memo recorded, which calls for a new pose.
    return at == memo_.left.size();
}

// Compares the present state with the memo without filling a key or binding anything. It has to
// mirror Gather and Driven: a field added to the key needs its comparison here as well, or a
// change in it would be missed.
bool Animator::FullAtRest() const {
    const PoseKey& key = memo_.key;
    if (key.layers.size() != layers_.size() || key.params.size() != params_.size()) return false;
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const Param& p = params_[i];
        if (!(key.params[i] == ParamKey{bits(p.f), p.i, p.b})) return false;
    }
    // The layer keys as Gather would write them (the fields past a layer's parts keep their defaults in both), and
    // the readings Driven would gather, compared layer by layer in the same order.
    std::size_t at = 0;
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const LayerRt& l = layers_[li];
        const LayerKey& k = key.layers[li];
        std::pair<int, float> parts[2];
        const int n = PosedParts(l, parts);
        if (n != k.parts || (n > 0 && bits(l.weight) != k.weight)) return false;
        for (int p = 0; p < n; ++p) {
            const auto [index, w] = parts[p];
            const StateRt& s = l.states[index];
            // A state not bound yet, or one driving floats, takes the full path.
            if (s.floats || s.bound.size() != s.def->clip->curves.size()) return false;
            if (k.state[p] != index || k.partWeight[p] != bits(w) ||
                k.time[p] != bits(SampleTime(s, index == l.current ? l.time : l.nextTime)))
                return false;
        }
        // The position runs on across parts and layers, because left is one flat list in which a
        // transform driven by several of them appears once.
        for (int p = 0; p < n; ++p)
            if (!detail::DrivenHolds(l.states[parts[p].first].bound, memo_.left, at)) return false;
    }
    return at == memo_.left.size();
}

// Gathers the readings layer by layer and part by part, the same order in which the rest checks
// walk through left. Changing it in one place means changing it in the others.
void Animator::Driven(std::vector<detail::PoseSnapshot>& out, std::vector<Ref<Transform>>* targets) {
    out.clear();
    if (targets != nullptr) targets->clear();
    for (LayerRt& l : layers_) {
        std::pair<int, float> parts[2];
        const int n = PosedParts(l, parts);
        for (int k = 0; k < n; ++k)
            detail::AppendDriven(l.states[parts[k].first].bound, out, targets);
    }
}

// Each layer is mixed and written before the next is sampled, so a later layer blends over what
// the earlier ones left in the transforms. Swapping layers therefore changes the result.
void Animator::PoseLayers() {
    for (LayerRt& l : layers_) {
        std::pair<int, float> parts[2];
        const int n = PosedParts(l, parts);
        if (n == 0) continue;
        mixer_.Begin();
        for (int k = 0; k < n; ++k) {
            const auto [index, w] = parts[k];
            StateRt& s = l.states[index];
            // Binding has to come before this state's Add calls, as the mixer keeps pointers into
            // s.bound until Apply. Binding the second state is no problem for the first, whose
            // list is a separate one.
            BindState(s);
            const auto& curves = s.def->clip->curves;
            const float t = SampleTime(s, index == l.current ? l.time : l.nextTime);
            for (std::size_t i = 0; i < curves.size(); ++i) {
                if (!s.bound[i].target) continue;
                const AnimationCurve& c = curves[i].curve;
                // The fade share and the layer's weight multiply: 0.25 in a layer of weight 0.5
                // counts as 0.125. Additive layers also pass the curve's value at time 0, the
                // reference their offset is measured from.
                mixer_.Add(s.bound[i], c.Evaluate(t), w * l.weight, l.def->additive,
                           l.def->additive ? c.Evaluate(0.0f) : 0.0f);
            }
        }
        mixer_.Apply(floats_);
        for (const auto& f : floats_) {
            if (f.channel.find('.') != std::string::npos) {
                detail::ApplyComponentFloat(f.target->gameObject(), f.channel, f.value);
                continue;
            }
            // A curve on a plain name drives the float parameter of that name.
            const int h = StringToHash(f.channel);
            // Transitions were already evaluated this frame, so a condition on this parameter sees
            // the new value at the next Advance. Marking the edit is what makes idle layers look
            // again.
            for (Param& p : params_)
                if (p.hash == h && p.type == AnimatorControllerParameterType::Float && Changes(p.f, f.value)) Edited();
        }
    }
}

// Build copies all three defaults whatever the type; a Trigger uses defaultBool, as it shares the
// bool's storage.
SORTIE_RECORD(AnimatorControllerParameter) {
    c.Field("name", &AnimatorControllerParameter::name);
    c.Field("type", &AnimatorControllerParameter::type);
    c.Field("defaultFloat", &AnimatorControllerParameter::defaultFloat);
    c.Field("defaultInt", &AnimatorControllerParameter::defaultInt);
    c.Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}
// If and IfNot do not look at the threshold; the other four modes compare with it.
SORTIE_RECORD(AnimatorCondition) {
    c.Field("parameter", &AnimatorCondition::parameter);
    c.Field("mode", &AnimatorCondition::mode);
    c.Field("threshold", &AnimatorCondition::threshold);
}
// The units differ: duration is in seconds, while exitTime and offset count in clip lengths, of
// the state being left and of the one being entered. An empty from means the same as "Any".
SORTIE_RECORD(AnimatorTransition) {
    c.Field("from", &AnimatorTransition::from);
    c.Field("to", &AnimatorTransition::to);
    c.Field("conditions", &AnimatorTransition::conditions);
    c.Field("hasExitTime", &AnimatorTransition::hasExitTime);
    c.Field("exitTime", &AnimatorTransition::exitTime);
    c.Field("duration", &AnimatorTransition::duration);
    c.Field("offset", &AnimatorTransition::offset);
}
// The speedParameter only takes effect if it names a Float parameter; otherwise the state plays at
// its own speed.
SORTIE_RECORD(AnimatorStateDef) {
    c.Field("name", &AnimatorStateDef::name);
    c.Field("clip", &AnimatorStateDef::clip);
    c.Field("speed", &AnimatorStateDef::speed);
    c.Field("speedParameter", &AnimatorStateDef::speedParameter);
    c.Field("tag", &AnimatorStateDef::tag);
    c.Field("loop", &AnimatorStateDef::loop);
}
// The first layer's defaultWeight is not used, since Build gives that layer a weight of 1.
// Transitions refer to states of their own layer only.
SORTIE_RECORD(AnimatorLayerDef) {
    c.Field("name", &AnimatorLayerDef::name);
    c.Field("defaultWeight", &AnimatorLayerDef::defaultWeight);
    c.Field("additive", &AnimatorLayerDef::additive);
    c.Field("defaultState", &AnimatorLayerDef::defaultState);
    c.Field("states", &AnimatorLayerDef::states);
    c.Field("transitions", &AnimatorLayerDef::transitions);
}
SORTIE_RECORD(AnimatorController) {
    c.Field("name", &AnimatorController::name);
    c.Field("parameters", &AnimatorController::parameters);
    c.Field("layers", &AnimatorController::layers);
}

// The controller may be given as an asset name, inline or as null, as its field reader accepts all
// three.
SORTIE_REGISTER(Animator) {
    c.Field("controller", &Animator::runtimeAnimatorController);
    c.Field("speed", &Animator::speed);
    c.Field("applyRootMotion", &Animator::applyRootMotion);
}

}  // namespace sortie::engine
