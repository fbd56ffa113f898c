/*
 * Tests what Instantiate copies and when the copy wakes. The fixture builds one jet whose
 * components refer both to objects inside its tree and to a tower outside it; copies must point at
 * their own parts for the former and at the same tower for the latter. Field values and references
 * travel through the registrations of Pylon and Station, and the journal shows that they are in
 * place before Awake runs. The same builder makes a scene object or an asset template, so both
 * sources are held to the same expectations.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::EngineTest;
using test::Journal;
using test::Probe;
using test::SameRotation;
using test::VectorNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A record nested in a component's list, with a reference of its own, so that remapping has to
// reach below the top-level fields.
struct Station {
    std::string name;
    Ref<GameObject> slot;
};

// Carries one field of each kind the copy must handle: plain values, a list, references to an
// object, a component and a transform, and references inside lists and records.
class Pylon : public Component {
public:
    float load = 0.0f;  // kg
    int stations = 0;
    std::string store;
    std::vector<int> codes;
    Ref<GameObject> target;
    Ref<Pylon> partner;
    Ref<Transform> mount;
    std::vector<Ref<GameObject>> carried;
    std::vector<Station> layout;
    int scratch = 0;  // not a content field: a copy starts from the default

    // Noting a field's value proves the order: had Awake run before the fields were copied, the
    // text would say 0 stations.
    void Awake() override { Journal::Note(this, "Awake stations " + std::to_string(stations)); }
};

SORTIE_REGISTER(Pylon) {
    c.Field("load", &Pylon::load);
    c.Field("stations", &Pylon::stations);
    c.Field("store", &Pylon::store);
    c.Field("codes", &Pylon::codes);
    c.Field("target", &Pylon::target);
    c.Field("partner", &Pylon::partner);
    c.Field("mount", &Pylon::mount);
    c.Field("carried", &Pylon::carried);
    c.Field("layout", &Pylon::layout);
}
SORTIE_RECORD(Station) {
    c.Field("name", &Station::name);
    c.Field("slot", &Station::slot);
}

// Jet { Wing, Missile (pylon disabled), Pod (inactive) } and a Tower outside the tree.
class Cloning : public EngineTest {
protected:
    void SetUp() override {
        // Made first, since Build stores references to it.
        tower = Make("Tower");
        jet = Build(false);
        // Building the jet wakes its pylons in the scene, and their notes must not mix with those
        // of the copies.
        journal.Clear();
    }

    GameObject* Build(bool asAsset) {
        GameObject* root = asAsset ? world.CreateAsset("Jet") : Make("Jet");
        root->tag = "Player";
        root->SetLayer(9);
        root->transform()->SetLocalPosition({10, 0, 0});
        // The tests reach the children by index, so the order of creation counts: Wing is 0,
        // Missile 1 and Pod 2.
        GameObject* wing = Make("Wing", root);
        wing->transform()->SetLocalPosition({0, 0, 2});
        wing->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 15));
        wing->transform()->SetLocalScale({1, 2, 1});
        GameObject* missile = Make("Missile", root);
        GameObject* pod = Make("Pod", root, false);
        pod->AddComponent<Probe>();

        Pylon* mine = root->AddComponent<Pylon>();
        mine->load = 907.5f;
        mine->stations = 4;
        mine->store = "AIM-120";
        mine->codes = {1, 7, 11};
        mine->target = missile;
        mine->mount = wing->transform();
        // Set to something other than the default, so a copy that wrongly took it over would show.
        mine->scratch = 99;
        // One reference inside the tree and one outside, side by side, so a single list needs both
        // treatments.
        mine->carried = {missile, tower};
        mine->layout = {Station{"inboard", missile}, Station{"tower", tower}};
        Pylon* other = missile->AddComponent<Pylon>();
        other->stations = 1;
        other->target = tower;
        // Disabled on an active object, which keeps the component's own flag apart from the pod's
        // inactive state.
        other->SetEnabled(false);
        mine->partner = other;
        return root;
    }

    GameObject* tower = nullptr;
    GameObject* jet = nullptr;
};

TEST_F(Cloning, CopiesTheTreeWithPosesTagsAndLayers) {
    GameObject* copy = world.Instantiate(jet);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Jet(Clone)");
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_EQ(copy->parentObject(), nullptr);
    ASSERT_EQ(copy->childCount(), 3);
    EXPECT_EQ(copy->childAt(0)->name, "Wing");
    EXPECT_EQ(copy->childAt(1)->name, "Missile");
    EXPECT_EQ(copy->childAt(2)->name, "Pod");
    EXPECT_NE(copy->childAt(0), jet->childAt(0));

    Transform* wing = copy->childAt(0)->transform();
    EXPECT_TRUE(VectorNear(wing->localPosition(), Vector3(0, 0, 2), 1e-6f));
    EXPECT_TRUE(SameRotation(wing->localRotation(), Quaternion::Euler(0, 0, 15)));
    EXPECT_TRUE(VectorNear(wing->localScale(), Vector3(1, 2, 1), 1e-6f));
    // The root stands at (10, 0, 0) without rotation, so the wing's local (0, 0, 2) lands at (10,
    // 0, 2).
    EXPECT_TRUE(VectorNear(wing->position(), Vector3(10, 0, 2), 1e-5f));
    EXPECT_EQ(jet->childCount(), 3);
}

// Components keep their object's transform for quick reads: each one of a copy, and one added later, must reach
// its own object's transform, never the original's.
TEST_F(Cloning, EveryComponentOfTheCopyReachesItsOwnTransform) {
    GameObject* copy = world.Instantiate(jet);
    ASSERT_NE(copy, nullptr);
    // Added after the copy was made; this is the extra 1 in the count below.
    copy->childAt(1)->AddComponent<Probe>();
    // Walks both trees from an explicit stack. The visiting order does not matter, as each
    // component is checked only against its own object.
    std::vector<GameObject*> stack = {copy, jet};
    int seen = 0;
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (const auto& c : go->components()) {
            EXPECT_EQ(c->transform(), go->transform()) << go->name << " " << c->typeName();
            ++seen;
        }
        for (int i = 0; i < go->childCount(); ++i)
            stack.push_back(go->childAt(i));
    }
    // The total guards against a walk that skips components: 2 * 7 + 1 = 15.
    EXPECT_EQ(seen, 2 * 7 + 1);  // per tree: four transforms, two pylons and the pod's probe
}

TEST_F(Cloning, CopiesRegisteredFieldsAndReferencesInsideTheTreeFollowTheCopy) {
    GameObject* copy = world.Instantiate(jet);
    Pylon* mine = copy->GetComponent<Pylon>();
    Pylon* other = copy->childAt(1)->GetComponent<Pylon>();
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(other, nullptr);

    EXPECT_FLOAT_EQ(mine->load, 907.5f);
    EXPECT_EQ(mine->stations, 4);
    EXPECT_EQ(mine->store, "AIM-120");
    EXPECT_THAT(mine->codes, ElementsAre(1, 7, 11));
    EXPECT_EQ(mine->scratch, 0);

    // The original's target is its own Missile, child 1, so the copy's must be child 1 of the
    // copy.
    EXPECT_EQ(mine->target.get(), copy->childAt(1));
    EXPECT_EQ(mine->partner.get(), other);
    EXPECT_EQ(mine->mount.get(), copy->childAt(0)->transform());
    EXPECT_EQ(other->target.get(), tower);  // outside the tree: unchanged

    // Inside lists and records too.
    ASSERT_EQ(mine->carried.size(), 2u);
    EXPECT_EQ(mine->carried[0].get(), copy->childAt(1));
    EXPECT_EQ(mine->carried[1].get(), tower);
    ASSERT_EQ(mine->layout.size(), 2u);
    EXPECT_EQ(mine->layout[0].name, "inboard");
    EXPECT_EQ(mine->layout[0].slot.get(), copy->childAt(1));
    EXPECT_EQ(mine->layout[1].slot.get(), tower);

    // The original still points into itself.
    Pylon* original = jet->GetComponent<Pylon>();
    EXPECT_EQ(original->target.get(), jet->childAt(1));
    EXPECT_EQ(original->partner.get(), jet->childAt(1)->GetComponent<Pylon>());
}

TEST_F(Cloning, CopiesEnabledAndActiveFlags) {
    GameObject* copy = world.Instantiate(jet);
    EXPECT_TRUE(copy->GetComponent<Pylon>()->enabled());
    EXPECT_FALSE(copy->childAt(1)->GetComponent<Pylon>()->enabled());
    GameObject* pod = copy->childAt(2);
    EXPECT_FALSE(pod->activeSelf());
    EXPECT_FALSE(pod->activeInHierarchy());
    EXPECT_TRUE(copy->childAt(0)->activeInHierarchy());
}

TEST_F(Cloning, WakesTheCopyAtOnceWithItsFieldsInPlace) {
    GameObject* copy = world.Instantiate(jet);
    // Read before any Step, so Instantiate itself did the waking, parent first. The Missile's
    // pylon is disabled and still gets its Awake, while the inactive Pod is absent. Only the
    // root's name gains "(Clone)".
    EXPECT_THAT(journal.Texts(), ElementsAre("Jet(Clone).Awake stations 4", "Missile.Awake stations 1"));
    EXPECT_TRUE(copy->activeInHierarchy());

    // The inactive child wakes when it is activated, not before.
    Step();
    EXPECT_EQ(journal.Count("Pod.Awake"), 0);
    copy->childAt(2)->SetActive(true);
    // Start is not in the list yet, because it waits for a frame.
    EXPECT_THAT(journal.Of("Pod"), ElementsAre("Pod.Awake", "Pod.OnEnable"));
}

TEST_F(Cloning, AnAssetTemplateNeverWakesButItsCopiesDo) {
    // With the scene's jet gone, a search for "Jet" could only hit the template, which must stay
    // hidden.
    Object::DestroyImmediate(jet);
    GameObject* asset = Build(true);
    ASSERT_TRUE(asset->isAsset());
    asset->childAt(2)->SetActive(true);  // the pod is active in the template
    journal.Clear();
    Step();
    EXPECT_THAT(journal.Texts(), IsEmpty());
    EXPECT_EQ(GameObject::Find("Jet"), nullptr);

    // The given pose replaces the template's own (10, 0, 0).
    GameObject* copy = world.Instantiate(asset, {0, 100, 0}, Quaternion::Euler(0, 90, 0));
    EXPECT_FALSE(copy->isAsset());
    EXPECT_THAT(journal.Texts(),
                ElementsAre("Jet(Clone).Awake stations 4", "Missile.Awake stations 1", "Pod.Awake", "Pod.OnEnable"));
    EXPECT_TRUE(VectorNear(copy->transform()->position(), Vector3(0, 100, 0), 1e-5f));
    // The wing sits 2 m ahead of the root, which now faces world right.
    EXPECT_TRUE(VectorNear(copy->childAt(0)->transform()->position(), Vector3(2, 100, 0), 1e-5f));
    Step();
    EXPECT_EQ(journal.Count("Pod.Start"), 1);
    // Instantiating leaves the template as it was: still not active in the hierarchy, though its
    // copy is.
    EXPECT_FALSE(asset->activeInHierarchy());
}

TEST_F(Cloning, UnderAParentTheGivenPoseIsAWorldPose) {
    GameObject* carrier = Make("Carrier");
    carrier->transform()->SetLocalPosition({0, 0, 100});
    carrier->transform()->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    GameObject* copy = world.Instantiate(jet, {5, 0, 100}, Quaternion::identity(), carrier->transform());
    EXPECT_EQ(copy->parentObject(), carrier);
    EXPECT_TRUE(VectorNear(copy->transform()->position(), Vector3(5, 0, 100), 1e-4f));
    // The copy is 5 to the world's right of the carrier, which is turned by 180 degrees, so in the
    // carrier's own axes the offset becomes (-5, 0, 0).
    EXPECT_TRUE(VectorNear(copy->transform()->localPosition(), Vector3(-5, 0, 0), 1e-4f));
    EXPECT_TRUE(SameRotation(copy->transform()->rotation(), Quaternion::identity()));
}

TEST_F(Cloning, CopyingNothingLogsAnError) {
    // A null source gives a null result and exactly one logged error; the log is printed if the
    // count differs.
    EXPECT_EQ(world.Instantiate(nullptr), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
}

}  // namespace
}  // namespace sortie::engine
