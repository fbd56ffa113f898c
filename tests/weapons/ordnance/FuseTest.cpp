#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/ordnance/MagneticBombFuse.h"
#include "game/weapons/ordnance/SimBomb.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// The AIM-7M's warhead (700 points within 25 m) with its 10 m influence fuse, released and flying without gravity
// along +z at 5 000 m over flat ground.
class FuseTest : public WeaponsTest {
protected:
    void SetUp() override { Ground(0.0f); }
    engine::Ref<SimBomb> Launch(float speed, bool armed = true) {
        GameObject* go =
            world.Instantiate(engine::Resources::Load("AIM7M"), {0, 5000, 0}, engine::Quaternion::identity());
        world.DestroyImmediate(go->GetComponent<engine::FixedJoint>());
        auto* body = go->GetComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->drag = 0.0f;
        body->SetVelocity({0, 0, speed});
        auto* bomb = go->GetComponent<SimBomb>();
        bomb->Fire();
        if (armed) bomb->ArmWarHead();
        return bomb;
    }
};

TEST_F(FuseTest, ItGoesOffBesideAMetalHullButNotBesideAWoodenCrate) {
    GameObject* crate = Target("Crate", {1.5f, 5000, 60}, {1, 1, 1});
    GameObject* hull = Target("Hull", {6.0f, 5000, 150}, {2, 8, 10}, {}, 0, "Metal");
    engine::Ref<SimBomb> missile = Launch(100.0f);
    Seconds(1.0f);
    EXPECT_TRUE(missile) << "passed the crate 1 m off";
    EXPECT_TRUE(crate->GetComponent<DamageProbe>()->entries.empty());
    Seconds(1.0f);
    EXPECT_FALSE(missile) << "the hull's side came within 10 m";
    EXPECT_FALSE(hull->GetComponent<DamageProbe>()->entries.empty());
}

TEST_F(FuseTest, AnUnarmedWarheadPassesMetalBy) {
    Target("Hull", {4.0f, 5000, 50}, {2, 8, 10}, {}, 0, "Metal");
    engine::Ref<SimBomb> missile = Launch(100.0f, false);
    Seconds(1.0f);
    EXPECT_TRUE(missile);
}

// At 800 m/s the store's positions at two step ends are 16 m apart: a drone 9 m from the path half way between
// two of them is 12 m from either, beyond the 10 m radius, and a test at the step ends alone would let it pass.
// The fuse looks along the path and sets the warhead off where it came nearest.
TEST_F(FuseTest, AFastWarheadDoesNotJumpOverATargetBetweenTwoSteps) {
    GameObject* drone = Target("Drone", {9.25f, 5000, 24.0f}, {0.5f, 0.5f, 0.5f}, {}, 0, "Metal");
    engine::Ref<SimBomb> missile = Launch(800.0f);
    Seconds(0.2f);
    EXPECT_FALSE(missile);
    const auto damages = drone->GetComponent<DamageProbe>()->Damages();
    ASSERT_FALSE(damages.empty());
    // Burst abeam of it, 9.25 m from its centre (700 - 85.6), not at a step end 12.3 m away (700 - 150).
    EXPECT_NEAR(damages.front(), 614.4f, 5.0f);
}

TEST_F(FuseTest, AWarheadThatTunnelsBelowTheGroundGoesOffInTheNextStepArmedOrNot) {
    engine::Ref<SimBomb> missile = Launch(100.0f, false);
    Step(2);
    missile->transform()->SetPosition({0, -30, 0});
    Step(2);
    EXPECT_FALSE(missile);
}

// The path's query with triggers left out, and then asking for the metal colliders alone, against the query that
// takes every collider and drops the others after: over a table of flights past targets, the same step by step, to
// the bit.
class FuseTriggerTest : public FuseTest {
protected:
    struct Case {
        const char* label;
        float speed;
        bool armed;
        Vector3 at;  // the target, ahead of the launch point at 5 000 m
        Vector3 size;
        Vector3 velocity;  // zero: it stands still
        const char* material;
        bool trigger;      // the target's box is a trigger
        int destroyAfter;  // frames after launch; -1 never
        bool goesOff;      // the warhead bursts in the flight
    };
    // One frame of a flight: whether the warhead is there, its position's bits, the damage the target has heard.
    struct Frame {
        bool flying;
        std::uint32_t bits[3];
        std::vector<float> damages;
        bool operator==(const Frame& o) const {
            return flying == o.flying && std::memcmp(bits, o.bits, sizeof bits) == 0 && damages == o.damages;
        }
    };

    // A frame of one fixed step each, so that the second flight of a case steps as the first did.
    static constexpr float kFixedStep = 0.02f;

    std::vector<Frame> Fly(const Case& c, bool skipTriggers, bool askMetalOnly) {
        MagneticBombFuse::skipTriggers = skipTriggers;
        MagneticBombFuse::askMetalOnly = askMetalOnly;
        GameObject* target = Target("Target", c.at, c.size, c.velocity, 0, c.material);
        if (c.trigger) target->GetComponent<engine::BoxCollider>()->isTrigger = true;
        DamageProbe* probe = target->GetComponent<DamageProbe>();
        std::vector<float> heard;
        engine::Ref<SimBomb> missile = Launch(c.speed, c.armed);
        std::vector<Frame> frames;
        for (int i = 0; i < 90; ++i) {
            if (i == c.destroyAfter && target != nullptr) {
                heard = probe->Damages();
                world.DestroyImmediate(target);
                target = nullptr;
            }
            Step(1, kFixedStep);
            Frame f{static_cast<bool>(missile), {}, target != nullptr ? probe->Damages() : heard};
            if (missile) {
                const Vector3 p = missile->transform()->position();
                const float xyz[3] = {p.x, p.y, p.z};
                std::memcpy(f.bits, xyz, sizeof f.bits);
            }
            frames.push_back(f);
        }
        if (missile) world.DestroyImmediate(missile->gameObject());
        if (target != nullptr) world.DestroyImmediate(target);
        Step(1, kFixedStep);
        MagneticBombFuse::skipTriggers = true;
        MagneticBombFuse::askMetalOnly = true;
        return frames;
    }
};

TEST_F(FuseTriggerTest, LeavingTriggersAndOtherMaterialsOutOfThePathsQueryFliesAsTakingThemAndDroppingThem) {
    const Case cases[] = {
        {"metal_beside", 100.0f, true, {6.0f, 5000, 60}, {2, 8, 10}, {}, "Metal", false, -1, true},
        {"metal_far", 100.0f, true, {60.0f, 5000, 60}, {2, 8, 10}, {}, "Metal", false, -1, false},
        {"metal_unarmed", 100.0f, false, {4.0f, 5000, 50}, {2, 8, 10}, {}, "Metal", false, -1, false},
        {"wood_beside", 100.0f, true, {1.5f, 5000, 40}, {1, 1, 1}, {}, "Wood", false, -1, false},
        {"metal_trigger", 100.0f, true, {3.0f, 5000, 40}, {2, 2, 2}, {}, "Metal", true, -1, false},
        {"metal_crossing", 300.0f, true, {-60.0f, 5000, 150}, {1, 1, 4}, {120, 0, 0}, "Metal", false, -1, true},
        {"metal_fast_between_steps",
         800.0f,
         true,
         {9.25f, 5000, 24.0f},
         {0.5f, 0.5f, 0.5f},
         {},
         "Metal",
         false,
         -1,
         true},
        {"metal_destroyed_first", 100.0f, true, {6.0f, 5000, 60}, {2, 8, 10}, {}, "Metal", false, 20, false},
        {"wood_crossing_into_it", 300.0f, true, {-60.0f, 5000, 150}, {1, 1, 4}, {120, 0, 0}, "Wood", false, -1, true},
        {"metal_moving_beside", 100.0f, true, {7.0f, 5000, 60}, {2, 2, 6}, {0, 0, 30}, "Metal", false, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<Frame> taking = Fly(c, false, false);
        for (const bool metalOnly : {false, true}) {
            const std::vector<Frame> skipping = Fly(c, true, metalOnly);
            ASSERT_EQ(taking.size(), skipping.size()) << "metal only " << metalOnly;
            for (std::size_t i = 0; i < taking.size(); ++i)
                ASSERT_TRUE(taking[i] == skipping[i])
                    << "metal only " << metalOnly << ", frame " << i << ": flying " << taking[i].flying << " / "
                    << skipping[i].flying << ", heard " << taking[i].damages.size() << " / "
                    << skipping[i].damages.size();
            EXPECT_EQ(!skipping.back().flying, c.goesOff);
            EXPECT_EQ(!skipping.back().damages.empty(), c.goesOff);
        }
    }
}

TEST(MetalTest, MetalIsASolidColliderWhoseMaterialNameSaysSo) {
    engine::World world;
    engine::GameObject* go = world.CreateGameObject("Part");
    auto* box = go->AddComponent<engine::BoxCollider>();
    for (const auto& [material, trigger, expected] :
         {std::tuple{"Metal", false, true}, std::tuple{"Sheet_METAL_2", false, true}, std::tuple{"Wood", false, false},
          std::tuple{"", false, false}, std::tuple{"Metal", true, false}}) {
        box->material = material;
        box->isTrigger = trigger;
        EXPECT_EQ(MagneticBombFuse::IsMetal(box), expected) << material << " " << trigger;
    }
}

}  // namespace
}  // namespace sortie::weaponstest
