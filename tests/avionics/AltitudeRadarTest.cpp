#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "game/avionics/radar/AltitudeRadarController.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kWaterLayer = 4;
constexpr int kTerrainLayer = 8;
constexpr int kVehicleLayer = 9;

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A sloped terrain tile west of x = 0, a sea box east of it with its top at 0, a vehicle roof on the way down over
// both, and an aircraft carrying the radar altimeter.
class AltitudeRadarTest : public engine::test::EngineTest {
protected:
    static constexpr float kTileSize = 2000.0f;
    static constexpr float kTileHeight = 300.0f;
    static constexpr float kTileBase = -20.0f;

    AltitudeRadarTest() {
        GameObject* tile = Make("Terrain");
        tile->SetLayer(kTerrainLayer);
        tile->transform()->SetPosition(Vector3(-kTileSize, kTileBase, -kTileSize / 2));
        terrain = tile->AddComponent<engine::TerrainCollider>();
        terrain->size = {kTileSize, kTileHeight, kTileSize};
        terrain->Generate(65, [](float x, float z) { return 0.2f + 0.5f * x * x + 0.1f * std::sin(9.0f * z); });

        GameObject* sea = Make("Sea");
        sea->SetLayer(kWaterLayer);
        sea->transform()->SetPosition(Vector3(kTileSize / 2, -50.0f, 0));
        sea->AddComponent<engine::BoxCollider>()->size = Vector3(kTileSize, 100, kTileSize);

        GameObject* roof = Make("VehicleRoof");
        roof->SetLayer(kVehicleLayer);
        roof->transform()->SetPosition(Vector3(-100, 500, 0));
        roof->AddComponent<engine::BoxCollider>()->size = Vector3(400, 2, 400);
        roof->AddComponent<engine::Rigidbody>()->isKinematic = true;

        jet = Make("Jet");
        jet->SetLayer(kVehicleLayer);
        jet->AddComponent<engine::BoxCollider>()->size = Vector3(10, 4, 15);
        body = jet->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        altimeter = Make("AltitudeRadar", jet)->AddComponent<AltitudeRadarController>();
        altimeter->aircraftRigidbody = body;
        Step();
    }

    // Puts the jet at position and lets a few of the altimeter's periods pass.
    void FlyTo(const Vector3& position) {
        jet->transform()->SetPosition(position);
        Step(6);
    }

    engine::TerrainCollider* terrain = nullptr;
    GameObject* jet = nullptr;
    engine::Rigidbody* body = nullptr;
    AltitudeRadarController* altimeter = nullptr;
};

struct Spot {
    const char* name;
    Vector3 position;
    const char* ground;  // what the altimeter reads the height above
};

TEST_F(AltitudeRadarTest, ReadsTheHeightAboveTerrainAndWaterAsTheGroundRay) {
    const Spot spots[] = {
        {"high over the slope", {-1500, 2500, 300}, "Terrain"},
        {"low over the steep end", {-150, 400, -700}, "Terrain"},
        {"over the vehicle roof, which it looks through", {-100, 900, 0}, "Terrain"},
        {"over the sea", {700, 1200, 100}, "Sea"},
        {"over the sea, through the roof's edge", {50, 800, 150}, "Sea"},
        {"skimming the sea", {900, 3.5f, -400}, "Sea"},
    };
    for (const Spot& s : spots) {
        FlyTo(s.position);
        const Vector3 at = jet->transform()->position();
        engine::RaycastHit ray;
        ASSERT_TRUE(engine::Physics::Raycast(at, Vector3::down(), ray, AltitudeRadarController::kMaxDistance,
                                             AltitudeRadarController::kGroundMask))
            << s.name;
        EXPECT_EQ(Bits(altimeter->altitudeAGL), Bits(ray.distance)) << s.name;
        EXPECT_EQ(Bits(altimeter->hitGND.point.y), Bits(ray.point.y)) << s.name;
        ASSERT_NE(altimeter->hitGND.collider, nullptr) << s.name;
        EXPECT_EQ(altimeter->hitGND.collider->gameObject()->name, s.ground) << s.name;
        const float ground = std::string(s.ground) == "Sea" ? 0.0f : kTileBase + terrain->SampleHeight(at);
        EXPECT_NEAR(altimeter->altitudeAGL, at.y - ground, 1.0f) << s.name;
    }
}

TEST_F(AltitudeRadarTest, KeepsTheLastHeightWithoutAReturn) {
    FlyTo({700, 1200, 100});
    const float last = altimeter->altitudeAGL;
    ASSERT_NEAR(last, 1200.0f, 0.01f);
    const Spot lost[] = {
        {"off the map", {9000, 800, 9000}, nullptr},
        {"beyond the altimeter's reach", {700, 60000, 100}, nullptr},
    };
    for (const Spot& s : lost) {
        FlyTo(s.position);
        EXPECT_EQ(Bits(altimeter->altitudeAGL), Bits(last)) << s.name;
        EXPECT_EQ(altimeter->hitGND.collider->gameObject()->name, "Sea") << s.name;
    }
}

TEST_F(AltitudeRadarTest, ItsRaysMeetOnlyTheStaticSolids) {
    // Water and terrain hold no body here, as in the game: every altimeter ray walks the static solids alone, the
    // bodies on other layers (the jet, the vehicle roof) left out of the walk.
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    const std::uint64_t walks = physics.staticTreeWalks();
    FlyTo({-1500, 2500, 300});
    FlyTo({700, 1200, 100});
    // Twelve frames of 1/60 s hold at least four of the altimeter's 0.04 s periods.
    EXPECT_GE(physics.staticTreeWalks() - walks, 4u);
}

}  // namespace
}  // namespace sortie
