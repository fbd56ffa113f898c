/*
 * Steps a small engine world frame by frame and checks where the camera mount, the touch control
 * and the zoom end up. A test sets input or a field, calls Step, then reads back angles, deltas or
 * fields of view; input has to be in place before Step, because the components read it while the
 * frame runs. The field of view in use, the look sensitivities and the stick positions are static
 * and outlive a world, so they are reset around a test. The last two tests compare results bit by
 * bit with plain transforms written afresh.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/math/Bits.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderSystem.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/foundation/UITestPointerOver.h"
#include "game/frontend/InputSettingsController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/cameras/CameraMountBodyMove.h"
#include "game/interaction/cameras/CameraMountZoomPan.h"
#include "game/interaction/cameras/CameraZoomController.h"
#include "game/interaction/cameras/CameraZoomPanTouchController.h"
#include "tests/interaction/CameraRig.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A look mount on its own, the screen's free area with its touch control, and a camera with the shared zoom.
class LookAndZoom : public engine::test::EngineTest {
protected:
    // The statics are reset before any component exists, so nothing wakes with the last test's
    // zoom. The mount gets its camera and zoom while inactive, so they wake together at SetActive,
    // and the closing Step gives them a first frame before the test body runs.
    void SetUp() override {
        Reset();
        input = &engine::InputSystem::Of(world);
        GameObject* area = Make("LookArea");
        pointer = area->AddComponent<UITestPointerOver>();
        touch = area->AddComponent<CameraZoomPanTouchController>();
        // The touch control goes by this pointer's fingerCount and not by the touches alone: the
        // double tap test changes the count without placing a touch, and that is enough to stop
        // the reset.
        touch->pointOver = pointer;
        player = Make("Jet");
        player->tag = "Player";
        recorder = player->AddComponent<test::CameraMessages>();
        GameObject* mountGo = Make("Mount", nullptr, false);
        mount = mountGo->AddComponent<CameraMountZoomPan>();
        GameObject* camGo = Make("Camera", mountGo);
        camera = camGo->AddComponent<engine::Camera>();
        zoom = camGo->AddComponent<CameraZoomController>();
        mountGo->SetActive(true);
        Step();
    }
    void TearDown() override { Reset(); }
    // Runs before a test, so it does not depend on what ran earlier in the process, and after it,
    // so a zoom left at 15 or a deflected stick does not reach other suites.
    static void Reset() {
        CameraZoomController::currentFOV = CameraZoomController::defaultFOV = 60.0f;
        CameraZoomPanTouchController::ignoreResetDoubleTap = false;
        AdvancedTouchControlController::airplane_joystick_R = Vector2::zero();
        AdvancedTouchControlController::airplane_joystick_trim = Vector2::zero();
        InputSettingsController::Look_Hor_Sens = InputSettingsController::Look_Ver_Sens = 0.0f;
        CameraManager::index = 0;
    }
    // Fingers for the next frame, at screen pixels.
    void Fingers(std::vector<Vector2> at) {
        // A finger's id is its place in the list, so the same place in two calls is one finger
        // that moved. Dropping the first of two fingers hands its id to the one that remains.
        std::vector<engine::InputFrame::TouchPoint> points;
        for (std::size_t i = 0; i < at.size(); ++i)
            points.push_back({static_cast<int>(i), at[i], std::nullopt, 1});
        input->SetTouches(points);
        pointer->fingerCount = static_cast<int>(std::min<std::size_t>(at.size(), 2));
    }
    engine::InputSystem* input = nullptr;
    UITestPointerOver* pointer = nullptr;
    CameraZoomPanTouchController* touch = nullptr;
    GameObject* player = nullptr;
    test::CameraMessages* recorder = nullptr;
    CameraMountZoomPan* mount = nullptr;
    engine::Camera* camera = nullptr;
    CameraZoomController* zoom = nullptr;
};

TEST_F(LookAndZoom, NearTheGroundThePitchLimitsCloseInAndWhileSpectatingTheyFollowTheHeight) {
    GameObject* ground = Make("Ground");
    ground->SetLayer(8);
    ground->AddComponent<engine::BoxCollider>()->size = {2000, 1, 2000};
    // The box is 1 high and centred at -0.5, so its top is at y = 0 and the unit's y is its height
    // above the ground.
    ground->transform()->SetPosition({0, -0.5f, 0});
    GameObject* unit = Make("Unit");
    mount->ref_for_spect_mode = unit->transform();
    struct Case {
        float height;
        float low, high;
    };
    // The first three lower limits lie on one line, 2 - height / 4: 2 - 2.5 = -0.5 at 10 m, 2 - 10
    // = -8 at 40 m, 2 - 12 = -10 at 48 m. The cases at 48 and 50 stand on either side of the jump
    // to the wide range.
    for (const Case& c :
         {Case{10, -0.5f, 162}, Case{40, -8, 162}, Case{48, -10, 162}, Case{50, -145, 145}, Case{400, -145, 145}}) {
        SCOPED_TRACE(c.height);
        unit->transform()->SetPosition({0, c.height, 0});
        Step(2);
        EXPECT_NEAR(mount->maxX_neg, c.low, 0.05f);
        EXPECT_NEAR(mount->maxX_pos, c.high, 1e-3f);
    }
    // The pitch stays inside them: a long look down ends at the upper limit.
    unit->transform()->SetPosition({0, 10, 0});
    // An axis keeps its value until it is set again, so one call turns the look for all 400
    // frames. The unit had to come down first, since the last case left it at 400 m with the wide
    // limits.
    input->SetAxis("Look Yaw", 1.0f);
    Step(400);
    EXPECT_NEAR(mount->x, 162.0f, 1e-3f);
    input->SetAxis("Look Yaw", -1.0f);
    Step(400);
    EXPECT_NEAR(mount->x, -0.5f, 0.05f);
    input->SetAxis("Look Yaw", 0.0f);
}

TEST_F(LookAndZoom, TheTailCameraNearTheGroundAndGroundModeHaveTheirOwnLimits) {
    GameObject* jet = Make("OwnModel", nullptr, false);  // never woken: only its height is read
    auto* aircraft = jet->AddComponent<SimAircraft>();
    mount->ref_simaircraft_for_tail_cam_only = aircraft;
    // Stays as written, because the sleeping aircraft runs no update that could replace it.
    aircraft->altitudeAGL = 20.0f;
    Step();
    EXPECT_FLOAT_EQ(mount->maxX_neg, -5.0f);
    EXPECT_FLOAT_EQ(mount->maxX_pos, 90.0f);
    aircraft->altitudeAGL = 800.0f;
    Step();
    EXPECT_FLOAT_EQ(mount->maxX_neg, -145.0f);
    // The aircraft is taken away first, so the limits that follow come from ground mode and not
    // from its height.
    mount->ref_simaircraft_for_tail_cam_only = nullptr;
    mount->groundMode = true;
    Step();
    EXPECT_FLOAT_EQ(mount->maxX_neg, -20.0f);
    EXPECT_FLOAT_EQ(mount->maxX_pos, 90.0f);
}

// The step per frame is value times sensitivity times field of view / 70, with the sign turned
// round for Look Pitch, which changes y; Look Yaw changes x. So -0.5 on Look Pitch at a
// sensitivity of 2 gives +1 at 70 degrees and +0.5 at 35.
TEST_F(LookAndZoom, LookPitchTurnsLeftAndRightAndLookYawUpAndDownAtTheSenseOfTheFieldOfView) {
    InputSettingsController::Look_Hor_Sens = 2.0f;
    InputSettingsController::Look_Ver_Sens = 3.0f;
    struct Case {
        const char* axis;
        float value;
        float dx, dy;  // per frame at 70 degrees of field of view
    };
    for (const Case& c : {Case{"Look Pitch", 1.0f, 0, -2}, Case{"Look Pitch", -0.5f, 0, 1},
                          Case{"Look Yaw", 1.0f, 3, 0}, Case{"Look Yaw", -1.0f, -3, 0}}) {
        SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.value));
        CameraZoomController::currentFOV = 70.0f;
        zoom->maxFOV_override = zoom->_maxFOV = 75.0f;
        mount->ResetZoomPan();
        Step();  // the sense follows the field of view of the frame before
        input->SetAxis(c.axis, c.value);
        Step();
        const float x0 = mount->x, y0 = mount->y;
        Step();
        EXPECT_NEAR(mount->x - x0, c.dx, 1e-4f);
        EXPECT_NEAR(mount->y - y0, c.dy, 1e-4f);
        // Zoomed in to 35 degrees, the same input turns half as far.
        CameraZoomController::currentFOV = 35.0f;
        // This frame still turns at the old sense, so it is left out of the measurement; counting
        // from before it would add a full step to the half step.
        Step();
        const float x1 = mount->x, y1 = mount->y;
        Step();
        EXPECT_NEAR(mount->x - x1, c.dx / 2, 1e-4f);
        EXPECT_NEAR(mount->y - y1, c.dy / 2, 1e-4f);
        input->SetAxis(c.axis, 0.0f);
        Step();
    }
    // Angles read back from a transform may come as 357 where the mount holds -3, so DeltaAngle
    // folds them to the signed form before the comparison.
    const Vector3 e = mount->transform()->localEulerAngles();
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, e.x), mount->x, 1e-3f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, e.y), mount->y, 1e-3f);
}

TEST_F(LookAndZoom, SpreadingTwoFingersZoomsInUntilTheFieldOfViewStopsAtFifteen) {
    const float height = static_cast<float>(engine::Screen::height());
    float spread = 100.0f;
    Fingers({{960 - spread, 540}, {960 + spread, 540}});
    Step();
    float first = 0.0f;
    // The cap on the frames makes a zoom that never reaches 15 fail in the checks below instead of
    // looping for ever.
    for (int i = 0; i < 2000 && CameraZoomController::currentFOV > 15.0f; ++i) {
        spread += 5.0f;
        Fingers({{960 - spread, 540}, {960 + spread, 540}});
        Step();
        // Kept from the first moving frame, where the distance is known to grow by 10 px. On a
        // screen 1080 px high that gives 20 * 10 / 1080, about 0.185; a positive value narrows the
        // field of view.
        if (i == 0) first = touch->zoomMagnitude;
    }
    // Each finger moved 5 px: the distance before the frame is taken as the positions less the moves over the
    // screen's height.
    EXPECT_NEAR(first, -20.0f * (-10.0f / height), 1e-3f);
    EXPECT_GT(first, 0.0f);
    EXPECT_TRUE(touch->isLocking);
    Step(3);
    EXPECT_FLOAT_EQ(CameraZoomController::currentFOV, 15.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 15.0f);
    // Pinching back zooms out; one finger lifting does not turn the pinch into a look for a moment.
    Fingers({{960 - spread + 40, 540}, {960 + spread - 40, 540}});
    Step();
    EXPECT_GT(CameraZoomController::currentFOV, 15.0f);
    // Brings the finger count down to one before Pt_Up is called. The next call moves the
    // remaining finger before a frame has run, so the frame sees one finger at a new place and
    // still must not report a look.
    Fingers({{960 - spread + 40, 540}});
    touch->Pt_Up({});
    Fingers({{900, 540}});
    Step();
    EXPECT_EQ(touch->AdjDelta, Vector3::zero());
    Step(static_cast<int>(0.3f / kFrame));
    EXPECT_FALSE(touch->isLocking);
    Fingers({{930, 560}});
    Step();
    // From 900 to 930 is 30 px and from 540 to 560 is 20 px, and sideways movement counts double.
    // On a screen of 1920 by 1080 this gives 6.25 and about 3.7.
    EXPECT_NEAR(touch->AdjDelta.x, 30.0f * 2 * 200 / static_cast<float>(engine::Screen::width()), 1e-4f);
    EXPECT_NEAR(touch->AdjDelta.y, 20.0f * 200 / height, 1e-4f);
    EXPECT_FLOAT_EQ(touch->zoomMagnitude, 0.0f);
    // Every finger lifted, after a look and after a pinch: neither is left behind.
    struct Gesture {
        std::vector<Vector2> from, to;
    };
    for (const Gesture& g :
         {Gesture{{{930, 560}}, {{950, 580}}}, Gesture{{{800, 540}, {1100, 540}}, {{780, 540}, {1120, 540}}}}) {
        const std::vector<Vector2>& before = g.to;
        Fingers(g.from);
        Step();
        Fingers(g.to);
        Step();
        // Proves that the gesture was picked up; without it the zero checks after lifting would
        // pass even if nothing had happened.
        EXPECT_TRUE(touch->AdjDelta != Vector3::zero() || touch->zoomMagnitude != 0.0f) << before.size();
        // No Pt_Up is sent here, so the control has to clear both values without that event.
        Fingers({});
        Step();
        EXPECT_EQ(touch->AdjDelta, Vector3::zero()) << before.size();
        EXPECT_FLOAT_EQ(touch->zoomMagnitude, 0.0f) << before.size();
        Step(static_cast<int>(0.3f / kFrame));  // a pinch's lock wears off
    }
}

TEST_F(LookAndZoom, ADeflectedTouchStickKeepsTheFingerFromLooking) {
    // A recognisable value, planted to show that a deflected stick makes the control leave the
    // delta alone rather than set it to zero.
    touch->AdjDelta = Vector3(1, 2, 0);
    AdvancedTouchControlController::airplane_joystick_trim = Vector2(0, 0.4f);
    Fingers({{900, 500}});
    Step();
    Fingers({{950, 500}});
    Step();
    EXPECT_EQ(touch->AdjDelta, Vector3(1, 2, 0));
    AdvancedTouchControlController::airplane_joystick_trim = Vector2::zero();
    Fingers({{990, 500}});
    Step();
    EXPECT_GT(touch->AdjDelta.x, 0.0f);
}

TEST_F(LookAndZoom, ADoubleTapWithOneFingerResetsTheLookButNotWithTwoFingersOrOverALabel) {
    touch->cameraMountController = player;
    struct Case {
        const char* name;
        int fingers;
        float gap;  // s between the taps
        bool labels;
        int resets;
    };
    for (const Case& c : {Case{"double tap", 1, 0.1f, false, 1}, Case{"slow taps", 1, 0.4f, false, 0},
                          Case{"two fingers", 2, 0.1f, false, 0}, Case{"on a label", 1, 0.1f, true, 0}}) {
        SCOPED_TRACE(c.name);
        recorder->heard.clear();
        // No frame runs between the last tap of one case and the first of the next, so without
        // this line those two would pair up. At -1 the last tap lies at least a second back,
        // longer than the 0.4 s that is already too slow.
        touch->prevClickTime = -1.0f;
        CameraZoomPanTouchController::ignoreResetDoubleTap = c.labels;
        pointer->fingerCount = c.fingers;
        touch->Pt_Down({});
        Step(static_cast<int>(c.gap / kFrame));
        touch->Pt_Down({});
        EXPECT_EQ(recorder->Count("ResetZoomPan"), c.resets);
    }
    // The reset puts the look back where it started.
    mount->SetXYRotation({20, -35});
    mount->ResetZoomPan();
    EXPECT_FLOAT_EQ(mount->x, 0.0f);
    EXPECT_FLOAT_EQ(mount->y, 0.0f);
}

TEST_F(LookAndZoom, AResetZoomShowsTheDefaultForAFrameAndTheSharedZoomSurvives) {
    CameraZoomController::currentFOV = 40.0f;
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    zoom->ResetZoom();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    zoom->minFOV_override = 30.0f;
    GameObject* other = Make("OtherCamera", nullptr, false);
    other->AddComponent<engine::Camera>();
    auto* otherZoom = other->AddComponent<CameraZoomController>();
    otherZoom->minFOV_override = 30.0f;
    other->SetActive(true);
    // Written after the second controller was activated, yet 60 comes out and not the clamped 30:
    // the default is put in while that controller runs its first frame, and it replaces this
    // value.
    CameraZoomController::currentFOV = 20.0f;
    Step(2);
    // A new zoom controller starts at the default; each clamps the shared value to its own limits.
    EXPECT_FLOAT_EQ(CameraZoomController::currentFOV, 60.0f);
    CameraZoomController::currentFOV = 20.0f;
    Step();
    EXPECT_FLOAT_EQ(CameraZoomController::currentFOV, 30.0f);
}

// Frame by frame the zoom sets the field of view of the camera a lookup on its object finds then, whatever cameras
// were added to or removed from the object in between; the others keep theirs.
TEST_F(LookAndZoom, TheZoomSetsTheCameraALookupFindsWhateverCamerasCameAndWent) {
    GameObject* go = camera->gameObject();
    std::vector<engine::Camera*> extra;
    struct Case {
        const char* name;
        std::function<void(int frame)> edit;  // before the frame
    };
    // The cases share one object and its cameras carry over. The second case leaves two cameras;
    // the third starts with those, adds one and removes the first; the fourth clears them all and
    // ends with a single new one. Frame numbers in the edits leave frames both before and after a
    // change.
    const std::vector<Case> cases = {
        {"the camera stays", [](int) {}},
        {"a second camera added behind it",
         [&](int k) {
             if (k == 2) extra.push_back(go->AddComponent<engine::Camera>());
         }},
        {"the first camera removed, the second takes over",
         [&](int k) {
             if (k == 2) extra.push_back(go->AddComponent<engine::Camera>());
             // From the next frame on the lookup finds another camera, so a zoom that held on to
             // its first pointer would write to a destroyed one.
             if (k == 4) world.Destroy(go->GetComponent<engine::Camera>());
         }},
        {"every camera removed, then one added",
         [&](int k) {
             if (k == 2)
                 for (engine::Camera* c : go->GetComponents<engine::Camera>())
                     world.Destroy(c);
             if (k == 5) extra.push_back(go->AddComponent<engine::Camera>());
         }},
        {"the camera disabled and enabled",
         [&](int k) {
             // The lookup still finds a disabled camera, so the zoom is expected to go on setting
             // it.
             if (k == 2) go->GetComponent<engine::Camera>()->SetEnabled(false);
             if (k == 4) go->GetComponent<engine::Camera>()->SetEnabled(true);
         }},
    };
    float fov = 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (go->GetComponent<engine::Camera>() == nullptr) go->AddComponent<engine::Camera>();
        for (int k = 1; k <= 7; ++k) {
            c.edit(k);
            // A new value for each round, so a camera that was not written stands out. Over the 35
            // rounds of all cases it climbs from 21.5 to 71 and falls back to 20 on the last.
            fov = fov < 70.0f ? fov + 1.5f : 20.0f;
            CameraZoomController::currentFOV = fov;
            Step();  // the frame of the edit: a removed camera is gone at its end
            const engine::Camera* first = go->GetComponent<engine::Camera>();
            for (engine::Camera* each : go->GetComponents<engine::Camera>())
                if (each != first) each->fieldOfView = -1.0f;  // marked: the zoom must leave these alone
            CameraZoomController::currentFOV = fov + 0.5f;
            Step();
            for (engine::Camera* each : go->GetComponents<engine::Camera>()) {
                EXPECT_FLOAT_EQ(each->fieldOfView, each == go->GetComponent<engine::Camera>() ? fov + 0.5f : -1.0f)
                    << "frame " << k;
            }
        }
    }
}

TEST_F(LookAndZoom, TheHeadRisesWithTheGearDownAndLeansIntoSideAndDownLooks) {
    GameObject* head = Make("Head");
    auto* body = head->AddComponent<CameraMountBodyMove>();
    body->camZoomPan = mount;
    GameObject* gearGo = Make("Gear");
    auto* gear = gearGo->AddComponent<SimLandingGear>();
    body->simLandingGear = gear;
    GameObject* knees = Make("Knees", head);
    body->look_down_disable_objects = {knees};
    Step(600);
    // The test has not touched the gear yet, so it starts out down, which is worth 0.05 of height.
    // The 600 frames let the easing come within the tolerance.
    EXPECT_NEAR(body->upMove, 0.05f, 1e-3f);
    EXPECT_NEAR(body->Zmove, 0.25f * 1.5f * 15.0f / 60.0f, 1e-3f);  // leaning toward the view, by the zoom
    gear->isGearDown = false;
    mount->SetXYRotation({0, 90});
    Step(600);
    EXPECT_NEAR(body->upMove, 0.0f, 1e-3f);
    EXPECT_NEAR(body->fwdMove, 0.25f * (0.85f + 0.25f * 0.15f), 1e-3f);
    EXPECT_NEAR(body->Zmove, 0.0f, 1e-3f);
    mount->SetXYRotation({30, 0});
    Step(600);
    EXPECT_NEAR(body->fwdMove, 0.0f, 1e-3f);
    EXPECT_NEAR(body->dnMove, -0.125f, 1e-3f);
    EXPECT_FALSE(knees->activeSelf());
    // The sideways lean fwdMove goes to the local x axis and Zmove to z, while the two vertical
    // parts add up in y.
    EXPECT_TRUE(engine::test::VectorNear(head->transform()->localPosition(),
                                         {body->fwdMove, body->upMove + body->dnMove, body->Zmove}, 1e-6f));
    mount->SetXYRotation({0, 0});
    Step(5);
    EXPECT_TRUE(knees->activeSelf());
}

// Frame by frame the head holds what writing its eased seat gives, bit for bit, and the camera on it sees the world
// pose that gives, whoever else moved the head in between and whether the seat still eases or has settled; a settled
// head is not written again (its pose version holds).
TEST_F(LookAndZoom, TheHeadHoldsItsSeatWhateverWasWrittenBetweenFrames) {
    GameObject* head = Make("Head", mount->gameObject());
    auto* body = head->AddComponent<CameraMountBodyMove>();
    body->camZoomPan = mount;
    GameObject* gearGo = Make("Gear");
    auto* gear = gearGo->AddComponent<SimLandingGear>();
    body->simLandingGear = gear;
    engine::Transform* eye = Make("Eye", head)->transform();
    eye->SetLocalPosition({0.0f, 0.02f, 0.1f});
    engine::Transform* t = head->transform();
    // A bare copy of the head and eye under the same mount, without the body component. Given the
    // head's local pose, it shows the world pose that ought to follow.
    engine::Transform* scratchHead = Make("ScratchHead", mount->gameObject())->transform();
    engine::Transform* scratchEye = Make("ScratchEye", scratchHead->gameObject())->transform();
    scratchEye->SetLocalPosition(eye->localPosition());
    struct Case {
        const char* name;
        std::function<void(int frame)> edit;  // before the frame
    };
    const std::vector<Case> cases = {
        {"settled", [](int) {}},
        {"the gear goes down: the seat eases up", [&](int k) { gear->isGearDown = k >= 2; }},
        {"another writer moves the head",
         [&](int k) {
             if (k == 3) t->SetLocalPosition({0.5f, -0.25f, 1.0f});
         }},
        {"another writer gives it the very position it holds",
         [&](int k) {
             if (k == 3) t->SetLocalPosition(Vector3(t->localPosition()));
         }},
        {"another writer gives it a zero of the other sign",
         [&](int k) {
             // -0.0f equals 0.0f as a number but differs in its sign bit, so a check by value
             // could take the head for unchanged and leave the wrong bits in place.
             if (k == 3) t->SetLocalPosition({-0.0f, t->localPosition().y, -0.0f});
         }},
        {"the mount above turns",
         [&](int k) {
             if (k % 3 == 0) mount->SetXYRotation({5.0f * static_cast<float>(k), 0.0f});
         }},
        {"the head is disabled and enabled",
         [&](int k) {
             if (k == 2) body->SetEnabled(false);
             // Nothing corrects this while the component is disabled. Once enabled again it must
             // write its seat, even if the seat itself has not changed since.
             if (k == 3) t->SetLocalPosition({0.0f, 0.3f, 0.0f});
             if (k == 4) body->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gear->isGearDown = false;
        mount->SetXYRotation({0.0f, 0.0f});
        Step(900);  // settled: the easing has reached its fixed point
        for (int k = 1; k <= 8; ++k) {
            c.edit(k);
            const Vector3 before = t->localPosition();
            // Taken after the edit, so a version raised by the edit is not mistaken for a write by
            // the component. The mount's version is kept too, because a turn above can change the
            // head's world pose without anyone writing the head.
            const std::uint64_t headBefore = t->poseVersion(), mountBefore = mount->transform()->poseVersion();
            Step();
            const Vector3 seat{body->fwdMove, body->upMove + body->dnMove, body->Zmove};
            if (body->enabled()) {
                EXPECT_TRUE(engine::SameBits(t->localPosition(), seat)) << "frame " << k;
                // Nothing above moved and the seat is what the head held: the write is left out.
                if (engine::SameBits(before, seat) && mount->transform()->poseVersion() == mountBefore) {
                    EXPECT_EQ(t->poseVersion(), headBefore) << "a settled head written again, frame " << k;
                }
            }
            // Comparing the eyes in world space also catches a head whose local values are right
            // but whose world pose was left stale by a skipped write.
            scratchHead->SetLocalPosition(t->localPosition());
            scratchHead->SetLocalRotation(t->localRotation());
            EXPECT_TRUE(engine::SameBits(eye->position(), scratchEye->position())) << "frame " << k;
            EXPECT_TRUE(engine::SameBits(eye->rotation(), scratchEye->rotation())) << "frame " << k;
        }
    }
}

// Frame by frame the mount holds what writing its look angles gives, bit for bit, whoever else wrote its rotation
// in between and whether the look moved or not.
TEST_F(LookAndZoom, TheMountHoldsItsLookAnglesRotationWhateverWasWrittenBetweenFrames) {
    InputSettingsController::Look_Hor_Sens = 2.0f;
    InputSettingsController::Look_Ver_Sens = 3.0f;
    engine::Transform* t = mount->transform();
    engine::Transform* scratch = Make("Scratch")->transform();
    struct Case {
        const char* name;
        std::function<void(int frame)> edit;  // before the frame
    };
    const std::vector<Case> cases = {
        {"held still", [](int) {}},
        {"the look moves now and then", [&](int k) { input->SetAxis("Look Yaw", k % 4 == 1 ? 0.5f : 0.0f); }},
        {"another writer turns the mount",
         [&](int k) {
             if (k == 3) t->SetLocalRotation(engine::Quaternion::Euler(10.0f, 20.0f, 0.0f));
         }},
        {"another writer gives it the very rotation it holds",
         [&](int k) {
             if (k == 3) t->SetLocalRotation(engine::Quaternion(t->localRotation()));
         }},
        {"another writer gives it the same angles a turn round",
         [&](int k) {
             // A whole turn added to y leaves the direction the same but may change the stored
             // numbers, so comparing directions would not be enough to decide whether to write.
             if (k == 3) t->SetLocalEulerAngles(t->localEulerAngles() + Vector3(0.0f, 360.0f, 0.0f));
         }},
        {"the look is reset",
         [&](int k) {
             if (k == 3) mount->ResetZoomPan();
         }},
        {"the mount is disabled and enabled",
         [&](int k) {
             if (k == 2) mount->SetEnabled(false);
             // Stands for one frame while the mount is disabled; afterwards the mount has to
             // replace this 45 degree turn although its own x and y never changed.
             if (k == 3) t->SetLocalRotation(engine::Quaternion::Euler(0.0f, 45.0f, 0.0f));
             if (k == 4) mount->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mount->ResetZoomPan();
        mount->x = 12.345f;  // a look away from straight ahead: its angles read back other than the rotation's
        mount->y = -33.3f;
        Step();
        for (int k = 1; k <= 8; ++k) {
            c.edit(k);
            Step();
            input->SetAxis("Look Yaw", 0.0f);
            if (!mount->enabled()) continue;
            // The mount's rotation is its look angles plus v3Org with no roll, so the same sums
            // are formed here; a different way of adding could change the last bit.
            scratch->SetLocalEulerAngles({mount->x + mount->v3Org.x, mount->y + mount->v3Org.y, 0.0f});
            EXPECT_TRUE(engine::SameBits(t->localRotation(), scratch->localRotation())) << "frame " << k;
            EXPECT_TRUE(engine::SameBits(t->localEulerAngles(), scratch->localEulerAngles())) << "frame " << k;
        }
    }
}

}  // namespace
}  // namespace sortie
