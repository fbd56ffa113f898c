/*
 * Checks that physics settings, surface materials and edited collider fields take effect in a
 * running world, and that callbacks may destroy objects while contacts are being reported. Scene
 * settings are filled in on an inactive object and take hold when it is activated; the other tests
 * write to the physics world or to components directly and judge the result by how bodies slide,
 * rest or vanish.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

using SettingsTest = PhysicsTest;

TEST_F(SettingsTest, SceneSettingsApplyGravityMatrixAndMaterials) {
    // Made inactive so that the fields below are complete before activation applies them; the
    // checks then follow with no step in between.
    GameObject* go = Make("Physics", nullptr, false);
    auto* s = go->AddComponent<PhysicsSettings>();
    s->gravity = {0, -20, 0};
    s->layerCollisionMatrix.assign(12, kAllLayers);
    s->layerCollisionMatrix[10] = ~(1 << 11);  // 10 and 11 pass through each other
    s->materials.push_back({"Metal", 0.2f, 0.3f, 0.1f});
    s->materials.push_back({"", 1, 1, 0});
    go->SetActive(true);
    EXPECT_EQ(Physics::gravity().y, -20.0f);
    // Only row 10 was edited, and row 11 still allows layer 10. Asking with the layers swapped
    // shows that one cleared bit is enough to part the pair in both directions.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 10));
    EXPECT_EQ(log.Count(LogLevel::Error, "without a name"), 1);
    GameObject* box = BoxAt("Box", {}, {1, 1, 1}, false);
    auto* c = box->GetComponent<Collider>();
    c->material = "Metal";
    EXPECT_EQ(c->materialName(), "Metal (Instance)");
    EXPECT_EQ(c->sharedMaterial().dynamicFriction, 0.2f);
    ASSERT_NE(physics().FindMaterial("Metal (Instance)"), nullptr);
    EXPECT_EQ(physics().FindMaterial("Metal (Instance)")->bounciness, 0.1f);
    EXPECT_EQ(physics().FindMaterial("Wood"), nullptr);
}

TEST_F(SettingsTest, FrictionOfTheMaterialsSlowsASlidingBox) {
    physics().SetMaterial({"Ice", 0.0f, 0.0f, 0.0f});
    physics().SetMaterial({"Rubber", 1.0f, 1.0f, 0.0f});
    struct Case {
        const char* material;
        float minSpeed, maxSpeed;  // after 1 s sliding from 5 m/s
    };
    for (Case c : {Case{"Ice", 4.9f, 5.01f}, Case{"Rubber", 0.0f, 0.5f}}) {
        GameObject* ground = Ground();
        // Sled and ground get the same material, so the result does not hang on how two different
        // frictions are combined.
        ground->GetComponent<Collider>()->material = c.material;
        GameObject* box = BoxAt("Sled", {0, 0.5f, 0}, {1, 1, 1}, true);
        box->GetComponent<Collider>()->material = c.material;
        auto* rb = box->GetComponent<Rigidbody>();
        rb->constraints = RigidbodyConstraints::FreezeRotation;
        Steps(5);
        rb->SetVelocity({5, 0, 0});
        // At friction 1 the sled loses 9.81 m/s each second and stops from 5 m/s after about 0.51
        // s, well within this second; on ice it should keep its speed.
        Steps(50);
        EXPECT_GE(rb->velocity().x, c.minSpeed) << c.material;
        EXPECT_LE(rb->velocity().x, c.maxSpeed) << c.material;
        world.DestroyImmediate(ground);
        world.DestroyImmediate(box);
    }
}

// Destroys what it hits, at once, from inside the callback.
class Crusher : public Component {
public:
    void OnCollisionEnter(const Collision& c) override { world().DestroyImmediate(c.gameObject); }
    void OnTriggerEnter(Collider* other) override { world().DestroyImmediate(other->gameObject()); }
};

TEST_F(SettingsTest, CallbacksMayDestroyWhatTheyTouch) {
    GameObject* ground = Ground();
    ground->AddComponent<Crusher>();
    for (int i = 0; i < 4; ++i) {
        // The balls start 0.1 m above the ground and 2 m apart, so each meets only the ground,
        // after about seven steps. Odd ones are triggers, which sends them through the other
        // callback.
        GameObject* ball = SphereAt("Ball", {i * 2.0f, 0.6f, 0}, 0.5f, true);
        ball->AddComponent<ContactProbe>();
        if (i % 2) ball->GetComponent<Collider>()->isTrigger = true;
    }
    Steps(20);
    int left = 0;
    for (GameObject* go : world.objects())
        if (go && go->name == "Ball") ++left;
    EXPECT_EQ(left, 0);
    // The ground has no body of its own, so zero means the balls' bodies went with their objects.
    EXPECT_EQ(physics().bodyCount(), 0u);
}

TEST_F(SettingsTest, EditedShapeFieldsRebuildTheCollider) {
    Ground();
    GameObject* ball = SphereAt("Ball", {0, 1, 0}, 0.5f, true);
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    // The larger sphere starts half a metre deep in the ground and has to be pushed out until its
    // centre rests at the new radius.
    ball->GetComponent<SphereCollider>()->radius = 1.0f;
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.02f);
    ball->transform()->SetLocalScale({2, 2, 2});
    Steps(60);
    // The scale multiplies the edited radius: 2 * 1 = 2 m.
    EXPECT_NEAR(ball->transform()->position().y, 2.0f, 0.03f);
}

}  // namespace
}  // namespace sortie::engine::test
