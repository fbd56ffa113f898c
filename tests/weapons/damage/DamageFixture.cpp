/*
 * Builds the small offline battle the damage tests run in and records, as text, the messages that
 * reach its objects. The constructor sets up room, tickets and session in that order, Unit and
 * Part add targets, and Hit sends messages by name into them. A witness turns each message it
 * handles into an entry, which tests then read through Count and Starting. The registration at the
 * end ties the message names to the witness's methods. Session values are static, so both
 * constructor and destructor reset them.
 */
#include "tests/weapons/damage/DamageFixture.h"

#include "engine/core/Register.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/Format.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "game/session/MainGameBattleTicketManager.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/damage/PartialDamageController.h"
#include "game/weapons/damage/SimDamagablePart.h"

namespace sortie::damagetest {

void DamageWitness::Note(const std::string& what) {
    entries.push_back({what, world().time()});
}

// Compares whole entries, argument included: after "HealthUpdate(75)", counting "HealthUpdate"
// gives 0. Use Starting when the argument isn't known.
int DamageWitness::Count(const std::string& what) const {
    int n = 0;
    for (const Entry& e : entries)
        n += e.what == what;
    return n;
}

// Keeps the order of arrival, and repeats stay in, so a test can check sequence and number
// together.
std::vector<std::string> DamageWitness::Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const Entry& e : entries)
        if (e.what.rfind(prefix, 0) == 0) out.push_back(e.what);
    return out;
}

void DamageWitness::HealthUpdate(float percent) {
    Note("HealthUpdate(" + engine::Format::Number(percent) + ")");
}
void DamageWitness::ShakeCamera(float percent) {
    Note("ShakeCamera(" + engine::Format::Number(percent) + ")");
}
// Notes the pair as it arrives, whether or not the damage model counts the hit.
void DamageWitness::Damage(Vector2 pair) {
    Note("Damage(" + engine::Format::Number(pair.x) + ", " + engine::Format::Number(pair.y) + ")");
}
void DamageWitness::UpdateHealth(float health) {
    Note("UpdateHealth(" + engine::Format::Number(health) + ")");
}
void DamageWitness::BreakAway(bool withExplosion) {
    Note(std::string("BreakAway(") + (withExplosion ? "true" : "false") + ")");
}

void Hit(GameObject* at, float damage, float side, engine::NetPlayer* by, const std::string& byName, bool area) {
    auto send = [&](const char* message, const engine::Value& arg) {
        at->SendMessageUpwards(message, arg);
        if (area) at->BroadcastMessage(message, arg);
    };
    // Attribution goes out before the damage, so the receiver can already know the attacker when
    // the hit lands. With neither player nor name, only "Damage" is sent and this call leaves any
    // earlier attribution alone.
    if (by != nullptr)
        send("SetLastDamageByPlayer", engine::Value::Record(by));
    else if (!byName.empty())
        send("SetLastDamageByName", byName);
    // The side travels as a float in y, which lets tests send pairs such as (40, 1.5) or a side
    // that is not a number.
    send("Damage", Vector2(damage, side));
}

DamageTest::DamageTest() {
    MainGamePlay::ResetSession();
    MainGamePlay::playerTeamId = 1;
    BattleRewardPanelController::ResetSesssionData();
    client = &engine::NetClient::Install(world);
    client->SetOfflineMode(true);
    client->SetNickName("Pilot");
    client->CreateRoom("Training");
    Step(3);
    // GoogleTest's ASSERT macros can't be used in a constructor, so the setup runs on even if this
    // fails.
    EXPECT_TRUE(client->inRoom());
    // Matches playerTeamId above, so both records of the local player's team agree.
    Me()->SetCustomProperties({{"assigned_team_id", 1}});

    // Made inactive and switched on only after its view ID and components are set; the session
    // object below is handled the same way.
    GameObject* t = Make("Tickets", nullptr, false);
    t->AddComponent<engine::NetworkView>()->viewID = 7;
    tickets = t->AddComponent<MainGameBattleTicketManager>();
    t->SetActive(true);
    tickets->StartBattleTicket();
    GameObject* fe = Make("FlightEnvironment");
    fe->tag = "FlightEnvironment";
    env = fe->AddComponent<DamageWitness>();
    GameObject* s = Make("Session", nullptr, false);
    s->AddComponent<engine::NetworkView>()->viewID = 2;
    narrator = s->AddComponent<DamageWitness>();
    session = s->AddComponent<MainGameSession>();
    session->mainGameBattleTicketManager = tickets;
    session->flightEnv = fe;
    s->SetActive(true);
    Step(3);
}

DamageTest::~DamageTest() {
    MainGamePlay::ResetSession();
    BattleRewardPanelController::ResetSesssionData();
}

// Configures everything while the root is inactive, then activates it. No time passes here:
// callers step past the spawn grace first if a hit is to count, since one at 4.5 s is ignored and
// one at 5.5 s takes health.
SimDamagablePart* DamageTest::Unit(const UnitSpec& spec, const Vector3& position) {
    GameObject* root = Make(spec.name, nullptr, false);
    root->transform()->SetPosition(position);
    if (spec.player) root->tag = "Player";
    if (spec.body) {
        auto* body = root->AddComponent<engine::Rigidbody>();
        // Kinematic, so gravity and collisions don't move the unit from its position.
        body->isKinematic = true;
        root->AddComponent<engine::BoxCollider>()->size = Vector3(2, 2, 6);
    }
    // A player unit gets no AI marker even though spec.marker defaults to true.
    if (spec.marker && !spec.player) {
        auto* marker = root->AddComponent<UnitMasterSettings>();
        marker->isAI = true;
        marker->unitName = spec.name;
        marker->myTeamID = spec.side;
    }
    auto* model = root->AddComponent<SimDamagablePart>();
    model->_unitType = spec.type;
    model->mySide = static_cast<float>(spec.side);
    model->health_total = spec.health;
    root->AddComponent<DamageWitness>();
    root->SetActive(true);
    return model;
}

// The part has its own witness, separate from the root's, so a test can tell which of the two a
// message reached.
PartialDamageController* DamageTest::Part(SimDamagablePart* unit, const std::string& name, bool willExplode) {
    GameObject* part = Make(name, unit->gameObject());
    part->AddComponent<engine::BoxCollider>()->size = Vector3(1, 0.2f, 1);
    auto* health = part->AddComponent<PartialDamageController>();
    health->willExplode = willExplode;
    part->AddComponent<DamageWitness>();
    return health;
}

DamageWitness* DamageTest::WitnessOf(const engine::Component* c) {
    return c->GetComponent<DamageWitness>();
}

DamageWitness* DamageTest::WitnessOf(const GameObject* go) {
    return go->GetComponent<DamageWitness>();
}

void DamageTest::Seconds(float s, float frame) {
    // Rounds to the nearest whole frame, so 4.5 s at 0.25 s is 18 steps, and a quotient just under
    // a whole number doesn't lose one.
    Step(static_cast<int>(s / frame + 0.5f), frame);
}

// Reads the running total, so tests that score several kills compare it before and after.
int DamageTest::Credit(MainGameSession::CreditType type) const {
    return MainGameSession::GetPlayerProperty(client->localPlayer(), MainGameSession::CreditKey(type));
}

int DamageTest::RoomInt(const char* key) const {
    // The fallback keeps a missing key from passing as a score of 0.
    return client->room()->customProperties().Get<int>(key).value_or(-9999);
}

}  // namespace sortie::damagetest

using sortie::damagetest::DamageWitness;
SORTIE_REGISTER(DamageWitness) {
    using W = DamageWitness;
    // Names must match the strings senders use; a new witness method needs its own entry here to
    // be reached by message.
    c.Method("Explode", &W::Explode);
    c.Method("Explode_REMOTE", &W::Explode_REMOTE);
    c.Method("ExecuteExplode", &W::ExecuteExplode);
    c.Method("Destroyed", &W::Destroyed);
    c.Method("StruckWater", &W::StruckWater);
    c.Method("HealthUpdate", &W::HealthUpdate);
    c.Method("ShakeCamera", &W::ShakeCamera);
    c.Method("Damage", &W::Damage);
    c.Method("UpdateHealth", &W::UpdateHealth);
    c.Method("BreakAway", &W::BreakAway);
    c.Method("PlayerDestroyed", &W::PlayerDestroyed);
    c.Method("ReportDeath", &W::ReportDeath);
    c.Method("SimDamageDestroyed", &W::SimDamageDestroyed);
    c.Method("MissionEnded", &W::MissionEnded);
    c.Method("SetSide", &W::SetSide);
    c.Method("SendSystemMessage", &W::SendSystemMessage);
    c.Method("showText", &W::showText);
}
