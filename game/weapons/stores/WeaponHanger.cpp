#include "game/weapons/stores/WeaponHanger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/ObserverSideSwitcher.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

namespace {
constexpr const char* kLobbyScene = "MainUI";

bool InLobbyScene(const engine::World& world) {
    const engine::Scene* scene = world.activeScene();
    return scene != nullptr && scene->name() == kLobbyScene;
}
}  // namespace

void WeaponHanger::Awake() {
    if (engine::GameObject* relay = WeaponNetwork::RemoteRelayObject(gameObject())) {
        isRemote_ = true;
        if (auto* side = relay->GetComponentInChildren<ObserverSideSwitcher>(true)) mySide = side->mySide;
    }
    loaded = false;
    if (!playerRigid) playerRigid = GetComponentInParent<engine::Rigidbody>(true);
    isLobbyMode = InLobbyScene(world());
}

void WeaponHanger::Start() {
    myID = UtilityFunctions::Build_ID_name_recursively(transform(), false);
    // Loaded on the next frame, after the unit's start-up has told this hard point its side.
    Invoke("ReLoad", 0.0f);
}

void WeaponHanger::SetOwnerPlayer(engine::NetPlayer* player) {
    ownerPlayer = player;
    if (player != nullptr) ownerPlayerName = player->nickName();
}

void WeaponHanger::ReLoad() {
    if (loaded) return;
    loaded = true;
    CreateStore();
    SendMessageUpwards("WeaponChanged");
}

void WeaponHanger::CreateStore() {
    // Drop tanks are not carried when the room grants unlimited fuel; the hard point still counts as loaded.
    if (isExternalFuelTank && MainGamePlay::unlimited_fuel == 1 && !InLobbyScene(world())) return;
    if (transform()->childCount() > 0) return;  // that child is the store
    if (!ordnance_prefab) return;
    engine::GameObject* store = world().CloneAsset(ordnance_prefab.get());
    if (store == nullptr) return;
    store->SetActive(false);
    if (auto* tank = store->GetComponentInChildren<SkyralisTank>(true)) tank->tankPosition = dropTankPosition;
    store->transform()->SetLocalPosition(engine::Vector3::zero());
    store->transform()->SetLocalRotation(engine::Quaternion::identity());
    store->transform()->SetLocalScale(engine::Vector3::one());
    world().Adopt(store, transform());
    ordnance_ = store;
    auto* body = store->GetComponent<engine::Rigidbody>();
    if (isLobbyMode) {
        if (body != nullptr) body->isKinematic = true;
        store->SetActive(true);
        return;
    }
    engine::Rigidbody* carrier = playerRigid.get();
    if (attachGO) {
        if (auto* joint = store->GetComponent<engine::FixedJoint>()) world().DestroyImmediate(joint);
        if (body != nullptr) {
            save_mass_ = body->mass;
            save_drag_ = body->drag;
            save_angular_drag_ = body->angularDrag;
            save_use_gravity_ = body->useGravity;
            save_is_kinematic_ = body->isKinematic;
            world().DestroyImmediate(body);
        }
    } else if (carrier != nullptr) {
        if (body != nullptr) body->SetVelocity(carrier->velocity());
        store->transform()->SetLocalPosition(engine::Vector3::zero());
        if (auto* joint = store->GetComponent<engine::FixedJoint>()) joint->connectedBody = carrier;
        if (body != nullptr) {
            IgnoreCarrier(store, carrier);
            // Held to the carrier, the store meets nothing its carrier does not: the physics world need not look
            // for its contacts, nor sweep it and the carrier against each other every step. Queries still see it.
            save_detect_collisions_ = body->detectCollisions;
            body->detectCollisions = false;
            held_ = body;
        }
    }
    store->SetActive(true);
    // An AI unit's copy hangs AI stores in remote mode: both, so that its stores take the unit's identity and
    // their twins find them.
    if (isRemote_) store->BroadcastMessage("SetRemoteMode");
    if (isAI) store->BroadcastMessage("SetAIAircraft");
    store->BroadcastMessage("SetSide", mySide);
    if (!isAI && ownerPlayer) store->BroadcastMessage("SetOwnerPlayer", WeaponNetwork::PlayerArg(ownerPlayer.get()));
}

void WeaponHanger::IgnoreCarrier(engine::GameObject* store, engine::Rigidbody* carrier) {
    RestoreCarrier();
    const std::vector<engine::Collider*> own = store->GetComponentsInChildren<engine::Collider>(true);
    for (engine::Collider* theirs : carrier->GetComponentsInChildren<engine::Collider>(true)) {
        // The carrier's colliders are those its body carries: not this store's, nor another store's on its body.
        if (theirs->transform()->IsChildOf(store->transform())) continue;
        if (theirs->GetComponentInParent<engine::Rigidbody>(true) != carrier) continue;
        for (engine::Collider* mine : own) {
            engine::Physics::IgnoreCollision(mine, theirs, true);
            ignored_.emplace_back(mine, theirs);
        }
    }
}

void WeaponHanger::RestoreCarrier() {
    for (auto& [mine, theirs] : ignored_)
        if (mine && theirs) engine::Physics::IgnoreCollision(mine.get(), theirs.get(), false);
    ignored_.clear();
}

void WeaponHanger::SetRemoteMode() {
    isRemote_ = true;
    if (parked_) {
        parked_ = false;
        SetEnabled(true);
    }
}

void WeaponHanger::Update() {
    if (!isRemote_ && !attachGO) {
        // Neither a copy's nor following an attach point: no frame of this hard point's has anything to do.
        parked_ = true;
        SetEnabled(false);
        return;
    }
    if (isRemote_ && !attachGO) {
        // A copy's carrier is moved to its owner's pose, not flown, and its joint lets a hanging store trail by
        // tens of metres at speed: the store is put back on its hard point each frame, so it leaves from there.
        if (engine::Rigidbody* body = held_.get()) {
            body->SetPosition(transform()->position());
            body->SetRotation(transform()->rotation());
            if (const engine::Rigidbody* carrier = playerRigid.get()) body->SetVelocity(carrier->velocity());
        }
        return;
    }
    if (!attachGO || !loaded || !ordnance_) return;
    transform()->SetPositionAndRotation(attachGO->position(), attachGO->rotation());
    ordnance_->transform()->SetPosition(attachGO->position());
}

void WeaponHanger::Fire() {
    loaded = false;
    SendMessageUpwards("RemoteReleaseWeapon", myID);
    // The store's own components start their motors and fuses in this same broadcast; it leaves next frame.
    Invoke("SlowFire", 0.0f);
}

void WeaponHanger::LeaveCarrier() {
    leaving_.insert(leaving_.end(), ignored_.begin(), ignored_.end());
    ignored_.clear();
    CancelInvoke("ClearOfCarrier");
    Invoke("ClearOfCarrier", kClearOfCarrierSeconds);
}

void WeaponHanger::ClearOfCarrier() {
    for (auto& [mine, theirs] : leaving_)
        if (mine && theirs) engine::Physics::IgnoreCollision(mine.get(), theirs.get(), false);
    leaving_.clear();
}

void WeaponHanger::Detach(engine::GameObject* store) {
    LeaveCarrier();
    if (engine::Rigidbody* body = held_.get()) body->detectCollisions = save_detect_collisions_;
    held_.reset();
    store->BroadcastMessage("Disconnect");
    for (auto* joint : store->GetComponents<engine::FixedJoint>())
        world().DestroyImmediate(joint);
    for (auto* hinge : store->GetComponents<engine::HingeJoint>())
        world().DestroyImmediate(hinge);
}

void WeaponHanger::SlowFire() {
    if (engine::GameObject* store = ordnance_.get()) {
        Detach(store);
        engine::Rigidbody* carrier = playerRigid.get();
        if (attachGO) {
            auto* body = store->AddComponent<engine::Rigidbody>();
            if (body != nullptr) {
                body->mass = save_mass_ > 0.0f ? save_mass_ : 1.0f;
                body->drag = save_drag_;
                body->angularDrag = save_angular_drag_;
                body->useGravity = save_use_gravity_;
                body->isKinematic = save_is_kinematic_;
                if (carrier != nullptr) {
                    body->SetVelocity(carrier->velocity());
                    body->SetAngularVelocity(carrier->angularVelocity());
                }
            }
        } else if (isAI || isRemote_) {
            // On the player's own aircraft the joint already moved the store with the carrier.
            if (auto* body = store->GetComponent<engine::Rigidbody>()) {
                body->SetAngularVelocity(engine::Vector3::zero());
                if (carrier != nullptr) body->SetVelocity(carrier->velocity());
            }
        }
        if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
        store->transform()->SetParent(nullptr, true);
        ordnance_.reset();
    }
    SendMessageUpwards("WeaponChanged");
}

void WeaponHanger::ReleaseWeapon(const std::string& id) {
    if (id == myID && loaded) BroadcastMessage("Fire");
}

void WeaponHanger::JettisonDrop() {
    if (engine::GameObject* store = ordnance_.get()) {
        // The store hears the jettison first: once it is let go, the broadcast that brought it here passes it by.
        store->BroadcastMessage("JettisonDrop");
        Detach(store);
        store->transform()->SetParent(nullptr, true);
        ordnance_.reset();
    }
    SendMessageUpwards("RemoteReleaseWeapon", myID);
    loaded = false;
    SendMessageUpwards("WeaponChanged");
}

void WeaponHanger::EmptyWeaponHanger() {
    // Let go at once, so that a load in this same frame finds the hard point empty.
    const std::vector<engine::Transform*> children = transform()->children();
    for (engine::Transform* child : children) {
        child->gameObject()->SetActive(false);
        child->SetParent(nullptr, true);
        engine::Object::Destroy(child->gameObject());
    }
    ordnance_.reset();
    held_.reset();
    RestoreCarrier();
    loaded = false;
}

}  // namespace sortie

using sortie::WeaponHanger;
SORTIE_REGISTER(WeaponHanger) {
    c.Field("unitID", &WeaponHanger::unitID);
    c.Field("dropTankPosition", &WeaponHanger::dropTankPosition);
    c.Field("playerRigid", &WeaponHanger::playerRigid);
    c.Field("ordnance_prefab", &WeaponHanger::ordnance_prefab);
    c.Field("attachGO", &WeaponHanger::attachGO);
    c.Field("isLobbyMode", &WeaponHanger::isLobbyMode);
    c.Field("isExternalFuelTank", &WeaponHanger::isExternalFuelTank);
    c.Field("isAI", &WeaponHanger::isAI);
    c.Field("myID", &WeaponHanger::myID);
    c.Field("mySide", &WeaponHanger::mySide);
    c.Field("ownerPlayerName", &WeaponHanger::ownerPlayerName);
    c.Field("loaded", &WeaponHanger::loaded);
    c.Method("SetAIAircraft", &WeaponHanger::SetAIAircraft);
    c.Method("ClearOfCarrier", &WeaponHanger::ClearOfCarrier);
    c.Method("SetSide", &WeaponHanger::SetSide);
    c.Method("SetOwnerPlayer", &WeaponHanger::SetOwnerPlayer);
    c.Method("SetRemoteMode", &WeaponHanger::SetRemoteMode);
    c.Method("Fire", &WeaponHanger::Fire);
    c.Method("ReleaseWeapon", &WeaponHanger::ReleaseWeapon);
    c.Method("JettisonDrop", &WeaponHanger::JettisonDrop);
    c.Method("ReLoad", &WeaponHanger::ReLoad);
    c.Method("EmptyWeaponHanger", &WeaponHanger::EmptyWeaponHanger);
    c.Method("SlowFire", &WeaponHanger::SlowFire);
}
