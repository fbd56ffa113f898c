#pragma once

// Streams the local rotations of the player aircraft's chosen parts (each carries a TransformRotationSyncTarget)
// from the owner to the copies.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkView.h"
#include "game/network/TransformRotationSyncTarget.h"

namespace sortie {

class PlayerManagerNET;

class TransformRotationSync : public engine::Component, public engine::NetObservable {
public:
    engine::Ref<PlayerManagerNET> playerManagerNET;
    std::vector<engine::Ref<TransformRotationSyncTarget>> targets;  // content, else the aircraft's, in tree order

    void Awake() override;
    // One value per entry of the list, in order: the part's local Euler angles, or a null placeholder for a part
    // that is gone, so that every later part keeps its place in the record.
    void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;

    int records() const { return records_; }

private:
    void FindTargets();
    int records_ = 0;
    double lastStamp_ = 0.0;
    bool loggedBadRecord_ = false;
};

}  // namespace sortie
