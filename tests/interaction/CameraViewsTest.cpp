/*
 * Drives the camera manager of a built aircraft rig through taps, direct view changes and scene
 * events, then checks which camera is shown and what the other parts did. CameraManager::index and
 * activeCamera, the session's view rules, the VR flag and the control mode are statics, so they
 * carry over from one test to the next unless reset. Most tests follow one pattern: set the rules,
 * switch the view, step the world and read the result through rig.Shown(). Further tests cover the
 * components around the views, such as shaking, mounts, layer culling, the free camera and the
 * ejection seat.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/Bits.h"
#include "engine/render/RenderSystem.h"
#include "game/aircraft/ejection/EjectionPilotController.h"
#include "game/aircraft/ejection/EjectionSeatManager.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/cameras/AutoAttachToActiveCamera.h"
#include "game/interaction/cameras/CameraLayerCulling.h"
#include "game/session/MainGamePlay.h"
#include "tests/interaction/CameraRig.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;
using test::CameraRig;

// Gives each test a new rig in the cockpit view and resets the statics the views depend on. The
// touch control mode is not among them, so tests that change it set it back themselves.
class CameraViews : public engine::test::EngineTest {
protected:
    void SetUp() override {
        MainGamePlay::ResetSession();
        MainUICanvasController::_isVR = false;
        // The manager starts in the view stored here, so this has to be set before Build wakes the
        // rig.
        CameraManager::index = 0;
        rig = CameraRig::Build(world);
        Step();
    }
    void TearDown() override {
        MainGamePlay::ResetSession();
        MainUICanvasController::_isVR = false;
        CameraManager::index = 0;
        // Lets go of a camera that belongs to this test's world.
        CameraManager::activeCamera = nullptr;
        engine::QualitySettings::SetQualityLevel(3);
    }
    // One press of the view button and one frame for the switch to take effect.
    void Tap() {
        rig.manager->TouchTap("tapView");
        Step();
    }
    CameraRig rig;
};

TEST_F(CameraViews, TheManagerStartsInTheStoredViewAndActiveCameraSwitchesTheCamerasAndStatics) {
    EXPECT_EQ(rig.Shown(), rig.cockpit.get());
    EXPECT_EQ(CameraManager::activeCamera.get(), rig.cockpit.get());
    // Waking the rig already sent messages; clearing them leaves only those of the switch below.
    for (auto* hears : rig.camerasHear)
        hears->heard.clear();
    rig.playerHears->heard.clear();
    rig.manager->ActiveCamera(1);
    EXPECT_EQ(rig.Shown(), rig.tail.get());
    EXPECT_EQ(CameraManager::index, 1);
    EXPECT_EQ(CameraManager::activeCamera.get(), rig.tail.get());
    // The look resets down the player's tree (the rigs hang in it), every camera's zoom too; the others go dark,
    // the cineview with them.
    EXPECT_EQ(rig.playerHears->Count("ResetZoomPan"), 1);
    EXPECT_EQ(rig.camerasHear[0]->heard, (std::vector<std::string>{"ResetZoomPan", "ResetZoom", "DisableCamera"}));
    EXPECT_EQ(rig.camerasHear[1]->heard, (std::vector<std::string>{"ResetZoomPan", "ResetZoom", "EnableCamera"}));
    EXPECT_EQ(rig.camerasHear[2]->heard, (std::vector<std::string>{"ResetZoomPan", "DisableCamera"}));
    // Views without a controller change nothing.
    for (int view : {2, 7, -1, -5}) {
        // The rig lists two controllers, cockpit and tail, so only 0 and 1 are valid here. The
        // cineview is reached through the view button, not by passing 2.
        rig.manager->ActiveCamera(view);
        EXPECT_EQ(CameraManager::index, 1) << view;
        EXPECT_EQ(rig.Shown(), rig.tail.get()) << view;
    }
}

TEST_F(CameraViews, AViewWhoseRigWasDestroyedIsLoggedOnceAndLeftAlone) {
    // The ejected pilot and the scene clean-up take the aircraft's rigs away.
    world.Destroy(world.FindWithTag("CamPivot2"));
    // The destruction is carried out by the time this frame ends, so the manager then holds a
    // controller whose object is gone.
    Step();
    for (int i = 0; i < 3; ++i)
        rig.manager->ActiveCamera(1);
    // Three attempts give one warning, and the view stays on the cockpit.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the camera of view 1 is gone"), 1) << log.Dump();
    EXPECT_EQ(CameraManager::index, 0);
    EXPECT_EQ(rig.Shown(), rig.cockpit.get());
    EXPECT_EQ(CameraManager::activeCamera.get(), rig.cockpit.get());
}

// Each quality level from 2 to 5 has its own table, indexed by view: level 3 with view 0 reads
// shadowDistance_good[0] = 20. Levels 0 and 1 have no table and leave the distance alone.
TEST_F(CameraViews, TheShadowDistanceFollowsTheViewAtQualityLevelsTwoToFive) {
    rig.manager->shadowDistance_simple = {10, 11, 12};
    rig.manager->shadowDistance_good = {20, 21, 22};
    rig.manager->shadowDistance_beautiful = {30, 31, 32};
    rig.manager->shadowDistance_fantastic = {40, 41};  // no entry for the cineview
    struct Case {
        int level, view;
        float expected;
    };
    for (const Case& c :
         {Case{2, 1, 11}, Case{3, 0, 20}, Case{4, 1, 31}, Case{5, 1, 41}, Case{0, 1, 123}, Case{1, 0, 123}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::QualitySettings::SetQualityLevel(c.level);
        // A marker value no table holds, written after the level change so that it is what
        // ActiveCamera finds.
        engine::QualitySettings::Get().shadowDistance = 123.0f;
        rig.manager->ActiveCamera(c.view);
        EXPECT_FLOAT_EQ(engine::QualitySettings::Get().shadowDistance, c.expected);
    }
    // The cineview takes entry 2; a table without one leaves the distance alone.
    MainGamePlay::allow_ext_view = 1;
    engine::QualitySettings::SetQualityLevel(5);
    rig.manager->ActiveCamera(0);
    engine::QualitySettings::Get().shadowDistance = 123.0f;
    // Two taps from the cockpit go to the chase and then the fly-by. Both are cineviews and ask
    // for entry 2, which the fantastic table lacks, so the marker survives.
    Tap();
    Tap();
    EXPECT_FLOAT_EQ(engine::QualitySettings::Get().shadowDistance, 123.0f);
    engine::QualitySettings::SetQualityLevel(2);
    // From the fly-by the first tap returns to the cockpit (10) and the second enters the chase,
    // which reads entry 2 of the simple table, 12.
    Tap();
    Tap();
    EXPECT_FLOAT_EQ(engine::QualitySettings::Get().shadowDistance, 12.0f);
}

// The index alone does not name the camera: 1 is the tail when the tail rule is 1, but the chase
// on the cineview camera when it is 0. After the tail the fly-by is stored as -1, after the chase
// as 2, and both return to 0. In VR the tail is passed over although the rule allows it.
TEST_F(CameraViews, TheViewButtonCyclesByTheRoomRulesAndNeverOffersTheTailInVR) {
    struct Case {
        const char* name;
        int ext, tail;
        bool vr;
        std::vector<int> indices;  // after each of four taps
        std::vector<int> shown;    // 0 cockpit, 1 tail, 2 cineview
    };
    const std::vector<Case> cases{
        {"no external views", 0, 0, false, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"no external views, tail allowed", 0, 1, false, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"chase and fly-by", 1, 0, false, {1, 2, 0, 1}, {2, 2, 0, 2}},
        {"tail and fly-by", 1, 1, false, {1, -1, 0, 1}, {1, 2, 0, 1}},
        {"tail rule in VR", 1, 2, true, {1, 2, 0, 1}, {2, 2, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainGamePlay::allow_ext_view = c.ext;
        MainGamePlay::allow_tail_view = c.tail;
        MainUICanvasController::_isVR = c.vr;
        // Starts each row from index 0, since the row before may have ended elsewhere.
        rig.manager->ActiveCamera(0);
        Step();
        for (std::size_t i = 0; i < c.indices.size(); ++i) {
            Tap();
            EXPECT_EQ(CameraManager::index, c.indices[i]) << "tap " << i + 1;
            engine::Camera* expected = c.shown[i] == 0   ? rig.cockpit.get()
                                       : c.shown[i] == 1 ? rig.tail.get()
                                                         : rig.cine.get();
            EXPECT_EQ(rig.Shown(), expected) << "tap " << i + 1;
        }
    }
}

// The waiting point is the velocity times five seconds: (30, -10, 40) becomes (150, -50, 200). At
// 9.9 m/s that would be under 50 m, and the fixed 30 m ahead of the nose is used instead, as it is
// at a standstill.
TEST_F(CameraViews, TheFlyByWaitsFiveSecondsAheadOnTheFlightPathOrThirtyMetresAheadOfTheNose) {
    MainGamePlay::allow_ext_view = 1;
    struct Case {
        Vector3 velocity;
        Vector3 expected;  // from the aircraft
    };
    for (const Case& c : {Case{{0, 0, 250}, {0, 0, 1250}}, Case{{30, -10, 40}, {150, -50, 200}},
                          Case{{0, 0, 9.9f}, {0, 0, 30}}, Case{{0, 0, 0}, {0, 0, 30}}}) {
        SCOPED_TRACE(engine::test::Show(c.velocity));
        rig.manager->ActiveCamera(0);
        rig.body->SetVelocity(c.velocity);
        Step();
        // Read after the step and followed by both taps without another frame, so the aircraft has
        // not moved when the rig's place is compared.
        const Vector3 at = rig.player->transform()->position();
        rig.manager->TouchTap("tapView");  // chase
        rig.manager->TouchTap("tapView");  // fly-by
        EXPECT_EQ(rig.viewMode->mode, 2);
        // Left as a child, the rig would travel with the aircraft instead of letting it fly past.
        EXPECT_EQ(rig.cineRig->transform()->parent(), nullptr) << "the rig detaches";
        EXPECT_TRUE(engine::test::VectorNear(rig.cineRig->transform()->position(), at + c.expected, 1e-2f))
            << engine::test::Show(rig.cineRig->transform()->position()) << " from " << engine::test::Show(at);
        // The follow script would pull the rig away from its waiting point if it kept running.
        EXPECT_FALSE(rig.follow->enabled());
    }
}

TEST_F(CameraViews, TheChaseFollowsBehindAndTheCockpitViewPutsTheCineviewToSleep) {
    MainGamePlay::allow_ext_view = 1;
    rig.body->SetVelocity({0, 0, 200});
    Tap();
    EXPECT_EQ(rig.viewMode->mode, 1);
    EXPECT_TRUE(rig.follow->enabled());
    EXPECT_TRUE(rig.viewMode->enabled());
    Step(60);
    // Points from the rig to the aircraft, which flies along +z, so a positive z means the camera
    // is behind.
    const Vector3 behind = rig.player->transform()->position() - rig.cineRig->transform()->position();
    // The rig sets a follow distance of 25; the margin leaves room for smoothing at 200 m/s.
    EXPECT_NEAR(behind.z, 25.0f, 5.0f);
    // A dot product above 0.99 keeps the aircraft within about 8 degrees of the view's centre.
    EXPECT_GT(engine::Vector3::Dot(rig.cine->transform()->forward(), behind.normalized()), 0.99f)
        << "the camera looks at the aircraft";
    Tap();
    Tap();  // back in the cockpit
    EXPECT_EQ(CameraManager::index, 0);
    // The view mode, the follow script and the zoom-pan mount must all stop, or the hidden rig
    // would go on working behind the cockpit view.
    EXPECT_FALSE(rig.viewMode->enabled());
    EXPECT_FALSE(rig.follow->enabled());
    EXPECT_FALSE(rig.viewMode->camZoomPan->enabled());
}

// The look target is found by the "Player" tag, which is removed here. The view still switches to
// the cineview camera, but the rig stays put and has no target.
TEST_F(CameraViews, AChaseWithoutAPlayerLeavesTheCineviewWhereItIs) {
    MainGamePlay::allow_ext_view = 1;
    rig.player->tag = "Untagged";
    const Vector3 before = rig.cineRig->transform()->position();
    Tap();
    EXPECT_EQ(rig.Shown(), rig.cine.get());
    EXPECT_TRUE(engine::test::VectorNear(rig.cineRig->transform()->position(), before, 1e-3f));
    EXPECT_EQ(rig.viewMode->tLookTarget.get(), nullptr);
}

TEST_F(CameraViews, ResetZoomPanGoesToThePlayerAndEveryPivotAndResetZoomToEveryCamera) {
    // An extra listener on the pivot itself, next to the one on its camera, tells how often the
    // message enters this branch.
    auto* pivot1Hears = world.FindWithTag("CamPivot1")->AddComponent<test::CameraMessages>();
    rig.playerHears->heard.clear();
    for (auto* hears : rig.camerasHear)
        hears->heard.clear();
    rig.manager->TouchTap("tapZoomPan");
    // The pivots hang below the player here: the player's tree hears it once, each pivot's again.
    EXPECT_EQ(rig.playerHears->Count("ResetZoomPan"), 1);
    EXPECT_EQ(pivot1Hears->Count("ResetZoomPan"), 2);
    EXPECT_EQ(rig.camerasHear[0]->Count("ResetZoom"), 1);
    EXPECT_EQ(rig.camerasHear[1]->Count("ResetZoom"), 1);
}

// The mute starts as soon as the new camera wakes, before any frame, and holds at 4.9 seconds.
// Twelve more frames carry it past five.
TEST_F(CameraViews, EveryNewCameraMutesTheSoundsForFiveSeconds) {
    auto* engineSound = Make("Engine")->AddComponent<engine::AudioSource>();
    Step(400);  // the rig's own quiet time is over
    ASSERT_TRUE(engineSound->enabled());
    // Made inactive so that the camera and its controller are both in place when the object wakes.
    GameObject* another = Make("ChaseCamera", nullptr, false);
    another->AddComponent<engine::Camera>();
    another->AddComponent<CameraController>();
    another->SetActive(true);
    EXPECT_FALSE(engineSound->enabled());
    Step(static_cast<int>(4.9f / kFrame));
    EXPECT_FALSE(engineSound->enabled());
    Step(12);
    EXPECT_TRUE(engineSound->enabled());
}

TEST_F(CameraViews, TheManagerForwardsAOneSecondShakeToEveryCamera) {
    rig.manager->ShakeCameraInOneSecond(0.2f);
    for (GameObject* go : {rig.cockpit->gameObject(), rig.tail->gameObject()}) {
        // Read before any frame runs, so the counter still holds its full starting value.
        EXPECT_EQ(go->GetComponent<cameraShaking>()->counter, 30) << go->name;
        EXPECT_FLOAT_EQ(go->GetComponent<cameraShaking>()->magnitude, 0.2f);
    }
}

// For ShakeCamera the argument is a number of frames and the strength is fixed at 0.03. For the
// other two the argument is the strength and the frames are fixed at 30 and 90. Each frame divides
// the strength by 1.1, so 0.5 becomes about 0.4545.
TEST_F(CameraViews, ShakesLastTheirFramesAndFadeByAPartInElevenEachFrame) {
    auto* shake = rig.cockpit->GetComponent<cameraShaking>();
    const Vector3 rest = rig.cockpit->transform()->localPosition();
    struct Case {
        const char* message;
        float argument;
        int frames;
        float magnitude;
    };
    for (const Case& c : {Case{"ShakeCamera", 300, 300, 0.03f}, Case{"ShakeCameraInOneSecond", 0.5f, 30, 0.5f},
                          Case{"ShakeCameraIn3Second", 0.25f, 90, 0.25f}}) {
        SCOPED_TRACE(c.message);
        // Sent by name, so the registration of each handler is tested along with its effect.
        rig.cockpit->gameObject()->SendMessage(c.message, c.argument);
        EXPECT_EQ(shake->counter, c.frames);
        EXPECT_FLOAT_EQ(shake->magnitude, c.magnitude);
        Step();
        EXPECT_EQ(shake->counter, c.frames - 1);
        EXPECT_NEAR(shake->magnitude, c.magnitude / 1.1f, 1e-6f);
        const Vector3 off = rig.cockpit->transform()->localPosition() - rest;
        // The offset is measured against the strength before the fade, the largest it can have
        // been in this frame. Depth is never shaken.
        EXPECT_LE(std::abs(off.x), c.magnitude);
        EXPECT_LE(std::abs(off.y), c.magnitude);
        EXPECT_EQ(off.z, 0.0f);
        // One frame more than the counter still holds, which gives the camera a frame at rest to
        // return to its place.
        Step(c.frames);
        EXPECT_EQ(shake->counter, 0);
        // A tolerance of zero: repeated shakes must not leave the camera drifting from its place.
        EXPECT_TRUE(engine::test::VectorNear(rig.cockpit->transform()->localPosition(), rest, 0.0f));
    }
    // A duration that is no count of frames shakes nothing.
    rig.cockpit->gameObject()->SendMessage("ShakeCamera", -5.0f);
    EXPECT_EQ(shake->counter, 0);
}

// Frame by frame a camera at rest holds its own place, bit for bit, whoever else moved it in between, and a camera
// already there is not written again (its pose version holds while nothing above it moves).
TEST_F(CameraViews, ACameraAtRestHoldsItsPlaceWhateverWasWrittenBetweenFrames) {
    auto* shake = rig.cockpit->GetComponent<cameraShaking>();
    engine::Transform* t = rig.cockpit->transform();
    struct Case {
        const char* name;
        // Called just before each frame with its number, 1 to 8, to play the part of other code
        // writing to the camera.
        std::function<void(int frame)> edit;  // before the frame
    };
    const std::vector<Case> cases = {
        {"at rest", [](int) {}},
        {"a short shake",
         [&](int k) {
             if (k == 1) shake->ShakeCamera(3.0f);
         }},
        {"another writer moves it",
         [&](int k) {
             if (k == 3) t->SetLocalPosition({0.5f, -0.25f, 1.0f});
         }},
        {"another writer gives it the very place it holds",
         [&](int k) {
             if (k == 3) t->SetLocalPosition(Vector3(t->localPosition()));
         }},
        {"another writer gives it a zero of the other sign",
         [&](int k) {
             // Negating an x of 0 gives -0.0, which compares equal to 0.0 but has other bits, so
             // an ordinary comparison would miss it.
             if (k == 3) t->SetLocalPosition({-shake->orgPos.x, shake->orgPos.y, shake->orgPos.z});
         }},
    };
    // A zero x is needed for the sign case below, and all three numbers are exact in binary.
    shake->orgPos = {0.0f, 0.125f, 0.25f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the camera settle at orgPos before the edits of this case begin.
        Step(10);
        for (int k = 1; k <= 8; ++k) {
            c.edit(k);
            // Taken after the edit, so it holds what the other writer left and the version already
            // counts that write.
            const Vector3 before = t->localPosition();
            const std::uint64_t version = t->poseVersion(), above = t->parent() ? t->parent()->poseVersion() : 0;
            // Read before the frame: a three-frame shake started at frame 1 leaves frames 1 to 3
            // out of the check, and frame 4 must be back in place.
            const bool resting = shake->counter == 0;
            Step();
            if (!resting) continue;
            EXPECT_TRUE(engine::SameBits(t->localPosition(), shake->orgPos)) << "frame " << k;
            // The version is compared only if the camera was already in place and its parent did
            // not move, since a moving parent raises the child's version without any write to the
            // camera.
            if (engine::SameBits(before, shake->orgPos) && (t->parent() ? t->parent()->poseVersion() : 0) == above) {
                EXPECT_EQ(t->poseVersion(), version) << "a camera at rest written again, frame " << k;
            }
        }
    }
}

TEST_F(CameraViews, MountsCopyTheirMountPointOncePerPhysicsStep) {
    engine::Transform* pivot = world.FindWithTag("CamPivot1")->transform();
    engine::Transform* eye = world.FindWithTag("CamMount1")->transform();
    Step(10);
    EXPECT_TRUE(engine::test::VectorNear(pivot->position(), eye->position(), 1e-3f));
    // Shifts the mount point 0.3 m sideways, far beyond the tolerance, so a pivot that has not
    // copied it yet is easy to tell.
    eye->SetLocalPosition({0.3f, 0.5f, 4.6f});
    // Short frames: the pose stays until the next physics step takes it.
    const std::uint64_t steps = world.fixedStepCount();
    int frames = 0;
    // Frames of 3 ms are shorter than a physics step, so several pass before the count rises.
    // Before each one the pivot must still be at the old place.
    while (world.fixedStepCount() == steps) {
        EXPECT_FALSE(engine::test::VectorNear(pivot->position(), eye->position(), 1e-3f)) << "frame " << frames;
        world.Step(0.003f);
        ++frames;
    }
    // Shows that at least one frame passed without a physics step; otherwise the loop would not
    // have proved that the pose waits.
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(engine::test::VectorNear(pivot->position(), eye->position(), 1e-3f))
        << engine::test::Show(pivot->position()) << " " << engine::test::Show(eye->position());
}

TEST_F(CameraViews, WithNothingLeftToFollowTheFreeCameraTakesTheControlsAndBacksAway) {
    GameObject* touch = Make("Touch");
    auto* manager = touch->AddComponent<BasicTouchControlManager>();
    // Gives the free camera a mode to take away, so the change to NONE below can be seen.
    manager->SetControlMode(BasicTouchControlManager::ControlMode::AIRCRAFT);
    MainGamePlay::allow_ext_view = 1;
    // Only a detached rig outlives the aircraft; as a child it would be destroyed with it further
    // down.
    Tap();  // chase: the rig leaves the aircraft
    Step(120);
    EXPECT_FALSE(rig.freeMode->_status);
    world.Destroy(rig.player);
    Step();
    // Time for the free camera to notice that its target is gone and take over.
    Step(static_cast<int>(8.5f / kFrame));
    ASSERT_TRUE(rig.freeMode->_status);
    EXPECT_EQ(BasicTouchControlManager::currentControlMode, BasicTouchControlManager::ControlMode::NONE);
    // The point the camera keeps looking at while it moves off.
    const Vector3 lost = rig.freeMode->tEndPos->position();
    Step(static_cast<int>(30.0f / kFrame));
    // Up and sideways from the last point, toward 500 m.
    const Vector3 off = rig.cineRig->transform()->position() - lost;
    EXPECT_GT(off.x, 300.0f);
    // The camera climbs as much as it moves sideways and does not move in depth.
    EXPECT_NEAR(off.x, off.y, 1e-2f);
    EXPECT_NEAR(off.z, 0.0f, 1e-2f);
    EXPECT_GT(engine::Vector3::Dot(rig.cineRig->transform()->forward(),
                                   (lost - rig.cineRig->transform()->position()).normalized()),
              0.999f);
    // TearDown leaves the control mode alone, so it is set back here.
    BasicTouchControlManager::currentControlMode = BasicTouchControlManager::ControlMode::AIRCRAFT;
}

// The distances belong to consecutive layers, from 26 for SuperClose to 31 for Background. In VR
// each is halved, so layer 26 gets 250 instead of 500. Layers outside that range, such as 0 and
// 25, keep 0.
TEST_F(CameraViews, LayerCullingAppliesTheDrawDistancesHalvedInVR) {
    CameraLayerCulling::SuperCloseMaxDistance = 500;
    CameraLayerCulling::VeryCloseMaxDistance = 1000;
    CameraLayerCulling::CloseMaxDistance = 4000;
    CameraLayerCulling::MiddleMaxDistance = 8000;
    CameraLayerCulling::FarMaxDistance = 15000;
    CameraLayerCulling::BackgroundMaxDistance = 25000;
    for (bool vr : {false, true}) {
        MainUICanvasController::_isVR = vr;
        // Stays inactive until the camera is added, and the VR flag is already set, so the culling
        // component finds both when it wakes.
        GameObject* go = Make("Culled", nullptr, false);
        auto* camera = go->AddComponent<engine::Camera>();
        go->AddComponent<CameraLayerCulling>();
        go->SetActive(true);
        Step();
        const float f = vr ? 0.5f : 1.0f;
        EXPECT_FLOAT_EQ(camera->layerCullDistances[26], 500 * f);
        EXPECT_FLOAT_EQ(camera->layerCullDistances[29], 8000 * f);
        EXPECT_FLOAT_EQ(camera->layerCullDistances[31], 25000 * f);
        EXPECT_FLOAT_EQ(camera->layerCullDistances[25], 0.0f);
        EXPECT_FLOAT_EQ(camera->layerCullDistances[0], 0.0f);
    }
    // These are statics outside the fixture's care, so they return to zero for later tests.
    for (float* d : {&CameraLayerCulling::SuperCloseMaxDistance, &CameraLayerCulling::VeryCloseMaxDistance,
                     &CameraLayerCulling::CloseMaxDistance, &CameraLayerCulling::MiddleMaxDistance,
                     &CameraLayerCulling::FarMaxDistance, &CameraLayerCulling::BackgroundMaxDistance})
        *d = 0.0f;
}

TEST_F(CameraViews, AnAttachedObjectMovesToTheActiveViewsCamera) {
    GameObject* screen = Make("VRScreen");
    auto* attach = screen->AddComponent<AutoAttachToActiveCamera>();
    attach->cameraManager = rig.manager;
    MainGamePlay::allow_ext_view = 1;
    MainGamePlay::allow_tail_view = 1;
    // The component does not follow a switch in the same frame, so each view gets 60 frames or
    // more before the parent is checked.
    Step(70);
    EXPECT_EQ(screen->transform()->parent(), rig.cockpit->transform());
    Tap();
    Step(60);
    EXPECT_EQ(screen->transform()->parent(), rig.tail->transform());
    // The index of -1 is no entry in the controller list, yet the object must still find the
    // cineview camera.
    Tap();  // fly-by, index -1
    Step(60);
    EXPECT_EQ(screen->transform()->parent(), rig.cine->transform());
    // The object sits exactly on the camera, with no offset left over from its former parent.
    EXPECT_TRUE(engine::test::VectorNear(screen->transform()->localPosition(), Vector3::zero(), 0.0f));
}

// The aircraft's own seat, fired from the cockpit view: the seat turns the view to the tail at once; the local pilot,
// a frame later, takes every rig of the aircraft away for its own. A remote copy's seat leaves the view alone.
TEST_F(CameraViews, AFiredSeatShowsTheTailThenTheLocalPilotReplacesTheAircraftsRigs) {
    // The remote copy goes first because the local run destroys the aircraft's rigs, which the
    // remote checks need.
    for (const bool remote : {true, false}) {
        SCOPED_TRACE(remote ? "remote copy" : "local player");
        BasicTouchControlManager::currentControlMode = BasicTouchControlManager::ControlMode::AIRCRAFT;
        rig.manager->ActiveCamera(0);
        GameObject* pilotRig = world.CreateAsset("PilotRig");
        // The same tag as the aircraft's own cineview rig, so a lookup by tag shows whose rig is
        // in the scene.
        pilotRig->tag = "CamPivot3";
        GameObject* pilotCamera = world.CreateAsset("PilotCamera");
        pilotCamera->transform()->SetParent(pilotRig->transform());
        pilotCamera->AddComponent<engine::Camera>();
        GameObject* seatAsset = world.CreateAsset("EjectionSeat");
        seatAsset->AddComponent<EjectionPilotController>()->CameraPivot_template_3 = pilotRig;
        auto* seat = world.CreateGameObject("Seat", rig.player->transform())->AddComponent<EjectionSeatManager>();
        seat->template_ejection_seat = seatAsset;
        // Set before the first frame, together with the template, so the seat starts with its
        // final settings.
        seat->isRemote = remote;
        seat->announceEject = false;
        Step();
        seat->BroadcastMessage("EjectNow", {}, engine::SendMessageOptions::RequireReceiver);
        Step();
        ASSERT_TRUE(seat->isEjected);
        // Only the local seat calls up the tail view; firing a remote copy must not move this
        // player's view.
        EXPECT_EQ(CameraManager::index, remote ? 0 : 1);
        EXPECT_EQ(rig.Shown(), remote ? rig.cockpit.get() : rig.tail.get());
        // Gives the new pilot time to clear away the aircraft's rigs and put up its own.
        Step(2);
        if (remote) {
            EXPECT_NE(world.FindWithTag("CamPivot1"), nullptr);
            // The pilot's template carries this tag too, so finding the aircraft's rig shows that
            // the remote pilot did not replace it.
            EXPECT_EQ(world.FindWithTag("CamPivot3"), rig.cineRig);
            EXPECT_EQ(BasicTouchControlManager::currentControlMode, BasicTouchControlManager::ControlMode::AIRCRAFT);
            // Removes the ejected seat and its manager, so the local run does not meet leftovers
            // of this one.
            world.Destroy(seat->seat());
            world.Destroy(seat->gameObject());
            Step();
            continue;
        }
        for (const char* tag : {"CamPivot1", "CamPivot2"})
            EXPECT_EQ(world.FindWithTag(tag), nullptr) << tag;
        // These are references that turn false once their object is destroyed, so they can be
        // tested after the rigs are gone.
        EXPECT_FALSE(rig.cockpit) << "the cockpit rig went";
        EXPECT_FALSE(rig.tail) << "the tail rig went";
        const auto* pilot = seat->seat()->GetComponent<EjectionPilotController>();
        ASSERT_TRUE(pilot->camPivot);
        EXPECT_EQ(world.FindWithTag("CamPivot3"), pilot->camPivot.get()) << "the pilot's rig is the only cineview";
        EXPECT_NE(pilot->camPivot->GetComponentInChildren<engine::Camera>(), nullptr);
        // The local pilot also takes the aircraft controls away, which the remote copy above must
        // not do.
        EXPECT_EQ(BasicTouchControlManager::currentControlMode, BasicTouchControlManager::ControlMode::NONE);
    }
    BasicTouchControlManager::currentControlMode = BasicTouchControlManager::ControlMode::AIRCRAFT;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

}  // namespace
}  // namespace sortie
