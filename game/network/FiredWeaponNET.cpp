#include "game/network/FiredWeaponNET.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "game/network/FiredWeaponID.h"
#include "game/network/PoseRecord.h"

namespace sortie {

namespace {
const engine::Transform* SeaLevel(const engine::World& world) {
    const engine::GameObject* sea = world.FindWithTag("SeaLevel");
    return sea != nullptr ? sea->transform() : nullptr;
}
}  // namespace

void FiredWeaponNET::Awake() {
    smoothing.law = RemoteSmoothing::Twin();
    lead_.law = RemoteSmoothing::Twin();
    // The store's own "Fire" made the twin; the copies' stores are released by the same frame's replay.
    Invoke("FindFiredWeapon", 0.0f);
}

void FiredWeaponNET::Start() {
    transform()->SetParent(nullptr, true);
    transform()->SetLocalRotation(engine::Quaternion::identity());
    transform()->SetLocalPosition(engine::Vector3::zero());
}

FiredWeaponID* FiredWeaponNET::FindStore(engine::World& world, const std::string& id) {
    for (FiredWeaponID* store : world.FindObjectsOfType<FiredWeaponID>(true))
        if (!store->boundTwin && store->Identity() == id) return store;
    return nullptr;
}

void FiredWeaponNET::FindFiredWeapon() {
    const auto* view = GetComponent<engine::NetworkView>();
    if (view == nullptr) return;
    isRemote = !view->isMine();
    const engine::NetValue::Array& data = view->instantiationData();
    const std::string* id = data.empty() ? nullptr : data[0].Get<std::string>();
    if (id == nullptr) return;
    myID = *id;
    if (myID.empty()) return;
    FiredWeaponID* store = FindStore(world(), myID);
    if (store == nullptr) return;  // no copy of it here (yet, or named otherwise): the twin stays inert
    store->boundTwin = gameObject();
    sync_target = store->gameObject();
    sync_target_rigidbody = store->GetComponent<engine::Rigidbody>();
    isMove = true;
}

void FiredWeaponNET::OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) {
    const engine::Transform* sea = SeaLevel(world());
    if (stream.isWriting()) {
        const engine::Rigidbody* body = sync_target_rigidbody.get();
        if (body == nullptr) return;  // nothing bound, or gone: nothing to show
        PoseRecord::Write(stream, body->position(), body->rotation(), body->velocity(), transform(), sea,
                          currentSector);
        return;
    }
    if (!isRemote) return;
    std::string why;
    auto record = PoseRecord::Read(stream, info.timestamp, *transform(), sea, currentSector, why);
    if (!record) {
        if (stream.count() > 0 && !loggedBadRecord_)
            engine::Debug::LogWarning("FiredWeaponNET '" + myID + "': dropped a pose record with " + why +
                                      "; repeats are not logged");
        loggedBadRecord_ = loggedBadRecord_ || stream.count() > 0;
        return;
    }
    const PoseRecord::State before = smoothing.state;
    const bool had = smoothing.hasRecord();
    if (!smoothing.Receive(*record)) return;
    const double span = record->timestamp - before.timestamp;
    // Records closer than a frame apart say little about the change; keep what the earlier ones said.
    if (had && span > kMinAccelerationSpan)
        acceleration = (record->velocity - before.velocity) * static_cast<float>(1.0 / span);
}

PoseRecord::State FiredWeaponNET::Lead(double now, float dt) const {
    PoseRecord::State s = smoothing.state;
    const auto age = static_cast<float>(now - s.timestamp);
    s.pos = s.pos + s.velocity * age + acceleration * (0.5f * age * age);
    // The body keeps the velocity it is given for the whole step: the one of the step's middle.
    s.velocity = s.velocity + acceleration * (age + 0.5f * dt);
    s.timestamp = now;
    return s;
}

void FiredWeaponNET::FixedUpdate() {
    if (!isRemote || !isMove) return;
    engine::Rigidbody* body = sync_target_rigidbody.get();
    const auto* view = GetComponent<engine::NetworkView>();
    const engine::NetClient* net = view != nullptr ? view->client() : nullptr;
    // Until the first record the copy flies on its own from its hard point.
    if (body == nullptr || net == nullptr || !smoothing.hasRecord()) return;
    const float dt = world().fixedDeltaTime();
    // The body stands where the last step left it, at the step's start: server time now less the time the frame
    // is ahead of the steps, less this step.
    const double now = net->serverTime() - (world().frameTime() - world().fixedTime()) - dt;
    smoothing.UpdateDestination(now);
    lead_.state = Lead(now, dt);
    lead_.UpdateDestination(now);
    if (!placed_ && smoothing.records() >= 2 && body->transform()->parent() == nullptr) {
        // The copy left its rail when the release reached this client, a line's delay after the real store did,
        // which has burnt its motor since; the blend's small gain would never close that gap, so the first step
        // after the copy is let go with two records (the change of velocity known) puts it on the real store's
        // path. At the store's speed the jump
        // is a frame's flight.
        body->SetPosition(lead_.dest);
        placed_ = true;
    }
    lead_.Step(*body, dt);
}

void FiredWeaponNET::OnDestroy() {
    engine::GameObject* store = sync_target.get();
    if (store == nullptr) return;
    if (auto* id = store->GetComponent<FiredWeaponID>(); id != nullptr && id->boundTwin.get() == gameObject())
        id->boundTwin.reset();
    // The real store has ended (impact, fuse, end of life): the copy ends where it is. Not when the world or
    // its scene goes: nothing is left to see it.
    if (isRemote && world().inStep() && !store->destroyPending()) store->BroadcastMessage("_BombExplode");
}

}  // namespace sortie

using sortie::FiredWeaponNET;
SORTIE_REGISTER(FiredWeaponNET) {
    c.Method("FindFiredWeapon", &FiredWeaponNET::FindFiredWeapon);
}
