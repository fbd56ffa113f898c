/*
 * Reads animation clips from JSON and turns their curves into writes on transforms and component
 * fields. BindChannel resolves a curve to a transform and a kind, PoseMixer sums the weighted
 * values and writes them together, and float channels go back to the caller, who can pass them to
 * ApplyComponentFloat. The snapshot functions read driven transforms back, so that a caller can
 * tell to the bit whether a pose still stands. WrapTime maps a running time into the clip, and
 * FireEvents sends the events that a step of that time passed.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/content/AssetReader.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Bits.h"
#include "engine/math/Mathf.h"

namespace sortie::engine {

namespace {

// Takes the last key as the latest, which relies on the keys being in time order.
float CurveEnd(const AnimationCurve& c) {
    return c.keys().empty() ? 0.0f : c.keys().back().time;
}

}  // namespace

WrapMode ParseWrapMode(std::string_view text, bool* ok) {
    static const std::pair<const char*, WrapMode> kModes[] = {
        {"Default", WrapMode::Default}, {"Once", WrapMode::Once},         {"Clamp", WrapMode::Once},
        {"Loop", WrapMode::Loop},       {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever}};
    for (const auto& [name, mode] : kModes)
        if (text == name) {
            // Through ok a caller can tell a written Default from an unknown word, which also
            // returns Default. Clamp is accepted as another word for Once, and case matters.
            if (ok) *ok = true;
            return mode;
        }
    if (ok) *ok = false;
    return WrapMode::Default;
}

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
    // The length only grows here: replacing a curve that ends at 3 s with one that ends at 1 s
    // leaves it at 3, and ClearCurves does not reset it either.
    length = std::max(length, CurveEnd(curve));
    for (CurveBinding& b : curves)
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    curves.push_back({std::move(path), std::move(property), std::move(curve)});
}

void AnimationClip::ClearCurves() {
    curves.clear();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Goes in after the events of equal time, so those keep the order they were added in.
    // FireEvents walks the list as it stands and needs it sorted by time.
    auto pos = std::upper_bound(events.begin(), events.end(), event.time,
                                [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(pos, std::move(event));
}

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
    if (root == nullptr) return;
    // The clip's wrap mode plays no part: time 3 in a looping clip of 2 s poses its end, not 1 s.
    // No events are fired either.
    const float t = Mathf::Clamp(time, 0.0f, length);
    // Bound first, all of them: the mixer refers to its channels until it applies them.
    std::vector<detail::BoundChannel> bound(curves.size());
    detail::PoseMixer mixer;
    mixer.Begin();
    for (std::size_t i = 0; i < curves.size(); ++i)
        if (detail::BindChannel(root->transform(), curves[i], bound[i]))
            mixer.Add(bound[i], curves[i].curve.Evaluate(t), 1.0f);
    std::vector<detail::PoseMixer::FloatOut> floats;
    mixer.Apply(floats);
    for (const auto& f : floats)
        detail::ApplyComponentFloat(f.target->gameObject(), f.channel, f.value);
}

std::shared_ptr<AnimationClip> AnimationClip::Read(const nlohmann::json& j, std::string name, FieldReader& r) {
    if (!j.is_object()) r.Fail("expected a clip {\"curves\": [...]}");
    auto clip = std::make_shared<AnimationClip>();
    // A name written in the clip wins over the one passed in, which is the asset's name when the
    // clip is read as an asset.
    clip->name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::move(name);
    bool lengthGiven = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        FieldScope scope(r, key);
        // The name was taken above, and keys that start with two slashes are notes in the content.
        if (key == "name" || key.starts_with("//")) {
            continue;
        } else if (key == "length") {
            ReadField(v, clip->length, r);
            if (clip->length < 0.0f) r.Fail("a clip length cannot be negative");
            lengthGiven = true;
        } else if (key == "frameRate") {
            ReadField(v, clip->frameRate, r);
        } else if (key == "wrapMode") {
            // Stays false for a value that is not a string, so a wrong type and an unknown word
            // fail alike below.
            bool ok = false;
            if (v.is_string()) clip->wrapMode = ParseWrapMode(v.get<std::string>(), &ok);
            if (!ok) r.Fail("expected a wrap mode: Default, Once, Loop, PingPong or ClampForever");
        } else if (key == "curves") {
            if (!v.is_array()) r.Fail("expected a list of curves");
            for (std::size_t i = 0; i < v.size(); ++i) {
                FieldScope s(r, i);
                const auto& c = v[i];
                if (!c.is_object() || !c.contains("property") || !c.contains("keys"))
                    r.Fail("expected {\"path\", \"property\", \"keys\"}");
                CurveBinding b;
                // Without a path the binding keeps its empty one, which BindChannel takes as the
                // root object itself.
                if (c.contains("path")) {
                    FieldScope p(r, "path");
                    ReadField(c["path"], b.path, r);
                }
                {
                    FieldScope p(r, "property");
                    ReadField(c["property"], b.property, r);
                }
                {
                    FieldScope p(r, "keys");
                    ReadField(c["keys"], b.curve, r);
                }
                // A written length wins in either order. Read first, it keeps the curves from
                // growing it; read later, it replaces what they gave. Curves that end at 2 s with
                // a length of 1.5 make a clip of 1.5 s.
                if (!lengthGiven) clip->length = std::max(clip->length, CurveEnd(b.curve));
                clip->curves.push_back(std::move(b));
            }
        } else if (key == "events") {
            if (!v.is_array()) r.Fail("expected a list of events");
            for (std::size_t i = 0; i < v.size(); ++i) {
                FieldScope s(r, i);
                const auto& e = v[i];
                if (!e.is_object() || !e.contains("function") || !e["function"].is_string())
                    r.Fail("expected {\"time\", \"function\"}");
                AnimationEvent ev;
                ev.functionName = e["function"].get<std::string>();
                if (e.contains("time")) ReadField(e["time"], ev.time, r);
                // The first of float, int and string that is present becomes the parameter and the
                // others are ignored. With none of them the event keeps its default parameter.
                if (e.contains("float")) {
                    float f = 0.0f;
                    ReadField(e["float"], f, r);
                    ev.parameter = f;
                } else if (e.contains("int")) {
                    int n = 0;
                    ReadField(e["int"], n, r);
                    ev.parameter = n;
                } else if (e.contains("string")) {
                    std::string s2;
                    ReadField(e["string"], s2, r);
                    ev.parameter = s2;
                }
                // AddEvent puts it in time order, so the content may list events in any order.
                clip->AddEvent(std::move(ev));
            }
        } else {
            // A misspelt key fails here instead of leaving a clip that lacks its curves without a
            // word.
            r.Fail("unknown clip key '" + key + "'");
        }
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view name) {
    // No current world, no content library and no such asset all end in the same log line and a
    // null clip. Each successful call reads the asset again and returns a new clip.
    World* w = World::Current();
    ContentLibrary* lib = w ? w->GetSystem<ContentLibrary>() : nullptr;
    const nlohmann::json* j = lib ? lib->FindAsset(name) : nullptr;
    if (j == nullptr) {
        Debug::LogError("AnimationClip: no clip asset named '" + std::string(name) + "'");
        return nullptr;
    }
    // Bad content is logged and gives null here, whereas the field readers below let the error
    // pass to whoever is reading the enclosing content.
    try {
        AssetReader r("clip '" + std::string(name) + "'", "clip");
        return Read(*j, std::string(name), r);
    } catch (const ContentError& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

void FieldTraits<ClipRef>::Read(const nlohmann::json& j, ClipRef& out, FieldReader& r) {
    if (j.is_null()) {
        out = nullptr;
    } else if (j.is_string()) {
        // A string names a clip asset and an object is a clip written in place. Two fields that
        // name the same asset get separate clip objects.
        const std::string name = j.get<std::string>();
        const nlohmann::json* asset = r.FindAsset(name);
        if (asset == nullptr) r.Fail("unknown clip asset '" + name + "'");
        out = AnimationClip::Read(*asset, name, r);
    } else {
        out = AnimationClip::Read(j, "", r);
    }
}

void FieldTraits<WrapMode>::Read(const nlohmann::json& j, WrapMode& out, FieldReader& r) {
    bool ok = false;
    if (j.is_string()) {
        out = ParseWrapMode(j.get<std::string>(), &ok);
    } else if (j.is_number_integer()) {
        const int v = j.get<int>();
        // Other integers are refused before the cast, so 3 fails instead of becoming a WrapMode
        // value that has no name.
        ok = v == 0 || v == 1 || v == 2 || v == 4 || v == 8;
        if (ok) out = static_cast<WrapMode>(v);
    }
    if (!ok) r.Fail("expected a wrap mode: Default, Once, Loop, PingPong or ClampForever");
}

namespace detail {

bool BindChannel(Transform* root, const CurveBinding& b, BoundChannel& out) {
    Transform* t = b.path.empty() || b.path == "." ? root : root->Find(b.path);
    static const std::pair<const char*, BoundChannel::Kind> kProps[] = {{"localPosition", BoundChannel::Kind::Position},
                                                                        {"localEulerAngles", BoundChannel::Kind::Euler},
                                                                        {"localRotation", BoundChannel::Kind::Rotation},
                                                                        {"localScale", BoundChannel::Kind::Scale}};
    const auto dot = b.property.rfind('.');
    // True when exactly one character follows the last dot. "localPosition.y" splits into
    // localPosition and y, which is axis 1; "Lamp.intensity" does not pass and becomes a float
    // channel below.
    if (dot != std::string::npos && dot + 2 == b.property.size()) {
        const std::string_view head(b.property.data(), dot);
        const char axis = b.property.back();
        for (const auto& [name, kind] : kProps) {
            if (head != name) continue;
            const int index = axis == 'x' ? 0 : axis == 'y' ? 1 : axis == 'z' ? 2 : axis == 'w' ? 3 : -1;
            // The w axis exists for localRotation alone. "localScale.w" fails to bind rather than
            // turning into a float channel, while a one-letter field of some other name falls
            // through to Float.
            if (index < 0 || (index == 3 && kind != BoundChannel::Kind::Rotation)) return false;
            if (t == nullptr) return false;
            out.kind = kind;
            out.axis = index;
            out.target = t;
            return true;
        }
    }
    if (t == nullptr) return false;
    out.kind = BoundChannel::Kind::Float;
    out.target = t;
    out.channel = b.property;
    return true;
}

void PoseMixer::Add(const BoundChannel& ch, float value, float weight, bool additive, float reference) {
    // A weight of zero or less makes no slot, so it cannot cause a write.
    if (weight <= 0.0f) return;
    // Values for the same transform, kind, axis and channel share a slot. 10 at weight 0.75 and 20
    // at weight 0.25 make a sum of 12.5 over a weight of 1.
    for (Slot& s : slots_) {
        if (s.ch->kind == ch.kind && s.ch->axis == ch.axis && s.ch->target.get() == ch.target.get() &&
            s.ch->channel == ch.channel) {
            // Additive parts stay out of the weight, so they do not thin the blended average.
            if (additive) {
                s.additive += (value - reference) * weight;
            } else {
                s.sum += value * weight;
                s.weight += weight;
            }
            return;
        }
    }
    Slot s;
    s.ch = &ch;
    if (additive) {
        s.additive = (value - reference) * weight;
    } else {
        s.sum = value * weight;
        s.weight = weight;
    }
    slots_.push_back(s);
}

void PoseMixer::Apply(std::vector<FloatOut>& floats) {
    floats.clear();
    // One write per transform and kind, so that Euler channels land together and keep their written angles.
    done_.assign(slots_.size(), 0);
    auto& done = done_;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (done[i]) continue;
        const BoundChannel& head = *slots_[i].ch;
        Transform* t = head.target.get();
        // The target may have been destroyed since it was bound; its slot is dropped.
        if (t == nullptr) {
            done[i] = 1;
            continue;
        }
        // A total weight below 1 mixes with what the transform holds: from 0, a value of 10 at
        // weight 0.25 gives 2.5. Above 1 it is averaged: 10 and 20 at weight 1 each give 30 / 2 =
        // 15, and the cap keeps the result from overshooting.
        auto blend = [](const Slot& s, float current) {
            float v = current;
            if (s.weight > 0.0f) {
                const float w = std::min(s.weight, 1.0f);
                v = current + (s.sum / s.weight - current) * w;
            }
            return v + s.additive;
        };
        if (head.kind == BoundChannel::Kind::Float) {  // the owner decides where a float channel goes
            done[i] = 1;
            const Slot& s = slots_[i];
            // The current value of a float is not known here, so a low weight does not mix with
            // it: 10 at weight 0.25 comes out as 2.5 / 0.25 = 10.
            floats.push_back({t, head.channel, (s.weight > 0.0f ? s.sum / s.weight : 0.0f) + s.additive});
            continue;
        }
        float values[4];
        // Starting from the current values means that an axis without a curve is written back as
        // it was, for instance x and z when only y is animated.
        switch (head.kind) {
            case BoundChannel::Kind::Position: {
                const Vector3 p = t->localPosition();
                values[0] = p.x, values[1] = p.y, values[2] = p.z, values[3] = 0.0f;
                break;
            }
            case BoundChannel::Kind::Euler: {
                const Vector3 e = t->localEulerAngles();
                values[0] = e.x, values[1] = e.y, values[2] = e.z, values[3] = 0.0f;
                break;
            }
            case BoundChannel::Kind::Rotation: {
                const Quaternion q = t->localRotation();
                values[0] = q.x, values[1] = q.y, values[2] = q.z, values[3] = q.w;
                break;
            }
            default: {
                const Vector3 s = t->localScale();
                values[0] = s.x, values[1] = s.y, values[2] = s.z, values[3] = 0.0f;
                break;
            }
        }
        // Slots before i are already done. Add has merged equal channels, so an axis is blended at
        // most once here.
        for (std::size_t k = i; k < slots_.size(); ++k) {
            const Slot& s = slots_[k];
            if (done[k] || s.ch->kind != head.kind || s.ch->target.get() != t) continue;
            done[k] = 1;
            values[s.ch->axis] = blend(s, values[s.ch->axis]);
        }
        switch (head.kind) {
            case BoundChannel::Kind::Position:
                t->SetLocalPosition({values[0], values[1], values[2]});
                break;
            case BoundChannel::Kind::Euler:
                t->SetLocalEulerAngles({values[0], values[1], values[2]});
                break;
            case BoundChannel::Kind::Rotation:
                // The four components are blended separately, which loses unit length: halfway
                // between (0, 0, 0, 1) and (0, 1, 0, 0) the length is about 0.71.
                t->SetLocalRotation(Quaternion(values[0], values[1], values[2], values[3]).normalized());
                break;
            default:
                t->SetLocalScale({values[0], values[1], values[2]});
                break;
        }
    }
}

bool PoseSnapshot::operator==(const PoseSnapshot& o) const {
    // Bits, not values: a pose that starts from -0 or from a NaN is not the pose that starts from 0.
    return target == o.target && kind == o.kind && SameBits(values, o.values);
}

namespace {
// The readings a pose of (t, kind) starts from, which are all that it leaves.
PoseSnapshot ReadPose(const Transform* t, BoundChannel::Kind kind) {
    using Kind = BoundChannel::Kind;
    PoseSnapshot s;
    s.target = t;
    s.kind = kind;
    auto put = [&s](int at, const Vector3& v) { s.values[at] = v.x, s.values[at + 1] = v.y, s.values[at + 2] = v.z; };
    switch (kind) {
        case Kind::Position:
            put(0, t->localPosition());
            break;
        case Kind::Scale:
            put(0, t->localScale());
            break;
        // Takes the angles into values 4 to 6 and then falls through for the quaternion in 0 to 3.
        // Both are needed: 0 and 360 degrees are the same rotation, but the next Euler pose starts
        // from the angles.
        case Kind::Euler:
            put(4, t->localEulerAngles());
            [[fallthrough]];
        default: {
            const Quaternion q = t->localRotation();
            s.values[0] = q.x, s.values[1] = q.y, s.values[2] = q.z, s.values[3] = q.w;
            break;
        }
    }
    return s;
}

// ReadPose(t, kind) == s for a snapshot that ReadPose took, compared in place: the values a kind does not read
// are zero in both, so only those it reads are compared (to the bit, as ==).
bool PoseHolds(const Transform* t, BoundChannel::Kind kind, const PoseSnapshot& s) {
    using Kind = BoundChannel::Kind;
    if (s.target != t || s.kind != kind) return false;
    auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    auto same3 = [&](int at, const Vector3& v) {
        return same(s.values[at], v.x) && same(s.values[at + 1], v.y) && same(s.values[at + 2], v.z);
    };
    switch (kind) {
        case Kind::Position:
            return same3(0, t->localPosition());
        case Kind::Scale:
            return same3(0, t->localScale());
        case Kind::Euler:
            // The same two parts as in ReadPose, with an early way out when the angles already
            // differ.
            if (!same3(4, t->localEulerAngles())) return false;
            [[fallthrough]];
        default: {
            const Quaternion& q = t->localRotation();
            return same(s.values[0], q.x) && same(s.values[1], q.y) && same(s.values[2], q.z) && same(s.values[3], q.w);
        }
    }
}
}  // namespace

void AppendDriven(const std::vector<BoundChannel>& bound, std::vector<PoseSnapshot>& out,
                  std::vector<Ref<Transform>>* targets) {
    // Curves for x, y and z of one position give a single snapshot. The search covers what out
    // held before the call too, so several bindings can be gathered into one list without repeats.
    for (const BoundChannel& ch : bound) {
        const Transform* t = ch.target.get();
        if (t == nullptr || ch.kind == BoundChannel::Kind::Float) continue;
        bool seen = false;
        for (const auto& o : out)
            seen = seen || (o.target == t && o.kind == ch.kind);
        if (seen) continue;
        out.push_back(ReadPose(t, ch.kind));
        // Added in step with out, so the references pair up with the snapshots this call appends.
        if (targets != nullptr) targets->push_back(ch.target);
    }
}

bool SnapshotHolds(const PoseSnapshot& s) {
    // Reads the target through the snapshot's own pointer, so the caller must know that the
    // transform still exists.
    return PoseHolds(s.target, s.kind, s);
}

// Walks the binding against left in the order AppendDriven would have stored it and stops at the
// first difference. It takes up at where the caller left it and moves it past each match, so
// several bindings can be checked against one list. True says nothing about entries from at
// onwards.
bool DrivenHolds(const std::vector<BoundChannel>& bound, const std::vector<PoseSnapshot>& left, std::size_t& at) {
    for (const BoundChannel& ch : bound) {
        const Transform* t = ch.target.get();
        if (t == nullptr || ch.kind == BoundChannel::Kind::Float) continue;
        // While everything matched, left's first `at` entries are what AppendDriven would have gathered so far.
        bool seen = false;
        for (std::size_t i = 0; i < at; ++i)
            seen = seen || (left[i].target == t && left[i].kind == ch.kind);
        if (seen) continue;
        if (at >= left.size() || !PoseHolds(t, ch.kind, left[at])) return false;
        ++at;
    }
    return true;
}

void FireEvents(const AnimationClip& clip, WrapMode mode, double from, double to, GameObject* object) {
    // A step that did not move, as with a speed of 0, sends nothing, so an event at a resting time
    // does not repeat.
    if (clip.events.empty() || object == nullptr || from == to) return;
    const double len = clip.length;
    // Events with lo < t < hi, and at either end when that end is inclusive; in play order.
    auto fire = [&](double lo, double hi, bool loIn, bool hiIn, bool backwards) {
        auto hit = [&](const AnimationEvent& e) {
            return (e.time > lo || (loIn && e.time == lo)) && (e.time < hi || (hiIn && e.time == hi));
        };
        if (!backwards) {
            for (const AnimationEvent& e : clip.events)
                if (hit(e)) object->SendMessage(e.functionName, e.parameter);
        } else {
            for (auto it = clip.events.rbegin(); it != clip.events.rend(); ++it)
                if (hit(*it)) object->SendMessage(it->functionName, it->parameter);
        }
    };
    if (mode == WrapMode::Loop && len > 0.0) {
        const double first = std::floor(from / len), last = std::floor(to / len);
        if (to > from) {
            // One pass for each turn of the clip. At length 2, a step from 1.9 to 2.1 covers 1.9
            // to 2 and then 0 to 0.1, with 0 included because the step began before that turn. The
            // limit of 64 turns bounds the work of a huge step over a tiny clip; events beyond it
            // are not sent.
            for (double k = first, n = 0; k <= last && n < 64; ++k, ++n) {
                const double base = k * len;
                fire(std::max(from - base, 0.0), std::min(to - base, len), from < base, true, false);
            }
        } else {
            // The mirror of forward play. From 2.1 to 1.9 at length 2 it covers 0.1 down to 0,
            // then 2 down to 1.9, with 2 included because the step came from beyond that turn's
            // end.
            for (double k = first, n = 0; k >= last && n < 64; --k, ++n) {
                const double base = k * len;
                fire(std::max(to - base, 0.0), std::min(from - base, len), true, from > base + len, true);
            }
        }
        return;
    }
    // Compares the times as posed, so a clamped clip that has run past its end gives equal values
    // and sends nothing. In forward play the upper end is included and the lower is not, so an
    // event at 0.02 fires in the step from 0 to 0.02 and not again in the next.
    const double a = WrapTime(static_cast<float>(from), clip.length, mode);
    const double b = WrapTime(static_cast<float>(to), clip.length, mode);
    // Leaving an end fires the events keyed exactly on it.
    if (b > a)
        fire(a, b, a == 0.0 && from <= 0.0, true, false);
    else if (a > b)
        fire(b, a, true, a == len && from >= len, true);
}

float WrapTime(float time, float length, WrapMode mode) {
    // An empty clip has the single time 0, and nothing below wraps by a zero length. For length 2,
    // time 2.5 becomes 0.5 in Loop, 1.5 in PingPong and 2 otherwise.
    if (length <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop:
            return Mathf::Repeat(time, length);
        case WrapMode::PingPong:
            return Mathf::PingPong(time, length);
        default:
            return Mathf::Clamp(time, 0.0f, length);
    }
}

void ApplyComponentFloat(GameObject* object, const std::string& channel, float value) {
    // Splits at the first dot: the component's type name before it, the field's name after it. A
    // missing object, component or field is passed over without a log line, as this may run on
    // every pose.
    const auto dot = channel.find('.');
    if (object == nullptr || dot == std::string::npos) return;
    Component* c = object->GetComponent(std::string_view(channel).substr(0, dot));
    if (c == nullptr) return;
    const FieldInfo* f = c->type().FindField(std::string_view(channel).substr(dot + 1));
    if (f == nullptr || f->readMember == nullptr) return;
    AssetReader r("channel '" + channel + "'", "clip");
    try {
        // Goes through a JSON number so that the field's own reader does the conversion to its
        // type.
        f->read(c, nlohmann::json(value), r);
    } catch (const ContentError&) {
        // A channel bound to a field that is not a number: nothing to write.
    }
}

}  // namespace detail

}  // namespace sortie::engine
