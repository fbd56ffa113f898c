// The missile and the damage model together: the player's aircraft at 5 000 m and 250 m/s with an AIM-9M, its
// display shown, 3 km behind the stand-in QF-16 drone flying straight at 200 m/s. SCAN locks the drone's nozzle
// with the locked tone, the missile launches, tracks 2 s later, hits, and the referee credits one air kill.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/missiles/HeatSeekMissileHUD.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/weapons/damage/DamageFixture.h"
#include "tests/weapons/missiles/MissileFixture.h"

namespace sortie {
namespace {

using C = MainGameSession::CreditType;
using damagetest::DamageTest;
using engine::GameObject;
using engine::Vector3;

// Builds the whole engagement by hand on the damage fixture, so that one test runs from the
// seeker's lock through the hit to the credit.
class FoxTwoKill : public DamageTest {
protected:
    void SetUp() override {
        const char* content = std::getenv("SORTIE_CONTENT");
        // A fatal failure in SetUp makes GoogleTest skip the test body, which could not run
        // without the content.
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(world, content);
        Make("SeaLevel")->tag = "SeaLevel";
        GameObject* ground = Make("Ground", nullptr, false);
        ground->SetLayer(8);
        // The box is 100 m thick, so its centre at -50 m puts the ground's surface at height 0.
        ground->transform()->SetPosition({0, -50, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {40000, 100, 40000};
        ground->SetActive(true);
        // The carrier and its parts are made inactive, so that the hanger has its prefab and the
        // station its rail before they wake. They are then switched on from the carrier down, the
        // rail ahead of the station that refers to it.
        carrier = Make("Viper", nullptr, false);
        carrier->tag = "Player";
        carrier->transform()->SetPosition({0, 5000, 0});
        auto* body = carrier->AddComponent<engine::Rigidbody>();
        body->mass = 12000;
        body->useGravity = false;
        body->SetVelocity({0, 0, 250});
        carrier->AddComponent<engine::BoxCollider>()->size = Vector3(1.6f, 1.6f, 14.5f);
        GameObject* rail = Make("Rail", carrier, false);
        rail->transform()->SetLocalPosition({4.7f, 0, 0});
        hardPoint = rail->AddComponent<WeaponHanger>();
        hardPoint->ordnance_prefab = engine::Resources::Load("AIM9M");
        GameObject* stationObject = Make("Station", carrier, false);
        station = stationObject->AddComponent<WeaponDrop>();
        station->loads.emplace_back(rail);
        GameObject* sight = Make("Sight", carrier, false);
        hud = sight->AddComponent<HeatSeekMissileHUD>();
        hud->weaponDrop = station;
        hud->heatseekAudio = sight->AddComponent<engine::AudioSource>();
        hud->seeking_audio = engine::AudioClip::Create("Seeking", 1.0f);
        hud->locked_audio = engine::AudioClip::Create("Locked", 1.0f);
        carrier->SetActive(true);
        rail->SetActive(true);
        stationObject->SetActive(true);
        carrier->BroadcastMessage("SetSide", 1);
        carrier->BroadcastMessage("SetOwnerPlayer", engine::Value::Record(Me()));
        // The carrier closes at 250 - 200 = 50 m/s, 300 m in the 6 s waited below, so the drone
        // starts at 3 300 m to be 3 000 m ahead when the test begins.
        drone = world.Instantiate(engine::Resources::Load("Target_QF16Drone"), Vector3(0, 5000, 3000 + 6 * (250 - 200)),
                                  engine::Quaternion::identity());
        ASSERT_NE(drone, nullptr) << log.Dump();
        Seconds(6, 1.0f / 60.0f);  // past the drone's spawn grace; it is then 3 km ahead
        sight->SetActive(true);    // the station is selected
    }

    GameObject* carrier = nullptr;
    GameObject* drone = nullptr;
    WeaponHanger* hardPoint = nullptr;
    WeaponDrop* station = nullptr;
    HeatSeekMissileHUD* hud = nullptr;
};

TEST_F(FoxTwoKill, ScanLocksTheDronesHeatTheMissileTracksAtTwoSecondsHitsAndOneAirKillIsCredited) {
    // A plain pointer, valid only while the missile exists. It is last read when tracking begins,
    // well before the warhead goes off and takes the missile with it.
    HeatSeekMissileController* missile = hardPoint->ordnance()->GetComponent<HeatSeekMissileController>();
    EXPECT_NEAR(drone->transform()->position().z - carrier->transform()->position().z, 3000.0f, 20.0f);
    Seconds(1.05f, 1.0f / 60.0f);
    EXPECT_EQ(missile->seekerMode, HeatSeekMissileController::SeekerMode::SCAN);
    ASSERT_TRUE(missile->isLocked);
    EXPECT_EQ(missile->tTarget.get(), drone->transform()->Find("NozzleHeat"));
    EXPECT_EQ(hud->heatseekAudio->clip, hud->locked_audio);
    station->WeaponAct();
    Seconds(0.6f, 1.0f / 60.0f);
    station->Trigger();
    // Taken before the step in which the missile fires, so the guidance delay is measured from the
    // trigger.
    const double launched = world.time();
    Step();
    EXPECT_TRUE(missile->fired);
    // The time limit ends the loop if tracking never starts; the check below then sees about 3 s
    // instead of 2 and fails rather than hanging.
    while (!missile->isTrack && world.time() - launched < 3.0)
        Step();
    EXPECT_NEAR(world.time() - launched, 2.0, 0.05) << "tracking starts after the guidance delay";
    auto* model = drone->GetComponent<SimDamagablePart>();
    // Waits for the crash report rather than for the first damage, since a hit alone does not
    // prove a kill. The 20 s count from the launch, not from the start of tracking.
    while (!model->isCrashReported && world.time() - launched < 20.0)
        Step();
    EXPECT_TRUE(model->isCrashReported) << "health " << model->health;
    RecordProperty("seconds_to_hit", std::to_string(world.time() - launched));
    // Leaves time after the crash report for the credit and the chat line. Both counts are exact,
    // so a kill credited or announced twice fails as well.
    Seconds(2, 1.0f / 60.0f);
    EXPECT_EQ(Credit(C::AIR_KILL), 1);
    EXPECT_EQ(env->Count("chat:QF-16 DRONE destroyed by PILOT"), 1);
}

}  // namespace
}  // namespace sortie
