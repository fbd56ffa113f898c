/*
 * Proves that the shortcuts InputSystem takes when latching a frame cannot be seen by a reader.
 * Each case is a script of input writes, played on two worlds in step: one with the shortcuts on,
 * the other with one of them switched off. Reading turns what can be read of the input into text,
 * taken once inside Update and once after the step, and the texts of both worlds must agree in
 * each of ten frames. The three parameterised tests run the same cases with a different shortcut
 * switched off or with different frame lengths.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {
namespace {

// Everything a reader can take of the latched frames, floats by their bits, as one line of text.
std::string Reading(InputSystem& in) {
    std::ostringstream out;
    // Comparing bits is stricter than comparing floats: +0 prints as 0 and -0 as 80000000 although
    // they are equal as numbers, while a NaN, never equal to itself, gives the same text when its
    // bits are the same.
    auto bits = [&](float v) { out << std::hex << std::bit_cast<std::uint32_t>(v) << std::dec << ' '; };
    auto vec3 = [&](const Vector3& v) {
        bits(v.x);
        bits(v.y);
        bits(v.z);
    };
    auto quat = [&](const Quaternion& q) {
        bits(q.x);
        bits(q.y);
        bits(q.z);
        bits(q.w);
    };
    for (const char* axis : {"Aileron", "Elevator", "Throttle Joystick", "Mouse X"}) {
        out << axis << '=';
        bits(in.GetAxis(axis));
        // AxisWritten tells an axis written as 0 from one not written at all, which GetAxis alone
        // cannot.
        out << in.AxisWritten(InputName(axis)) << ' ';
    }
    for (const char* button : {"Fire", "Jump", "Eject"})
        out << button << in.GetButton(button) << in.GetButtonDown(button) << in.GetButtonUp(button) << ' ';
    for (KeyCode key : {KeyCode::Space, KeyCode::Mouse0, static_cast<KeyCode>('w')})
        out << "key" << in.GetKey(key) << in.GetKeyDown(key) << in.GetKeyUp(key) << ' ';
    out << "any" << in.anyKey() << in.anyKeyDown() << ' ';
    for (const Touch& t : in.touches()) {
        out << "touch" << t.fingerId << ':' << static_cast<int>(t.phase) << ':' << t.tapCount << ' ';
        bits(t.position.x);
        bits(t.position.y);
        bits(t.deltaPosition.x);
        bits(t.deltaPosition.y);
        bits(t.deltaTime);
    }
    for (int node = 0; node < kXRNodeCount; ++node) {
        // The previous state is read as well as the current one, since a latch that skips its work
        // could leave the older of the two behind.
        for (const XRControllerState* s :
             {&in.xr(static_cast<XRNode>(node)), &in.previousXr(static_cast<XRNode>(node))}) {
            out << "xr" << s->tracked << s->primaryButton << s->secondaryButton << s->thumbstickClick << s->menuButton
                << ' ';
            vec3(s->position);
            quat(s->rotation);
            bits(s->thumbstick.x);
            bits(s->thumbstick.y);
            bits(s->trigger);
            bits(s->grip);
        }
    }
    const GyroState& g = in.gyro();
    out << "gyro" << g.enabled << ' ';
    quat(g.attitude);
    vec3(g.rotationRate);
    vec3(g.gravity);
    vec3(g.userAcceleration);
    const InputFrame& f = in.current();
    // The sizes reveal entries added to or missing from the frame under names that are not read
    // above.
    out << "frame" << f.axes.size() << f.buttons.size() << f.keys.size() << f.touches.size()
        << static_cast<int>(f.orientation) << ' ';
    vec3(f.mousePosition);
    vec3(f.acceleration);
    return out.str();
}

// Reads the input in its Update, before the frame's late hooks latch it.
class LatchReader : public Component {
public:
    // One entry for each Update so far; CompareLatches checks the length against the frame number.
    std::vector<std::string> seen;
    void Update() override { seen.push_back(Reading(InputSystem::Of(world()))); }
};
SORTIE_REGISTER(LatchReader) {}

// A source that writes the pending frame on every poll, by the poll's count.
class CountedSource : public InputSource {
public:
    explicit CountedSource(std::function<void(int, InputFrame&)> write) : write_(std::move(write)) {}
    // The poll's time is ignored and the count starts at 0, so two sources in two worlds write the
    // same values as long as they are polled equally often.
    void Poll(double, InputFrame& frame) override { write_(polls_++, frame); }

private:
    std::function<void(int, InputFrame&)> write_;
    int polls_ = 0;
};

struct LatchCase {
    // Shown in failure messages and also turned into the test's name.
    const char* name;
    // Writes before frame `frame` (from 0); a case may also add a source once, at frame -1.
    std::function<void(InputSystem&, int frame)> write;
};

// GoogleTest finds this through the argument's namespace and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const LatchCase& c, std::ostream* os) {
    *os << c.name;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

const LatchCase kLatchCases[] = {
    {"nothing written", [](InputSystem&, int) {}},
    {"an axis written once and left",
     [](InputSystem& in, int f) {
         if (f == 2) in.SetAxis("Aileron", 0.25f);
     }},
    {"an axis between +0 and -0",
     [](InputSystem& in, int f) {
         // Frames 0 to 2 write +0, 3 to 5 write -0, 6 to 8 write +0 again. A latch comparing with
         // == would see no change and keep the wrong sign.
         if (f >= 0) in.SetAxis("Elevator", (f / 3) % 2 == 0 ? 0.0f : -0.0f);
     }},
    {"a NaN axis held, then a number",
     [](InputSystem& in, int f) {
         // A held NaN compares unequal to itself in each frame, so a comparison by value would
         // never find this frame steady.
         if (f == 1) in.SetAxis("Throttle Joystick", kNaN);
         if (f == 6) in.SetAxis("Throttle Joystick", 1.0f);
     }},
    {"a button pressed for one frame, then held from the fifth",
     [](InputSystem& in, int f) {
         if (f == 1) in.SetButton("Fire", true);
         if (f == 2) in.SetButton("Fire", false);
         if (f == 5) in.SetButton("Fire", true);
     }},
    {"a key held three frames, the same value written every frame",
     [](InputSystem& in, int f) {
         // Written in all ten frames but changed in just two: pressed in frame 2, released in
         // frame 5. Being written must not be confused with being changed.
         if (f >= 0) in.SetKey(KeyCode::Space, f >= 2 && f < 5);
     }},
    {"a mouse button and the pointer moved away and back",
     [](InputSystem& in, int f) {
         in.SetKey(KeyCode::Mouse0, f == 3);
         // The pointer is away in frames 1, 5 and 9 and back at zero in between, so each change
         // lasts a single frame before being undone.
         if (f >= 0) in.pending().mousePosition = f % 4 == 1 ? Vector3{5.0f, 6.0f, 0.0f} : Vector3::zero();
     }},
    {"a finger held still, then lifted",
     [](InputSystem& in, int f) {
         // No phase is given, so the input system has to work it out from the frame before, even
         // while the finger rests and nothing is written.
         if (f == 1) in.SetTouches({{7, {10.0f, 20.0f}, std::nullopt, 1}});
         if (f == 6) in.SetTouches({});
     }},
    {"a finger with its phase given, moved once",
     [](InputSystem& in, int f) {
         if (f == 0) in.SetTouches({{2, {1.0f, 1.0f}, TouchPhase::Began, 2}});
         if (f == 2) in.SetTouches({{2, {1.0f, 1.0f}, TouchPhase::Stationary, 2}});
         // The phase is left out this time, after two writes that gave it, so it has to be derived
         // from a move of 2 along x.
         if (f == 4) in.SetTouches({{2, {3.0f, 1.0f}, std::nullopt, 2}});
     }},
    {"a controller's grip closed and held, a button tapped",
     [](InputSystem& in, int f) {
         // Index 1 is the right hand. The reference is taken from pending() anew in each frame, so
         // this case counts as touching the pending frame even when no value changes.
         XRControllerState& hand = in.pending().xr[1];
         hand.tracked = f >= 1;
         // Written once and then left, so the closed grip has to carry over through the later
         // frames.
         if (f == 2) hand.grip = 0.75f;
         hand.primaryButton = f == 4;
         if (f == 6) hand.rotation = Quaternion::Euler({0.0f, 30.0f, 0.0f});
     }},
    {"a controller's trigger between +0 and -0",
     [](InputSystem& in, int f) { in.pending().xr[0].trigger = f < 3 ? 0.0f : -0.0f; }},
    {"the gyro switched on, its attitude turned, the device tilted",
     [](InputSystem& in, int f) {
         // The attitude, acceleration and orientation change in separate frames after this, so a
         // latch that overlooks one of them differs in a frame of its own.
         if (f == 1) in.SetGyroEnabled(true);
         if (f == 3) in.pending().gyro.attitude = Quaternion::Euler({10.0f, 0.0f, 0.0f});
         if (f == 5) in.pending().acceleration = {0.0f, -1.0f, 0.0f};
         if (f == 6) in.pending().orientation = DeviceOrientation::LandscapeLeft;
     }},
    {"a source writing the same frame on every poll",
     [](InputSystem& in, int f) {
         // Frame -1 comes once for each world, before its first step, so each world gets its own
         // source with its own count.
         if (f == -1)
             in.AddSource(std::make_unique<CountedSource>([](int, InputFrame& frame) {
                 // The source does write on each poll, but from the second poll on with values
                 // already there.
                 frame.axes["Mouse X"] = 0.5f;
                 frame.buttons["Jump"] = true;
             }));
     }},
    {"a source changing an axis every third poll",
     [](InputSystem& in, int f) {
         // Whole-number division gives 0, 0, 0, 1, 1, 1, 2 and so on, so two polls in three repeat
         // the value before.
         if (f == -1)
             in.AddSource(std::make_unique<CountedSource>(
                 [](int poll, InputFrame& frame) { frame.axes["Aileron"] = static_cast<float>(poll / 3); }));
     }},
    {"an axis removed from the pending frame",
     [](InputSystem& in, int f) {
         if (f == 1) in.SetAxis("Aileron", 0.5f);
         // Erasing differs from writing 0: the axis must also stop counting as written.
         if (f == 4) in.pending().axes.erase("Aileron");
     }},
    {"a button's name written with the value it had",
     [](InputSystem& in, int f) {
         // False is also what an unwritten button reads, so this write alone must produce no edge;
         // the press follows in frame 4.
         if (f == 2) in.SetButton("Eject", false);
         if (f == 4) in.SetButton("Eject", true);
     }},
    {"a source writing for three polls, then taken away",
     [](InputSystem& in, int f) {
         if (f == -1)
             in.AddSource(std::make_unique<CountedSource>(
                 [](int poll, InputFrame& frame) { frame.axes["Elevator"] = 0.5f + static_cast<float>(poll); }));
         // After the polls numbered 0, 1 and 2 wrote 0.5, 1.5 and 2.5, nothing writes the axis any
         // more.
         if (f == 3) in.ClearSources();
     }},
    {"setters only, then the pending frame handed out and written through the reference kept",
     [](InputSystem& in, int f) {
         // The map is shared by both worlds and by all runs of this case, hence the key. Frame 3
         // stores a new pointer before frames 5 and 7 use one, so a pointer kept from an earlier
         // run is not followed.
         static std::map<const InputSystem*, InputFrame*> kept;  // each world's
         if (f == 1) in.SetAxis("Aileron", 0.75f);
         if (f == 3) kept[&in] = &in.pending();
         // This write goes through the stored pointer without any call to the input system. Once
         // pending() has handed out a reference, the latch can no longer rely on calls to learn of
         // writes.
         if (f == 5) kept[&in]->xr[2].tracked = true;
         if (f == 7) kept[&in]->axes["Aileron"] = -0.75f;
     }},
};

class InputLatchTest : public ::testing::TestWithParam<LatchCase> {};

// Runs a case on a world whose latch takes every shortcut and one whose latch is set up by `plain` to do without one,
// `frameTime` giving each frame's length, and compares every reading in the frame (the first read latches) and after
// it, frame by frame.
void CompareLatches(const LatchCase& c, const std::function<float(int)>& frameTime,
                    const std::function<void(InputSystem&)>& plain) {
    World skipping, copying;
    InputSystem& a = InputSystem::Of(skipping);
    InputSystem& b = InputSystem::Of(copying);
    // Applied before the first write or step, so the copying world does without its shortcut from
    // the first latch on.
    plain(b);
    for (World* w : {&skipping, &copying})
        w->CreateGameObject("Reader")->AddComponent<LatchReader>();
    auto reader = [](World& w) { return w.FindObjectOfType<LatchReader>(); };
    c.write(a, -1);
    c.write(b, -1);
    // The last write of any case that stops writing comes in frame 7, which leaves frames 8 and 9
    // to show that its result is held.
    constexpr int kFrames = 10;
    for (int f = 0; f < kFrames; ++f) {
        // Both worlds are written to before either steps, so the writes belong to the frame about
        // to be latched.
        c.write(a, f);
        c.write(b, f);
        skipping.Step(frameTime(f));
        copying.Step(frameTime(f));
        const std::vector<std::string>& inA = reader(skipping)->seen;
        const std::vector<std::string>& inB = reader(copying)->seen;
        // Guards the comparison after it: if neither reader had run, two empty lists would be
        // equal and the case would pass without testing anything.
        ASSERT_EQ(inA.size(), static_cast<std::size_t>(f + 1)) << c.name;
        ASSERT_EQ(inA, inB) << c.name << ", in frame " << f;
        // Reads once more after the step, when the frame's late hooks have run as well.
        ASSERT_EQ(Reading(a), Reading(b)) << c.name << ", after frame " << f;
    }
}

// Switches off the shortcut that leaves a steady frame in place; the other setting keeps its
// default.
void CopyEveryFrame(InputSystem& in) {
    in.skipSteadyLatch = false;
}

// Switches off the shortcut that trusts a frame to be unchanged because nobody wrote to it.
void CompareEveryFrame(InputSystem& in) {
    in.skipUnwrittenLatch = false;
}

TEST_P(InputLatchTest, SteadyFramesLeftInPlaceReadAsCopied) {
    CompareLatches(
        GetParam(), [](int) { return 0.02f; }, CopyEveryFrame);
}

// Frames of changing length: what a held frame carries over from the last latch (a touch's frame time among it) must
// be what the copying latch works out anew.
TEST_P(InputLatchTest, SteadyFramesOfChangingLengthReadAsCopied) {
    // The lengths go round 0.01, 0.015 and 0.02 seconds, so no two neighbouring frames have the
    // same one and a stale frame time shows at once.
    CompareLatches(
        GetParam(), [](int f) { return 0.01f + 0.005f * static_cast<float>(f % 3); }, CopyEveryFrame);
}

// A latch that takes an unwritten pending frame for the latched one reads as one that compares them every frame.
TEST_P(InputLatchTest, UnwrittenFramesReadAsCompared) {
    CompareLatches(
        GetParam(), [](int f) { return 0.01f + 0.005f * static_cast<float>(f % 3); }, CompareEveryFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputLatchTest, ::testing::ValuesIn(kLatchCases),
                         [](const ::testing::TestParamInfo<LatchCase>& info) {
                             // GoogleTest needs unique names; the index keeps two cases apart even
                             // if their names come out alike once turned into a valid test name.
                             return TestName(info.param.name) + "_" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace sortie::engine::test
