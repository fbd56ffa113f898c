#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class GenericRadarController;
class RadarMissileController;
class WeaponDrop;

// The cockpit display of a station of radar-guided missiles, running while the station is selected: it hands the
// station's next missile the aircraft's fire-control radar and its track, and shows the missile's launch ranges on
// the radar. The missile becomes active only at launch. Like the heat-seeker display it runs only on the local
// player's own aircraft.
class RadarMissileHUD : public engine::Component {
public:
    static constexpr float kUpdateSeconds = 0.5f;

    engine::Ref<GenericRadarController> radarController;
    engine::Ref<WeaponDrop> weaponDrop;
    engine::Ref<RadarMissileController> radarMissileController;  // the missile of the active load

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Named calls.
    void SlowUpdate();

private:
    void ClearMissileTarget();

    bool running_ = false;
};

}  // namespace sortie
