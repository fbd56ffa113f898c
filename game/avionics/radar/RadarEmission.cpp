/*
 * Builds the signature record for one radar illumination and sends it as a message to the painted
 * object, its children and its parents. The functions are static and keep nothing between calls,
 * so the caller passes in the sea-level transform and the identity text for each Send.
 */
#include "game/avionics/radar/RadarEmission.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/text/Format.h"
#include "game/network/RadarNetworkController.h"

namespace sortie {

using Signature = RadarNetworkController::RWRSignature;

std::string RadarEmission::UniqueSignature(const engine::Component& emitter) {
    const engine::World& w = emitter.world();
    const auto* net = w.GetSystem<engine::NetClient>();
    // Without a room service the world's own clock supplies the time part.
    const double now = net != nullptr ? net->serverTime() : w.time();
    return engine::Format::Number(now) + "_" + std::to_string(emitter.GetInstanceID());
}

bool RadarEmission::IsMasterClient() {
    engine::World* w = engine::World::Current();
    const auto* net = w != nullptr ? w->GetSystem<engine::NetClient>() : nullptr;
    return net != nullptr && net->isMasterClient();
}

engine::Transform* RadarEmission::FindSeaLevel() {
    engine::World* w = engine::World::Current();
    engine::GameObject* sea = w != nullptr ? w->FindWithTag("SeaLevel") : nullptr;
    return sea != nullptr ? sea->transform() : nullptr;
}

float RadarEmission::SignalStrength(float range, float maxRange) {
    // The quotient is not clamped: 40 km of 100 km gives 0.6, the maximum range gives 0 and
    // anything beyond it a negative value.
    return maxRange > 0.0f ? 1.0f - range / maxRange : 0.0f;
}

void RadarEmission::Send(engine::GameObject* target, const engine::Vector3& emitterPosition,
                         const engine::Transform* seaLevel, float range, float maxRange, int signalType, int threatType,
                         float threatLevel, const std::string& signalText, const std::string& uniqueSignature) {
    if (target == nullptr) return;
    // The position travels relative to the sea-level object; with none it goes out as a plain
    // world position.
    const engine::Vector3 sea = seaLevel != nullptr ? seaLevel->position() : engine::Vector3::zero();
    // Values are matched by position, so their order must follow the members of RWRSignature.
    Signature s{emitterPosition - sea, signalText, uniqueSignature, SignalStrength(range, maxRange),
                threatLevel,           threatType, signalType};
    const engine::Value record = engine::Value::Record(s);
    // Any signal type other than kLaunch goes out as a scan.
    const char* message = signalType == RadarNetworkController::kLaunch ? "MissileLaunch" : "RadarScan";
    // The receiver may sit anywhere on the painted collider's tree or above it. The object itself hears it once,
    // from the downward pass: a launch is not throttled, so a second copy would be a second launch.
    target->BroadcastMessage(message, record);
    if (engine::GameObject* parent = target->parentObject()) parent->SendMessageUpwards(message, record);
}

}  // namespace sortie
