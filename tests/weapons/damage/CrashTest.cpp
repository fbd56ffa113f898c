// Contacts that are crashes: a unit body flying into a slab of ground at a given speed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "tests/weapons/damage/DamageFixture.h"

namespace sortie {
namespace {

using damagetest::DamageTest;
using damagetest::DamageWitness;
using engine::GameObject;
using engine::Vector3;

// One contact to try. The defaults describe plain terrain and an ordinary unit past its spawn
// grace, so a case names only what differs. Designated initialisers must follow the order of
// declaration, so moving a field here can break the table below.
struct Impact {
    const char* name;
    float speed;  // m/s straight down
    bool onWheels = false;
    std::string groundTag = "Untagged";
    int groundLayer = 8;
    bool skyralis = false, v2 = false, copy = false;
    int allowCollision = 0;
    float after = 6;  // s after the unit started
};

// Flies a fresh unit into a fresh slab and listens in three places: the ground object, the unit's
// root and the part that touches. This separates the damage dealt, the damage taken and the
// messages meant for the part alone.
class Crash : public DamageTest {
protected:
    // The unit (side 2, 100 points) 1 m over a ground slab, still until it is sent down.
    void Fly(const Impact& c) {
        GameObject* slab = Make("Ground");
        slab->tag = c.groundTag;
        slab->SetLayer(c.groundLayer);
        auto* box = slab->AddComponent<engine::BoxCollider>();
        box->size = Vector3(200, 10, 200);
        box->center = Vector3(0, -5, 0);
        ground = slab->AddComponent<DamageWitness>();

        GameObject* root = Make("Unit", nullptr, false);
        root->transform()->SetPosition({0, 4, 0});
        body = root->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->mass = 1000;
        body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
        // Only a copy gets the marker component; the other cases run without one.
        if (c.copy) root->AddComponent<UnitMasterSettings>()->isREMOTE = true;
        unit = root->AddComponent<SimDamagablePart>();
        unit->mySide = 2;
        unit->DamageModel_Skyralis = c.skyralis;
        unit->DamageModelV2 = c.v2;
        witness = root->AddComponent<DamageWitness>();
        // The part that touches: the fuselage, or a gear leg with its wheel.
        GameObject* contact = Make(c.onWheels ? "GearLeg" : "Fuselage", root);
        // The box is 1 m high and hangs 2.5 m below the root at 4 m, so its underside starts at 4
        // - 2.5 - 0.5 = 1 m.
        contact->transform()->SetLocalPosition({0, -2.5f, 0});
        contact->AddComponent<engine::BoxCollider>()->size = Vector3(2, 1, 6);
        // The wheel is there only to mark the leg as landing gear. It is disabled so that the box
        // makes the contact, as it does for the fuselage.
        if (c.onWheels) contact->AddComponent<engine::WheelCollider>()->SetEnabled(false);
        part = contact->AddComponent<DamageWitness>();
        root->SetActive(true);
        // Set for every flight, so a case that allows collisions does not carry over into the
        // next.
        MainGamePlay::allow_collision = c.allowCollision;
        // The unit hangs still while its spawn grace runs. With the default 6 s the grace is over,
        // with 3 s it is not.
        Seconds(c.after, 0.02f);
        body->SetVelocity({0, -c.speed, 0});
        // Half a second is enough even for the slowest case, which covers the 1 m gap at 5 m/s in
        // 0.2 s.
        Seconds(0.5f, 0.02f);
    }
    std::vector<std::string> Damage(const DamageWitness* w) const { return w->Starting("Damage"); }

    DamageWitness* ground = nullptr;
    DamageWitness* witness = nullptr;
    DamageWitness* part = nullptr;
    engine::Rigidbody* body = nullptr;
    SimDamagablePart* unit = nullptr;
};

TEST_F(Crash, WhatAContactDoesByItsSpeedSurfaceAndTheUnit) {
    struct Case {
        Impact impact;
        bool explodes;
        std::vector<std::string> groundHears;  // damage the ground object hears
        bool breaksAway;
        bool water = false;
    };
    const std::vector<std::string> none;
    // 30 m/s × 100 points × 0.02 = 60 points, named with the unit's own side (2), down and up the other object.
    const std::vector<std::string> sixty = {"Damage(60, 2)", "Damage(60, 2)"};
    // The speeds bracket the limit of each surface: 19 and 30 m/s for terrain, 45 and 55 for
    // grass, 80 and 110 for a runway. A runway already breaks the part away at 80 and deals the
    // ground no damage even when the unit explodes. On grass 55 × 100 × 0.02 gives 110 points.
    const std::vector<Case> cases = {
        {{.name = "30 m/s on its wheels, into terrain", .speed = 30, .onWheels = true}, false, none, false},
        {{.name = "30 m/s fuselage first, into terrain", .speed = 30}, true, sixty, false},
        {{.name = "19 m/s into terrain", .speed = 19}, false, none, false},
        {{.name = "80 m/s onto a runway", .speed = 80, .groundTag = "PavedSurface"}, false, none, true},
        {{.name = "110 m/s onto a runway", .speed = 110, .groundTag = "PavedSurface"}, true, none, true},
        {{.name = "45 m/s onto grass", .speed = 45, .groundTag = "GrassSurface"}, false, none, false},
        {{.name = "55 m/s onto grass", .speed = 55, .groundTag = "GrassSurface"},
         true,
         {"Damage(110, 2)", "Damage(110, 2)"},
         false},
        {{.name = "a further crash layer", .speed = 30, .groundLayer = 29}, true, sixty, false},
        {{.name = "the default layer", .speed = 30, .groundLayer = 0}, false, none, false},
        {{.name = "the default layer, collisions on", .speed = 30, .groundLayer = 0, .allowCollision = 1},
         true,
         sixty,
         false},
        {{.name = "parts only: no explosion, the damage all the same", .speed = 30, .v2 = true}, false, sixty, false},
        {{.name = "in the spawn grace", .speed = 30, .after = 3}, false, none, false},
        {{.name = "on the kit: terrain is for the fuse", .speed = 80, .skyralis = true}, false, none, false},
        {{.name = "on the kit: water", .speed = 30, .groundLayer = 4, .skyralis = true}, false, none, false, true},
        {{.name = "water", .speed = 5, .groundLayer = 4}, false, none, false, true},
        {{.name = "a remote copy", .speed = 110, .copy = true}, false, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impact.name);
        Fly(c.impact);
        EXPECT_EQ(unit->isDestroyed, c.explodes);
        EXPECT_EQ(Damage(ground), c.groundHears);
        // Breaking away and striking water are reported to the touching part, so they are counted
        // there and not on the root.
        EXPECT_EQ(part->Count("BreakAway(false)"), c.breaksAway ? 1 : 0);
        EXPECT_EQ(part->Count("StruckWater"), c.water ? 1 : 0);
        if (!c.groundHears.empty()) {
            // The unit takes the same damage from nobody.
            const std::string own = "Damage(" + c.groundHears[0].substr(7, c.groundHears[0].find(',') - 7) + ", 0)";
            EXPECT_EQ(witness->Count(own), 1) << own;
        }
        // Both go before the next case, since Fly builds a new unit and a new slab in the same
        // place.
        world.DestroyImmediate(unit->gameObject());
        world.DestroyImmediate(ground->gameObject());
    }
}

}  // namespace
}  // namespace sortie
