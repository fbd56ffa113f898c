/*
 * Runs coroutines through whole engine frames and checks when each resumes, in what order, and
 * what ends it. Small components hold routines that wait and then write to the journal; a test
 * starts them, steps the world some frames and compares the journal's texts and frame numbers with
 * the world's routine count. Starting a routine runs it up to its first wait, so anything noted
 * before that wait is in the journal before the first Step. Journal texts begin with the object's
 * name, so the names given to objects are part of the expected strings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestName.h"

namespace sortie::engine {
namespace {

using test::EngineTest;
using test::Journal;
using ::testing::ElementsAre;

class Runner : public Component {
public:
    // Waits in scaled time but stores unscaled time, so that a test can compare the two clocks.
    Routine Wait(float seconds) {
        co_await Seconds(seconds);
        doneAt = world().unscaledTime();
        Journal::Note(this, "waited");
    }
    // Notes "name n" once a frame, forever.
    Routine Beat(std::string name) {
        // The note comes before the wait, so "name 0" is written while the routine is being
        // started and "name n" in the nth frame after. The string is a by-value parameter, which
        // the coroutine keeps for itself; a reference to a caller's temporary would dangle after
        // the first suspension.
        for (int n = 0;; ++n) {
            Journal::Note(this, name + " " + std::to_string(n));
            co_await NextFrame();
        }
    }
    Routine Frames(int count) {
        // A count of 2 puts the note in the second frame after the start; a count of 0 never
        // suspends and notes at once.
        for (int i = 0; i < count; ++i)
            co_await NextFrame();
        Journal::Note(this, "frames done");
    }
    Routine AfterFixedStep() {
        co_await FixedStep();
        // Both values are read after resuming, so the text tells which fixed step woke the routine
        // and whether the clock was still in fixed-step mode.
        Journal::Note(this, std::string("fixed step ") + std::to_string(world().fixedStepCount()) +
                                (Time::inFixedTimeStep() ? " inside" : " outside"));
    }
    Routine WhenArmed() {
        // The flag is read through this at each check, so a test can raise it between two steps.
        co_await Until([this] { return armed; });
        Journal::Note(this, "armed");
    }
    Routine Outer() {
        Journal::Note(this, "outer start");
        // The inner routine is started in its own right and its handle awaited, so the last note
        // can only follow "frames done".
        co_await StartCoroutine(Frames(2));
        Journal::Note(this, "outer after inner");
    }
    Routine Failing() {
        // Waiting first makes the throw happen inside a later Step and not inside the
        // StartCoroutine call.
        co_await NextFrame();
        throw std::runtime_error("gyro tumbled");
    }
    Routine AtEndOfFrame() {
        co_await EndOfFrame();
        Journal::Note(this, "end of frame");
    }
    Routine WhileHeld() {
        // The condition is negated, so raising the same flag that ends WhenArmed ends this wait
        // too.
        co_await While([this] { return !armed; });
        Journal::Note(this, "released");
    }
    Routine WaitRealtime(float seconds) {
        co_await RealtimeSeconds(seconds);
        doneAt = world().unscaledTime();
    }
    Routine Named() {
        co_await NextFrame();
        Journal::Note(this, "named done");
    }

    bool armed = false;
    // Negative means the wait has not ended; the test loops run while it stays below zero.
    double doneAt = -1.0;
};

SORTIE_REGISTER(Runner) {
    // The string is the name that StartCoroutine("Named") looks up.
    c.Method("Named", &Runner::Named);
}

class Routines : public EngineTest {
protected:
    Runner* MakeRunner(std::string name = "R") { return Make(std::move(name))->AddComponent<Runner>(); }
};

class ScaledSeconds : public Routines, public ::testing::WithParamInterface<float> {};

TEST_P(ScaledSeconds, SecondsRunOnScaledTime) {
    const float scale = GetParam();
    world.SetTimeScale(scale);
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Wait(1.0f));
    // The 10 s limit ends the loop if the routine never resumes; doneAt is then still -1 and the
    // lower bound below fails.
    while (r->doneAt < 0.0 && world.unscaledTime() < 10.0)
        Step();
    // Resumed on the first frame at which a second of scaled time has passed.
    EXPECT_GE(r->doneAt, 1.0 / scale - 1e-6);
    // At scale 0.5 a scaled second takes 2 s, so doneAt must lie from 2 s to just past 2 s plus
    // one frame. The 1e-6 takes up rounding.
    EXPECT_LT(r->doneAt, 1.0 / scale + kFrame + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, ScaledSeconds, ::testing::Values(1.0f, 2.0f, 0.5f));

TEST_F(Routines, RunAtOnceToTheFirstWaitThenOnceAFrame) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Beat("beat"));
    EXPECT_THAT(journal.Texts(), ElementsAre("R.beat 0"));
    Step(2);
    EXPECT_THAT(journal.Texts(), ElementsAre("R.beat 0", "R.beat 1", "R.beat 2"));
    // Frames count from 1 at the first Step, so the second Step's note belongs to frame 2.
    EXPECT_EQ(journal.FrameOf("R.beat 2"), 2);
}

TEST_F(Routines, FixedStepResumesInsideTheNextFixedStep) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->AfterFixedStep());
    Step(1, 0.01f);  // no fixed step yet
    EXPECT_EQ(journal.Count("R.fixed step 1 inside"), 0);
    // 0.01 s and 0.01 s add up to the default fixed step of 0.02 s, so the first fixed step runs
    // in this frame.
    Step(1, 0.01f);
    EXPECT_THAT(journal.Texts(), ElementsAre("R.fixed step 1 inside"));
}

TEST_F(Routines, UntilResumesOnTheFirstFrameThePredicateHolds) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->WhenArmed());
    Step(3);
    EXPECT_EQ(journal.Count("R.armed"), 0);
    r->armed = true;
    Step();
    // Three frames pass with the flag down, so the first that can see it raised is the fourth.
    EXPECT_EQ(journal.FrameOf("R.armed"), 4);
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdate) {
    test::Probe* p = MakeProbe("R");
    // The Runner sits on the probe's own object, so callbacks and routine share the "R." prefix
    // and can be compared as one sequence.
    Runner* r = p->gameObject()->AddComponent<Runner>();
    // Drops notes made during set-up, leaving only what follows the start of the routine.
    journal.Clear();
    r->StartCoroutine(r->AtEndOfFrame());
    Step();
    EXPECT_THAT(journal.Texts(true), ElementsAre("R.Start", "R.Update", "R.LateUpdate", "R.end of frame"));
}

TEST_F(Routines, WhileResumesOnceThePredicateStopsHolding) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->WhileHeld());
    Step(2);
    EXPECT_EQ(journal.Count("R.released"), 0);
    r->armed = true;
    Step();
    EXPECT_EQ(journal.FrameOf("R.released"), 3);
}

TEST_F(Routines, RealtimeSecondsIgnoreTheTimeScale) {
    world.SetTimeScale(0.0f);
    Runner* r = MakeRunner();
    r->StartCoroutine(r->WaitRealtime(0.5f));
    // Both routines write doneAt. Were this wait to run on unscaled time, it would end the loop
    // near 0.1 s and the check for 0.5 s would fail.
    r->StartCoroutine(r->Wait(0.1f));
    while (r->doneAt < 0.0 && world.unscaledTime() < 5.0)
        Step();
    EXPECT_NEAR(r->doneAt, 0.5, kFrame + 1e-6);
    EXPECT_EQ(journal.Count("R.waited"), 0);  // scaled time stands still
}

TEST_F(Routines, AwaitingAStartedRoutineWaitsForItToFinish) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Outer());
    Step(4);
    EXPECT_THAT(journal.Texts(), ElementsAre("R.outer start", "R.frames done", "R.outer after inner"));
    EXPECT_EQ(journal.FrameOf("R.frames done"), 2);
    // Only a lower bound: the outer routine may go on in the frame the inner one ends or in a
    // later one, so long as four steps are enough.
    EXPECT_GE(journal.FrameOf("R.outer after inner"), 2);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedNotWhenTheComponentIsDisabled) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Beat("beat"));
    // Beats 1 and 2 must still come with the component disabled.
    r->SetEnabled(false);
    Step(2);
    EXPECT_EQ(journal.Count("R.beat 2"), 1);

    r->gameObject()->SetActive(false);
    // The count is read without a Step in between, so deactivation has to remove the routine at
    // once.
    EXPECT_EQ(world.routineCount(), 0u);
    r->gameObject()->SetActive(true);
    Step(2);
    // Beats 0, 1 and 2 from before; activating the object again does not bring the routine back.
    EXPECT_EQ(journal.Texts().size(), 3u);
}

TEST_F(Routines, StopOnDeactivationReachesChildObjects) {
    GameObject* root = Make("Root");
    Runner* child = Make("Child", root)->AddComponent<Runner>();
    child->StartCoroutine(child->Beat("beat"));
    root->SetActive(false);
    Step(2);
    EXPECT_THAT(journal.Texts(), ElementsAre("Child.beat 0"));
}

TEST_F(Routines, StopCoroutineAndStopAllCoroutines) {
    Runner* r = MakeRunner();
    Runner* other = MakeRunner("Other");
    // Three routines on one component: "a" is stopped by handle, "c" by label, and "b" is left
    // running to show that neither stop reaches further.
    Coroutine a = r->StartCoroutine(r->Beat("a"));
    r->StartCoroutine(r->Beat("b"));
    r->StartCoroutine(r->Beat("c"), "labelled");
    other->StartCoroutine(other->Beat("o"));
    ASSERT_TRUE(a);

    r->StopCoroutine(a);
    r->StopCoroutine("labelled");
    Step();
    EXPECT_THAT(journal.Of("R"), ElementsAre("R.a 0", "R.b 0", "R.c 0", "R.b 1"));

    r->StopAllCoroutines();
    Step();
    EXPECT_EQ(journal.Of("R").size(), 4u);
    // StopAllCoroutines ends the routines of its own component; the other object's beat goes on
    // through both steps.
    EXPECT_THAT(journal.Of("Other"), ElementsAre("Other.o 0", "Other.o 1", "Other.o 2"));
}

TEST_F(Routines, StartedByNameFromARegisteredMethod) {
    Runner* r = MakeRunner();
    Coroutine c = r->StartCoroutine("Named");
    EXPECT_TRUE(c);
    EXPECT_TRUE(world.RoutineRunning(c.id));
    Step();
    EXPECT_EQ(journal.Count("R.named done"), 1);
    EXPECT_FALSE(world.RoutineRunning(c.id));

    // An unknown name gives an empty handle and one logged error that contains the name.
    EXPECT_FALSE(r->StartCoroutine("NoSuchRoutine"));
    EXPECT_EQ(log.Count(LogLevel::Error, "NoSuchRoutine"), 1) << log.Dump();
}

TEST_F(Routines, ThrowingRoutineIsLoggedAndTheFrameGoesOn) {
    Runner* r = MakeRunner("Gyro");
    r->StartCoroutine(r->Failing(), "spin-up");
    // Started after the failing routine, so its beats show that the routines behind the one that
    // threw still get their turn.
    r->StartCoroutine(r->Beat("beat"));
    test::Probe* after = MakeProbe("After");
    Step(2);

    // One error over two steps: the routine throws in the first and is not resumed or logged again
    // in the second.
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("Runner")) << log.Dump();
    EXPECT_TRUE(log.Contains("gyro tumbled")) << log.Dump();
    EXPECT_EQ(journal.Count("Gyro.beat 2"), 1);
    EXPECT_EQ(journal.Count("After.LateUpdate"), 2);
    EXPECT_EQ(world.routineCount(), 1u);
    EXPECT_TRUE(after->isActiveAndEnabled());
}

TEST_F(Routines, StartCoroutineOnAnInactiveObjectLogsAnError) {
    // The last argument creates the object inactive.
    Runner* r = Make("Parked", nullptr, false)->AddComponent<Runner>();
    Coroutine c = r->StartCoroutine(r->Beat("beat"));
    EXPECT_FALSE(c);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("Parked")) << log.Dump();
    EXPECT_EQ(world.routineCount(), 0u);
    r->gameObject()->SetActive(true);
    Step();
    // Not even "beat 0" was noted, so the refused routine never ran to its first wait, and
    // activating the object later does not start it.
    EXPECT_EQ(journal.Texts().size(), 0u);
}

TEST_F(Routines, DieWithTheirObject) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Beat("beat"));
    Object::Destroy(r->gameObject());
    Step(3);
    EXPECT_EQ(journal.Texts().size(), 2u);  // beat 0 at the start and beat 1 in the destroying frame
    EXPECT_EQ(world.routineCount(), 0u);
}

// Routines that wait once on a kind of wait and note their tag, and ones that stop another routine.
class Waiter : public Component {
public:
    // Each value selects one branch of After. Frames is two NextFrame waits in a row, so it ends a
    // frame later than a single one.
    enum class On { NextFrame, Seconds, Realtime, FixedStep, EndOfFrame, Until, While, Frames };

    Routine After(On on, std::string tag) {
        switch (on) {
            case On::NextFrame:
                co_await NextFrame();
                break;
            case On::Seconds:
                co_await Seconds(1.0f / 64.0f);
                break;
            case On::Realtime:
                co_await RealtimeSeconds(1.0f / 64.0f);
                break;
            case On::FixedStep:
                co_await FixedStep();
                break;
            case On::EndOfFrame:
                co_await EndOfFrame();
                break;
            case On::Until:
                co_await Until([this] { return armed; });
                break;
            case On::While:
                co_await While([this] { return !armed; });
                break;
            case On::Frames:
                co_await NextFrame();
                co_await NextFrame();
                break;
        }
        Journal::Note(this, tag);
    }
    // Each frame notes its tag, then stops the routine held in *victim (if any).
    Routine Stopper(std::string tag, Coroutine* victim) {
        for (;;) {
            // Waiting first means *victim is not read until the next frame, so a test can fill in
            // the handle after starting this routine. The handle pointed to must outlive the
            // stepping.
            co_await NextFrame();
            Journal::Note(this, tag);
            if (victim != nullptr && *victim) StopCoroutine(*victim);
        }
    }

    bool armed = false;
};

struct WaitOrderCase {
    const char* name;
    std::vector<Waiter::On> started;  // in this order, tagged by their place: "w.0", "w.1", ...
    std::vector<std::string> expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name where it shows
    // the parameter.
    friend void PrintTo(const WaitOrderCase& c, std::ostream* os) { *os << c.name; }
};

class RoutineOrder : public Routines, public ::testing::WithParamInterface<WaitOrderCase> {};

// Within a frame the fixed-step pass comes first, the frame pass (every wait on frames, time or a condition) after
// Update and end-of-frame waits after LateUpdate; within a pass, routines resume in the order they were started.
TEST_P(RoutineOrder, EachPassResumesItsRoutinesInStartOrder) {
    const WaitOrderCase& c = GetParam();
    Waiter* w = Make("w")->AddComponent<Waiter>();
    for (std::size_t i = 0; i < c.started.size(); ++i)
        w->StartCoroutine(w->After(c.started[i], std::to_string(i)));
    // Raised once every routine has been started, so the Until and While waits begin with the flag
    // down and resume in the first frame.
    w->armed = true;
    Step(2, 1.0f / 32.0f);  // one fixed step at least in each frame, and more than the timed waits' 1/64 s
    EXPECT_THAT(journal.Texts(), ::testing::ElementsAreArray(c.expected));
    EXPECT_EQ(world.routineCount(), 0u);
}

using On = Waiter::On;
// In EveryKind, the first frame gives 2 in the fixed step, then 1, 3, 4, 5 and 6 in start order in
// the frame pass, then 0 at its end. Routine 7 needs a second frame and comes last.
INSTANTIATE_TEST_SUITE_P(
    Table, RoutineOrder,
    ::testing::Values(
        WaitOrderCase{"EveryKind",
                      {On::EndOfFrame, On::NextFrame, On::FixedStep, On::Seconds, On::Until, On::While, On::Realtime,
                       On::Frames},
                      {"w.2", "w.1", "w.3", "w.4", "w.5", "w.6", "w.0", "w.7"}},
        WaitOrderCase{"FramePassInterleaved",
                      {On::While, On::Frames, On::Seconds, On::NextFrame, On::Until},
                      {"w.0", "w.2", "w.3", "w.4", "w.1"}},
        WaitOrderCase{"FixedAndEndOfFrameAmongOthers",
                      {On::FixedStep, On::EndOfFrame, On::FixedStep, On::NextFrame, On::EndOfFrame},
                      {"w.0", "w.2", "w.3", "w.1", "w.4"}}),
    [](const auto& info) { return test::TestName(info.param.name); });

TEST_F(Routines, ARoutineStoppedByAnotherInTheSamePassDoesNotResume) {
    Waiter* w = Make("w")->AddComponent<Waiter>();
    // The first stops the second before the second's turn; the third stops the first after the first's turn.
    Coroutine second;
    // The handle is still empty when its address is passed; it is filled on the next line, before
    // any Step reads it.
    Coroutine first = w->StartCoroutine(w->Stopper("first", &second));
    second = w->StartCoroutine(w->Stopper("second", nullptr));
    w->StartCoroutine(w->Stopper("third", &first));
    Step(3);
    // In frame 1 "first" notes and stops "second", then "third" notes and stops "first". Frames 2
    // and 3 have only "third" left.
    EXPECT_THAT(journal.Texts(), ElementsAre("w.first", "w.third", "w.third", "w.third"));
    EXPECT_FALSE(world.RoutineRunning(first.id));
    EXPECT_FALSE(world.RoutineRunning(second.id));
    EXPECT_EQ(world.routineCount(), 1u);
}

}  // namespace
}  // namespace sortie::engine
