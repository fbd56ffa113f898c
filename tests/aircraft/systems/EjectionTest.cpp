// The ejection sequence and the ejected seat: the order of the steps, repeated and remote commands, the seat's
// phases by height, and the landing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/ejection/EjectionPilotController.h"
#include "game/aircraft/ejection/EjectionSeatManager.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/network/ChatPilotSpeak.h"
#include "tests/aircraft/systems/OwnSystemsFixture.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

// Plays an ejection from the command to the pilot's landing and checks the order of its steps in
// the journal, the log and the objects' parents. SetUp builds a seat in the cockpit, a template
// for the ejected seat and probes on the aircraft and the flight environment. EjectNow starts the
// sequence, the seat manager fires after its delay, and the pilot made from the template then runs
// through burn, separation, chute and touchdown. EjectedSeatTest adds ground at a known height and
// a wait for a pilot's condition. A remote seat still fires, but without the steps meant for the
// local player.
class EjectionTest : public test::OwnSystemsTest {
protected:
    void SetUp() override {
        OwnSystemsTest::SetUp();
        sea = Make("SeaLevel");
        sea->tag = "SeaLevel";
        environment = Make("FlightEnvironment");
        environment->tag = "FlightEnvironment";
        environment->AddComponent<test::RelayProbe>();
        root->AddComponent<test::RelayProbe>();
        seatTemplate = SeatTemplate();
        seat = Node("Seat", Node("Cockpit"))->AddComponent<EjectionSeatManager>();
        seat->template_ejection_seat = seatTemplate;
        seat->aircraftControl = control;
        pilotModel = Node("PilotModel");
        seat->gos_to_disable = {pilotModel};
        canopyPart = Node("Canopy");
        seat->goEjectCanopy = canopyPart;
    }
    // The ejected seat as content carries it: a trigger collider until the burn ends, the pilot seated and under
    // the chute, the seat model and the rocket's flame.
    GameObject* SeatTemplate() {
        GameObject* asset = world.CreateAsset("EjectionSeat");
        asset->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto* pilot = asset->AddComponent<EjectionPilotController>();
        pilot->downedPilotTemplateName = "DownedPilot";
        // Makes each part as an asset below the template, so that the parts belong to the
        // template's tree and not to the running scene.
        auto part = [&](const char* name) {
            GameObject* child = world.CreateAsset(name);
            child->transform()->SetParent(asset->transform());
            return child;
        };
        pilot->go_1_PilotSeated = part("PilotSeated");
        pilot->go_2_ChuteOpen = part("PilotUnderChute");
        pilot->goSeat = part("SeatModel");
        pilot->goFlames = part("Flames");
        return asset;
    }
    // Null before the seat has fired and again once the pilot has gone after landing, so tests ask
    // for it anew instead of keeping an old pointer across a landing.
    EjectionPilotController* Pilot() const {
        GameObject* made = seat->seat();
        return made != nullptr ? made->GetComponent<EjectionPilotController>() : nullptr;
    }
    void Eject() { seat->BroadcastMessage("EjectNow", {}, engine::SendMessageOptions::RequireReceiver); }

    GameObject* sea = nullptr;
    GameObject* environment = nullptr;
    GameObject* seatTemplate = nullptr;
    EjectionSeatManager* seat = nullptr;
    GameObject* pilotModel = nullptr;
    GameObject* canopyPart = nullptr;
};

TEST_F(EjectionTest, TheStepsComeInOrderAndTheAircraftIsMarkedDowned) {
    rig->isKinematic = false;
    // Without gravity the aircraft keeps exactly 100 forward, so the velocity the pilot takes over
    // can be checked closely.
    rig->useGravity = false;
    rig->SetVelocity({0, 0, 100});
    Activate();
    Eject();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "ChatPilotSpeak: EJECT"), 1);
    // The radio call and the announcement happen inside the command itself; the firing waits for a
    // frame even with no delay.
    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"Aircraft.AnnounceEject"}));
    EXPECT_FALSE(seat->isEjected);
    Step();  // delayTime 0: the next frame
    EXPECT_TRUE(seat->isEjected);
    // The whole list is compared, so an extra, missing or reordered message fails here.
    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"Aircraft.AnnounceEject", "Aircraft.PilotEjected",
                                                         "Aircraft.PilotEjectNow", "FlightEnvironment.PlayerEjected"}));
    EXPECT_TRUE(log.Contains("Aircraft ejecting"));
    EXPECT_EQ(root->name, "Aircraft_downed");
    EXPECT_FALSE(pilotModel->activeSelf());
    ASSERT_NE(Pilot(), nullptr);
    EXPECT_FALSE(Pilot()->isRemote);
    EXPECT_TRUE(engine::test::VectorNear(Pilot()->velocity, {0, 0, 100}, 1e-3f));
    EXPECT_EQ(seat->seat()->transform()->parent(), seat->transform());  // in the seat until the rocket fires
    EXPECT_EQ(canopyPart->transform()->parent(), root->transform());    // thrown off on the next frame
    Step();
    EXPECT_EQ(canopyPart->transform()->parent(), nullptr);
    // The canopy gets a body of its own only when it is thrown off, one frame after the seat
    // fires.
    ASSERT_NE(canopyPart->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(canopyPart->GetComponent<engine::Rigidbody>()->mass, 30.0f);
}

TEST_F(EjectionTest, RepeatedCommandsMakeOneRadioCallOneSeatAndOneFiring) {
    Activate();
    // Both commands arrive before the first frame, so the second meets a sequence that is
    // announced but not yet fired.
    Eject();
    Eject();
    Step();
    EXPECT_FALSE(control->enableThrottleInput);  // "PilotEjected" cut the controls
    // A command after the firing cuts them again; a throttle that was on goes to idle 3 s later.
    control->enableThrottleInput = true;
    Eject();
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "ChatPilotSpeak: EJECT"), 1);
    EXPECT_EQ(journal.Count("Aircraft.PilotEjected"), 1);
    EXPECT_EQ(journal.Count("FlightEnvironment.PlayerEjected"), 1);
    // Counts only pilots that are in a scene: the template carries the same component but is an
    // asset, and the object list can hold empty slots.
    int seats = 0;
    for (GameObject* go : world.objects())
        seats += go != nullptr && go->GetComponent<EjectionPilotController>() != nullptr && go->scene() != nullptr;
    EXPECT_EQ(seats, 1);
    EXPECT_EQ(root->name, "Aircraft_downed");
    EXPECT_FALSE(control->enablePilotInput);
    // Set after the controls were cut, so the throttle can reach 0 only through the delayed idle;
    // 3.1 s is just past its 3 s.
    control->inputThrottle = 0.8f;
    Run(3.1);
    EXPECT_EQ(control->inputThrottle, 0.0f);
}

TEST_F(EjectionTest, AnUnarmedSeatOrAnExplodedAircraftIgnoresTheCommand) {
    Interactable_Object* arming = Switch("SEAT ARM");
    seat->sw_armed = arming;
    Activate();
    Eject();
    // With no delay an accepted command would fire on the next frame, so half a second is ample to
    // show that it was ignored.
    Run(0.5);
    EXPECT_FALSE(seat->isEjected);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "ChatPilotSpeak: EJECT"), 0);
    // The quick start arms the seat, so the command after the explosion is refused because of the
    // explosion and not because of the switch.
    root->BroadcastMessage("EngineQuickStartNow");
    EXPECT_EQ(arming->selected_mode, 1);
    seat->BroadcastMessage("Explode");
    EXPECT_FALSE(pilotModel->activeSelf());
    Eject();
    Run(0.5);
    EXPECT_FALSE(seat->isEjected);
}

TEST_F(EjectionTest, ADelayedSeatLowersTheGearAtOnceAndFiresAfterItsDelay) {
    auto* gear = Node("Gear")->AddComponent<SimLandingGear>();
    seat->simLandingGear = gear;
    seat->autoGearDown = true;
    seat->delayTime = 2.0f;
    Activate();
    // Raises the gear first; otherwise lowering it with the ejection would show nothing.
    gear->BroadcastMessage("ToggleGear", true);
    Run(0.5);
    ASSERT_FALSE(gear->isGearDown);
    Eject();
    // gearDown is the commanded state and changes at once, while the delay holds back only the
    // firing. The runs then end at 1.9 s and 2.1 s, on either side of the 2 s delay.
    EXPECT_TRUE(gear->gearDown);  // lowering started with the command
    Run(1.9);
    EXPECT_FALSE(seat->isEjected);
    Run(0.2);
    EXPECT_TRUE(seat->isEjected);
}

TEST_F(EjectionTest, ARemoteCopyFiresTheSeatWithoutThePlayersSteps) {
    seat->isRemote = true;  // as the copy's relay above it makes it
    root->name = "Aircraft_downed_2";
    Activate();
    Eject();
    // Two frames: the seat fires in the first and the canopy is thrown off in the second.
    Step(2);
    EXPECT_TRUE(seat->isEjected);
    EXPECT_EQ(journal.Count("Aircraft.PilotEjectNow"), 0);
    EXPECT_EQ(journal.Count("FlightEnvironment.PlayerEjected"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "ChatPilotSpeak: EJECT"), 0);  // the voice stays silent for copies
    ASSERT_NE(Pilot(), nullptr);
    EXPECT_TRUE(Pilot()->isRemote);
    EXPECT_EQ(canopyPart->transform()->parent(), nullptr);
    EXPECT_EQ(root->name, "Aircraft_downed_2");  // already marked: kept
}

TEST_F(EjectionTest, ARearSeatTellsTheNetworkButNotTheRoomAndFliesItsSeatAsARemoteOne) {
    seat->isRearSeat = true;
    Activate();
    Eject();
    Step();
    EXPECT_EQ(journal.Count("Aircraft.PilotEjectNow"), 1);
    EXPECT_EQ(journal.Count("FlightEnvironment.PlayerEjected"), 0);
    ASSERT_NE(Pilot(), nullptr);
    // The pilot is remote although the seat itself was not marked so. A remote pilot asks for no
    // downed pilot when it lands, as the last test here shows.
    EXPECT_TRUE(Pilot()->isRemote);
}

// The seat over flat ground (or water) at a height, flown on its own body.
class EjectedSeatTest : public EjectionTest {
protected:
    // Lays a box 2 high and centred at -1, so its top is at 0 and the aircraft's y is its height
    // above the surface. It also moves the aircraft there, so it must come before the ejection.
    void Ground(int layer, float height) {
        GameObject* ground = Make(layer == 4 ? "Water" : "Ground");
        ground->SetLayer(layer);
        ground->AddComponent<engine::BoxCollider>()->size = {2000, 2, 2000};
        ground->transform()->SetPosition({0, -1, 0});
        root->transform()->SetPosition({0, height, 0});
    }
    // Game time until the pilot's condition holds; -1 if it never does within the limit.
    double Until(const std::function<bool(const EjectionPilotController&)>& condition, double limit) {
        // Counts frames at 60 a second, so a limit of 3 allows 180 steps. The pilot is fetched
        // anew after each one because it may have been destroyed; its disappearance also ends the
        // wait and returns the time, not -1.
        for (int i = 0; i < static_cast<int>(limit * 60.0); ++i) {
            Step();
            const EjectionPilotController* pilot = Pilot();
            if (pilot == nullptr || condition(*pilot)) return world.time();
        }
        return -1.0;
    }
};

TEST_F(EjectedSeatTest, BelowTheChuteHeightTheSeatSeparatesAfterTheBurnAndTheChuteOpensHalfASecondLater) {
    Ground(8, 500.0f);
    Activate();
    Eject();
    Step();
    const double fired = world.time();
    // Either sign will do, the detach flag or a separation time already set, so the wait ends
    // whichever is seen first.
    const double burnt = Until([](const EjectionPilotController& p) { return p.isSeatDetach || p.separatedAt > 0; }, 3);
    ASSERT_GT(burnt, 0);
    EXPECT_NEAR(burnt - fired, 1.0, 0.05);
    EjectionPilotController* pilot = Pilot();
    ASSERT_NE(pilot, nullptr);
    Step();
    EXPECT_GT(pilot->separatedAt, 0.0);
    EXPECT_LE(pilot->separatedAt - burnt, 1.0 / 60.0 + 1e-6);  // on the first frame after the burn
    ASSERT_TRUE(pilot->goSeat);
    EXPECT_EQ(pilot->goSeat->transform()->parent(), nullptr);
    Run(0.6);
    EXPECT_TRUE(pilot->isChuteOpen);
    // The tolerance of 0.02 s is a little more than one frame of 1/60 s, since the chute can open
    // only on a frame.
    EXPECT_NEAR(pilot->chuteOpenedAt - pilot->separatedAt, 0.5, 0.02);
    EXPECT_FALSE(pilot->go_1_PilotSeated->activeSelf());
    EXPECT_TRUE(pilot->go_2_ChuteOpen->activeSelf());
    EXPECT_EQ(pilot->rig->drag, 1.0f);
    EXPECT_EQ(BasicTouchControlManager::currentControlMode, BasicTouchControlManager::ControlMode::NONE);
    // The control mode is static and the open chute has set it to NONE, so it is put back for the
    // tests that follow.
    BasicTouchControlManager::currentControlMode = BasicTouchControlManager::ControlMode::AIRCRAFT;
}

TEST_F(EjectedSeatTest, AboveTheChuteHeightSeatAndPilotFallTogetherUntilBelowIt) {
    Ground(8, 3400.0f);
    Activate();
    Eject();
    Step();
    const double separated = Until([](const EjectionPilotController& p) { return p.separatedAt > 0; }, 60);
    ASSERT_GT(separated, 0) << "never separated";
    EjectionPilotController* pilot = Pilot();
    EXPECT_GT(separated, 3.0);  // it fell a while first
    EXPECT_LT(pilot->ASL, 3000.0f);
    // The two bounds leave a band of 50 below 3000: separation comes soon after the pilot drops
    // through that height, neither above it nor far below.
    EXPECT_GT(pilot->ASL, 2950.0f);
}

TEST_F(EjectedSeatTest, ALocalPilotLandingUnderTheChuteAsksForADownedPilotAndGoes) {
    Ground(4, 80.0f);
    // Puts the sea object 2 below the top of the water box, so the pilot meets the box before
    // coming down to that level.
    sea->transform()->SetPosition({0, -2, 0});
    Activate();
    Eject();
    Step();
    const double landed = Until([](const EjectionPilotController& p) { return p.isTouchGround; }, 60);
    ASSERT_GT(landed, 0) << "never landed";
    // Gives the landed pilot time to send its requests and be removed.
    Step(2);
    EXPECT_EQ(Pilot(), nullptr);  // gone
    EXPECT_EQ(journal.Count("FlightEnvironment.RequestSpawnSceneObject"), 1);
    EXPECT_EQ(journal.Count("FlightEnvironment.PlayerParachuteLanded"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(EjectedSeatTest, ARemotePilotAndOneLandingBeforeTheChuteAskForNothing) {
    struct Case {
        bool remote;
        float chuteHeight;  // below the ground: the chute never opens
    };
    // Both cases run in one world, so each pass lays its own ground, resets the seat and clears
    // the journal. Only the first activates the aircraft, since it stays active afterwards.
    for (Case c : {Case{true, 3000.0f}, Case{false, -100.0f}}) {
        SCOPED_TRACE(c.remote);
        Ground(8, 80.0f);
        // Changed on the template before the ejection, because the pilot is made from it. At -100
        // the chute height lies below the ground's top at 0, so the pilot lands before reaching
        // it.
        seatTemplate->GetComponent<EjectionPilotController>()->chuteDeployAlt = c.chuteHeight;
        seat->isRemote = c.remote;
        seat->isEjected = false;
        if (!root->activeSelf()) Activate();
        journal.Clear();
        Eject();
        Step();
        ASSERT_NE(Pilot(), nullptr);
        bool chute = false;
        const double landed = Until(
            [&chute](const EjectionPilotController& p) {
                // Noted every frame, because the pilot is gone soon after landing and can no
                // longer be asked.
                chute = p.isChuteOpen;
                return p.isTouchGround;
            },
            60);
        ASSERT_GT(landed, 0);
        // Comparing with the remote flag fits both cases: the remote pilot starts far below 3000
        // and opens its chute, the local one never does.
        EXPECT_EQ(chute, c.remote);
        Step(2);
        EXPECT_EQ(Pilot(), nullptr);
        EXPECT_EQ(journal.Count("FlightEnvironment.RequestSpawnSceneObject"), 0);
        // The next pass makes a ground of the same name; the old one has to go first, and the step
        // lets its removal take effect.
        world.Destroy(world.Find("Ground"));
        Step();
    }
}

}  // namespace
}  // namespace sortie
