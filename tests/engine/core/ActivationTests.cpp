/*
 * Pins down the order in which a tree of objects wakes, and what components see of their scene
 * while they are destroyed. Small components write what they observe to the journal, and the tests
 * compare its texts with the expected list in exact order. The message test runs the same tree
 * through two routes, instantiating a template and activating a scene object, and expects the same
 * result from both. Message targets are found by name, so the registrations at the end belong to
 * the setup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::EngineTest;
using test::Journal;

// Tells its tree something as it wakes, as a unit's marker does.
class WakeAnnouncer : public Component {
public:
    void Awake() override { BroadcastMessage("Announce"); }
};

// A part of the tree that notes what it heard and whether it had woken by then.
class AnnounceListener : public Component {
public:
    // Set only by this component's own Awake, so Announce can tell whether the message came
    // earlier.
    bool awake = false;
    void Awake() override { awake = true; }
    void Announce() { Journal::Note(this, awake ? "Announce after Awake" : "Announce before Awake"); }
};

// Notes, as it goes, whether its scene still counts as loaded.
class UnloadWatcher : public Component {
public:
    void OnDestroy() override {
        Journal::Note(this, gameObject()->scene()->isLoaded() ? "gone, scene loaded" : "gone, scene unloading");
    }
};

class ActivationTest : public EngineTest {
protected:
    // root (announcer) > wing (listener) > pod (listener), as a template or in the scene.
    GameObject* MakeTree(bool asAsset, bool active) {
        // The active argument counts only in the scene. CreateAsset is given just a name, so the
        // asset branches attach wing and pod by hand afterwards.
        GameObject* root = asAsset ? world.CreateAsset("Unit") : Make("Unit", nullptr, active);
        root->AddComponent<WakeAnnouncer>();
        GameObject* wing = asAsset ? world.CreateAsset("Wing") : Make("Wing", root);
        if (asAsset) wing->transform()->SetParent(root->transform());
        wing->AddComponent<AnnounceListener>();
        GameObject* pod = asAsset ? world.CreateAsset("Pod") : Make("Pod", wing);
        if (asAsset) pod->transform()->SetParent(wing->transform());
        pod->AddComponent<AnnounceListener>();
        return root;
    }
};

TEST_F(ActivationTest, AnAwakeThatMessagesItsTreeReachesTheChildrenBeforeTheyWake) {
    struct Case {
        const char* how;
        bool instantiate;
    };
    for (const Case& c : {Case{"created from a template", true}, Case{"activated in the scene", false}}) {
        SCOPED_TRACE(c.how);
        // Both cases share one world and journal, so the first case's notes must go before the
        // second is compared.
        journal.Clear();
        GameObject* tree = MakeTree(c.instantiate, false);
        if (c.instantiate)
            world.Instantiate(tree);
        else
            tree->SetActive(true);
        // The root's Awake broadcasts while wing and pod still sleep. Their own Awake then only
        // sets a flag, so two notes are the whole journal, parent before child.
        EXPECT_EQ(journal.Texts(),
                  (std::vector<std::string>{"Wing.Announce before Awake", "Pod.Announce before Awake"}));
    }
}

TEST_F(ActivationTest, AnAwakeThatHidesItsObjectKeepsTheChildrenAsleep) {
    GameObject* root = Make("Root", nullptr, false);
    // Switches its object off from inside the activation that is waking it, before the walk has
    // reached the child.
    struct Hider : Component {
        void Awake() override { gameObject()->SetActive(false); }
    };
    root->AddComponent<Hider>();
    auto* child = Make("Child", root)->AddComponent<AnnounceListener>();
    // The root's Awake undoes this call while it is still running, so the child must be left with
    // awake false.
    root->SetActive(true);
    EXPECT_FALSE(root->activeInHierarchy());
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_FALSE(child->awake);
}

TEST_F(ActivationTest, ObjectsDestroyedByAnUnloadSeeTheirSceneNoLongerLoaded) {
    Make("Watcher")->AddComponent<UnloadWatcher>();
    Step();
    // The first watcher goes by an ordinary Destroy, carried out by the next Step with the scene
    // still loaded. The second is left for UnloadScene to destroy.
    world.Destroy(world.Find("Watcher"));
    Step();
    Make("Watcher")->AddComponent<UnloadWatcher>();
    Step();
    ASSERT_TRUE(world.UnloadScene(world.activeScene()->name()));
    EXPECT_EQ(journal.Texts(),
              (std::vector<std::string>{"Watcher.gone, scene loaded", "Watcher.gone, scene unloading"}));
}

}  // namespace
}  // namespace sortie::engine

using sortie::engine::AnnounceListener;
SORTIE_REGISTER(AnnounceListener) {
    // BroadcastMessage("Announce") looks the method up by this string, so the two spellings must
    // match.
    c.Method("Announce", &AnnounceListener::Announce);
}
using sortie::engine::WakeAnnouncer;
SORTIE_REGISTER(WakeAnnouncer) {}
using sortie::engine::UnloadWatcher;
SORTIE_REGISTER(UnloadWatcher) {}
