#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class SimRadar;

// Beside an AI search radar: after each scan every listed target's warning receiver hears a search signal. Only the
// room's master warns, so each AI radar is heard once.
class SimRadarScanSignal : public engine::Component {
public:
    engine::Ref<SimRadar> simRadar;
    std::string radarSignalString = "S";
    int radarThreatType = 1;
    float radarThreatLevel = 5.0f;
    std::string radarUniqueSignature;
    engine::Ref<engine::Transform> t;
    engine::Ref<engine::Transform> tSeaLevel;

    void Start() override;

    void RadarUpdate();
};

}  // namespace sortie
