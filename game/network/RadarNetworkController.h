#pragma once

// The radar-warning leg of a player's network object: a radar that paints the copy of this player's aircraft on
// another client reaches the player here, by "RPC_RadarScan", and the signal goes on down the player's own aircraft
// as "__RadarScan".

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetCalls.h"

namespace sortie {

class PlayerManagerNET;

class RadarNetworkController : public engine::Component {
public:
    // One illumination of a unit by a radar, as the radar sends it and the warning receivers hear it.
    struct RWRSignature {
        engine::Vector3 relPos;            // emitter position minus the "SeaLevel" object's position
        std::string radarSignalSignature;  // the emitter's type text, shown by warning displays
        std::string radarUniqueSignature;  // identity of the emitting radar
        float signal_strength = 0.0f;      // 1 - range / the emitter's maximum range
        float threatLevel = 0.0f;
        int type = 0;         // 0 fire-control radar, 1 AI search radar
        int signal_type = 0;  // 0 search, 1 lock, 2 missile launch
    };

    static constexpr int kSearch = 0, kLock = 1, kLaunch = 2;

    engine::Ref<PlayerManagerNET> playerManagerNET;  // the player network object on this object

    void Awake() override;

    // On the owner's client: the copy of this player's aircraft elsewhere was painted. Calls with a number that is
    // not finite or a signal type outside 0..2 are dropped: they come from the network.
    void RPC_RadarScan(const std::string& radarSignature, const engine::Vector3& _relPos, float _signal_strength,
                       const std::string& _radar_unique_signature, float _threatLevel, int _type, int _signal_type,
                       const engine::NetMessageInfo& info);

    // The checks above, for a signature built from a call.
    static bool IsWellFormed(const RWRSignature& s);

private:
    bool refusedLogged_ = false;  // a peer that floods bad calls costs one log line
};

}  // namespace sortie
