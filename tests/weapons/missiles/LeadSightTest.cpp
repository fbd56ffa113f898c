#include <gtest/gtest.h>
#include "engine/core/Register.h"

#include "engine/physics/Rigidbody.h"
#include "game/avionics/sensors/SimRadar.h"
#include "game/interaction/HUDPanel_controller.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/missiles/SimBulletLeadCalc.h"
#include "tests/weapons/missiles/MissileFixture.h"

namespace sortie::weaponstest {

// Hears the sight's announcement.
class SightProbe : public engine::Component {
public:
    int gunsight = 0;
    void ActiveGunsight() { ++gunsight; }
};

namespace {

// A shooter flying +z at 250 m/s with the lead sight on its nose; rounds at 820 m/s.
class LeadSightTest : public MissileTest {
protected:
    void SetUp() override { HUDPanel_controller::red_Rectile_driver_transform.reset(); }
    void TearDown() override { HUDPanel_controller::red_Rectile_driver_transform.reset(); }
    SimBulletLeadCalc* Sight(int team = 1) {
        MainGamePlay::playerTeamId = team;
        shooter = Carrier("F16C", {0, kAltitude, 0}, {0, 0, 250});
        probe = shooter->AddComponent<SightProbe>();
        GameObject* go = Make("LeadSight", shooter, false);
        go->transform()->SetLocalPosition({0, 0, 5});
        auto* sight = go->AddComponent<SimBulletLeadCalc>();
        sight->myRigid = shooter->GetComponent<engine::Rigidbody>();
        sight->radar = go->AddComponent<SimRadar>();
        go->SetActive(true);
        Step();
        return sight;
    }
    GameObject* shooter = nullptr;
    SightProbe* probe = nullptr;
};

TEST_F(LeadSightTest, WithoutExternalViewsThereIsNoMarkerAndTheRedReticleIsNeverSet) {
    MainGamePlay::allow_ext_view = 0;
    SimBulletLeadCalc* sight = Sight();
    sight->myTarget = Target("Bandit", {0, kAltitude, 825}, {2, 2, 2}, {100, 0, 250})->transform();
    Seconds(0.2f);
    EXPECT_EQ(sight->aimPoint(), nullptr);
    EXPECT_FALSE(HUDPanel_controller::red_Rectile_driver_transform);
    EXPECT_EQ(sight->radar->targetLayer, 0) << "the radar is left alone";
}

// The marker is the target advanced by the relative velocity over the rounds' flight time, distance / 820 m/s.
TEST_F(LeadSightTest, TheMarkerLeadsTheTargetByTheRelativeVelocityOverTheFlightTime) {
    MainGamePlay::allow_ext_view = 1;
    SimBulletLeadCalc* sight = Sight();
    EXPECT_EQ(probe->gunsight, 1) << "enabling announces the sight upward";
    ASSERT_NE(sight->aimPoint(), nullptr);
    const GameObject* marker = sight->aimPoint()->gameObject();
    EXPECT_EQ(marker->layer(), 5);
    EXPECT_EQ(marker->tag, "AimSpot");
    EXPECT_EQ(sight->radar->targetLayer, 1 << 15) << "a side-1 pilot's radar looks at side 2";
    struct Case {
        Vector3 at, velocity;
        Vector3 lead;  // the relative velocity: the marker leads by it times the flight time
    };
    // The sight is 5 m ahead of the shooter's centre: a target 825 m ahead is 820 m, one second of flight, away.
    for (const Case& c :
         {Case{{0, kAltitude, 825}, {0, 0, 250}, {0, 0, 0}}, Case{{0, kAltitude, 825}, {100, 0, 250}, {100, 0, 0}},
          Case{{0, kAltitude, 1645}, {0, 0, 150}, {0, 0, -100}}}) {
        shooter->GetComponent<engine::Rigidbody>()->SetPosition({0, kAltitude, 0});
        GameObject* target = Target("Bandit", c.at, {2, 2, 2}, c.velocity);
        sight->myTarget = target->transform();
        Step(1, 0.0f);
        const float seconds = sight->targetDist / 820.0f;
        EXPECT_NEAR(sight->timeToTarget, seconds, 1e-5f);
        EXPECT_TRUE(engine::test::VectorNear(sight->aimPoint()->position() - target->transform()->position(),
                                             c.lead * seconds, 0.05f))
            << engine::test::Show(sight->aimPoint()->position() - target->transform()->position());
        EXPECT_TRUE(marker->activeSelf());
        EXPECT_EQ(HUDPanel_controller::red_Rectile_driver_transform.get(), sight->aimPoint());
        world.DestroyImmediate(target);
    }
    Step();
    EXPECT_FALSE(marker->activeSelf()) << "without a target the marker hides";
    EXPECT_FALSE(HUDPanel_controller::red_Rectile_driver_transform);
    // A target without a body has no velocity to lead by: the marker hides too.
    sight->myTarget = Make("Balloon")->transform();
    Step();
    EXPECT_FALSE(marker->activeSelf());
}

// Content names no target: the sight takes the radar's nearest contact, follows it as the radar's choice changes and
// hides when the radar has none; a target set otherwise is kept whatever the radar sees.
TEST_F(LeadSightTest, WithoutATargetOfItsOwnTheSightLeadsTheRadarsNearestContact) {
    MainGamePlay::allow_ext_view = 1;
    SimBulletLeadCalc* sight = Sight();
    const auto bandit = [&](const char* name, float ahead, const Vector3& velocity) {
        GameObject* go = Target(name, {0, kAltitude, ahead}, {2, 2, 2}, velocity, 15);
        go->tag = "Aircraft";
        return go;
    };
    GameObject* far = bandit("Far", 1645, {0, 0, 150});
    sight->radar->ScanTargets();
    Step(1, 0.0f);
    ASSERT_EQ(sight->myTarget.get(), far->transform()) << "the radar's only contact";
    ASSERT_TRUE(sight->aimPoint()->gameObject()->activeSelf());
    const float seconds = sight->targetDist / 820.0f;
    EXPECT_TRUE(engine::test::VectorNear(sight->aimPoint()->position() - far->transform()->position(),
                                         Vector3(0, 0, -100) * seconds, 0.05f));

    GameObject* near = bandit("Near", 825, {0, 0, 250});
    sight->radar->ScanTargets();
    Step(1, 0.0f);
    EXPECT_EQ(sight->myTarget.get(), near->transform()) << "a nearer contact takes over";

    world.DestroyImmediate(near);
    world.DestroyImmediate(far);
    sight->radar->ScanTargets();
    Step(1, 0.0f);
    EXPECT_EQ(sight->myTarget.get(), nullptr);
    EXPECT_FALSE(sight->aimPoint()->gameObject()->activeSelf());
    EXPECT_FALSE(HUDPanel_controller::red_Rectile_driver_transform);

    GameObject* chosen = Target("Chosen", {0, kAltitude, 900}, {2, 2, 2}, {0, 0, 250});
    sight->myTarget = chosen->transform();
    bandit("Other", 600, {0, 0, 250});
    sight->radar->ScanTargets();
    Step(1, 0.0f);
    EXPECT_NE(sight->radar->closestTarget.get(), nullptr);
    EXPECT_EQ(sight->myTarget.get(), chosen->transform()) << "a target set by hand stays";
}

TEST_F(LeadSightTest, ASideTwoPilotsRadarLooksAtSideOne) {
    MainGamePlay::allow_ext_view = 1;
    EXPECT_EQ(Sight(2)->radar->targetLayer, 1 << 13);
}

}  // namespace
}  // namespace sortie::weaponstest

using sortie::weaponstest::SightProbe;
SORTIE_REGISTER(SightProbe) {
    c.Method("ActiveGunsight", &SightProbe::ActiveGunsight);
}
