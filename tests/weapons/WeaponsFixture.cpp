/*
 * Builds the scenes that weapon tests run in and records the messages that objects in them
 * receive. The builders create an object inactive, fill in its components and activate it last, so
 * that nothing starts on half-set values. The probes append each message to a list, which tests
 * then count, total or search. The registrations at the end bind the probes' methods to message
 * names. Session state is reset both before and after each test.
 */
#include "tests/weapons/WeaponsFixture.h"

#include <cstdlib>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"

namespace sortie::weaponstest {

// A null player is recorded with an empty name, so the message still counts. The two numbers stay
// zero, as they have a meaning only in "Damage" entries.
void DamageProbe::SetLastDamageByPlayer(engine::NetPlayer* player) {
    entries.push_back({"Player", 0.0f, 0, player ? player->nickName() : std::string(), world().time()});
}

void DamageProbe::SetLastDamageByName(const std::string& name) {
    entries.push_back({"Name", 0.0f, 0, name, world().time()});
}

// One message argument carries two numbers: x is the damage and y a whole number sent as a float.
// The cast drops any fraction, so (400, 3) is stored as 400 and 3, and a y of 2.9 would become 2.
void DamageProbe::Damage(const engine::Vector2& pair) {
    entries.push_back({"Damage", pair.x, static_cast<int>(pair.y), {}, world().time()});
}

// The comparison adds 1 for a match and 0 otherwise.
int DamageProbe::Count(const std::string& what) const {
    int n = 0;
    for (const Entry& e : entries)
        n += e.what == what;
    return n;
}

// Skips the "Player" and "Name" entries; with no damage recorded the sum is 0.
float DamageProbe::Total() const {
    float sum = 0.0f;
    for (const Entry& e : entries)
        if (e.what == "Damage") sum += e.damage;
    return sum;
}

std::vector<float> DamageProbe::Damages() const {
    std::vector<float> out;
    for (const Entry& e : entries)
        if (e.what == "Damage") out.push_back(e.damage);
    return out;
}

// The two lists run in parallel: TimeOf uses an index found in entries to read times, so anything
// that clears or trims one must do the same to the other.
void ReportProbe::Note(const std::string& what) {
    entries.push_back(what);
    times.push_back(world().time());
}

int ReportProbe::Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : entries)
        n += e == what;
    return n;
}

// Gives the time of the first match when a message came more than once, and -1 when it never came.
double ReportProbe::TimeOf(const std::string& what) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == what) return times[i];
    return -1.0;
}

// Searching backwards from position 0 can match only at the very start, so a prefix found later in
// an entry does not count. An empty prefix returns every entry.
std::vector<std::string> ReportProbe::Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

int StationProbe::Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : entries)
        n += e == what;
    return n;
}

// The session is reset first because its state outlives a single test. A missing SORTIE_CONTENT is
// recorded as a failure, but the constructor goes on with the name "content", as fatal assertions
// cannot be used in a constructor.
WeaponsTest::WeaponsTest() {
    MainGamePlay::ResetSession();
    const char* content = std::getenv("SORTIE_CONTENT");
    EXPECT_NE(content, nullptr) << "SORTIE_CONTENT names the content folder";
    engine::ContentLibrary::Install(world, content != nullptr ? content : "content");
}

// Resets once more so that the next test in the same process, whatever its fixture, does not
// inherit this session.
WeaponsTest::~WeaponsTest() {
    MainGamePlay::ResetSession();
}

void WeaponsTest::Seconds(float seconds) {
    // Rounds to the nearest frame, because the division can fall just short of a whole number:
    // with a frame of 0.02, a result of 49.99999 would be cut to 49, but adding a half gives 50. A
    // time under half a frame runs no frame at all.
    const int frames = static_cast<int>(seconds / frame + 0.5f);
    Step(frames, frame);
}

GameObject* WeaponsTest::Carrier(const std::string& name, const Vector3& position, const Vector3& velocity, float mass,
                                 const Vector3& size, bool active) {
    GameObject* go = Make(name, nullptr, false);
    go->transform()->SetPosition(position);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->mass = mass;
    body->useGravity = false;
    body->angularDrag = 0.0f;
    body->SetVelocity(velocity);
    go->AddComponent<engine::BoxCollider>()->size = size;
    // With active false the caller can hang more parts on the carrier and then activate it.
    if (active) go->SetActive(true);
    return go;
}

// Body, box and probe all sit on one object, and the probe is added before activation so that it
// is there for the first hit.
GameObject* WeaponsTest::Target(const std::string& name, const Vector3& position, const Vector3& size,
                                const Vector3& velocity, int layer, const std::string& material) {
    GameObject* go = Make(name, nullptr, false);
    go->transform()->SetPosition(position);
    go->SetLayer(layer);
    auto* body = go->AddComponent<engine::Rigidbody>();
    // A moving target flies on its own (no gravity); a still one is kinematic.
    body->isKinematic = velocity == Vector3::zero();
    body->mass = 10000.0f;
    body->useGravity = false;
    body->angularDrag = 0.0f;
    // For a kinematic target this sets zero, as kinematic is chosen just when the velocity is
    // zero.
    body->SetVelocity(velocity);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->material = material;
    go->AddComponent<DamageProbe>();
    go->SetActive(true);
    return go;
}

GameObject* WeaponsTest::Ground(float height, int layer) {
    GameObject* go = Make("Ground", nullptr, false);
    go->SetLayer(layer);
    // The box is 100 high and centred on its position, so lowering the centre by 50 puts the top
    // face at height: for a height of 0 it spans -100 to 0. The ground has no Rigidbody, unlike a
    // target.
    go->transform()->SetPosition({0, height - 50.0f, 0});
    go->AddComponent<engine::BoxCollider>()->size = {20000, 100, 20000};
    go->AddComponent<DamageProbe>();
    go->SetActive(true);
    return go;
}

// The position is local to the parent. The prefab is assigned before activation, so the hanger has
// it when it starts.
WeaponHanger* WeaponsTest::HardPoint(GameObject* parent, const std::string& name, const std::string& prefab,
                                     const Vector3& local, bool active) {
    GameObject* go = Make(name, parent, false);
    go->transform()->SetLocalPosition(local);
    auto* hp = go->AddComponent<WeaponHanger>();
    hp->ordnance_prefab = engine::Resources::Load(prefab);
    // A prefab that does not load is a recorded failure, yet the hanger is still returned, with an
    // empty reference.
    EXPECT_TRUE(hp->ordnance_prefab) << prefab << "\n" << log.Dump();
    if (active) go->SetActive(true);
    return hp;
}

// Keeps the loads in the order given. Each hanger must be non-null, since its game object is taken
// here, and both the list and the description are filled before the station goes active.
WeaponDrop* WeaponsTest::StoreStation(GameObject* parent, const std::string& name,
                                      const std::vector<WeaponHanger*>& loads, const std::string& desc) {
    GameObject* go = Make(name, parent, false);
    auto* station = go->AddComponent<WeaponDrop>();
    for (WeaponHanger* hp : loads)
        station->loads.emplace_back(hp->gameObject());
    station->weaponDesc = desc;
    go->SetActive(true);
    return station;
}

engine::NetClient* WeaponsTest::OfflineRoom(const std::string& nickname) {
    auto* client = &engine::NetClient::Install(world);
    client->SetNickName(nickname);
    // Offline mode has to be on before the room is created, so that the request is handled
    // locally.
    client->SetOfflineMode(true);
    client->CreateRoom("Training");
    // Gives the client a few frames to enter the room before the check.
    Step(3);
    EXPECT_TRUE(client->inRoom());
    return client;
}

}  // namespace sortie::weaponstest

using sortie::weaponstest::DamageProbe;
// The strings are the names messages are sent by. The compiler checks the method pointers but not
// the strings, so a renamed message has to be changed here by hand.
SORTIE_REGISTER(DamageProbe) {
    c.Method("SetLastDamageByPlayer", &DamageProbe::SetLastDamageByPlayer);
    c.Method("SetLastDamageByName", &DamageProbe::SetLastDamageByName);
    c.Method("Damage", &DamageProbe::Damage);
}

using sortie::weaponstest::ReportProbe;
// A method added to this probe needs its own line here before a message can reach it by name.
SORTIE_REGISTER(ReportProbe) {
    c.Method("SelectWeapon", &ReportProbe::SelectWeapon);
    c.Method("RemoteStopWeapon", &ReportProbe::RemoteStopWeapon);
    c.Method("RemoteFireWeapon", &ReportProbe::RemoteFireWeapon);
    c.Method("RemoteStopWeaponCannon", &ReportProbe::RemoteStopWeaponCannon);
    c.Method("JettisonWeapon", &ReportProbe::JettisonWeapon);
    c.Method("RemoteReleaseWeapon", &ReportProbe::RemoteReleaseWeapon);
    c.Method("WeaponChanged", &ReportProbe::WeaponChanged);
    c.Method("UpdateDesc", &ReportProbe::UpdateDesc);
    c.Method("ShakeCamera", &ReportProbe::ShakeCamera);
    c.Method("DetachParticles", &ReportProbe::DetachParticles);
}

using sortie::weaponstest::StationProbe;
SORTIE_REGISTER(StationProbe) {
    c.Method("WeaponAct", &StationProbe::WeaponAct);
    c.Method("WeaponDeAct", &StationProbe::WeaponDeAct);
    c.Method("ReplyWithDesc", &StationProbe::ReplyWithDesc);
    c.Method("FireOnceReset", &StationProbe::FireOnceReset);
    c.Method("JettisonNow", &StationProbe::JettisonNow);
    c.Method("Trigger", &StationProbe::Trigger);
    c.Method("TriggerCannon", &StationProbe::TriggerCannon);
}
