#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::EngineTest;
using test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Objects made out of hierarchy order: the later ones are roots and parents of earlier ones.
class Finding : public EngineTest {
protected:
    void SetUp() override {
        first = Make("Bandit");
        first->tag = "Enemy";
        first->AddComponent<Probe>();
        hidden = Make("Hidden", nullptr, false);
        hidden->tag = "Enemy";
        hidden->AddComponent<Probe>();
        GameObject* leader = Make("Leader");
        leader->AddComponent<Probe>();
        wingman = Make("Wingman");
        wingman->tag = "Enemy";
        wingman->AddComponent<Probe>();
        first->transform()->SetParent(leader->transform());
        // An asset is never found, though it is active itself.
        GameObject* asset = world.CreateAsset("Bandit");
        asset->tag = "Enemy";
        asset->AddComponent<Probe>();
    }
    GameObject* first = nullptr;
    GameObject* hidden = nullptr;
    GameObject* wingman = nullptr;
};

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (GameObject* go : objects)
        out.push_back(go->name);
    return out;
}

std::vector<std::string> Names(const std::vector<Probe*>& probes) {
    std::vector<std::string> out;
    for (Probe* p : probes)
        out.push_back(p->name());
    return out;
}

TEST_F(Finding, TagsInCreationOrderWithoutInactiveObjects) {
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), first);
    EXPECT_THAT(Names(GameObject::FindGameObjectsWithTag("Enemy")), ElementsAre("Bandit", "Wingman"));
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Tanker"), IsEmpty());
    EXPECT_EQ(GameObject::FindWithTag("Tanker"), nullptr);
    // The default tag is every other object's.
    EXPECT_EQ(GameObject::FindWithTag("Untagged"), GameObject::Find("Leader"));

    hidden->SetActive(true);
    EXPECT_THAT(Names(GameObject::FindGameObjectsWithTag("Enemy")), ElementsAre("Bandit", "Hidden", "Wingman"));

    Object::Destroy(first);
    Step();
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), hidden);
}

TEST_F(Finding, ByNameSkipsInactiveObjectsAndAssets) {
    EXPECT_EQ(GameObject::Find("Bandit"), first);
    EXPECT_EQ(GameObject::Find("Leader/Bandit"), first);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Nobody"), nullptr);
    first->SetActive(false);
    EXPECT_EQ(GameObject::Find("Bandit"), nullptr);
}

TEST_F(Finding, ObjectsOfTypeInCreationOrder) {
    EXPECT_THAT(Names(world.FindObjectsOfType<Probe>()), ElementsAre("Bandit", "Leader", "Wingman"));
    EXPECT_THAT(Names(world.FindObjectsOfType<Probe>(true)), ElementsAre("Bandit", "Hidden", "Leader", "Wingman"));
    EXPECT_EQ(world.FindObjectOfType<Probe>()->gameObject(), first);

    // A disabled component on an active object is still found.
    wingman->GetComponent<Probe>()->SetEnabled(false);
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 3u);
}

// Finding by a base type sees every type derived from it, in scene order: the objects' creation order, then the
// components' places on an object, whatever order the components were added in.
class Radar : public Component {};
class PulseRadar : public Radar {};
class DopplerRadar : public Radar {};
class Jammer : public Component {};

std::vector<std::string> Labels(const std::vector<Radar*>& radars) {
    std::vector<std::string> out;
    for (Radar* r : radars)
        out.push_back(r->name() + (dynamic_cast<PulseRadar*>(r)     ? ":pulse"
                                   : dynamic_cast<DopplerRadar*>(r) ? ":doppler"
                                                                    : ""));
    return out;
}

// A side of a component that is not itself a component: reached only through the object's full type.
class Emitter {
public:
    virtual ~Emitter() = default;
    float power = 0.0f;
};
class NoisyJammer : public Jammer, public Emitter {};

// A look-up by type answers from each component's exact type, remembered after the first look; every answer must
// still be that component's own, at its own address as the asked type.
TEST_F(Finding, ComponentsByBaseAndSideTypes) {
    GameObject* pod = Make("Pod");
    Jammer* jammer = pod->AddComponent<Jammer>();
    PulseRadar* pulse = pod->AddComponent<PulseRadar>();
    NoisyJammer* noisy = pod->AddComponent<NoisyJammer>();
    DopplerRadar* doppler = pod->AddComponent<DopplerRadar>();
    GameObject* plain = Make("Plain", pod);
    Jammer* plainJammer = plain->AddComponent<Jammer>();
    GameObject* loud = Make("Loud", plain);
    NoisyJammer* loudJammer = loud->AddComponent<NoisyJammer>();

    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learnt
        SCOPED_TRACE(pass);
        EXPECT_EQ(pod->GetComponent<Radar>(), static_cast<Radar*>(pulse));
        EXPECT_THAT(pod->GetComponents<Radar>(), ElementsAre(pulse, doppler));
        EXPECT_EQ(pod->GetComponent<Jammer>(), jammer);
        EXPECT_THAT(pod->GetComponents<Jammer>(), ElementsAre(jammer, static_cast<Jammer*>(noisy)));
        EXPECT_EQ(pod->GetComponent<Emitter>(), static_cast<Emitter*>(noisy));
        EXPECT_EQ(pod->GetComponent<DopplerRadar>(), doppler);
        EXPECT_EQ(plain->GetComponent<Emitter>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Radar>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Jammer>(), plainJammer);
        EXPECT_THAT(pod->GetComponentsInChildren<Emitter>(),
                    ElementsAre(static_cast<Emitter*>(noisy), static_cast<Emitter*>(loudJammer)));
        EXPECT_EQ(plain->GetComponentInChildren<Emitter>(), static_cast<Emitter*>(loudJammer));
        EXPECT_EQ(loud->GetComponentInParent<PulseRadar>(), pulse);
    }
    pod->GetComponent<Emitter>()->power = 3.0f;
    EXPECT_EQ(noisy->power, 3.0f);
    // The scene-wide list of each type, at each component's address as that type.
    EXPECT_THAT(world.FindObjectsOfType<Emitter>(),
                ElementsAre(static_cast<Emitter*>(noisy), static_cast<Emitter*>(loudJammer)));
    EXPECT_THAT(world.FindObjectsOfType<Jammer>(),
                ElementsAre(jammer, static_cast<Jammer*>(noisy), plainJammer, static_cast<Jammer*>(loudJammer)));
}

// A component whose component base is not its first: the list of the base type points at that base within it.
class SweepingEmitter : public Emitter, public Radar {};

TEST_F(Finding, ObjectsOfABaseTypeThatIsNotTheFirstBase) {
    SweepingEmitter* sweeper = Make("S")->AddComponent<SweepingEmitter>();
    Radar* plain = Make("T")->AddComponent<Radar>();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_THAT(world.FindObjectsOfType<Radar>(), ElementsAre(static_cast<Radar*>(sweeper), plain));
        EXPECT_THAT(world.FindObjectsOfType<Emitter>(), ElementsAre(static_cast<Emitter*>(sweeper)));
    }
    EXPECT_THAT(Labels(world.FindObjectsOfType<Radar>()), ElementsAre("S", "T"));
}

TEST_F(Finding, ObjectsOfABaseTypeInSceneOrderAsTheyComeAndGo) {
    EXPECT_EQ(world.FindObjectOfType<Radar>(), nullptr);  // asked before any exists
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    b->AddComponent<DopplerRadar>();
    EXPECT_EQ(world.FindObjectOfType<Radar>()->gameObject(), b);
    a->AddComponent<Jammer>();
    a->AddComponent<PulseRadar>();  // on an older object: found first from now on
    b->AddComponent<PulseRadar>();
    a->AddComponent<Radar>();
    EXPECT_THAT(Labels(world.FindObjectsOfType<Radar>()), ElementsAre("A:pulse", "A", "B:doppler", "B:pulse"));
    EXPECT_EQ(world.FindObjectOfType<Radar>(), a->GetComponent<PulseRadar>());
    EXPECT_EQ(world.FindObjectOfType<DopplerRadar>()->gameObject(), b);
    EXPECT_EQ(world.FindObjectOfType<Jammer>()->gameObject(), a);

    a->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Radar>(), b->GetComponent<DopplerRadar>());
    EXPECT_EQ(world.FindObjectOfType<Radar>(true), a->GetComponent<PulseRadar>());
    a->SetActive(true);
    Object::DestroyImmediate(a->GetComponent<PulseRadar>());
    EXPECT_THAT(Labels(world.FindObjectsOfType<Radar>()), ElementsAre("A", "B:doppler", "B:pulse"));
    Object::Destroy(a);
    Step();
    EXPECT_THAT(Labels(world.FindObjectsOfType<Radar>()), ElementsAre("B:doppler", "B:pulse"));
    EXPECT_EQ(world.FindObjectOfType<Jammer>(), nullptr);
}

TEST_F(Finding, ComponentsInChildrenAndParents) {
    GameObject* leader = GameObject::Find("Leader");
    EXPECT_THAT(Names(leader->GetComponentsInChildren<Probe>()), ElementsAre("Leader", "Bandit"));
    EXPECT_EQ(first->GetComponentInParent<Probe>(), first->GetComponent<Probe>());
    EXPECT_EQ(first->GetComponentsInParent<Probe>().size(), 2u);

    first->SetActive(false);
    EXPECT_THAT(Names(leader->GetComponentsInChildren<Probe>()), ElementsAre("Leader"));
    EXPECT_THAT(Names(leader->GetComponentsInChildren<Probe>(true)), ElementsAre("Leader", "Bandit"));
}

// A component that brings in a tagged object during its first frame.
class Reinforcer : public Component {
public:
    void Update() override {
        if (done_) return;
        done_ = true;
        world().CreateGameObject("Reinforcement")->tag = "Enemy";
    }

private:
    bool done_ = false;
};

// A component that retags an object as it goes: its own, or another one destroyed just before it.
class Turncoat : public Component {
public:
    GameObject* other = nullptr;
    void OnDestroy() override { (other != nullptr ? other : gameObject())->tag = "Enemy"; }
};

// The world answers tags from an index that must follow tags, activity and objects as they change. Each case
// builds Bandit (under Leader), an inactive Hidden, Leader (untagged), Wingman and an asset, all but Leader
// tagged "Enemy", changes them one way and reads the tag back.
TEST(TagIndex, FollowsEveryChangeOfTheObjects) {
    struct Squad {
        World& world;
        GameObject* bandit;
        GameObject* leader;
        GameObject* wingman;
        GameObject* Make(const char* name) { return world.CreateGameObject(name); }
        void Step(int frames = 1) {
            for (int i = 0; i < frames; ++i)
                world.Step(1.0f / 60.0f);
        }
    };
    struct Case {
        const char* what;
        std::function<void(Squad&)> change;
        std::vector<std::string> enemies;  // FindGameObjectsWithTag("Enemy"), by name
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](Squad&) {}, {"Bandit", "Wingman"}},
        {"a tag changed away", [](Squad& s) { s.wingman->tag = "Friend"; }, {"Bandit"}},
        {"an older object retagged keeps its place",
         [](Squad& s) {
             s.bandit->tag = "Untagged";
             s.leader->tag = "Enemy";
         },
         {"Leader", "Wingman"}},
        {"the same tag set again", [](Squad& s) { s.wingman->tag = std::string("Enemy"); }, {"Bandit", "Wingman"}},
        {"destroyed at the frame's end",
         [](Squad& s) {
             Object::Destroy(s.bandit);
             s.Step();
         },
         {"Wingman"}},
        {"destroyed at once", [](Squad& s) { Object::DestroyImmediate(s.wingman); }, {"Bandit"}},
        {"its parent deactivated", [](Squad& s) { s.leader->SetActive(false); }, {"Wingman"}},
        {"deactivated and back",
         [](Squad& s) {
             s.bandit->SetActive(false);
             s.bandit->SetActive(true);
         },
         {"Bandit", "Wingman"}},
        {"made during a frame",
         [](Squad& s) {
             s.Make("Spawner")->AddComponent<Reinforcer>();
             s.Step();
         },
         {"Bandit", "Wingman", "Reinforcement"}},
        {"retagged while it is destroyed",
         [](Squad& s) {
             GameObject* deserter = s.Make("Deserter");
             deserter->AddComponent<Turncoat>();
             Object::Destroy(deserter);
             s.Step(2);
         },
         {"Bandit", "Wingman"}},
        {"retagged after it was destroyed",
         [](Squad& s) {
             GameObject* gone = s.Make("Gone");
             GameObject* late = s.Make("Late");
             late->AddComponent<Turncoat>()->other = gone;
             Object::Destroy(gone);
             Object::Destroy(late);
             s.Step(2);
         },
         {"Bandit", "Wingman"}},
        {"a copy keeps the tag",
         [](Squad& s) { s.world.Instantiate(s.wingman); },
         {"Bandit", "Wingman", "Wingman(Clone)"}},
        {"a tagged asset adopted",
         [](Squad& s) {
             GameObject* drone = s.world.CreateAsset("Drone");
             drone->tag = "Enemy";
             s.world.Adopt(drone);
         },
         {"Bandit", "Wingman", "Drone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.AddLogSink([](const LogRecord&) {});
        GameObject* bandit = world.CreateGameObject("Bandit");
        bandit->tag = "Enemy";
        world.CreateGameObject("Hidden", nullptr, false)->tag = "Enemy";
        GameObject* leader = world.CreateGameObject("Leader");
        GameObject* wingman = world.CreateGameObject("Wingman");
        wingman->tag = "Enemy";
        bandit->transform()->SetParent(leader->transform());
        world.CreateAsset("Bandit")->tag = "Enemy";
        Squad squad{world, bandit, leader, wingman};
        c.change(squad);

        EXPECT_EQ(Names(world.FindGameObjectsWithTag("Enemy")), c.enemies);
        GameObject* firstEnemy = world.FindWithTag("Enemy");
        EXPECT_EQ(firstEnemy != nullptr ? firstEnemy->name : std::string("none"),
                  c.enemies.empty() ? std::string("none") : c.enemies.front());
    }
}

using ManyObjects = EngineTest;

TEST_F(ManyObjects, CreationOrderSurvivesHeavyDestruction) {
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = Make("P" + std::to_string(i));
        go->AddComponent<Probe>();
        if (i % 5 == 0) {
            expected.push_back(go->name);
        } else {
            Object::Destroy(go);
        }
    }
    Step();
    for (int i = 300; i < 310; ++i) {
        Make("P" + std::to_string(i))->AddComponent<Probe>();
        expected.push_back("P" + std::to_string(i));
    }
    // Destroying after the world has packed its list still finds the right entries.
    Object::DestroyImmediate(GameObject::Find("P295"));
    std::erase(expected, "P295");
    Object::Destroy(GameObject::Find("P305"));
    std::erase(expected, "P305");
    Step();
    EXPECT_EQ(Names(world.FindObjectsOfType<Probe>()), expected);
    EXPECT_EQ(world.objectCount(), expected.size());
    EXPECT_EQ(GameObject::Find("P300")->name, "P300");
    EXPECT_EQ(GameObject::Find("P6"), nullptr);
}

}  // namespace
}  // namespace sortie::engine
