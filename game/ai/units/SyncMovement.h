#pragma once

// On an AI unit's network object beside its identity: keeps every client's actor where the master's is. The
// master streams its actor's pose record; every other client keeps the newest record, carries it forward to the
// present with its velocity, and pulls its own actor toward that point each physics step, once 31 records have
// warmed it up (before then only the turn and the velocity follow the stream).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "game/network/RemoteSmoothing.h"

namespace sortie {

class AIManagerNET;

class SyncMovement : public engine::Component, public engine::NetObservable {
public:
    static constexpr int kWarmUpRecords = 31;  // records that only turn the actor; the next ones move it too

    engine::Ref<AIManagerNET> objManager;     // the identity on the same object; found when unset
    engine::Ref<engine::Rigidbody> rigActor;  // the actor's body, once the actor exists
    engine::Vector3 currentSector;            // of the last record written or read
    bool act = false;                         // the position is corrected
    int count = 0;                            // records read while not yet correcting
    RemoteSmoothing smoothing;                // the newest record, the destination and the far-step count

    void Awake() override;
    void FixedUpdate() override;
    void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;
    // The unit ejects or explodes: its stream ends on this client.
    void _EjectNow();
    void Explode_REMOTE();

    // One step of the actor's body toward the newest record at server time now.
    void Follow(engine::Rigidbody& body, double now, float dt);
    // This client writes the stream: it runs the unit.
    bool Writes() const;

private:
    bool loggedBadRecord_ = false;
};

}  // namespace sortie
