#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::EngineTest;
using test::Journal;
using ::testing::ElementsAre;

class Timer : public Component {
public:
    void Update() override {
        if (!invokeFromFirstUpdate || invoked_) return;
        invoked_ = true;
        Invoke("Tick", 0.0f);
        Journal::Note(this, "invoked");
    }
    void Tick() {
        tickTimes.push_back(Time::timeAsDouble());
        Journal::Note(this, "Tick");
    }
    void Boom() { Journal::Note(this, "Boom"); }
    void Burst() {
        Journal::Note(this, std::string("Burst ") + (IsInvoking("Burst") ? "pending" : "idle"));
        if (++bursts == 3) CancelInvoke("Burst");
    }
    void Eject() {
        Journal::Note(this, "Eject");
        Object::DestroyImmediate(gameObject());
    }
    void Aim(float) {}

    int bursts = 0;
    bool invokeFromFirstUpdate = false;
    std::vector<double> tickTimes;

private:
    bool invoked_ = false;
};

SORTIE_REGISTER(Timer) {
    c.Method("Tick", &Timer::Tick);
    c.Method("Boom", &Timer::Boom);
    c.Method("Aim", &Timer::Aim);
    c.Method("Burst", &Timer::Burst);
    c.Method("Eject", &Timer::Eject);
}

class NamedCalls : public EngineTest {
protected:
    Timer* MakeTimer(std::string name = "T") { return Make(std::move(name))->AddComponent<Timer>(); }
    // Runs frames until at least seconds of scaled time have passed since the call.
    void RunFor(double seconds, float frame = kFrame) {
        const double end = world.time() + seconds;
        while (world.time() < end)
            Step(1, frame);
    }
};

TEST_F(NamedCalls, SeveralPendingCallsOfOneNameAllFire) {
    Timer* t = MakeTimer();
    t->Invoke("Tick", 0.1f);
    t->Invoke("Tick", 0.1f);
    t->Invoke("Tick", 0.1f);
    t->Invoke("Tick", 0.2f);
    RunFor(0.15);
    EXPECT_EQ(t->tickTimes.size(), 3u);
    RunFor(0.1);
    EXPECT_EQ(t->tickTimes.size(), 4u);
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(NamedCalls, DelayZeroFiresOnTheNextFrameNotThisOne) {
    Timer* t = MakeTimer();
    t->invokeFromFirstUpdate = true;
    Step(3);
    EXPECT_THAT(journal.Texts(), ElementsAre("T.invoked", "T.Tick"));
    EXPECT_EQ(journal.FrameOf("T.invoked"), 1);
    EXPECT_EQ(journal.FrameOf("T.Tick"), 2);

    // Made between frames it fires in the very next one.
    t->Invoke("Boom", 0.0f);
    Step();
    EXPECT_EQ(journal.FrameOf("T.Boom"), 4);
}

TEST_F(NamedCalls, DelaysRunOnScaledTime) {
    Timer* t = MakeTimer();
    world.SetTimeScale(0.5f);
    t->Invoke("Tick", 1.0f);
    while (t->tickTimes.empty() && world.unscaledTime() < 5.0)
        Step();
    EXPECT_NEAR(world.unscaledTime(), 2.0, kFrame + 1e-6);
}

struct RepeatCase {
    float first;
    float period;
    float frame;
    int frames;
};

class RepeatingCalls : public NamedCalls, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatingCalls, CarryTheirOvershootSoTheyDoNotDrift) {
    const RepeatCase& c = GetParam();
    Timer* t = MakeTimer();
    t->InvokeRepeating("Tick", c.first, c.period);
    Step(c.frames, c.frame);

    // Call k is due at first + k * period and fires in the first frame that reaches it.
    const double elapsed = world.time();
    const int expected = static_cast<int>(std::floor((elapsed - c.first) / c.period)) + 1;
    ASSERT_EQ(static_cast<int>(t->tickTimes.size()), expected);
    for (int k = 0; k < expected; ++k) {
        const double due = c.first + k * static_cast<double>(c.period);
        EXPECT_GE(t->tickTimes[k], due - 1e-5) << "call " << k;
        EXPECT_LT(t->tickTimes[k], due + c.frame + 1e-5) << "call " << k;
    }
    EXPECT_TRUE(t->IsInvoking("Tick"));
}

INSTANTIATE_TEST_SUITE_P(Table, RepeatingCalls,
                         ::testing::Values(RepeatCase{0.1f, 0.05f, 1.0f / 45.0f, 100},
                                           RepeatCase{0.25f, 0.3f, 1.0f / 7.0f, 20},
                                           RepeatCase{0.0f, 0.03f, 1.0f / 61.0f, 173},
                                           // A period shorter than a frame catches up within the frame.
                                           RepeatCase{0.0f, 0.01f, 1.0f / 30.0f, 44}));

TEST_F(NamedCalls, SurviveDisablingTheComponentAndDeactivatingTheObject) {
    Timer* t = MakeTimer();
    t->Invoke("Tick", 0.1f);
    t->InvokeRepeating("Boom", 0.05f, 0.05f);
    t->SetEnabled(false);
    t->gameObject()->SetActive(false);
    RunFor(0.21);
    EXPECT_EQ(journal.Count("T.Tick"), 1);
    EXPECT_EQ(journal.Count("T.Boom"), 4);
    EXPECT_TRUE(t->IsInvoking("Boom"));
}

TEST_F(NamedCalls, DieWithTheObjectOrTheComponent) {
    Timer* t = MakeTimer("Gone");
    t->Invoke("Tick", 0.1f);
    t->InvokeRepeating("Boom", 0.05f, 0.05f);
    Timer* u = MakeTimer("Stripped");
    u->Invoke("Tick", 0.1f);
    Object::Destroy(t->gameObject());
    Object::Destroy(u);
    RunFor(0.3);
    EXPECT_EQ(journal.Count("Gone.Tick"), 0);
    EXPECT_EQ(journal.Count("Gone.Boom"), 0);
    EXPECT_EQ(journal.Count("Stripped.Tick"), 0);
    EXPECT_NE(world.Find("Stripped"), nullptr);
}

TEST_F(NamedCalls, IsInvokingAndCancelInvoke) {
    Timer* t = MakeTimer();
    EXPECT_FALSE(t->IsInvoking());
    t->Invoke("Tick", 0.1f);
    t->Invoke("Tick", 0.1f);
    t->InvokeRepeating("Boom", 0.1f, 0.1f);
    EXPECT_TRUE(t->IsInvoking());
    EXPECT_TRUE(t->IsInvoking("Tick"));
    EXPECT_FALSE(t->IsInvoking("Aim"));

    t->CancelInvoke("Tick");  // both pending calls of the name
    EXPECT_FALSE(t->IsInvoking("Tick"));
    EXPECT_TRUE(t->IsInvoking("Boom"));
    RunFor(0.15);
    EXPECT_EQ(journal.Count("T.Tick"), 0);
    EXPECT_EQ(journal.Count("T.Boom"), 1);

    t->CancelInvoke();
    EXPECT_FALSE(t->IsInvoking());
    RunFor(0.3);
    EXPECT_EQ(journal.Count("T.Boom"), 1);

    // A one-shot call is no longer pending once it has fired.
    t->Invoke("Tick", 0.0f);
    Step();
    EXPECT_EQ(journal.Count("T.Tick"), 1);
    EXPECT_FALSE(t->IsInvoking("Tick"));
}

TEST_F(NamedCalls, ARepeatingCallCanCancelItselfEvenWhileCatchingUp) {
    Timer* t = MakeTimer();
    t->InvokeRepeating("Burst", 0.0f, 0.001f);  // dozens are due in the first frame
    Step(3);
    EXPECT_THAT(journal.Texts(), ElementsAre("T.Burst pending", "T.Burst pending", "T.Burst pending"));
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(NamedCalls, ACallThatDestroysItsObjectEndsItsOtherCalls) {
    Timer* t = MakeTimer();
    t->InvokeRepeating("Eject", 0.0f, 0.001f);
    t->Invoke("Tick", 0.05f);
    RunFor(0.1);
    EXPECT_THAT(journal.Texts(), ElementsAre("T.Eject"));
    EXPECT_EQ(world.objectCount(), 0u);
}

// Another type with handlers of the same names: "Tick" with and without an argument.
class Pinger : public Component {
public:
    void Tick() { Journal::Note(this, "Pinger.Tick"); }
    void TickWith(int) { Journal::Note(this, "Pinger.Tick(int)"); }
};

SORTIE_REGISTER(Pinger) {
    c.Method("Tick", &Pinger::TickWith);
    c.Method("Tick", &Pinger::Tick);
}

// Each pending call reaches its own component's handler of that name, the one that takes no argument, every time.
TEST_F(NamedCalls, EachCallReachesItsOwnTypesHandler) {
    Timer* t = MakeTimer("T");
    Pinger* b = Make("B")->AddComponent<Pinger>();
    t->InvokeRepeating("Tick", 0.05f, 0.1f);
    b->InvokeRepeating("Tick", 0.1f, 0.1f);
    RunFor(0.32);
    EXPECT_THAT(journal.Texts(),
                ElementsAre("T.Tick", "B.Pinger.Tick", "T.Tick", "B.Pinger.Tick", "T.Tick", "B.Pinger.Tick"));
    EXPECT_EQ(t->tickTimes.size(), 3u);
}

class UncallableName : public NamedCalls, public ::testing::WithParamInterface<const char*> {};

TEST_P(UncallableName, LogsAnErrorAndSchedulesNothing) {
    Timer* t = MakeTimer();
    t->Invoke(GetParam(), 0.1f);
    t->InvokeRepeating(GetParam(), 0.1f, 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error, GetParam()), 2) << log.Dump();
    EXPECT_FALSE(t->IsInvoking());
    RunFor(0.5);
    EXPECT_EQ(world.pendingInvokeCount(), 0u);
}

// A method that needs an argument cannot be called by name.
INSTANTIATE_TEST_SUITE_P(Table, UncallableName, ::testing::Values("NoSuchMethod", "Aim"));

}  // namespace
}  // namespace sortie::engine
