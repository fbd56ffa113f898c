/*
 * Flies scripted radar situations twice, with one of the radar's shortcuts off and then on, and
 * demands the same state after every frame. Each flight gets a new Sky, a world with a jet and
 * ground; Fly runs the case's event, steps one frame and stores State() as text, and
 * ExpectTheSameFlights compares the two lists. The shortcuts are static switches shared by all
 * radars in the process, so Fly sets the switch before it builds the world and turns it on again
 * at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "tests/avionics/AvionicsFixture.h"

namespace sortie::avionicstest {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kAltitude = 3000.0f;
// The last single event of any case comes at frame 150, which leaves 30 frames for its effects to
// show.
constexpr int kFrames = 180;

// The jet sits over the origin at kAltitude, so with the default height the range is the true
// distance from it. For example, 10000 m at 5 degrees gives x = 872 and z = 9962.
Vector3 Ahead(float range, float bearing = 0.0f, float height = kAltitude) {
    const float b = bearing * engine::Mathf::Deg2Rad;
    return {range * std::sin(b), height, range * std::cos(b)};
}

// One sky with its own world; made and flown once with one of the radar's shortcuts off and once with it on.
class Sky : public AvionicsTest {
public:
    Sky() : jet(MakeJet("Viper", Vector3(0, kAltitude, 0))) {
        MakeGround(0.0f);
        Step();
    }

    GameObject* Target(const std::string& name, const Vector3& at) {
        GameObject* go = MakeTarget(name, at);
        // Kept in order of creation, because the cases name their targets by index.
        targets.push_back(go);
        return go;
    }
    void Destroy(GameObject* go) {
        // Taken off the list first, since State() follows each pointer in it. The pointer comes by
        // value, so a call with targets[0] still holds the right object after the erase has
        // shifted the list.
        std::erase(targets, go);
        world.DestroyImmediate(go);
    }
    void DestroyDisc() { world.DestroyImmediate(jet.radar->tRadarDisc->gameObject()); }
    void Frame() { Step(); }

    // Everything the ticks write or send, floats by their bits.
    std::string State() const {
        const GenericRadarController& r = *jet.radar;
        std::string s;
        auto f = [&s](float v) {
            char b[32];
            // Hexadecimal output loses no bit of a float and tells -0 from +0, which a comparison
            // with == would not. The longest finite value, such as -0x1.fffffep+127 with its
            // space, takes 17 characters, so 32 are enough.
            std::snprintf(b, sizeof b, "%a ", static_cast<double>(v));
            s += b;
        };
        s += std::to_string(static_cast<int>(r.current_mode)) + " " +
             std::to_string(static_cast<int>(r.previous_mode)) + " " +
             std::to_string(static_cast<int>(r.current_cursor_mode)) + " " + std::to_string(r.elevation_bar_index) +
             " | ";
        for (float v :
             {r.azimuth, r.elevation, r.vertical_scan, r.azimuth_offset_angle, r.elevation_offset_angle,
              r.azimuth_limit_left, r.azimuth_limit_right, r.azimuth_scan_speed, r.radar_range, r.altitude,
              r.STT_target_range, r.STT_target_aspect_angle, r.STT_target_closing_speed, r.STT_target_altitude})
            f(v);
        s += "| ";
        // A reference to a destroyed target tests false and prints as "-", so the frame at which
        // the radar loses its target shows in the text.
        s += r.STT_target ? r.STT_target->gameObject()->name : "-";
        s += r.STT_target_rig ? " rig " : " norig ";
        for (const engine::Transform* tr : {r.tRadarDisc.get(), r.tStabilizer.get()}) {
            // One case destroys the disc in flight; the word keeps its place in the text, and the
            // flight goes on.
            if (tr == nullptr) {
                s += "gone ";
                continue;
            }
            const engine::Quaternion q = tr->localRotation();
            for (float v : {q.x, q.y, q.z, q.w})
                f(v);
        }
        s += "| hits " + std::to_string(jet.log->hits.size()) + " modes " + std::to_string(jet.log->modeUpdates);
        for (const GameObject* t : targets) {
            const SignalLog* l = t->GetComponent<SignalLog>();
            // The count shows a signal sent on any frame, even one of the same type as before; the
            // type is added only once there is a last scan to read.
            s += " " + t->name + ":" + std::to_string(l->scans.size());
            if (!l->scans.empty()) s += "/" + std::to_string(l->scans.back().signal_type);
        }
        s += " | " + StatusText();
        return s;
    }

    Jet jet;
    std::vector<GameObject*> targets;

private:
    // TestBody is pure virtual in the test base class. The empty body lets Fly create a Sky as a
    // plain object, so the framework neither runs it nor calls SetUp or TearDown on it.
    void TestBody() override {}
};

// The event is a plain function pointer, so its lambda cannot capture anything: all it changes
// must be reached through the Sky, which keeps the two flights of a case independent.
struct Case {
    const char* what;
    void (*event)(Sky&, int frame);  // before each frame
};

const Case kCases[] = {
    {"a target appearing in the search",
     [](Sky& s, int frame) {
         if (frame == 0) s.jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
         if (frame == 60) s.Target("Bandit", Ahead(10000.0f, 5.0f));
     }},
    {"a target leaving the search",
     [](Sky& s, int frame) {
         if (frame == 0) {
             s.Target("Bandit", Ahead(9000.0f));
             s.jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
         }
         // At 150 degrees z is 9000 * cos(150) = -7794, so the target jumps from dead ahead to
         // behind the jet.
         if (frame == 70) s.targets[0]->transform()->SetPosition(Ahead(9000.0f, 150.0f));
     }},
    {"a tracked target destroyed",
     [](Sky& s, int frame) {
         if (frame == 0) {
             s.Target("Bandit", Ahead(8000.0f));
             s.jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
         }
         if (frame == 10) s.jet.radar->LockTarget(s.targets[0]->transform(), GenericRadarController::RADAR_MODE::RWS);
         if (frame == 90) s.Destroy(s.targets[0]);
     }},
    {"the mode changed through search, boresight, off and gun acquisition",
     [](Sky& s, int frame) {
         if (frame == 0) {
             s.Target("Bandit", Ahead(5000.0f));
             s.jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
         }
         if (frame == 40) s.jet.radar->SetRadarMode(GenericRadarController::kCodeBORE);
         if (frame == 80) s.jet.radar->SetRadarMode(GenericRadarController::kCodeOFF);
         if (frame == 120) s.jet.radar->SetRadarMode(GenericRadarController::kCodeGACQ);
         if (frame == 150) s.jet.radar->SetRadarMode(GenericRadarController::kCodeOFF);
     }},
    {"the range, the cursor and the scan offset changed",
     [](Sky& s, int frame) {
         if (frame == 0) {
             s.Target("Bandit", Ahead(15000.0f, -10.0f));
             s.jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
         }
         if (frame == 30) s.jet.radar->radar_range = 20000.0f;
         if (frame == 60) s.jet.radar->cycle_cursor_mode();
         if (frame == 90) {
             s.jet.radar->azimuth_offset_angle = 20.0f;
             s.jet.radar->elevation_offset_angle = 3.0f;
         }
         // The limit drops to 5000 m with the target at 15000 m and the search still running.
         if (frame == 120) s.jet.radar->radar_max_range = 5000.0f;
         if (frame == 140) s.jet.radar->SetRadarMode(GenericRadarController::kCodeOFF);
     }},
    {"a unit spawned in the middle of a sweep",
     [](Sky& s, int frame) {
         if (frame == 30) s.jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
         // The search has run for 17 frames here and for 71 at the second target, so neither
         // arrives as it starts.
         if (frame == 47) s.Target("First", Ahead(7000.0f, 2.0f));
         if (frame == 101) s.Target("Second", Ahead(12000.0f, -3.0f));
     }},
    {"off with a target ahead and angles left over",
     [](Sky& s, int frame) {
         if (frame == 0) s.Target("Bandit", Ahead(6000.0f));
         // Nothing calls SetRadarMode in this case. Values written from outside must still be
         // noticed: a tick wrongly left out would keep them, and the two texts would differ on
         // that frame.
         if (frame == 50) s.jet.radar->azimuth_offset_angle = 12.0f;
         if (frame == 90) s.jet.radar->azimuth = -0.0f;  // not +0 bit for bit: the off tick puts +0 back
         if (frame == 130) s.jet.radar->elevation = 2.0f;
     }},
    {"off with a stale target",
     [](Sky& s, int frame) {
         if (frame == 0) s.Target("Bandit", Ahead(6000.0f));
         // Set by hand, without a lock, so the radar holds a target in a mode that did not acquire
         // it; at frame 100 that target is destroyed as well.
         if (frame == 40) s.jet.radar->STT_target = s.targets[0]->transform();
         if (frame == 100) s.Destroy(s.targets[0]);
     }},
    {"off after the disc is gone",
     [](Sky& s, int frame) {
         if (frame == 20) s.jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
         if (frame == 60) s.jet.radar->SetRadarMode(GenericRadarController::kCodeOFF);
         if (frame == 61) s.jet.radar->azimuth = 5.0f;
         // The disc goes ten frames after the switch to off, when the radar may already be idle;
         // the offset written at frame 100 then meets a radar without it.
         if (frame == 70) s.DestroyDisc();
         if (frame == 100) s.jet.radar->elevation_offset_angle = 1.0f;
     }},
};

// Beams whose reflectors lie where the spheres around runs of shells meet or end: at the rim of the cone, at the
// far shell, on the boundaries between runs, and past 20 km where the shells spread out.
const Case kBeamCases[] = {
    {"boresight acquiring a target at the rim of its cone, then tracking it outward",
     [](Sky& s, int frame) {
         if (frame == 0) {
             s.Target("Rim", Ahead(6000.0f, 4.7f));
             s.jet.radar->SetRadarMode(GenericRadarController::kCodeBORE);
         }
         // The range jumps from 6000 m to 9150 m at frame 21, then grows by 150 m a frame: it
         // passes 20 km at frame 94 and ends at 32850 m.
         if (frame > 20) s.targets[0]->transform()->SetPosition(Ahead(6000.0f + 150.0f * frame, 4.7f));
     }},
    {"gun acquisition with a target at the last shell",
     [](Sky& s, int frame) {
         if (frame == 0) {
             s.Target("Far", Ahead(9250.0f, -4.8f));
             s.jet.radar->SetRadarMode(GenericRadarController::kCodeGACQ);
         }
     }},
    {"gun acquisition with targets on the boundaries between runs",
     [](Sky& s, int frame) {
         if (frame == 0) s.jet.radar->SetRadarMode(GenericRadarController::kCodeGACQ);
         // The targets come farthest first, so each new one is nearer than those already in the
         // beam, and on the opposite side from the one before.
         if (frame == 10) s.Target("Third", Ahead(6852.0f, 4.9f));
         if (frame == 50) s.Target("Second", Ahead(4537.0f, -4.9f));
         if (frame == 90) s.Target("First", Ahead(2315.0f, 4.9f));
     }},
    {"a track drawn out past 20 km beside the beam's axis",
     [](Sky& s, int frame) {
         if (frame == 0) {
             s.Target("Bandit", Ahead(3000.0f, 1.0f));
             s.jet.radar->LockTarget(s.targets[0]->transform(), GenericRadarController::RADAR_MODE::RWS);
         }
         // The range is 20250 m at frame 69 and 47750 m at the last frame, while the target climbs
         // 1 m a frame.
         if (frame > 0)
             s.targets[0]->transform()->SetPosition(Ahead(3000.0f + 250.0f * frame, 2.0f, kAltitude + frame));
     }},
    {"a track with a second reflector nearer in the beam",
     [](Sky& s, int frame) {
         if (frame == 0) {
             s.Target("Bandit", Ahead(16000.0f));
             s.jet.radar->LockTarget(s.targets[0]->transform(), GenericRadarController::RADAR_MODE::RWS);
         }
         // Half as far as the tracked target and about 168 m beside the axis (8000 * sin 1.2
         // degrees).
         if (frame == 40) s.Target("Decoy", Ahead(8000.0f, 1.2f));
         // Index 1 is the decoy, as the tracked target was created first; the track goes on
         // without it.
         if (frame == 120) s.Destroy(s.targets[1]);
     }},
    {"a wide search out to 40 km",
     [](Sky& s, int frame) {
         if (frame == 0) {
             s.Target("Distant", Ahead(38000.0f, 3.0f));
             s.jet.radar->radar_range = 40000.0f;
             s.jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
         }
     }},
};

// Flies the case with the switch off, then on.
std::vector<std::string> Fly(const Case& c, bool& toggle, bool on) {
    // Set before the Sky exists, because its constructor already steps a frame.
    toggle = on;
    std::vector<std::string> states;
    {
        // The inner block ends this world before the switch changes again, so no radar sees both
        // settings.
        Sky sky;
        for (int frame = 0; frame < kFrames; ++frame) {
            c.event(sky, frame);
            sky.Frame();
            // Taken after the step, so entry i holds the effect of the event given for frame i.
            states.push_back(sky.State());
        }
    }
    // Turned on whatever was asked for, so tests that run later do not inherit a flight made with
    // it off.
    toggle = true;
    return states;
}

// The array is taken by reference, so its length N is deduced and both tables fit without a
// separate count.
template <std::size_t N>
void ExpectTheSameFlights(const Case (&cases)[N], bool& toggle) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> full = Fly(c, toggle, false);
        const std::vector<std::string> shortcut = Fly(c, toggle, true);
        ASSERT_EQ(full.size(), shortcut.size());
        // The assertion leaves the function at the first frame that differs, which is where the
        // fault begins; the cases after it are then not flown.
        for (std::size_t i = 0; i < full.size(); ++i)
            ASSERT_EQ(full[i], shortcut[i]) << "frame " << i;
        // The case did what it says: the radar's state moved during the flight.
        int changes = 0;
        // Counting in one list is enough, as the loop above has shown both to be equal. Without
        // this count a case whose event did nothing would pass by comparing 180 identical texts.
        for (std::size_t i = 1; i < full.size(); ++i)
            changes += full[i] != full[i - 1] ? 1 : 0;
        EXPECT_GT(changes, 0);
    }
}

// The shortcut leaves out only ticks that change nothing: with it and without it the radar writes and sends the
// same, frame by frame.
TEST(RadarIdleTickTest, TheShortcutChangesNothingFrameByFrame) {
    ExpectTheSameFlights(kCases, GenericRadarController::idleTicksShortcut);
}

// The spheres along a narrow beam hold every reflector its shells can report: the beam finds, tracks and reports
// the same as with one sphere around it all.
TEST(RadarIdleTickTest, TheBeamRunsFindWhatTheWholeBeamFinds) {
    ExpectTheSameFlights(kBeamCases, GenericRadarController::narrowBeamBounds);
}

}  // namespace
}  // namespace sortie::avionicstest
