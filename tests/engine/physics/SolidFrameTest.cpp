#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {
namespace {

// A jet: a body with its own unit box, a gear leg 2 m ahead and 1 m down, and a bay door under an empty bay
// 2 m to the right; no gravity. Near the origin or 5 km out, where world coordinates round to half a millimetre.
class JetTest : public PhysicsTest {
public:
    void MakeJet(bool farOut) {
        physics().SetGravity(Vector3::zero());
        base = farOut ? Vector3(4000, 0, 3000) : Vector3::zero();
        jet = BoxAt("Jet", base, {1, 1, 1}, true);
        leg = BoxAt("Leg", Vector3::zero(), {0.2f, 1, 0.2f}, false);
        leg->transform()->SetParent(jet->transform(), false);
        leg->transform()->SetLocalPosition({0, -1, 2});
        bay = Make("Bay", jet);
        bay->transform()->SetLocalPosition({2, 0, 0});
        door = BoxAt("Door", Vector3::zero(), {1, 0.1f, 1}, false);
        door->transform()->SetParent(bay->transform(), false);
        Steps(2);  // everything cached before the edits
    }
    GameObject* Part(std::string name, const Vector3& size) {
        return BoxAt(std::move(name), Vector3::zero(), size, false);
    }

    // What a ray straight down meets at (x, z) from the jet's base, and the height of its top from there.
    bool Top(float x, float z, std::string& name, float& y) {
        RaycastHit hit;
        if (!Physics::Raycast(base + Vector3(x, 20, z), Vector3::down(), hit, 40.0f)) return false;
        name = hit.collider->gameObject()->name;
        y = hit.point.y - base.y;
        return true;
    }

    Vector3 base;
    GameObject* jet = nullptr;
    GameObject* leg = nullptr;
    GameObject* bay = nullptr;
    GameObject* door = nullptr;
};

struct FrameCase {
    const char* name;
    std::function<void(JetTest&)> edit;
    float x, z;        // where the ray comes down, from the jet's base
    const char* part;  // what it meets
    float top;         // and the height of its top, from the jet's base
    bool stillInside;  // nothing moved inside the jet: no part is re-placed in it
};

const FrameCase kCases[] = {
    {"nothing", [](JetTest&) {}, 0, 2, "Leg", -0.5f, true},
    {"lower the gear leg",
     [](JetTest& t) {
         t.leg->transform()->SetLocalPosition({0, -3, 2});
     },
     0, 2, "Leg", -2.5f, false},
    {"fold the gear leg flat", [](JetTest& t) { t.leg->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0)); }, 0,
     2.4f, "Leg", -0.9f, false},
    {"move the empty bay over the door",
     [](JetTest& t) {
         t.bay->transform()->SetLocalPosition({2, 1, 0});
     },
     2, 0, "Door", 1.05f, false},
    {"tip the empty bay over the door",
     [](JetTest& t) { t.bay->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90)); }, 2, 0, "Door", 0.5f, false},
    {"hang the gear leg under the bay", [](JetTest& t) { t.leg->transform()->SetParent(t.bay->transform(), false); }, 2,
     2, "Leg", -0.5f, false},
    {"widen the empty bay",
     [](JetTest& t) {
         t.bay->transform()->SetLocalScale({2, 1, 2});
     },
     2, 0.8f, "Door", 0.05f, false},
    {"move the jet with nothing inside moving",
     [](JetTest& t) { t.jet->transform()->SetPosition(t.base + Vector3(0, 5, 0)); }, 0, 2, "Leg", 4.5f, true},
    {"move the jet, its door follows", [](JetTest& t) { t.jet->transform()->SetPosition(t.base + Vector3(0, 5, 0)); },
     2, 0, "Door", 5.05f, true},
    {"lower the gear leg, then move the jet",
     [](JetTest& t) {
         t.leg->transform()->SetLocalPosition({0, -3, 2});
         Physics::SyncTransforms();
         t.jet->transform()->SetPosition(t.base + Vector3(0, 5, 0));
     },
     0, 2, "Leg", 2.5f, false},
    {"move the jet, then lower the gear leg",
     [](JetTest& t) {
         t.jet->transform()->SetPosition(t.base + Vector3(0, 5, 0));
         Physics::SyncTransforms();
         t.leg->transform()->SetLocalPosition({0, -3, 2});
     },
     0, 2, "Leg", 2.5f, false},
    {"stretch the gear leg",
     [](JetTest& t) {
         t.leg->transform()->SetLocalScale({1, 3, 1});
     },
     0, 2, "Leg", 0.5f, false},
    // The jet's own scale moves the leg in the jet's frame (and the leg and the jet's box grow with it).
    {"stretch the jet",
     [](JetTest& t) {
         t.jet->transform()->SetLocalScale({1, 2, 1});
     },
     0, 2, "Leg", -1.0f, false},
    // Mirrored, the shapes keep their sizes: only the leg's place in the jet changes.
    {"mirror the jet's height",
     [](JetTest& t) {
         t.jet->transform()->SetLocalScale({1, -1, 1});
     },
     0, 2, "Leg", 1.5f, false},
    {"move a lone part of the jet back and forth",
     [](JetTest& t) {
         t.leg->transform()->SetLocalPosition({0, -3, 2});
         Physics::SyncTransforms();
         t.leg->transform()->SetLocalPosition({0, -1, 2});
     },
     0, 2, "Leg", -0.5f, false},
    // Turned as a whole, the jet carries its parts round: their frames in it are the ones it had.
    {"turn the jet a quarter, its leg swings round",
     [](JetTest& t) { t.jet->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); }, 2, 0, "Leg", -0.5f, true},
    // Moved while out of the jet, the leg comes back where it was moved to, not where it was last measured.
    {"lower the gear leg while it is disabled, then enable it",
     [](JetTest& t) {
         auto* c = t.leg->GetComponent<Collider>();
         c->SetEnabled(false);
         Physics::SyncTransforms();
         t.leg->transform()->SetLocalPosition({0, -3, 2});
         Physics::SyncTransforms();
         c->SetEnabled(true);
     },
     0, 2, "Leg", -2.5f, false},
    {"hang a new part under the empty bay",
     [](JetTest& t) {
         GameObject* flap = t.Part("Flap", {0.4f, 0.2f, 0.4f});
         flap->transform()->SetParent(t.bay->transform(), false);
         flap->transform()->SetLocalPosition({0, 1, 0});
     },
     2, 0, "Flap", 1.1f, false},
};

class PartsFollowEdits : public JetTest, public ::testing::WithParamInterface<std::tuple<FrameCase, bool>> {};

// The edit is seen by a query after an explicit sync, and still after a step.
TEST_P(PartsFollowEdits, AtTheNextSyncAndStep) {
    const auto& [c, farOut] = GetParam();
    MakeJet(farOut);
    const std::uint64_t refits = physics().compoundRefits();
    c.edit(*this);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0)
            Physics::SyncTransforms();
        else
            Steps(1);
        std::string name;
        float y = 0;
        ASSERT_TRUE(Top(c.x, c.z, name, y)) << (pass ? "stepped" : "synced");
        EXPECT_EQ(name, c.part) << (pass ? "stepped" : "synced");
        EXPECT_NEAR(y, c.top, 2e-3f) << (pass ? "stepped" : "synced");
        if (c.stillInside) {
            EXPECT_EQ(physics().compoundRefits(), refits) << (pass ? "stepped" : "synced");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PartsFollowEdits, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             return TestName(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_5kmOut" : "_atOrigin");
                         });

class FlyingJet : public JetTest, public ::testing::WithParamInterface<bool> {};

// Flying, the parts stay where they are on the jet step after step, 5 km out as at the origin, and nothing is
// re-placed in the jet: they did not move in it.
TEST_P(FlyingJet, CarriesItsParts) {
    MakeJet(GetParam());
    jet->GetComponent<Rigidbody>()->SetVelocity({0, 3, 250});
    const std::uint64_t refits = physics().compoundRefits();
    for (int i = 1; i <= 25; ++i) {
        Steps(2);
        base = jet->transform()->position();
        std::string name;
        float y = 0;
        ASSERT_TRUE(Top(0, 2, name, y));
        EXPECT_EQ(name, "Leg");
        EXPECT_NEAR(y, -0.5f, 2e-3f) << "step " << 2 * i;
        ASSERT_TRUE(Top(2, 0, name, y));
        EXPECT_EQ(name, "Door");
        EXPECT_NEAR(y, 0.05f, 2e-3f) << "step " << 2 * i;
    }
    EXPECT_EQ(physics().compoundRefits(), refits);
}

INSTANTIATE_TEST_SUITE_P(Places, FlyingJet, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("FiveKmOut") : std::string("AtOrigin");
});

// A sensor (a trigger) 2 m left of the jet, 1 m across, as the centre of mass moves (fuel burning): the sensor stays
// where it is on the jet, whether the jet stays, is moved in the same sync, or flies on.
class ShiftingCentre : public JetTest, public ::testing::WithParamInterface<bool> {
public:
    void AddSensor() {
        sensor = BoxAt("Sensor", Vector3::zero(), {1, 1, 1}, false);
        sensor->GetComponent<Collider>()->isTrigger = true;
        sensor->transform()->SetParent(jet->transform(), false);
        sensor->transform()->SetLocalPosition({-2, 0, 0});
        Steps(2);
    }
    void ExpectSensorTop(float top, const std::string& when) {
        std::string name;
        float y = 0;
        ASSERT_TRUE(Top(-2, 0, name, y)) << when;
        EXPECT_EQ(name, "Sensor") << when;
        EXPECT_NEAR(y, top, 2e-3f) << when;
    }
    GameObject* sensor = nullptr;
};

TEST_P(ShiftingCentre, LeavesTheSensorsWhereTheyAre) {
    MakeJet(GetParam());
    AddSensor();
    auto* rb = jet->GetComponent<Rigidbody>();
    rb->SetCenterOfMass({0, 0, 0.5f});
    Physics::SyncTransforms();
    ExpectSensorTop(0.5f, "centre moved");
    rb->SetCenterOfMass({0.3f, -0.1f, 0});
    jet->transform()->SetPosition(base + Vector3(0, 5, 0));
    Physics::SyncTransforms();
    ExpectSensorTop(5.5f, "centre moved with the jet");
    rb->SetVelocity({0, 2, 150});
    for (int i = 1; i <= 10; ++i) {
        rb->SetCenterOfMass({0, 0, 0.02f * static_cast<float>(i)});
        Steps(1);
        base = jet->transform()->position();
        ExpectSensorTop(0.5f, "flying, step " + std::to_string(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Places, ShiftingCentre, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("FiveKmOut") : std::string("AtOrigin");
});

}  // namespace
}  // namespace sortie::engine::test
