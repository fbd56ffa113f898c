#pragma once

// Small test worlds for the missiles: a sea-level reference, heat sources and jets that carry one, the player's
// fighter with a station of missiles from the content, and a touch panel with the right stick's buttons.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/network/RadarNetworkController.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie {
class AdvancedTouchControlController;
class GenericRadarController;
class HeatSeekMissileController;
class HeatSeekMissileHUD;
}  // namespace sortie

namespace sortie::weaponstest {

// Hears the missile warnings that reach a target's body.
class WarningProbe : public engine::Component {
public:
    std::vector<double> heatSeek, radar;
    int launches = 0;  // radar launch warnings
    void IncomingMissileHeatSeek(engine::Rigidbody* missile);
    void IncomingMissileRadar(engine::Rigidbody* missile);
    void MissileLaunch(const RadarNetworkController::RWRSignature& /*signal*/) { ++launches; }
};

class MissileTest : public WeaponsTest {
protected:
    static constexpr float kAltitude = 5000.0f;

    MissileTest();

    // A heat source: a trigger sphere on layer 23 whose radius is the temperature in 100 C, under parent at local
    // (or at that world position without a parent); a flare carries the countermeasure tag.
    GameObject* Heat(GameObject* parent, float radius, const Vector3& at, bool flare = false);
    // A fighter-sized metal target flying at velocity, with a nozzle heat sphere 8 m behind its centre and a
    // warning probe.
    GameObject* Jet(const std::string& name, const Vector3& position, const Vector3& velocity, float heat = 9.0f);

    // The local player's aircraft (tagged "Player") flying at velocity, with one station of hard points that
    // hold a store prefab; the stores are there after the next frames.
    struct Fighter {
        GameObject* aircraft = nullptr;
        std::vector<WeaponHanger*> hardPoints;
        WeaponDrop* station = nullptr;
    };
    Fighter MakeFighter(const Vector3& position, const Vector3& velocity, const std::string& prefab = "AIM9M",
                        int hardPoints = 1);
    // The store on a hard point, or the released missile found by type.
    static HeatSeekMissileController* Seeker(const WeaponHanger* hp);
    // Fires the station's next store as the trigger does: the station is selected and its rate counter filled.
    void Launch(WeaponDrop* station);

    // A fire-control radar on the aircraft (stabiliser and disc under it) that looks for the targets' layer.
    GenericRadarController* Radar(GameObject* aircraft, int hitLayers = 1 << 15);
    // A touch panel with the right stick's group (base, three buttons, four captions).
    AdvancedTouchControlController* Panel();
    // The station's sight with a heat-seeker display, its symbols, tone and cues; the sight starts hidden.
    HeatSeekMissileHUD* Display(WeaponDrop* station, GameObject* sightParent);
};

}  // namespace sortie::weaponstest
