/*
 * Drops flares and chaff from a dispenser loaded as content onto a flying carrier, then checks the
 * magazine counts, the life of what was dropped and the timing of an automatic sequence. The base
 * fixture builds the world and the dispenser. The derived one adds an automatic dispenser that
 * works on the same magazines, so a drop by either route shows in the same counts. Simulated time
 * moves only when a test steps it, so waits are exact to about a frame.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/countermeasures/CMDispenserController.h"
#include "game/weapons/countermeasures/ChaffCloud.h"
#include "game/weapons/countermeasures/CounterMeasureAutoDispenser.h"
#include "game/weapons/countermeasures/Flare.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// The F-16C's dispenser content on a carrier at 3 000 m.
class CountermeasureTest : public WeaponsTest {
protected:
    void SetUp() override {
        Ground(0.0f);
        carrier = Carrier("Viper", {0, 3000, 0}, {0, 0, 200});
        GameObject* go = world.Instantiate(engine::Resources::Load("CM_Dispenser"), carrier->transform());
        ASSERT_NE(go, nullptr) << log.Dump();
        dispenser = go->GetComponent<CMDispenserController>();
        Step(2);
    }
    int Chaff() const { return dispenser->chaffDispenser->count; }
    int Flares() const { return dispenser->flareDispenser->count; }
    GameObject* carrier = nullptr;
    CMDispenserController* dispenser = nullptr;
};

// The magazines are not refilled between cases, so the expected counts run on and the order of the
// cases matters. From 60 chaff and 30 flares, FLARE leaves 60/29, CHAFF 59/29 and BOTH 58/28.
TEST_F(CountermeasureTest, EachModeDropsWhatItNames) {
    struct Case {
        CMDispenserController::Mode mode;
        int chaff, flares;
    };
    for (const Case& c :
         {Case{CMDispenserController::Mode::FLARE, 60, 29}, Case{CMDispenserController::Mode::CHAFF, 59, 29},
          Case{CMDispenserController::Mode::BOTH, 58, 28}}) {
        dispenser->mode = c.mode;
        Seconds(0.2f);
        dispenser->Trigger();
        EXPECT_EQ(Chaff(), c.chaff) << static_cast<int>(c.mode);
        EXPECT_EQ(Flares(), c.flares) << static_cast<int>(c.mode);
        EXPECT_EQ(dispenser->chaff_Counter, c.chaff);
        EXPECT_EQ(dispenser->flare_counter, c.flares);
    }
}

TEST_F(CountermeasureTest, AFlareLivesItsBurnAndAfterglowAndHalfASecondMore) {
    dispenser->mode = CMDispenserController::Mode::FLARE;
    Seconds(0.2f);
    dispenser->Trigger();
    const auto flares = world.FindObjectsOfType<Flare>();
    ASSERT_EQ(flares.size(), 1u);
    // The Ref turns false once the object is destroyed, which lets the loop below see the moment
    // it goes.
    engine::Ref<GameObject> flare = flares[0]->gameObject();
    EXPECT_EQ(flare->tag, "CounterMeasure");
    EXPECT_EQ(flare->layer(), 23);
    const double dropped = world.time();
    // If the flare outlives the loop this stays at -1, and the difference from the drop time then
    // fails the check.
    double gone = -1.0;
    for (int i = 0; i < 6 * 60 && gone < 0.0; ++i) {
        Step();
        if (!flare) gone = world.time();
    }
    EXPECT_NEAR(gone - dropped, 4.1, 3.0 / 60.0);  // to the frame and physics step
}

TEST_F(CountermeasureTest, ChaffHangsWithoutGravityForTenAndAHalfSeconds) {
    dispenser->mode = CMDispenserController::Mode::CHAFF;
    Seconds(0.2f);
    dispenser->Trigger();
    const auto clouds = world.FindObjectsOfType<ChaffCloud>();
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_FALSE(clouds[0]->GetComponent<engine::Rigidbody>()->useGravity);
    engine::Ref<GameObject> cloud = clouds[0]->gameObject();
    // The two waits bracket the lifetime: still there at 10.4 s, gone by 10.6 s.
    Seconds(10.4f);
    EXPECT_TRUE(cloud);
    Seconds(0.2f);
    EXPECT_FALSE(cloud);
}

// The preset programme: two items 0.15 s apart, three bursts 0.6 s apart.
class ProgrammeTest : public CountermeasureTest {
protected:
    void SetUp() override {
        CountermeasureTest::SetUp();
        auto_ = carrier->AddComponent<CounterMeasureAutoDispenser>();
        auto_->CM_Dispenser = dispenser;
        dispenser->mode = CMDispenserController::Mode::FLARE;
        Seconds(0.5f);
    }
    CounterMeasureAutoDispenser* auto_ = nullptr;
};

TEST_F(ProgrammeTest, ThePresetDropsAtItsTimesAndIsFreeAgainAfterTheLastItem) {
    EXPECT_EQ(CountermeasureProgram::Default().programName, "P1");
    const double start = world.time();
    int last = Flares();
    ASSERT_TRUE(auto_->TryTrigger());
    std::vector<double> drops;
    double free = -1.0;
    if (Flares() != last) {
        drops.push_back(0.0);  // the first one leaves with the request
        last = Flares();
    }
    // Three seconds run well past the expected 2.1 s, so a surplus drop would show up in the size
    // check.
    for (int i = 0; i < 3 * 60; ++i) {
        if (Flares() != last) {
            drops.push_back(world.time() - start);
            last = Flares();
        }
        if (free < 0.0 && !auto_->running()) free = world.time() - start;
        Step();
    }
    // Every item is followed by 0.15 s and every burst but the last by a further 0.6 s. The second
    // burst therefore starts at 0.15 + 0.15 + 0.6 = 0.9 s, and the sequence ends at 1.95 + 0.15 =
    // 2.1 s.
    const std::vector<double> expected = {0, 0.15, 0.9, 1.05, 1.8, 1.95};
    ASSERT_EQ(drops.size(), expected.size());
    for (std::size_t i = 0; i < drops.size(); ++i)
        EXPECT_NEAR(drops[i], expected[i], 1.5 / 60.0) << i;
    EXPECT_NEAR(free, 2.1, 1.5 / 60.0);
}

TEST_F(ProgrammeTest, ARequestIsRefusedWhileASequenceRunsOrTooSoonAfterTheLast) {
    ASSERT_TRUE(auto_->TryTrigger());
    Seconds(0.5f);
    EXPECT_FALSE(auto_->TryTrigger());
    Seconds(1.7f);  // 2.2 s after the first
    EXPECT_TRUE(auto_->TryTrigger());
}

// A programme with nothing to drop still accepts the request, but it must not stay running or it
// would block later ones.
TEST_F(ProgrammeTest, AProgrammeWithoutBurstsIsFreeAtOnce) {
    auto_->program.bursts = 0;
    const int before = Flares();
    EXPECT_TRUE(auto_->TryTrigger());
    EXPECT_FALSE(auto_->running());
    Seconds(1.0f);
    EXPECT_EQ(Flares(), before);
}

}  // namespace
}  // namespace sortie::weaponstest
