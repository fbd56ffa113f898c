#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// Sweeps over terrains of small, large and uneven cells, each asked twice of the same world: once testing only the
// triangles near the swept shape's path (trimSweeps) and once every triangle in the sweep's box. The hits must
// be the same to the bit, whichever triangles were left out.
struct Field {
    const char* name;
    Vector3 corner;
    int samples;
    Vector3 size;
};
constexpr Field kFields[] = {
    {"5 m cells", {0, 0, 0}, 9, {40, 6, 40}},
    {"60 m cells", {3000, -50, 0}, 9, {480, 300, 480}},
    {"2 by 7 m cells", {0, 20, 3000}, 9, {16, 3, 56}},
    {"fine 1 m cells", {3000, 0, 3000}, 33, {32, 4, 32}},
};

// Rolling ground with a ridge along the row z = 4 of every field (at 0.9 of its height; nothing else reaches it).
float Height01(int x, int z) {
    if (z == 4) return 0.9f;
    return 0.45f + 0.3f * std::sin(static_cast<float>(x) * 1.3f + static_cast<float>(z) * 0.7f) *
                       std::cos(static_cast<float>(z) * 1.9f - static_cast<float>(x) * 0.5f);
}

// A sweep in a field's cells (x, z in cells of the 9-sample grid, y in the field's heights), its shape's size in
// the smaller of a cell's sides.
struct SweepCase {
    const char* what;
    Vector3 from, to;
    float size;
};
const SweepCase kSweeps[] = {
    {"along a row, coming down", {0.5f, 1.2f, 2.5f}, {7.5f, -0.2f, 2.5f}, 0.3f},
    {"along a column", {3.5f, 1.2f, 0.3f}, {3.5f, -0.1f, 7.7f}, 0.3f},
    {"diagonal", {0.2f, 1.2f, 0.2f}, {7.8f, -0.1f, 7.8f}, 0.3f},
    {"diagonal, the other way", {7.7f, 1.1f, 0.4f}, {0.3f, 0.0f, 7.6f}, 0.2f},
    {"vertical", {4.3f, 1.5f, 3.7f}, {4.3f, -0.5f, 3.7f}, 0.3f},
    {"vertical through a cell corner", {3, 1.5f, 5}, {3, -0.5f, 5}, 0.1f},
    {"level through a cell corner", {1, 0.45f, 3}, {6, 0.45f, 3}, 0.05f},
    {"just over the ridge", {2.5f, 0.93f, 1.5f}, {2.5f, 0.93f, 7.5f}, 0.1f},
    {"grazing the ridge", {5.5f, 0.91f, 0.5f}, {5.5f, 0.91f, 7.5f}, 0.1f},
    {"from below", {4.2f, -0.3f, 3.3f}, {4.2f, 1.3f, 3.3f}, 0.3f},
    {"starting inside", {2.5f, 0.1f, 6.5f}, {6.5f, 0.2f, 6.5f}, 0.3f},
    {"along a cell edge", {0.5f, 0.8f, 6}, {7.5f, 0.2f, 6}, 0.2f},
    {"long, across the whole field", {-3, 1.5f, 1.5f}, {11, -0.5f, 6.5f}, 0.4f},
    {"short, near the ground", {5.5f, 0.85f, 5.5f}, {5.5f, 0.8f, 5.5f}, 0.3f},
    {"high above, hitting nothing", {0.5f, 2.5f, 0.5f}, {7.5f, 2.5f, 7.5f}, 0.3f},
    {"beside the field, hitting nothing", {-2, 0.5f, 0.5f}, {-2, 0.2f, 7.5f}, 0.3f},
};

// What FlyOverTheFields found.
struct OverGround {
    int touched = 0, flights = 0;
    std::uint64_t aboveTerrain[2] = {0, 0}, outOfReach[2] = {0, 0};
};

class TerrainSweepTest : public PhysicsTest {
protected:
    void SetUp() override {
        for (const Field& f : kFields) {
            GameObject* t = Make(f.name);
            t->transform()->SetPosition(f.corner);
            auto* terrain = t->AddComponent<TerrainCollider>();
            terrain->size = f.size;
            const int n = f.samples;
            // The coarse grid's heights at every 4th sample of the fine one, sloping in between.
            const int step = (n - 1) / 8;
            terrain->Generate(n, [step, n](float u, float v) {
                const float x = u * static_cast<float>(n - 1) / static_cast<float>(step);
                const float z = v * static_cast<float>(n - 1) / static_cast<float>(step);
                const int x0 = std::min(static_cast<int>(x), 7), z0 = std::min(static_cast<int>(z), 7);
                const float fx = x - static_cast<float>(x0), fz = z - static_cast<float>(z0);
                return (Height01(x0, z0) * (1 - fx) + Height01(x0 + 1, z0) * fx) * (1 - fz) +
                       (Height01(x0, z0 + 1) * (1 - fx) + Height01(x0 + 1, z0 + 1) * fx) * fz;
            });
        }
        physics().SetGravity(Vector3::zero());
    }

    // A continuous body of the shape (0 sphere, 1 capsule, 2 box, 3 box with a ball above it) of the size flown from
    // `from` to `to` in one step, then taken away: its state after the step and what it touched.
    std::vector<std::string> Fly(const Vector3& from, const Vector3& to, int shape, float size) {
        journal.Clear();
        GameObject* go = Make("Mover");
        go->transform()->SetPositionAndRotation(from, Quaternion::Euler({10, 30, 20}));
        if (shape == 3) {
            // The box below a ball on a mast (the ball's part first): a part far from the ground and one near it.
            GameObject* mast = Make("Mast", go);
            mast->transform()->SetLocalPosition({0, size * 4, 0});
            mast->AddComponent<SphereCollider>()->radius = size * 0.5f;
        }
        if (shape == 0) {
            go->AddComponent<SphereCollider>()->radius = size;
        } else if (shape == 1) {
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->radius = size * 0.5f;
            capsule->height = size * 3;
        } else {
            go->AddComponent<BoxCollider>()->size = {size * 2, size * 0.5f, size * 1.5f};
        }
        auto* rb = go->AddComponent<Rigidbody>();
        rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
        rb->SetVelocity((to - from) / kDt);
        go->AddComponent<ContactProbe>();
        Steps(1);
        std::vector<std::string> seen = journal.Texts();
        seen.insert(seen.begin(), BodyState(*rb));
        world.DestroyImmediate(go);
        return seen;
    }

    // The flights over the fields, each flown with the switch flag off and on: they must end the same. Returns how many
    // touched the ground and how many were flown, and how many sweeps were left out as above the terrain
    // (sweepsAboveTerrain) and out of a body's reach (sweepsOutOfBodyReach), with the flag off ([0]) and on ([1]).
    OverGround FlyOverTheFields(bool& flag) {
        constexpr float kClearances[] = {-0.02f, 0.0f, 0.005f, 0.02f, 0.04f, 0.06f, 0.1f, 0.3f};
        constexpr float kHigher[] = {0.01f, 0.03f, 0.1f};  // of the field's height
        const bool was = flag;
        OverGround out;
        auto compare = [&](const Vector3& from, const Vector3& to, int shape, float size, const std::string& what) {
            std::vector<std::string> seen[2];
            for (int on = 0; on < 2; ++on) {
                flag = on == 1;
                const std::uint64_t above = physics().sweepsAboveTerrain();
                const std::uint64_t outOfReach = physics().sweepsOutOfBodyReach();
                seen[on] = Fly(from, to, shape, size);
                out.aboveTerrain[on] += physics().sweepsAboveTerrain() - above;
                out.outOfReach[on] += physics().sweepsOutOfBodyReach() - outOfReach;
            }
            EXPECT_EQ(seen[1], seen[0]) << what;
            ++out.flights;
            if (seen[1].size() > 1) ++out.touched;
        };
        // The highest corner on the row the flights pass over (row 2 of the coarse grid; the ridge lies higher).
        float top01 = 0;
        for (int x = 0; x <= 8; ++x)
            top01 = std::max(top01, Height01(x, 2));
        // Each field flown over twice: with the terrain alone in reach, and with a still trigger along the paths,
        // which sends the sweeps through the whole broadphase, the terrain among what they meet.
        for (const int marked : {0, 1})
            for (const Field& f : kFields) {
                GameObject* marker = nullptr;
                if (marked == 1) {
                    marker = BoxAt("Marker", At(f, {4, 1, 2}), {f.size.x, 2 * f.size.y, 0.5f * Cell(f)}, false);
                    marker->GetComponent<BoxCollider>()->isTrigger = true;
                }
                const float size = 0.2f * Cell(f);
                const float top = At(f, {0, top01, 0}).y;
                std::vector<float> clearances(std::begin(kClearances), std::end(kClearances));
                for (const float part : kHigher)
                    clearances.push_back(part * f.size.y);
                for (const float clearance : clearances)
                    for (int shape = 0; shape < 4; ++shape) {
                        // The sphere's radius, the capsule's half height, the box's half height (about a level axis).
                        const float below = shape == 0 ? size : (shape == 1 ? size * 1.5f : size);
                        const float y = top + below + clearance;
                        const Vector3 from = At(f, {0.5f, 0, 2}), to = At(f, {7.5f, 0, 2});
                        // Level, and coming down to that height from half the body's size above it.
                        for (const float drop : {0.0f, 0.5f * size})
                            compare({from.x, y + drop, from.z}, {to.x, y, to.z}, shape, size,
                                    std::string(f.name) + ", " + std::to_string(clearance) +
                                        " m over the ground, from " + std::to_string(drop) + " m higher, shape " +
                                        std::to_string(shape) + (marked == 1 ? ", by a trigger" : ""));
                    }
                for (const SweepCase& c : kSweeps)
                    for (const int shape : {0, 3})
                        compare(At(f, c.from), At(f, c.to), shape, c.size * Cell(f),
                                std::string(f.name) + ", " + c.what + ", shape " + std::to_string(shape) +
                                    (marked == 1 ? ", by a trigger" : ""));
                if (marker != nullptr) world.DestroyImmediate(marker);
            }
        flag = was;
        return out;
    }

    static Vector3 At(const Field& f, const Vector3& cells) {
        return f.corner + Vector3(cells.x * f.size.x / 8, cells.y * f.size.y, cells.z * f.size.z / 8);
    }
    static float Cell(const Field& f) { return std::min(f.size.x, f.size.z) / 8; }
};

std::string Bits(const Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "%a %a %a", v.x, v.y, v.z);
    return text;
}

std::string Describe(bool found, const RaycastHit& hit) {
    if (!found) return "none";
    char distance[32];
    std::snprintf(distance, sizeof distance, "%a", hit.distance);
    return hit.collider->gameObject()->name + " at " + Bits(hit.point) + " normal " + Bits(hit.normal) + " after " +
           distance;
}

TEST_F(TerrainSweepTest, SphereCastsFindTheSameHits) {
    int hits = 0, misses = 0;
    for (const Field& f : kFields)
        for (const SweepCase& c : kSweeps) {
            const Vector3 from = At(f, c.from), path = At(f, c.to) - from;
            const float radius = c.size * Cell(f);
            std::string found[2];
            for (int walk = 0; walk < 2; ++walk) {
                physics().trimSweeps = walk == 1;
                RaycastHit hit;
                const bool any = physics().SphereCast(from, radius, path, hit, path.magnitude());
                found[walk] = Describe(any, hit);
                if (walk == 1) any ? ++hits : ++misses;
                if (any) {
                    EXPECT_EQ(hit.collider->gameObject()->name, f.name) << c.what;
                }
            }
            EXPECT_EQ(found[1], found[0]) << f.name << ", " << c.what;
            if (std::string(c.what).find("nothing") != std::string::npos) {
                EXPECT_EQ(found[1], "none") << f.name << ", " << c.what;
            }
        }
    // The table reaches the ground from most of its sweeps.
    EXPECT_GT(hits, 2 * misses);
}

// A continuous body of each shape flown along the sweep in one step: where it stops, and what it touched. Only the
// terrain lies in its reach, so its sweep may walk the tree of static solids alone.
TEST_F(TerrainSweepTest, ContinuousBodiesStopAtTheSamePlace) {
    int stopped = 0, runs = 0;
    for (const Field& f : kFields)
        for (const SweepCase& c : kSweeps)
            for (int shape = 0; shape < 3; ++shape) {
                const Vector3 from = At(f, c.from), to = At(f, c.to);
                const float size = c.size * Cell(f);
                std::vector<std::string> seen[2];
                for (int walk = 0; walk < 2; ++walk) {
                    // Bullet's own walk of the whole broadphase against the trimmed sweep of the static tree.
                    physics().trimSweeps = walk == 1;
                    physics().walkStaticTree = walk == 1;
                    seen[walk] = Fly(from, to, shape, size);
                }
                ++runs;
                if (seen[1].front() != Fly(to, to, shape, size).front()) ++stopped;
                EXPECT_EQ(seen[1], seen[0]) << f.name << ", " << c.what << ", shape " << shape;
            }
    // Most flights end at the ground rather than where they were sent.
    EXPECT_GT(stopped, runs / 2);
}

}  // namespace
}  // namespace sortie::engine::test

namespace sortie::engine::test {
namespace {

// Level flights along the third row of corners of the coarse grid, away from the ridge (so below the top of the
// terrain's box), with the bottom of the body a little above the highest corner near the path (by fractions of the
// terrain's margin, of the body's size and of the field's height) or a little into it, level or coming down to it,
// and the table's flights, most of them onto the ground, flown by a ball and by a box below a ball on a mast (parts
// at two heights, the one farther from the ground first): first with the terrain left out of the reach of a sweep
// lying above it (skipSweepsAboveTerrain) and without, then with a terrain lying below a body's whole reach passed
// over by the test of that reach (passTerrainBelowBodyReach) and without. They must end the same, with the same
// contacts.
TEST_F(TerrainSweepTest, SweepsAboveTheTerrainFindTheSameHits) {
    const OverGround partsAbove = FlyOverTheFields(PhysicsWorld::skipSweepsAboveTerrain);
    // Some flights touch the ground, and some sweeps were found above it.
    EXPECT_GT(partsAbove.touched, partsAbove.flights / 8);
    EXPECT_EQ(partsAbove.aboveTerrain[0], 0u);
    EXPECT_GT(partsAbove.aboveTerrain[1], 0u);

    const OverGround bodyAbove = FlyOverTheFields(PhysicsWorld::passTerrainBelowBodyReach);
    EXPECT_EQ(bodyAbove.touched, partsAbove.touched);
    // Bodies the whole of whose reach lies above the ground are left unswept, and their parts are not looked at.
    EXPECT_GT(bodyAbove.outOfReach[1], bodyAbove.outOfReach[0]);
    EXPECT_LT(bodyAbove.aboveTerrain[1], bodyAbove.aboveTerrain[0]);
}

}  // namespace
}  // namespace sortie::engine::test
