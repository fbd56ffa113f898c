/*
 * Builds the avionics tests' scenes by hand and registers the message handlers through which
 * SignalLog records what reaches it. The constructor prepares the sea level and the status line; a
 * test then adds jets, targets, reflectors and ground, and lets time pass with Run. Targets and
 * reflectors carry their log on the root, jets on the radar's object, and a test reads the results
 * from there. The session state is static, so it is reset both before and after each test.
 */
#include "tests/avionics/AvionicsFixture.h"

#include <cmath>

#include "engine/core/Register.h"
#include "engine/net/NetClient.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/StatTextManager.h"
#include "game/session/MainGamePlay.h"

namespace sortie::avionicstest {

using engine::GameObject;
using engine::Vector3;

AvionicsTest::AvionicsTest() {
    MainGamePlay::ResetSession();
    MainUICanvasController::_isVR = false;
    seaLevel = Make("SeaLevel");
    seaLevel->tag = "SeaLevel";
    GameObject* line = Make("StatusLine");
    statusText = Make("Text", line)->AddComponent<engine::Text>();
    line->AddComponent<StatTextManager>()->textStatText = statusText;
}

void AvionicsTest::GoOfflineMaster() {
    engine::NetClient& net = engine::NetClient::Install(world);
    net.SetOfflineMode(true);
    // Offline mode has to be on before the room is created, so that no server is needed; the step
    // after it gives the world a frame to act.
    net.CreateRoom("Training");
    Step();
}

std::string AvionicsTest::StatusText() const {
    // A disabled text may still hold its old words, so it is reported as empty.
    return statusText->enabled() ? statusText->text : std::string();
}

AvionicsTest::~AvionicsTest() {
    MainGamePlay::ResetSession();
}

AvionicsTest::Jet AvionicsTest::MakeJet(const std::string& name, const Vector3& position,
                                        const engine::Quaternion& rotation, const Vector3& velocity, int hitLayers,
                                        bool ai) {
    Jet jet;
    jet.root = Make(name);
    jet.root->SetLayer(kTeam1Layer);
    jet.root->transform()->SetPositionAndRotation(position, rotation);
    // The marker goes on before the radar is added below, since a radar that has already woken
    // could miss it.
    if (ai) jet.root->AddComponent<UnitMasterSettings>()->isAI = true;
    jet.body = jet.root->AddComponent<engine::Rigidbody>();
    jet.body->useGravity = false;
    jet.body->SetVelocity(velocity);
    auto* hull = jet.root->AddComponent<engine::BoxCollider>();
    hull->size = Vector3(10, 3, 15);
    hull->material = "aircraft_metal";
    // The chain is root, Radar, Stabilizer, Disc, so each part turns with the ones above it.
    GameObject* radarObject = Make("Radar", jet.root);
    GameObject* stabilizer = Make("Stabilizer", radarObject);
    GameObject* disc = Make("Disc", stabilizer);
    // Filled in before the radar wakes, as content would.
    jet.radar = radarObject->AddComponent<GenericRadarController>();
    jet.radar->tStabilizer = stabilizer->transform();
    jet.radar->tRadarDisc = disc->transform();
    jet.radar->radarHitLayer = hitLayers;
    jet.radar->radar_max_range = 148000.0f;
    jet.log = radarObject->AddComponent<SignalLog>();
    return jet;
}

GameObject* AvionicsTest::MakeTarget(const std::string& name, const Vector3& position, int layer,
                                     const Vector3& velocity, const std::string& material) {
    GameObject* go = Make(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->SetVelocity(velocity);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = Vector3(10, 3, 15);
    box->material = material;
    go->AddComponent<SignalLog>();
    return go;
}

// Without a Rigidbody it has no velocity and stays where it is put, unlike what MakeTarget builds.
GameObject* AvionicsTest::MakeFixedReflector(const std::string& name, const Vector3& position, int layer) {
    GameObject* go = Make(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = Vector3(20, 20, 20);
    box->material = "metal";
    go->AddComponent<SignalLog>();
    return go;
}

GameObject* AvionicsTest::MakeGround(float height) {
    GameObject* go = Make("Ground");
    go->SetLayer(kGroundLayer);
    // The box is 100 thick and centred 50 below the wanted height, so its top lies at height: for
    // 20 the centre is at -30.
    go->transform()->SetPosition(Vector3(0, height - 50.0f, 0));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = Vector3(400000, 100, 400000);
    return go;
}

void AvionicsTest::Run(float seconds) {
    // Rounding to the nearest frame keeps a quotient just under a whole number from losing one.
    Step(static_cast<int>(std::lround(seconds / kFrame)));
}

}  // namespace sortie::avionicstest

using sortie::avionicstest::SignalLog;
SORTIE_REGISTER(SignalLog) {
    c.Method("RadarHitUpdate", &SignalLog::RadarHitUpdate);
    c.Method("RadarScan", &SignalLog::RadarScan);
    // Two handlers share this message name and differ in parameter type: an RWRSignature from a
    // radar goes to launches, a Threat from a warning panel goes to panel.
    c.Method("MissileLaunch", &SignalLog::MissileLaunch);
    c.Method("MissileLaunch", &SignalLog::PanelLaunch);
    // Kept apart from RadarScan, so a test can tell a warning from the illumination itself.
    c.Method("__RadarScan", &SignalLog::Warning);
    c.Method("NewThreat", &SignalLog::NewThreat);
    c.Method("ExistingThreat", &SignalLog::ExistingThreat);
    c.Method("RadarLock", &SignalLog::RadarLock);
    c.Method("UpdateRadarMode", &SignalLog::UpdateRadarMode);
    c.Method("UpdateRadarRange", &SignalLog::UpdateRadarRange);
    c.Method("LockButtonTap", &SignalLog::LockButtonTap);
    c.Method("RadarUpdate", &SignalLog::RadarUpdate);
}
