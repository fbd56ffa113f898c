/*
 * Checks that queries answered from the tree of static solids give exactly what the whole
 * broadphase gives. A fixed table of rays, casts and overlaps is asked of one world, each query
 * twice, with walkStaticTree on and then off, and the two answers are compared to the bit. A
 * counter tells which queries took the static tree, and a separate walk over the objects tells
 * whether they were allowed to. The tests repeat this for the world as built, for colliders tied
 * at one place, and after edits made singly and in sequence.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/RayAnswer.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {
namespace {

// Layer indices for SetLayer; queries need them shifted into bits, so kGroundMask is 16 + 256 =
// 272.
constexpr int kWater = 4;
constexpr int kGround = 8;
constexpr int kVehicles = 9;
constexpr int kBeacons = 10;  // static colliders only, until a case gives it a body's
constexpr int kGroundMask = (1 << kWater) | (1 << kGround);

using Answer = RayAnswer;

// Picks the branch in Ask, and with it how a QueryCase's origin, direction and reach are read.
enum class Kind { Ray, RayIgnoring, RayAll, SphereCast, OverlapSphere, OverlapCapsule };

// The fields are positional in the table below, so a new one in the middle shifts the meaning of
// every row. Names must be unique: the tests find a query again by its name.
struct QueryCase {
    const char* name;
    Kind kind;
    Vector3 origin;
    Vector3 direction;  // the capsule's far end for OverlapCapsule
    float reach;        // distance, or the overlap's radius
    int mask;
    QueryTriggerInteraction triggers;
    // Needs a mask that meets no body's layer, and triggers that are ignored or absent from the
    // asked layers.
    bool staticAsBuilt;    // in the world as built, it walks the static solids alone
    // nullptr leaves the first collider unchecked; it does not claim a miss. The rays onto the
    // seam, the doubled tile and the water boxes use it, where several colliders tie.
    const char* firstHit;  // the first collider the world as built answers (by name), nullptr for none
};

// Rays down a ground mask from high up, at a seam of two terrain tiles, onto a tile doubled by a second one at the
// same place, onto four water boxes at one place, past a trigger fence, onto a vehicle and a beacon.
const QueryCase kQueries[] = {
    {"height ray from the jet, the fence a trigger it may take",
     Kind::Ray,
     {-200, 400, 100},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::UseGlobal,
     false,
     "TerrainA"},
    {"height ray from the jet",
     Kind::Ray,
     {-200, 400, 100},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true,
     "TerrainA"},
    {"ray onto the seam of two tiles",
     Kind::Ray,
     {0, 300, 37},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true,
     nullptr},
    {"ray onto the doubled tile",
     Kind::Ray,
     {250, 300, -120},
     {0, -1, 0},
     50000,
     1 << kGround,
     QueryTriggerInteraction::Ignore,
     true,
     nullptr},
    {"ray onto four water boxes in one place",
     Kind::Ray,
     {700, 300, 0},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true,
     nullptr},
    {"slanted ray over the houses",
     Kind::Ray,
     {-300, 60, -300},
     {1, -0.08f, 1},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true,
     nullptr},
    {"ray through the fence, triggers ignored",
     Kind::Ray,
     {-40, 12, 200},
     {1, 0, 0},
     500,
     1 << kGround,
     QueryTriggerInteraction::Ignore,
     true,
     "House11"},
    {"ray through the fence, triggers taken",
     Kind::Ray,
     {-40, 12, 200},
     {1, 0, 0},
     500,
     1 << kGround,
     QueryTriggerInteraction::Collide,
     false,
     "Fence"},
    {"ray through the fence as the world says",
     Kind::Ray,
     {-40, 12, 200},
     {1, 0, 0},
     500,
     1 << kGround,
     QueryTriggerInteraction::UseGlobal,
     false,
     "Fence"},
    {"ray onto the vehicle, its layer asked",
     Kind::Ray,
     {150, 300, -150},
     {0, -1, 0},
     50000,
     kGroundMask | (1 << kVehicles),
     QueryTriggerInteraction::Ignore,
     false,
     "Vehicle"},
    {"ray past the vehicle, ground only",
     Kind::Ray,
     {150, 300, -150},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true,
     nullptr},
    {"ray onto the beacon",
     Kind::Ray,
     {-150, 300, -150},
     {0, -1, 0},
     50000,
     1 << kBeacons,
     QueryTriggerInteraction::Ignore,
     true,
     "Beacon"},
    {"ray every layer from the jet",
     Kind::Ray,
     {-200, 300, 100},
     {0, -1, 0},
     50000,
     kAllLayers,
     QueryTriggerInteraction::Ignore,
     false,
     "Jet"},
    {"suspension ray of the jet",
     Kind::RayIgnoring,
     {-200, 300, 100},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true,
     "TerrainA"},
    {"all hits onto the water boxes",
     Kind::RayAll,
     {700, 300, 0},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true,
     nullptr},
    {"all hits along the houses",
     Kind::RayAll,
     {-300, 12, 200},
     {1, 0, 0},
     1000,
     1 << kGround,
     QueryTriggerInteraction::Collide,
     false,
     "Fence"},
    {"all hits along the houses, triggers ignored",
     Kind::RayAll,
     {-300, 12, 200},
     {1, 0, 0},
     1000,
     1 << kGround,
     QueryTriggerInteraction::Ignore,
     true,
     "House11"},
    {"sphere cast onto the water boxes",
     Kind::SphereCast,
     {700, 300, 0},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true,
     nullptr},
    {"sphere cast onto a house",
     Kind::SphereCast,
     {-100, 300, -100},
     {0, -1, 0},
     50000,
     1 << kGround,
     QueryTriggerInteraction::Ignore,
     true,
     nullptr},
    {"overlap around the houses",
     Kind::OverlapSphere,
     {-60, 12, -60},
     {},
     90,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true,
     nullptr},
    {"overlap around the fence, triggers taken",
     Kind::OverlapSphere,
     {0, 12, 200},
     {},
     30,
     1 << kGround,
     QueryTriggerInteraction::Collide,
     false,
     nullptr},
    {"overlap on the vehicle's layer",
     Kind::OverlapSphere,
     {150, 12, -150},
     {},
     30,
     1 << kVehicles,
     QueryTriggerInteraction::Ignore,
     false,
     "Vehicle"},
    {"capsule along the houses",
     Kind::OverlapCapsule,
     {-200, 12, -100},
     {200, 12, -100},
     15,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true,
     nullptr},
};

// Two terrain tiles side by side and a third lying on the second, four water boxes in one place, houses in rows, a
// trigger fence, a beacon on a layer of its own; a jet (a body with a solid and a trigger) above them and a vehicle
// (a body on a layer of its own) resting on the ground.
class StaticTreeQueryTest : public PhysicsTest {
public:
    using PhysicsTest::BoxAt;
    // The edits are lambdas outside the class, so what they call on the fixture has to be public.
    PhysicsWorld& physicsWorld() { return physics(); }

protected:
    // Builds the world in a fixed order; moving the last house relies on it being the newest entry
    // in objects_. Undersides meet at y 10, which is 0.25 of a tile's height of 40: a house
    // reaches from 15 - 5 up, the vehicle from 11 - 1.
    void SetUp() override {
        Tile("TerrainA", {-500, 0, -500});
        Tile("TerrainB", {0, 0, -500});
        Tile("TerrainC", {0, 0, -500});
        // Four boxes with the same pose and size, so a ray at x 700 meets all of them at one
        // distance, y 10. They lie beyond the tiles, which end at x 500, so nothing else on the
        // ground mask ties with them.
        for (int i = 0; i < 4; ++i) {
            GameObject* w = BoxAt("Water" + std::to_string(i), {700, 9, 0}, {100, 2, 100}, false);
            w->SetLayer(kWater);
            Keep(w);
        }
        // Four columns 30 apart and three rows 40 apart; i / 4 has to stay an integer division to
        // give the row. House6 is in column 2, row 1: x -150 + 60 = -90, z -150 + 40 = -110.
        for (int i = 0; i < 12; ++i) {
            const Vector3 at(-150.0f + 30.0f * static_cast<float>(i % 4), 15,
                             -150.0f + 40.0f * static_cast<float>(i / 4));
            Keep(OnGround(BoxAt("House" + std::to_string(i), at, {12, 10, 12}, false)));
        }
        // The last house stands behind the fence.
        objects_.back()->transform()->SetPosition({30, 15, 200});
        // The ray from x -40 meets the fence at x -0.5, after 39.5, if triggers count, and
        // otherwise House11 at x 24, after 64. One ray thus tells the trigger settings apart.
        GameObject* fence = OnGround(BoxAt("Fence", {0, 12, 200}, {1, 8, 40}, false));
        fence->GetComponent<Collider>()->isTrigger = true;
        Keep(fence);
        GameObject* beacon = SphereAt("Beacon", {-150, 40, -150}, 3, false);
        beacon->SetLayer(kBeacons);
        Keep(beacon);

        // A body without gravity stays at its height through the steps, so the ray from y 300 at
        // every layer finds it above the terrain.
        jet_ = BoxAt("Jet", {-200, 200, 100}, {10, 2, 14}, true, 12000);
        jet_->GetComponent<Rigidbody>()->useGravity = false;
        Keep(jet_);
        // Has no Rigidbody of its own; under the jet it becomes a trigger of the jet's body. Some
        // edits move just this one to another layer.
        GameObject* sensor = SphereAt("Sensor", {-200, 198, 100}, 1, false);
        sensor->transform()->SetParent(jet_->transform());
        sensor->GetComponent<Collider>()->isTrigger = true;
        Keep(sensor);
        GameObject* vehicle = BoxAt("Vehicle", {150, 11, -150}, {4, 2, 6}, true, 3000);
        vehicle->SetLayer(kVehicles);
        // Kinematic, so it stays where it is put, but it is still a body: a query that asks for
        // its layer must not use the static tree alone.
        vehicle->GetComponent<Rigidbody>()->isKinematic = true;
        Keep(vehicle);
        Steps(3);
    }

public:
    // Returns its argument so that it can be wrapped around the call that makes the object.
    GameObject* OnGround(GameObject* go) {
        go->SetLayer(kGround);
        return go;
    }
    void Tile(const char* name, const Vector3& at) {
        GameObject* t = OnGround(Make(name));
        t->transform()->SetPosition(at);
        auto* terrain = t->AddComponent<TerrainCollider>();
        terrain->size = {500, 40, 1000};
        // A constant height makes the tiles flat, so the second and third, at one position,
        // coincide over their whole surface.
        terrain->Generate(33, [](float, float) { return 0.25f; });
        Keep(t);
    }
    // Every object with a collider has to be kept: Object finds it by name here, and
    // MeetsMoreThanStatic judges queries by this list alone.
    void Keep(GameObject* go) { objects_.push_back(go); }
    // Call it before the object is destroyed, or the list keeps a dangling pointer. The object
    // must be in the list, as erase may not be given end().
    void Forget(GameObject* go) { objects_.erase(std::find(objects_.begin(), objects_.end(), go)); }
    // Returns the first match, or nullptr if there is none. Callers use the result unchecked, so
    // an edit may only name objects that still exist.
    GameObject* Object(const std::string& name) const {
        for (GameObject* go : objects_)
            if (go->name == name) return go;
        return nullptr;
    }

protected:
    // Runs one query under the current walkStaticTree setting. A miss gives an empty answer, so a
    // hit in one tree and a miss in the other compare as different.
    Answer Ask(const QueryCase& c) {
        PhysicsWorld& p = physics();
        Answer a;
        RaycastHit hit;
        switch (c.kind) {
            case Kind::Ray:
                if (p.Raycast(c.origin, c.direction, hit, c.reach, c.mask, c.triggers)) a.Add(hit);
                break;
            case Kind::RayIgnoring:
                // Takes no trigger setting, so the case's `triggers` has no effect on this kind of
                // query.
                if (p.RaycastIgnoring(c.origin, c.direction, hit, c.reach, c.mask,
                                      Object("Jet")->GetComponent<Rigidbody>()))
                    a.Add(hit);
                break;
            case Kind::RayAll:
                for (const RaycastHit& h : p.RaycastAll(c.origin, c.direction, c.reach, c.mask, c.triggers))
                    a.Add(h);
                break;
            case Kind::SphereCast:
                // The radius is fixed at 2.5 because reach already holds the distance.
                if (p.SphereCast(c.origin, 2.5f, c.direction, hit, c.reach, c.mask, c.triggers)) a.Add(hit);
                break;
            case Kind::OverlapSphere:
                // Overlaps yield colliders without hit data, so only the list of colliders is
                // compared.
                for (Collider* col : p.OverlapSphere(c.origin, c.reach, c.mask, c.triggers))
                    a.colliders.push_back(col);
                break;
            case Kind::OverlapCapsule:
                for (Collider* col : p.OverlapCapsule(c.origin, c.direction, c.reach, c.mask, c.triggers))
                    a.colliders.push_back(col);
                break;
        }
        return a;
    }

    // Whether some collider the query could meet moves with a body, or is a trigger it would take: then the
    // static solids alone cannot answer it.
    bool MeetsMoreThanStatic(const QueryCase& c) const {
        // UseGlobal defers to the world's setting, read through physics_, which CheckAll must have
        // set first.
        const bool triggers = c.triggers == QueryTriggerInteraction::Collide ||
                              (c.triggers == QueryTriggerInteraction::UseGlobal && physics_->queriesHitTriggers);
        for (GameObject* go : objects_) {
            if (!go->activeInHierarchy()) continue;
            for (const auto& comp : go->components()) {
                const auto* col = dynamic_cast<const Collider*>(comp.get());
                // Only the layer is compared, not the distance: a body far from the ray still
                // counts, since its layer may hold colliders the static tree lacks.
                if (col == nullptr || !col->enabled() || (c.mask & (1 << go->layer())) == 0) continue;
                // A body's collider counts even if it is a trigger and triggers are ignored; a
                // static trigger counts only if the query takes triggers.
                if (col->attachedRigidbody() != nullptr || (col->isTrigger && triggers)) return true;
            }
        }
        return false;
    }

    // Every query, answered by the static tree where it may and by the whole broadphase: the same to the bit.
    // Returns the queries that walked the static tree.
    std::vector<std::string> CheckAll(const std::string& when) {
        std::vector<std::string> walked;
        PhysicsWorld& p = physics();
        // Set before the loop because MeetsMoreThanStatic reads the trigger setting through it.
        physics_ = &p;
        for (const QueryCase& c : kQueries) {
            p.walkStaticTree = true;
            // The counter is the only sign of which path answered, as the answers themselves
            // should be equal.
            const std::uint64_t before = p.staticTreeWalks();
            const Answer fast = Ask(c);
            const bool alone = p.staticTreeWalks() != before;
            p.walkStaticTree = false;
            const Answer full = Ask(c);
            // With the switch off the second query must not add a walk, and the first may have
            // added one at most.
            EXPECT_EQ(p.staticTreeWalks(), before + (alone ? 1 : 0)) << when << ": " << c.name;
            // Switched back on here, so queries made after CheckAll may use the static tree again.
            p.walkStaticTree = true;
            EXPECT_TRUE(fast == full) << when << ": " << c.name << "\n  static tree: " << fast.Names()
                                      << "\n  broadphase:  " << full.Names();
            if (alone) {
                walked.push_back(c.name);
                // This checks one direction only: a query that could have used the static tree but
                // did not passes here. The test of the world as built pins that down through
                // staticAsBuilt.
                EXPECT_FALSE(MeetsMoreThanStatic(c)) << when << ": " << c.name << " took the static tree";
            }
        }
        return walked;
    }

    // Plain pointers in order of creation; the world destroys the objects.
    std::vector<GameObject*> objects_;
    GameObject* jet_ = nullptr;
    // Null until the first CheckAll.
    const PhysicsWorld* physics_ = nullptr;
};

TEST_F(StaticTreeQueryTest, TheWorldAsBuiltAnswersAsTheWholeBroadphaseDoes) {
    const std::vector<std::string> walked = CheckAll("as built");
    for (const QueryCase& c : kQueries) {
        // Compared in both directions, so a query that stops using the static tree fails as well
        // as one that starts to.
        const bool took = std::find(walked.begin(), walked.end(), c.name) != walked.end();
        EXPECT_EQ(took, c.staticAsBuilt) << c.name;
        if (c.firstHit == nullptr) continue;
        // Asked once more with walkStaticTree on, as CheckAll leaves it. The ASSERT guards front()
        // against an empty answer.
        const Answer a = Ask(c);
        ASSERT_FALSE(a.colliders.empty()) << c.name;
        EXPECT_EQ(a.colliders.front()->gameObject()->name, c.firstHit) << c.name;
    }
}

// The ties: every ray onto colliders at one place finds one of them, and the one the whole broadphase finds.
TEST_F(StaticTreeQueryTest, TiesGoToTheColliderTheWholeBroadphaseWouldFind) {
    for (const QueryCase& c : kQueries) {
        // Leaves one query, all hits onto the water boxes; the other RayAll cases ask for the
        // ground layer alone.
        if (c.kind != Kind::RayAll || c.mask != kGroundMask) continue;
        const Answer all = Ask(c);
        ASSERT_EQ(all.colliders.size(), 4u) << c.name << ": " << all.Names();
        // The hits are read seven entries apart, so entries 7, 14 and 21 are compared with entry
        // 0, the first hit's distance. The stride has to match what RayAnswer::Add stores for each
        // hit.
        for (std::size_t i = 1; i < all.colliders.size(); ++i)
            EXPECT_EQ(all.bits[i * 7], all.bits[0]) << "the water boxes are hit at one distance";
    }
    // The water boxes are moved away and back in turns, which takes them into the broadphase's tree of moving boxes
    // for a few steps, with looser boxes there; each time the nearest is the same.
    for (int round = 0; round < 4; ++round) {
        GameObject* w = Object("Water" + std::to_string(round));
        // At z 60 the box covers z 10 to 110, out of reach of the ray at z 0. The sync after each
        // move matters: with a single one at the end the box would seem never to have left.
        w->transform()->SetPosition({700, 9, 60});
        physics().SyncTransforms();
        w->transform()->SetPosition({700, 9, 0});
        physics().SyncTransforms();
        CheckAll("water box " + std::to_string(round) + " turned");
        Steps(1);
        CheckAll("a step after water box " + std::to_string(round) + " turned");
        Steps(3);
        CheckAll("steps after water box " + std::to_string(round) + " turned");
    }
}

// A named change to the built world. `apply` gets the fixture for finding objects and the world
// for destroying them.
struct Edit {
    const char* name;
    std::function<void(StaticTreeQueryTest&, World&)> apply;
};

// The parameter is an index into Edits(), not an Edit, so the same list also serves the test that
// applies them all in a row.
class StaticTreeEdits : public StaticTreeQueryTest, public ::testing::WithParamInterface<int> {
public:
    static const std::vector<Edit>& Edits();
};

const std::vector<Edit>& StaticTreeEdits::Edits() {
    // Built on the first call, so it is ready when the suite is instantiated during static
    // initialisation, before main.
    static const std::vector<Edit> edits = {
        {"a house moved by its transform",
         [](StaticTreeQueryTest& t, World&) {
             // A shift of only 2, from x -120.
             t.Object("House1")->transform()->SetPosition({-118, 15, -150});
         }},
        {"a house moved far",
         [](StaticTreeQueryTest& t, World&) {
             // From the rows of houses to the water. The box now covers y 9 to 19, so rays at x
             // 700 meet its top before the water's at 10.
             t.Object("House5")->transform()->SetPosition({701, 14, 1});
         }},
        {"a house scaled",
         [](StaticTreeQueryTest& t, World&) {
             // Grows the box to 24 by 15 by 24 about its centre, which changes its bounds while
             // its position stays the same.
             t.Object("House2")->transform()->SetLocalScale({2, 1.5f, 2});
         }},
        {"the world's origin shifted",
         [](StaticTreeQueryTest& t, World&) {
             // The queries keep their coordinates while the world moves under them, so the same
             // rays meet other places afterwards.
             t.physicsWorld().ShiftOrigin({-250, 0, 130});
         }},
        {"a water box disabled",
         [](StaticTreeQueryTest& t, World&) { t.Object("Water2")->GetComponent<Collider>()->SetEnabled(false); }},
        {"a tile disabled",
         [](StaticTreeQueryTest& t, World&) { t.Object("TerrainB")->GetComponent<Collider>()->SetEnabled(false); }},
        {"a house destroyed",
         [](StaticTreeQueryTest& t, World& w) {
             GameObject* h = t.Object("House6");
             // Must precede the destruction, or the next MeetsMoreThanStatic would read a deleted
             // object.
             t.Forget(h);
             w.DestroyImmediate(h);
         }},
        {"the beacons' layer gets the jet's sensor",
         [](StaticTreeQueryTest& t, World&) { t.Object("Sensor")->SetLayer(kBeacons); }},
        {"the beacons' layer gets the jet",
         [](StaticTreeQueryTest& t, World&) { t.Object("Jet")->SetLayer(kBeacons); }},
        {"the beacon becomes a body",
         [](StaticTreeQueryTest& t, World&) { t.Object("Beacon")->AddComponent<Rigidbody>()->isKinematic = true; }},
        {"the ground gets the vehicle", [](StaticTreeQueryTest& t, World&) { t.Object("Vehicle")->SetLayer(kGround); }},
        {"the water gets the jet's sensor",
         [](StaticTreeQueryTest& t, World&) { t.Object("Sensor")->SetLayer(kWater); }},
        {"the jet flies down onto the water",
         [](StaticTreeQueryTest& t, World&) {
             // Changes no layer. The jet's underside is at 12, above the water's top at 10, so
             // queries at the water must still go by layer and not by what is near.
             t.Object("Jet")->transform()->SetPosition({700, 13, 0});
         }},
        {"queries take triggers no more",
         [](StaticTreeQueryTest& t, World&) { t.physicsWorld().queriesHitTriggers = false; }},
        {"the fence is no trigger",
         [](StaticTreeQueryTest& t, World&) { t.Object("Fence")->GetComponent<Collider>()->isTrigger = false; }},
        {"a house becomes a trigger",
         [](StaticTreeQueryTest& t, World&) { t.Object("House11")->GetComponent<Collider>()->isTrigger = true; }},
        {"a new house on the water",
         [](StaticTreeQueryTest& t, World&) {
             // Its top is at 12, 2 above the water, so it becomes the nearest hit at x 700 on the
             // ground mask. It has to be kept as well, to be counted by MeetsMoreThanStatic.
             GameObject* h = t.BoxAt("House12", {700, 10, 0}, {10, 4, 10}, false);
             t.Keep(t.OnGround(h));
         }},
    };
    return edits;
}

// Each edit on its own, asked at once (before any step) and after steps.
TEST_P(StaticTreeEdits, AnswerAsTheWholeBroadphaseDoes) {
    const Edit& e = Edits()[static_cast<std::size_t>(GetParam())];
    // Besides checking, this records which queries walked the static tree before the edit, for the
    // comparison at the end.
    const std::vector<std::string> asBuilt = CheckAll(std::string("as built, before ") + e.name);
    e.apply(*this, world);
    // No step has run since the edit, so the queries themselves have to take it up.
    CheckAll(std::string(e.name) + ", at once");
    Steps(1);
    CheckAll(std::string(e.name) + ", a step later");
    Steps(4);
    const std::vector<std::string> after = CheckAll(std::string(e.name) + ", steps later");
    // The edits that give a body's collider to a layer take its queries off the static tree.
    for (const QueryCase& c : kQueries) {
        const bool was = std::find(asBuilt.begin(), asBuilt.end(), c.name) != asBuilt.end();
        const bool is = std::find(after.begin(), after.end(), c.name) != after.end();
        // Only queries that left the static tree are looked at, and each needs a body or a taken
        // trigger on its layers as the reason. Edits that let more queries use it, such as the
        // fence losing its trigger, are covered by CheckAll.
        if (was && !is) {
            EXPECT_TRUE(MeetsMoreThanStatic(c)) << e.name << ": " << c.name << " left the static tree";
        }
    }
}

// All the edits one after the other, each seen by the queries made after it.
TEST_F(StaticTreeQueryTest, EditsOneAfterTheOtherAnswerAsTheWholeBroadphaseDoes) {
    // The edits pile up in one world, so their order in the list matters: once House6 is
    // destroyed, no later edit may look it up.
    for (const Edit& e : StaticTreeEdits::Edits()) {
        e.apply(*this, world);
        CheckAll(std::string("after ") + e.name);
        Steps(2);
        CheckAll(std::string("steps after ") + e.name);
    }
}

// The range excludes its end, so it covers each index of the list and grows with it.
INSTANTIATE_TEST_SUITE_P(Edits, StaticTreeEdits, ::testing::Range(0, static_cast<int>(StaticTreeEdits::Edits().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The test takes its name from the edit, so edit names must stay
                             // distinct.
                             return TestName(StaticTreeEdits::Edits()[static_cast<std::size_t>(info.param)].name);
                         });

}  // namespace
}  // namespace sortie::engine::test
