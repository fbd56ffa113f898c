/*
 * Turns a JSON document of timed frames into input values and plays them into the pending frame.
 * Parse checks the whole document once by running ApplyFrame with no output, puts axes into one
 * track per name and keeps the other inputs as JSON beside their time. Poll then applies each
 * stored frame once, as its time comes, and works out the axes afresh from their tracks at every
 * call. Checking failures travel as Bad up to Parse, which turns them into a null result and a
 * text. Load adds file reading and puts the file name before that text.
 */
#include "engine/input/InputTimeline.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

namespace sortie::engine {

namespace {

// Thrown while checking a document; turned into the error text.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value as a double; an infinity (a document built in code may hold one) would poison every sum it reaches.
double Real(const nlohmann::json& j, const std::string& where) {
    if (!j.is_number()) throw Bad(where + ": expected a number");
    const double v = j.get<double>();
    // Must come before the range and ordering checks of the callers: a NaN compares false with
    // everything and would slip through them.
    if (!std::isfinite(v)) throw Bad(where + ": expected a finite number");
    return v;
}
// Narrows only after the range check, since converting a double beyond float's range is undefined:
// 1e39 is refused, while 0.1 is merely rounded.
float Num(const nlohmann::json& j, const std::string& where) {
    const double v = Real(j, where);
    if (std::abs(v) > std::numeric_limits<float>::max()) throw Bad(where + ": number out of range");
    return static_cast<float>(v);
}
// Finger ids are whole numbers that fit an int; anything else would be an undefined conversion.
int FingerId(const nlohmann::json& j, const std::string& where) {
    const double v = Real(j, where);
    // The floor test lets 3.0 through as finger 3 and refuses 2.5. Both bounds are exact as
    // doubles, so the cast below always fits.
    if (v != std::floor(v) || v < 0.0 || v > std::numeric_limits<int>::max())
        throw Bad(where + ": expected a whole number from 0 to " + std::to_string(std::numeric_limits<int>::max()));
    return static_cast<int>(v);
}
bool Flag(const nlohmann::json& j, const std::string& where) {
    if (!j.is_boolean()) throw Bad(where + ": expected true or false");
    return j.get<bool>();
}
Vector2 Vec2(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) throw Bad(where + ": expected [x, y]");
    return {Num(j[0], where), Num(j[1], where)};
}
Vector3 Vec3(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) throw Bad(where + ": expected [x, y, z]");
    return {Num(j[0], where), Num(j[1], where), Num(j[2], where)};
}
// The length picks the form: three numbers are Euler angles, four are a quaternion, which is
// normalized so that rounded figures in a document still give a pure rotation.
Quaternion Rot(const nlohmann::json& j, const std::string& where) {
    if (j.is_array() && j.size() == 3) return Quaternion::Euler(Vec3(j, where));
    if (j.is_array() && j.size() == 4)
        return Quaternion(Num(j[0], where), Num(j[1], where), Num(j[2], where), Num(j[3], where)).normalized();
    throw Bad(where + ": expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
}

XRNode NodeNamed(const std::string& name, const std::string& where) {
    if (name == "LeftHand") return XRNode::LeftHand;
    if (name == "RightHand") return XRNode::RightHand;
    if (name == "Head") return XRNode::Head;
    throw Bad(where + ": unknown XR node '" + name + "' (LeftHand, RightHand, Head)");
}

DeviceOrientation OrientationNamed(const nlohmann::json& j, const std::string& where) {
    // Unknown is left out of the table, so a document cannot ask for it. A value that is not a
    // string skips the search and ends in the same error.
    static const std::pair<const char*, DeviceOrientation> kNames[] = {
        {"Portrait", DeviceOrientation::Portrait},
        {"PortraitUpsideDown", DeviceOrientation::PortraitUpsideDown},
        {"LandscapeLeft", DeviceOrientation::LandscapeLeft},
        {"LandscapeRight", DeviceOrientation::LandscapeRight},
        {"FaceUp", DeviceOrientation::FaceUp},
        {"FaceDown", DeviceOrientation::FaceDown}};
    if (j.is_string())
        for (const auto& [n, o] : kNames)
            if (j.get<std::string>() == n) return o;
    throw Bad(where + ": unknown orientation");
}

// Applies one frame's values (everything but axes) to the pending frame; without one it only checks them.
void ApplyFrame(const nlohmann::json& f, InputFrame* out, const std::string& where) {
    // Checking and applying share this one walk, so a frame that passed in Parse takes the same
    // path in Poll and meets no new error there. Inputs a frame does not name keep the value they
    // had.
    for (auto it = f.begin(); it != f.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        const std::string at = where + "/" + key;
        // Parse handles time and axes itself. A key starting with "//" is a comment, and its value
        // is not looked at.
        if (key == "time" || key == "axes" || key.starts_with("//")) continue;
        if (key == "buttons") {
            if (!v.is_object()) throw Bad(at + ": expected {\"name\": true}");
            for (auto b = v.begin(); b != v.end(); ++b) {
                // A release is stored as false under the name and not removed, unlike the keys
                // below, where being in the set is what counts as held.
                const bool held = Flag(b.value(), at + "/" + b.key());
                if (out) out->buttons[b.key()] = held;
            }
        } else if (key == "keys") {
            if (!v.is_object()) throw Bad(at + ": expected {\"key name\": true}");
            for (auto k = v.begin(); k != v.end(); ++k) {
                const KeyCode code = KeyFromName(k.key());
                // KeyFromName gives None for a name it does not know, so a misspelt key stops the
                // document here.
                if (code == KeyCode::None) throw Bad(at + ": unknown key '" + k.key() + "'");
                const bool held = Flag(k.value(), at + "/" + k.key());
                if (out) {
                    if (held)
                        out->keys.insert(code);
                    else
                        out->keys.erase(code);
                }
            }
        } else if (key == "touches") {
            if (!v.is_array()) throw Bad(at + ": expected a list of touches");
            // Gathered aside and moved in as a whole, so fingers from the earlier list do not
            // linger.
            std::vector<InputFrame::TouchPoint> points;
            for (std::size_t i = 0; i < v.size(); ++i) {
                const auto& t = v[i];
                const std::string ti = at + "/" + std::to_string(i);
                if (!t.is_object() || !t.contains("position")) throw Bad(ti + ": expected {\"id\", \"position\"}");
                InputFrame::TouchPoint p;
                // Without an id the place in the list serves: the second touch becomes finger 1.
                // The phase stays unset, which leaves it to be derived from the previous frame.
                p.fingerId = t.contains("id") ? FingerId(t["id"], ti + "/id") : static_cast<int>(i);
                p.position = Vec2(t["position"], ti + "/position");
                points.push_back(p);
            }
            if (out) out->touches = std::move(points);
        } else if (key == "mouse") {
            const Vector2 m = Vec2(v, at);
            if (out) out->mousePosition = Vector3(m.x, m.y, 0.0f);
        } else if (key == "acceleration") {
            const Vector3 a = Vec3(v, at);
            if (out) out->acceleration = a;
        } else if (key == "gyro") {
            if (!v.is_object()) throw Bad(at + ": expected {\"attitude\", \"rotationRate\"}");
            // Each part is optional and keeps its earlier value when absent. The enabled switch is
            // not read from the document.
            if (v.contains("attitude")) {
                const Quaternion q = Rot(v["attitude"], at + "/attitude");
                if (out) out->gyro.attitude = q;
            }
            if (v.contains("rotationRate")) {
                const Vector3 r = Vec3(v["rotationRate"], at + "/rotationRate");
                if (out) out->gyro.rotationRate = r;
            }
            if (v.contains("gravity")) {
                const Vector3 g = Vec3(v["gravity"], at + "/gravity");
                if (out) out->gyro.gravity = g;
            }
        } else if (key == "xr") {
            if (!v.is_object()) throw Bad(at + ": expected {\"RightHand\": {...}}");
            for (auto n = v.begin(); n != v.end(); ++n) {
                const std::string nat = at + "/" + n.key();
                const XRNode node = NodeNamed(n.key(), nat);
                if (!n.value().is_object()) throw Bad(nat + ": expected {\"tracked\": true, \"position\": [...]}");
                // Takes the writes when only checking, so the chain below needs no null test for
                // each field. When applying, s is the pending state itself, and fields the
                // document leaves out hold their last value.
                XRControllerState scratch;
                XRControllerState& s = out ? out->xr[static_cast<int>(node)] : scratch;
                for (auto f2 = n.value().begin(); f2 != n.value().end(); ++f2) {
                    // Comment keys are known only at the frame's top level; one in here would be
                    // refused as an unknown controller value.
                    const std::string& fk = f2.key();
                    const std::string fat = nat + "/" + fk;
                    if (fk == "tracked")
                        s.tracked = Flag(f2.value(), fat);
                    else if (fk == "position")
                        s.position = Vec3(f2.value(), fat);
                    else if (fk == "rotation")
                        s.rotation = Rot(f2.value(), fat);
                    else if (fk == "thumbstick")
                        s.thumbstick = Vec2(f2.value(), fat);
                    else if (fk == "trigger")
                        s.trigger = Num(f2.value(), fat);
                    else if (fk == "grip")
                        s.grip = Num(f2.value(), fat);
                    else if (fk == "primaryButton")
                        s.primaryButton = Flag(f2.value(), fat);
                    else if (fk == "secondaryButton")
                        s.secondaryButton = Flag(f2.value(), fat);
                    else if (fk == "thumbstickClick")
                        s.thumbstickClick = Flag(f2.value(), fat);
                    else if (fk == "menuButton")
                        s.menuButton = Flag(f2.value(), fat);
                    else
                        throw Bad(fat + ": unknown controller value");
                }
            }
        } else if (key == "orientation") {
            const DeviceOrientation o = OrientationNamed(v, at);
            if (out) out->orientation = o;
        } else {
            // Refusing unknown names makes a misspelt input fail at parsing instead of being
            // silently ignored during a run.
            throw Bad(at + ": unknown input '" + key + "'");
        }
    }
}

}  // namespace

// Builds the timeline in a local pointer, so a throw half-way frees it and the caller gets either
// a complete timeline or nullptr. The error pointer may be null.
std::unique_ptr<InputTimeline> InputTimeline::Parse(const nlohmann::json& doc, std::string* error) {
    try {
        if (!doc.is_object() || !doc.contains("frames") || !doc["frames"].is_array())
            throw Bad("/: expected {\"frames\": [...]}");
        auto t = std::unique_ptr<InputTimeline>(new InputTimeline());
        if (doc.contains("blend")) {
            // A value that is not a string equals neither name and is refused too; "step" leaves
            // linear_ false.
            const auto& b = doc["blend"];
            if (b == "linear")
                t->linear_ = true;
            else if (b != "step")
                throw Bad("/blend: expected \"step\" or \"linear\"");
        }
        const auto& frames = doc["frames"];
        // Low enough to let the first frame start at a negative time.
        double last = -1e300;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::string where = "/frames/" + std::to_string(i);
            const auto& f = frames[i];
            if (!f.is_object()) throw Bad(where + ": expected an object");
            // A missing time counts as 0, so such a frame is refused after one at 1.0. Equal times
            // pass, and those frames apply in document order.
            const double time = f.contains("time") ? Real(f["time"], where + "/time") : 0.0;
            if (time < last) throw Bad(where + "/time: frames must be in time order");
            last = time;
            ApplyFrame(f, nullptr, where);  // checked now, so a run never fails half-way
            if (f.contains("axes")) {
                const auto& axes = f["axes"];
                if (!axes.is_object()) throw Bad(where + "/axes: expected {\"name\": value}");
                for (auto a = axes.begin(); a != axes.end(); ++a) {
                    const float value = Num(a.value(), where + "/axes/" + a.key());
                    // One track per name lets blending reach over frames that do not mention the
                    // axis: with Aileron keyed in frames 0 and 2 only, those two keys are
                    // neighbours in its track.
                    auto track = std::find_if(t->axes_.begin(), t->axes_.end(),
                                              [&](const AxisTrack& tr) { return tr.name == a.key(); });
                    if (track == t->axes_.end()) {
                        t->axes_.push_back({a.key(), {}});
                        track = t->axes_.end() - 1;
                    }
                    // Frames arrive in time order, so each track is sorted as it grows; the binary
                    // search in Poll depends on that.
                    track->keys.emplace_back(time, value);
                }
            }
            // Only the checked inputs are kept: a comment may hold a value of any size or depth.
            nlohmann::json inputs = nlohmann::json::object();
            for (auto it = f.begin(); it != f.end(); ++it)
                if (it.key() != "time" && it.key() != "axes" && !it.key().starts_with("//")) inputs[it.key()] = *it;
            // Stored even when no inputs are left, as for a frame with axes only, because
            // duration() reads the time of the last stored frame.
            t->frames_.push_back({time, std::make_shared<const nlohmann::json>(std::move(inputs))});
        }
        return t;
    } catch (const Bad& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

// Returns nullptr on failure, and every message starts with the bare file name, not the whole
// path.
std::unique_ptr<InputTimeline> InputTimeline::Load(const std::filesystem::path& file, std::string* error) {
    const std::string name = file.filename().string();
    auto fail = [&](const std::string& why) {
        if (error) *error = name + ": " + why;
        return nullptr;
    };
    std::error_code ec;
    // Tested before opening, because some platforms open a folder as a stream and fail only on
    // reading. If the test itself errs it gives false, and the open below decides.
    if (std::filesystem::is_directory(file, ec)) return fail("is a folder, not a timeline file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be read");
    nlohmann::json doc;
    try {
        // The last two arguments make errors throw and let the parser skip comments in the file.
        doc = nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." without the library's tag.
        std::string what = e.what();
        if (const auto tag = what.find("] "); what.starts_with("[json.") && tag != std::string::npos)
            what.erase(0, tag + 2);
        return fail("not valid JSON: " + what);
    } catch (const std::exception& e) {
        // A read error (the stream buffer throws past the parser).
        return fail(std::string("cannot be read: ") + e.what());
    }
    auto t = Parse(doc, error);
    // Parse knows only places inside the document, so the name is added here, as in "run.json:
    // /frames/2/time: frames must be in time order".
    if (!t && error) *error = name + ": " + *error;
    return t;
}

// Expects time not to go backwards: next_ only grows, so frames already applied are not played
// again.
void InputTimeline::Poll(double time, InputFrame& frame) {
    constexpr double kSlack = 1e-6;  // a key at 0.1 s is reached by a frame clock that sums to 0.0999999
    // A late call catches up on all due frames in order. With Fire true at 0.50 and false at 0.51,
    // a call at 0.49 followed by one at 0.52 leaves just the false.
    while (next_ < frames_.size() && frames_[next_].time <= time + kSlack) {
        ApplyFrame(*frames_[next_].values, &frame, "");
        ++next_;
    }
    for (const AxisTrack& tr : axes_) {
        // Finds the first key later than now, so the one before it is in force; of several keys at
        // the same time, the last wins.
        auto after = std::upper_bound(tr.keys.begin(), tr.keys.end(), time + kSlack,
                                      [](double t, const std::pair<double, float>& k) { return t < k.first; });
        if (after == tr.keys.begin()) continue;  // not keyed yet: leave what others wrote
        const auto& before = *(after - 1);
        float v = before.second;
        // Past the last key there is nothing to run towards, so its value holds.
        if (linear_ && after != tr.keys.end()) {
            const double span = after->first - before.first;
            // With keys 0.0 at 1 s and 1.0 at 3 s, time 1.5 gives s = 0.5 / 2 = 0.25 and the value
            // 0.25. The slack can select a key slightly ahead of time, making s just below 0; the
            // clamp keeps the key's own value then.
            const double s = span > 0.0 ? (time - before.first) / span : 1.0;
            v = static_cast<float>(before.second + (after->second - before.second) * std::clamp(s, 0.0, 1.0));
        }
        // Written at every poll, unlike the other inputs, so a keyed axis overrides what was set
        // on the pending frame before this call.
        frame.axes[tr.name] = v;
    }
}

}  // namespace sortie::engine
