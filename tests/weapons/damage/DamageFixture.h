#pragma once

// Small worlds for the damage model: an offline room whose local player ("Pilot", team 1) is its master, the
// battle's referee with its ticket manager and flight environment, units built in the test, and hits sent the way
// the weapons send them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/net/NetClient.h"
#include "game/session/MainGameSession.h"
#include "tests/support/EngineTest.h"

namespace sortie {
class MainGameBattleTicketManager;
class SimDamagablePart;
class PartialDamageController;
}  // namespace sortie

namespace sortie::damagetest {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Keeps what the damage code tells an object, as "Message" or "Message(arg)", with the time.
class DamageWitness : public engine::Component {
public:
    struct Entry {
        std::string what;
        double time;
    };
    std::vector<Entry> entries;

    void Note(const std::string& what);
    int Count(const std::string& what) const;
    // Entries that start with prefix, without their times.
    std::vector<std::string> Starting(const std::string& prefix) const;

    void Explode() { Note("Explode"); }
    void Explode_REMOTE() { Note("Explode_REMOTE"); }
    void ExecuteExplode() { Note("ExecuteExplode"); }
    void Destroyed() { Note("Destroyed"); }
    void StruckWater() { Note("StruckWater"); }
    void HealthUpdate(float percent);
    void ShakeCamera(float percent);
    void Damage(Vector2 pair);
    void UpdateHealth(float health);
    void BreakAway(bool withExplosion);
    void PlayerDestroyed() { Note("PlayerDestroyed"); }
    void ReportDeath() { Note("ReportDeath"); }
    void SimDamageDestroyed() { Note("SimDamageDestroyed"); }
    void MissionEnded() { Note("MissionEnded"); }
    void SetSide(int side) { Note("SetSide(" + std::to_string(side) + ")"); }
    void SendSystemMessage(const std::string& text) { Note("chat:" + text); }
    void showText(const std::string& text) { Note("narrator:" + text); }
};

// Sends a hit the way a weapon does: the attribution (the player, else the name when there is one) and then
// "Damage" (damage, side), upward from the object hit, and also down into it for area damage.
void Hit(GameObject* at, float damage, float side, engine::NetPlayer* by = nullptr, const std::string& byName = {},
         bool area = false);

struct UnitSpec {
    std::string name = "Unit";
    int type = 1;  // PlayerUnitLib::ItemType
    int side = 2;
    float health = 100.0f;
    bool marker = true;   // an AI marker with the unit's name
    bool player = false;  // tagged "Player", no marker
    bool body = true;     // a kinematic box body
};

class DamageTest : public engine::test::EngineTest {
protected:
    DamageTest();
    ~DamageTest() override;

    // A unit root with its damage model (and a witness) at position.
    SimDamagablePart* Unit(const UnitSpec& spec, const Vector3& position = {});
    // A part under a unit: a box collider, its part health and a witness.
    PartialDamageController* Part(SimDamagablePart* unit, const std::string& name, bool willExplode = false);
    static DamageWitness* WitnessOf(const engine::Component* c);
    static DamageWitness* WitnessOf(const GameObject* go);

    void Seconds(float s, float frame = 0.25f);
    int Credit(MainGameSession::CreditType type) const;
    int RoomInt(const char* key) const;
    engine::NetPlayer* Me() const { return client->localPlayer(); }

    engine::NetClient* client = nullptr;
    MainGameSession* session = nullptr;
    MainGameBattleTicketManager* tickets = nullptr;
    DamageWitness* env = nullptr;  // the flight environment (chat notices)
    DamageWitness* narrator = nullptr;
};

}  // namespace sortie::damagetest
