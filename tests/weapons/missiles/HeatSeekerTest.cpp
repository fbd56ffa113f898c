#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "tests/weapons/missiles/MissileFixture.h"

namespace sortie::weaponstest {
namespace {

using Mode = HeatSeekMissileController::SeekerMode;

// A seeker on a still body at 5 000 m, looking along +z, searching layer 23 from 300 m to 8 334 m.
class HeatSeekerTest : public MissileTest {
protected:
    void SetUp() override {
        seeker = MakeSeeker();
        Step();
    }
    HeatSeekMissileController* MakeSeeker() {
        GameObject* go = Make("Seeker", nullptr, false);
        go->transform()->SetPosition({0, kAltitude, 0});
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* made = go->AddComponent<HeatSeekMissileController>();
        made->seekerHitLayer = 1 << HeatSeekMissileController::kHeatSourceLayer;
        GameObject* gimbal = Make("Gimbal", go);
        made->tGimbal = gimbal->transform();
        made->tSeeker = Make("Head", gimbal)->transform();
        go->SetActive(true);
        return made;
    }
    Vector3 Ahead(float range, float offDegrees = 0.0f) const {
        const float r = offDegrees * engine::Mathf::Deg2Rad;
        return {range * std::sin(r), kAltitude, range * std::cos(r)};
    }
    HeatSeekMissileController* seeker = nullptr;
};

TEST_F(HeatSeekerTest, OnlyASphereOnTheHeatLayerHotterThanTheThresholdIsLocked) {
    struct Case {
        float radius;
        int layer;
        bool inMask;
        bool locks;
    };
    for (const Case& c : {Case{5.0f, 23, true, false}, Case{5.01f, 23, true, true}, Case{9.0f, 23, true, true},
                          Case{9.0f, 15, true, false}, Case{9.0f, 23, false, false}}) {
        GameObject* heat = Heat(nullptr, c.radius, Ahead(2000));
        heat->SetLayer(c.layer);
        seeker->seekerHitLayer = (c.inMask ? 1 << 23 : 0) | (1 << 15);
        seeker->Search(seeker->seeker_scan_FOV);
        EXPECT_EQ(seeker->isLocked, c.locks) << c.radius << " on " << c.layer;
        EXPECT_EQ(seeker->tTarget.get(), c.locks ? heat->transform() : nullptr);
        world.DestroyImmediate(heat);
    }
}

TEST_F(HeatSeekerTest, TheNearestSphereWinsAndNothingFoundDropsTheLock) {
    GameObject* far = Heat(nullptr, 20, Ahead(6000));
    GameObject* near = Heat(nullptr, 9, Ahead(900, 2));  // made later: the distance decides, not the order
    seeker->Search(seeker->seeker_scan_FOV);
    EXPECT_EQ(seeker->tTarget.get(), near->transform());
    world.DestroyImmediate(near);
    seeker->Search(seeker->seeker_scan_FOV);
    EXPECT_EQ(seeker->tTarget.get(), far->transform());
    world.DestroyImmediate(far);
    seeker->Search(seeker->seeker_scan_FOV);
    EXPECT_FALSE(seeker->isLocked);
    EXPECT_EQ(seeker->tTarget.get(), nullptr);
}

// The seeker keeps its list of the world's spheres between searches: each change below, made between two searches,
// must reach the next one, which locks the nearest source still there and active.
TEST_F(HeatSeekerTest, EachSearchSeesTheSourcesAsTheyAreNow) {
    GameObject* far = Heat(nullptr, 20, Ahead(6000));
    GameObject* near = nullptr;
    GameObject* shelter = Make("Shelter", nullptr, false);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<GameObject*()> locked;  // the source the search locks, or none
    };
    const std::vector<Case> cases = {
        {"one source", [] {}, [&] { return far; }},
        {"a nearer one made", [&] { near = Heat(nullptr, 9, Ahead(900, 2)); }, [&] { return near; }},
        {"the nearer one deactivated", [&] { near->SetActive(false); }, [&] { return far; }},
        {"and activated", [&] { near->SetActive(true); }, [&] { return near; }},
        {"moved under an inactive object", [&] { near->transform()->SetParent(shelter->transform()); },
         [&] { return far; }},
        {"that object activated", [&] { shelter->SetActive(true); }, [&] { return near; }},
        {"the nearer one destroyed", [&] { world.DestroyImmediate(shelter); }, [&] { return far; }},
        {"the last one's sphere destroyed",
         [&] { world.DestroyImmediate(far->GetComponent<engine::SphereCollider>()); },
         [] { return static_cast<GameObject*>(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        seeker->Search(seeker->seeker_scan_FOV);
        GameObject* want = c.locked();
        EXPECT_EQ(seeker->isLocked, want != nullptr);
        EXPECT_EQ(seeker->tTarget.get(), want != nullptr ? want->transform() : nullptr);
    }
}

// The search volume: spheres of radius a tan F at a = 300, 600 ... below maxRange (8 334 m: the last at 8 100 m).
TEST_F(HeatSeekerTest, TheConesReachFromTheFirstStepToTheLastBelowMaxRange) {
    struct Case {
        float range, offDegrees, fov;
        bool locks;
    };
    // A source of radius 9 counts once it touches a sphere: the first reaches 300 - 31.5 - 9 m, the last (at 8 100 m,
    // 851 m across) 8 960 m.
    for (const Case& c : {Case{250, 0, 6, false}, Case{300, 0, 6, true}, Case{8900, 0, 6, true},
                          Case{9000, 0, 6, false}, Case{3000, 5.9f, 6, true}, Case{3000, 6.4f, 6, false},
                          Case{3000, 2.4f, 2.5f, true}, Case{3000, 3.0f, 2.5f, false}}) {
        GameObject* heat = Heat(nullptr, 9, Ahead(c.range, c.offDegrees));
        seeker->Search(c.fov);
        EXPECT_EQ(seeker->isLocked, c.locks) << c.range << " m, " << c.offDegrees << " deg off, cone " << c.fov;
        world.DestroyImmediate(heat);
    }
}

// The search asks only the spheres a lockable source could touch. Whatever the layout, it must lock what asking
// every sphere in turn locks: sources behind, beyond the last sphere, on the edge of the cone, scaled or off their
// object's centre into it, or behind a source too cold or of the wrong shape.
TEST_F(HeatSeekerTest, TheSearchLocksWhatAskingEverySphereLocks) {
    struct Source {
        float radius;
        Vector3 at;
        float scale = 1.0f;
        Vector3 offset = {};  // the sphere's centre on its object
        bool box = false;     // a box on the heat layer instead of a sphere
    };
    // Every sphere in turn, the first lockable source of the first sphere that has one.
    auto everySphere = [&](float fov) -> engine::Transform* {
        const engine::Transform* head = seeker->tSeeker.get();
        const float spread = std::tan(fov * engine::Mathf::Deg2Rad);
        for (int i = 1;; ++i) {
            const float a = seeker->minRange * static_cast<float>(i);
            if (!(a < seeker->maxRange)) return nullptr;
            for (engine::Collider* c :
                 engine::Physics::OverlapSphere(head->position() + head->forward() * a, a * spread,
                                                seeker->seekerHitLayer, engine::QueryTriggerInteraction::Collide)) {
                const auto* sphere = dynamic_cast<const engine::SphereCollider*>(c);
                if (c->gameObject()->layer() == HeatSeekMissileController::kHeatSourceLayer && sphere != nullptr &&
                    sphere->radius > seeker->tempThreshold_x100C)
                    return c->transform();
            }
        }
    };
    std::vector<std::pair<std::string, std::vector<Source>>> layouts = {
        {"an empty sky", {}},
        {"ahead", {{9, Ahead(3000)}}},
        {"behind", {{9, Ahead(-3000)}, {9, Ahead(-200)}}},
        {"beside the seeker", {{9, Ahead(10, 90)}}},
        {"short of the first sphere and past the last", {{9, Ahead(250)}, {9, Ahead(8900)}, {9, Ahead(9000)}}},
        {"scaled into the cone", {{9, Ahead(3000, 6.5f), 4.0f}}},
        {"off its object's centre into the cone", {{9, Ahead(3000, 8), 1.0f, {-120, 0, 0}}}},
        {"behind a cold source", {{4, Ahead(900)}, {9, Ahead(1200)}}},
        {"behind a box on the heat layer", {{9, Ahead(900), 1.0f, {}, true}, {9, Ahead(1500, 1)}}},
        {"far and near, made in that order", {{20, Ahead(6000)}, {9, Ahead(2000, 2)}}},
    };
    // The edge of the cone, swept across at a few ranges.
    for (float range : {400.0f, 3000.0f, 8000.0f}) {
        for (int k = 0; k < 20; ++k) {
            const float off = 5.0f + 0.1f * static_cast<float>(k);
            layouts.push_back({"the edge at " + std::to_string(range) + " m, " + std::to_string(off) + " deg",
                               {{9, Ahead(range, off)}}});
        }
    }
    int locked = 0, unlocked = 0;
    for (const auto& [name, sources] : layouts) {
        std::vector<GameObject*> made;
        for (const Source& src : sources) {
            GameObject* go = Heat(nullptr, src.radius, src.at);
            go->transform()->SetLocalScale(Vector3::one() * src.scale);
            if (src.box) {
                world.DestroyImmediate(go->GetComponent<engine::SphereCollider>());
                go->AddComponent<engine::BoxCollider>()->size = Vector3::one() * 2.0f * src.radius;
            } else {
                go->GetComponent<engine::SphereCollider>()->center = src.offset;
            }
            made.push_back(go);
        }
        for (float fov : {2.5f, 6.0f, 30.0f}) {
            SCOPED_TRACE(name + ", cone " + std::to_string(fov));
            engine::Transform* want = everySphere(fov);
            seeker->Search(fov);
            EXPECT_EQ(seeker->tTarget.get(), want);
            EXPECT_EQ(seeker->isLocked, want != nullptr);
            (want != nullptr ? locked : unlocked)++;
        }
        for (GameObject* go : made)
            world.DestroyImmediate(go);
    }
    // The layouts reach both answers, near the edge too.
    EXPECT_GT(locked, 20);
    EXPECT_GT(unlocked, 20);
}

// A flare at 600 m before the target at 900 m: the flare decides. It becomes the target only when a random
// number exceeds the flare resistance; a rejected flare keeps the old target, and the seeker stays locked.
TEST_F(HeatSeekerTest, AFlareFoundFirstWinsAgainstTheFlareResistanceByChance) {
    GameObject* target = Heat(nullptr, 9, Ahead(900));
    GameObject* flare = Heat(nullptr, 17, Ahead(600), true);
    struct Case {
        float resistance;
        int seed;
        float lowest, highest;
    };
    constexpr int kSearches = 1000;
    for (const Case& c : {Case{0.5f, 1, 0.45f, 0.55f}, Case{0.5f, 7, 0.45f, 0.55f}, Case{0.5f, 1234, 0.45f, 0.55f},
                          Case{1.0f, 1, 0.0f, 0.0f}, Case{0.0f, 1, 0.99f, 1.0f}}) {
        engine::Random::InitState(c.seed);
        seeker->flareResistanceFactor = c.resistance;
        int decoyed = 0;
        for (int i = 0; i < kSearches; ++i) {
            seeker->tTarget = target->transform();
            seeker->isLocked = true;
            seeker->Search(seeker->seeker_FOV);
            EXPECT_TRUE(seeker->isLocked);
            const bool toFlare = seeker->tTarget.get() == flare->transform();
            decoyed += toFlare;
            if (!toFlare) {
                EXPECT_EQ(seeker->tTarget.get(), target->transform());
            }
        }
        const float share = static_cast<float>(decoyed) / kSearches;
        EXPECT_GE(share, c.lowest) << "resistance " << c.resistance << ", seed " << c.seed;
        EXPECT_LE(share, c.highest) << "resistance " << c.resistance << ", seed " << c.seed;
    }
}

TEST_F(HeatSeekerTest, ARejectedFlareWithoutATargetLeavesTheSeekerLockedOnNothing) {
    Heat(nullptr, 17, Ahead(600), true);
    seeker->flareResistanceFactor = 1.0f;
    seeker->Search(seeker->seeker_scan_FOV);
    EXPECT_TRUE(seeker->isLocked);
    EXPECT_EQ(seeker->tTarget.get(), nullptr);
}

// The seeker searches every 0.1 s only while active; a lock turns the gimbal to the source.
TEST_F(HeatSeekerTest, TheSeekerSearchesEveryTenthOfASecondWhileActive) {
    GameObject* heat = Heat(nullptr, 9, Ahead(3000, 3));
    Seconds(0.5f);
    EXPECT_FALSE(seeker->isLocked) << "inactive";
    seeker->SendMessage("SetAct", true);
    Seconds(0.05f);
    EXPECT_FALSE(seeker->isLocked);
    Seconds(0.1f);
    EXPECT_TRUE(seeker->isLocked);
    EXPECT_NEAR(seeker->gimbal_Y, 3.0f, 0.05f) << "the gimbal follows the lock";
    world.DestroyImmediate(heat);
    Seconds(0.1f);
    EXPECT_FALSE(seeker->isLocked);
    Seconds(0.1f);
    EXPECT_EQ(seeker->tGimbal->localRotation(), engine::Quaternion::identity()) << "unlocked, it rests again";
}

// A zero or negative search step would never end the search; such a seeker is refused once and stays off.
TEST_F(HeatSeekerTest, ASeekerWhoseSearchNeverEndsIsRefused) {
    struct Case {
        float minRange, maxRange;
        const char* fault;
    };
    for (const Case& c : {Case{0, 8334, "minRange"}, Case{-300, 8334, "minRange"}, Case{0.001f, 18000, "searches"},
                          Case{300, std::numeric_limits<float>::infinity(), "maxRange"}}) {
        log.Clear();
        GameObject* go = Make("BadSeeker", nullptr, false);
        go->transform()->SetPosition({0, kAltitude, 0});
        auto* bad = go->AddComponent<HeatSeekMissileController>();
        bad->seekerHitLayer = 1 << 23;
        bad->minRange = c.minRange;
        bad->maxRange = c.maxRange;
        bad->isAct = true;
        go->SetActive(true);
        GameObject* heat = Heat(nullptr, 9, Ahead(1000));
        Seconds(0.3f);
        EXPECT_FALSE(bad->searchUsable());
        EXPECT_FALSE(bad->isLocked);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "BadSeeker"), 1) << log.Dump();
        EXPECT_TRUE(log.Contains(c.fault)) << log.Dump();
        world.DestroyImmediate(go);
        world.DestroyImmediate(heat);
    }
}

TEST_F(HeatSeekerTest, TheModeButtonStepsScanCageRadarSlaveAndTheHelmetSightWhenThereIsOne) {
    struct Case {
        bool helmet;
        std::vector<Mode> modes;
    };
    for (const Case& c : {Case{false, {Mode::CAGE, Mode::RDR_SLV, Mode::SCAN, Mode::CAGE}},
                          Case{true, {Mode::CAGE, Mode::RDR_SLV, Mode::HMD, Mode::SCAN}}}) {
        seeker->mode = 0;
        seeker->seekerMode = Mode::SCAN;
        seeker->enable_HMD = c.helmet;
        for (Mode expected : c.modes) {
            seeker->tGimbal->SetLocalEulerAngles({0, 10, 0});
            seeker->SendMessage("cycle_mode");
            EXPECT_EQ(seeker->seekerMode, expected) << c.helmet;
            EXPECT_EQ(seeker->tGimbal->localRotation(), engine::Quaternion::identity());
        }
    }
}

// Unlocked, the gimbal rests on the boresight cue; slaved, it takes the antenna's or the helmet cue's direction
// within its limit; the helmet cue shows only while the helmet mode searches.
TEST_F(HeatSeekerTest, AnUnlockedSeekerPointsWhereItsModeSays) {
    GameObject* aim = Make("Aim");
    aim->transform()->SetPosition(Ahead(1000, -2));
    GameObject* antenna = Make("Antenna");
    GameObject* helmet = Make("Helmet");
    seeker->tMissileAim = aim->transform();
    seeker->tRadar = antenna->transform();
    seeker->tHMD = helmet->transform();
    seeker->isAct = true;
    struct Case {
        Mode mode;
        float antennaYaw, helmetYaw;
        float gimbalYaw;
        bool helmetShown;
    };
    for (const Case& c : {Case{Mode::SCAN, 20, 30, -2, false}, Case{Mode::CAGE, 20, 30, -2, false},
                          Case{Mode::RDR_SLV, 20, 30, 20, false}, Case{Mode::RDR_SLV, 55, 30, 40, false},
                          Case{Mode::HMD, 20, 30, 30, true}, Case{Mode::HMD, 20, -70, -40, true}}) {
        seeker->seekerMode = c.mode;
        antenna->transform()->SetEulerAngles({0, c.antennaYaw, 0});
        helmet->transform()->SetEulerAngles({0, c.helmetYaw, 0});
        Seconds(0.1f);
        const float yaw = UtilityFunctions::Convert360To180(seeker->tGimbal->localEulerAngles().y);
        EXPECT_NEAR(yaw, c.gimbalYaw, 0.05f) << HeatSeekMissileController::ModeName(c.mode);
        EXPECT_EQ(helmet->activeSelf(), c.helmetShown);
        helmet->SetActive(true);
    }
}

// The steering frame stays level at the missile's heading whenever the guidance may read it: with the seeker on
// while it hangs, in flight, and after the guidance time is over.
TEST_F(HeatSeekerTest, TheSteeringFrameFollowsTheHeadingWithTheSeekerOnOrOnceLaunched) {
    seeker->tSteering = Make("Steering", seeker->gameObject())->transform();
    engine::Transform* body = seeker->gameObject()->transform();
    struct Case {
        const char* what;
        void (*start)(HeatSeekMissileController&);
    };
    for (const Case& c : {Case{"seeker on", [](HeatSeekMissileController& m) { m.SendMessage("SetAct", true); }},
                          Case{"launched, guidance over", [](HeatSeekMissileController& m) {
                                   m.Fire();
                                   m.StopActive();
                               }}}) {
        c.start(*seeker);
        for (const float yaw : {30.0f, 75.0f}) {
            body->SetEulerAngles({10.0f, yaw, 20.0f});
            Step();
            const Vector3 e = seeker->tSteering->eulerAngles();
            EXPECT_NEAR(UtilityFunctions::Convert360To180(e.x), 0.0f, 0.01f) << c.what;
            EXPECT_NEAR(e.y, yaw, 0.01f) << c.what;
            EXPECT_NEAR(UtilityFunctions::Convert360To180(e.z), 0.0f, 0.01f) << c.what;
        }
    }
}

// Locked, the step points the steering frame at the target and no longer levels it first: over a table of
// flights (hanging with the seeker on, launched; a target ahead, off to one side, none, one at the frame itself, one
// kept without the lock)
// the frame, the gimbal and the lock are the same step by step, to the bit, as when it is levelled first.
TEST_F(HeatSeekerTest, ALockedSeekersSteeringFrameIsAsWhenItIsLevelledBeforeItIsPointed) {
    enum class Held { None, AtItsFrame, Unlocked };
    struct Case {
        const char* label;
        bool fired;
        bool heat;   // a heat source at `at`
        Vector3 at;  // ahead of the seeker
        Held held;   // a target the flight sets before every step
    };
    // What one step leaves: the frame's world and local rotation, the gimbal's, the lock.
    struct Frame {
        std::uint32_t bits[12];
        bool locked;
        bool operator==(const Frame& o) const {
            return locked == o.locked && std::memcmp(bits, o.bits, sizeof bits) == 0;
        }
    };
    // A frame of one fixed step each, so that the second flight of a case steps as the first did.
    constexpr float kFixedStep = 0.02f;
    auto fly = [&](const Case& c, bool levelOnlyUnaimed) {
        HeatSeekMissileController::levelOnlyUnaimed = levelOnlyUnaimed;
        HeatSeekMissileController* m = MakeSeeker();
        m->tSteering = Make("Steering", m->gameObject())->transform();
        GameObject* heat = c.heat ? Heat(nullptr, 9, c.at) : nullptr;
        GameObject* decoy = Make("Decoy");
        decoy->transform()->SetPosition(Ahead(800, 3));
        Step(1, kFixedStep);
        m->SendMessage("SetAct", true);
        if (c.fired) m->Fire();
        std::vector<Frame> frames;
        for (int i = 0; i < 40; ++i) {
            m->transform()->SetEulerAngles({2.0f + 0.1f * i, 1.5f * i, 3.0f - 0.2f * i});
            if (c.held != Held::None) {
                m->tTarget = c.held == Held::AtItsFrame ? m->tSteering.get() : decoy->transform();
                m->isLocked = c.held == Held::AtItsFrame;
            }
            Step(1, kFixedStep);
            Frame f{{}, m->isLocked};
            const engine::Quaternion q[3] = {m->tSteering->rotation(), m->tSteering->localRotation(),
                                             m->tGimbal->rotation()};
            std::memcpy(f.bits, q, sizeof f.bits);
            frames.push_back(f);
        }
        world.DestroyImmediate(m->gameObject());
        if (heat != nullptr) world.DestroyImmediate(heat);
        world.DestroyImmediate(decoy);
        HeatSeekMissileController::levelOnlyUnaimed = true;
        return frames;
    };
    for (const Case& c : {Case{"hanging_ahead", false, true, Ahead(2000, 1), Held::None},
                          Case{"hanging_aside", false, true, Ahead(1500, 12), Held::None},
                          Case{"hanging_none", false, false, {}, Held::None},
                          Case{"hanging_at_its_frame", false, false, {}, Held::AtItsFrame},
                          Case{"hanging_kept_unlocked", false, false, {}, Held::Unlocked},
                          Case{"launched_ahead", true, true, Ahead(2500, 2), Held::None},
                          Case{"launched_none", true, false, {}, Held::None},
                          Case{"launched_kept_unlocked", true, false, {}, Held::Unlocked}}) {
        SCOPED_TRACE(c.label);
        const std::vector<Frame> levelled = fly(c, false);
        const std::vector<Frame> pointed = fly(c, true);
        ASSERT_EQ(levelled.size(), pointed.size());
        int locked = 0;
        for (std::size_t i = 0; i < levelled.size(); ++i) {
            ASSERT_TRUE(levelled[i] == pointed[i]) << "step " << i;
            locked += pointed[i].locked ? 1 : 0;
        }
        EXPECT_EQ(locked > 0, c.heat || c.held == Held::AtItsFrame) << "the flight locks when it has something to lock";
    }
}

}  // namespace
}  // namespace sortie::weaponstest
