#pragma once

// What every radar that warns its targets shares: its identity text, who may emit, and how one illumination is
// built and delivered to the painted unit's warning receivers.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie {

class RadarEmission {
public:
    // The network time in seconds as decimal text, and "_" + the component's instance id: radars started in the
    // same frame read the same time and would otherwise merge into one threat.
    static std::string UniqueSignature(const engine::Component& emitter);
    // This client runs the room (offline counts); false without a room service.
    static bool IsMasterClient();
    // The object tagged "SeaLevel", or nullptr.
    static engine::Transform* FindSeaLevel();
    // 1 - range / maxRange; 0 for an emitter without a maximum range.
    static float SignalStrength(float range, float maxRange);
    // Sends "RadarScan" (search, lock) or "MissileLaunch" (launch) with the signature record down the target's tree
    // and then up through its parents, so that every object on the way hears it once.
    static void Send(engine::GameObject* target, const engine::Vector3& emitterPosition,
                     const engine::Transform* seaLevel, float range, float maxRange, int signalType, int threatType,
                     float threatLevel, const std::string& signalText, const std::string& uniqueSignature);
};

}  // namespace sortie
