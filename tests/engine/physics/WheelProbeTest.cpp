/*
 * Holds a three-wheeled body 50 m up without gravity, sets one obstacle of a chosen kind at a
 * measured gap from the left wheel's ray, and compares what the wheels report after one step with
 * rays the test casts itself. Build has to run before Place, because the obstacle is positioned
 * from the left wheel's own ray. The test's rays are cast before the step, while everything is
 * still where it was put, and they supply both the expected contact and the expected compression.
 * The table also states the left wheel's answer outright, so the two must agree.
 */
#include <string>
#include <vector>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// What stands near the left wheel of a three-wheeled body held in the air, and whether that wheel touches it.
struct Near {
    const char* name;
    // BodyBox has a Rigidbody of its own, while BodyChildBox sits on a child of an object that has
    // one. Trigger and IgnoredLayer lie within reach in the table and must still leave the wheel
    // ungrounded.
    enum class Kind { Nothing, StaticBox, BodyBox, BodyChildBox, Trigger, IgnoredLayer } kind;
    // Negative when the obstacle cuts the ray short: -0.2 ends it 0.2 m early, which is then the
    // compression expected of the wheel.
    float gap;      // m from the end of the left wheel's suspension ray up to the obstacle's top
    bool grounded;  // the left wheel's answer
    float rollDeg;  // the body rolled about its forward axis: the rays leave sideways
};

class WheelProbeTest : public PhysicsTest, public ::testing::WithParamInterface<Near> {
protected:
    static constexpr float kTravel = 0.5f;
    static constexpr float kRadius = 0.4f;
    static constexpr int kIgnoredLayer = 9;

    void Build(float rollDeg) {
        jet_ = Make("Jet");
        jet_->transform()->SetPosition({0, 50, 0});
        // A roll of 90 degrees turns the body's down direction to world +X, so the rays run level.
        jet_->transform()->SetRotation(Quaternion::Euler(0, 0, rollDeg));
        jet_->AddComponent<BoxCollider>()->size = {2, 1, 6};
        body_ = jet_->AddComponent<Rigidbody>();
        body_->mass = 3000.0f;
        body_->useGravity = false;
        // Place and the test take index 1 as the left wheel, so this order has to stay.
        wheels_ = {Wheel("Nose", {0, -0.5f, 2}), Wheel("Left", {-1.5f, -0.5f, -1}), Wheel("Right", {1.5f, -0.5f, -1})};
    }
    WheelCollider* Wheel(std::string name, const Vector3& at) {
        GameObject* go = Make(std::move(name), jet_);
        go->transform()->SetLocalPosition(at);
        auto* w = go->AddComponent<WheelCollider>();
        w->radius = kRadius;
        w->suspensionDistance = kTravel;
        return w;
    }
    // A 1 m cube whose face toward the left wheel lies gap beyond the end of its ray, along the ray.
    void Place(Near::Kind kind, float gap) {
        if (kind == Near::Kind::Nothing) return;
        Vector3 top, down;
        float reach;
        wheels_[1]->ProbeRay(top, down, reach);
        // The 0.5 is half the cube's side, which puts its near face at reach + gap from the ray's
        // start and not its centre.
        const Vector3 centre = top + down * (reach + gap + 0.5f);
        GameObject* go = nullptr;
        switch (kind) {
            case Near::Kind::BodyChildBox: {
                GameObject* carrier = Make("Carrier");
                // The carrier's own sphere is kept 5 m away from the box, so a contact can come
                // only from the child's collider.
                carrier->transform()->SetPosition(centre + Vector3(0, -5, 0));
                carrier->transform()->SetRotation(jet_->transform()->rotation());
                carrier->AddComponent<SphereCollider>()->radius = 0.5f;
                carrier->AddComponent<Rigidbody>()->useGravity = false;
                go = Make("Obstacle", carrier);
                go->transform()->SetPosition(centre);
                go->transform()->SetRotation(jet_->transform()->rotation());
                go->AddComponent<BoxCollider>()->size = {1, 1, 1};
                return;
            }
            default:
                go = BoxAt("Obstacle", centre, {1, 1, 1}, kind == Near::Kind::BodyBox);
                break;
        }
        // The cube turns about its own centre, which keeps its face square to the ray and the gap
        // true for a rolled body as well.
        go->transform()->SetRotation(jet_->transform()->rotation());
        // A falling box would change the gap during the step.
        if (kind == Near::Kind::BodyBox) go->GetComponent<Rigidbody>()->useGravity = false;
        if (kind == Near::Kind::Trigger) go->GetComponent<BoxCollider>()->isTrigger = true;
        if (kind == Near::Kind::IgnoredLayer) go->SetLayer(kIgnoredLayer);
    }

    GameObject* jet_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::vector<WheelCollider*> wheels_;
};

// Each wheel's answer after a step is what its ray cast on its own finds: a wheel that is not cast because nothing
// is near must be one whose ray would have missed.
TEST_P(WheelProbeTest, EveryWheelAnswersAsItsOwnRay) {
    const Near& c = GetParam();
    physics().IgnoreLayerCollision(0, kIgnoredLayer);
    Build(c.rollDeg);
    Place(c.kind, c.gap);
    // The objects were just placed through their transforms, and the rays below are cast before
    // any step has run.
    physics().SyncTransforms();
    std::vector<bool> expected;
    std::vector<float> distances;
    for (WheelCollider* w : wheels_) {
        Vector3 top, down;
        float reach;
        w->ProbeRay(top, down, reach);
        RaycastHit hit;
        // The jet's body is left out of the cast because the nose wheel sits on the bottom face of
        // the jet's own box. The mask comes from the wheel's layer, so the ignored layer is
        // filtered here too.
        expected.push_back(physics().RaycastIgnoring(top, down, hit, reach,
                                                     physics().GetLayerCollisionMask(w->gameObject()->layer()), body_));
        // Means something only for a ray that hit; the loop below skips the others before reading
        // it.
        distances.push_back(reach - hit.distance);
    }
    Steps(1);
    EXPECT_EQ(wheels_[1]->isGrounded(), c.grounded);
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const WheelCollider* w = wheels_[i];
        EXPECT_EQ(w->isGrounded(), expected[i]) << w->gameObject()->name;
        if (!expected[i]) continue;
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit)) << w->gameObject()->name;
        EXPECT_EQ(hit.collider->gameObject()->name, "Obstacle");
        // The spring can't be pressed further than its travel, so a deeper hit is capped at 0.5 m.
        // A gap of -0.3 stays under the cap and expects 0.3.
        EXPECT_FLOAT_EQ(w->compression(), std::min(distances[i], kTravel)) << w->gameObject()->name;
    }
}

// The rows with gaps of 0.005 and 2.0 bracket a miss: one face lies 5 mm past the ray's end, the
// other far off. The names become part of the test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(Obstacles, WheelProbeTest,
                         ::testing::Values(Near{"InTheAir", Near::Kind::Nothing, 0.0f, false, 0.0f},
                                           Near{"StaticBoxInReach", Near::Kind::StaticBox, -0.2f, true, 0.0f},
                                           Near{"StaticBoxJustBeyond", Near::Kind::StaticBox, 0.005f, false, 0.0f},
                                           Near{"StaticBoxWellBeyond", Near::Kind::StaticBox, 2.0f, false, 0.0f},
                                           Near{"OtherBodyInReach", Near::Kind::BodyBox, -0.3f, true, 0.0f},
                                           Near{"PartOfAnotherBodyInReach", Near::Kind::BodyChildBox, -0.3f, true,
                                                0.0f},
                                           Near{"TriggerInReach", Near::Kind::Trigger, -0.3f, false, 0.0f},
                                           Near{"IgnoredLayerInReach", Near::Kind::IgnoredLayer, -0.3f, false, 0.0f},
                                           Near{"RolledStaticBoxInReach", Near::Kind::StaticBox, -0.2f, true, 90.0f},
                                           Near{"RolledStaticBoxBeyond", Near::Kind::StaticBox, 0.3f, false, 90.0f}),
                         [](const ::testing::TestParamInfo<Near>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sortie::engine::test
