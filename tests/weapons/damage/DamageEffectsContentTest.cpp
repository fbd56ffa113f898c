// What the content's units leave behind when weapons destroy them: the trainings' stand-in targets explode and
// burn, ground units leave their ruin, the drone falls burning as its own wreck, and hits on them sound, heavy ones
// longer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/damage/SimDamageSoundEffects.h"
#include "tests/weapons/damage/DamageFixture.h"

namespace sortie {
namespace {

using damagetest::DamageTest;
using damagetest::Hit;
using engine::GameObject;
using engine::Vector3;

// Live scene objects made from the effect prefab of that name.
std::vector<GameObject*> Effects(engine::World& w, const std::string& prefab) {
    std::vector<GameObject*> out;
    for (GameObject* go : w.objects())
        if (go != nullptr && !go->isAsset() && !go->destroyPending() && go->name == prefab + "(Clone)")
            out.push_back(go);
    return out;
}

class DamageEffectsContent : public DamageTest {
protected:
    void SetUp() override {
        const char* content = std::getenv("SORTIE_CONTENT");
        ASSERT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
        engine::ContentLibrary::Install(world, content);
    }
    GameObject* Spawn(const char* prefab, const Vector3& at) {
        GameObject* unit = world.Instantiate(engine::Resources::Load(prefab), at, engine::Quaternion::identity());
        EXPECT_NE(unit, nullptr) << log.Dump();
        return unit;
    }
    void Clear() {
        for (const char* effect : {"Explosion_prefab", "Fire_prefab", "Ruin_prefab", "WaterSplash_prefab"})
            for (GameObject* go : Effects(world, effect))
                world.DestroyImmediate(go);
    }
};

TEST_F(DamageEffectsContent, DestroyedStandInsExplodeBurnAndGroundUnitsLeaveTheirRuin) {
    struct Case {
        const char* prefab;
        Vector3 at;
        float damage;  // a hit that destroys it; 0: its blow-up fuse goes off instead
        int ruins;
    };
    const Case cases[] = {
        {"Target_T72", {0, 0, 0}, 5000, 1},        // a bomb's blast through the armour
        {"Target_Truck", {0, 0, 0}, 200, 1},       // anything past its 100 points
        {"Target_QF16Drone", {0, 3000, 0}, 0, 0},  // high up: no fire on the ground below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        GameObject* unit = Spawn(c.prefab, c.at);
        ASSERT_NE(unit, nullptr);
        Seconds(6);  // past the spawn's grace
        if (c.damage > 0)
            Hit(unit, c.damage, 1, Me());
        else
            unit->SendMessage("ExecuteExplode");
        Step(2);
        EXPECT_TRUE(unit->GetComponent<SimDamagablePart>()->isExplode);
        // One explosion, not one from the damage model and another from the blow-up.
        EXPECT_EQ(Effects(world, "Explosion_prefab").size(), 1u);
        const auto fires = Effects(world, "Fire_prefab");
        ASSERT_EQ(fires.size(), 1u);
        EXPECT_EQ(fires[0]->transform()->parent(), unit->transform()) << "the fire stays on the unit";
        EXPECT_EQ(Effects(world, "Ruin_prefab").size(), static_cast<std::size_t>(c.ruins));
        if (c.ruins > 0) {
            const Vector3 ruin = Effects(world, "Ruin_prefab")[0]->transform()->position();
            EXPECT_LT((ruin - c.at).magnitude(), 0.01f) << "where it stood";
        }
        world.DestroyImmediate(unit);
        Clear();
    }
}

TEST_F(DamageEffectsContent, TheDroneFallsBurningOnceItHasExploded) {
    GameObject* drone = Spawn("Target_QF16Drone", {0, 3000, 0});
    ASSERT_NE(drone, nullptr);
    Seconds(6);
    const float before = drone->transform()->position().y;
    drone->SendMessage("ExecuteExplode");
    Seconds(3, 0.02f);
    EXPECT_LT(drone->transform()->position().y, before - 0.5f * 9.81f * 2.5f * 2.5f);
    const auto fires = Effects(world, "Fire_prefab");
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_LT((fires[0]->transform()->position() - drone->transform()->position()).magnitude(), 0.01f);
}

TEST_F(DamageEffectsContent, HitsOnTheStandInsSoundAndHeavyOnesLastLonger) {
    struct Case {
        const char* prefab;
        float damage;
        bool heavy;  // still sounding a second later: only the heavy clips last that long
    };
    const Case cases[] = {
        {"Target_QF16Drone", 7, false},  // a cannon round
        {"Target_T72", 7, false},        // one its armour stops still rings
        {"Target_T72", 400, true},
        {"Target_Truck", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + " " + std::to_string(c.damage));
        GameObject* unit = Spawn(c.prefab, {0, 3000, 0});
        ASSERT_NE(unit, nullptr);
        Seconds(6);
        auto* sounds = unit->GetComponent<SimDamageSoundEffects>();
        ASSERT_NE(sounds, nullptr);
        ASSERT_NE(sounds->audioSource.get(), nullptr);
        Hit(unit, c.damage, 1, Me());
        EXPECT_EQ(sounds->audioSource->activeOneShots(), 1);
        Seconds(1.0f, 1.0f / 60.0f);
        EXPECT_EQ(sounds->audioSource->activeOneShots() > 0, c.heavy);
        world.DestroyImmediate(unit);
        Clear();
    }
}

}  // namespace
}  // namespace sortie
