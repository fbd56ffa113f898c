#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/flightkit/F16CFlightTest.h"

namespace sortie::test {
namespace {

// The F-16C on the flight-dynamics kit, trimmed level at 5 000 m and 250 m/s, clean and then with two AIM-9M on the
// wing tips and four Mk-82 under the wings on jointed bodies: the stores must not set the kit's body moving.
class KitCarriageTest : public F16CFlightTest {
protected:
    struct Flight {
        float worstRate = 0.0f;    // rad/s, largest body rate
        double worstHeight = 0.0;  // m from the start height
        float worstOffset = 0.0f;  // m, a store from its hard point
    };
    Flight FlyLevel(bool loaded) {
        MainGamePlay::gameMode = MainGamePlay::GameMode::InstantCombat;
        AirStart(5000.0f, 250.0f);
        std::vector<WeaponHanger*> hps;
        if (loaded) {
            const std::pair<const char*, Vector3> fit[] = {
                {"AIM9M", {-4.9f, -1.05f, -1.5f}}, {"MK82", {-3.0f, -1.6f, -0.5f}}, {"MK82", {-2.0f, -1.6f, -0.5f}},
                {"MK82", {2.0f, -1.6f, -0.5f}},    {"MK82", {3.0f, -1.6f, -0.5f}},  {"AIM9M", {4.9f, -1.05f, -1.5f}}};
            int i = 0;
            for (const auto& [prefab, at] : fit) {
                GameObject* go = w->CreateGameObject("HP" + std::to_string(++i), root->transform(), false);
                go->transform()->SetLocalPosition(at);
                auto* hp = go->AddComponent<WeaponHanger>();
                hp->ordnance_prefab = engine::Resources::Load(prefab);
                go->SetActive(true);
                hps.push_back(hp);
            }
            Frame();
            Frame();
            for (WeaponHanger* hp : hps)
                EXPECT_NE(hp->ordnance(), nullptr);
        }
        Frame();
        Flight f;
        const double start = Height();
        Fly(
            20.0f, [&](float) { return LevelFlight(*core, start, 250.0, 0.8f); },
            [&](float t) {
                if (t < 2.0f) return;  // the pilot settles first
                f.worstRate = std::max(f.worstRate, body->angularVelocity().magnitude());
                f.worstHeight = std::max(f.worstHeight, std::abs(Height() - start));
                for (WeaponHanger* hp : hps)
                    f.worstOffset =
                        std::max(f.worstOffset, engine::Vector3::Distance(hp->ordnance()->transform()->position(),
                                                                          hp->transform()->position()));
            });
        return f;
    }
};

TEST_F(KitCarriageTest, HangingStoresLeaveTheKitFlyingAsItFliesClean) {
    const Flight clean = FlyLevel(false);
    engine::World second;
    Open(second);
    const Flight loaded = FlyLevel(true);
    EXPECT_LT(loaded.worstRate, clean.worstRate + 0.01f) << "clean " << clean.worstRate;
    EXPECT_LT(loaded.worstHeight, clean.worstHeight + 2.0) << "clean " << clean.worstHeight;
    EXPECT_LT(loaded.worstOffset, 0.02f);
    MainGamePlay::ResetSession();
}

}  // namespace
}  // namespace sortie::test
