/*
 * Checks that the cached answer to isActiveAndEnabled stays equal to the one worked out from the
 * flags themselves. A static switch on Component selects which of the two is read, and the helper
 * asks each component both ways. It runs from the test after every change and a frame later, and
 * from inside the lifecycle callbacks of the checkers, where the hierarchy is only partly updated.
 * The changes build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::EngineTest;

// Every component of the world answers isActiveAndEnabled alike from its kept flag and from its own and its
// object's flags; the failures name the component and where it was checked.
void ExpectFlagsAgree(const World& world, const std::string& where) {
    // The switch is shared by all components, so its value is saved here and put back at the end.
    // The checks are EXPECTs, which carry on after a mismatch and so still reach the line that
    // restores it.
    const bool saved = Component::keepsActiveFlag;
    for (const GameObject* go : world.objects()) {
        // The world's list can hold empty entries.
        if (go == nullptr) continue;
        for (const auto& c : go->components()) {
            Component::keepsActiveFlag = true;
            const bool kept = c->isActiveAndEnabled();
            Component::keepsActiveFlag = false;
            const bool read = c->isActiveAndEnabled();
            EXPECT_EQ(kept, read) << go->name << "." << c->typeName() << " at " << where;
        }
    }
    Component::keepsActiveFlag = saved;
}

// Checks the whole world from inside the lifecycle, while objects wake, enable and go.
class FlagChecker : public Component {
public:
    void Awake() override { ExpectFlagsAgree(world(), gameObject()->name + " Awake"); }
    void OnEnable() override { ExpectFlagsAgree(world(), gameObject()->name + " OnEnable"); }
    void OnDisable() override { ExpectFlagsAgree(world(), gameObject()->name + " OnDisable"); }
    void OnDestroy() override { ExpectFlagsAgree(world(), gameObject()->name + " OnDestroy"); }
};

// Adds a component to its object as it wakes, and deactivates it once asked to.
class Grower : public Component {
public:
    // Read at each OnEnable. The test sets it once AddComponent has returned, so it governs the
    // enables that come after that.
    bool deactivateOnEnable = false;
    // Grows the object's component list while that object is being woken, so the new checker
    // arrives in the middle of the walk.
    void Awake() override { gameObject()->AddComponent<FlagChecker>(); }
    void OnEnable() override {
        if (deactivateOnEnable) gameObject()->SetActive(false);
    }
};

class ActiveFlagTest : public EngineTest {
protected:
    // root > mid > leaf, each with a checker; a parked inactive object and an asset beside them.
    void SetUp() override {
        root = Make("Root");
        mid = Make("Mid", root);
        leaf = Make("Leaf", mid);
        parked = Make("Parked", nullptr, false);
        asset = world.CreateAsset("Asset");
        // The parked object and the asset get checkers too, so components that are not active are
        // compared as well.
        for (GameObject* go : {root, mid, leaf, parked, asset})
            go->AddComponent<FlagChecker>();
        leafChecker = leaf->GetComponent<FlagChecker>();
        Step();
    }

    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* leaf = nullptr;
    GameObject* parked = nullptr;
    GameObject* asset = nullptr;
    FlagChecker* leafChecker = nullptr;
};

TEST_F(ActiveFlagTest, TheKeptFlagFollowsEveryChangeOfEnabledAndActive) {
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // Each case starts from the state the previous one left. For example, the leaf's checker is
    // disabled while its parent is inactive, so activating the middle must leave it off until the
    // next case enables it.
    const std::vector<Case> cases = {
        {"deactivate the middle", [&] { mid->SetActive(false); }},
        {"disable the leaf's checker while inactive", [&] { leafChecker->SetEnabled(false); }},
        {"activate the middle", [&] { mid->SetActive(true); }},
        {"enable the leaf's checker", [&] { leafChecker->SetEnabled(true); }},
        {"disable it while active", [&] { leafChecker->SetEnabled(false); }},
        {"enable it again", [&] { leafChecker->SetEnabled(true); }},
        {"move the leaf under the parked object", [&] { leaf->transform()->SetParent(parked->transform()); }},
        {"activate the parked object", [&] { parked->SetActive(true); }},
        {"move the leaf back", [&] { leaf->transform()->SetParent(mid->transform()); }},
        {"add a growing component to the inactive root",
         [&] {
             // With the root inactive the Grower's Awake waits, and runs in the next case as part
             // of waking the whole tree.
             root->SetActive(false);
             root->AddComponent<Grower>();
         }},
        {"wake the root with it", [&] { root->SetActive(true); }},
        {"add one that deactivates its object as it is enabled",
         [&] { Make("Shy", leaf)->AddComponent<Grower>()->deactivateOnEnable = true; }},
        {"copy the tree", [&] { world.Instantiate(root); }},
        {"copy the asset into the scene", [&] { world.Instantiate(asset, mid->transform()); }},
        {"destroy the middle at the frame's end", [&] { world.Destroy(mid); }},
        {"destroy the parked object now", [&] { world.DestroyImmediate(parked); }},
    };
    for (const Case& c : cases) {
        c.apply();
        // Checked before the frame runs, when an object given to Destroy is still in the world,
        // and again after Step has removed it. The cases after the middle's destruction must not
        // touch mid, leaf or leafChecker.
        ExpectFlagsAgree(world, std::string("after: ") + c.change);
        Step();
        ExpectFlagsAgree(world, std::string("a frame after: ") + c.change);
    }
}

}  // namespace
}  // namespace sortie::engine
