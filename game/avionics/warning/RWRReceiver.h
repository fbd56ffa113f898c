#pragma once

// The unit's ear for radars: "RadarScan" and "MissileLaunch" from any radar that paints it. Searches and locks pass
// at most once per 0.5 s, launches at once; the signal goes on down the unit as "__RadarScan", or, on the copy of
// another player's aircraft, to that player by "RPC_RadarScan".

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/network/RadarNetworkController.h"

namespace sortie {

class PlayerManagerNET;

class RWRReceiver : public engine::Component {
public:
    static constexpr float kThrottle = 0.5f;  // s between forwarded searches or locks

    // The player network object whose copy of the aircraft this unit is; found by the aircraft it made.
    engine::Ref<PlayerManagerNET> stateSyncRemoteNET;
    float prev_time = 0.0f;  // game time of the last forwarded search or lock

    void RadarScan(const RadarNetworkController::RWRSignature& signal);
    void MissileLaunch(const RadarNetworkController::RWRSignature& signal);

private:
    void Forward(const RadarNetworkController::RWRSignature& signal);
    PlayerManagerNET* OwnerOfCopy();
    bool missingReported_ = false;  // a unit without a warning receiver says so once
};

}  // namespace sortie
