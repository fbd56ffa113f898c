#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestName.h"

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

// Calls named A to D that only note themselves, and some that act on another component.
class Relay : public Component {
public:
    void A() { Journal::Note(this, "A"); }
    void B() { Journal::Note(this, "B"); }
    void C() { Journal::Note(this, "C"); }
    void D() { Journal::Note(this, "D"); }
    // Schedules A and B for as soon as possible, from inside a call.
    void Chain() {
        Journal::Note(this, "Chain");
        Invoke("A", 0.0f);
        Invoke("B", 0.0f);
    }
    void StopOther() {
        Journal::Note(this, "StopOther");
        other->CancelInvoke("A");
    }
    void KillOther() {
        Journal::Note(this, "KillOther");
        Object::DestroyImmediate(other->gameObject());
    }

    Relay* other = nullptr;
};

SORTIE_REGISTER(Relay) {
    c.Method("A", &Relay::A);
    c.Method("B", &Relay::B);
    c.Method("C", &Relay::C);
    c.Method("D", &Relay::D);
    c.Method("Chain", &Relay::Chain);
    c.Method("StopOther", &Relay::StopOther);
    c.Method("KillOther", &Relay::KillOther);
}

// One named call made before the first frame, in table order: a one-shot when period < 0.
struct Scheduled {
    int relay;
    const char* method;
    float delay;
    float period;
};

struct OrderCase {
    const char* name;
    std::vector<Scheduled> calls;
    float frame;  // binary fractions, so that due times meet frame times exactly
    int frames;
    std::vector<std::string> expected;
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class InvokeOrder : public NamedCalls, public ::testing::WithParamInterface<OrderCase> {
protected:
    // Relays r0, r1, ... each pointing at the next one (the last at the first).
    std::vector<Relay*> MakeRelays(int count) {
        std::vector<Relay*> relays;
        for (int i = 0; i < count; ++i)
            relays.push_back(Make("r" + std::to_string(i))->AddComponent<Relay>());
        for (int i = 0; i < count; ++i)
            relays[i]->other = relays[(i + 1) % count];
        return relays;
    }
};

TEST_P(InvokeOrder, FollowsDueTimeThenSchedulingOrder) {
    const OrderCase& c = GetParam();
    world.SetMaximumDeltaTime(1.0f);  // a long frame catches up on every call due within it
    std::vector<Relay*> relays = MakeRelays(4);
    for (const Scheduled& s : c.calls) {
        if (s.period < 0.0f)
            relays[s.relay]->Invoke(s.method, s.delay);
        else
            relays[s.relay]->InvokeRepeating(s.method, s.delay, s.period);
    }
    Step(c.frames, c.frame);
    EXPECT_THAT(journal.Texts(), ::testing::ElementsAreArray(c.expected));
}

constexpr float kOnce = -1.0f;
constexpr float kFine = 1.0f / 64.0f;

INSTANTIATE_TEST_SUITE_P(
    Table, InvokeOrder,
    ::testing::Values(
        // Equal due times: the earlier scheduled fires first, whatever the objects' creation order.
        OrderCase{"TiesByScheduling",
                  {{3, "A", 0.25f, kOnce}, {1, "B", 0.25f, kOnce}, {0, "C", 0.25f, kOnce}, {2, "D", 0.25f, kOnce},
                   {1, "A", 0.25f, kOnce}, {0, "A", 0.125f, kOnce}},
                  kFine, 20, {"r0.A", "r3.A", "r1.B", "r0.C", "r2.D", "r1.A"}},
        // A repeating call keeps its place among calls that fall due with it later.
        OrderCase{"RepeatingKeepsItsPlaceFineFrames",
                  {{0, "A", 0.25f, 0.25f}, {1, "B", 0.5f, kOnce}, {2, "C", 0.25f, kOnce}},
                  kFine, 36, {"r0.A", "r2.C", "r0.A", "r1.B"}},
        OrderCase{"RepeatingKeepsItsPlaceOneFrame",
                  {{0, "A", 0.25f, 0.25f}, {1, "B", 0.5f, kOnce}, {2, "C", 0.25f, kOnce}},
                  0.5f, 1, {"r0.A", "r2.C", "r0.A", "r1.B"}},
        // Catching up inside one frame, a repeating call lets a one-shot due between its turns through in time.
        OrderCase{"CatchUpInterleaves",
                  {{0, "A", 0.0f, 0.125f}, {1, "B", 0.25f, kOnce}, {2, "C", 0.375f, kOnce}},
                  0.5f, 1, {"r0.A", "r0.A", "r0.A", "r1.B", "r0.A", "r2.C", "r0.A"}},
        // Cancelled from another's call: after its own turn when it was scheduled first, before it otherwise.
        OrderCase{"CancelledByAnotherAfterItsTurn",
                  {{1, "A", 0.125f, 0.125f}, {0, "StopOther", 0.25f, kOnce}},
                  kFine, 64, {"r1.A", "r1.A", "r0.StopOther"}},
        OrderCase{"CancelledByAnotherBeforeItsTurn",
                  {{0, "StopOther", 0.25f, kOnce}, {1, "A", 0.125f, 0.125f}},
                  kFine, 64, {"r1.A", "r0.StopOther"}},
        OrderCase{"CancelledByAnotherInOneFrame",
                  {{0, "StopOther", 0.25f, kOnce}, {1, "A", 0.0f, 0.0625f}, {2, "B", 0.5f, kOnce}},
                  1.0f, 1, {"r1.A", "r1.A", "r1.A", "r1.A", "r0.StopOther", "r2.B"}},
        // Made from inside a call with no delay: the next frame, in the order made, before later calls.
        OrderCase{"MadeInsideACallWaitForTheNextFrame",
                  {{0, "Chain", 0.25f, kOnce}, {1, "C", 0.25f + kFine, kOnce}, {2, "D", 0.25f, kOnce}},
                  kFine, 20, {"r0.Chain", "r2.D", "r0.A", "r0.B", "r1.C"}},
        // A call that destroys another object takes that object's pending calls, due or not, with it.
        OrderCase{"OwnerDestroyedByAnotherCall",
                  {{0, "KillOther", 0.25f, kOnce}, {1, "A", 0.25f, kOnce}, {1, "B", 0.5f, 0.1f}, {2, "C", 0.25f, kOnce}},
                  kFine, 48, {"r0.KillOther", "r2.C"}},
        OrderCase{"OwnerDestroyedByAnotherCallInOneFrame",
                  {{0, "KillOther", 0.25f, kOnce}, {1, "A", 0.25f, kOnce}, {1, "B", 0.0f, 0.1f}, {2, "C", 0.25f, kOnce}},
                  1.0f, 1, {"r1.B", "r1.B", "r1.B", "r0.KillOther", "r2.C"}}),
    [](const auto& info) { return test::TestName(info.param.name); });

TEST_F(NamedCalls, ARepeatingCallWithNoPeriodFiresOnceAFrame) {
    Relay* a = Make("a")->AddComponent<Relay>();
    Relay* b = Make("b")->AddComponent<Relay>();
    a->InvokeRepeating("A", 0.0f, 0.0f);
    b->InvokeRepeating("B", kFine, kFine);
    Step(3, kFine);
    EXPECT_THAT(journal.Texts(), ElementsAre("a.A", "b.B", "a.A", "b.B", "a.A", "b.B"));
    EXPECT_EQ(world.pendingInvokeCount(), 2u);
}

}  // namespace
}  // namespace sortie::engine
