/*
 * Wires a jet, an infrared sensor, its screen and a cursor together by hand, then steps the world
 * and checks what is plotted and locked. Control enters through the radar: SetRadarMode switches
 * the sensor's object on, its search ticks turn heat sources into blips, and the cursor's ray
 * picks the blip that a lock press follows. Heat and Blips are the two ends the tests work with, a
 * source put in the sky and the marks left on the screen. A search needs the mode set first and
 * then some frames or a direct tick, so the tests keep that order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/avionics/radar/RadarBlipController.h"
#include "game/avionics/sensors/IRBlipDisplay.h"
#include "game/avionics/sensors/IRSTSensor.h"
#include "game/avionics/sensors/IRST_LockMode.h"
#include "game/avionics/sensors/IRST_Screen_Controller.h"
#include "tests/avionics/AvionicsFixture.h"

namespace sortie::avionicstest {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::test::VectorNear;
using Mode = GenericRadarController::RADAR_MODE;

// The blip template and the cursor's ray share this layer: the ray's mask is 1 << 5 = 32, which
// leaves out the heat spheres on layer 23.
constexpr int kBlipLayer = 5;
constexpr float kAltitude = 3000.0f;

// An IRST test rig: a jet whose radar has an infrared sensor, the sensor's screen with its blips, lock button and
// steering dot, and heat sources (layer 23 spheres whose radius is the temperature in 100 degrees C).
class IRSTTest : public AvionicsTest {
protected:
    IRSTTest() : jet(MakeJet("Flanker", Vector3(0, kAltitude, 0))) {
        jet.root->tag = "Player";
        // Made inactive, so the components below have their references before the object is first
        // switched on; the radar's IRST mode does that later.
        GameObject* sensorObject = Make("IRST", jet.root, false);
        sensor = sensorObject->AddComponent<IRSTSensor>();
        sensor->tSeeker = Make("Seeker", sensorObject)->transform();
        sensor->tGimbal = Make("Gimbal", sensorObject)->transform();
        sensor->seekerHitLayer = (1 << kHeatLayer) | (1 << kTeam2Layer);
        GameObject* screen = Make("IRScreen", sensorObject);
        screen->transform()->SetLocalPosition(Vector3(0, 0, 1));
        blips = Make("Blips", screen);
        // The template hangs under the screen and not under the blips' parent, so Blips() does not
        // count it.
        GameObject* blipTemplate = Make("IRBlip", screen, false);
        blipTemplate->SetLayer(kBlipLayer);
        auto* r = blipTemplate->AddComponent<engine::MeshRenderer>();
        r->sharedMaterials.push_back(std::make_shared<engine::Material>("ir"));
        blipTemplate->AddComponent<engine::SphereCollider>()->radius = 0.0004f;
        blipTemplate->AddComponent<RadarBlipController>()->blipRender = r;
        display = sensorObject->AddComponent<IRBlipDisplay>();
        display->sensor = sensor;
        display->transformSCR = blips->transform();
        display->IR_blip_prefab = blipTemplate;
        sensor->display = display;

        cursor = Make("Cursor", screen);
        GameObject* ray = Make("Ray", cursor);
        // The ray starts 0.002 from the cursor, five times the blip's radius of 0.0004, so with
        // the cursor on a blip's centre it begins outside the sphere.
        ray->transform()->SetLocalPosition(Vector3(0, 0, -0.002f));
        pages = sensorObject->AddComponent<IRST_Screen_Controller>();
        pages->radarController = jet.radar;
        pages->sensor = sensor;
        pages->IRST_Search_Screen = Make("Search", screen);
        pages->IRST_Lock_Screen = Make("Lock", screen);
        pages->IRST_TDC_raycast = ray->transform();
        pages->IRST_TDC_raycast_layer = 1 << kBlipLayer;
        steering = sensorObject->AddComponent<IRST_LockMode>();
        steering->Sensor = sensor;
        steering->tSteeringDot = Make("Dot", screen)->transform();

        jet.radar->IRSensor = sensor;
        Step();
    }

    // A heat source d m away at `bearing` right of the nose and `height` m up.
    GameObject* Heat(const std::string& name, float d, float bearing, float height = kAltitude,
                     float hundredsOfDegrees = 9.0f) {
        // Bearings run clockwise from +z, the jet's nose: 5000 m at 25 degrees gives x = 2113 and
        // z = 4532. The distance is horizontal, so a height other than the jet's puts the source
        // farther off than d.
        const float b = bearing * engine::Mathf::Deg2Rad;
        GameObject* go = Make(name);
        go->SetLayer(kHeatLayer);
        go->transform()->SetPosition(Vector3(d * std::sin(b), height, d * std::cos(b)));
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        // The default of 9 means 900 degrees C and also a sphere of 9 m radius, so a hotter source
        // is a larger one to a physics query.
        sphere->radius = hundredsOfDegrees;
        return go;
    }
    std::vector<GameObject*> Blips() const {
        std::vector<GameObject*> out;
        // A destroyed blip can stay among the children until its removal is carried out; counting
        // it would make an already replaced plot look like a second contact.
        for (engine::Transform* c : blips->transform()->children())
            if (!c->gameObject()->destroyPending()) out.push_back(c->gameObject());
        return out;
    }

    Jet jet;
    IRSTSensor* sensor = nullptr;
    GameObject* blips = nullptr;
    IRBlipDisplay* display = nullptr;
    GameObject* cursor = nullptr;
    IRST_Screen_Controller* pages = nullptr;
    IRST_LockMode* steering = nullptr;
};

TEST_F(IRSTTest, TheRadarsIrstModeSwitchesTheSensorOnAndOff) {
    EXPECT_FALSE(sensor->gameObject()->activeSelf());
    jet.radar->SetRadarMode(GenericRadarController::kCodeIRST);
    EXPECT_EQ(jet.radar->current_mode, Mode::IRST);
    EXPECT_TRUE(sensor->gameObject()->activeSelf());
    EXPECT_TRUE(sensor->IsInvoking("SearchTick"));
    EXPECT_TRUE(pages->IRST_Search_Screen->activeSelf());
    EXPECT_FALSE(pages->IRST_Lock_Screen->activeSelf());
    jet.radar->SetRadarMode(GenericRadarController::kCodeOFF);
    EXPECT_FALSE(sensor->gameObject()->activeSelf());
}

// 25 degrees off the axis of a 30-degree cone is five sixths of the way to the screen's edge.
TEST_F(IRSTTest, ASourceIsPlottedAtItsAnglesOffTheAxis) {
    GameObject* heat = Heat("Nozzle", 5000.0f, 25.0f);
    jet.radar->SetRadarMode(GenericRadarController::kCodeIRST);
    Step();
    // Called by hand to see the plots of a single search before the frames that follow thin them
    // out.
    sensor->SearchTick();
    // Every shell is searched: the source shows in several and is plotted each time; the newest blip stays.
    EXPECT_GT(Blips().size(), 1u);
    Step(2);
    const auto plotted = Blips();
    ASSERT_EQ(plotted.size(), 1u);
    // A source to the right lies at negative x, hence the minus sign: 25 / 30 = 0.833 of
    // screen_X_max.
    EXPECT_NEAR(plotted[0]->transform()->localPosition().x / -display->screen_X_max, 25.0f / 30.0f, 2e-3f);
    EXPECT_NEAR(plotted[0]->transform()->localPosition().y, 0.0f, 1e-4f);
    EXPECT_EQ(plotted[0]->GetComponent<RadarBlipController>()->radarContactInfo.radarTarget.get(), heat->transform());

    // Beyond the cone's edge a source is held at the screen's edge.
    IRDetect wide{heat->transform(), -40.0f, -45.0f};
    // Handed straight to the display, past the sensor, whose own cone would not report such
    // angles. Both are beyond 30 degrees, so each axis stops at 0.01, with the sign turned as
    // above.
    display->IR_Blip_Hit_Update(wide);
    Step();
    EXPECT_TRUE(VectorNear(Blips().back()->transform()->localPosition(), Vector3(0.01f, 0.01f, 0), 1e-7f));
}

TEST_F(IRSTTest, OnlyHeatAboveTheGroundIsPlotted) {
    MakeGround(0.0f);
    Heat("Tank", 3000.0f, 0.0f, 15.0f);                  // within 20 m of the ground
    MakeTarget("ColdJet", Vector3(0, kAltitude, 4000));  // a radar echo, not a heat source
    Heat("Behind", 3000.0f, 150.0f);                     // outside the cone
    Heat("Far", 13000.0f, 0.0f);                         // past the last shell's sphere
    jet.radar->SetRadarMode(GenericRadarController::kCodeIRST);
    Run(1.0f);
    EXPECT_TRUE(Blips().empty());
    // Inside the cone: 10 degrees to the left and, 500 m down over 3000 m, about 9.5 degrees low,
    // which is some 14 degrees off the axis.
    GameObject* flare = Heat("Flare", 3000.0f, -10.0f, kAltitude - 500.0f);
    Run(0.5f);
    ASSERT_EQ(Blips().size(), 1u);
    EXPECT_EQ(Blips()[0]->GetComponent<RadarBlipController>()->radarContactInfo.radarTarget.get(), flare->transform());
}

TEST_F(IRSTTest, LockTheBlipUnderTheCursorAndFollowIt) {
    GameObject* heat = Heat("Nozzle", 5000.0f, 25.0f);
    jet.radar->SetRadarMode(GenericRadarController::kCodeIRST);
    Run(0.5f);
    ASSERT_FALSE(Blips().empty());
    // The cursor and the blips' parent both sit under the screen, so a blip's local position can
    // be copied to the cursor as it is.
    cursor->transform()->SetLocalPosition(Blips().back()->transform()->localPosition());
    Step();
    jet.radar->gameObject()->BroadcastMessage("LockButtonTap");  // not on the sensor's tree: nothing
    EXPECT_FALSE(sensor->isLocked);
    sensor->gameObject()->BroadcastMessage("LockButtonTap");
    ASSERT_TRUE(sensor->isLocked);
    EXPECT_EQ(sensor->tTarget.get(), heat->transform());
    EXPECT_TRUE(pages->IRST_Lock_Screen->activeSelf());
    EXPECT_FALSE(pages->IRST_Search_Screen->activeSelf());
    Run(0.2f);
    EXPECT_NEAR(sensor->azimuth, 25.0f, 0.05f);
    EXPECT_NEAR(sensor->elevation, 0.0f, 0.05f);
    // The dot's full travel is 0.015, so 25 degrees puts it at 25 / 30 * 0.015 = 0.0125. Its x is
    // positive for a source on the right, opposite to a blip's.
    EXPECT_TRUE(VectorNear(steering->tSteeringDot->localPosition(), Vector3(25.0f / 30.0f * 0.015f, 0, 0), 1e-4f));

    // The source slides past the gimbal's stop: the lock drops and the gimbal stays at the stop for that tick.
    heat->transform()->SetPosition(Vector3(5000.0f * std::sin(31.0f * engine::Mathf::Deg2Rad), kAltitude,
                                           5000.0f * std::cos(31.0f * engine::Mathf::Deg2Rad)));
    // One tick by hand catches the moment of the drop: the source is at 31 degrees, the gimbal
    // stops at 30. Running frames instead would already have brought it back to the nose.
    sensor->GimbalTick();
    EXPECT_FALSE(sensor->isLocked);
    EXPECT_FALSE(sensor->tTarget);
    EXPECT_NEAR(sensor->azimuth, 30.0f, 1e-3f);
    Run(0.2f);
    EXPECT_TRUE(pages->IRST_Search_Screen->activeSelf());
    EXPECT_NEAR(sensor->azimuth, 0.0f, 1e-3f);  // back to the nose
}

TEST_F(IRSTTest, LockPressesCountOnlyInIrstAndNotDuringTheLockout) {
    Heat("Nozzle", 5000.0f, 0.0f);
    jet.radar->SetRadarMode(GenericRadarController::kCodeIRST);
    Run(0.5f);
    ASSERT_FALSE(Blips().empty());
    cursor->transform()->SetLocalPosition(Blips().back()->transform()->localPosition());
    Step();
    // Written to the field and not through SetRadarMode, which switches the sensor along with the
    // mode; only the mode check of the lock press is under test here.
    jet.radar->current_mode = Mode::RWS;  // the sensor stays on, the radar searches
    pages->LockButtonTap();
    EXPECT_FALSE(sensor->isLocked);
    jet.radar->current_mode = Mode::IRST;
    // Accepted straight after the refused press, so a refused press does not start the lockout.
    pages->LockButtonTap();
    EXPECT_TRUE(sensor->isLocked);
    pages->LockButtonTap();  // within 2 s
    EXPECT_TRUE(sensor->isLocked);
    // 2.1 s clears the 2 s lockout counted from the accepted press, so the next press releases the
    // lock.
    Run(2.1f);
    pages->LockButtonTap();
    EXPECT_FALSE(sensor->isLocked);
    EXPECT_TRUE(pages->IRST_Search_Screen->activeSelf());
}

TEST_F(IRSTTest, ASensorThatCouldNeverFinishASearchStaysOff) {
    struct Case {
        float minRange, maxRange;
    };
    // Each case spoils one bound and keeps the other usable: a start at zero, below zero or a mere
    // millimetre out, or an end at infinity.
    for (const Case& c : {Case{0.0f, 8334.0f}, Case{-300.0f, 8334.0f}, Case{0.001f, 8334.0f},
                          Case{300.0f, std::numeric_limits<float>::infinity()}}) {
        SCOPED_TRACE(c.minRange);
        log.Clear();
        // Inactive until the ranges are set, since they are judged when the object is switched on.
        GameObject* other = Make("OtherIRST", jet.root, false);
        auto* broken = other->AddComponent<IRSTSensor>();
        broken->minRange = c.minRange;
        broken->maxRange = c.maxRange;
        broken->tSeeker = other->transform();
        other->SetActive(true);
        // Off and on again: the second start must neither begin the ticks nor log the error again,
        // so the count below is exactly 1.
        other->SetActive(false);
        other->SetActive(true);
        EXPECT_FALSE(broken->IsInvoking("SearchTick"));
        EXPECT_FALSE(broken->IsInvoking("GimbalTick"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "the sensor stays off"), 1) << log.Dump();
        // Removed at once, so the next case does not run with this sensor still under the jet.
        world.DestroyImmediate(other);
    }
}

}  // namespace
}  // namespace sortie::avionicstest
