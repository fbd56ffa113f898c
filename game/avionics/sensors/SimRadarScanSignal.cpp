/*
 * Turns the target list of a SimRadar's latest scan into search signals, sent through
 * RadarEmission from this unit's position. Start looks up the sea level reference and the
 * emitter's signature once, and RadarUpdate sends both with each signal, so it relies on Start
 * having run. The radar's list is only read here.
 */
#include "game/avionics/sensors/SimRadarScanSignal.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "game/avionics/radar/RadarEmission.h"
#include "game/avionics/sensors/SimRadar.h"
#include "game/network/RadarNetworkController.h"

namespace sortie {

void SimRadarScanSignal::Start() {
    tSeaLevel = RadarEmission::FindSeaLevel();
    radarUniqueSignature = RadarEmission::UniqueSignature(*this);
    t = transform();
}

void SimRadarScanSignal::RadarUpdate() {
    if (!simRadar || !RadarEmission::IsMasterClient()) return;
    const engine::Transform* self = t ? t.get() : transform();
    // A negative count becomes 0 before the cast, which would otherwise make it a huge unsigned
    // number. The smaller of list size and count then keeps the index in range.
    const std::size_t count =
        std::min(simRadar->targetList.size(), static_cast<std::size_t>(std::max(simRadar->targetListCount, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        engine::Transform* target = simRadar->targetList[i].get();
        // An empty slot is skipped, so the targets after it are still warned.
        if (target == nullptr) continue;
        RadarEmission::Send(target->gameObject(), self->position(), tSeaLevel.get(),
                            engine::Vector3::Distance(self->position(), target->position()), simRadar->radarRange,
                            RadarNetworkController::kSearch, radarThreatType, radarThreatLevel, radarSignalString,
                            radarUniqueSignature);
    }
}

}  // namespace sortie

using sortie::SimRadarScanSignal;
SORTIE_REGISTER(SimRadarScanSignal) {
    c.Field("simRadar", &SimRadarScanSignal::simRadar);
    c.Field("radarSignalString", &SimRadarScanSignal::radarSignalString);
    c.Field("radarThreatType", &SimRadarScanSignal::radarThreatType);
    c.Field("radarThreatLevel", &SimRadarScanSignal::radarThreatLevel);
    c.Method("RadarUpdate", &SimRadarScanSignal::RadarUpdate);
}
