#include "engine/core/KeptFind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::EngineTest;

class Sensor : public Component {};
class IrSensor : public Sensor {};
class RfSensor : public Sensor {};

// Runs a change from inside a frame: its own kept answer is taken just before it in the same frame and compared
// with a fresh find just after it.
class Meddler : public Component {
public:
    void Update() override {
        if (!change) return;
        if (!kept) kept.emplace(world());
        kept->Get();
        const std::function<void()> now = std::move(change);
        change = nullptr;
        now();
        matched = kept->Get() == world().FindObjectsOfType<Sensor>();
        ran = true;
    }
    std::function<void()> change;
    std::optional<KeptFind<Sensor>> kept;
    bool ran = false;
    bool matched = false;
};

// A small fleet: sensors of a base and two derived types, on roots and children, one object inactive, one asset.
class KeptFinding : public EngineTest {
protected:
    void SetUp() override {
        lead = Make("Lead");
        lead->AddComponent<IrSensor>();
        pod = Make("Pod", lead);
        pod->AddComponent<Sensor>();
        Make("Rack", lead);
        spare = Make("Spare", nullptr, false);
        spare->AddComponent<IrSensor>();
        wing = Make("Wing");
        wing->AddComponent<Sensor>();
        asset = world.CreateAsset("Stored");
        asset->AddComponent<IrSensor>();
        meddler = Make("Meddler")->AddComponent<Meddler>();
    }
    // Each step is a change made between frames or, through the meddler, inside one.
    void InFrame(std::function<void()> change) {
        meddler->ran = false;
        meddler->change = std::move(change);
        Step();
        ASSERT_TRUE(meddler->ran);
        EXPECT_TRUE(meddler->matched) << "inside the frame";
    }

    GameObject* lead = nullptr;
    GameObject* pod = nullptr;
    GameObject* spare = nullptr;
    GameObject* wing = nullptr;
    GameObject* asset = nullptr;
    Meddler* meddler = nullptr;
    KeptFind<Sensor> kept{world};
    KeptFind<Sensor> keptAll{world, true};
};

// After every step the kept answers, active objects only and all, are what a fresh find gives, in its order; the
// structure count moves at every change a find or a tag look could see, and stands over a frame that changes none.
TEST_F(KeptFinding, AnswersAsAFreshFindAfterEveryChange) {
    GameObject* made = nullptr;
    Component* added = nullptr;
    struct Case {
        const char* what;
        std::function<void()> step;
        bool moves;  // whether the world's structure count must move
    };
    const std::vector<Case> cases = {
        {"a frame that changes nothing", [&] { Step(); }, false},
        {"an object made with a sensor of a type not seen yet",
         [&] {
             made = Make("Late");
             added = made->AddComponent<RfSensor>();
         },
         true},
        {"a sensor added to an older object", [&] { lead->AddComponent<RfSensor>(); }, true},
        {"a sensor disabled", [&] { wing->GetComponent<Sensor>()->SetEnabled(false); }, true},
        {"a sensor enabled again", [&] { wing->GetComponent<Sensor>()->SetEnabled(true); }, true},
        {"a parent deactivated", [&] { lead->SetActive(false); }, true},
        {"a parent activated", [&] { lead->SetActive(true); }, true},
        {"an inactive object activated", [&] { spare->SetActive(true); }, true},
        {"moved under an inactive parent",
         [&] {
             spare->SetActive(false);
             wing->transform()->SetParent(spare->transform());
         },
         true},
        {"moved back to the root", [&] { wing->transform()->SetParent(nullptr); }, true},
        {"reordered among siblings", [&] { pod->transform()->SetAsLastSibling(); }, true},
        {"a tag set", [&] { wing->tag = "Player"; }, true},
        {"a component destroyed at once", [&] { world.DestroyImmediate(added); }, true},
        {"an object destroyed at the end of the frame",
         [&] {
             world.Destroy(made);
             Step();
         },
         true},
        {"a copy instantiated", [&] { world.Instantiate(lead); }, true},
        {"an asset adopted into the scene", [&] { world.Adopt(asset); }, true},
        {"made inside a frame", [&] { InFrame([&] { Make("Spawned")->AddComponent<IrSensor>(); }); }, true},
        {"destroyed inside a frame", [&] { InFrame([&] { world.DestroyImmediate(pod); }); }, true},
        {"deactivated inside a frame", [&] { InFrame([&] { wing->SetActive(false); }); }, true},
        {"reparented inside a frame", [&] { InFrame([&] { wing->transform()->SetParent(lead->transform()); }); }, true},
    };
    // Looked at only before the first step and after the last: many changes in between must not fool it.
    KeptFind<Sensor> idle{world};
    EXPECT_EQ(idle.Get(), world.FindObjectsOfType<Sensor>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kept.Get();
        keptAll.Get();
        const std::uint64_t before = world.structureChanges();
        c.step();
        EXPECT_EQ(world.structureChanges() != before, c.moves);
        EXPECT_EQ(kept.Fresh(), !c.moves);
        EXPECT_EQ(kept.Get(), world.FindObjectsOfType<Sensor>());
        EXPECT_EQ(keptAll.Get(), world.FindObjectsOfType<Sensor>(true));
        EXPECT_TRUE(kept.Fresh());
    }
    EXPECT_EQ(idle.Get(), world.FindObjectsOfType<Sensor>());
}

// A find of a derived type and of the base, kept side by side, each answer its own family's.
TEST_F(KeptFinding, FamiliesKeptApart) {
    KeptFind<IrSensor> ir{world};
    KeptFind<RfSensor> rf{world, true};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ir.Get(), world.FindObjectsOfType<IrSensor>());
        EXPECT_EQ(rf.Get(), world.FindObjectsOfType<RfSensor>(true));
        EXPECT_EQ(kept.Get(), world.FindObjectsOfType<Sensor>());
        Make("Extra" + std::to_string(round), nullptr, round != 1)->AddComponent<RfSensor>();
        world.Adopt(world.CloneAsset(asset));
    }
}

}  // namespace
}  // namespace sortie::engine
