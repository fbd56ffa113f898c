// Missile employment on a bare fighter: the interval between launches, heat missiles before radar missiles, radar
// missiles only between the two ranges and at moderate bank, and heat launches only once the seeker has locked.
// The stations are plain weapon drops whose hard points each hold a missile controller, kept inactive so that
// nothing flies; the fixture restores a station's count after a launch as its hangers would report it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "game/ai/combat/AIDogfightMissile.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/missiles/RadarMissileController.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "tests/ai/combat/DogfightFixture.h"

namespace sortie::test {
namespace {

class MissileTest : public DogfightFixture {
protected:
    void SetUp() override {
        DogfightFixture::SetUp();
        engine::Random::InitState(3);
        missiles = dogfight->gameObject()->AddComponent<AIDogfightMissile>();
        missiles->dogfightTactics = tactics;
        tactics->dogfightMissile = missiles;
        heat = Station<HeatSeekMissileController>("Heat", 2);
        radar = Station<RadarMissileController>("Radar", 2);
        missiles->heatseekMissileDropControllers = {heat};
        missiles->radarMissileDropControllers = {radar};
        GameObject* radarObject = Make("FireRadar", nullptr, false);  // inactive: the test writes its track
        fireRadar = radarObject->AddComponent<GenericRadarController>();
        Step();  // the stations count their loads
        heat->count = radar->count = 2;
    }

    template <class Controller>
    WeaponDrop* Station(const std::string& name, int size) {
        GameObject* go = Make(name, aircraft);
        auto* station = go->AddComponent<WeaponDrop>();
        station->fullLoad = size;
        for (int i = 0; i < size; ++i) {
            GameObject* hp = Make(name + "HP" + std::to_string(i), go);
            Make("Missile", hp, false)->AddComponent<Controller>();
            station->loads.emplace_back(hp);
        }
        return station;
    }

    static HeatSeekMissileController* HeatOf(WeaponDrop* s) {
        return s->active_load()->GetComponentInChildren<HeatSeekMissileController>(true);
    }
    static RadarMissileController* RadarOf(WeaponDrop* s) {
        return s->active_load()->GetComponentInChildren<RadarMissileController>(true);
    }

    // Runs one fight step; true when it launched (the interval restarted).
    bool StepLaunches(float dt = 0.1f) {
        missiles->Update_Missiles_Firing(dt);
        return missiles->time_counter == 0.0f;
    }

    void Lock(float range) {
        fireRadar->STT_target = target->transform();
        fireRadar->STT_target_range = range;
        missiles->fireRadarController = fireRadar;
    }

    AIDogfightMissile* missiles = nullptr;
    WeaponDrop* heat = nullptr;
    WeaponDrop* radar = nullptr;
    GenericRadarController* fireRadar = nullptr;
};

TEST_F(MissileTest, TheIntervalShrinksWithTheMissilesLeftAndTheSkill) {
    struct Case {
        float skill;
        int heatLeft, radarLeft;
        float shortest, longest;  // s between launches
    };
    for (const Case& c : {Case{1.0f, 2, 2, 10.0f, 12.5f}, Case{0.25f, 1, 0, 55.0f, 65.0f}}) {
        SCOPED_TRACE(c.skill);
        tactics->skillFactor = c.skill;
        missiles->SetEnabled(false);
        missiles->SetEnabled(true);
        heat->count = c.heatLeft;
        radar->count = c.radarLeft;
        const float n = static_cast<float>(c.heatLeft + c.radarLeft) / 2.0f;
        const float interval = missiles->effective_response_time / n;
        EXPECT_GE(interval, c.shortest);
        EXPECT_LE(interval, c.longest);
        HeatOf(heat)->isLocked = true;
        EXPECT_TRUE(StepLaunches());  // the first launch at once
        heat->count = c.heatLeft;
        float waited = 0.0f;
        while (!StepLaunches() && waited < 100.0f) {
            waited += 0.1f;
            heat->count = c.heatLeft;
        }
        EXPECT_NEAR(waited, interval, 0.15f);
    }
}

TEST_F(MissileTest, TheLockedRangeChoosesTheMissile) {
    HeatOf(heat)->maxRange = 8334.0f;
    RadarOf(radar)->maxRange_non_manuever = 33336.0f;
    // 12 km: between the ranges, a radar missile guided by this radar.
    Lock(12000.0f);
    ASSERT_TRUE(StepLaunches());
    EXPECT_EQ(radar->fireRate, 0.0f);
    EXPECT_EQ(heat->fireRate, 2.5f);
    EXPECT_EQ(missiles->maxHeatSeekMissileRange, 8334.0f);
    EXPECT_EQ(missiles->maxRadarMissileRange, 33336.0f);

    // 6 km: a heat missile, and only once its seeker has locked.
    heat->count = radar->count = 2;
    radar->fireRate = 2.5f;
    missiles->time_counter = 1000.0f;
    Lock(6000.0f);
    HeatOf(heat)->isLocked = false;
    EXPECT_FALSE(StepLaunches());
    EXPECT_TRUE(HeatOf(heat)->isAct);  // searching
    HeatOf(heat)->isLocked = true;
    EXPECT_TRUE(StepLaunches());
    EXPECT_EQ(heat->fireRate, 0.0f);
    EXPECT_EQ(radar->fireRate, 2.5f);
}

TEST_F(MissileTest, BankedBeyondSixtyDegreesNoRadarMissileIsLaunched) {
    RadarOf(radar)->maxRange_non_manuever = 33336.0f;
    Lock(12000.0f);
    plane->bankAngle = 70.0f;
    EXPECT_FALSE(StepLaunches());
    EXPECT_EQ(missiles->maxRadarMissileRange, -1.0f);
    plane->bankAngle = -50.0f;
    EXPECT_TRUE(StepLaunches());
}

TEST_F(MissileTest, WithoutALockedRadarTargetOnlyHeatMissilesAreTried) {
    HeatOf(heat)->isLocked = true;
    ASSERT_TRUE(StepLaunches());
    EXPECT_EQ(heat->fireRate, 0.0f);
    EXPECT_EQ(radar->fireRate, 2.5f);
}

TEST_F(MissileTest, NoMissileLeftNothingIsTried) {
    heat->count = radar->count = 0;
    HeatOf(heat)->isLocked = true;
    EXPECT_FALSE(StepLaunches());
    EXPECT_FALSE(HeatOf(heat)->isAct);
}

}  // namespace
}  // namespace sortie::test
