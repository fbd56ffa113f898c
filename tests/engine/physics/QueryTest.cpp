/*
 * Checks the world queries (rays, sphere casts, sphere and capsule overlaps) against a small scene
 * whose distances can be worked out by hand. The fixture lays out the same row of boxes before
 * each test; tests that need terrain, a mesh, a slab or a body of several parts add it beside that
 * row, which stays in the world and can be hit too. Results are compared with distances, names or
 * pointers, and where overlaps are compared as lists their order counts as well. Tests that move
 * an object by its transform after a step call SyncTransforms before they query.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// A row of unit boxes along +z at z = 5, 10, 15: the middle one a trigger, the last on layer 9.
class QueryTest : public PhysicsTest {
protected:
    // The boxes reach half a metre to each side, so the faces turned to the origin lie at z = 4.5,
    // 9.5 and 14.5; the distances and radii in the tests are chosen around these. Near and Trigger
    // stay on the layer they are created with. The order of creation matters too: the overlap
    // tests expect Near, Trigger, Far.
    void SetUp() override {
        near_ = BoxAt("Near", {0, 0, 5}, {1, 1, 1}, false);
        trigger_ = BoxAt("Trigger", {0, 0, 10}, {1, 1, 1}, false);
        trigger_->GetComponent<Collider>()->isTrigger = true;
        // The one box of the row with a body, so that a hit can be checked for a rigidbody as well
        // as for none. Being kinematic, it is not pulled out of the row by gravity in the tests
        // that step.
        far_ = BoxAt("Far", {0, 0, 15}, {1, 1, 1}, true);
        far_->GetComponent<Rigidbody>()->isKinematic = true;
        far_->SetLayer(9);
    }
    GameObject* near_;
    GameObject* trigger_;
    GameObject* far_;
};

// The expected distance is the centre at 5 less half the box, 4.5, and the normal points back
// along the ray. Near has no body, so the hit carries a null rigidbody but still a transform. The
// three calls at the end must fail: a reach of 4.0 ends half a metre before the face, and a zero
// direction is a miss, not an error.
TEST_F(QueryTest, RaycastReportsTheNearestHitWithItsData) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
    EXPECT_EQ(hit.collider, near_->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(VectorNear(hit.point, {0, 0, 4.5f}, 1e-3f));
    EXPECT_TRUE(VectorNear(hit.normal, {0, 0, -1}, 1e-3f));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, near_->transform());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));     // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit, 100.0f));  // wrong way
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit, 100.0f));   // no direction
}

TEST_F(QueryTest, MasksAndTriggerPolicyChooseWhatIsHit) {
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        const char* expected;  // nullptr: no hit
    };
    // Clears bit 0 alone. That takes out Near and Trigger together, so the first box left is Far,
    // even though triggers count in that case.
    const int notDefault = ~1;
    for (Case c : {Case{"all", kAllLayers, QueryTriggerInteraction::UseGlobal, true, "Near"},
                   Case{"skip default layer", notDefault, QueryTriggerInteraction::UseGlobal, true, "Far"},
                   Case{"layer 9 only", 1 << 9, QueryTriggerInteraction::Collide, true, "Far"},
                   Case{"nothing", 1 << 20, QueryTriggerInteraction::Collide, true, nullptr}}) {
        physics().queriesHitTriggers = c.globalHitsTriggers;
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, c.mask, c.triggers);
        if (c.expected == nullptr) {
            EXPECT_FALSE(got) << c.name;
        } else {
            // A miss has to end the test here, because the next line follows hit.collider.
            ASSERT_TRUE(got) << c.name;
            EXPECT_EQ(hit.collider->gameObject()->name, c.expected) << c.name;
        }
    }
    // From between the first two boxes the trigger is next, unless triggers are ignored.
    struct From {
        QueryTriggerInteraction triggers;
        bool global;
        const char* expected;
    };
    for (From f :
         {From{QueryTriggerInteraction::UseGlobal, true, "Trigger"},
          From{QueryTriggerInteraction::UseGlobal, false, "Far"}, From{QueryTriggerInteraction::Ignore, true, "Far"},
          From{QueryTriggerInteraction::Collide, false, "Trigger"}}) {
        // Set again for each case, since the value would otherwise carry over from the one before.
        // It decides only under UseGlobal: Ignore passes the trigger with the flag on, and Collide
        // stops at it with the flag off.
        physics().queriesHitTriggers = f.global;
        RaycastHit hit;
        // z = 7 is past Near's back face at 5.5, which leaves Trigger 2.5 m ahead and Far 7.5 m
        // ahead.
        ASSERT_TRUE(Physics::Raycast({0, 0, 7}, {0, 0, 1}, hit, 100.0f, kAllLayers, f.triggers));
        EXPECT_EQ(hit.collider->gameObject()->name, f.expected);
    }
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
    // One hit for each box, at 4.5, 9.5 and 14.5. No trigger policy is passed, so the default one
    // must let the trigger in; the Ignore call below drops it and leaves two.
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject(), near_);
    EXPECT_EQ(hits[1].collider->gameObject(), trigger_);
    EXPECT_EQ(hits[2].collider->gameObject(), far_);
    EXPECT_EQ(hits[2].rigidbody, far_->GetComponent<Rigidbody>());
    EXPECT_LT(hits[0].distance, hits[1].distance);
    auto solid = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(solid.size(), 2u);
}

TEST_F(QueryTest, SphereCastHitsWhatARayMisses) {
    RaycastHit hit;
    // Passing 0.8 m beside the near box: a ray misses it, a 0.5 m sphere grazes it.
    EXPECT_TRUE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, hit, 100.0f, ~(1 << 9), QueryTriggerInteraction::Ignore) ==
                false);
    // The path runs 0.8 - 0.5 = 0.3 m beside the box, within the 0.5 m radius. The sphere meets
    // the front edge when its centre is sqrt(0.25 - 0.09) = 0.4 m before z = 4.5, that is after
    // about 4.1 m, hence the bounds of 4 and 5.
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject(), near_);
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 5.0f);
}

TEST_F(QueryTest, OverlapSphereFindsCollidersInRegistrationOrder) {
    // Near and Far both have a face 4.5 m from the centre, so 5.2 reaches them and 4.4 does not.
    // The centre lies inside Trigger; an order by distance would put that one first, which is how
    // the checks below tell registration order from nearness.
    auto all = Physics::OverlapSphere({0, 0, 10}, 5.2f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->gameObject(), near_);
    EXPECT_EQ(all[1]->gameObject(), trigger_);
    EXPECT_EQ(all[2]->gameObject(), far_);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 4.4f).size(), 1u);  // only the trigger within reach
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, 4.4f, kAllLayers, QueryTriggerInteraction::Ignore).empty());
    auto layer9 = Physics::OverlapSphere({0, 0, 10}, 100.0f, 1 << 9);
    ASSERT_EQ(layer9.size(), 1u);
    EXPECT_EQ(layer9[0]->gameObject(), far_);
    // A corner of a box is further than its faces.
    EXPECT_TRUE(Physics::OverlapSphere({1.2f, 1.2f, 5}, 0.7f).empty());
    // Straight beside the face the gap is 1.2 - 0.5 = 0.7 m, inside the radius of 0.75. Diagonally
    // off the edge, as in the check above, it is 0.7 * sqrt(2), about 0.99 m, so a test against a
    // box grown by the radius would wrongly report a touch there.
    EXPECT_EQ(Physics::OverlapSphere({1.2f, 0, 5}, 0.75f).size(), 1u);
}

// A turned body of three parts (a wing, a tail on layer 9, a trigger probe) far from the row: a sphere that holds the
// whole body still applies the mask and trigger rules part by part and keeps the parts' order; one that holds only
// some of it takes just those.
TEST_F(QueryTest, OverlapSphereTakesTheWholeBodyOrItsPartsByTheSameRules) {
    // The 30 degree turn keeps the parts' boxes off the world axes, so their places have to come
    // from the body's pose. The body stands 100 m from the row, out of reach of the 40 m spheres.
    Rigidbody* jet = Body("Jet", {100, 0, 0});
    jet->isKinematic = true;
    jet->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    GameObject* wing = Make("Wing", jet->gameObject());
    wing->transform()->SetLocalPosition({3, 0, 0});
    wing->AddComponent<BoxCollider>()->size = {4, 0.5f, 2};
    GameObject* tail = Make("Tail", jet->gameObject());
    tail->transform()->SetLocalPosition({0, 1, -4});
    tail->AddComponent<BoxCollider>()->size = {0.5f, 2, 1};
    tail->SetLayer(9);
    GameObject* probe = Make("Probe", jet->gameObject());
    probe->transform()->SetLocalPosition({0, 0, 5});
    auto* probeSphere = probe->AddComponent<SphereCollider>();
    probeSphere->radius = 0.5f;
    probeSphere->isTrigger = true;
    Steps(1);
    // Taken in world space from the transform, because the turn of the body moves the wing away
    // from a plain (103, 0, 0). A 2.5 m sphere here holds the entire wing, whose corners are about
    // 2.25 m out, while the tail begins 2.75 m away along the body's x axis alone.
    const Vector3 wingAt = wing->transform()->position();
    struct Case {
        const char* name;
        Vector3 center;
        float radius;
        int mask;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
    };
    // Half a metre from the body's origin, in a gap between the parts. The wing starts 1 m out
    // along its axis, so a 0.2 m sphere here touches nothing although it sits in the middle of the
    // body.
    const Vector3 beside = jet->transform()->position() + Vector3(0, 0, 0.5f);
    for (const Case& c : {
             Case{"whole body", beside, 40.0f, kAllLayers, QueryTriggerInteraction::Collide, {"Wing", "Tail", "Probe"}},
             Case{"whole body, no triggers",
                  beside,
                  40.0f,
                  kAllLayers,
                  QueryTriggerInteraction::Ignore,
                  {"Wing", "Tail"}},
             Case{"whole body, not layer 9",
                  beside,
                  40.0f,
                  ~(1 << 9),
                  QueryTriggerInteraction::Collide,
                  {"Wing", "Probe"}},
             Case{"only layer 9", beside, 40.0f, 1 << 9, QueryTriggerInteraction::Collide, {"Tail"}},
             Case{"the wing alone", wingAt, 2.5f, kAllLayers, QueryTriggerInteraction::Collide, {"Wing"}},
             Case{"body and row",
                  {50, 0, 10},
                  70.0f,
                  kAllLayers,
                  QueryTriggerInteraction::Ignore,
                  {"Near", "Far", "Wing", "Tail"}},
             Case{"just short of the body", beside, 0.2f, kAllLayers, QueryTriggerInteraction::Collide, {}},
         }) {
        std::vector<std::string> got;
        for (Collider* collider : Physics::OverlapSphere(c.center, c.radius, c.mask, c.triggers))
            got.push_back(collider->gameObject()->name);
        // Compares whole lists, so a part that is missing, reported twice or out of order fails
        // the case.
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Whole objects are taken by the boxes the broadphase holds; those must follow a body and a static box that were
// moved by their transforms after the last step, once the transforms are synced. Each sphere holds one place wholly
// (radius 3 around a unit box); the list form answers the same as the returning one and forgets what the list held
// before.
TEST_F(QueryTest, OverlapSphereFollowsObjectsMovedSinceTheStep) {
    Steps(1);
    far_->transform()->SetPosition({40, 0, 15});
    near_->transform()->SetPosition({-40, 0, 5});
    // Hands the two new positions to the physics world without a step; the cases for the old
    // places fail if either box is still held where the step left it.
    Physics::SyncTransforms();
    struct Case {
        const char* name;
        Vector3 center;
        std::vector<std::string> expected;
    };
    // Starts with a collider in it on purpose and is then shared by all the cases. An overload
    // that appended would show Trigger in the first case, where nothing is expected, and earlier
    // results in the later ones.
    std::vector<Collider*> list{trigger_->GetComponent<Collider>()};
    for (const Case& c :
         {Case{"the body's old place", {0, 0, 15}, {}}, Case{"the body's new place", {40, 0, 15}, {"Far"}},
          Case{"the static box's old place", {0, 0, 5}, {}}, Case{"the static box's new place", {-40, 0, 5}, {"Near"}},
          Case{"both new places", {0, 0, 10}, {"Near", "Trigger", "Far"}}}) {
        // The last case has to span both moved boxes: each lies sqrt(40 * 40 + 5 * 5), about 40.3
        // m, from the centre, so 45 holds them whole. With 3 m the other cases stay clear of
        // Trigger, whose nearest face is 4.5 m from either old place.
        const float radius = c.expected.size() == 3 ? 45.0f : 3.0f;
        std::vector<std::string> got, listed;
        for (Collider* collider : Physics::OverlapSphere(c.center, radius))
            got.push_back(collider->gameObject()->name);
        Physics::OverlapSphere(c.center, radius, list);
        for (Collider* collider : list)
            listed.push_back(collider->gameObject()->name);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(listed, c.expected) << c.name;
    }
}

// What a sphere of radius r passes through while it moves along a segment beside the row (the boxes' faces are
// 1.5 m from the line x = 2), including what lies between two sampled ends.
TEST_F(QueryTest, OverlapCapsuleFindsWhatASphereSweptAlongASegmentTouches) {
    struct Case {
        const char* name;
        Vector3 from, to;
        float radius;
        int mask;
        QueryTriggerInteraction triggers;
        std::vector<GameObject*> expected;
    };
    // The value is UseGlobal, so the cases that expect the trigger rest on queriesHitTriggers
    // being on, which this test leaves as the fixture has it.
    const auto collide = QueryTriggerInteraction::UseGlobal;
    for (const Case& c :
         {Case{"whole row", {2, 0, 0}, {2, 0, 20}, 1.6f, kAllLayers, collide, {near_, trigger_, far_}},
          Case{"just out of reach", {2, 0, 0}, {2, 0, 20}, 1.4f, kAllLayers, collide, {}},
          Case{"ends before the last", {2, 0, 0}, {2, 0, 12}, 1.6f, kAllLayers, collide, {near_, trigger_}},
          Case{"ends far apart, none inside",
               {2, 0, -30},
               {2, 0, 40},
               1.6f,
               kAllLayers,
               collide,
               {near_, trigger_, far_}},
          Case{"no triggers", {2, 0, 0}, {2, 0, 20}, 1.6f, kAllLayers, QueryTriggerInteraction::Ignore, {near_, far_}},
          Case{"layer 9 only", {2, 0, 0}, {2, 0, 20}, 1.6f, 1 << 9, collide, {far_}},
          Case{"across the row", {-5, 0, 10}, {5, 0, 10}, 0.1f, kAllLayers, collide, {trigger_}},
          Case{"a point is a sphere", {0, 0, 10}, {0, 0, 10}, 4.4f, kAllLayers, collide, {trigger_}}}) {
        // Pointers are compared in order. In the case with the ends far apart, the segment's ends
        // are 34.5 and 24.5 m from the nearest box along z, so looking at the ends alone would
        // find nothing. In the last case both ends coincide, and the answer must match
        // OverlapSphere with the same 4.4 m radius.
        std::vector<GameObject*> got;
        for (Collider* col : Physics::OverlapCapsule(c.from, c.to, c.radius, c.mask, c.triggers))
            got.push_back(col->gameObject());
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // A segment with an infinite end gives an empty list even though it runs through the row, and
    // so does a negative radius.
    EXPECT_TRUE(Physics::OverlapCapsule({0, 0, 0}, {0, 0, Mathf::Infinity}, 1.0f).empty());
    EXPECT_TRUE(Physics::OverlapCapsule({0, 0, 0}, {0, 0, 1}, -1.0f).empty());
}

TEST_F(QueryTest, QueriesSeeObjectsMovedSinceTheLastStep) {
    Steps(1);
    // Moves the front face to 2 - 0.5 = 1.5, away from where the step saw it.
    near_->transform()->SetPosition({0, 0, 2});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // Its front face is at 0.9 - 0.1 = 0.8, before Near's 1.5. Neither a step nor a sync comes
    // between its creation and the ray, so creation alone must be enough.
    GameObject* late = BoxAt("Late", {0, 0, 0.9f}, {1, 1, 0.2f}, false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));  // new colliders are seen at once
    EXPECT_EQ(hit.collider->gameObject(), late);
}

// Within the frame of a step, queries find bodies where the step left them, not where it found them.
TEST_F(QueryTest, QueriesAfterAStepSeeWhereTheBodiesEnded) {
    // Without gravity the dart stays at height 50, and only its z changes during the step.
    physics().SetGravity(Vector3::zero());
    GameObject* dart = SphereAt("Dart", {0, 50, 0}, 0.5f, true);
    dart->GetComponent<Rigidbody>()->SetVelocity({0, 0, 500});
    Steps(1);
    const float z = dart->transform()->position().z;
    // One step at 500 m/s covers about 10 m, many times the dart's own size, so its old and new
    // places cannot be mistaken for each other. The ray below aims at the z that was read, not at
    // a fixed 10.
    ASSERT_NEAR(z, 10.0f, 0.1f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 60, z}, Vector3::down(), hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject(), dart);
    // The same ray over the starting point finds nothing. Both rays end at y = 40, well above the
    // row, so a box cannot answer in the dart's place.
    EXPECT_FALSE(Physics::Raycast({0, 60, 0}, Vector3::down(), hit, 20.0f, 1 << dart->layer()));
}

TEST_F(QueryTest, LongRaysFindTheTerrain) {
    GameObject* t = Make("Terrain");
    // The position is the field's corner, so with a size of 4000 it spans -2000 to 2000 on x and
    // z. The points below include one a metre from two of its edges.
    t->transform()->SetPosition({-2000, 0, -2000});
    auto* terrain = t->AddComponent<TerrainCollider>();
    terrain->size = {4000, 500, 4000};
    terrain->Generate(129, [](float u, float v) { return 0.5f + 0.25f * std::sin(u * 6.0f) * std::cos(v * 5.0f); });
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1234, 0, -567), Vector3(-1999, 0, 1999), Vector3(700.5f, 0, 33.3f)}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({p.x, 50000.0f, p.z}, Vector3::down(), hit, 60000.0f)) << Show(p);
        // At a height of 50000 neighbouring floats are about 0.004 apart, so 0.05 leaves room for
        // rounding but not for a hit on the wrong part of the slope.
        EXPECT_NEAR(hit.point.y, terrain->SampleHeight(p), 0.05f) << Show(p);
        EXPECT_EQ(hit.collider, terrain);
        EXPECT_GT(hit.normal.y, 0.5f);
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({2500, 50000.0f, 0}, Vector3::down(), hit, 60000.0f));  // beside the terrain
}

TEST_F(QueryTest, RaysDownHitALongThinSlabAnywhereOnIt) {
    // A runway-like slab: 3000 m x 1 m x 45 m with its top 30.1 m up. Short and long rays, all over its length.
    GameObject* slab = BoxAt("Slab", {0.0f, 30.1f, -6000.0f}, {3000.0f, 1.0f, 45.0f}, false);
    // Lowers the 1 m thick box by half its height, so its top lies exactly at the object's own y
    // of 30.1.
    slab->GetComponent<BoxCollider>()->center = {0.0f, -0.5f, 0.0f};
    for (float x : {-1490.0f, -900.0f, -300.0f, 0.0f, 250.0f, 600.0f, 1100.0f, 1490.0f}) {
        for (float above : {4.0f, 101.0f, 5000.0f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 30.1f + above, -6000.0f}, {0, -1, 0}, hit, 100000.0f))
                << "x " << x << ", " << above << " m above";
            // The tolerance is tight for the longest rays: near y = 5030 floats are about 0.0005
            // apart, so the hit point may be off by only about two such steps.
            EXPECT_NEAR(hit.point.y, 30.1f, 1e-3f) << "x " << x << ", " << above << " m above";
            EXPECT_EQ(hit.collider, slab->GetComponent<Collider>());
        }
    }
}

TEST_F(QueryTest, OverlapSphereTouchesTerrainOnlyNearItsSurface) {
    GameObject* t = Make("Terrain");
    t->transform()->SetPosition({-500, 0, -500});
    auto* terrain = t->AddComponent<TerrainCollider>();
    terrain->size = {1000, 100, 1000};
    terrain->Generate(33, [](float u, float v) { return 0.5f + 0.2f * std::sin(u * 4.0f + v * 3.0f); });
    const Vector3 at(300, 0, 300);
    const float ground = terrain->SampleHeight(at);
    // Looks for the terrain among the results instead of counting them, as Near and Trigger share
    // the layer asked for and may be in the list as well.
    auto touches = [&](float height, float radius) {
        for (Collider* c : Physics::OverlapSphere({at.x, ground + height, at.z}, radius, 1 << 0))
            if (c == terrain) return true;
        return false;
    };
    EXPECT_TRUE(touches(1.0f, 1.5f));
    EXPECT_FALSE(touches(5.0f, 1.5f));
    // The centre is far above the ground, yet the field's furthest corner is only about 5.1 km
    // away, so the sphere holds all of it. Lying wholly inside counts as touching, even though the
    // sphere's own surface is nowhere near the ground.
    EXPECT_TRUE(touches(5000.0f, 10000.0f));  // the whole field inside the sphere
}

TEST_F(QueryTest, TriangleMeshIsHitOnItsFaces) {
    GameObject* ramp = Make("Ramp");
    auto* mesh = ramp->AddComponent<MeshCollider>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 2, 1}, {-1, 2, 1}};
    // The first two triangles make up the ramp, where y = z + 1. Index 7 is beyond the four
    // vertices: the mesh must drop that triangle, log one error that names the object, and keep
    // the other two.
    mesh->triangles = {0, 2, 1, 0, 3, 2, 0, 1, 7};  // the last triangle is broken
    RaycastHit hit;
    // At x = z = 0 the ray comes down on the diagonal both good triangles share, so it must not
    // slip through between them; the height there is 1.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20.0f));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_EQ(log.Count(LogLevel::Error, "MeshCollider on 'Ramp'"), 1) << log.Dump();
}

TEST_F(QueryTest, ColliderRaycastTestsOnlyThatCollider) {
    RaycastHit hit;
    auto* farCollider = far_->GetComponent<Collider>();
    auto* nearCollider = near_->GetComponent<Collider>();
    EXPECT_TRUE(nearCollider->Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
    // Far answers at 15 - 0.5 = 14.5 although Near and Trigger stand in front of it, and the hit
    // left by the call before is overwritten.
    ASSERT_TRUE(farCollider->Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
    EXPECT_EQ(hit.collider, farCollider);
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
}

}  // namespace
}  // namespace sortie::engine::test
