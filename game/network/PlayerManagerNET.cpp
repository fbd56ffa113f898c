#include "game/network/PlayerManagerNET.h"

#include <cmath>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/CameraManager.h"
#include "game/network/StateSyncNET.h"
#include "game/network/StateSyncRemoteNET.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

std::optional<PlayerManagerNET::CreationData> PlayerManagerNET::ReadCreationData(const engine::NetValue::Array& data,
                                                                                 std::string& why) {
    if (data.size() < 2) {
        why = std::to_string(data.size()) + " entries where 2 are expected";
        return std::nullopt;
    }
    const engine::Vector3* offset = data[0].Get<engine::Vector3>();
    if (!offset) {
        why = "entry 0 is " + data[0].Describe() + ", not a vector";
        return std::nullopt;
    }
    if (!std::isfinite(offset->x) || !std::isfinite(offset->y) || !std::isfinite(offset->z)) {
        why = "entry 0 is not a finite position";
        return std::nullopt;
    }
    const int* side = data[1].Get<int>();
    if (!side) {
        why = "entry 1 is " + data[1].Describe() + ", not an int";
        return std::nullopt;
    }
    if (*side != 1 && *side != 2) {
        why = "entry 1 is team " + std::to_string(*side) + ", not 1 or 2";
        return std::nullopt;
    }
    return CreationData{*offset, *side};
}

void PlayerManagerNET::Awake() {
    const auto* view = GetComponent<engine::NetworkView>();
    remote_ = view != nullptr && !view->isMine();
    std::string why = "no network view";
    if (view) data_ = ReadCreationData(view->instantiationData(), why);
    if (data_) team = data_->team;

    if (!remote_) {
        // The owner's aircraft starts where the session put the network object.
        if (engine::GameObject* made =
                CreateAircraft(aircraftPrefab, transform()->position(), transform()->rotation())) {
            aircraft = made;
            SetUpOwnAircraft();
            NameAircraft();
        }
        return;
    }
    InvokeRepeating("CheckMissingPlayerObj", kFirstCheck, kCheckEvery);
    if (!data_) {
        // A copy at a guessed place or of an unknown side would mislead every radar and gun that sees it.
        engine::Debug::LogError("PlayerManagerNET on '" + gameObject()->name + "': creation data refused (" + why +
                                "); no copy of the aircraft is made");
        return;
    }
    engine::Debug::Log("Spawn Remote player team id: " + std::to_string(data_->team));
    StartRemoteCopy();
}

void PlayerManagerNET::StartRemoteCopy() {
    // Content loads at once here; the copy still comes 2 s after, inactive, and shows 4 s later, as peers expect:
    // by then the pose stream has placed it and the owner is surely known.
    copyPending_ = true;
    Invoke("CreateRemoteCopy", kCopyAfterLoad);
}

engine::Vector3 PlayerManagerNET::CopyPlace() const {
    if (smoothing.hasRecord()) return smoothing.dest;
    // No record yet: the spawn spot from the creation data, measured from this client's own sea-level reference,
    // which a floating origin may have moved away from the owner's.
    engine::Vector3 seaLevel = engine::Vector3::zero();
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) seaLevel = sea->transform()->position();
    return seaLevel + data_->fromSeaLevel;
}

void PlayerManagerNET::CreateRemoteCopy() {
    copyPending_ = false;
    if (aircraft || !data_) return;
    if (!world().FindWithTag("SeaLevel"))
        engine::Debug::LogWarning("PlayerManagerNET on '" + gameObject()->name +
                                  "': no object tagged SeaLevel; the copy is placed from the world origin");
    const std::string& prefab = obsrvrPrefabName.empty() ? aircraftPrefab : obsrvrPrefabName;
    engine::Debug::Log("Loading observer resource: " + prefab);
    if (engine::GameObject* made = CreateAircraft(prefab, CopyPlace(), transform()->rotation())) {
        aircraft = made;
        made->SetActive(false);
        copyPending_ = true;
        Invoke("ActivateRemoteCopy", kCopyActivation);
    }
}

void PlayerManagerNET::ActivateRemoteCopy() {
    copyPending_ = false;
    engine::GameObject* copy = aircraft.get();
    if (!copy) return;
    copy->SetActive(true);
    engine::Rigidbody* body = copy->GetComponent<engine::Rigidbody>();
    if (body) {
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        body->SetCenterOfMass(engine::Vector3::zero());
    }
    SetUpCopy();
    const engine::Vector3 place = CopyPlace();
    if (body)
        body->SetPosition(place);
    else
        copy->transform()->SetPosition(place);
    moving_ = true;
    NameAircraft();
}

void PlayerManagerNET::NameAircraft() {
    const auto* view = GetComponent<engine::NetworkView>();
    if (aircraft && view) aircraft->name += "~" + std::to_string(view->viewID);
}

engine::NetworkView* PlayerManagerNET::RemoteCallView() const {
    if (engine::NetworkView* view = networkView2.get()) return view;
    return GetComponent<engine::NetworkView>();
}

namespace {
// "SetOwnerPlayer" carries the player itself, as the weapons keep it.
engine::Value OwnerArg(const engine::NetworkView* view) {
    return engine::Value::Record(view != nullptr ? view->owner() : static_cast<engine::NetPlayer*>(nullptr));
}
}  // namespace

void PlayerManagerNET::SetUpOwnAircraft() {
    // The cameras and the cockpit of the aircraft being flown come on.
    CameraManager::ActivateCameraRigs(aircraft.get());
    // Nobody has to answer: an aircraft without colliders or sides to set has nothing to do.
    aircraft->BroadcastMessage("ActivateColliders");
    aircraft->BroadcastMessage("SetSide", MainGamePlay::playerTeamId);
    // Its events go to the other clients through this object.
    if (auto* relay = aircraft->GetComponent<StateSyncNET>()) relay->parentNETManager = this;
    // Weapons fired from it carry this owner.
    aircraft->BroadcastMessage("SetOwnerPlayer", OwnerArg(GetComponent<engine::NetworkView>()));
}

void PlayerManagerNET::SetUpCopy() {
    if (auto* relay = aircraft->GetComponent<StateSyncRemoteNET>()) relay->parentNETManager = this;
    const auto* view = GetComponent<engine::NetworkView>();
    if (const engine::NetPlayer* owner = view ? view->owner() : nullptr)
        aircraft->BroadcastMessage("SetOwnerName", owner->nickName());
    Invoke("SetOwnerForRemote", kOwnerForRemoteDelay);
    aircraft->BroadcastMessage("SetObserverMode");
    aircraft->BroadcastMessage("SetRemoteMode");
    // The owner's side from the creation data: the copy's layer and everything it shows follow it.
    aircraft->BroadcastMessage("SetSide", data_->team);
}

void PlayerManagerNET::SetOwnerForRemote() {
    if (!aircraft) return;
    aircraft->BroadcastMessage("SetOwnerPlayer", OwnerArg(GetComponent<engine::NetworkView>()));
    aircraft->BroadcastMessage("SetObserverMode");
    aircraft->BroadcastMessage("SetRemoteMode");
}

void PlayerManagerNET::CheckMissingPlayerObj() {
    const auto* view = GetComponent<engine::NetworkView>();
    if (view && view->client() && view->client()->inRoom() && view->owner() == nullptr) {
        // Only the owner may remove the object for everyone; here it just goes.
        engine::Object::Destroy(gameObject());
        return;
    }
    if (!aircraft && data_ && !copyPending_) {
        moving_ = false;
        StartRemoteCopy();
    }
}

engine::GameObject* PlayerManagerNET::CreateAircraft(const std::string& prefab, const engine::Vector3& position,
                                                     const engine::Quaternion& rotation) {
    if (prefab.empty()) {
        engine::Debug::LogError("PlayerManagerNET on '" + gameObject()->name + "': no aircraftPrefab is set");
        return nullptr;
    }
    engine::GameObject* original = engine::Resources::Load(prefab);
    if (!original) return nullptr;  // the loader logged why
    // Everything is settled before the aircraft wakes: its components read the tag, pose and body mode at creation.
    engine::GameObject* made = world().CloneAsset(original);
    made->transform()->SetPositionAndRotation(position, rotation);
    if (!remote_) {
        made->tag = "Player";
    } else {
        // The session takes the first "Player" as the local aircraft; a copy must never be it.
        if (made->CompareTag("Player")) made->tag = "Untagged";
        // The copy follows the owner's stream; simulated on its own it would fall, collide and drift away from the
        // owner's state, and a visual copy applies no forces. Kinematic bodies still collide and trigger.
        for (engine::Rigidbody* body : made->GetComponentsInChildren<engine::Rigidbody>(true))
            body->isKinematic = true;
        // A copy has no point of view: with its camera rigs a search by tag could find the copy's instead of the
        // player's.
        CameraManager::StripCameraRigs(made);
    }
    // Not parented under this object: the aircraft moves on its own, while this object stays the network
    // identity; the aircraft goes with it in OnDestroy.
    world().Adopt(made);
    return made;
}

// ---------------------------------------------------------------- pose stream

void PlayerManagerNET::OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) {
    engine::GameObject* sea = world().FindWithTag("SeaLevel");
    const engine::Transform* seaLevel = sea ? sea->transform() : nullptr;
    if (stream.isWriting()) {
        // The owner's object stays where the session spawned it (the spawn is read there); only readers move
        // theirs to the sector corner.
        engine::GameObject* own = aircraft.get();
        if (!own) return;  // destroyed: nothing to show, and the copies keep their last record
        const engine::Rigidbody* body = own->GetComponent<engine::Rigidbody>();
        const engine::Transform* t = own->transform();
        PoseRecord::Write(stream, body ? body->position() : t->position(), body ? body->rotation() : t->rotation(),
                          body ? body->velocity() : engine::Vector3::zero(), nullptr, seaLevel, currentSector);
        return;
    }
    if (!remote_) return;
    std::string why;
    auto record = PoseRecord::Read(stream, info.timestamp, *transform(), seaLevel, currentSector, why);
    if (!record) {
        // An owner without an aircraft writes nothing; anything else is a fault of the sender's.
        if (stream.count() > 0 && !loggedBadRecord_)
            engine::Debug::LogWarning("PlayerManagerNET on '" + gameObject()->name + "': dropped a pose record with " +
                                      why + "; repeats are not logged");
        loggedBadRecord_ = loggedBadRecord_ || stream.count() > 0;
        return;
    }
    smoothing.Receive(*record);
}

void PlayerManagerNET::FixedUpdate() {
    if (!remote_) return;
    const auto* view = GetComponent<engine::NetworkView>();
    const engine::NetClient* net = view ? view->client() : nullptr;
    if (!net) return;
    smoothing.law = vehicleType == 1 ? RemoteSmoothing::Ground() : RemoteSmoothing::Aircraft();
    smoothing.UpdateDestination(net->serverTime());
    engine::GameObject* copy = aircraft.get();
    if (!copy || !moving_ || vehicleType < 0 || vehicleType > 1) return;
    if (!smoothing.hasRecord()) {
        if (copy->activeSelf()) copy->SetActive(false);
        return;
    }
    if (!copy->activeSelf()) copy->SetActive(true);
    if (engine::Rigidbody* body = copy->GetComponent<engine::Rigidbody>())
        smoothing.Step(*body, world().fixedDeltaTime());
    else
        copy->transform()->SetPositionAndRotation(smoothing.dest, smoothing.state.rot);
}

void PlayerManagerNET::OnDestroy() {
    if (engine::GameObject* go = aircraft.get()) world().Destroy(go);
    aircraft.reset();
}

void PlayerManagerNET::GamePause() {
    if (aircraft) aircraft->BroadcastMessage("GamePause", {}, engine::SendMessageOptions::RequireReceiver);
}

void PlayerManagerNET::GameResume() {
    if (aircraft) aircraft->BroadcastMessage("GameResume", {}, engine::SendMessageOptions::RequireReceiver);
}

void PlayerManagerNET::GameRestart(engine::Transform* spot) {
    if (!aircraft) return;
    if (spot) aircraft->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
    aircraft->BroadcastMessage("GameRestart", {}, engine::SendMessageOptions::RequireReceiver);
}

void PlayerManagerNET::SetHome(engine::Transform* home) {
    // Nobody has to answer: an aircraft without a way home ignores it.
    if (aircraft) aircraft->BroadcastMessage("SetHome", engine::Value(home));
}

void PlayerManagerNET::PlayerDestroyed() {
    // The owner's aircraft has gone: the network object goes on every client, and each takes its copy along.
    auto* view = GetComponent<engine::NetworkView>();
    if (view && view->client() && view->isMine()) view->client()->Destroy(gameObject());
}

void PlayerManagerNET::AccelerometerCalibrate() {
    // Nobody has to answer: an aircraft without tilt input ignores it.
    if (aircraft) aircraft->BroadcastMessage("AccelerometerCalibrate");
}

}  // namespace sortie

using sortie::PlayerManagerNET;
SORTIE_REGISTER(PlayerManagerNET) {
    c.Field("aircraftPrefab", &PlayerManagerNET::aircraftPrefab);
    c.Field("obsrvrPrefabName", &PlayerManagerNET::obsrvrPrefabName);
    c.Field("team", &PlayerManagerNET::team);
    c.Field("networkView2", &PlayerManagerNET::networkView2);
    c.Field("vehicleType", &PlayerManagerNET::vehicleType);
    c.Method("CheckMissingPlayerObj", &PlayerManagerNET::CheckMissingPlayerObj);
    c.Method("CreateRemoteCopy", &PlayerManagerNET::CreateRemoteCopy);
    c.Method("ActivateRemoteCopy", &PlayerManagerNET::ActivateRemoteCopy);
    c.Method("SetOwnerForRemote", &PlayerManagerNET::SetOwnerForRemote);
    c.Method("GamePause", &PlayerManagerNET::GamePause);
    c.Method("GameResume", &PlayerManagerNET::GameResume);
    c.Method("GameRestart", &PlayerManagerNET::GameRestart);
    c.Method("AccelerometerCalibrate", &PlayerManagerNET::AccelerometerCalibrate);
    c.Method("SetHome", &PlayerManagerNET::SetHome);
    c.Method("PlayerDestroyed", &PlayerManagerNET::PlayerDestroyed);
}
