#pragma once

// On the root of every remote copy of another player's aircraft: what happens to the copy on this client (hits, who
// made them, engine damage, radar warnings) goes to the aircraft's owner, whose client simulates the aircraft and
// replays them there. Its presence above a component is also how the copy's parts know they belong to a copy.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetClient.h"  // handlers that take a player need the complete type

namespace sortie::engine {
class NetworkView;
}

namespace sortie {

class PlayerManagerNET;

class StateSyncRemoteNET : public engine::Component {
public:
    static constexpr float kInitialSyncDelay = 2.0f;  // s after the copy starts

    engine::Ref<PlayerManagerNET> parentNETManager;  // set by the copy's spawn; unset, nothing is relayed
    bool usePartialDamage = false;                   // the parts relay their hits; whole-aircraft hits are not sent

    // What the owner's aircraft shows that this copy keeps for the components that show it: the engines the owner
    // said burn (until its repair) and the passengers it carries.
    std::vector<std::string> burningEngines;
    std::vector<std::string> passengers;

    void Start() override;

    // Messages that reach the copy's root.
    void Damage(engine::Vector2 damage);
    void SetLastDamageByPlayer(engine::NetPlayer* player);
    void EngineDamage(std::string engineName);
    // Radar warnings painted on the copy here belong to the owner's cockpit.
    void RWR_Vector_LOCK(engine::Vector3 relPos);
    void RWR_Vector_LAUNCH(engine::Vector3 relPos);
    void RWR_Vector_SEARCH(engine::Vector3 relPos);
    // The owner's replays that need a receiver on the copy.
    void REMOTE_EngineFireSmokeEffects(std::string engineName);
    void REMOTE_RepairEngine(std::string engineName);
    void RequestCollectPassenger(std::string passengerName);
    void RequestReleasePassengers(engine::NetPlayer* by);
    // Called by a part of the copy for each hit it takes.
    void PartialDamage(const std::string& partName, engine::Vector2 damage);
    // Named call.
    void SlowStart();

    // The relay on the object or one of its parents, or nullptr when the object is no part of a copy.
    static StateSyncRemoteNET* Above(const engine::GameObject* go);

private:
    // The owner's remote-call view, or nullptr (with the reason logged once) when there is nobody to tell.
    engine::NetworkView* OwnerView();
    // A call to the owner with the arguments as they are.
    template <class... A>
    void Tell(const char* call, A&&... args);
    bool warned_ = false;
};

}  // namespace sortie
