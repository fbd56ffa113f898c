#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/flightkit/F16CFlightTest.h"

namespace sortie::test {
namespace {

// The F-16C on the flight-dynamics kit, trimmed level at 5 000 m and 250 m/s, clean and then with the stores of its
// content (AIM-9M on the wing tips, AIM-7M on 2 and 8, four Mk-82) on jointed bodies: the stores must not set the
// kit's body moving.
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
        // The hard points have started and load in the next frame: a clean aircraft leaves its weapons behind now.
        if (!loaded) w->DestroyImmediate(root->transform()->Find("Weapons")->gameObject());
        Frame();
        std::vector<WeaponHanger*> hps;
        for (WeaponHanger* hp : root->GetComponentsInChildren<WeaponHanger>())
            if (hp->ordnance() != nullptr) hps.push_back(hp);
        EXPECT_EQ(hps.size(), loaded ? 8u : 0u);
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
