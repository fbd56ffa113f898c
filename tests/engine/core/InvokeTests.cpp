#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// ---------------------------------------------------------------- the queue against a plain list

// The cast of a schedule: callers by index, nullptr once destroyed; caller i acts on caller i + 1.
struct Cast {
    std::vector<class Caller*> callers;
};

// Named calls that note themselves (with whether the same name is still pending) and act on the queue.
class Caller : public Component {
public:
    void A() { Fired("A"); }
    void B() { Fired("B"); }
    void C() { Fired("C"); }
    // Cancels itself on its third turn.
    void Self() {
        Fired("Self");
        if (++selfTurns == 3) CancelInvoke("Self");
    }
    void StopA() {
        Fired("StopA");
        if (Caller* o = Other()) o->CancelInvoke("A");
    }
    void StopAll() {
        Fired("StopAll");
        if (Caller* o = Other()) o->CancelInvoke();
    }
    // Schedules from inside a call: one for as soon as possible, one a little later.
    void Spawn() {
        Fired("Spawn");
        Invoke("B", 0.0f);
        Invoke("C", 0.1f);
    }
    void Kill() {
        Fired("Kill");
        if (Caller* o = Other()) {
            cast->callers[Next()] = nullptr;
            Object::DestroyImmediate(o->gameObject());
        }
    }

    Cast* cast = nullptr;
    int index = 0;
    int selfTurns = 0;

private:
    std::size_t Next() const { return (static_cast<std::size_t>(index) + 1) % cast->callers.size(); }
    Caller* Other() const { return cast->callers[Next()]; }
    void Fired(const char* method) { Journal::Note(this, std::string(method) + (IsInvoking(method) ? "+" : "-")); }
};

SORTIE_REGISTER(Caller) {
    c.Method("A", &Caller::A);
    c.Method("B", &Caller::B);
    c.Method("C", &Caller::C);
    c.Method("Self", &Caller::Self);
    c.Method("StopA", &Caller::StopA);
    c.Method("StopAll", &Caller::StopAll);
    c.Method("Spawn", &Caller::Spawn);
    c.Method("Kill", &Caller::Kill);
}

// Pending calls in a plain list: each turn takes the least (due, seq) among those due and not made this frame.
// Cancelled calls leave the list at once.
class ReferenceQueue {
public:
    explicit ReferenceQueue(int callers) : alive_(callers, true), selfTurns_(callers, 0) {}

    void Schedule(int caller, const std::string& method, double now, int frame, float delay, float period,
                  bool repeating) {
        if (!alive_[caller]) return;
        pending_.push_back({now + std::max(0.0f, delay), seq_++, caller, method, period, repeating, frame});
    }
    void Cancel(int caller, const std::string& method) {  // empty: every call of the caller
        std::erase_if(pending_,
                      [&](const Call& c) { return c.caller == caller && (method.empty() || c.method == method); });
    }
    void Destroy(int caller) {
        alive_[caller] = false;
        Cancel(caller, "");
    }
    bool Has(int caller, const std::string& method) const {
        return std::any_of(pending_.begin(), pending_.end(),
                           [&](const Call& c) { return c.caller == caller && (method.empty() || c.method == method); });
    }
    void Pass(double now, int frame) {
        for (;;) {
            auto best = pending_.end();
            for (auto it = pending_.begin(); it != pending_.end(); ++it) {
                if (it->made >= frame || !(it->due <= now + 1e-9)) continue;
                if (best == pending_.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq))
                    best = it;
            }
            if (best == pending_.end()) return;
            const Call call = *best;
            if (!call.repeating) {
                pending_.erase(best);
            } else if (call.period > 1e-5f) {
                best->due += call.period;
            } else {
                best->due = now;
                best->made = frame;
            }
            Act(call, now, frame);
        }
    }
    const std::vector<std::string>& fired() const { return fired_; }

private:
    struct Call {
        double due;
        std::uint64_t seq;
        int caller;
        std::string method;
        float period;
        bool repeating;
        int made;  // the frame it was scheduled in
    };

    void Act(const Call& c, double now, int frame) {
        fired_.push_back("c" + std::to_string(c.caller) + "." + c.method + (Has(c.caller, c.method) ? "+" : "-") +
                         "@" + std::to_string(frame));
        const int other = (c.caller + 1) % static_cast<int>(alive_.size());
        if (c.method == "Self" && ++selfTurns_[c.caller] == 3) Cancel(c.caller, "Self");
        if (c.method == "StopA" && alive_[other]) Cancel(other, "A");
        if (c.method == "StopAll" && alive_[other]) Cancel(other, "");
        if (c.method == "Spawn") {
            Schedule(c.caller, "B", now, frame, 0.0f, 0.0f, false);
            Schedule(c.caller, "C", now, frame, 0.1f, 0.0f, false);
        }
        if (c.method == "Kill" && alive_[other]) Destroy(other);
    }

    std::vector<Call> pending_;
    std::uint64_t seq_ = 0;
    std::vector<bool> alive_;
    std::vector<int> selfTurns_;
    std::vector<std::string> fired_;
};

// Something done between frames: after frame `after` (0: before the first), to caller `caller`.
struct QueueEvent {
    enum Kind { kOnce, kRepeat, kCancel, kDestroy } kind;
    int after;
    int caller;
    const char* method = "";  // kCancel: empty for every call
    float delay = 0.0f;
    float period = 0.0f;
};

struct QueueCase {
    const char* name;
    int callers;
    std::vector<QueueEvent> events;
    float frame;
    int frames;
    friend void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }
};

class InvokeQueue : public NamedCalls, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(InvokeQueue, FiresAsAPlainListWould) {
    const QueueCase& c = GetParam();
    world.SetMaximumDeltaTime(1.0f);
    Cast cast;
    for (int i = 0; i < c.callers; ++i) {
        Caller* k = Make("c" + std::to_string(i))->AddComponent<Caller>();
        k->cast = &cast;
        k->index = i;
        cast.callers.push_back(k);
    }
    ReferenceQueue ref(c.callers);
    auto apply = [&](int after) {
        for (const QueueEvent& e : c.events) {
            if (e.after != after) continue;
            Caller* k = cast.callers[e.caller];
            const double now = world.time();
            const int frame = world.frameCount();
            switch (e.kind) {
                case QueueEvent::kOnce:
                case QueueEvent::kRepeat:
                    if (k == nullptr) break;
                    if (e.kind == QueueEvent::kOnce)
                        k->Invoke(e.method, e.delay);
                    else
                        k->InvokeRepeating(e.method, e.delay, e.period);
                    ref.Schedule(e.caller, e.method, now, frame, e.delay, e.period, e.kind == QueueEvent::kRepeat);
                    break;
                case QueueEvent::kCancel:
                    if (k == nullptr) break;
                    if (*e.method == '\0')
                        k->CancelInvoke();
                    else
                        k->CancelInvoke(e.method);
                    ref.Cancel(e.caller, e.method);
                    break;
                case QueueEvent::kDestroy:
                    if (k == nullptr) break;
                    cast.callers[e.caller] = nullptr;
                    Object::DestroyImmediate(k->gameObject());
                    ref.Destroy(e.caller);
                    break;
            }
        }
    };
    apply(0);
    for (int f = 1; f <= c.frames; ++f) {
        Step(1, c.frame);
        ref.Pass(world.time(), world.frameCount());
        apply(f);
    }
    std::vector<std::string> fired;
    for (const Journal::Entry& e : journal.entries())
        fired.push_back(e.text + "@" + std::to_string(e.frame));
    ASSERT_FALSE(ref.fired().empty());
    EXPECT_THAT(fired, ::testing::ElementsAreArray(ref.fired()));
    // What is still pending, name by name.
    for (int i = 0; i < c.callers; ++i) {
        if (cast.callers[i] == nullptr) continue;
        for (const char* m : {"A", "B", "C", "Self", "StopA", "StopAll", "Spawn", "Kill"})
            EXPECT_EQ(cast.callers[i]->IsInvoking(m), ref.Has(i, m)) << "c" << i << "." << m;
    }
}

// Many calls from a fixed-seed generator: periods from a few values (one not a binary fraction, so that due times
// round), first delays shorter and longer than their period, one-shots among them, and some calls that act.
QueueCase Generated(const char* name, float frame, int frames) {
    QueueCase c{name, 12, {}, frame, frames};
    std::uint32_t state = 12345u;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    const float periods[] = {0.125f, 0.1f, 0.25f, 0.0625f};
    const char* plain[] = {"A", "B", "C", "Self"};
    const char* acting[] = {"StopA", "StopAll", "Spawn", "Kill"};
    for (int i = 0; i < 160; ++i) {
        QueueEvent e{next(5) == 0 ? QueueEvent::kOnce : QueueEvent::kRepeat, static_cast<int>(next(4) * 5),
                     static_cast<int>(next(12))};
        e.method = next(16) == 0 ? acting[next(4)] : plain[next(4)];
        e.period = periods[next(4)];
        e.delay = next(3) == 0 ? static_cast<float>(next(8)) * e.period : static_cast<float>(next(40)) * 0.0125f;
        c.events.push_back(e);
    }
    c.events.push_back({QueueEvent::kCancel, 7, 3, "A"});
    c.events.push_back({QueueEvent::kCancel, 9, 5, ""});
    c.events.push_back({QueueEvent::kDestroy, 11, 8});
    return c;
}

using E = QueueEvent;
constexpr float kQuarter = 0.25f;

INSTANTIATE_TEST_SUITE_P(
    Table, InvokeQueue,
    ::testing::Values(
        // One period, first delays equal (ties by scheduling order), shorter and longer than the period.
        QueueCase{"EqualPeriods",
                  3,
                  {{E::kRepeat, 0, 2, "A", 0.125f, 0.125f},
                   {E::kRepeat, 0, 0, "A", 0.125f, 0.125f},
                   {E::kRepeat, 0, 1, "B", 0.5f, 0.125f},
                   {E::kRepeat, 0, 1, "C", 0.0625f, 0.125f},
                   {E::kRepeat, 0, 0, "B", 0.0f, 0.125f}},
                  kFine, 60},
        QueueCase{"DifferentPeriods",
                  3,
                  {{E::kRepeat, 0, 0, "A", 0.1f, 0.1f},
                   {E::kRepeat, 0, 1, "A", 0.25f, 0.25f},
                   {E::kRepeat, 0, 2, "B", 0.3f, 0.1f},
                   {E::kRepeat, 0, 2, "C", 0.0f, 0.3f},
                   {E::kRepeat, 0, 0, "C", 0.7f, 0.25f}},
                  kFine, 90},
        // A first delay out of its period's order, scheduled after the others have started.
        QueueCase{"LateFirstDelays",
                  2,
                  {{E::kRepeat, 0, 0, "A", 0.0f, 0.125f},
                   {E::kRepeat, 5, 1, "A", 0.0f, 0.125f},
                   {E::kRepeat, 9, 0, "B", 0.5f, 0.125f},
                   {E::kRepeat, 9, 1, "B", 0.01f, 0.125f}},
                  kFine, 70},
        QueueCase{"OneShotsAmongRepeats",
                  3,
                  {{E::kRepeat, 0, 0, "A", 0.0f, 0.1f},
                   {E::kOnce, 0, 1, "B", 0.1f},
                   {E::kOnce, 0, 2, "C", 0.3f},
                   {E::kRepeat, 0, 1, "C", 0.05f, 0.1f},
                   {E::kOnce, 4, 0, "B", 0.2f},
                   {E::kOnce, 4, 2, "A", 0.0f}},
                  kFine, 40},
        QueueCase{"ManyEqualDueTimes",
                  4,
                  {{E::kRepeat, 0, 3, "A", kQuarter, kQuarter},
                   {E::kOnce, 0, 2, "B", kQuarter},
                   {E::kRepeat, 0, 1, "C", 0.0f, kQuarter},
                   {E::kRepeat, 0, 0, "A", kQuarter, 0.125f},
                   {E::kOnce, 0, 0, "C", 0.5f},
                   {E::kRepeat, 0, 2, "A", 0.5f, kQuarter},
                   {E::kRepeat, 0, 1, "B", kQuarter, kQuarter}},
                  0.125f, 12},
        // Cancels between frames, from another's call, and of its own.
        QueueCase{"CancelsFromOutside",
                  2,
                  {{E::kRepeat, 0, 0, "A", 0.0f, 0.125f},
                   {E::kRepeat, 0, 0, "B", 0.0625f, 0.125f},
                   {E::kRepeat, 0, 1, "A", 0.0f, 0.125f},
                   {E::kCancel, 10, 0, "A"},
                   {E::kCancel, 20, 1, ""},
                   {E::kRepeat, 25, 1, "A", 0.0f, 0.125f}},
                  kFine, 40},
        QueueCase{"CancelsFromInside",
                  3,
                  {{E::kRepeat, 0, 1, "A", 0.0f, 0.0625f},
                   {E::kRepeat, 0, 0, "StopA", 0.25f, 0.5f},
                   {E::kRepeat, 0, 2, "Self", 0.0f, 0.125f},
                   {E::kRepeat, 0, 1, "StopAll", 0.5f, 1.0f},
                   {E::kRepeat, 0, 2, "B", 0.0f, 0.0625f},
                   {E::kRepeat, 20, 1, "A", 0.0f, 0.0625f}},
                  kFine, 80},
        QueueCase{"ScheduledFromInside",
                  2,
                  {{E::kRepeat, 0, 0, "Spawn", 0.0f, 0.25f},
                   {E::kRepeat, 0, 1, "A", 0.0f, 0.1f},
                   {E::kOnce, 0, 1, "Spawn", 0.3f}},
                  kFine, 60},
        QueueCase{"DestroyedWithPendingCalls",
                  3,
                  {{E::kRepeat, 0, 1, "A", 0.0f, 0.125f},
                   {E::kOnce, 0, 1, "B", 0.5f},
                   {E::kRepeat, 0, 2, "C", 0.0f, 0.125f},
                   {E::kOnce, 0, 0, "Kill", 0.3f},
                   {E::kDestroy, 30, 2},
                   {E::kRepeat, 0, 0, "A", 0.0f, 0.125f}},
                  kFine, 50},
        // Frames long enough for several turns of one call, with the rest interleaved.
        QueueCase{"LongFrames",
                  3,
                  {{E::kRepeat, 0, 0, "A", 0.0f, 0.0625f},
                   {E::kRepeat, 0, 1, "Self", 0.0f, 0.1f},
                   {E::kRepeat, 0, 2, "Spawn", 0.2f, 0.3f},
                   {E::kRepeat, 0, 1, "B", 0.9f, 0.0625f},
                   {E::kOnce, 0, 2, "StopA", 0.7f},
                   {E::kRepeat, 0, 0, "C", 0.0f, 0.0f}},
                  0.45f, 5},
        Generated("GeneratedFineFrames", 0.02f, 100), Generated("GeneratedLongFrames", 0.37f, 12)),
    [](const auto& info) { return test::TestName(info.param.name); });

}  // namespace
}  // namespace sortie::engine
