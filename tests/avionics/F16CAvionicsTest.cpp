/*
 * Builds the F-16C from its content prefab over the flight-test scene and checks that its radar,
 * weapon displays, gun sight, warning receiver and heat source are wired together. Tests act as
 * the pilot would, by tapping the touch panel or selecting a weapon, then let simulated time pass
 * with Run or Step and read the outcome from the components. The right stick's buttons go to
 * whichever page or sight currently holds the panel, so a page must be opened or a weapon selected
 * before its buttons are tapped. Some results land in static members, which outlive a single test
 * and have to be put back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/avionics/hud/Projection_computer_hud.h"
#include "game/avionics/radar/AltitudeRadarController.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/avionics/radar/RadarBlipController.h"
#include "game/avionics/radar/RadarButtonController.h"
#include "game/avionics/radar/RadarUIController.h"
#include "game/avionics/sensors/IRSTSensor.h"
#include "game/avionics/warning/RWR_Controller.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/HUDPanel_controller.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/missiles/HeatSeekMissileHUD.h"
#include "game/weapons/missiles/RadarMissileController.h"
#include "game/weapons/missiles/RadarMissileHUD.h"
#include "game/weapons/missiles/SimBulletLeadCalc.h"
#include "game/weapons/stores/WeaponsManager.h"
#include "tests/avionics/AvionicsFixture.h"

namespace sortie::avionicstest {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Mode = GenericRadarController::RADAR_MODE;

// Aircraft and targets share this height, so the distance between them is simply the difference
// along z, as in 12000 - (-5000) = 17000 m.
constexpr float kAltitude = 4000.0f;

// The F-16C's avionics as the content builds them, over the flight-test field, with a touch cockpit: the aircraft
// is held still (a kinematic body) so that only its sensors work.
class F16CAvionicsTest : public AvionicsTest {
protected:
    // The order matters: content is installed before the scene and the prefab are asked for by
    // name, and the touch panel stands before the aircraft is instantiated. A failed ASSERT here
    // ends SetUp, and the test framework then skips the test body, so tests can use root, radar
    // and panel without checking them.
    void SetUp() override {
        const char* content = std::getenv("SORTIE_CONTENT");
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(world, content);
        ASSERT_TRUE(world.LoadScene("FlightTest")) << log.Dump();
        Step();
        GameObject* touch = Make("TouchControls");
        GameObject* panelObject = Make("Panel", touch);
        panel = panelObject->AddComponent<AdvancedTouchControlController>();
        GameObject* group = Make("RightStick", panelObject);
        panel->airplane_joystick_R_Base = Make("Base", group);
        // Three buttons but four captions: tests tap buttons 0 and 2 and read caption 0, so the
        // indices must stay in this order.
        for (int i = 0; i < 3; ++i)
            panel->buttonsJoyR.emplace_back(Make("Button", group));
        for (int i = 0; i < 4; ++i)
            panel->buttonJoyR_texts.emplace_back(Make("Caption", group)->AddComponent<engine::Text>());
        panel->buttonRadar = Make("RadarButton", panelObject);
        auto* manager = touch->AddComponent<BasicTouchControlManager>();
        // The manager gets its panel before the control mode is chosen, so that the change to
        // AIRCRAFT finds a panel to work on.
        manager->advTouchControl = panel;
        manager->SetControlMode(BasicTouchControlManager::ControlMode::AIRCRAFT);

        GameObject* prefab = engine::Resources::Load("F16C");
        ASSERT_NE(prefab, nullptr) << log.Dump();
        // The identity rotation points the nose along +z, so targets with a z greater than -5000
        // lie ahead.
        root = world.Instantiate(prefab, Vector3(0, kAltitude, -5000), engine::Quaternion());
        root->tag = "Player";
        // Taken off at once rather than at the end of the frame, so that it takes no part in the
        // step below and the aircraft stays at kAltitude.
        if (engine::Component* hold = root->GetComponent("VantoSkyra_SnapOnTerrain")) world.DestroyImmediate(hold);
        // A kinematic body ignores gravity and forces. Without this the aircraft would leave its
        // place during the longer runs, and the ranges expected below would no longer hold.
        root->GetComponent<engine::Rigidbody>()->isKinematic = true;
        Step();
        radar = root->GetComponentInChildren<GenericRadarController>();
        ASSERT_NE(radar, nullptr);
    }
    Transform* Find(const std::string& path) const { return root->transform()->Find(path); }
    // Objects marked for destruction stay in the hierarchy for a while, so they are filtered out;
    // otherwise an expired blip could be taken for a live one.
    std::vector<GameObject*> Blips() const {
        std::vector<GameObject*> out;
        for (Transform* c : Find("Avionics/Radar/Scope/Blips")->children())
            if (!c->gameObject()->destroyPending()) out.push_back(c->gameObject());
        return out;
    }

    GameObject* root = nullptr;
    GenericRadarController* radar = nullptr;
    AdvancedTouchControlController* panel = nullptr;
};

TEST_F(F16CAvionicsTest, TheRadarIsAnApg68Class) {
    EXPECT_EQ(radar->current_mode, Mode::OFF);
    EXPECT_FLOAT_EQ(radar->max_Azimuth, 60.0f);
    EXPECT_EQ(radar->elevation_bars, 4);
    EXPECT_FLOAT_EQ(radar->radar_max_range, 148000.0f);
    // The layer mask has one bit per layer number, hence the shift; equality also proves that no
    // other layer is included.
    EXPECT_EQ(radar->radarHitLayer, 1 << kTeam2Layer);
    EXPECT_FALSE(radar->IRSensor);  // the F-16C has no infrared sensor: its mode cycle has three steps
    EXPECT_EQ(radar->myAircraftRig.get(), root->GetComponent<engine::Rigidbody>());
    // The selected scale takes effect on entering RWS, which is why the mode is set before the
    // range is read: 20 nautical miles of 1852 m are 37040 m.
    radar->SetRadarMode(GenericRadarController::kCodeRWS);
    EXPECT_FLOAT_EQ(radar->radar_range, 20.0f * 1852.0f);  // the scale the range control starts on
    const auto* altimeter = root->GetComponentInChildren<AltitudeRadarController>();
    ASSERT_NE(altimeter, nullptr);
    // The altimeter needs some running time to measure. The expected value equals the world height
    // because the ground under the aircraft lies at about zero.
    Run(0.2f);
    EXPECT_NEAR(altimeter->altitudeAGL, kAltitude, 1.0f);
}

// From the radar button to a lock: the page opens, MODE selects RWS, the drone shows as a blip, the cursor goes onto
// it and LOCK tracks it.
TEST_F(F16CAvionicsTest, TheRadarPageFindsAndLocksADroneAhead) {
    // The drone is 17000 m ahead, inside the 37040 m scale on which RWS starts, so no range change
    // is needed to see it.
    GameObject* drone = MakeTarget("Drone", Vector3(0, kAltitude, 12000));
    Run(5.5f);
    ASSERT_EQ(panel->goRadar.get(), Find("Avionics/Radar/RadarButton")->gameObject());
    // Opening the page makes it the receiver of the right stick's buttons. The taps on 2 (MODE)
    // and 0 (LOCK) below depend on this.
    panel->TapRadar();
    ASSERT_EQ(panel->joystick_R_ButtonController.get(), Find("Avionics/Radar/RadarPage")->gameObject());
    EXPECT_EQ(panel->buttonJoyR_texts[0]->text, "LOCK");
    // The radar is still OFF here, so one step of the mode cycle leads to RWS.
    panel->buttonJoyR_Tap(2);
    EXPECT_EQ(radar->current_mode, Mode::RWS);
    Run(2.5f);
    const auto blips = Blips();
    ASSERT_FALSE(blips.empty());
    GameObject* blip = blips.back();
    // The instance ID in the name ties the blip to this drone and not to some other contact.
    EXPECT_EQ(blip->name, "BlipTemplate_" + std::to_string(drone->GetInstanceID()));
    // Height on the scope is proportional to range: 17000 / 37040 is about 0.459 of the full
    // deflection of 0.02875, which gives roughly 0.0132. The drone is dead ahead, so x stays at
    // zero.
    EXPECT_NEAR(blip->transform()->localPosition().y, 0.02875f * 17000.0f / 37040.0f, 1e-5f);
    EXPECT_NEAR(blip->transform()->localPosition().x, 0.0f, 1e-5f);

    // The cursor is put straight onto the blip in the scope's local coordinates. The step lets the
    // radar page see the new position before LOCK is pressed.
    Find("Avionics/Radar/Scope/TDC")->SetLocalPosition(blip->transform()->localPosition());
    Step();
    panel->buttonJoyR_Tap(0);
    ASSERT_EQ(radar->current_mode, Mode::STT);
    // The mode is checked again after a second, because a lock that failed its first track checks
    // would have dropped back to the search by then.
    Run(1.0f);
    EXPECT_EQ(radar->current_mode, Mode::STT);
    // The expected 16993.2 m is further from 17000 than the tolerance of 1 m, so a range measured
    // from the aircraft's origin would fail.
    EXPECT_NEAR(radar->STT_target_range, 17000.0f - 6.8f, 1.0f);  // from the radar in the nose
    EXPECT_FALSE(drone->GetComponent<SignalLog>()->scans.empty());
    // The search has already left its own signals in this list, so only the newest entry can be
    // expected to be a lock signal.
    EXPECT_EQ(drone->GetComponent<SignalLog>()->scans.back().signal_type, RadarNetworkController::kLock);
    EXPECT_EQ(drone->GetComponent<SignalLog>()->scans.back().radarSignalSignature, "APG-68");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Radar"), 0) << log.Dump();
}

// The missile stations' displays from the weapon button: the AIM-9M's takes the right stick's button, keeps the next
// missile searching along the boresight with the radar's antenna at hand and shows its ranges on the radar; the
// AIM-7M's hands the next missile the radar and shows the radar missile's ranges. A station left hides its display.
TEST_F(F16CAvionicsTest, TheMissileStationsRunTheirDisplaysWhenSelected) {
    Run(3.5f);  // past the weapons' late start, which selects "OFF"
    auto* weapons = root->GetComponentInChildren<WeaponsManager>();
    ASSERT_NE(weapons, nullptr);
    ASSERT_GE(weapons->Gunsights.size(), 4u);
    GameObject* irSight = Find("Weapons/AIM9M/Sight")->gameObject();
    GameObject* rdrSight = Find("Weapons/AIM7M/Sight")->gameObject();
    EXPECT_EQ(weapons->Gunsights[2].get(), irSight);
    EXPECT_EQ(weapons->Gunsights[3].get(), rdrSight);
    EXPECT_FALSE(irSight->activeSelf());
    EXPECT_FALSE(rdrSight->activeSelf());

    // Selecting a weapon shows its sight and hands it the right stick within the call itself: the
    // next checks run without a step between.
    weapons->SetWeapon(2);
    ASSERT_TRUE(irSight->activeSelf());
    EXPECT_EQ(panel->joystick_R_ButtonController.get(), irSight);
    auto* irDisplay = irSight->GetComponent<HeatSeekMissileHUD>();
    ASSERT_NE(irDisplay, nullptr);
    EXPECT_EQ(irDisplay->radarController.get(), radar);
    ASSERT_TRUE(irDisplay->projectionComputer && irDisplay->heatseekAudio && irDisplay->locked_audio);
    // The display finds the station's next missile and passes its ranges to the radar while time
    // runs, so neither can be read directly after the selection.
    Run(0.6f);
    HeatSeekMissileController* seeker = irDisplay->heatSeekMissile.get();
    ASSERT_NE(seeker, nullptr) << "the station's next missile";
    EXPECT_TRUE(seeker->isAct);
    EXPECT_EQ(seeker->tMissileAim.get(), Find("Weapons/AIM9M/Sight/Boresight"));
    EXPECT_EQ(seeker->tRadar.get(), radar->tRadarDisc.get());
    EXPECT_FLOAT_EQ(radar->weapon_max_range, 18000.0f);
    EXPECT_FLOAT_EQ(radar->weapon_min_range, 300.0f);
    EXPECT_EQ(irDisplay->heatseekAudio->clip, irDisplay->seeking_audio) << "searching, nothing ahead";
    // The sight now holds the right stick, so button 0 works the seeker instead of LOCK, and the
    // caption must follow the seeker's mode.
    panel->buttonJoyR_Tap(0);
    EXPECT_EQ(panel->buttonJoyR_texts[0]->text, HeatSeekMissileController::ModeName(seeker->seekerMode));

    weapons->SetWeapon(3);
    EXPECT_FALSE(irSight->activeSelf());
    // The pointer kept from the previous station is used on purpose, since the missile has to be
    // put to rest by the change of weapon, before more time passes.
    EXPECT_FALSE(seeker->isAct) << "the deselected station's seeker rests";
    ASSERT_TRUE(rdrSight->activeSelf());
    Run(0.6f);
    auto* rdrDisplay = rdrSight->GetComponent<RadarMissileHUD>();
    ASSERT_NE(rdrDisplay, nullptr);
    ASSERT_NE(rdrDisplay->radarMissileController.get(), nullptr);
    EXPECT_EQ(rdrDisplay->radarMissileController->controllerRadar.get(), radar);
    // The maximum and minimum differ from the AIM-9M's 18000 and 300 m, so values left behind by
    // the previous station would be noticed.
    EXPECT_FLOAT_EQ(radar->weapon_max_range, 45000.0f);
    EXPECT_FLOAT_EQ(radar->weapon_eff_range, 15000.0f);
    EXPECT_FLOAT_EQ(radar->weapon_min_range, 1000.0f);
}

// The gun's lead sight from the weapon button: it finds the bandit crossing ahead and puts the marker where the
// M61A1's rounds would meet it; off the gun it rests.
TEST_F(F16CAvionicsTest, TheGunsLeadSightLeadsABanditCrossingAhead) {
    // These are static and shared by all tests in the process, so the old values are kept and
    // written back at the end.
    const int externalViews = MainGamePlay::allow_ext_view, team = MainGamePlay::playerTeamId;
    MainGamePlay::allow_ext_view = 1;
    MainGamePlay::playerTeamId = 1;
    Run(3.5f);  // past the weapons' late start
    auto* weapons = root->GetComponentInChildren<WeaponsManager>();
    ASSERT_NE(weapons, nullptr);
    ASSERT_NE(Find("Weapons/GunSight"), nullptr);
    GameObject* gunSight = Find("Weapons/GunSight")->gameObject();
    EXPECT_EQ(weapons->Gunsights[static_cast<std::size_t>(weapons->cannonWeaponIndex)].get(), gunSight);
    EXPECT_FALSE(gunSight->activeSelf());
    // The bandit starts 800 m in front of the aircraft's origin and crosses to the right at 100
    // m/s.
    GameObject* bandit = MakeTarget("Bandit", Vector3(0, kAltitude, -4200), kTeam2Layer, Vector3(100, 0, 0));

    weapons->SetWeapon(weapons->cannonWeaponIndex);
    ASSERT_TRUE(gunSight->activeSelf());
    Run(1.0f);
    auto* sight = gunSight->GetComponent<SimBulletLeadCalc>();
    ASSERT_NE(sight, nullptr);
    ASSERT_EQ(sight->myTarget.get(), bandit->transform()) << log.Dump();
    ASSERT_NE(sight->aimPoint(), nullptr);
    // Both positions are read now, because the bandit has moved about 100 m during the run.
    const Vector3 lead = sight->aimPoint()->position() - bandit->transform()->position();
    // Time of flight is distance over a round speed of 1030 m/s. At about 800 m that is 0.78 s, in
    // which the bandit covers some 78 m, and the marker must lead it by that much along its own
    // velocity.
    const float seconds = sight->targetDist / 1030.0f;
    EXPECT_NEAR(sight->targetDist, (bandit->transform()->position() - gunSight->transform()->position()).magnitude(),
                0.5f);
    EXPECT_TRUE(engine::test::VectorNear(lead, Vector3(100, 0, 0) * seconds, 0.05f)) << engine::test::Show(lead);
    EXPECT_EQ(HUDPanel_controller::red_Rectile_driver_transform.get(), sight->aimPoint());

    weapons->SetWeapon(0);
    EXPECT_FALSE(gunSight->activeSelf());
    // The static reference points into this test's world, so it is cleared before that world goes
    // away.
    HUDPanel_controller::red_Rectile_driver_transform.reset();
    MainGamePlay::allow_ext_view = externalViews;
    MainGamePlay::playerTeamId = team;
}

TEST_F(F16CAvionicsTest, ItsWarningReceiverHearsARadarThatPaintsIt) {
    // Turned by 180 degrees, the bandit faces the aircraft from 15000 m, within the 18520 m to
    // which boresight reaches.
    Jet bandit = MakeJet("Bandit", Vector3(0, kAltitude, 10000), engine::Quaternion::Euler(0, 180, 0));
    // The bandit's radar must look for the layer the aircraft is on, or its beam would pass over
    // it.
    bandit.radar->radarHitLayer = 1 << root->layer();
    Step();
    // Boresight locks by itself, so no cursor or LOCK button is needed to produce a track.
    bandit.radar->SetRadarMode(GenericRadarController::kCodeBORE);
    Run(1.0f);
    ASSERT_EQ(bandit.radar->current_mode, Mode::STT);
    const auto* rwr = root->GetComponentInChildren<RWR_Controller>();
    ASSERT_NE(rwr, nullptr);
    // A track repeats its lock signal many times in a second, so a single entry shows that the
    // receiver merges the signals of one radar.
    ASSERT_EQ(rwr->threatList.size(), 1u);
    EXPECT_EQ(rwr->threatList[0].threatSignature, bandit.radar->radarUniqueSignature);
}

TEST_F(F16CAvionicsTest, ItsNozzleGlowsForHeatSeekers) {
    // The point is given in the aircraft's own axes, 7.3 m behind and 1.05 m below its origin, and
    // is turned into world coordinates for the physics query.
    const Vector3 nozzle = root->transform()->TransformPoint(Vector3(0, -1.05f, -7.3f));
    // The mask leaves the aircraft's other colliders out, so the count of one means exactly one
    // heat source at the nozzle.
    const auto found = engine::Physics::OverlapSphere(nozzle, 1.0f, 1 << kHeatLayer);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]->isTrigger);
    EXPECT_EQ(found[0]->gameObject()->layer(), kHeatLayer);
}

}  // namespace
}  // namespace sortie::avionicstest
