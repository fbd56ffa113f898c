/*
 * Spawns aircraft and props above a flat terrain, steps the world and checks where they end up,
 * how fast they move and which messages their systems hear. The aircraft placement measures its
 * height on the first step, then takes a ground or an air start, with game mode, cold start and
 * the Player tag changing the outcome. Delayed effects are bracketed by step counts at 60 steps a
 * second. Game mode and cold start are static, so they are set before and after each test. The
 * last tests cover simpler snaps and a trigger that destroys what enters it.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/Register.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/ui/Widgets.h"
#include "game/foundation/CatcherCollider.h"
#include "game/foundation/SnapOnSimple.h"
#include "game/foundation/SnapOnTerrain.h"
#include "game/foundation/SnapOnTerrainSimple.h"
#include "game/foundation/UISliderLock.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/session/MainGamePlay.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Rigidbody;
using engine::Vector3;
using engine::test::Journal;
using engine::test::SameRotation;
using engine::test::VectorNear;

// Stands in for the aircraft systems that hear the placement's messages.
class SpawnListener : public engine::Component {
public:
    // The methods only note their calls, so the journal shows both which messages arrived and in
    // what order.
    void AirStart() { Journal::Note(this, "AirStart"); }
    void EngineQuickStartNow() { Journal::Note(this, "EngineQuickStartNow"); }
    void ToggleGear(bool fast) { Journal::Note(this, fast ? "ToggleGear(true)" : "ToggleGear(false)"); }
    void RetractFlaps() { Journal::Note(this, "RetractFlaps"); }
    void RePair() { Journal::Note(this, "RePair"); }
    void PowerSourceUpdate() { Journal::Note(this, "PowerSourceUpdate"); }
};

constexpr float kGround = 10.0f;  // m, the terrain's surface height
constexpr int kGroundLayer = 8;

class SpawnPlacementTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        // In this mode a low aircraft takes the ground start, while instant combat starts in the
        // air even at 2 m.
        MainGamePlay::gameMode = MainGamePlay::GameMode::MultiplayerCampaign;
        GamePlaySettingsController::enableColdStart = false;

        // A flat terrain at 10 m, 1 km square, centred on the origin.
        GameObject* terrain = Make("Terrain");
        terrain->SetLayer(kGroundLayer);
        // The terrain extends from its corner, so a size of 1000 from -500 reaches 500 on both
        // axes.
        terrain->transform()->SetPosition({-500, 0, -500});
        auto* field = terrain->AddComponent<engine::TerrainCollider>();
        field->size = {1000, 100, 1000};
        // Heights are fractions of the 100 m vertical size: 10 / 100 = 0.1 puts the surface at 10
        // m.
        field->Generate(2, [](float, float) { return kGround / 100.0f; });

        // The touch panel's throttle, held by its lock.
        GameObject* panel = Make("TouchPanel");
        auto* touch = panel->AddComponent<AdvancedTouchControlController>();
        GameObject* sliderObject = Make("Throttle", panel);
        throttle = sliderObject->AddComponent<engine::Slider>();
        // 0.5 differs from both placement results, 0 on the ground and 0.75 in the air, so a
        // change or its absence shows.
        throttle->SetValue(0.5f);
        auto* lock = sliderObject->AddComponent<UISliderLock>();
        lock->targetSlider = throttle;
        lock->sliderValue = 0.5f;
        touch->sldThrottle = throttle;
        Make("TouchManager")->AddComponent<BasicTouchControlManager>()->advTouchControl = touch;
    }
    void TearDown() override {
        MainGamePlay::gameMode = MainGamePlay::GameMode::InstantCombat;
        GamePlaySettingsController::enableColdStart = false;
    }

    // An aircraft at a height above the terrain, heading 30 degrees, with a listener on a child system.
    GameObject* Aircraft(float heightAboveGround, bool player, float offsetY = 0.0f) {
        GameObject* jet = Make("Jet");
        if (player) jet->tag = "Player";
        jet->transform()->SetPositionAndRotation({20, kGround + heightAboveGround, 40}, Quaternion::Euler(0, 30, 0));
        auto* body = jet->AddComponent<Rigidbody>();
        // Without gravity and drag, the velocity read later is the one the placement gave.
        body->useGravity = false;
        body->drag = 0.0f;
        auto* snap = jet->AddComponent<SnapOnTerrain>();
        snap->offset = {7, offsetY, -3};  // only y counts
        Make("Systems", jet)->AddComponent<SpawnListener>();
        return jet;
    }

    engine::Slider* throttle = nullptr;
};

TEST_F(SpawnPlacementTest, GroundStartSnapsThePlayerOntoTheSurface) {
    GameObject* jet = Aircraft(30.0f, true);
    Step();
    auto* snap = jet->GetComponent<SnapOnTerrain>();
    EXPECT_NEAR(snap->altitudeAGL, 30.0f, 1e-3f);
    EXPECT_TRUE(log.Contains("Snap On Terrain AGL: 0"));  // the value held before the measurement
    EXPECT_TRUE(log.Contains("Snap On Terrain GroundStart"));
    // 4 m above the contact point, heading kept, level on flat ground, not moving.
    EXPECT_TRUE(VectorNear(jet->transform()->position(), {20, kGround + 4, 40}, 1e-3f));
    EXPECT_TRUE(SameRotation(jet->transform()->rotation(), Quaternion::Euler(0, 30, 0), 0.05f));
    EXPECT_TRUE(VectorNear(jet->GetComponent<Rigidbody>()->velocity(), {}, 1e-4f));
    EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
    // A ground start sends no AirStart; by the first step the engine message is the only one.
    EXPECT_EQ(journal.Of("Systems"), std::vector<std::string>{"Systems.EngineQuickStartNow"});

    // With the first step this makes 541 steps, about 9.02 s, and the 61 below bring it to 602,
    // about 10.03 s, so the update is due near 10 s.
    Step(9 * 60);
    EXPECT_EQ(journal.Count("Systems.PowerSourceUpdate"), 0);
    Step(61);
    EXPECT_EQ(journal.Count("Systems.PowerSourceUpdate"), 1);
}

TEST_F(SpawnPlacementTest, ColdStartLeavesTheSystemsOff) {
    GamePlaySettingsController::enableColdStart = true;
    GameObject* jet = Aircraft(30.0f, true);
    // 11 s is past the time at which a normal ground start sends PowerSourceUpdate, so the empty
    // journal covers that message too. The snap itself still takes place.
    Step(11 * 60);
    EXPECT_NEAR(jet->transform()->position().y, kGround + 4, 1e-3f);
    EXPECT_TRUE(journal.Of("Systems").empty());
}

TEST_F(SpawnPlacementTest, OffsetLowersTheOriginBelowTheLift) {
    GameObject* jet = Aircraft(30.0f, true, 1.5f);
    Step();
    // The lift of 4 m less the offset of 1.5 m leaves 2.5 m; the offset's x of 7 and z of -3 must
    // not move the aircraft.
    EXPECT_TRUE(VectorNear(jet->transform()->position(), {20, kGround + 2.5f, 40}, 1e-3f));
}

TEST_F(SpawnPlacementTest, AirStartKeepsHeightAndSendsItsMessages) {
    struct Case {
        const char* what;
        MainGamePlay::GameMode mode;
        float height;
        float speed;
    };
    // The speed is a tenth of the height, with the height capped at 2000: 800 gives 80, 2 gives
    // 0.2 and 5000 gives 200.
    const Case cases[] = {
        {"campaign, high", MainGamePlay::GameMode::MultiplayerCampaign, 800.0f, 80.0f},
        {"instant combat, on the runway", MainGamePlay::GameMode::InstantCombat, 2.0f, 0.2f},
        {"instant combat, 2000 m", MainGamePlay::GameMode::InstantCombat, 2000.0f, 200.0f},
        {"instant combat, 5000 m: no faster than at 2000 m", MainGamePlay::GameMode::InstantCombat, 5000.0f, 200.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainGamePlay::gameMode = c.mode;
        // The listeners of all passes share the name Systems, so the journal is emptied for each
        // new aircraft.
        journal.Clear();
        GameObject* jet = Aircraft(c.height, true);
        Step();
        const Vector3 forward = Quaternion::Euler(0, 30, 0) * Vector3::forward();
        // The velocity points along a level heading and there is no gravity, so the height stays
        // put while the aircraft moves on.
        EXPECT_NEAR(jet->transform()->position().y, kGround + c.height, 0.05f);
        EXPECT_TRUE(VectorNear(jet->GetComponent<Rigidbody>()->velocity(), forward * c.speed, 1e-2f));
        EXPECT_FLOAT_EQ(throttle->value(), 0.75f);
        EXPECT_EQ(journal.Of("Systems"), (std::vector<std::string>{"Systems.AirStart", "Systems.EngineQuickStartNow"}));

        // One step plus 55 is about 0.93 s, and ten more make 1.1 s, just past the delay.
        Step(55);  // not yet 1 s
        EXPECT_EQ(journal.Count("Systems.ToggleGear(true)"), 0);
        Step(10);
        // The whole list is compared, so the order and both RePair calls are part of what must
        // hold.
        EXPECT_EQ(journal.Of("Systems"), (std::vector<std::string>{"Systems.AirStart", "Systems.EngineQuickStartNow",
                                                                   "Systems.ToggleGear(true)", "Systems.RetractFlaps",
                                                                   "Systems.RePair", "Systems.RePair"}));
        world.DestroyImmediate(jet);
    }
}

TEST_F(SpawnPlacementTest, AnAIAircraftInTheAirOnlyGetsSpeedAndGear) {
    GameObject* jet = Aircraft(1000.0f, false);
    Step(70);
    // The speed follows the same rule as for the player: 1000 / 10 = 100.
    EXPECT_NEAR(jet->GetComponent<Rigidbody>()->velocity().magnitude(), 100.0f, 1e-2f);
    EXPECT_FLOAT_EQ(throttle->value(), 0.5f);  // the player's throttle is not touched
    EXPECT_EQ(journal.Count("Systems.AirStart"), 0);
    EXPECT_EQ(journal.Count("Systems.ToggleGear(true)"), 1);
}

TEST_F(SpawnPlacementTest, WithoutGroundBelowNothingIsPlacedOrPushed) {
    GameObject* jet = Aircraft(30.0f, true);
    // Moved before the first step, because the height is measured then; the terrain ends at x =
    // 500.
    jet->transform()->SetPosition({5000, 40, 0});  // off the terrain
    Step(70);
    // Instant combat is not set, the stored height is 0: a ground start whose snap finds nothing.
    EXPECT_TRUE(VectorNear(jet->transform()->position(), {5000, 40, 0}, 1e-3f));
    EXPECT_TRUE(VectorNear(jet->GetComponent<Rigidbody>()->velocity(), {}, 1e-4f));
}

TEST_F(SpawnPlacementTest, AnAIAircraftOnTheGroundSnapsAfterFourSecondsOntoTheSlope) {
    // A ramp tilted 10 degrees about z over the terrain, on the ground layer.
    GameObject* ramp = Make("Ramp");
    ramp->SetLayer(kGroundLayer);
    ramp->transform()->SetPositionAndRotation({20, kGround + 5, 40}, Quaternion::Euler(0, 0, 10));
    ramp->AddComponent<engine::BoxCollider>()->size = {50, 1, 50};

    GameObject* jet = Aircraft(30.0f, false);
    // After 3 s an aircraft without the Player tag still hangs at its spawn height; the steps
    // below bring the total to 246, or 4.1 s.
    Step(3 * 60);
    EXPECT_NEAR(jet->transform()->position().y, kGround + 30, 1e-3f);
    Step(61 + 5);
    const Vector3 normal = Quaternion::Euler(0, 0, 10) * Vector3::up();
    // The ramp's centre is 5 m up and half its thickness is 0.5 m. The tilt stretches that half to
    // 0.5 / cos 10 = 0.508 m straight above the centre, which the tolerance covers. The 4 m lift
    // is added vertically, not along the normal.
    EXPECT_NEAR(jet->transform()->position().y, kGround + 5.5f + 4, 0.05f);
    // The heading is replaced by the surface rotation.
    EXPECT_TRUE(SameRotation(jet->transform()->rotation(), Quaternion::FromToRotation(Vector3::up(), normal), 0.05f));
}

TEST_F(SpawnPlacementTest, AGroundStartOnAMovingDeckTakesTheDecksVelocity) {
    GameObject* carrier = Make("Carrier");
    carrier->transform()->SetPosition({20, kGround + 15, 40});
    auto* hull = carrier->AddComponent<Rigidbody>();
    hull->isKinematic = true;
    GameObject* deck = Make("Deck", carrier);
    deck->SetLayer(kGroundLayer);
    // The deck has a collider but no body of its own, so its velocity has to come from the
    // carrier's. In one step the carrier moves 12 / 60 = 0.2 m, so the 100 m deck is still below
    // the aircraft.
    deck->AddComponent<engine::BoxCollider>()->size = {30, 1, 100};
    hull->SetVelocity({0, 0, 12});

    GameObject* jet = Aircraft(25.0f, true);
    Step();
    // The deck's top is its centre at 15 m plus half of the 1 m thickness; the usual 4 m lift
    // comes on top.
    EXPECT_NEAR(jet->transform()->position().y, kGround + 15.5f + 4, 0.05f);
    EXPECT_TRUE(VectorNear(jet->GetComponent<Rigidbody>()->velocity(), hull->velocity(), 1e-3f));
}

TEST_F(SpawnPlacementTest, SimpleSnapsDropOntoTheSurface) {
    GameObject* crate = Make("Crate");
    crate->transform()->SetPosition({0, 60, 0});
    crate->AddComponent<SnapOnTerrainSimple>();
    Step();
    EXPECT_NEAR(crate->transform()->position().y, 60.0f, 1e-3f);  // only on request
    // The flag is a one-shot request: the next step snaps the crate and clears it. No lift is
    // added here, unlike for aircraft.
    crate->GetComponent<SnapOnTerrainSimple>()->execute = true;
    Step();
    EXPECT_NEAR(crate->transform()->position().y, kGround, 1e-3f);
    EXPECT_FALSE(crate->GetComponent<SnapOnTerrainSimple>()->execute);

    // Its own layer mask, 5 s after enable; the wrong mask finds nothing.
    GameObject* tree = Make("Tree");
    tree->transform()->SetPosition({5, 80, 5});
    // snapLayer is a bit mask, so layer 8 is passed as 1 << 8 and not as 8.
    tree->AddComponent<SnapOnSimple>()->snapLayer = 1 << kGroundLayer;
    GameObject* stray = Make("Stray");
    stray->transform()->SetPosition({-5, 80, 5});
    stray->AddComponent<SnapOnSimple>()->snapLayer = 1 << 4;
    Step(4 * 60);
    EXPECT_NEAR(tree->transform()->position().y, 80.0f, 1e-3f);
    Step(61);
    EXPECT_NEAR(tree->transform()->position().y, kGround, 1e-3f);
    EXPECT_NEAR(stray->transform()->position().y, 80.0f, 1e-3f);
}

TEST_F(SpawnPlacementTest, CatcherRemovesWhatFallsInOnlyOnceArmed) {
    GameObject* pit = Make("Pit");
    pit->transform()->SetPosition({0, -100, 0});
    auto* volume = pit->AddComponent<engine::BoxCollider>();
    volume->size = {100, 20, 100};
    volume->isTrigger = true;
    // The collider starts switched off and the catcher turns it on about 10 s in, so an object
    // already inside survives until then.
    volume->SetEnabled(false);
    pit->AddComponent<CatcherCollider>();

    auto drop = [&](const char* name) {
        // The Ref turns false once its object is destroyed, which a raw pointer could not show.
        Ref<GameObject> go = Make(name);
        go->transform()->SetPosition({0, -100, 0});
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<Rigidbody>()->useGravity = false;
        return go;
    };
    Ref<GameObject> early = drop("Early");
    Step(9 * 60);
    EXPECT_TRUE(early);
    // This object still sits inside the pit, so it is taken away before the trigger is switched
    // on.
    world.DestroyImmediate(early);
    Step(70);  // armed
    EXPECT_TRUE(volume->enabled());
    Ref<GameObject> late = drop("Late");
    Step(5);
    EXPECT_FALSE(late);
}

}  // namespace
}  // namespace sortie

using sortie::SpawnListener;
// These strings are the message names the placement sends; if one differed, the listener would
// miss that message.
SORTIE_REGISTER(SpawnListener) {
    c.Method("AirStart", &SpawnListener::AirStart);
    c.Method("EngineQuickStartNow", &SpawnListener::EngineQuickStartNow);
    c.Method("ToggleGear", &SpawnListener::ToggleGear);
    c.Method("RetractFlaps", &SpawnListener::RetractFlaps);
    c.Method("RePair", &SpawnListener::RePair);
    c.Method("PowerSourceUpdate", &SpawnListener::PowerSourceUpdate);
}
