// The cockpit's moving controls and the cockpit-only objects.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/aircraft/animation/AcfControlAni_RudderHinge.h"
#include "game/aircraft/animation/AcfControlAni_Stick.h"
#include "game/aircraft/animation/AcfControlAni_ThrottleHinge.h"
#include "game/aircraft/animation/AcfControlAni_ThrottleSlide.h"
#include "game/aircraft/animation/HingePose.h"
#include "game/aircraft/animation/InstrumentManager.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/foundation/UtilityFunctions.h"
#include "tests/aircraft/electrical/SystemsFixture.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

// Poses the cockpit's pedals, stick and throttle levers from raw control values and checks the
// resulting angles, positions and names. The controls read static inputs, which a test sets after
// Activate() and lets take effect with Step(); TearDown zeroes them because they outlive the test
// object. Rest poses are put in place before activation, and the controls move their parts
// relative to them. HingePose is tried on its own without the fixture, and the last test switches
// cockpit-only objects by the main camera's layer.
class CockpitControlsTest : public test::SystemsTest {
protected:
    void TearDown() override {
        VantoSkyra_Input::_rudderControl = VantoSkyra_Input::_aileronControl = 0.0f;
        VantoSkyra_Input::_elevatorControl = VantoSkyra_Input::_throttleControl = 0.0f;
    }
    // Brings angles into a signed range, so that a turn of 355 degrees reads as -5 and can be
    // compared with a small negative number.
    static Vector3 Euler(const engine::Transform* t) {
        return UtilityFunctions::Convert360To180_Euler(t->localEulerAngles());
    }
};

TEST_F(CockpitControlsTest, PedalsAndStickFollowTheRawCommandsFromTheirRestPoses) {
    GameObject* pedals = Node("Pedals");
    pedals->transform()->SetLocalEulerAngles({10, 0, 0});  // rest pose
    auto* rudder = root->AddComponent<AcfControlAni_RudderHinge>();
    rudder->rudderPedalHinge = pedals->transform();
    GameObject* roll = Node("StickRoll");
    GameObject* pitch = Node("StickPitch", roll);
    auto* stick = root->AddComponent<AcfControlAni_Stick>();
    stick->stick_roll = roll->transform();
    stick->stick_pitch = pitch->transform();
    Activate();
    VantoSkyra_Input::_rudderControl = -1.0f;
    VantoSkyra_Input::_aileronControl = 1.0f;
    VantoSkyra_Input::_elevatorControl = -0.5f;
    Step();
    // A full command of -1 gives -15 degrees within one frame, without the easing the stick has.
    // The turn stands to the right of the rest rotation, so it goes about the pedal's own tilted
    // up axis and not the parent's.
    EXPECT_TRUE(engine::test::SameRotation(
        pedals->transform()->localRotation(),
        engine::Quaternion::Euler({10, 0, 0}) * engine::Quaternion::AngleAxis(-15.0f, Vector3::up())));
    // A third of the way a frame at 60 frames a second: most of the way within a few frames.
    EXPECT_NEAR(stick->m_deflection_roll, 20.0f / 3.0f, 0.01f);
    Step(10);
    // After 11 frames (2/3)^11 of the way is left, about 0.23 of the 20 degrees, which is inside
    // the tolerance. The pitch eases the same way towards -10, half deflection for a command of
    // -0.5.
    EXPECT_NEAR(stick->m_deflection_roll, 20.0f, 0.5f);
    EXPECT_NEAR(Euler(roll->transform()).z, 20.0f, 0.5f);
    EXPECT_NEAR(Euler(pitch->transform()).x, -10.0f, 0.5f);
}

// A part at rest is not written again (a write would make everything below it and the physics look again), but a
// new angle, a new rest or axis, or a part moved by someone else (a network copy's stream) is posed again.
TEST(HingePoseTest, APartIsWrittenOnlyWhenItsRotationWouldChange) {
    engine::World world;
    engine::Transform* t = world.CreateGameObject("Lever")->transform();
    const engine::Quaternion rest = engine::Quaternion::Euler({10, 0, 0});
    const Vector3 x = Vector3::right();
    HingePose pose;
    auto expected = [](const engine::Quaternion& from, float degrees, const Vector3& axis) {
        return from * engine::Quaternion::AngleAxis(degrees, axis);
    };
    // Gives the pose a first angle to remember, so that the first case below really is a repeat.
    pose.Turn(*t, rest, 0.0f, x);
    EXPECT_EQ(t->localRotation().x, expected(rest, 0.0f, x).x);
    struct Case {
        const char* what;
        float degrees;
        engine::Quaternion rest;
        Vector3 axis;
        bool movedElsewhere;
        bool writes;
    };
    // The cases share one pose and one transform and depend on their order: each repeats the one
    // before it or changes a single thing. Moving one changes which calls are expected to write.
    for (const Case& c :
         {Case{"same angle", 0.0f, rest, x, false, false}, Case{"new angle", 12.5f, rest, x, false, true},
          Case{"held", 12.5f, rest, x, false, false}, Case{"moved by another writer", 12.5f, rest, x, true, true},
          Case{"new rest", 12.5f, engine::Quaternion::identity(), x, false, true},
          Case{"new axis", 12.5f, engine::Quaternion::identity(), Vector3::up(), false, true}}) {
        if (c.movedElsewhere) t->SetLocalRotation(engine::Quaternion::Euler({0, 40, 0}));
        // Read after the outside move, so that only a write made by Turn itself can change the
        // version.
        const std::uint64_t before = t->poseVersion();
        pose.Turn(*t, c.rest, c.degrees, c.axis);
        const engine::Quaternion want = expected(c.rest, c.degrees, c.axis);
        const engine::Quaternion got = t->localRotation();
        // Compared exactly, without a tolerance: even when the write is skipped, the part must
        // hold precisely the rotation that was asked for.
        EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z && got.w == want.w) << c.what;
        EXPECT_EQ(t->poseVersion() != before, c.writes) << c.what;
    }
}

TEST_F(CockpitControlsTest, AnAdvancedThrottleHidesItsCutOffSwitchFromTheLabels) {
    Interactable_Object* cutOff = Switch("IDLE_OFF");
    cutOff->selected_mode = 1;
    GameObject* lever = Node("ThrottleLever");
    auto* hinged = root->AddComponent<AcfControlAni_ThrottleHinge>();
    hinged->throttleHinge = lever->transform();
    hinged->sw_IDLE_OFF = cutOff;
    GameObject* slider = Node("ThrottleSlider");
    // A start away from zero shows that the slide adds its travel to the rest position: 1 plus
    // 0.05 at half throttle gives 1.05.
    slider->transform()->SetLocalPosition({0, 0, 1});
    auto* sliding = root->AddComponent<AcfControlAni_ThrottleSlide>();
    sliding->throttleSlide = slider->transform();
    Activate();
    VantoSkyra_Input::_throttleControl = 0.5f;
    Step();
    EXPECT_NEAR(Euler(lever->transform()).x, 22.5f, 0.01f);
    // The switch is hidden by renaming its object, and its own name has to come back once the
    // throttle is at zero again.
    EXPECT_EQ(cutOff->gameObject()->name, "disabled");
    EXPECT_TRUE(engine::test::VectorNear(slider->transform()->localPosition(), {0, 0, 1.05f}, 1e-4f));
    VantoSkyra_Input::_throttleControl = 0.0f;
    Step();
    EXPECT_EQ(cutOff->gameObject()->name, "IDLE_OFF");
    // Cut off: the lever sits behind idle whatever the throttle says.
    VantoSkyra_Input::_throttleControl = 0.7f;
    // Mode 0 is the cut-off position and outranks the throttle: at 0.7 the lever still goes to -5
    // and the switch keeps its name, so it stays in the labels.
    cutOff->selected_mode = 0;
    Step();
    EXPECT_NEAR(Euler(lever->transform()).x, -5.0f, 0.01f);
    EXPECT_EQ(cutOff->gameObject()->name, "IDLE_OFF");
}

TEST_F(CockpitControlsTest, CockpitOnlyObjectsFollowTheViewWhenThereIsAMainCamera) {
    GameObject* hud = Node("CockpitHUD");
    GameObject* mfd = Node("MFD");
    auto* manager = root->AddComponent<InstrumentManager>();
    manager->enableInCockpitOnly = hud;
    manager->enableInCockpitOnlys = {mfd};
    Activate();
    Run(0.2);
    EXPECT_TRUE(hud->activeSelf());  // no camera: left as they are
    // The camera appears only after activation, so the manager has to pick it up while running. On
    // its default layer it counts as an outside view, on layer 10 as the cockpit view.
    GameObject* view = Make("MainCamera");
    view->tag = "MainCamera";
    view->AddComponent<engine::Camera>();
    Run(0.1);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(mfd->activeSelf());
    view->SetLayer(10);
    Run(0.1);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(mfd->activeSelf());
}

}  // namespace
}  // namespace sortie
