#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Register.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::EngineTest;
using test::Journal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct RadarLaunch {
    int track = 0;
};
struct HeatLaunch {
    float seekerRange = 0.0f;
};

std::string Text(const char* what, float v) {
    std::ostringstream out;
    out << what << "(" << v << ")";
    return out.str();
}

class Listener : public Component {
public:
    void Hit() { Journal::Note(this, "Hit"); }
    void Damage(float amount) { Journal::Note(this, Text("Damage", amount)); }
    void Count(int n) { Journal::Note(this, "Count(" + std::to_string(n) + ")"); }
    void Explode() { Journal::Note(this, "Explode"); }
    Routine Countdown(int from) {
        for (int i = from; i > 0; --i) {
            Journal::Note(this, "tick " + std::to_string(i));
            co_await NextFrame();
        }
        Journal::Note(this, "liftoff");
    }
};

// Takes references and text.
class Tracker : public Component {
public:
    void Target(GameObject* go) { Journal::Note(this, std::string("Target ") + (go ? go->name : "null")); }
    void Lock(Listener* l) { Journal::Note(this, std::string("Lock ") + (l ? l->name() : "null")); }
    void Say(const std::string& text) { Journal::Note(this, "Say " + text); }
    void Whisper(std::string_view text) { Journal::Note(this, "Whisper " + std::string(text)); }
    void Aim(const Vector3& v) { Journal::Note(this, Text("Aim", v.x + v.y + v.z)); }
};

// Removes itself, or its neighbour, while the message is being delivered.
class Remover : public Component {
public:
    void Hit() {
        Journal::Note(this, "Remover.Hit");
        Object::DestroyImmediate(victim ? victim : this);
    }
    Component* victim = nullptr;
};

// Finds the handlers of its base.
class LoudListener : public Listener {
public:
    void Shout() { Journal::Note(this, "Shout"); }
};

class RadarSeeker : public Component {
public:
    void MissileLaunch(const RadarLaunch& l) { Journal::Note(this, "radar track " + std::to_string(l.track)); }
};

class HeatSeeker : public Component {
public:
    void MissileLaunch(const HeatLaunch& l) { Journal::Note(this, Text("heat range", l.seekerRange)); }
};

class Faulty : public Component {
public:
    void Explode() { throw std::runtime_error("fuse blown"); }
};

// Sends one message to its own object from its first Update.
class Sender : public Component {
public:
    void Update() override {
        if (sent_) return;
        sent_ = true;
        SendMessage("Explode");
        Journal::Note(this, "sent");
    }

private:
    bool sent_ = false;
};

// Adds a listener to its own object when hit.
class Recruiter : public Component {
public:
    void Hit() {
        Journal::Note(this, "Recruiter.Hit");
        gameObject()->AddComponent<Listener>();
    }
};

// On Hit moves a sibling under its own object and broadcasts to another tree.
class Rearranger : public Component {
public:
    void Hit() {
        Journal::Note(this, "Rearranger.Hit");
        if (moved) moved->SetParent(transform());
        if (elsewhere) elsewhere->BroadcastMessage("Explode");
    }
    Transform* moved = nullptr;
    GameObject* elsewhere = nullptr;
};

// Registered only once a test has sent it a message.
class LateComer : public Component {
public:
    void Arrive() { Journal::Note(this, "Arrive"); }
};

SORTIE_REGISTER(Recruiter) {
    c.Method("Hit", &Recruiter::Hit);
}
SORTIE_REGISTER(Rearranger) {
    c.Method("Hit", &Rearranger::Hit);
}
SORTIE_REGISTER(Listener) {
    c.Method("Hit", &Listener::Hit);
    c.Method("Damage", &Listener::Damage);
    c.Method("Count", &Listener::Count);
    c.Method("Explode", &Listener::Explode);
    c.Method("Countdown", &Listener::Countdown);
}
SORTIE_REGISTER(LoudListener) {
    c.Base<Listener>();
    c.Method("Shout", &LoudListener::Shout);
}
SORTIE_REGISTER(RadarSeeker) {
    c.Method("MissileLaunch", &RadarSeeker::MissileLaunch);
}
SORTIE_REGISTER(HeatSeeker) {
    c.Method("MissileLaunch", &HeatSeeker::MissileLaunch);
}
SORTIE_REGISTER(Tracker) {
    c.Method("Target", &Tracker::Target);
    c.Method("Lock", &Tracker::Lock);
    c.Method("Say", &Tracker::Say);
    c.Method("Whisper", &Tracker::Whisper);
    c.Method("Aim", &Tracker::Aim);
}
SORTIE_REGISTER(Remover) {
    c.Method("Hit", &Remover::Hit);
}
SORTIE_REGISTER(Faulty) {
    c.Method("Explode", &Faulty::Explode);
}

class Messages : public EngineTest {
protected:
    GameObject* MakeListener(std::string name, GameObject* parent = nullptr, bool active = true) {
        GameObject* go = Make(std::move(name), parent, active);
        go->AddComponent<Listener>();
        return go;
    }
};

TEST_F(Messages, BroadcastReachesTheObjectThenDescendantsDepthFirst) {
    GameObject* root = MakeListener("Root");
    GameObject* a = MakeListener("A", root);
    MakeListener("A1", a);
    MakeListener("A2", a);
    GameObject* b = MakeListener("B", root);
    MakeListener("B1", b);

    root->BroadcastMessage("Hit");
    EXPECT_THAT(journal.Texts(), ElementsAre("Root.Hit", "A.Hit", "A1.Hit", "A2.Hit", "B.Hit", "B1.Hit"));

    journal.Clear();
    a->BroadcastMessage("Hit");
    EXPECT_THAT(journal.Texts(), ElementsAre("A.Hit", "A1.Hit", "A2.Hit"));
}

TEST_F(Messages, SendMessageUpwardsReachesTheObjectThenEachAncestor) {
    GameObject* root = MakeListener("Root");
    GameObject* a = MakeListener("A", root);
    GameObject* a1 = MakeListener("A1", a);
    MakeListener("Sibling", a);

    a1->SendMessageUpwards("Hit");
    EXPECT_THAT(journal.Texts(), ElementsAre("A1.Hit", "A.Hit", "Root.Hit"));

    journal.Clear();
    a->SendMessage("Hit");
    EXPECT_THAT(journal.Texts(), ElementsAre("A.Hit"));
}

TEST_F(Messages, DisabledComponentsReceiveInactiveObjectsDoNot) {
    GameObject* root = MakeListener("Root");
    GameObject* off = MakeListener("Off", root, false);
    MakeListener("UnderOff", off);
    GameObject* on = MakeListener("On", root);
    on->GetComponent<Listener>()->SetEnabled(false);

    root->BroadcastMessage("Hit");
    EXPECT_THAT(journal.Texts(), ElementsAre("Root.Hit", "On.Hit"));

    journal.Clear();
    off->SendMessage("Hit");
    world.Find("Root/On")->SendMessageUpwards("Hit");
    EXPECT_THAT(journal.Texts(), ElementsAre("On.Hit", "Root.Hit"));
}

TEST_F(Messages, HandlerIsChosenByTheArgumentType) {
    GameObject* missile = Make("Missile");
    missile->AddComponent<RadarSeeker>();
    missile->AddComponent<HeatSeeker>();

    missile->SendMessage("MissileLaunch", Value::Record(RadarLaunch{7}));
    missile->SendMessage("MissileLaunch", Value::Record(HeatLaunch{2.5f}));
    EXPECT_THAT(journal.Texts(), ElementsAre("Missile.radar track 7", "Missile.heat range(2.5)"));

    // Neither fits: with a receiver required that is one error line.
    missile->SendMessage("MissileLaunch", Value(3), SendMessageOptions::RequireReceiver);
    EXPECT_EQ(journal.Texts().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
}

TEST_F(Messages, HandlersOfABaseTypeAreFound) {
    GameObject* go = Make("Loud");
    go->AddComponent<LoudListener>();
    go->SendMessage("Hit");
    go->SendMessage("Shout");
    EXPECT_THAT(journal.Texts(), ElementsAre("Loud.Hit", "Loud.Shout"));
}

struct ArgumentCase {
    const char* message;
    Value arg;
    const char* received;  // empty: the handler does not fit
};

class MessageArguments : public Messages, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(MessageArguments, NumbersConvertOtherTypesAreSkipped) {
    const ArgumentCase& c = GetParam();
    GameObject* go = MakeListener("L");
    go->SendMessage(c.message, c.arg);
    if (c.received[0] == '\0') {
        EXPECT_THAT(journal.Texts(), IsEmpty());
    } else {
        EXPECT_THAT(journal.Texts(), ElementsAre(std::string("L.") + c.received));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageArguments,
    ::testing::Values(ArgumentCase{"Damage", Value(3), "Damage(3)"}, ArgumentCase{"Damage", Value(2.5f), "Damage(2.5)"},
                      ArgumentCase{"Damage", Value(0.25), "Damage(0.25)"}, ArgumentCase{"Count", Value(4), "Count(4)"},
                      ArgumentCase{"Count", Value(2.0f), "Count(2)"}, ArgumentCase{"Damage", Value("heavy"), ""},
                      ArgumentCase{"Count", Value(Vector3(1, 2, 3)), ""}, ArgumentCase{"Damage", Value(true), ""},
                      // A handler without a parameter takes any argument.
                      ArgumentCase{"Hit", Value(12), "Hit"}));

struct SendCase {
    const char* kind;
    int (GameObject::*send)(std::string_view, const Value&, SendMessageOptions);
};

class RequiredReceiver : public Messages, public ::testing::WithParamInterface<SendCase> {};

TEST_P(RequiredReceiver, NoHandlerLogsExactlyOneErrorLine) {
    GameObject* parent = MakeListener("Parent");
    GameObject* go = MakeListener("Child", parent);
    (go->*GetParam().send)("NobodyHandlesThis", Value(), SendMessageOptions::RequireReceiver);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, "NobodyHandlesThis"), 1) << log.Dump();

    log.Clear();
    (go->*GetParam().send)("NobodyHandlesThis", Value(), SendMessageOptions::DontRequireReceiver);
    (go->*GetParam().send)("Hit", Value(), SendMessageOptions::RequireReceiver);
    EXPECT_EQ(log.lines().size(), 0u) << log.Dump();
    EXPECT_EQ(journal.Count("Child.Hit"), 1);
}

// The count a send returns is the number of handlers that took the message on the objects it reached, so a sender
// can tell a missing receiver without a log line.
TEST_F(Messages, ASendCountsTheHandlersThatTookIt) {
    GameObject* root = MakeListener("Root");
    GameObject* mid = MakeListener("Mid", root);
    GameObject* leaf = MakeListener("Leaf", mid);
    Make("Bystander", mid);
    EXPECT_EQ(mid->SendMessage("Hit"), 1);
    EXPECT_EQ(mid->BroadcastMessage("Hit"), 2);     // Mid and Leaf
    EXPECT_EQ(leaf->SendMessageUpwards("Hit"), 3);  // Leaf, Mid and Root
    EXPECT_EQ(mid->BroadcastMessage("NobodyHandlesThis"), 0);
    EXPECT_EQ(mid->BroadcastMessage("Count", Value("three")), 0);  // a handler whose parameter does not fit
    leaf->SetActive(false);
    EXPECT_EQ(mid->BroadcastMessage("Hit"), 1);
    EXPECT_EQ(leaf->GetComponent<Listener>()->SendMessage("Hit"), 0);
    EXPECT_EQ(log.lines().size(), 0u) << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(Table, RequiredReceiver,
                         ::testing::Values(SendCase{"SendMessage", &GameObject::SendMessage},
                                           SendCase{"BroadcastMessage", &GameObject::BroadcastMessage},
                                           SendCase{"SendMessageUpwards", &GameObject::SendMessageUpwards}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(Messages, ReferencesAndTextArriveAsTheirTypes) {
    GameObject* go = Make("Radar");
    go->AddComponent<Tracker>();
    GameObject* bandit = MakeListener("Bandit");
    test::Probe* probe = MakeProbe("Probe");
    go->SendMessage("Target", Value(bandit));
    go->SendMessage("Lock", Value(bandit->GetComponent<Listener>()));
    go->SendMessage("Lock", Value(probe));    // not a Listener: skipped
    go->SendMessage("Target", Value(probe));  // a component is not an object: skipped
    go->SendMessage("Say", Value("fox three"));
    go->SendMessage("Whisper", Value(std::string("bingo")));
    go->SendMessage("Aim", Value(Vector3(1, 2, 3)));
    EXPECT_THAT(journal.Of("Radar"), ElementsAre("Radar.Target Bandit", "Radar.Lock Bandit", "Radar.Say fox three",
                                                 "Radar.Whisper bingo", "Radar.Aim(6)"));

    // A reference to an object that is gone arrives as null.
    Value gone(bandit);
    Object::DestroyImmediate(bandit);
    journal.Clear();
    go->SendMessage("Target", gone);
    EXPECT_THAT(journal.Texts(), ElementsAre("Radar.Target null"));
}

TEST_F(Messages, AHandlerRemovingAComponentDoesNotCostTheOthersTheMessage) {
    GameObject* self = Make("Self");
    self->AddComponent<Remover>();
    self->AddComponent<Listener>();
    self->SendMessage("Hit");
    EXPECT_THAT(journal.Texts(), ElementsAre("Self.Remover.Hit", "Self.Hit"));

    journal.Clear();
    GameObject* other = Make("Other");
    Remover* remover = other->AddComponent<Remover>();
    remover->victim = other->AddComponent<Listener>();
    other->AddComponent<Listener>();
    other->SendMessage("Hit");
    EXPECT_THAT(journal.Texts(), ElementsAre("Other.Remover.Hit", "Other.Hit"));
    Step();
}

TEST_F(Messages, HandlerReturningARoutineStartsIt) {
    GameObject* go = MakeListener("Pad");
    go->SendMessage("Countdown", Value(2));
    EXPECT_THAT(journal.Texts(), ElementsAre("Pad.tick 2"));
    EXPECT_EQ(world.routineCount(), 1u);
    Step();
    Step();
    EXPECT_THAT(journal.Texts(), ElementsAre("Pad.tick 2", "Pad.tick 1", "Pad.liftoff"));
    EXPECT_EQ(journal.FrameOf("Pad.liftoff"), 2);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Messages, ThrowingHandlerIsLoggedAndTheFrameGoesOn) {
    GameObject* go = Make("Bomb");
    go->AddComponent<Sender>();
    go->AddComponent<Faulty>();
    go->AddComponent<Listener>();
    test::Probe* after = MakeProbe("After");
    Step();

    ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("Faulty")) << log.Dump();
    EXPECT_TRUE(log.Contains("Explode")) << log.Dump();
    EXPECT_TRUE(log.Contains("fuse blown")) << log.Dump();
    // The other handler on the object still got the message, the sender carried on, the frame finished.
    EXPECT_EQ(journal.Count("Bomb.Explode"), 1);
    EXPECT_EQ(journal.Count("Bomb.sent"), 1);
    EXPECT_EQ(journal.Count("After.LateUpdate"), 1);
    EXPECT_TRUE(after->gameObject()->activeInHierarchy());
}

// Receivers are taken before the first hears the message, however many there are: one added meanwhile waits for
// the next message, one removed meanwhile hears nothing.
TEST_F(Messages, ManyReceiversAreTakenBeforeTheFirstHears) {
    GameObject* crowd = Make("Crowd");
    crowd->AddComponent<Recruiter>();
    Remover* remover = crowd->AddComponent<Remover>();
    for (int i = 0; i < 11; ++i)
        crowd->AddComponent<Listener>();
    remover->victim = crowd->AddComponent<Listener>();
    EXPECT_EQ(crowd->SendMessage("Hit"), 13);  // the recruiter, the remover, 11 listeners; the victim is gone
    EXPECT_EQ(journal.Count("Crowd.Hit"), 11);
    journal.Clear();
    remover->victim = nullptr;
    // This time the recruit of the first send hears it too, and the remover takes itself away.
    EXPECT_EQ(crowd->SendMessage("Hit"), 14);
    EXPECT_EQ(journal.Count("Crowd.Hit"), 12);
    Step();
}

// A broadcast visits the children an object had when it heard the message, even when a handler moves them or
// broadcasts into another tree meanwhile.
TEST_F(Messages, BroadcastWalksTheChildrenAsTheyWereWhenTheParentHeard) {
    GameObject* root = MakeListener("Root");
    GameObject* a = Make("A", root);
    auto* rearranger = a->AddComponent<Rearranger>();
    MakeListener("A1", a);
    GameObject* b = MakeListener("B", root);
    GameObject* c = MakeListener("C", root);
    GameObject* other = MakeListener("Other");
    MakeListener("Other1", other);
    rearranger->moved = c->transform();
    rearranger->elsewhere = other;

    EXPECT_EQ(root->BroadcastMessage("Hit"), 6);
    // C moved under A before A's children were taken, so it hears there and again as Root's third child.
    EXPECT_THAT(journal.Texts(), ElementsAre("Root.Hit", "A.Rearranger.Hit", "Other.Explode", "Other1.Explode",
                                             "A1.Hit", "C.Hit", "B.Hit", "C.Hit"));
    EXPECT_EQ(b->transform()->parent(), root->transform());
}

// A type's handlers are looked up once and remembered; registering the type later, or another message whose
// number falls on the same remembered slot, must not leave a stale answer.
TEST_F(Messages, HandlerLookUpFollowsLaterRegistrationAndTellsMessagesApart) {
    GameObject* go = Make("Late");
    go->AddComponent<LateComer>();
    EXPECT_EQ(go->SendMessage("Arrive"), 0);
    ClassBuilder<LateComer>::Register("MessageTestsLateComer",
                                      [](ClassBuilder<LateComer>& c) { c.Method("Arrive", &LateComer::Arrive); });
    EXPECT_EQ(go->SendMessage("Arrive"), 1);
    EXPECT_THAT(journal.Texts(), ElementsAre("Late.Arrive"));

    // A fresh message name whose number differs from "Hit" by a multiple of 64.
    GameObject* listener = MakeListener("Ear");
    std::string alias;
    for (int i = 0; alias.empty() && i < 100000; ++i) {
        const std::string name = "MessageTestsAlias" + std::to_string(i);
        if ((MessageId(name) - MessageId("Hit")) % 64 == 0) alias = name;
    }
    ASSERT_FALSE(alias.empty());
    journal.Clear();
    EXPECT_EQ(listener->SendMessage(alias, {}, SendMessageOptions::RequireReceiver), 0);
    EXPECT_THAT(journal.Texts(), IsEmpty());
    EXPECT_TRUE(log.Contains("SendMessage " + alias + " has no receiver!")) << log.Dump();
    EXPECT_EQ(listener->SendMessage("Hit"), 1);
}

}  // namespace
}  // namespace sortie::engine
