#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LargePageHeap.h"
#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// Bodies, colliders and joints come and go while others fly on: the records of the ones made after others were
// destroyed take the places those left. Each flight must come out as it does in a world of its own, whoever held
// its records' places before, and whoever still holds the places around them.
class RecordReuse : public PhysicsTest {
protected:
    // A carrier (2 x 1 x 4 m box, 1 000 kg) holding a store (a 0.4 x 0.4 x 2 m box, 200 kg, taking no contacts) on
    // a fixed joint under a hard point, the store with a fuse trigger of its own: two bodies, three colliders and a
    // joint, welded by the step. Flights are 100 m apart and never meet.
    struct Flight {
        Vector3 velocity;
        Vector3 spin;
    };
    struct Jet {
        GameObject* root = nullptr;
        Rigidbody* carrier = nullptr;
        Rigidbody* store = nullptr;
        Vector3 at;
        Flight flight;
        std::uint64_t madeAtStep = 0;  // the world's fixed steps when it was made
    };

    static Jet MakeJet(World& w, const std::string& name, const Vector3& at, const Flight& flight) {
        Jet j;
        j.at = at;
        j.flight = flight;
        j.madeAtStep = w.fixedStepCount();
        j.root = w.CreateGameObject(name);
        j.root->transform()->SetPosition(at);
        j.root->AddComponent<BoxCollider>()->size = {2, 1, 4};
        j.carrier = j.root->AddComponent<Rigidbody>();
        j.carrier->mass = 1000.0f;
        GameObject* hardPoint = w.CreateGameObject(name + "HardPoint", j.root->transform());
        hardPoint->transform()->SetLocalPosition({0, -1, 0});
        GameObject* s = w.CreateGameObject(name + "Store", hardPoint->transform());
        s->transform()->SetLocalPosition({0.5f, 0, 0.5f});
        s->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 2.0f};
        j.store = s->AddComponent<Rigidbody>();
        j.store->mass = 200.0f;
        j.store->detectCollisions = false;
        GameObject* fuse = w.CreateGameObject(name + "Fuse", s->transform());
        fuse->transform()->SetLocalPosition({0, 0, 1});
        auto* sphere = fuse->AddComponent<SphereCollider>();
        sphere->radius = 0.5f;
        sphere->isTrigger = true;
        s->AddComponent<FixedJoint>()->connectedBody = j.carrier;
        for (Rigidbody* rb : {j.carrier, j.store}) {
            rb->useGravity = false;
            rb->drag = 0.0f;
            rb->angularDrag = 0.0f;
        }
        j.carrier->SetVelocity(flight.velocity);
        j.carrier->SetAngularVelocity(flight.spin);
        return j;
    }

    static void StepTo(World& w, std::uint64_t steps) {
        while (w.fixedStepCount() < steps)
            w.Step(kDt);
    }

    // The jet's state against the same jet flown alone for as many steps, bit for bit.
    static void ExpectAsAlone(const Jet& j, std::uint64_t stepsNow) {
        World alone;
        Jet twin = MakeJet(alone, j.root->name, j.at, j.flight);
        StepTo(alone, stepsNow - j.madeAtStep);
        const std::string who = j.root->name;
        EXPECT_EQ(j.carrier->position(), twin.carrier->position()) << who;
        EXPECT_EQ(j.carrier->rotation(), twin.carrier->rotation()) << who;
        EXPECT_EQ(j.carrier->velocity(), twin.carrier->velocity()) << who;
        EXPECT_EQ(j.carrier->angularVelocity(), twin.carrier->angularVelocity()) << who;
        EXPECT_EQ(j.store->transform()->position(), twin.store->transform()->position()) << who;
        EXPECT_EQ(j.store->velocity(), twin.store->velocity()) << who;
    }
};

TEST_F(RecordReuse, JetsMadeWhereDestroyedOnesWereFlyAsInAWorldOfTheirOwn) {
    const std::vector<Flight> flights = {
        {{0, 0, 250}, {0, 0.02f, 0}},
        {{30, -5, 200}, {0.05f, 0, 0.01f}},
        {{-80, 10, 0}, {0, 0, 0.3f}},
        {{0, 0, 0}, {0.1f, -0.2f, 0.05f}},
    };
    // More jets than one block of record places holds, so that the later ones are placed in a block of their own.
    constexpr int kFirst = 40;
    constexpr int kLater = 14;
    std::vector<Jet> jets;
    for (int i = 0; i < kFirst; ++i)
        jets.push_back(MakeJet(world, "Jet" + std::to_string(i), {100.0f * static_cast<float>(i), 500, 0},
                               flights[i % flights.size()]));
    Steps(5);
    std::vector<Jet> flying;
    for (int i = 0; i < kFirst; ++i) {
        if (i % 3 == 1)
            world.DestroyImmediate(jets[i].root);
        else
            flying.push_back(jets[i]);
    }
    for (int k = 0; k < kLater; ++k)
        flying.push_back(MakeJet(world, "Later" + std::to_string(k), {100.0f * static_cast<float>(kFirst + k), 500, 0},
                                 flights[(k + 1) % flights.size()]));
    Steps(25);
    const std::uint64_t now = world.fixedStepCount();
    ASSERT_GE(now, 30u);
    for (const Jet& j : flying) {
        ASSERT_NE(j.carrier->rec(), nullptr) << j.root->name;
        ExpectAsAlone(j, now);
    }
}

// The pools' blocks come out of chunks of 2 MiB shared by every record type: a jet's two bodies, three colliders and
// joint take about 4 KiB, so these jets' records fill more than one chunk (wherever the earlier tests left the last
// one), and the blocks on either side of a chunk's end belong to jets flying side by side.
TEST_F(RecordReuse, JetsWhoseRecordsFillMoreThanOneChunkFlyAsInAWorldOfTheirOwn) {
    const std::vector<Flight> flights = {
        {{0, 0, 250}, {0, 0.02f, 0}},
        {{30, -5, 200}, {0.05f, 0, 0.01f}},
        {{-80, 10, 0}, {0, 0, 0.3f}},
    };
    constexpr int kJets = 700;
    std::vector<Jet> jets;
    for (int i = 0; i < kJets; ++i)
        jets.push_back(MakeJet(world, "Jet" + std::to_string(i),
                               {100.0f * static_cast<float>(i % 30), 500, 100.0f * static_cast<float>(i / 30)},
                               flights[i % flights.size()]));
    Steps(12);
    const std::uint64_t now = world.fixedStepCount();
    for (const Jet& j : jets) {
        ASSERT_NE(j.carrier->rec(), nullptr) << j.root->name;
        ExpectAsAlone(j, now);
    }
}

// Every object, component and array of 700 jets destroyed, and 700 jets made in their places: in the programs' heap
// (where the tests run on it) the new ones take the blocks the old ones left, class by class, in another order. Each
// must fly as it does in a world of its own.
TEST_F(RecordReuse, JetsMadeInTheHeapBlocksOfDestroyedOnesFlyAsInAWorldOfTheirOwn) {
    const std::vector<Flight> flights = {
        {{0, 0, 250}, {0, 0.02f, 0}},
        {{30, -5, 200}, {0.05f, 0, 0.01f}},
        {{-80, 10, 0}, {0, 0, 0.3f}},
        {{0, 0, 0}, {0.1f, -0.2f, 0.05f}},
    };
    constexpr int kJets = 700;
    const auto placeOf = [](int i) {
        return Vector3{100.0f * static_cast<float>(i % 30), 500, 100.0f * static_cast<float>(i / 30)};
    };
    std::vector<Jet> first;
    for (int i = 0; i < kJets; ++i)
        first.push_back(MakeJet(world, "First" + std::to_string(i), placeOf(i), flights[i % flights.size()]));
    Steps(3);
    std::vector<const void*> objects;  // every game object of the first jets
    const auto gather = [&objects](const Transform* t, const auto& self) -> void {
        objects.push_back(t->gameObject());
        for (int i = 0; i < t->childCount(); ++i)
            self(t->GetChild(i), self);
    };
    for (const Jet& j : first) {
        gather(j.root->transform(), gather);
        world.DestroyImmediate(j.root);
    }
    Steps(1);  // their memory goes after the frame
    std::vector<Jet> again;
    for (int i = 0; i < kJets; ++i)  // the other way round, with other flights
        again.push_back(
            MakeJet(world, "Again" + std::to_string(i), placeOf(kJets - 1 - i), flights[(i + 1) % flights.size()]));
    if (LargePageHeap::Process().Owns(again.front().root)) {
        // The heap gave the old objects' blocks to the new ones.
        std::sort(objects.begin(), objects.end());
        int reused = 0;
        for (const Jet& j : again)
            reused += std::binary_search(objects.begin(), objects.end(), static_cast<const void*>(j.root)) ? 1 : 0;
        EXPECT_GT(reused, kJets / 2);
    }
    Steps(10);
    const std::uint64_t now = world.fixedStepCount();
    for (const Jet& j : again) {
        ASSERT_NE(j.carrier->rec(), nullptr) << j.root->name;
        ExpectAsAlone(j, now);
    }
}

}  // namespace
}  // namespace sortie::engine::test
