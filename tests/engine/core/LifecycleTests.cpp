#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::EngineTest;
using test::Journal;
using test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Destroys its own object in its first Update and checks, in the same frame, that the object still answers.
class SelfDestruct : public Component {
public:
    void Update() override {
        if (fired_) return;
        fired_ = true;
        Object::Destroy(gameObject());
        bool stillThere = gameObject()->GetComponent<Probe>() != nullptr && gameObject()->activeInHierarchy();
        Journal::Note(this, stillThere ? "destroy requested, object still there" : "object gone at once");
    }

private:
    bool fired_ = false;
};

// Destroys a target at once from its Update.
class Axe : public Component {
public:
    void Update() override {
        if (target) Object::DestroyImmediate(target);
        target = nullptr;
    }
    Object* target = nullptr;
};

// Looks for another object by name in Awake.
class Finder : public Component {
public:
    void Awake() override { Journal::Note(this, (GameObject::Find(lookFor) ? "found " : "missing ") + lookFor); }
    std::string lookFor;
};

// Builds a fixed set of objects into whatever scene the world loads.
class ProbeSceneLoader : public SceneLoader {
public:
    bool Prepare(World&, std::string_view name) override { return name != "Missing"; }
    void Build(World& world, Scene& scene) override {
        world.CreateGameObject(scene.name() + "Object")->AddComponent<Probe>();
    }
};

// A system that writes each hook it hears as "frame hook name" and may add another system from one of them.
struct SystemLog {
    std::vector<std::string> lines;
};
template <int N>
class LoggingSystem : public WorldSystem {
public:
    LoggingSystem(World& world, SystemLog& log, int order, std::string name)
        : world_(world), log_(log), order_(order), name_(std::move(name)) {}
    int order() const override { return order_; }
    void FixedStep(float) override { Hear("FixedStep"); }
    void BeforeLateUpdate(float) override { Hear("BeforeLateUpdate"); }
    void FrameEnd() override { Hear("FrameEnd"); }
    std::string addIn;  // the hook that calls `add`, once
    std::function<void()> add;

private:
    void Hear(const char* hook) {
        log_.lines.push_back(std::to_string(world_.frameCount()) + " " + hook + " " + name_);
        if (add && addIn == hook) std::exchange(add, nullptr)();
    }
    World& world_;
    SystemLog& log_;
    int order_;
    std::string name_;
};

using Lifecycle = EngineTest;

TEST_F(Lifecycle, RunsAwakeOnEnableAndStartBeforeTheFirstUpdateThenDisableAndDestroy) {
    Probe* p = MakeProbe("A");
    EXPECT_THAT(journal.Texts(true), ElementsAre("A.Awake", "A.OnEnable"));

    Step();
    Step();
    // The second frame reaches the first fixed step (2/60 s > 0.02 s); fixed steps run before Update.
    EXPECT_THAT(journal.Texts(true), ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate",
                                                 "A.FixedUpdate", "A.Update", "A.LateUpdate"));
    EXPECT_EQ(journal.FrameOf("A.Start"), 1);

    journal.Clear();
    p->gameObject()->SetActive(false);
    Object::DestroyImmediate(p->gameObject());
    EXPECT_THAT(journal.Texts(true), ElementsAre("A.OnDisable", "A.OnDestroy"));
}

TEST_F(Lifecycle, StartRunsOnlyOnceTheComponentIsEnabled) {
    Probe* p = MakeProbe("A");
    p->SetEnabled(false);
    Step(3);
    EXPECT_EQ(journal.Count("A.Start"), 0);
    EXPECT_EQ(journal.Count("A.Update"), 0);

    p->SetEnabled(true);
    Step();
    // Start comes before the first FixedUpdate too.
    EXPECT_THAT(journal.Texts(true), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.Start",
                                                 "A.FixedUpdate", "A.Update", "A.LateUpdate"));

    // Toggling again never repeats Awake or Start.
    p->SetEnabled(false);
    p->SetEnabled(true);
    Step();
    EXPECT_EQ(journal.Count("A.Awake"), 1);
    EXPECT_EQ(journal.Count("A.Start"), 1);
}

TEST_F(Lifecycle, ObjectCreatedInactiveWakesOnlyWhenActivated) {
    GameObject* parent = Make("Parent", nullptr, false);
    parent->AddComponent<Probe>();
    MakeProbe("Child", parent);
    Step(2);
    EXPECT_THAT(journal.Texts(true), IsEmpty());
    EXPECT_FALSE(world.Find("Child"));

    parent->SetActive(true);
    // Each node before its children, Awake and OnEnable at once.
    EXPECT_THAT(journal.Texts(), ElementsAre("Parent.Awake", "Parent.OnEnable", "Child.Awake", "Child.OnEnable"));
    Step();
    EXPECT_EQ(journal.Count("Parent.Start"), 1);
    EXPECT_EQ(journal.Count("Child.Start"), 1);
}

TEST_F(Lifecycle, AssetNeverWakesUntilAdopted) {
    GameObject* asset = world.CreateAsset("Template");
    asset->AddComponent<Probe>();
    asset->SetActive(true);
    Step(3);
    EXPECT_THAT(journal.Texts(true), IsEmpty());
    EXPECT_FALSE(asset->activeInHierarchy());
    EXPECT_TRUE(world.FindObjectsOfType<Probe>(true).empty());

    world.Adopt(asset);
    EXPECT_TRUE(asset->activeInHierarchy());
    EXPECT_THAT(journal.Texts(), ElementsAre("Template.Awake", "Template.OnEnable"));
    Step();
    EXPECT_EQ(journal.Count("Template.Start"), 1);
}

TEST_F(Lifecycle, AdoptingSeveralAssetsAtOnceLetsEachAwakeFindTheOthers) {
    auto makeAsset = [this](std::string name, std::string other) {
        GameObject* go = world.CreateAsset(std::move(name));
        go->AddComponent<Finder>()->lookFor = std::move(other);
        return go;
    };
    GameObject* lead = makeAsset("Lead", "Wing");
    GameObject* wing = makeAsset("Wing", "Lead");
    MakeProbe("Asleep", wing, false);
    world.AdoptAll({lead, wing}, world.activeScene());
    EXPECT_THAT(journal.Texts(), ElementsAre("Lead.found Wing", "Wing.found Lead"));
    EXPECT_FALSE(lead->isAsset());

    // One at a time, the first cannot see the second yet.
    journal.Clear();
    world.Adopt(makeAsset("Lead2", "Wing2"));
    world.Adopt(makeAsset("Wing2", "Lead2"));
    EXPECT_THAT(journal.Texts(), ElementsAre("Lead2.missing Wing2", "Wing2.found Lead2"));
}

TEST_F(Lifecycle, DeactivatingRunsOnDisableOnTheTreeAndReactivatingOnlyOnEnable) {
    Probe* root = MakeProbe("Root");
    Probe* mid = MakeProbe("Mid", root->gameObject());
    MakeProbe("Leaf", mid->gameObject());
    MakeProbe("Off", root->gameObject(), false);
    Step();
    journal.Clear();

    root->gameObject()->SetActive(false);
    EXPECT_THAT(journal.Texts(), ElementsAre("Root.OnDisable", "Mid.OnDisable", "Leaf.OnDisable"));
    EXPECT_FALSE(world.Find("Leaf"));
    Step();
    EXPECT_THAT(journal.Texts(true), ElementsAre("Root.OnDisable", "Mid.OnDisable", "Leaf.OnDisable"));

    journal.Clear();
    root->gameObject()->SetActive(true);
    Step();
    // The child that is inactive itself stays asleep; nobody gets Awake or Start again.
    EXPECT_THAT(journal.Texts(), ElementsAre("Root.OnEnable", "Mid.OnEnable", "Leaf.OnEnable"));
    EXPECT_EQ(journal.Count("Leaf.Update"), 1);
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameThenRefsReadNull) {
    Probe* p = MakeProbe("Doomed");
    p->gameObject()->AddComponent<SelfDestruct>();
    Ref<GameObject> object = p->gameObject();
    Ref<Probe> probe = p;
    Step();

    EXPECT_THAT(journal.Texts(true), ElementsAre("Doomed.Awake", "Doomed.OnEnable", "Doomed.Start", "Doomed.Update",
                                                 "Doomed.destroy requested, object still there", "Doomed.LateUpdate",
                                                 "Doomed.OnDisable", "Doomed.OnDestroy"));
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(probe.get(), nullptr);
    EXPECT_FALSE(object);
    EXPECT_EQ(world.Find("Doomed"), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, DestroyOutsideAFrameKeepsTheObjectUntilTheNextFrameEnds) {
    Probe* p = MakeProbe("Doomed");
    Ref<Probe> probe = p;
    Object::Destroy(p->gameObject());
    Object::Destroy(p->gameObject());  // twice is harmless
    EXPECT_EQ(probe.get(), p);
    p->gameObject()->SendMessage("Ping");
    Step();
    EXPECT_THAT(journal.Texts(true),
                ElementsAre("Doomed.Awake", "Doomed.OnEnable", "Doomed.Ping", "Doomed.Start", "Doomed.Update",
                            "Doomed.LateUpdate", "Doomed.OnDisable", "Doomed.OnDestroy"));
    EXPECT_EQ(probe.get(), nullptr);
}

TEST_F(Lifecycle, RefsCompareWithPointersAndOtherRefsUntilTheTargetGoes) {
    Probe* p = MakeProbe("Target");
    GameObject* raw = p->gameObject();
    Ref<Probe> probe = p;
    Ref<Component> asComponent = p;
    Ref<GameObject> object = raw;
    // Each way round, as game code writes it.
    EXPECT_TRUE(probe == p);
    EXPECT_TRUE(p == probe);
    EXPECT_TRUE(asComponent == probe);
    EXPECT_TRUE(probe == asComponent);
    EXPECT_TRUE(object == raw);
    EXPECT_TRUE(raw == object);
    EXPECT_TRUE(object != nullptr);
    EXPECT_FALSE(object != raw);

    Object::DestroyImmediate(raw);
    EXPECT_TRUE(object == nullptr);
    EXPECT_TRUE(probe == nullptr);
    EXPECT_TRUE(asComponent == probe);  // both null now
    EXPECT_TRUE(object != raw);
}

TEST_F(Lifecycle, DestroyImmediateTakesTheTreeAtOnce) {
    Probe* root = MakeProbe("Root");
    Probe* child = MakeProbe("Child", root->gameObject());
    Ref<GameObject> rootRef = root->gameObject();
    Ref<Probe> childRef = child;
    Step();
    journal.Clear();

    Object::DestroyImmediate(root->gameObject());
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_THAT(journal.Of("Root"), ElementsAre("Root.OnDisable", "Root.OnDestroy"));
    EXPECT_THAT(journal.Of("Child"), ElementsAre("Child.OnDisable", "Child.OnDestroy"));
    Step();
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    Probe* p = MakeProbe("Host");
    Ref<Probe> probe = p;
    Step();
    journal.Clear();

    Object::Destroy(p);
    EXPECT_TRUE(probe);
    Step();
    EXPECT_FALSE(probe);
    EXPECT_THAT(journal.Texts(), ElementsAre("Host.OnDisable", "Host.OnDestroy"));
    EXPECT_EQ(journal.Count("Host.LateUpdate"), 1);
    GameObject* host = world.Find("Host");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetComponent<Probe>(), nullptr);

    // The transform goes only with its object.
    Object::DestroyImmediate(host->transform());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_NE(host->transform(), nullptr);
}

TEST_F(Lifecycle, DestroyImmediateDuringUpdateSkipsTheVictimsLaterHooks) {
    GameObject* killer = Make("Killer");
    Axe* axe = killer->AddComponent<Axe>();
    Probe* victim = MakeProbe("Victim");
    Axe* selfAxe = Make("Self")->AddComponent<Axe>();
    selfAxe->target = selfAxe->gameObject();
    Step();
    axe->target = victim->gameObject();
    journal.Clear();
    Step(2);
    EXPECT_THAT(journal.Texts(), ElementsAre("Victim.OnDisable", "Victim.OnDestroy"));
    EXPECT_EQ(journal.Count("Victim.Update"), 0);
    EXPECT_EQ(journal.Count("Victim.LateUpdate"), 0);
    EXPECT_EQ(world.Find("Self"), nullptr);
}

TEST_F(Lifecycle, DestroyWithADelayWaitsThatMuchScaledTime) {
    Probe* p = MakeProbe("Fuse");
    Ref<GameObject> object = p->gameObject();
    Object::Destroy(p->gameObject(), 0.5f);
    world.SetTimeScale(2.0f);
    while (object && world.unscaledTime() < 1.0)
        Step();
    // 0.5 s of scaled time at twice the speed: a quarter of a second of frames.
    EXPECT_NEAR(world.unscaledTime(), 0.25, kFrame + 1e-6);
    EXPECT_GE(world.time(), 0.5 - 1e-6);
    EXPECT_EQ(journal.Count("Fuse.OnDestroy"), 1);
}

TEST_F(Lifecycle, OnDestroyOnlyForComponentsThatWoke) {
    MakeProbe("Awake");
    MakeProbe("Asleep", nullptr, false);
    Object::DestroyImmediate(world.Find("Awake"));
    Step();
    EXPECT_THAT(journal.Texts(), ElementsAre("Awake.Awake", "Awake.OnEnable", "Awake.OnDisable", "Awake.OnDestroy"));
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(Lifecycle, UnloadingASceneDestroysItsObjects) {
    MakeProbe("Pilot");
    MakeProbe("Off", nullptr, false);
    Step();
    journal.Clear();

    ASSERT_TRUE(world.UnloadScene(world.activeScene()->name()));
    EXPECT_THAT(journal.Texts(), ElementsAre("Pilot.OnDisable", "Pilot.OnDestroy"));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, LoadingASceneReplacesTheOldOneButKeepsDontDestroyOnLoad) {
    ProbeSceneLoader loader;
    world.SetSceneLoader(&loader);
    MakeProbe("Old");
    Probe* keeper = MakeProbe("Keeper");
    world.DontDestroyOnLoad(keeper->gameObject());
    Step();
    journal.Clear();

    ASSERT_TRUE(world.LoadScene("Range"));
    EXPECT_THAT(journal.Texts(),
                ElementsAre("Old.OnDisable", "Old.OnDestroy", "RangeObject.Awake", "RangeObject.OnEnable"));
    EXPECT_NE(world.Find("Keeper"), nullptr);

    // A scene that cannot be prepared leaves everything as it was.
    journal.Clear();
    EXPECT_FALSE(world.LoadScene("Missing"));
    EXPECT_THAT(journal.Texts(), IsEmpty());
    EXPECT_NE(world.Find("RangeObject"), nullptr);
}

// Asks for a scene change from its first Update.
class SceneSwitch : public Component {
public:
    void Update() override {
        if (asked_) return;
        asked_ = true;
        Journal::Note(this, world().LoadScene("Range") ? "asked" : "refused");
    }

private:
    bool asked_ = false;
};

TEST_F(Lifecycle, ASceneChangeAskedForInAFrameHappensAtItsEnd) {
    ProbeSceneLoader loader;
    world.SetSceneLoader(&loader);
    Probe* old = MakeProbe("Old");
    old->gameObject()->AddComponent<SceneSwitch>();
    Step();
    EXPECT_THAT(journal.Texts(true),
                ElementsAre("Old.Awake", "Old.OnEnable", "Old.Start", "Old.Update", "Old.asked", "Old.LateUpdate",
                            "Old.OnDisable", "Old.OnDestroy", "RangeObject.Awake", "RangeObject.OnEnable"));
    EXPECT_EQ(world.activeScene()->name(), "Range");
}

TEST_F(Lifecycle, DestroyingTheWorldRunsOnDisableAndOnDestroy) {
    {
        World inner;
        EXPECT_EQ(World::Current(), &inner);
        inner.CreateGameObject("Root")->AddComponent<Probe>();
        GameObject* child = inner.CreateGameObject("Child", inner.Find("Root")->transform());
        child->AddComponent<Probe>();
        inner.CreateGameObject("Asleep", nullptr, false)->AddComponent<Probe>();
        inner.Step(kFrame);
        journal.Clear();
    }
    EXPECT_EQ(World::Current(), &world);
    EXPECT_THAT(journal.Texts(),
                UnorderedElementsAre("Root.OnDisable", "Root.OnDestroy", "Child.OnDisable", "Child.OnDestroy"));
    EXPECT_THAT(journal.Of("Root"), ElementsAre("Root.OnDisable", "Root.OnDestroy"));
}

TEST_F(Lifecycle, ComponentAddedToAnActiveObjectWakesAtOnceAndStartsNextFrame) {
    Probe* first = MakeProbe("A");
    Step();
    journal.Clear();
    first->gameObject()->AddComponent<Probe>();
    EXPECT_THAT(journal.Texts(), ElementsAre("A.Awake", "A.OnEnable"));
    Step();
    EXPECT_EQ(journal.Count("A.Start"), 1);
    EXPECT_EQ(journal.Count("A.Update"), 2);
}

// Enables its targets from its first Update: one never started, one started and switched off just before.
class Enabler : public Component {
public:
    void Update() override {
        for (Component* c : targets)
            c->SetEnabled(true);
        targets.clear();
    }
    std::vector<Component*> targets;
};

// The frame's passes skip a component that has not started without reading it; one enabled inside a pass must
// still start before the next pass and get its hooks from then on, and one toggled keeps its own.
TEST_F(Lifecycle, ComponentEnabledDuringUpdateStartsBeforeLateUpdate) {
    Probe* fresh = MakeProbe("Fresh");
    fresh->SetEnabled(false);
    Probe* toggled = MakeProbe("Toggled");
    Enabler* enabler = Make("Enabler")->AddComponent<Enabler>();
    Step();
    toggled->SetEnabled(false);
    enabler->targets = {fresh, toggled};
    journal.Clear();
    Step();
    EXPECT_THAT(journal.Of("Fresh", true), ElementsAre("Fresh.OnEnable", "Fresh.Start", "Fresh.LateUpdate"));
    EXPECT_THAT(journal.Of("Toggled", true), ElementsAre("Toggled.OnEnable", "Toggled.LateUpdate"));
    journal.Clear();
    Step();
    EXPECT_THAT(journal.Of("Fresh", true), ElementsAre("Fresh.FixedUpdate", "Fresh.Update", "Fresh.LateUpdate"));
    EXPECT_THAT(journal.Of("Toggled", true),
                ElementsAre("Toggled.FixedUpdate", "Toggled.Update", "Toggled.LateUpdate"));
}

// Systems hear each hook in the order of their order(); one added inside a hook hears the frame's hooks from the
// next one on, in its place, however many passes ran with the list as it was.
TEST_F(Lifecycle, ASystemAddedInsideAHookJoinsFromTheNextHookInItsPlace) {
    struct Case {
        const char* addIn;
        int order;  // of the added system; the others are 0 and 10
    };
    const Case cases[] = {{"FixedStep", -5},        {"FixedStep", 5}, {"BeforeLateUpdate", 20},
                          {"BeforeLateUpdate", -5}, {"FrameEnd", 5},  {"FrameEnd", 20}};
    const char* hooks[] = {"FixedStep", "BeforeLateUpdate", "FrameEnd"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.addIn) + " order " + std::to_string(c.order));
        World w;
        SystemLog log;
        auto& first = w.AddSystem<LoggingSystem<0>>(w, log, 0, "first");
        w.AddSystem<LoggingSystem<1>>(w, log, 10, "second");
        for (int i = 0; i < 5; ++i)
            w.Step(0.02f);
        first.addIn = c.addIn;
        first.add = [&] { w.AddSystem<LoggingSystem<2>>(w, log, c.order, "added"); };
        const std::size_t before = log.lines.size();
        w.Step(0.02f);
        const int addedAt = w.frameCount();
        for (int i = 0; i < 5; ++i)
            w.Step(0.02f);

        // Each pass, after the one it was added in, lists the three in order; before, the two.
        const std::vector<std::string> two = {"first", "second"};
        const std::vector<std::string> three = c.order < 0    ? std::vector<std::string>{"added", "first", "second"}
                                               : c.order < 10 ? std::vector<std::string>{"first", "added", "second"}
                                                              : std::vector<std::string>{"first", "second", "added"};
        bool joined = false;
        for (int frame = addedAt; frame <= w.frameCount(); ++frame) {
            for (const char* hook : hooks) {
                const std::string prefix = std::to_string(frame) + " " + hook + " ";
                std::vector<std::string> heard;
                for (std::size_t i = before; i < log.lines.size(); ++i)
                    if (log.lines[i].rfind(prefix, 0) == 0) heard.push_back(log.lines[i].substr(prefix.size()));
                if (heard.empty()) continue;  // no fixed step this frame
                SCOPED_TRACE(prefix);
                EXPECT_EQ(heard, joined ? three : two);
                if (frame == addedAt && hook == std::string(c.addIn)) joined = true;
            }
        }
        EXPECT_TRUE(joined);
    }
}

// Systems that take some hooks and leave the others to the defaults, each hook it takes noted as LoggingSystem notes
// it.
class FixedStepOnly : public WorldSystem {
public:
    FixedStepOnly(World& world, SystemLog& log, int order) : world_(world), log_(log), order_(order) {}
    int order() const override { return order_; }
    void FixedStep(float) override { log_.lines.push_back(std::to_string(world_.frameCount()) + " FixedStep fixed"); }

private:
    World& world_;
    SystemLog& log_;
    int order_;
};
class FrameEndOnly : public WorldSystem {
public:
    FrameEndOnly(World& world, SystemLog& log, int order) : world_(world), log_(log), order_(order) {}
    int order() const override { return order_; }
    void FrameEnd() override { log_.lines.push_back(std::to_string(world_.frameCount()) + " FrameEnd end"); }

private:
    World& world_;
    SystemLog& log_;
    int order_;
};
class NoHooks : public WorldSystem {};

// The hooks a system leaves to the defaults are passed over after their first call; every hook a system takes is
// heard as when every hook of every system is called, systems added inside a hook included.
TEST_F(Lifecycle, HooksLeftToTheDefaultsArePassedOverWithTheSameHeard) {
    struct Case {
        const char* name;
        std::function<void(World&, SystemLog&)> build;
    };
    const Case cases[] = {
        {"one of each",
         [](World& w, SystemLog& log) {
             w.AddSystem<NoHooks>();
             w.AddSystem<FixedStepOnly>(w, log, 5);
             w.AddSystem<LoggingSystem<0>>(w, log, 0, "all");
             w.AddSystem<FrameEndOnly>(w, log, -5);
         }},
        {"a system taking one hook added inside a hook of another",
         [](World& w, SystemLog& log) {
             w.AddSystem<NoHooks>();
             auto& all = w.AddSystem<LoggingSystem<1>>(w, log, 10, "all");
             all.addIn = "BeforeLateUpdate";
             all.add = [&w, &log] { w.AddSystem<FrameEndOnly>(w, log, 20); };
         }},
        {"a system taking every hook added inside a hook",
         [](World& w, SystemLog& log) {
             auto& fixed = w.AddSystem<LoggingSystem<2>>(w, log, 10, "first");
             w.AddSystem<FixedStepOnly>(w, log, 0);
             fixed.addIn = "FixedStep";
             fixed.add = [&w, &log] { w.AddSystem<LoggingSystem<3>>(w, log, 5, "added"); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto heard = [&c](bool skipIdleHooks) {
            World::Settings settings;
            settings.skipIdleHooks = skipIdleHooks;
            World w(settings);
            SystemLog log;
            c.build(w, log);
            for (int i = 0; i < 12; ++i)
                w.Step(i % 3 == 0 ? 0.03f : 0.01f);
            return log.lines;
        };
        const std::vector<std::string> every = heard(false);
        EXPECT_FALSE(every.empty());
        EXPECT_EQ(heard(true), every);
    }
}

TEST_F(Lifecycle, ATransformCannotBeAddedTwice) {
    GameObject* go = Make("Solo");
    Transform* t = go->transform();
    Make("Child", go);
    EXPECT_EQ(go->AddComponent<Transform>(), nullptr);
    EXPECT_EQ(go->AddComponent("Transform"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.Dump();
    EXPECT_EQ(go->transform(), t);
    EXPECT_EQ(go->GetComponents<Transform>().size(), 1u);
    EXPECT_EQ(world.Find("Solo/Child")->transform()->parent(), t);
}

using CurrentWorld = EngineTest;

TEST_F(CurrentWorld, IsTheNewestWorldStillAlive) {
    auto replaced = std::make_unique<World>();
    World* first = replaced.get();
    EXPECT_EQ(World::Current(), first);
    // The replacement is made before the old one goes, as a reset of a held world does.
    replaced = std::make_unique<World>();
    EXPECT_EQ(World::Current(), replaced.get());
    replaced.reset();
    EXPECT_EQ(World::Current(), &world);
    Debug::LogWarning("still logging into the fixture's world");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// The current world is kept apart from the list of live ones: every change of the list must reach it.
TEST_F(CurrentWorld, FollowsMakeCurrentAndWorldsGoingInAnyOrder) {
    auto older = std::make_unique<World>();
    auto newer = std::make_unique<World>();
    EXPECT_EQ(World::Current(), newer.get());
    older->MakeCurrent();
    EXPECT_EQ(World::Current(), older.get());
    newer.reset();  // not the current one: the current stays
    EXPECT_EQ(World::Current(), older.get());
    newer = std::make_unique<World>();
    EXPECT_EQ(World::Current(), newer.get());
    older.reset();
    EXPECT_EQ(World::Current(), newer.get());
    newer.reset();
    EXPECT_EQ(World::Current(), &world);
}

// Throws from the one hook it is told to, every time that hook runs, and counts its calls.
class Faulty : public Component {
public:
    void Awake() override { Hit("Awake"); }
    void OnEnable() override { Hit("OnEnable"); }
    void Start() override { Hit("Start"); }
    void Update() override { Hit("Update"); }
    void FixedUpdate() override { Hit("FixedUpdate"); }
    void LateUpdate() override { Hit("LateUpdate"); }

    static inline std::string failIn;  // read in Awake, before a test could set a field
    int calls = 0;

private:
    void Hit(const std::string& hook) {
        if (hook != failIn) return;
        ++calls;
        throw std::runtime_error("servo jammed in " + hook);
    }
};

struct FailingHookCase {
    const char* hook;
    int calls;  // in two frames, each with one fixed step
    friend void PrintTo(const FailingHookCase& c, std::ostream* os) { *os << c.hook; }
};

class FailingHook : public EngineTest, public ::testing::WithParamInterface<FailingHookCase> {
protected:
    void TearDown() override { Faulty::failIn.clear(); }
};

TEST_P(FailingHook, IsReportedAndTheFrameGoesOn) {
    const FailingHookCase& c = GetParam();
    Faulty::failIn = c.hook;
    MakeProbe("Before");
    Faulty* f = Make("Jammed")->AddComponent<Faulty>();
    MakeProbe("After");
    Step(2, 0.02f);

    EXPECT_EQ(f->calls, c.calls);
    EXPECT_EQ(log.Count(LogLevel::Error), c.calls) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, std::string(".") + c.hook + " on 'Jammed'"), c.calls) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, std::string("servo jammed in ") + c.hook), c.calls) << log.Dump();
    // The others in the same pass, before and after it, ran every time; the failing one stays in the frame.
    for (const char* probe : {"Before", "After"}) {
        EXPECT_EQ(journal.Count(std::string(probe) + ".Update"), 2) << probe;
        EXPECT_EQ(journal.Count(std::string(probe) + ".FixedUpdate"), 2) << probe;
        EXPECT_EQ(journal.Count(std::string(probe) + ".LateUpdate"), 2) << probe;
    }
    EXPECT_TRUE(f->isActiveAndEnabled());
}

INSTANTIATE_TEST_SUITE_P(Table, FailingHook,
                         ::testing::Values(FailingHookCase{"Awake", 1}, FailingHookCase{"OnEnable", 1},
                                           FailingHookCase{"Start", 1}, FailingHookCase{"Update", 2},
                                           FailingHookCase{"FixedUpdate", 2}, FailingHookCase{"LateUpdate", 2}),
                         [](const auto& info) { return std::string(info.param.hook); });

}  // namespace
}  // namespace sortie::engine
