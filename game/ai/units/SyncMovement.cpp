#include "game/ai/units/SyncMovement.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/network/PoseRecord.h"

namespace sortie {

namespace {
RemoteSmoothing::Law AILaw() {
    RemoteSmoothing::Law law = RemoteSmoothing::Aircraft();
    law.stopSpin = true;  // nothing streams the spin
    return law;
}
const engine::Transform* SeaLevel(engine::World& world) {
    engine::GameObject* sea = world.FindWithTag("SeaLevel");
    return sea ? sea->transform() : nullptr;
}
}  // namespace

void SyncMovement::Awake() {
    if (!objManager) objManager = GetComponent<AIManagerNET>();
    smoothing.law = AILaw();
}

bool SyncMovement::Writes() const {
    const auto* view = GetComponent<engine::NetworkView>();
    const engine::NetClient* net = view ? view->client() : nullptr;
    return !net || !net->inRoom() || view->isMine();
}

void SyncMovement::FixedUpdate() {
    if (!rigActor) {
        const AIManagerNET* manager = objManager.get();
        if (engine::GameObject* a = manager ? manager->actor.get() : nullptr)
            rigActor = a->GetComponent<engine::Rigidbody>();
        return;
    }
    if (Writes()) return;
    const auto* view = GetComponent<engine::NetworkView>();
    Follow(*rigActor, view->client()->serverTime(), world().fixedDeltaTime());
}

void SyncMovement::Follow(engine::Rigidbody& body, double now, float dt) {
    smoothing.UpdateDestination(now);
    if (act) {
        smoothing.Step(body, dt);
        return;
    }
    // Warming up: the actor turns and flies with the stream where it stands. Before the first record there is no
    // rotation to turn to, and the actor rests where it was made.
    if (smoothing.hasRecord())
        body.SetRotation(
            engine::Quaternion::Slerp(body.rotation(), smoothing.state.rot, std::clamp(dt * 4.0f, 0.0f, 1.0f)));
    body.SetAngularVelocity(engine::Vector3::zero());
    body.SetVelocity(smoothing.state.velocity);
}

void SyncMovement::OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) {
    if (stream.isWriting()) {
        if (!Writes()) return;
        engine::Rigidbody* body = rigActor.get();
        if (!body) return;  // no actor yet: the copies keep what they have
        PoseRecord::Write(stream, body->position(), body->rotation(), body->velocity(), transform(), SeaLevel(world()),
                          currentSector);
        return;
    }
    if (Writes()) return;
    std::string why;
    auto record = PoseRecord::Read(stream, info.timestamp, *transform(), SeaLevel(world()), currentSector, why);
    if (!record) {
        // A master without an actor writes nothing; anything else is a fault of the sender's.
        if (stream.count() > 0 && !loggedBadRecord_)
            engine::Debug::LogWarning("SyncMovement on '" + gameObject()->name + "': dropped a pose record with " +
                                      why + "; repeats are not logged");
        loggedBadRecord_ = loggedBadRecord_ || stream.count() > 0;
        return;
    }
    // Records may arrive out of order: an older one would send the actor back in time.
    if (!smoothing.Receive(*record)) return;
    if (count > kWarmUpRecords - 1) {
        act = true;
    } else {
        act = false;
        ++count;
    }
}

void SyncMovement::_EjectNow() {
    engine::Object::Destroy(this);
}

void SyncMovement::Explode_REMOTE() {
    engine::Object::Destroy(this);
}

}  // namespace sortie

using sortie::SyncMovement;
SORTIE_REGISTER(SyncMovement) {
    using S = sortie::SyncMovement;
    c.Field("objManager", &S::objManager);
    c.Method("_EjectNow", &S::_EjectNow);
    c.Method("Explode_REMOTE", &S::Explode_REMOTE);
}
