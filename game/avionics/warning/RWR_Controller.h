#pragma once

// The radar warning receiver in the cockpit: it accepts signals within its elevation and azimuth window, keeps the
// threat list (an emitter not heard for threatMemoryRetainTime is forgotten) and tells the warning panels below it
// of new threats, repeated searches, locks and launches.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "game/network/RadarNetworkController.h"

namespace sortie {

class RWR_Controller : public engine::Component {
public:
    // One entry of the threat list and the argument of the panel messages.
    struct Threat {
        std::string threatSignature;        // the emitter's unique signature: the key of the list
        std::string threatSingalSignature;  // the emitter's type text
        engine::Vector3 sourcePosition;     // world position of the emitter
        float threatLevel = 0.0f;
        float signalStrength = 0.0f;
        float timeStamp = 0.0f;  // game time the emitter was last heard
        float threatPriority = 0.0f;
    };

    static constexpr float kExpiryPeriod = 1.0f;  // s

    std::vector<Threat> threatList;
    float threatMemoryRetainTime = 8.0f;  // s
    float min_elev_angle = -30.0f;
    float max_elev_angle = 30.0f;
    float max_azimuth_angle = 180.0f;
    float min_azimuth_angle = -180.0f;
    engine::Ref<engine::Camera> RWR_Cam;
    engine::Ref<engine::Transform> tSeaLevel;
    engine::Ref<engine::Transform> tLooker;

    void Start() override;

    // "__RadarScan".
    void ReceiveRadarScan(const RadarNetworkController::RWRSignature& signal);
    void ThreatExpiry();
};

}  // namespace sortie
