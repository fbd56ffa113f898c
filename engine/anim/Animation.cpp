/*
 * Plays named clip states on a game object. Advance moves the fades and clocks, fires clip events
 * and calls Pose, which binds the curves, mixes them layer by layer through one PoseMixer and
 * writes the result. Play, CrossFade and Blend just set a state's switches, weight and fade;
 * transforms change at the next Pose. MarkResting runs before the mixing and Remember after it, so
 * that a state whose inputs and transforms have not changed can be left out. Float channels come
 * back from the mixer and go to a component field or to the list that GetChannel reads.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/math/Bits.h"
#include "engine/math/Mathf.h"

namespace sortie::engine {

namespace {
// Default means "as the clip says", and a clip that says nothing plays once.
WrapMode Resolve(WrapMode state, const ClipRef& clip, WrapMode owner) {
    // The state wins over the clip, and the clip over the component. When all three say Default,
    // Default itself is returned, and Clamps and Advance treat it like Once.
    if (state != WrapMode::Default) return state;
    if (clip && clip->wrapMode != WrapMode::Default) return clip->wrapMode;
    return owner;
}
bool Clamps(WrapMode m) {
    return m != WrapMode::Loop && m != WrapMode::PingPong;
}
}  // namespace

AnimationState::AnimationState(std::string name, ClipRef clip, WrapMode wrap)
    : wrapMode(wrap), name_(std::move(name)), clip_(std::move(clip)) {}

void Animation::Awake() {
    EnsureStates();
}

void Animation::OnEnable() {
    AnimationSystem::Of(world()).Add(this);
}

void Animation::Start() {
    // The check on clip keeps an object without a default clip from logging Play's warning at
    // start.
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
    // Looked up with a null check because the world may hold no animation system by now.
    if (auto* sys = world().GetSystem<AnimationSystem>()) sys->Remove(this);
}

void Animation::EnsureStates() {
    if (statesMade_) return;
    statesMade_ = true;
    // The default clip goes first. If clips lists it again, AddClip finds the name taken and
    // replaces the entry, so there is still one state for it.
    if (clip) AddClip(clip, clip->name);
    for (const ClipRef& c : clips)
        if (c) AddClip(c, c->name);
}

void Animation::AddClip(ClipRef c, std::string name) {
    if (!c) return;
    statesMade_ = true;
    for (auto& s : states_)
        if (s->name() == name) {
            // The state object stays, with its time, weight and layer, so pointers to it remain
            // good and the version does not move. Clearing isBound_ makes the next Pose bind the
            // new clip's curves.
            s->clip_ = std::move(c);
            s->isBound_ = false;
            return;
        }
    // Each state has its own allocation, so growing the vector does not move the states that
    // callers, posed_ and exclusiveFor_ point to.
    states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(c), WrapMode::Default));
    ++statesVersion_;
}

void Animation::RemoveClip(std::string_view name) {
    const auto gone =
        std::remove_if(states_.begin(), states_.end(), [name](const auto& s) { return s->name() == name; });
    if (gone == states_.end()) return;
    states_.erase(gone, states_.end());
    ++statesVersion_;
}

ClipRef Animation::GetClip(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s->clip();
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) {
    EnsureStates();
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState* Animation::FindOrLog(std::string_view name) {
    AnimationState* s = GetState(name);
    if (s == nullptr)
        Debug::LogWarning("Animation on '" + gameObject()->name + "': no state named '" + std::string(name) + "'");
    return s;
}

bool Animation::Play(PlayMode mode) {
    EnsureStates();
    if (!clip) {
        Debug::LogWarning("Animation on '" + gameObject()->name + "': no default clip to play");
        return false;
    }
    return Play(clip->name, mode);
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* target = FindOrLog(name);
    if (target == nullptr) return false;
    // The target is left out, so its time is kept: playing a running state goes on from where it
    // is rather than starting again. With StopSameLayer, a state on layer 1 leaves those on layer
    // 0 running beneath it.
    for (auto& s : states_)
        if (s.get() != target && (mode == PlayMode::StopAll || s->layer == target->layer)) StopState(*s);
    target->enabled = true;
    target->weight = 1.0f;
    target->fadeTarget_ = -1.0f;
    target->stopAtFadeEnd_ = false;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* target = FindOrLog(name);
    if (target == nullptr) return;
    // The fade rate divides by the length, so zero or less becomes a plain Play.
    if (fadeLength <= 0.0f) {
        Play(name, mode);
        return;
    }
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        if (mode == PlayMode::StopAll || s->layer == target->layer) {
            // The rate is a full weight per fadeLength, whatever the weight is now. With 0.3 s it
            // is 3.33 per second, so a state at 0.6 is out after 0.18 s.
            s->fadeTarget_ = 0.0f;
            s->fadeRate_ = 1.0f / fadeLength;
            s->stopAtFadeEnd_ = true;
        }
    }
    // A disabled state may carry an old weight and starts from 0. One still enabled fades on from
    // the weight it has, so turning back in mid-fade makes no jump.
    if (!target->enabled) target->weight = 0.0f;
    target->enabled = true;
    target->fadeTarget_ = 1.0f;
    target->fadeRate_ = 1.0f / fadeLength;
    target->stopAtFadeEnd_ = false;
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* target = FindOrLog(name);
    if (target == nullptr) return;
    if (!target->enabled) target->weight = 0.0f;
    target->enabled = true;
    if (fadeLength <= 0.0f) {
        target->weight = targetWeight;
        target->fadeTarget_ = -1.0f;
        return;
    }
    target->fadeTarget_ = targetWeight;
    target->fadeRate_ = 1.0f / fadeLength;
    // Unlike a state that CrossFade sends out, one blended to 0 stays enabled: its time runs on
    // and its events still fire, though Pose leaves it out.
    target->stopAtFadeEnd_ = false;
}

// Also rewinds the state and drops its fade. The transforms are not touched and keep the last
// pose.
void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.fadeTarget_ = -1.0f;
    s.stopAtFadeEnd_ = false;
}

void Animation::Stop() {
    for (auto& s : states_)
        StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

void Animation::Rewind() {
    for (auto& s : states_)
        s->time = 0.0f;
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) s->time = 0.0f;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [name](const auto& s) { return s->enabled && s->name() == name; });
}

float Animation::GetChannel(std::string_view name, float fallback) const {
    // Entries are not erased when a state stops, so a channel keeps its last value; the fallback
    // is for a name not sampled yet.
    for (const auto& [n, v] : channels_)
        if (n == name) return v;
    return fallback;
}

void Animation::Bind(AnimationState& s) {
    if (s.isBound_) return;
    s.bound_.clear();
    s.drivesFloats_ = false;
    // The memo describes the old binding's transforms. Counting the binding makes MarkResting work
    // out the exclusive flags again even when the same states are posed.
    s.memo_ = {};
    ++binds_;
    if (s.clip_) {
        s.bound_.resize(s.clip_->curves.size());
        for (std::size_t i = 0; i < s.clip_->curves.size(); ++i) {
            // bound_ runs parallel to the clip's curves, since Pose pairs them by index. A curve
            // that cannot be bound keeps its place with a null target.
            if (!detail::BindChannel(transform(), s.clip_->curves[i], s.bound_[i])) s.bound_[i].target = nullptr;
            if (s.bound_[i].target && s.bound_[i].kind == detail::BoundChannel::Kind::Float) s.drivesFloats_ = true;
        }
    }
    s.isBound_ = true;
}

namespace {
using Kind = detail::BoundChannel::Kind;

// The (transform, kind) groups a state drives now, once each, in binding order.
void Driven(const std::vector<detail::BoundChannel>& bound, std::vector<detail::PoseSnapshot>& out) {
    out.clear();
    detail::AppendDriven(bound, out);
}
}  // namespace

// Compares the time after clamping or wrapping: a ClampForever state of length 2 at times 2.5 and
// 3 is posed at 2 both times and counts as unchanged.
bool AnimationState::SameInputs() const {
    return memo_.valid && SameBits(memo_.time, poseTime_) && SameBits(memo_.weight, weight) &&
           memo_.additive == (blendMode == AnimationBlendMode::Additive);
}

void Animation::MarkResting(const std::vector<AnimationState*>& posed) {
    // A state shares nothing when no other posed state drives the same transform in the same kind: the mixer then
    // writes its transforms from its own values and what they held alone.
    // Only a new set of posed states or a new binding can make a state share; a target destroyed since only
    // shares less, which errs on the side of posing.
    if (posed != exclusiveFor_ || binds_ != exclusiveBinds_) {
        exclusiveFor_ = posed;
        exclusiveBinds_ = binds_;
        drivenBy_.clear();
        for (AnimationState* s : posed)
            for (const detail::BoundChannel& ch : s->bound_)
                if (const Transform* t = ch.target.get(); t != nullptr && ch.kind != Kind::Float)
                    drivenBy_.push_back({{t, static_cast<int>(ch.kind)}, s});
        // Sorting puts equal (transform, kind) keys side by side, so comparing neighbours finds
        // each state that shares one.
        std::sort(drivenBy_.begin(), drivenBy_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (AnimationState* s : posed)
            s->exclusive_ = true;
        for (std::size_t i = 0; i + 1 < drivenBy_.size(); ++i)
            if (drivenBy_[i].first == drivenBy_[i + 1].first && drivenBy_[i].second != drivenBy_[i + 1].second)
                drivenBy_[i].second->exclusive_ = drivenBy_[i + 1].second->exclusive_ = false;
    }
    for (AnimationState* s : posed) {
        // Whether its parts still hold what it left matters only when its inputs are the last pose's.
        s->holds_ = false;
        if (s->exclusive_ && !s->drivesFloats_ && s->SameInputs()) {
            Driven(s->bound_, scratch_);
            s->holds_ = scratch_ == s->memo_.left;
        }
        // Holding alone is not enough. At weight 0.5 towards 10, a part goes from 0 to 5 to 7.5
        // with the same inputs, so a pose must first have been seen to change nothing.
        s->skip_ = s->holds_ && s->memo_.stable;
    }
}

void Animation::Remember(const std::vector<AnimationState*>& posed) {
    for (AnimationState* s : posed) {
        if (s->skip_) continue;
        AnimationState::PoseMemo& m = s->memo_;
        Driven(s->bound_, scratch_);
        // Stable: posed alone with the same inputs from what the last pose left (holds_), it left exactly that again.
        m.stable = s->holds_ && scratch_ == m.left;
        m.valid = true;
        m.time = s->poseTime_;
        m.weight = s->weight;
        m.additive = s->blendMode == AnimationBlendMode::Additive;
        m.left.swap(scratch_);
    }
}

void Animation::Advance(float dt) {
    std::vector<AnimationState*> ending;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        if (s.fadeTarget_ >= 0.0f) {
            s.weight = Mathf::MoveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * dt);
            if (s.weight == s.fadeTarget_) {
                s.fadeTarget_ = -1.0f;
                // StopState also clears the weight and time, and the continue keeps a faded-out
                // state from advancing or firing events this frame.
                if (s.stopAtFadeEnd_ && s.weight <= 0.0f) {
                    StopState(s);
                    continue;
                }
            }
        }
        const float before = s.time;
        s.time += s.speed * dt;
        const WrapMode mode = Resolve(s.wrapMode, s.clip_, wrapMode);
        const float len = s.length();
        if (s.clip_) detail::FireEvents(*s.clip_, mode, before, s.time, gameObject());
        if (!s.enabled) continue;  // an event handler stopped it
        // Backward play ends at 0. Stopping here would lose the end pose: a state of length 2
        // going from 1.99 to 2.01 must first be posed at 2.
        if ((mode == WrapMode::Once || mode == WrapMode::Default) &&
            ((s.speed > 0.0f && s.time >= len) || (s.speed < 0.0f && s.time <= 0.0f)))
            ending.push_back(&s);
    }
    Pose();
    // A state that ran off its end this frame was posed there once; it stops and rewinds.
    for (AnimationState* s : ending)
        StopState(*s);
}

void Animation::Sample() {
    EnsureStates();
    Pose();
}

void Animation::Pose() {
    // Layers apply from the lowest up, each over what is below it by its weight: higher layers win.
    int lowest = 0, highest = 0;
    bool any = false;
    posed_.clear();
    for (auto& sp : states_) {
        if (!sp->enabled || sp->weight <= 0.0f || !sp->clip_) {
            // Others may move its parts while it is not posed, so its next pose is done in full.
            sp->memo_.valid = false;
            continue;
        }
        lowest = any ? std::min(lowest, sp->layer) : sp->layer;
        highest = any ? std::max(highest, sp->layer) : sp->layer;
        any = true;
        AnimationState& s = *sp;
        Bind(s);
        const WrapMode mode = Resolve(s.wrapMode, s.clip_, wrapMode);
        s.poseTime_ =
            Clamps(mode) ? Mathf::Clamp(s.time, 0.0f, s.length()) : detail::WrapTime(s.time, s.length(), mode);
        posed_.push_back(&s);
    }
    if (!any) return;
    // A paused part (most of an aircraft's moving parts, most frames) would be posed where it already is.
    MarkResting(posed_);
    // Jumps from one used layer to the next. With layers 0 and 5, next is 5 after the first pass,
    // layer becomes 4 and the loop's step makes it 5. Applying between layers lets the higher one
    // blend over what the lower one wrote.
    for (int layer = lowest;; ++layer) {
        int next = highest + 1;  // the next layer in use above this one
        bool here = false;
        mixer_.Begin();
        for (AnimationState* sp : posed_) {
            AnimationState& s = *sp;
            if (s.layer > layer) next = std::min(next, s.layer);
            if (s.layer != layer) continue;
            here = true;
            if (s.skip_) continue;
            const bool additive = s.blendMode == AnimationBlendMode::Additive;
            for (std::size_t i = 0; i < s.bound_.size(); ++i) {
                if (!s.bound_[i].target) continue;
                const AnimationCurve& curve = s.clip_->curves[i].curve;
                // An additive curve counts as its difference from time 0: one that goes from 10 to
                // 14 adds 4 at full weight.
                mixer_.Add(s.bound_[i], curve.Evaluate(s.poseTime_), s.weight, additive,
                           additive ? curve.Evaluate(0.0f) : 0.0f);
            }
        }
        if (here) {
            mixer_.Apply(floats_);
            ApplyFloats();
        }
        if (next > highest) break;
        layer = next - 1;
    }
    Remember(posed_);
}

void Animation::ApplyFloats() {
    for (const auto& f : floats_) {
        // A dot marks a component's field; a plain name is stored for GetChannel.
        if (f.channel.find('.') != std::string::npos) {
            detail::ApplyComponentFloat(f.target->gameObject(), f.channel, f.value);
            continue;
        }
        auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.first == f.channel; });
        if (it == channels_.end())
            channels_.emplace_back(f.channel, f.value);
        else
            it->second = f.value;
    }
}

SORTIE_REGISTER(Animation) {
    c.Field("clip", &Animation::clip);
    c.Field("clips", &Animation::clips);
    c.Field("playAutomatically", &Animation::playAutomatically);
    c.Field("wrapMode", &Animation::wrapMode);
}

}  // namespace sortie::engine
