#pragma once

// The twin of a fired store: a small network object the firing client creates. On every client it looks for the
// store of that identity (the real one on the creator, the copy's elsewhere); the creator streams the real store's
// pose through it, and every other client pulls its copy of the store along that path. When the real store goes,
// the twin goes, and a copy it drove explodes where it is.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "game/network/PoseRecord.h"
#include "game/network/RemoteSmoothing.h"

namespace sortie {

class FiredWeaponID;

class FiredWeaponNET : public engine::Component, public engine::NetObservable {
public:
    static constexpr double kMinAccelerationSpan = 0.05;  // s between two records for their change to count

    std::string myID;       // from the creation data
    bool isRemote = false;  // this client does not own the twin
    engine::Ref<engine::GameObject> sync_target;
    engine::Ref<engine::Rigidbody> sync_target_rigidbody;
    engine::Vector3 currentSector;
    bool isMove = false;        // a store is bound
    RemoteSmoothing smoothing;  // the newest record, as received
    // A burning motor pulls a store at 12 g, so the newest record's velocity alone leaves the copy 10 m further
    // behind each second; the twin also carries the change of velocity between its last two records forward.
    engine::Vector3 acceleration;  // m/s^2

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;

    // Named call, the frame after the twin is made.
    void FindFiredWeapon();

    // The first store of that identity in the scene that no other twin drives, or nullptr.
    static FiredWeaponID* FindStore(engine::World& world, const std::string& id);

    // The record extrapolated to server time now, by its velocity and the acceleration; its velocity is the one
    // of the middle of a physics step of dt from now.
    PoseRecord::State Lead(double now, float dt) const;

private:
    RemoteSmoothing lead_;  // moves the store toward the lead state; keeps its own far-step count
    bool placed_ = false;   // the copy was put on the path at the first record
    bool loggedBadRecord_ = false;
};

}  // namespace sortie
