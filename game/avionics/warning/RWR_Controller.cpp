/*
 * Turns incoming radar signals into entries of threatList and messages to the panels. Start makes
 * a child transform that serves as a pointer: ReceiveRadarScan aims it at the emitter and reads
 * the bearing from its local angles, so signals are dropped until Start has run. Accepted signals
 * refresh or add an entry, and ThreatExpiry removes old entries on a timer.
 */
#include "game/avionics/warning/RWR_Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/avionics/radar/RadarEmission.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

using Signature = RadarNetworkController::RWRSignature;

namespace {

// Limits act on magnitudes: an angle read back above 180 is its mirror below.
float Fold(float angle) {
    // A reading of 350 becomes 10, so a source 10 degrees to either side of the axis is tested as
    // 10.
    return angle > 180.0f ? 360.0f - angle : angle;
}

// The known flag matters for searches alone; locks and launches give the same message for old and
// new emitters. Null means that no message is sent.
const char* EventOf(int signalType, bool known) {
    switch (signalType) {
        case RadarNetworkController::kSearch:
            return known ? "ExistingThreat" : "NewThreat";
        case RadarNetworkController::kLock:
            return "RadarLock";
        case RadarNetworkController::kLaunch:
            return "MissileLaunch";
        default:
            return nullptr;
    }
}

}  // namespace

void RWR_Controller::Start() {
    tSeaLevel = RadarEmission::FindSeaLevel();
    engine::GameObject* looker = world().CreateGameObject("tLooker_RWR", transform());
    // With no offset or turn of its own under this transform, the pointer's local angles after
    // LookAt are measured from the receiver's axes.
    looker->transform()->SetLocalPosition(engine::Vector3::zero());
    looker->transform()->SetLocalRotation(engine::Quaternion::identity());
    tLooker = looker->transform();
    InvokeRepeating("ThreatExpiry", kExpiryPeriod, kExpiryPeriod);
    if (RWR_Cam)
        RWR_Cam->gameObject()->SetActive(MainGamePlay::extra_instrument_scrs != 0 && !MainUICanvasController::_isVR);
}

void RWR_Controller::ReceiveRadarScan(const Signature& signal) {
    if (!tLooker) return;
    // relPos counts from the sea level reference, so its current position is added back to get a
    // world position.
    const engine::Vector3 source = signal.relPos + (tSeaLevel ? tSeaLevel->position() : engine::Vector3::zero());
    tLooker->LookAt(source);
    const engine::Vector3 look = tLooker->localEulerAngles();
    const float elevation = Fold(look.x);
    const float azimuth = Fold(look.y);
    if (elevation < min_elev_angle || elevation > max_elev_angle || azimuth < min_azimuth_angle ||
        azimuth > max_azimuth_angle)
        return;
    const auto now = static_cast<float>(world().time());
    bool matched = false;
    // The index and the size are checked anew on each turn because a handler of the broadcast
    // below may change the list, which would break an iterator or a held reference.
    for (std::size_t i = 0; i < threatList.size(); ++i) {
        if (threatList[i].threatSignature != signal.radarUniqueSignature) continue;
        matched = true;
        const char* event = EventOf(signal.signal_type, true);
        // A signal type without a message leaves the entry's time and position as they were, yet
        // counts as matched, so no second entry is added.
        if (event == nullptr) continue;
        Threat& entry = threatList[i];
        entry.sourcePosition = source;
        entry.signalStrength = signal.signal_strength;
        entry.timeStamp = now;
        // A copy: a panel may change the list while it handles the message.
        const Threat copy = entry;
        BroadcastMessage(event, engine::Value::Record(copy));
    }
    if (matched) return;
    const Threat entry{signal.radarUniqueSignature,
                       signal.radarSignalSignature,
                       source,
                       signal.threatLevel,
                       signal.signal_strength,
                       now,
                       0.0f};
    threatList.push_back(entry);
    if (const char* event = EventOf(signal.signal_type, false)) BroadcastMessage(event, engine::Value::Record(entry));
}

void RWR_Controller::ThreatExpiry() {
    const auto now = static_cast<float>(world().time());
    // The check runs once a second, so with a retain time of 8 s an entry can stay for up to about
    // 9 s after its last signal.
    std::erase_if(threatList, [&](const Threat& t) { return now - t.timeStamp >= threatMemoryRetainTime; });
}

}  // namespace sortie

using sortie::RWR_Controller;
SORTIE_REGISTER(RWR_Controller) {
    c.Field("threatMemoryRetainTime", &RWR_Controller::threatMemoryRetainTime);
    c.Field("min_elev_angle", &RWR_Controller::min_elev_angle);
    c.Field("max_elev_angle", &RWR_Controller::max_elev_angle);
    c.Field("max_azimuth_angle", &RWR_Controller::max_azimuth_angle);
    c.Field("min_azimuth_angle", &RWR_Controller::min_azimuth_angle);
    c.Field("RWR_Cam", &RWR_Controller::RWR_Cam);
    c.Method("__RadarScan", &RWR_Controller::ReceiveRadarScan);
    c.Method("ThreatExpiry", &RWR_Controller::ThreatExpiry);
}
