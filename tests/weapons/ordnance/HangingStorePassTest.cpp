#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/ordnance/SimBomb.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// A hanging store and a hard point of this client's aircraft leave the frame's passes while they have nothing to
// do. Each case runs twice in one world, far apart: once as the game does, once with the store (and its hard
// point) put back on the passes after every frame. Both must fare the same, frame by frame.
class HangingStorePassTest : public WeaponsTest {
protected:
    enum class Action { Fire, Arm, Jettison, Destroy, Deactivate, Activate, PylonFire, RemoteMode };
    struct Event {
        int frame;
        Action action;
    };
    struct Case {
        const char* name;
        bool onPylon;  // hung from a hard point on a flying carrier, released through it
        std::vector<Event> events;
    };
    struct Run {
        engine::Ref<GameObject> store;
        engine::Ref<SimBomb> bomb;
        WeaponHanger* hp = nullptr;
        GameObject* target = nullptr;
        Vector3 offset;
    };

    // A free AIM-9M hanging (not released) in front of a block, or a hard point's MK-82 over a target.
    Run Setup(const Case& c, const Vector3& offset) {
        Run r;
        r.offset = offset;
        if (c.onPylon) {
            GameObject* carrier = Carrier("Viper", offset + Vector3(0, 150, 0), {0, 0, 150});
            r.hp = HardPoint(carrier, "HP1", "MK82", {0, -1.5f, 0});
            r.target = Target("Field", offset + Vector3(0, 1, 1000), {80, 4, 600});
        } else {
            GameObject* go = world.Instantiate(engine::Resources::Load("AIM9M"), offset + Vector3(0, 5000, 0),
                                               engine::Quaternion::identity());
            world.DestroyImmediate(go->GetComponent<engine::FixedJoint>());
            auto* body = go->GetComponent<engine::Rigidbody>();
            body->useGravity = false;
            body->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
            r.store = go;
            r.bomb = go->GetComponent<SimBomb>();
            r.target = Target("Block", offset + Vector3(0, 5000, 100), {20, 20, 20});
        }
        return r;
    }

    void Apply(Run& r, Action a) {
        if (r.hp != nullptr && !r.bomb && r.hp->ordnance() != nullptr) {
            r.store = r.hp->ordnance();
            r.bomb = r.hp->ordnance()->GetComponent<SimBomb>();
        }
        SimBomb* bomb = r.bomb.get();
        auto launch = [&] {
            auto* body = bomb->GetComponent<engine::Rigidbody>();
            if (r.hp == nullptr && body != nullptr) body->SetVelocity({0, 0, 800});
        };
        switch (a) {
            case Action::Fire:
                launch();
                bomb->Fire();
                break;
            case Action::Arm:
                bomb->ArmWarHead();
                break;
            case Action::Jettison:
                launch();
                bomb->JettisonDrop();
                break;
            case Action::Destroy:
                engine::Object::Destroy(r.store.get());
                break;
            case Action::Deactivate:
                r.store->SetActive(false);
                break;
            case Action::Activate:
                r.store->SetActive(true);
                break;
            case Action::PylonFire:
                r.hp->gameObject()->BroadcastMessage("Fire");
                break;
            case Action::RemoteMode:
                r.hp->SetRemoteMode();
                break;
        }
    }

    // Back on the passes: a store or hard point that took itself off them stays on from now on.
    static void KeepOnPasses(Run& r) {
        if (SimBomb* bomb = r.bomb.get()) bomb->SetEnabled(true);
        if (r.hp != nullptr) r.hp->SetEnabled(true);
    }
};

TEST_F(HangingStorePassTest, AStoreOffThePassesWhileItHangsFaresAsOneKeptOnThem) {
    using A = Action;
    const std::vector<Case> cases = {
        {"released", false, {{20, A::Fire}}},
        {"armed while hanging, then released", false, {{15, A::Arm}, {30, A::Fire}}},
        {"released and armed in one frame", false, {{20, A::Fire}, {20, A::Arm}}},
        {"jettisoned", false, {{20, A::Jettison}}},
        {"destroyed while it hangs", false, {{20, A::Destroy}}},
        {"deactivated and activated while it hangs, then released",
         false,
         {{10, A::Deactivate}, {14, A::Activate}, {25, A::Fire}, {25, A::Arm}}},
        {"dropped from a hard point", true, {{90, A::PylonFire}}},
        {"dropped from a hard point made a copy's first", true, {{60, A::RemoteMode}, {90, A::PylonFire}}},
    };
    constexpr int kFrames = 480;
    Ground(0.0f);  // 20 km square: a store released over no ground would count as below it
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in a column of its own, 1 km from the others.
        const Vector3 column(-8000.0f + 2000.0f * static_cast<float>(index++), 0, 0);
        Run game = Setup(c, column);
        Run kept = Setup(c, column + Vector3(1000, 0, 0));
        bool sawParked = false, sawPylonParked = false;
        for (int f = 1; f <= kFrames; ++f) {
            for (const Event& e : c.events) {
                if (e.frame != f) continue;
                Apply(game, e.action);
                Apply(kept, e.action);
            }
            Step();
            KeepOnPasses(kept);
            if (c.onPylon && !game.bomb && game.hp->ordnance() != nullptr) {
                game.bomb = game.hp->ordnance()->GetComponent<SimBomb>();
                kept.bomb = kept.hp->ordnance()->GetComponent<SimBomb>();
                game.store = game.hp->ordnance();
                kept.store = kept.hp->ordnance();
            }
            if (game.hp != nullptr) {
                EXPECT_EQ(game.hp->enabled(), game.hp->remote()) << "frame " << f;
                sawPylonParked |= !game.hp->enabled();
            }
            ASSERT_EQ(static_cast<bool>(game.bomb), static_cast<bool>(kept.bomb)) << "frame " << f;
            SimBomb* g = game.bomb.get();
            SimBomb* k = kept.bomb.get();
            if (g == nullptr) continue;
            EXPECT_EQ(g->isExploded, k->isExploded) << "frame " << f;
            EXPECT_EQ(g->released(), k->released()) << "frame " << f;
            EXPECT_EQ(g->hanging(), k->hanging()) << "frame " << f;
            if (f > 5 && g->gameObject()->activeInHierarchy()) {
                EXPECT_EQ(g->enabled(), !g->hanging()) << "frame " << f << ": off the pass exactly while it hangs";
                sawParked |= !g->enabled();
            }
            EXPECT_TRUE(engine::test::VectorNear(g->transform()->position() - game.offset,
                                                 k->transform()->position() - kept.offset, 0.5f))
                << "frame " << f;
        }
        EXPECT_TRUE(sawParked) << "the store hung off the pass at some point";
        if (c.onPylon) {
            EXPECT_TRUE(sawPylonParked);
        }
        const std::vector<float> a = game.target->GetComponent<DamageProbe>()->Damages();
        const std::vector<float> b = kept.target->GetComponent<DamageProbe>()->Damages();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(a[i], b[i], 1.0f) << "damage " << i;
    }
}

}  // namespace
}  // namespace sortie::weaponstest
