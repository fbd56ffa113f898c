// What finishes a destroyed aircraft or unit: the blow-up fuse, the explosion's effects and ruin, the wreck, the
// hit sounds and the player's health read-out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/net/NetHarness.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/damage/RuinedScript.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/damage/SimDamageDisplay.h"
#include "game/weapons/damage/SimDamageExplode.h"
#include "game/weapons/damage/SimDamagePartBlowUp.h"
#include "game/weapons/damage/SimDamageSoundEffects.h"
#include "tests/weapons/damage/DamageFixture.h"

namespace sortie {
namespace {

using damagetest::DamageTest;
using damagetest::DamageWitness;
using damagetest::Hit;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using C = MainGameSession::CreditType;

// Standard gravity in m/s² and the physics step in seconds, which together turn a load in g into a
// change of speed.
constexpr float kG = 9.81f;
constexpr float kStep = 0.02f;

// Live scene objects made from the template of a name (or of that name), as effects and ruins come out.
std::vector<GameObject*> Named(engine::World& w, const std::string& name) {
    std::vector<GameObject*> out;
    // Templates carry the same name as their copies and objects awaiting destruction are still
    // listed, so both are left out. Otherwise the counts would be too high.
    for (GameObject* go : w.objects())
        if (go != nullptr && !go->isAsset() && !go->destroyPending() &&
            (go->name == name || go->name == name + "(Clone)"))
            out.push_back(go);
    return out;
}

// A 12 t aircraft body flying without gravity, with its damage model and blow-up fuse.
GameObject* Aircraft(engine::World& w, const std::string& name, bool ai, const Vector3& at = {0, 1000, 0}) {
    // Built inactive so that the body, marker and damage model hold their settings before any
    // component wakes on SetActive.
    GameObject* root = w.CreateGameObject(name, nullptr, false);
    root->transform()->SetPosition(at);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->mass = 12000;
    body->useGravity = false;
    root->AddComponent<engine::BoxCollider>()->size = Vector3(1.6f, 1.6f, 14.5f);
    auto* marker = root->AddComponent<UnitMasterSettings>();
    marker->isAI = ai;
    marker->unitName = name;
    marker->myTeamID = 2;
    auto* model = root->AddComponent<SimDamagablePart>();
    model->_unitType = PlayerUnitLib::AIR;
    model->mySide = 2;
    root->AddComponent<SimDamageExplode>();
    root->AddComponent<DamageWitness>();
    root->SetActive(true);
    return root;
}

// A velocity change over one physics step: an acceleration of g times 9.81 m/s² for 0.02 s.
void Jolt(GameObject* aircraft, float g) {
    // VelocityChange ignores the mass, so the 12 t body gets the full jolt: 80 g gives 80 × 9.81 ×
    // 0.02, about 15.7 m/s.
    aircraft->GetComponent<engine::Rigidbody>()->AddForce(Vector3(g * kG * kStep, 0, 0),
                                                          engine::ForceMode::VelocityChange);
}

class BlowUp : public DamageTest {};

// The armed cases sit on both sides of the breaking load, and the early one shows that even a far
// harder jolt does nothing before arming. Each case uses a fresh aircraft, because an exploded
// fuse cannot be tried again.
TEST_F(BlowUp, TheFuseHoldsUntilArmedAndThenBreaksNearEightyG) {
    struct Case {
        const char* name;
        float at;  // s after the aircraft appeared
        float g;
        bool explodes;
    };
    const Case cases[] = {
        {"a 200 g jolt before the fuse is armed", 10, 200, false},
        {"70 g once armed", 21, 70, false},
        {"80 g once armed", 21, 80, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* jet = Aircraft(world, "Jet", true);
        auto* fuse = jet->GetComponent<SimDamageExplode>();
        // The fuse makes a small body of its own, the meter, which the aircraft drags along. With
        // a mass of 1 kg the pull on it in newtons equals the acceleration, about 687 N at 70 g
        // and 785 N at 80 g.
        ASSERT_NE(fuse->tFMeter.get(), nullptr);
        EXPECT_EQ(fuse->tFMeter->gameObject()->name, "tFMeter");
        EXPECT_FLOAT_EQ(fuse->tFMeter->GetComponent<engine::Rigidbody>()->mass, 1);
        Seconds(c.at, 0.02f);
        // The expectation is taken from kArmDelay itself, so it follows the constant as long as
        // that stays between the 10 s and 21 s of the cases.
        EXPECT_EQ(fuse->act, c.at >= SimDamageExplode::kArmDelay);
        Jolt(jet, c.g);
        Seconds(0.5f, 0.02f);
        EXPECT_EQ(fuse->isExploded, c.explodes);
        EXPECT_EQ(WitnessOf(jet)->Count("Explode"), c.explodes ? 1 : 0);
        EXPECT_EQ(jet->GetComponent<SimDamagablePart>()->isExplode, c.explodes);
        // The meter is gone after an explosion and must still be there when the fuse held.
        EXPECT_EQ(fuse->tFMeter.get() == nullptr, c.explodes);
        world.DestroyImmediate(jet);
    }
}

// Follows a player's explosion from the order to the removal of the wreck. The views and sights
// must go with the aircraft, and the death must be counted once over the whole time.
TEST_F(BlowUp, APlayersAircraftTakesItsCockpitAlongAndCountsOneDeath) {
    MainGamePlay::allow_player_damage = 1;
    GameObject* carrier = Make("Carrier");  // hears what goes up to the network relays
    auto* relay = carrier->AddComponent<DamageWitness>();
    GameObject* jet = Aircraft(world, "Own", false);
    jet->transform()->SetParent(carrier->transform());
    jet->tag = "Player";
    for (const char* child : {"AimSpot", "GunsightController"})
        Make(child, jet);
    for (const char* pivot : {"CamPivot1", "CamPivot2", "CamPivot3"})
        Make(pivot)->tag = pivot;
    // One second is far too short for the fuse to arm, so this also shows that an explosion
    // ordered by message does not wait for arming.
    Seconds(1);
    // The order is given twice to show that the second is ignored: every count below must still be
    // one.
    for (int i = 0; i < 2; ++i)
        jet->SendMessage("ExecuteExplode");
    Step(4);
    EXPECT_EQ(WitnessOf(jet)->Count("Explode"), 1);
    EXPECT_EQ(relay->Count("Explode_REMOTE"), 1);
    EXPECT_EQ(env->Count("PlayerDestroyed"), 1);
    EXPECT_EQ(jet->transform()->Find("AimSpot"), nullptr);
    EXPECT_EQ(jet->transform()->Find("GunsightController"), nullptr);
    EXPECT_EQ(world.FindWithTag("CamPivot2"), nullptr);
    EXPECT_EQ(jet->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(Credit(C::DEATH), 1);
    EXPECT_TRUE(jet->GetComponent<SimDamagablePart>()->isCrashReported);
    engine::Ref<GameObject> wreck(jet);
    // The wreck is removed about 300 s after the explosion, so it is there after 299 s and gone
    // two seconds later.
    Seconds(299);
    EXPECT_TRUE(wreck);
    Seconds(2);
    EXPECT_FALSE(wreck);
    // Removing the wreck must not report the death a second time.
    EXPECT_EQ(Credit(C::DEATH), 1);
}

TEST_F(BlowUp, AnEjectedPilotKeepsTheViewsAndIsNoDeath) {
    GameObject* jet = Aircraft(world, "Own", false);
    jet->tag = "Player";
    Make("CamPivot1")->tag = "CamPivot1";
    // The ejection has to come before the explosion, since it is what makes the explosion spare
    // the camera pivots and leave the death count alone.
    jet->BroadcastMessage("PilotEjected");
    jet->SendMessage("ExecuteExplode");
    Step(4);
    EXPECT_NE(world.FindWithTag("CamPivot1"), nullptr);
    EXPECT_EQ(Credit(C::DEATH), 0);
}

// Alpha is the room's master, Bravo is not; both run their own copy of one AI aircraft.
TEST(BlowUpOnPeers, AnAIFuseFiresOnlyOnTheMaster) {
    engine::NetHarness net;
    engine::NetHarness::Peer& alpha = net.AddPeer("Alpha");
    engine::NetHarness::Peer& bravo = net.AddPeer("Bravo");
    net.Step(5);
    // Alpha has to be in the room before Bravo joins, because that order makes Alpha the master.
    net.With(alpha, [&] { alpha.client->CreateRoom("IC"); });
    ASSERT_TRUE(net.RunUntil([&] { return alpha.client->inRoom(); }));
    net.With(bravo, [&] { bravo.client->JoinRoom("IC"); });
    ASSERT_TRUE(net.RunUntil([&] { return bravo.client->inRoom(); }));
    GameObject* jets[2] = {};
    engine::NetHarness::Peer* peers[2] = {&alpha, &bravo};
    for (int i = 0; i < 2; ++i)
        net.With(*peers[i], [&] { jets[i] = Aircraft(*peers[i]->world, "MiG", true); });
    // Both copies must be past the arming delay, or neither fuse could fire and the difference
    // between the peers would prove nothing.
    net.RunFor(21.0, kStep);
    for (int i = 0; i < 2; ++i)
        net.With(*peers[i], [&] { Jolt(jets[i], 100); });
    net.RunFor(1.0, kStep);
    EXPECT_TRUE(jets[0]->GetComponent<SimDamageExplode>()->isExploded);
    EXPECT_FALSE(jets[1]->GetComponent<SimDamageExplode>()->isExploded);
    // The joint broke here too, so the jolt was strong enough and only the missing mastership held
    // the explosion back.
    EXPECT_EQ(jets[1]->GetComponent<SimDamageExplode>()->joint.get(), nullptr);  // broken all the same
}

// Gives a unit one template for each effect, so a test can tell what was spawned by counting the
// live copies by name.
class BlowUpEffects : public DamageTest {
protected:
    GameObject* Template(const std::string& name, bool withBody = false) {
        GameObject* t = world.CreateAsset(name);
        // The ruin needs a body to take over the unit's velocity. Gravity is off so that the
        // velocity can be compared exactly.
        if (withBody) t->AddComponent<engine::Rigidbody>()->useGravity = false;
        return t;
    }
    // A unit with its blow-up and, when it moves, a body flying at velocity.
    SimDamagePartBlowUp* Unit(const Vector3& at, const Vector3& velocity = {}) {
        GameObject* root = Make("Tank", nullptr, false);
        root->transform()->SetPosition(at);
        auto* body = root->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        // A unit without velocity is kinematic and stays where it was put, which keeps the heights
        // and positions in the tests exact.
        body->isKinematic = velocity == Vector3::zero();
        auto* blowUp = root->AddComponent<SimDamagePartBlowUp>();
        blowUp->explosion_prefab = Template("Explosion");
        blowUp->ruin_prefab = Template("Ruin", true);
        blowUp->waterSplashPrefab = Template("Splash");
        blowUp->fire_smoke_prefabs.emplace_back(Template("GroundFire"));
        // Any layer other than 0 would do: the tests look for the change to 0 once the unit is
        // wrecked.
        root->SetLayer(15);
        root->SetActive(true);
        // Set after activation, when the body is live in the world.
        body->SetVelocity(velocity);
        return blowUp;
    }
};

TEST_F(BlowUpEffects, ADestroyedUnitLeavesARuinThatMovesOnAsItDid) {
    SimDamagePartBlowUp* unit = Unit({10, 50, 20}, {100, 0, 0});
    Step(2);
    const Vector3 at = unit->transform()->position();
    engine::Ref<GameObject> tank(unit->gameObject());
    tank->SendMessage("Destroyed");
    // A second message in the same frame must not spawn another explosion or ruin, although the
    // unit is not yet gone.
    tank->SendMessage("Destroyed");
    Step();
    EXPECT_FALSE(tank);
    ASSERT_EQ(Named(world, "Ruin").size(), 1u);
    ASSERT_EQ(Named(world, "Explosion").size(), 1u);
    GameObject* ruin = Named(world, "Ruin")[0];
    EXPECT_TRUE(engine::test::VectorNear(ruin->GetComponent<engine::Rigidbody>()->velocity(), {100, 0, 0}, 1e-3f));
    EXPECT_EQ(ruin->GetComponent<engine::Rigidbody>()->collisionDetectionMode,
              engine::CollisionDetectionMode::Continuous);
    // Allows the distance flown in 0.05 s, 5 m at 100 m/s, between reading the position and
    // looking at the ruin.
    EXPECT_LT((ruin->transform()->position() - at).magnitude(), 100 * 0.05f);
}

// With no ruin to take its place the unit must not be removed. It is marked destroyed and moved
// from layer 15 to layer 0 instead.
TEST_F(BlowUpEffects, WithoutARuinTheUnitStaysAsItsOwnWreck) {
    SimDamagePartBlowUp* unit = Unit({0, 5, 0});
    unit->ruin_prefab = nullptr;
    Step();
    unit->gameObject()->SendMessage("Destroyed");
    Step();
    EXPECT_TRUE(unit->isDestroyed);
    EXPECT_EQ(unit->gameObject()->layer(), 0);
    EXPECT_EQ(Named(world, "Explosion").size(), 1u);
}

TEST_F(BlowUpEffects, AWaterCrashSplashesAndTheRemovalReportsTheKill) {
    SimDamagePartBlowUp* unit = Unit({0, 0, 0});
    auto* model = unit->gameObject()->AddComponent<SimDamagablePart>();
    model->_unitType = PlayerUnitLib::GND;
    model->mySide = 2;
    // Waits out the time after spawning in which a unit takes no damage, or the hit below would
    // not count.
    Seconds(6);
    // A light hit that only leaves an attacker on record, so that there is someone to credit when
    // the water finishes the unit.
    Hit(unit->gameObject(), 10, 1, Me());
    unit->gameObject()->SendMessage("StruckWater");
    Step(4);
    EXPECT_EQ(Named(world, "Splash").size(), 1u);
    EXPECT_EQ(Named(world, "Tank_gnd").size(), 0u);
    EXPECT_EQ(Credit(C::GND_KILL), 1);
}

TEST_F(BlowUpEffects, ALowExplosionSetsTheGroundBelowOnFire) {
    GameObject* ground = Make("Ground");
    ground->SetLayer(8);
    auto* slab = ground->AddComponent<engine::BoxCollider>();
    slab->size = Vector3(2000, 10, 2000);
    // Half the slab's height of 10 m below the origin puts its top face at y = 0, where the fire
    // is expected.
    slab->center = Vector3(0, -5, 0);
    GameObject* hidden = Make("Canopy");
    // The two heights lie on either side of kLowExplosionHeight. The fire of the first case is
    // left in the world, so the second must find one fire and not two.
    for (float height : {12.0f, 35.0f}) {
        SCOPED_TRACE(height);
        SimDamagePartBlowUp* unit = Unit({30, height, -40});
        unit->gameObjectsToDisableAfterExplode.emplace_back(hidden);
        Step();
        unit->gameObject()->SendMessage("Explode");
        const auto fires = Named(world, "GroundFire");
        if (height < SimDamagePartBlowUp::kLowExplosionHeight) {
            ASSERT_EQ(fires.size(), 1u);
            EXPECT_TRUE(engine::test::VectorNear(fires[0]->transform()->position(), {30, 0, -40}, 1e-2f));
        } else {
            EXPECT_EQ(fires.size(), 1u);  // only the one of the low explosion
        }
        EXPECT_FALSE(hidden->activeSelf());
        EXPECT_EQ(unit->gameObject()->layer(), 0);
        // Switched on again so that the next case can see it being hidden.
        hidden->SetActive(true);
    }
}

// Drops a wreck with three loose pieces on a slab. Gravity is off, so it arrives at exactly the
// speed the test asked for.
class Wreck : public DamageTest {
protected:
    RuinedScript* Drop(float speed, int groundLayer = 8) {
        GameObject* ground = Make("Ground");
        ground->SetLayer(groundLayer);
        auto* slab = ground->AddComponent<engine::BoxCollider>();
        slab->size = Vector3(200, 10, 200);
        slab->center = Vector3(0, -5, 0);
        GameObject* wreck = Make("Wreck", nullptr, false);
        // The box is 2 m high, so its underside starts 2 m above the slab: 0.05 s of fall at 40
        // m/s.
        wreck->transform()->SetPosition({0, 3, 0});
        auto* body = wreck->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->mass = 5000;
        // At 60 m/s the wreck covers 1.2 m in a 0.02 s step. Continuous detection registers the
        // contact at the surface rather than deep inside the slab.
        body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
        wreck->AddComponent<engine::BoxCollider>()->size = Vector3(3, 2, 8);
        auto* script = wreck->AddComponent<RuinedScript>();
        script->Explosion_prefab = world.CreateAsset("Explosion");
        script->Smoke_prefab = world.CreateAsset("Smoke");
        script->waterSplash = world.CreateAsset("Splash");
        script->breakMaxDelay = 1.0f;
        for (const char* piece : {"Wing", "Tail", "Gear"}) {
            GameObject* p = Make(piece, wreck);
            p->AddComponent<engine::BoxCollider>()->size = Vector3(0.5f, 0.5f, 0.5f);
            script->goParts.emplace_back(p);
        }
        wreck->SetActive(true);
        body->SetVelocity({0, -speed, 0});
        return script;
    }
};

// The two speeds lie on either side of the limit between a soft and a hard impact.
TEST_F(Wreck, ItStaysThirtySecondsAfterASoftImpactAndGoesAtOnceAfterAHardOne) {
    struct Case {
        float speed;
        bool staysAWhile;
    };
    for (const Case c : {Case{40, true}, Case{60, false}}) {
        SCOPED_TRACE(c.speed);
        RuinedScript* script = Drop(c.speed);
        engine::Ref<GameObject> wreck(script->gameObject());
        Seconds(1, 0.02f);
        ASSERT_TRUE(c.staysAWhile ? static_cast<bool>(wreck) : true);
        if (c.staysAWhile) {
            EXPECT_TRUE(script->isExploded);
            // The soft wreck is still there 29 s after it was dropped and gone at 31 s. Nothing
            // moves any more, so coarse frames of 0.25 s are enough.
            Seconds(28, 0.25f);
            EXPECT_TRUE(wreck);
            Seconds(2, 0.25f);
            EXPECT_FALSE(wreck);
            EXPECT_EQ(Named(world, "Smoke").size(), 0u);
        } else {
            EXPECT_FALSE(wreck);
            EXPECT_EQ(Named(world, "Smoke").size(), 1u);
        }
        EXPECT_EQ(Named(world, "Explosion").size(), 2u);  // when it appeared and when it hit
        // The effects are counted by name across the world, so leftovers would spoil the next
        // case, and a second slab would lie in the same place as the first.
        for (GameObject* go : Named(world, "Ground"))
            world.DestroyImmediate(go);
        for (const char* name : {"Explosion", "Smoke"})
            for (GameObject* go : Named(world, name))
                world.DestroyImmediate(go);
    }
}

TEST_F(Wreck, ItsPiecesComeOffOneByOneAndInWaterItSinksAtOnce) {
    RuinedScript* script = Drop(0);
    // Kinematic and at rest, the wreck never hits anything, so the pieces come off by the timer
    // alone.
    script->GetComponent<engine::Rigidbody>()->isKinematic = true;
    Seconds(5, 0.02f);  // four draws of at most 1 s: three pieces and the end
    EXPECT_EQ(script->partCount, -1);
    for (const auto& piece : script->goParts) {
        EXPECT_EQ(piece->layer(), RuinedScript::kPieceLayer);
        // The pieces began with only a collider, so a body on one shows that it was released to
        // move by itself, with a mass drawn from the given range.
        const auto* body = piece->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->mass, RuinedScript::kPieceMassMin);
        EXPECT_LE(body->mass, RuinedScript::kPieceMassMax);
    }
    world.DestroyImmediate(script->gameObject());
    for (GameObject* go : Named(world, "Ground"))
        world.DestroyImmediate(go);
    // Layer 4 is water. At 20 m/s the same wreck would count as a soft impact on land and stay for
    // half a minute, so its quick removal is due to the water.
    RuinedScript* sinking = Drop(20, 4);
    engine::Ref<GameObject> wreck(sinking->gameObject());
    Seconds(1, 0.02f);
    EXPECT_FALSE(wreck);
    EXPECT_EQ(Named(world, "Splash").size(), 1u);
}

// The clips differ in length, 0.5 s for an ordinary one and 2 s for a heavy one, so what is still
// playing after a second tells which was chosen.
class HitSounds : public DamageTest {
protected:
    SimDamageSoundEffects* Sounds(bool ordinary, bool heavy) {
        GameObject* unit = Make("Jet");
        auto* sounds = unit->AddComponent<SimDamageSoundEffects>();
        sounds->audioSource = unit->AddComponent<engine::AudioSource>();
        sounds->audioSource->playOnAwake = false;
        if (ordinary) sounds->audioClips = {engine::AudioClip::Create("Hit", 0.5f)};
        if (heavy) sounds->audioClip_bigDamage = {engine::AudioClip::Create("BigHit", 2.0f)};
        return sounds;
    }
    // Whether a clip still plays a second after the hit: only a heavy one lasts that long.
    bool PlayingAfterOneSecond(SimDamageSoundEffects* s) {
        Seconds(1.0f, 1.0f / 60.0f);
        return s->audioSource->activeOneShots() > 0;
    }
};

// At 200 a heavy clip is chosen and at 199.9 an ordinary one. A heavy hit without heavy clips
// falls back to an ordinary clip, but a light hit never borrows a heavy one and stays silent.
TEST_F(HitSounds, HeavyHitsFromTwoHundredUp) {
    struct Case {
        float damage;
        bool ordinary, heavy;
        int played;    // one-shots started
        bool lasting;  // a heavy clip
    };
    const Case cases[] = {
        {200, true, true, 1, true},    {199.9f, true, true, 1, false}, {500, true, false, 1, false},
        {500, false, false, 0, false}, {10, false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        SimDamageSoundEffects* s = Sounds(c.ordinary, c.heavy);
        s->gameObject()->SendMessage("Damage", Vector2(c.damage, -1));  // any side sounds
        EXPECT_EQ(s->audioSource->activeOneShots(), c.played);
        EXPECT_EQ(PlayingAfterOneSecond(s), c.lasting);
        world.DestroyImmediate(s->gameObject());
    }
}

// The last entry is left out of the draw when there are several, so a list of two always gives the
// first. A list of one still gives its only clip, and an empty list gives null. With an even draw,
// 200 tries would all but surely turn up the second clip.
TEST_F(HitSounds, TheLastClipOfSeveralIsNeverDrawn) {
    const auto a = engine::AudioClip::Create("A", 1), b = engine::AudioClip::Create("B", 1);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(SimDamageSoundEffects::Draw({a, b}), a);
    EXPECT_EQ(SimDamageSoundEffects::Draw({b}), b);
    EXPECT_EQ(SimDamageSoundEffects::Draw({}), nullptr);
}

class HealthReadout : public DamageTest {
protected:
    void SetUp() override {
        GameObject* panel = Make("TouchPanel");
        auto* touch = panel->AddComponent<AdvancedTouchControlController>();
        text = Make("HealthText", panel)->AddComponent<engine::Text>();
        // A dash is never a health value, so finding it later means that nothing wrote to the
        // read-out.
        text->text = "-";
        touch->textHealthPercent = text;
    }
    engine::Text* text = nullptr;
};

TEST_F(HealthReadout, ShowsOnlyTheOwnAircraftsHealthWhenPlayersTakeDamage) {
    struct Case {
        const char* name;
        int playerDamage;
        const char* setUp;  // message that marks the aircraft, "" none
        const char* shown;
    };
    // The first case is the only one to be shown: 10 points off 100 leave 90%. Each of the others
    // changes a single condition, which alone must keep the read-out untouched.
    const Case cases[] = {
        {"own aircraft", 1, "", "90%"},
        {"players take no damage", 0, "", "-"},
        {"an AI aircraft", 1, "SetAIAircraft", "-"},
        {"another player's copy", 1, "SetRemoteMode", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainGamePlay::allow_player_damage = c.playerDamage;
        text->text = "-";
        SimDamagablePart* jet =
            DamageTest::Unit({.name = "Jet", .type = PlayerUnitLib::AIR, .side = 1, .marker = false});
        jet->gameObject()->tag = "Player";
        jet->gameObject()->AddComponent<SimDamageDisplay>();
        if (*c.setUp) jet->gameObject()->BroadcastMessage(c.setUp);
        Seconds(6);
        Hit(jet->gameObject(), 10, 2);
        // Leaves the display time to refresh, so that an unchanged dash is a refusal and not
        // merely a late update.
        Seconds(2.1f);
        EXPECT_EQ(text->text, c.shown);
        world.DestroyImmediate(jet->gameObject());
    }
}

}  // namespace
}  // namespace sortie
