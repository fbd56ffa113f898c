#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/avionics/sensors/SimRadar.h"

namespace sortie {

// Puts a unit on its team's layer, aims its gunner radars at the other side, re-announces the side to the whole
// unit every 3 s, and marks the unit "_downed" in its name once it is lost.
class ObserverSideSwitcher : public engine::Component {
public:
    static constexpr int kTeam1Layer = 13;
    static constexpr int kTeam2Layer = 15;

    int mySide = 1;
    int side_1_gunner_target_layer = 0;  // layer mask
    int side_2_gunner_target_layer = 0;  // layer mask
    std::vector<engine::Ref<SimRadar>> gunnerRadars;
    bool first_time = true;  // the side has not been set yet

    void SetSide(int side);
    void SlowUpdate();
    void DownedNow();
    void Explode();
    void PilotEjected();

private:
    void MarkDowned();
};

}  // namespace sortie
