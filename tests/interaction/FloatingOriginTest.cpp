/*
 * Puts a FloatingOrigin on a viewpoint object, moves that object away from the world's origin, and
 * checks when the scene is pulled back and what goes with it. The fixture runs one frame, so the
 * component's first check is already over when a test begins, and Check() covers the next one.
 * Results come from shiftCount, threshold and the objects' positions. Most expected positions are
 * derived from how far the sea-level object moved, not from fixed coordinates. The view index is a
 * static shared between tests, so it is reset around each of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/avionics/GunFunnelController.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/cameras/FloatingOrigin.h"
#include "game/interaction/map/TranslateCamera.h"
#include "game/network/CullArea.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

// A viewpoint with its floating origin among a few scene objects: the sea-level reference, a ground box, a body
// in flight, a screen overlay on the UI layer, a trail, a particle system, the gun sight's history, navigation
// agents, the map's glide and the network's culling area.
class FloatingOrigin_ : public engine::test::EngineTest {
protected:
    void SetUp() override {
        CameraManager::index = 0;
        sea = Make("SeaLevel");
        sea->tag = "SeaLevel";
        ground = Make("Ground");
        ground->transform()->SetPosition({0, -1, 0});
        // Two metres high and centred at y = -1, so the top face lies at y = 0.
        ground->AddComponent<engine::BoxCollider>()->size = {100, 2, 100};
        GameObject* flyer = Make("Flyer");
        flyer->transform()->SetPosition({300, 800, -200});
        body = flyer->AddComponent<engine::Rigidbody>();
        // Without gravity the velocity stays at 100 m/s along z, so any other change after a shift
        // comes from the shift itself.
        body->useGravity = false;
        body->SetVelocity({0, 0, 100});
        overlay = Make("Overlay");
        overlay->SetLayer(5);
        overlay->transform()->SetPosition({960, 540, 0});
        trail = Make("Contrail")->AddComponent<engine::TrailRenderer>();
        offTrail = Make("OldTrail")->AddComponent<engine::TrailRenderer>();
        // Off before any shift, so a test can tell restoring the earlier state from simply
        // switching all trails on.
        offTrail->SetEnabled(false);
        particles = Make("Smoke")->AddComponent<engine::ParticleSystem>();
        particles->emission.enabled = false;  // only what the test emits, standing still
        particles->main.startSpeed = 0.0f;
        funnel = Make("GunSight")->AddComponent<GunFunnelController>();
        funnel->gameObject()->SetActive(false);  // found also when inactive
        // Two entries with different positions, so that both ends of the history can be checked
        // after a shift.
        funnel->history = {{0.0f, {10, 20, 30}, {}, {}}, {0.1f, {11, 21, 31}, {}, {}}};
        cull = Make("CullArea")->AddComponent<CullArea>();
        drag = Make("MapDrag")->AddComponent<TranslateCamera>();
        drag->_targetPosition = {1000, 40000, 2000};
        // Created inactive so that _cullArea is set before the component starts; its first check
        // runs in the first active frame.
        viewGo = Make("Viewpoint", nullptr, false);
        origin = viewGo->AddComponent<FloatingOrigin>();
        origin->_cullArea = cull;
        viewGo->SetActive(true);
        // Uses up that first check while the viewpoint is still near the origin, which leaves
        // shiftCount at 0 for the tests.
        Step();
    }
    void TearDown() override { CameraManager::index = 0; }
    // Runs long enough for a check (every 0.2 s).
    void Check() { Step(static_cast<int>(0.25f / kFrame)); }
    GameObject *sea = nullptr, *ground = nullptr, *overlay = nullptr, *viewGo = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::TrailRenderer *trail = nullptr, *offTrail = nullptr;
    engine::ParticleSystem* particles = nullptr;
    GunFunnelController* funnel = nullptr;
    CullArea* cull = nullptr;
    TranslateCamera* drag = nullptr;
    FloatingOrigin* origin = nullptr;
};

// The limit is on the full 3D distance and is exclusive. (0, 300, 400) is exactly 500 m away and
// stays, while 500.1 m shifts; outside view 0 the same holds for 1000 m and 1000.2 m. The case at
// (0, 1200, 0) shows that height counts too, and view -1 is treated as an outside view.
TEST_F(FloatingOrigin_, TheViewpointMayGoFiveHundredMetresOutInTheCockpitAndAThousandOutside) {
    struct Case {
        int view;
        Vector3 at;
        bool shifts;
    };
    for (const Case& c : {Case{0, {500, 0, 0}, false}, Case{0, {0, 300, 400}, false}, Case{0, {500.1f, 0, 0}, true},
                          Case{1, {999, 0, 0}, false}, Case{2, {0, 0, -1000}, false}, Case{-1, {1000.2f, 0, 0}, true},
                          Case{1, {0, 1200, 0}, true}}) {
        SCOPED_TRACE(std::to_string(c.view) + " " + engine::test::Show(c.at));
        CameraManager::index = c.view;
        // The count grows over the cases, so each one compares the difference. A second check
        // inside the same 0.25 s adds nothing, because the viewpoint is then already back near the
        // origin.
        const int before = origin->shiftCount;
        // Measured from the world's current origin, wherever earlier shifts left the scene.
        viewGo->transform()->SetPosition(c.at);
        Check();
        EXPECT_EQ(origin->shiftCount - before, c.shifts ? 1 : 0);
        // Also expected where nothing shifts: the threshold follows the view at each check, not at
        // each shift.
        EXPECT_FLOAT_EQ(origin->threshold, c.view == 0 ? 500.0f : 1000.0f);
        if (c.shifts) {
            EXPECT_LT(viewGo->transform()->position().magnitude(), 1e-2f);
        }
    }
}

TEST_F(FloatingOrigin_, AShiftMovesTheWorldButNotItsDistancesTheOverlaysOrTheFlight) {
    viewGo->transform()->SetPosition({3000, 450, -7000});
    // A shift should bring the viewpoint to zero, so the world has to move by the opposite of its
    // position: (-3000, -450, 7000).
    const Vector3 offset = -viewGo->transform()->position();
    const Vector3 seaBefore = sea->transform()->position();
    const Vector3 groundFromSea = ground->transform()->position() - seaBefore;
    // Emission is off and the start speed is 0, so these five are the whole set and they stand
    // still. Their positions are copied before the shift for the comparison below.
    particles->Emit(5);
    std::vector<engine::Particle> live;
    particles->GetParticles(live);
    trail->emitting = false;  // only the points the test puts there
    trail->AddPosition({5, 5, 5});
    trail->AddPosition({6, 5, 5});
    // Still within the 0.2 s period, so no shift happens in this frame. The snapshots that follow
    // rely on that, since they are combined with seaBefore.
    Step();
    const Vector3 flyerBefore = body->position();
    const Vector3 flyerFromSea = flyerBefore - seaBefore;
    // The trail may already hold points of its own, so the two added here are later addressed from
    // the end, as points - 2 and points - 1.
    const int points = trail->positionCount();
    Check();
    ASSERT_EQ(origin->shiftCount, 1);
    // The move as it really happened. Cached positions are compared with this value, so they are
    // tested for agreeing with the scene and not with the ideal offset.
    const Vector3 shifted = sea->transform()->position() - seaBefore;
    EXPECT_TRUE(engine::test::VectorNear(shifted, offset, 1e-2f)) << engine::test::Show(shifted);
    EXPECT_LT(viewGo->transform()->position().magnitude(), 1e-2f);
    // Between scene objects nothing changes; the body flies on at its speed, without a kick.
    EXPECT_TRUE(
        engine::test::VectorNear(ground->transform()->position() - sea->transform()->position(), groundFromSea, 1e-2f));
    // Taken relative to the sea object, so the shift cancels out and what remains is the distance
    // flown.
    const Vector3 flown = body->position() - sea->transform()->position() - flyerFromSea;
    // 100 m/s for 0.25 s gives 25 m. The tolerance is wide because Check() runs a whole number of
    // frames, which need not add up to exactly 0.25 s.
    EXPECT_NEAR(flown.z, 100.0f * 0.25f, 1.5f);
    EXPECT_NEAR(flown.x, 0.0f, 1e-2f);
    EXPECT_TRUE(engine::test::VectorNear(body->velocity(), {0, 0, 100}, 1e-3f));
    // The screen overlay stays put.
    EXPECT_TRUE(engine::test::VectorNear(overlay->transform()->position(), {960, 540, 0}, 0.0f));
    // Cached world positions go with the world: particles, trail points, the gun sight's history, the map's glide.
    std::vector<engine::Particle> moved;
    ASSERT_EQ(particles->GetParticles(moved), static_cast<int>(live.size()));
    for (std::size_t i = 0; i < live.size(); ++i)
        EXPECT_TRUE(engine::test::VectorNear(moved[i].position, live[i].position + shifted, 1e-2f)) << i;
    // Moving the trail's object must neither add a point for the jump nor drop existing ones.
    ASSERT_EQ(trail->positionCount(), points);
    EXPECT_TRUE(engine::test::VectorNear(trail->GetPosition(points - 2), Vector3(5, 5, 5) + shifted, 1e-2f));
    EXPECT_TRUE(engine::test::VectorNear(trail->GetPosition(points - 1), Vector3(6, 5, 5) + shifted, 1e-2f));
    EXPECT_TRUE(engine::test::VectorNear(funnel->history.front().position, Vector3(10, 20, 30) + shifted, 1e-2f));
    EXPECT_TRUE(engine::test::VectorNear(funnel->history.back().position, Vector3(11, 21, 31) + shifted, 1e-2f));
    // The tolerance is ten times wider here: near 40000 neighbouring float values are already
    // about 0.004 apart.
    EXPECT_TRUE(engine::test::VectorNear(drag->_targetPosition, Vector3(1000, 40000, 2000) + shifted, 1e-1f));
    EXPECT_TRUE(cull->rebuildRequested);
}

TEST_F(FloatingOrigin_, OnlyTheTrailsAndAgentsThatWereOnAreOnAfterAShift) {
    GameObject* wall = Make("Terrain");
    wall->transform()->SetPosition({0, -0.5f, 0});
    wall->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
    // Built once the ground boxes are in place and before the agents are created, so there is a
    // mesh for them to stand on.
    ASSERT_TRUE(engine::NavMeshSystem::Of(world).Build());
    GameObject* tankGo = Make("Tank");
    tankGo->transform()->SetPosition({-50, 0, -50});
    auto* tank = tankGo->AddComponent<engine::NavMeshAgent>();
    GameObject* parkedGo = Make("Parked");
    parkedGo->transform()->SetPosition({40, 0, 40});
    auto* parked = parkedGo->AddComponent<engine::NavMeshAgent>();
    parked->SetEnabled(false);
    Step();
    ASSERT_TRUE(tank->SetDestination({60, 0, 60}));
    // Lets the agent get under way, so that the shift hits it in the middle of its path.
    Step(30);
    // Kept relative to the sea object. The shift takes the destination's x from about 60 to about
    // -1940, but this difference must not change.
    const Vector3 destinationFromSea = tank->destination() - sea->transform()->position();
    viewGo->transform()->SetPosition({2000, 0, 0});
    Check();
    ASSERT_EQ(origin->shiftCount, 1);
    EXPECT_TRUE(trail->enabled());
    EXPECT_FALSE(offTrail->enabled());
    EXPECT_TRUE(tank->enabled());
    EXPECT_FALSE(parked->enabled());
    // The moving agent keeps its way to the same place.
    EXPECT_TRUE(tank->hasPath());
    EXPECT_TRUE(
        engine::test::VectorNear(tank->destination() - sea->transform()->position(), destinationFromSea, 0.05f));
    // Having a path is not enough: the distance left must also fall over the next 60 frames, which
    // shows that the agent is still moving.
    const float left = tank->remainingDistance();
    Step(60);
    EXPECT_LT(tank->remainingDistance(), left);
}

TEST_F(FloatingOrigin_, TheFirstCheckComesAtOnceAndAnInactiveOriginNeverShifts) {
    GameObject* far = Make("FarViewpoint", nullptr, false);
    far->transform()->SetPosition({0, 5000, 0});
    auto* second = far->AddComponent<FloatingOrigin>();
    // Set before activation, so the first check already finds the origin switched off, although
    // 5000 m is far past the limit.
    second->isActive = false;
    far->SetActive(true);
    Step(30);
    EXPECT_EQ(second->shiftCount, 0);
    second->isActive = true;
    far->transform()->SetPosition({0, 5000, 0});
    // Switching isActive on does not trigger a check by itself; two frames are too few to reach
    // the next one.
    Step(2);
    EXPECT_EQ(second->shiftCount, 0) << "the repeating check keeps its period";
    // Together with the two frames above this spans a full period, so the next check must fall
    // within it.
    Step(static_cast<int>(0.2f / kFrame));
    EXPECT_EQ(second->shiftCount, 1);
    GameObject* third = Make("NewViewpoint", nullptr, false);
    third->transform()->SetPosition({0, 0, 9000});
    auto* fresh = third->AddComponent<FloatingOrigin>();
    third->SetActive(true);
    Step();
    EXPECT_EQ(fresh->shiftCount, 1) << "the first check of a new origin runs in its first frame";
}

}  // namespace
}  // namespace sortie
