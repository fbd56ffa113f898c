// The aerial-refuelling training's controller: every kit tank in the scene is left with a third of its full load,
// once, as soon as the tanks are there and loaded; then the controller is gone.

#include <gtest/gtest.h>

#include <vector>

#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/session/TrainingAerialRefuelController.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;

class TrainingAerialRefuelTest : public engine::test::EngineTest {
protected:
    // A tank holding its full load, below parent (or at the root).
    SkyralisTank* Tank(float fullKg, GameObject* parent = nullptr) {
        auto* t = Make("Tank", parent)->AddComponent<SkyralisTank>();
        t->_actualAmount = t->_currentAmount = fullKg;
        return t;
    }
    TrainingAerialRefuelController* Controller() {
        return Make("Training_AerialRefuel")->AddComponent<TrainingAerialRefuelController>();
    }
    bool ControllerGone() const { return world.FindObjectOfType<TrainingAerialRefuelController>(true) == nullptr; }
};

TEST_F(TrainingAerialRefuelTest, EveryTankIsLeftAThirdOfItsLoadOnceAndTheControllerGoes) {
    const std::vector<float> loads = {3162.0f, 600.0f, 0.0f};  // internal, a drop tank, an empty one
    std::vector<SkyralisTank*> tanks;
    for (float kg : loads)
        tanks.push_back(Tank(kg));
    Controller();
    Step();
    for (std::size_t i = 0; i < tanks.size(); ++i) {
        EXPECT_FLOAT_EQ(tanks[i]->_currentAmount, loads[i] / 3.0f) << i;
        EXPECT_FLOAT_EQ(tanks[i]->_actualAmount, loads[i]) << "the full load stays what it was";
    }
    EXPECT_TRUE(ControllerGone());
    // Once only: fuel taken on later, and a tank that comes later, are left alone.
    tanks[0]->_currentAmount = 3000.0f;
    SkyralisTank* late = Tank(900.0f);
    Step(10);
    EXPECT_FLOAT_EQ(tanks[0]->_currentAmount, 3000.0f);
    EXPECT_FLOAT_EQ(late->_currentAmount, 900.0f);
}

TEST_F(TrainingAerialRefuelTest, WithoutTanksItWaitsForTheFirstOnes) {
    Controller();
    Step(30);
    EXPECT_FALSE(ControllerGone());
    SkyralisTank* tank = Tank(1500.0f);
    Step();
    EXPECT_FLOAT_EQ(tank->_currentAmount, 500.0f);
    EXPECT_TRUE(ControllerGone());
}

// A kit aircraft loads its tanks when its controller starts; setting them before would be undone by the load.
TEST_F(TrainingAerialRefuelTest, ItWaitsUntilTheKitAircraftHasLoadedItsTanks) {
    GameObject* jet = Make("F16C");
    auto* kit = jet->AddComponent<sortie::Controller>();
    SkyralisTank* tank = Tank(0.0f, jet);
    Controller();
    Step(5);
    EXPECT_FALSE(ControllerGone());
    EXPECT_FLOAT_EQ(tank->_currentAmount, 0.0f);
    // What the kit's start does.
    tank->_actualAmount = tank->_currentAmount = 2400.0f;
    kit->isInitialized = true;
    Step();
    EXPECT_FLOAT_EQ(tank->_currentAmount, 800.0f);
    EXPECT_TRUE(ControllerGone());
}

}  // namespace
}  // namespace sortie
