// The animation mixer and the small animators: clip conventions, positioned and toggled clips, the canopy close
// check, remote copies, folding and swing wings, suspension, hinges, the remote mirror and the pilot's head.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/WheelCollider.h"
#include "game/aircraft/animation/HingeJointAnimator.h"
#include "game/aircraft/animation/PlayerPilotHeadAnimator.h"
#include "game/aircraft/animation/StateObserverController.h"
#include "game/aircraft/animation/SuspensionAnimator.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/foundation/UtilityFunctions.h"
#include "tests/aircraft/systems/OwnSystemsFixture.h"

namespace sortie {
namespace {

using engine::GameObject;

// Adds nothing to the shared fixture, which supplies the mixer, its player, the controls and the
// clip helpers; it only gives these tests their own suite.
class MixerTest : public test::OwnSystemsTest {};

// Neutral is half the clip's length, and the control output moves the time by 5 per unit: the
// elevator subtracts it, the rudder adds it. The throttle has no neutral and simply scales the
// clip's length by the input.
TEST_F(MixerTest, CentredClipsFollowTheControlsFromHalfTheirLength) {
    mixer->hasElevator = mixer->hasAileron = mixer->hasRudder = mixer->hasThrottle = true;
    Clip("elevator", 2.0f);
    Clip("aileron", 2.0f);
    Clip("rudder", 2.0f);
    Clip("throttle", 5.0f);
    Activate();
    // Clips approach their destination by a share of the gap per tick, so a few seconds must pass
    // before a position can be compared closely.
    Run(3.0);
    // At rest the centred clips sit at half their length; the throttle at its start.
    EXPECT_NEAR(ClipTime("elevator"), 1.0f, 1e-3f);
    EXPECT_NEAR(ClipTime("rudder"), 1.0f, 1e-3f);
    EXPECT_NEAR(ClipTime("throttle"), 0.0f, 1e-3f);
    // Elevator output +1 on a 2 s clip: 2 x 0.5 - 5 = -4, bounded to full deflection at time 0.
    control->ouputEle = 1.0f;
    control->ouputRud = 0.1f;       // 1 + 5 x 0.1 = 1.5
    control->inputThrottle = 0.5f;  // 5 x 0.5 = 2.5
    Run(5.0);
    EXPECT_NEAR(ClipTime("elevator"), 0.0f, 1e-3f);
    EXPECT_NEAR(ClipTime("rudder"), 1.5f, 1e-3f);
    EXPECT_NEAR(ClipTime("throttle"), 2.5f, 1e-3f);
}

// The step is gap x frame time x 10. With the clip at 1.0 and the destination at 2.0, a 1/60 s
// frame moves it by about 0.167 and a 1/20 s frame by 0.5, so the motion depends on the frame
// rate.
TEST_F(MixerTest, ASmoothedClipClosesTheGapByTheLastFrameTimeTimesItsRate) {
    mixer->hasRudder = true;
    Clip("rudder", 2.0f);
    Activate();
    Step(3);                   // the first tick has run at 60 frames a second
    control->ouputRud = 0.2f;  // destination 2.0
    // One tick at 60 frames a second closes a sixth of the gap (1/60 x 10); at 20 a half.
    for (float frame : {1.0f / 60.0f, 1.0f / 20.0f}) {
        // Putting the clip back to 1.0 makes the gap exactly 1 for both frame lengths.
        player->GetState("rudder")->time = 1.0f;
        float before = ClipTime("rudder");
        int guard = 0;
        // The mixer need not tick on each frame, so frames are stepped singly until the clip moves
        // once. The guard ends the loop after ten frames if it does not move, and the check below
        // then fails instead of hanging.
        while (ClipTime("rudder") == before && guard++ < 10)
            Step(1, frame);
        EXPECT_NEAR(ClipTime("rudder") - before, (2.0f - before) * frame * 10.0f, 1e-3f) << frame;
    }
}

// A mixer that held on to an old clip state would go on moving a clip that is no longer played.
// The cases run in order on the same mixer and build on each other: the second still expects the 4
// s rudder added by the first.
TEST_F(MixerTest, TheTickDrivesTheClipThePlayerHoldsNow) {
    mixer->hasRudder = mixer->hasGear = true;
    Clip("rudder", 2.0f);
    Clip("gear", 2.0f);
    Activate();
    Run(3.0);
    ASSERT_NEAR(ClipTime("rudder"), 1.0f, 1e-3f);
    // Kept because the last case replaces player, and the first player's clip is examined at the
    // end.
    engine::Animation* first = player;
    struct Case {
        const char* name;
        std::function<void()> change;
        float rudderLength;
    };
    const Case cases[] = {
        {"the clip is removed and added anew",
         [&] {
             // The name stays the same but the state behind it is new and twice as long, so the
             // centre moves from 1.0 to 2.0.
             player->RemoveClip("rudder");
             Clip("rudder", 4.0f);
         },
         4.0f},
        {"another clip is removed", [&] { player->RemoveClip("gear"); }, 4.0f},
        {"the mixer is given another player",
         [&] {
             player = Node("Other")->AddComponent<engine::Animation>();
             Clip("rudder", 6.0f);
             // Its states changed as often as the first player's: the count alone does not tell them apart.
             while (player->statesVersion() < first->statesVersion()) {
                 // Each pass adds or removes a spare clip, which raises the version by changing
                 // the set of states while leaving the rudder alone.
                 if (player->GetState("spare") != nullptr)
                     player->RemoveClip("spare");
                 else
                     Clip("spare", 1.0f);
             }
             // This is the condition the case depends on: with equal versions, only the identity
             // of the player can reveal the change.
             ASSERT_EQ(player->statesVersion(), first->statesVersion());
             // Only now does the mixer see the new player. Its 6 s rudder should then settle at
             // 3.0.
             mixer->target = player;
         },
         6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Run(3.0);
        EXPECT_NEAR(ClipTime("rudder"), 0.5f * c.rudderLength, 1e-3f);  // centred on the clip it drives now
    }
    // The value 2.0 is the centre of the 4 s clip, reached before the switch to the other player.
    EXPECT_NEAR(first->GetState("rudder")->time, 2.0f, 1e-3f);  // the first player's clip stays where it was left
}

// The flaps clip runs against the setting, so 0 leads to its end and 1 to its start. Long runs are
// used so the clip has time to arrive at each bound.
TEST_F(MixerTest, FlapsAreDownAtTimeZeroAndUpAtTheClipsEnd) {
    mixer->hasFlaps = true;
    Clip("flaps", 3.0f);
    Activate();
    mixer->inputFlapsSetting = 0.0f;  // destination 10, bounded to the 3 s clip: fully up
    Run(30.0);
    EXPECT_NEAR(ClipTime("flaps"), 3.0f, 1e-3f);
    mixer->inputFlapsSetting = 1.0f;
    Run(30.0);
    EXPECT_NEAR(ClipTime("flaps"), 0.0f, 1e-3f);
}

// At speed 4 a 2 s clip needs half a second, so one second of running takes it past its bound and
// shows that it is held there.
TEST_F(MixerTest, ToggledClipsRunTheirWayAndAreHeldAtTheirEnds) {
    mixer->hasGear = mixer->hasAirbrakes = mixer->hasSpoilers = true;
    Clip("gear", 2.0f);
    Clip("airbrakes", 2.0f);
    Clip("spoilers", 2.0f);
    Activate();
    // Gear forward to raise; airbrakes and spoilers backward to deploy (time 0 is out).
    enum class Op { Gear, Airbrakes, Spoilers };
    struct Case {
        const char* clip;
        Op op;
        bool arg;
        float end;
    };
    // Time 2.0 is the stowed position for both clips; starting there gives the deploy commands the
    // whole clip to travel.
    player->GetState("airbrakes")->time = 2.0f;
    player->GetState("spoilers")->time = 2.0f;
    // The order matters: the later gear and airbrake rows start from the end that their earlier
    // rows left them at.
    for (Case c : {Case{"gear", Op::Gear, true, 2.0f}, Case{"airbrakes", Op::Airbrakes, true, 0.0f},
                   Case{"spoilers", Op::Spoilers, true, 0.0f}, Case{"gear", Op::Gear, false, 0.0f},
                   Case{"airbrakes", Op::Airbrakes, false, 2.0f}}) {
        if (c.op == Op::Gear) mixer->GearUp(c.arg, 4.0f);
        if (c.op == Op::Airbrakes) mixer->AirbrakeDeploy(c.arg, 4.0f);
        if (c.op == Op::Spoilers) mixer->SpoilersDeploy(c.arg, 4.0f);
        Run(1.0);
        // Exact equality is meant: a clip driven past its end has to be put back on the bound, not
        // left slightly beyond it.
        EXPECT_EQ(ClipTime(c.clip), c.end) << c.clip << " " << c.arg;
        EXPECT_EQ(player->GetState(c.clip)->speed, 0.0f) << c.clip;  // stopped at the end
    }
    // The last gear command was GearUp(false), so the flag must say down again after the earlier
    // raise.
    EXPECT_TRUE(mixer->gearDown);
}

TEST_F(MixerTest, TheCanopyCloseCheckReportsOnceTheClipHasReachedItsEnd) {
    mixer->hasCanopy = true;
    Clip("canopy", 1.0f);
    // The probe shares the mixer's object so that it hears the completion message, which the
    // journal records under the name Model.
    mixer->gameObject()->AddComponent<test::RelayProbe>();
    Activate();
    mixer->CanopyOpenAni(false, 1.0f);
    EXPECT_TRUE(log.Contains("CloseCanopy"));
    // The 1 s clip is about halfway through closing at this point, so the check has had nothing to
    // report yet.
    Run(0.5);
    // Opened again while the check runs: the check keeps running and reports nothing.
    mixer->CanopyOpenAni(true, 4.0f);
    // Two seconds is far longer than the clip needs to open, so a check that reported on elapsed
    // time and not on position would be caught.
    Run(2.0);
    EXPECT_EQ(journal.Count("Model.CanopyCloseCompleted"), 0);
    EXPECT_TRUE(mixer->IsInvoking("CheckCanopyCloseCompleted"));
    // A second close is ordered while the first check still runs. The report must come once, not
    // twice, and the check must then cancel itself.
    mixer->CanopyOpenAni(false, 4.0f);
    Run(1.0);
    EXPECT_EQ(journal.Count("Model.CanopyCloseCompleted"), 1);
    EXPECT_FALSE(mixer->IsInvoking("CheckCanopyCloseCompleted"));
}

// The gear is switched on without a clip to play. Preparing the clip and limiting it each write
// their own log line, and neither may end the tick before the flaps have been handled.
TEST_F(MixerTest, AMissingClipLogsItsLineAndTheTickGoesOn) {
    mixer->hasGear = mixer->hasFlaps = true;
    Clip("flaps", 3.0f);  // no "gear" clip
    Activate();
    mixer->inputFlapsSetting = 1.0f;
    Run(0.5);
    EXPECT_TRUE(log.Contains("prepareAnimation | Model : gear : ")) << log.Dump();
    EXPECT_TRUE(log.Contains("animationLimitControl | Model : gear:")) << log.Dump();
    EXPECT_LT(ClipTime("flaps"), 3.0f);  // flaps still move
}

TEST_F(MixerTest, ARemoteCopyAnimatesLikeALocalAircraftForFiveSecondsThenCentresOnlyTheSteering) {
    mixer->hasRudder = mixer->hasSteering = true;
    Clip("rudder", 2.0f);
    Clip("steering", 2.0f);
    mixer->isRemote = true;  // as the copy's relay above it would make it
    Activate();
    // Both values are needed because the rudder clip reads the control output while the steering
    // clip reads the pilot's input.
    control->ouputRud = 0.2f;
    control->inputRud = 0.2f;
    Run(4.0);
    // The flag set before activation is taken back during the first five seconds, which lets the
    // copy animate as a local aircraft would.
    EXPECT_FALSE(mixer->isRemote);
    EXPECT_GT(ClipTime("rudder"), 1.9f);
    EXPECT_GT(ClipTime("steering"), 1.1f);
    // Brings the total to six seconds, past the point where the copy becomes remote again.
    Run(2.0);
    EXPECT_TRUE(mixer->isRemote);
    const float rudder = ClipTime("rudder");
    Run(3.0);
    // Exact equality shows that the rudder clip is no longer written at all. The steering clip
    // moves to 1.0 even though inputRud is still 0.2, so it is being centred and not steered.
    EXPECT_EQ(ClipTime("rudder"), rudder);           // the surfaces are left alone
    EXPECT_NEAR(ClipTime("steering"), 1.0f, 0.01f);  // the nose wheel is centred
}

TEST_F(MixerTest, SteeringLosesRangeAboveSeventeenMetresASecondAndCentresWhenDisabled) {
    mixer->hasSteering = true;
    Clip("steering", 10.0f);
    Activate();
    control->inputRud = 1.0f;
    struct Case {
        float groundSpeed;
        float time;  // 5 + sense x 1, sense 5 / max(speed - 15, 2)
    };
    // At 0 and 17 the divisor is held at 2, so the sense is 5 / 2 = 2.5 and the time 7.5. At 25 it
    // is 5 / 10 = 0.5, which gives 5.5.
    for (Case c : {Case{0.0f, 7.5f}, Case{17.0f, 7.5f}, Case{25.0f, 5.5f}}) {
        body->fwdGndspeed = c.groundSpeed;
        Run(5.0);
        EXPECT_NEAR(ClipTime("steering"), c.time, 0.01f) << c.groundSpeed;
    }
    // The input stays at full deflection and the speed at 25, which would keep the clip at 5.5;
    // reaching 5.0 therefore shows that the input is ignored.
    root->BroadcastMessage("DisableSteering");
    Run(5.0);
    EXPECT_NEAR(ClipTime("steering"), 5.0f, 0.01f);
}

TEST_F(MixerTest, SwingWingsFollowTheBodySpeedAndSweepForwardWithTheCanopyOpen) {
    mixer->hasSwingWings = true;
    Clip("wings", 10.0f);
    Activate();
    mixer->canopyOpen = false;
    // The sweep follows the body's real velocity, so the body must not be kinematic; gravity is
    // off so that falling does not add to the speed.
    rig->isKinematic = false;
    rig->useGravity = false;
    rig->SetVelocity({0, 0, 100});  // target (100 - 150) / 100 = -0.5: no lower bound, the clip holds at 0
    mixer->swingWingsPos = 0.0f;
    Run(1.0);
    // The stored position may go below zero while the clip may not, so code that reads
    // swingWingsPos must not assume it lies between 0 and 1.
    EXPECT_LT(mixer->swingWingsPos, 0.0f);
    EXPECT_EQ(ClipTime("wings"), 0.0f);
    mixer->canopyOpen = true;  // parked: the wings go to their highest sweep position
    // The position creeps toward its target, so two minutes are allowed, and the check asks only
    // that it has come close to the top.
    Run(120.0);
    EXPECT_GT(mixer->swingWingsPos, 0.9f);
}

TEST_F(MixerTest, FoldingWingObjectsReceiveTheirOwnerOnlyOnceShown) {
    mixer->hasWings = true;
    Clip("wings", 1.0f);
    GameObject* spread = Node("SpreadWing");
    GameObject* folded = Node("FoldedWing");
    folded->AddComponent<test::RelayProbe>();
    spread->AddComponent<test::RelayProbe>();
    mixer->enable_when_wings_deploy = {spread};
    mixer->disable_when_wings_deploy = {folded};
    // The folded model starts hidden, so it can be active later only because the mixer showed it.
    folded->SetActive(false);
    // The owner is given before activation. The mixer has to keep it and pass it on when it shows
    // a wing object.
    mixer->SetOwnerPlayer(engine::Value(7));
    Activate();
    Run(0.2);  // the clip rests at time 0: the wings count as folded
    EXPECT_FALSE(mixer->retractWingOut);
    EXPECT_TRUE(folded->activeSelf());
    EXPECT_FALSE(spread->activeSelf());
    EXPECT_EQ(journal.Count("FoldedWing.SetOwnerPlayer"), 1);
    EXPECT_EQ(journal.Count("FoldedWing.SetRemoteMode"), 0);  // a local aircraft
    mixer->CanopyOpenAni(false, 4.0f);                        // closing the canopy spreads the folding wings
    Run(1.0);
    EXPECT_TRUE(mixer->retractWingOut);
    EXPECT_TRUE(spread->activeSelf());
    EXPECT_FALSE(folded->activeSelf());
    // The spread wing was active before the mixer hid it, yet it has one call in total: the owner
    // came with the showing, not earlier.
    EXPECT_EQ(journal.Count("SpreadWing.SetOwnerPlayer"), 1);
}

// A wheel on a runway: the body on four wheel colliders, one of which the test watches.
class SuspensionTest : public test::OwnSystemsTest {
protected:
    void SetUp() override {
        // The base fixture must run first, because the body, root and rig used below come from it.
        OwnSystemsTest::SetUp();
        GameObject* ground = Make("Runway");
        ground->SetLayer(8);
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->size = {100, 1, 100};
        // The box is 1 m high and centred at -0.5, which puts the runway's surface at height 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        rig->isKinematic = false;
        rig->mass = 2000.0f;
        root->AddComponent<engine::BoxCollider>()->size = {2, 0.5f, 4};
        // With the wheels mounted 0.25 below the root they hang from 0.75, and travel plus radius
        // reach 0.5 + 0.3 = 0.8. The tyres therefore touch the runway from the start with a little
        // compression.
        root->transform()->SetPosition({0, 1.0f, 0});
        // One wheel ahead and two behind, apart sideways, keep the body level. Only the front one
        // gets the animator and is watched.
        for (const auto& [name, x, z] :
             {std::tuple{"Front", 0.0f, 1.5f}, std::tuple{"Left", -1.0f, -1.0f}, std::tuple{"Right", 1.0f, -1.0f}}) {
            // Each wheel on a leg of its own: a broken wheel takes its leg.
            auto* w = Add<engine::WheelCollider>(name, Node(std::string(name) + "Leg"));
            w->transform()->SetLocalPosition({x, -0.25f, z});
            w->radius = 0.3f;
            w->suspensionDistance = 0.5f;
            w->suspensionSpring = {60000.0f, 8000.0f, 0.3f};
            if (std::string(name) == "Front") wheel = w;
        }
        leg = wheel->gameObject()->AddComponent<SuspensionAnimator>();
        leg->aircraft = body;
        leg->wc = wheel;
        wheelModel = Node("WheelModel", wheel->gameObject())->transform();
        leg->wheelRenderer = wheelModel;
    }
    engine::WheelCollider* wheel = nullptr;
    SuspensionAnimator* leg = nullptr;
    engine::Transform* wheelModel = nullptr;
};

TEST_F(SuspensionTest, TheLegReadsItsCompressionAfterTheSettleAndAZeroTravelReadsZero) {
    Activate();
    Run(4.0);
    EXPECT_EQ(leg->suspensionOutput, 0.0f);  // not acting for the first 5 s
    Run(2.0);
    // The output is the share of the travel in use, from 0 to 1, not a distance. The tolerance
    // allows for the body still moving a little between the leg's reading and the test's.
    EXPECT_NEAR(leg->suspensionOutput, wheel->compression() / wheel->suspensionDistance, 0.02f);
    EXPECT_GT(leg->suspensionOutput, 0.0f);
    EXPECT_TRUE(leg->isTouchDown);
    EXPECT_EQ(wheel->gameObject()->layer(), 25);
    struct Case {
        float top, radius, contact, travel, out;
    };
    // The result is 1 - (top - contact - radius) / travel, bounded to 0 and 1. The first row gives
    // 1 - 0.7 = 0.3; the second comes to 1.4 and is cut to 1; the third is negative and becomes 0.
    // A travel of zero or less returns 0 before dividing.
    for (Case c :
         {Case{1.0f, 0.3f, 0.0f, 1.0f, 0.3f}, Case{1.0f, 0.3f, 0.9f, 0.5f, 1.0f}, Case{2.0f, 0.3f, 0.0f, 0.5f, 0.0f},
          Case{1.0f, 0.3f, 0.0f, 0.0f, 0.0f}, Case{1.0f, 0.3f, 0.0f, -1.0f, 0.0f}})
        EXPECT_FLOAT_EQ(SuspensionAnimator::Compression(c.top, c.radius, c.contact, c.travel), c.out)
            << c.top << " " << c.contact << " " << c.travel;
}

TEST_F(SuspensionTest, ACraterTwistsTheWheelAndTakesItHalfASecondLaterAndTheGearHearsIt) {
    auto* gear = root->AddComponent<SimLandingGear>();
    GameObject* wheelSet = Node("Wheels");
    gear->gearGOs = {wheelSet};
    // The crater is recognised by the tag of the ground under the wheel, so it must be set before
    // the leg starts to act.
    world.Find("Runway")->tag = "CraterSurface";
    Activate();
    // Just after the 5 s settle: the wheel is already twisted, but its removal is still pending,
    // so both stages can be seen.
    Run(5.1);
    EXPECT_EQ(wheel->steerAngle, 25.0f);
    ASSERT_TRUE(leg->IsInvoking("DestroyWheel"));
    Run(0.6);
    // The whole leg goes, not just the wheel. The left leg remains, and the gear on the root
    // reacts by hiding its wheel set.
    EXPECT_EQ(world.Find("FrontLeg"), nullptr);
    EXPECT_NE(world.Find("LeftLeg"), nullptr);
    EXPECT_TRUE(log.Contains("Landing Gear Failed"));
    EXPECT_FALSE(wheelSet->activeSelf());
}

TEST_F(SuspensionTest, ARemoteCopyMeasuresAndSpinsButPushesNothing) {
    Activate();
    root->BroadcastMessage("SetRemoteMode");
    world.Find("Runway")->tag = "CraterSurface";
    // Six seconds covers the settle and the half-second delay, so a wheel that was going to break
    // would already be gone.
    Run(6.0);
    EXPECT_TRUE(leg->isRemote);
    EXPECT_GT(leg->suspensionOutput, 0.0f);
    EXPECT_FALSE(leg->IsInvoking("DestroyWheel"));
    EXPECT_NE(world.Find("Front"), nullptr);
}

// Angles above 180 count as the short way round, so 350 becomes 10 and 10 + 3 = 13. The sign is
// dropped once more after the offset: 0 - 4 gives 4.
TEST(HingeJointAnimatorTest, TheSpringTargetIsTheAnglesMagnitudePlusTheOffset) {
    struct Case {
        float angle, offset, target;
    };
    for (Case c :
         {Case{350.0f, 3.0f, 13.0f}, Case{10.0f, 3.0f, 13.0f}, Case{0.0f, -4.0f, 4.0f}, Case{180.0f, 0.0f, 180.0f}})
        EXPECT_FLOAT_EQ(std::fabs(HingeJointAnimator::Magnitude(c.angle) + c.offset), c.target) << c.angle;
}

class AnimatorsTest : public test::OwnSystemsTest {};

TEST_F(AnimatorsTest, AHingeFollowsItsTransformFiveSecondsAfterItStarts) {
    GameObject* wing = Node("Wing");
    // A hinge joint needs a rigidbody on its object; making it kinematic keeps the wing still, so
    // only the spring's target changes.
    wing->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* hinge = wing->AddComponent<engine::HingeJoint>();
    auto* animator = wing->AddComponent<HingeJointAnimator>();
    animator->hinge = hinge;
    GameObject* follow = Node("Follow");
    animator->followTransform = follow->transform();
    animator->targetAngleOffset = 3.0f;
    follow->transform()->SetLocalEulerAngles({0, 0, 350});
    Activate();
    EXPECT_TRUE(hinge->useSpring);
    // The spring is switched on at activation, but its target stays at zero until five seconds
    // have passed; the next run goes beyond that.
    Run(4.0);
    EXPECT_EQ(hinge->spring.targetPosition, 0.0f);
    Run(1.5);
    EXPECT_FLOAT_EQ(hinge->spring.targetPosition, 13.0f);
    EXPECT_EQ(hinge->spring.spring, 10000.0f);
}

TEST_F(AnimatorsTest, TheRemoteMirrorReplaysTheOwnersGearAndAfterburner) {
    mixer->hasGear = true;
    Clip("gear", 2.0f);
    auto* mirror = root->AddComponent<StateObserverController>();
    mirror->animationMixer = mixer;
    auto* wheel = Add<engine::WheelCollider>("NoseWheel");
    mirror->wheelColliders = {wheel};
    GameObject* up = Node("GearUpModel");
    GameObject* down = Node("GearDownModel");
    GameObject* burner = Node("Burner");
    mirror->goLandingGearUp = up;
    mirror->goLandingGearDown = down;
    mirror->goAfterBurner = burner;
    // Placed before activation, because the mirror sends SetRemoteMode while it starts and a later
    // probe would miss it.
    root->AddComponent<test::RelayProbe>();
    Activate();
    EXPECT_EQ(journal.Count("Aircraft.SetRemoteMode"), 1);  // told at creation
    root->BroadcastMessage("LandingGearUp");
    EXPECT_TRUE(mirror->gearUp);
    EXPECT_FALSE(wheel->gameObject()->activeSelf());
    EXPECT_TRUE(up->activeSelf());
    EXPECT_FALSE(down->activeSelf());
    // A positive speed raises the gear, the same direction as the mixer's own GearUp, and lowering
    // plays the clip backward at the same rate.
    EXPECT_EQ(player->GetState("gear")->speed, 2.5f);
    root->BroadcastMessage("LandingGearDown");
    EXPECT_TRUE(wheel->gameObject()->activeSelf());
    EXPECT_EQ(player->GetState("gear")->speed, -2.5f);
    root->BroadcastMessage("AfterburnOFF");
    EXPECT_FALSE(burner->activeSelf());
    root->BroadcastMessage("AfterburnON");
    EXPECT_TRUE(burner->activeSelf());
    // The pair arrives as pitch and yaw and each is limited separately: 60 is cut to 45 and -120
    // to -90, with roll left at 0.
    root->BroadcastMessage("UpdatePilotHeadRotation", engine::Vector2(60, -120));
    EXPECT_TRUE(engine::test::VectorNear(mirror->pilotHeadTargetRotation, {45, -90, 0}, 1e-4f));
}

TEST_F(AnimatorsTest, ThePilotsHeadTurnsWithTheViewWithinItsLimits) {
    GameObject* mount = Node("CameraMount");
    GameObject* head = Node("Head");
    auto* animator = root->AddComponent<PlayerPilotHeadAnimator>();
    animator->tCameraMount = mount->transform();
    animator->tHeadRotate = head->transform();
    Activate();
    struct Case {
        engine::Vector3 view, head;
    };
    // View angles come as 0 to 360 and have to be made signed before limiting: 300 becomes -60 and
    // 340 becomes -20. Limiting the raw values would throw the head to the wrong side. In the last
    // row the roll of 20 is cut to 15.
    for (Case c : {Case{{0, 300, 0}, {0, -60, 0}}, Case{{20, 30, 0}, {20, 30, 0}}, Case{{340, 0, 20}, {-20, 0, 15}}}) {
        mount->transform()->SetLocalEulerAngles(c.view);
        Run(0.15);
        // The head's angles are read back in the 0 to 360 form as well, so they are converted
        // before being compared with the signed table.
        EXPECT_TRUE(engine::test::VectorNear(
            engine::Vector3(UtilityFunctions::Convert360To180_Euler(head->transform()->localEulerAngles())), c.head,
            0.01f))
            << engine::test::Show(c.view);
    }
}

}  // namespace
}  // namespace sortie
