#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/avionics/radar/RadarContact.h"
#include "game/avionics/warning/RWR_Controller.h"
#include "game/network/RadarNetworkController.h"
#include "tests/support/EngineTest.h"

namespace sortie::avionicstest {

constexpr int kTeam1Layer = 13;
constexpr int kTeam2Layer = 15;
constexpr int kGroundLayer = 8;
constexpr int kHeatLayer = 23;

// Keeps what reaches it: radar hits, illuminations and the warning panels' events.
class SignalLog : public engine::Component {
public:
    std::vector<RadarContact> hits;
    std::vector<RadarNetworkController::RWRSignature> scans;     // "RadarScan"
    std::vector<RadarNetworkController::RWRSignature> launches;  // "MissileLaunch" from a radar
    std::vector<RadarNetworkController::RWRSignature> warnings;  // "__RadarScan"
    std::vector<std::string> panel;                              // "NewThreat <signature>" and the like
    int modeUpdates = 0;
    int rangeUpdates = 0;
    int lockTaps = 0;
    int radarUpdates = 0;

    void RadarHitUpdate(const RadarContact& c) { hits.push_back(c); }
    void RadarScan(const RadarNetworkController::RWRSignature& s) { scans.push_back(s); }
    void MissileLaunch(const RadarNetworkController::RWRSignature& s) { launches.push_back(s); }
    void Warning(const RadarNetworkController::RWRSignature& s) { warnings.push_back(s); }
    void NewThreat(const RWR_Controller::Threat& t) { panel.push_back("NewThreat " + t.threatSignature); }
    void ExistingThreat(const RWR_Controller::Threat& t) { panel.push_back("ExistingThreat " + t.threatSignature); }
    void RadarLock(const RWR_Controller::Threat& t) { panel.push_back("RadarLock " + t.threatSignature); }
    void PanelLaunch(const RWR_Controller::Threat& t) { panel.push_back("MissileLaunch " + t.threatSignature); }
    void UpdateRadarMode() { ++modeUpdates; }
    void UpdateRadarRange() { ++rangeUpdates; }
    void LockButtonTap() { ++lockTaps; }
    void RadarUpdate() { ++radarUpdates; }
};

// A small sky over sea level 0: an aircraft carrying a fire-control radar (its stabiliser and disc below it) and
// targets with radar-reflective bodies.
class AvionicsTest : public engine::test::EngineTest {
protected:
    struct Jet {
        engine::GameObject* root = nullptr;
        engine::Rigidbody* body = nullptr;
        GenericRadarController* radar = nullptr;
        SignalLog* log = nullptr;  // on the radar's object: hits and mode changes
    };

    AvionicsTest();
    ~AvionicsTest() override;

    // An aircraft at position, heading along rotation's forward, flying velocity, whose radar looks for hitLayers;
    // an AI unit's marker says so before the radar wakes.
    Jet MakeJet(const std::string& name, const engine::Vector3& position,
                const engine::Quaternion& rotation = engine::Quaternion::identity(),
                const engine::Vector3& velocity = engine::Vector3::zero(), int hitLayers = 1 << kTeam2Layer,
                bool ai = false);
    // A reflective target with a body (its own SignalLog on the root hears what radars send it).
    engine::GameObject* MakeTarget(const std::string& name, const engine::Vector3& position, int layer = kTeam2Layer,
                                   const engine::Vector3& velocity = engine::Vector3::zero(),
                                   const std::string& material = "metal");
    // A reflector without a body.
    engine::GameObject* MakeFixedReflector(const std::string& name, const engine::Vector3& position,
                                           int layer = kTeam2Layer);
    // Flat ground at height on the terrain layer.
    engine::GameObject* MakeGround(float height);
    // Runs the world for seconds of game time.
    void Run(float seconds);
    // This world joins an offline room as its master, as a training run does.
    void GoOfflineMaster();
    // The status line's text now.
    std::string StatusText() const;

    engine::Text* statusText = nullptr;

    engine::GameObject* seaLevel = nullptr;
};

}  // namespace sortie::avionicstest
