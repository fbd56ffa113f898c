/*
 * Represents one AI unit on the network and runs a local actor for it on each client. Awake
 * unpacks the creation data, Start begins the repeating spawnUnit check, which broadcasts
 * Instantiate while actors are short, and SlowUpdate ends the unit once its actors are gone.
 * Damage messages climb from the actor through AIActorLink to the relay methods, which send
 * network calls; the matching RPC_ methods check them and broadcast the event down to their own
 * client's actor. Simulates tells whether this client decides for the unit, isRemote whether its
 * actor is a copy.
 */
#include "game/ai/units/AIManagerNET.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/ai/flight/AIWayPoint.h"
#include "game/ai/units/AIActorLink.h"
#include "game/ai/units/AIGroupSpawnNET.h"
#include "game/ai/units/SyncDamage.h"
#include "game/network/NetworkCatalogue.h"

namespace sortie {

namespace N = NetworkCatalogue;

namespace {
bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
template <class T>
const T* Entry(const engine::NetValue::Array& data, std::size_t i, const char* what, std::string& why) {
    const T* v = data[i].Get<T>();
    if (!v) why = "entry " + std::to_string(i) + " is " + data[i].Describe() + ", not " + what;
    return v;
}
}  // namespace

std::optional<AIManagerNET::CreationData> AIManagerNET::ReadCreationData(const engine::NetValue::Array& data,
                                                                         std::string& why) {
    // Entries beyond the eighth are ignored; fewer than eight are refused, which also keeps the
    // indices below within the array.
    if (data.size() < 8) {
        why = std::to_string(data.size()) + " entries where 8 are expected";
        return std::nullopt;
    }
    CreationData d;
    const auto* team = Entry<std::string>(data, 0, "a string", why);
    if (!team) return std::nullopt;
    const auto* skill = Entry<float>(data, 1, "a float", why);
    if (!skill) return std::nullopt;
    const auto* loadout = Entry<std::string>(data, 2, "a string", why);
    if (!loadout) return std::nullopt;
    const auto* offset = Entry<engine::Vector3>(data, 3, "a vector", why);
    if (!offset) return std::nullopt;
    const auto* rotation = Entry<engine::Quaternion>(data, 4, "a rotation", why);
    if (!rotation) return std::nullopt;
    const auto* fuel = Entry<float>(data, 5, "a float", why);
    if (!fuel) return std::nullopt;
    const auto* skin = Entry<int>(data, 6, "an int", why);
    if (!skin) return std::nullopt;
    const auto* side = Entry<int>(data, 7, "an int", why);
    if (!side) return std::nullopt;
    if (!Finite(*offset)) {
        why = "entry 3 is not a finite position";
        return std::nullopt;
    }
    // A quaternion of almost no length cannot be normalised: (0, 0, 0, 0) has squared length 0 and
    // is refused, while (0, 0, 0, 1) has 1 and passes.
    if (!std::isfinite(rotation->x) || !std::isfinite(rotation->y) || !std::isfinite(rotation->z) ||
        !std::isfinite(rotation->w) ||
        rotation->x * rotation->x + rotation->y * rotation->y + rotation->z * rotation->z + rotation->w * rotation->w <
            1e-6f) {
        why = "entry 4 is not a rotation";
        return std::nullopt;
    }
    if (!std::isfinite(*skill) || !std::isfinite(*fuel)) {
        why = "skill or fuel is not a finite number";
        return std::nullopt;
    }
    if (*side != 1 && *side != 2) {
        why = "entry 7 is side " + std::to_string(*side) + ", not 1 or 2";
        return std::nullopt;
    }
    // Filled only after every check has passed, so a caller gets a complete record or none.
    d.teamID = *team;
    d.skillLevel = *skill;
    d.loadoutJSON = *loadout;
    d.fromSeaLevel = *offset;
    d.rotation = *rotation;
    d.fuelLoadPercent = *fuel;
    d.skinSelect = *skin;
    d.side = *side;
    return d;
}

void AIManagerNET::Awake() {
    // The damage relays send nothing while this is false.
    isAct = false;
    const auto* view = GetComponent<engine::NetworkView>();
    std::string why = "no network view";
    if (view) data_ = ReadCreationData(view->instantiationData(), why);
    if (!data_) {
        engine::Debug::LogError("AIManagerNET on '" + gameObject()->name + "': creation data refused (" + why +
                                "); the unit keeps its own set-up and place");
        return;
    }
    // Known from the start, so that the group's watch counts the unit before its first actor exists.
    teamID = data_->teamID;
    mySide = data_->side;
}

void AIManagerNET::Start() {
    // The ground ray decides between standing and flying: a hit farther than kFlyingHeight gives
    // kLaunchSpeed, a nearer one 0. With no hit within kGroundRay, initialSpeed_ stays as it was.
    // Instantiate applies the speed when it makes an actor.
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(transform()->position(), engine::Vector3::down(), hit, kGroundRay, kGroundMask))
        initialSpeed_ = hit.distance > kFlyingHeight ? kLaunchSpeed : 0.0f;
    InvokeRepeating("spawnUnit", kFirstActorCheck, actor_spawn_delay);
    Invoke("SlowStart", kArmRelays);
}

void AIManagerNET::OnEnable() {
    if (auto* client = world().GetSystem<engine::NetClient>(); client && !listening_) {
        client->AddCallbackTarget(this);
        listening_ = true;
    }
}

void AIManagerNET::OnDisable() {
    // listening_ keeps registration and removal in pairs, so OnDestroy can call OnDisable again
    // without a second removal.
    if (auto* client = world().GetSystem<engine::NetClient>(); client && listening_) client->RemoveCallbackTarget(this);
    listening_ = false;
}

void AIManagerNET::OnMasterClientSwitched(const engine::NetPlayer& master) {
    if (!master.isLocal() || !isRemote) return;
    // A copy deals no damage and reports nothing, and its parts cannot be told otherwise: the unit goes on as a
    // new actor where the copy was, with the copy's speed.
    engine::GameObject* copy = actor.get();
    if (!copy) return;  // the next actor check makes one as the master's
    const auto* body = copy->GetComponent<engine::Rigidbody>();
    // Saved before the copy is destroyed; the broadcast Instantiate takes it from takeOver_ and
    // starts the new actor there instead of at the unit's own place.
    takeOver_ =
        Pose{body ? body->position() : copy->transform()->position(), body ? body->velocity() : engine::Vector3::zero(),
             body ? body->rotation() : copy->transform()->rotation()};
    for (engine::Ref<engine::GameObject>& a : actorList)
        if (a) engine::Object::Destroy(a.get());
    actorList.clear();
    actor.reset();
    engine::Debug::Log("AIManagerNET on '" + gameObject()->name + "': this client runs the unit now");
    BroadcastMessage("Instantiate", {}, engine::SendMessageOptions::RequireReceiver);
}

void AIManagerNET::OnDestroy() {
    OnDisable();
    // The actor lives at the scene's root; it goes with its identity.
    for (engine::Ref<engine::GameObject>& a : actorList)
        if (a) engine::Object::Destroy(a.get());
    if (actor) engine::Object::Destroy(actor.get());
}

// Drops actors destroyed since the last check, then asks for one more if short: with actorCount 1
// and one living actor, nothing happens. Each call asks for one actor at most, so a larger
// actorCount fills up over several periods.
void AIManagerNET::spawnUnit() {
    std::erase_if(actorList, [](const engine::Ref<engine::GameObject>& a) { return !a; });
    if (static_cast<int>(actorList.size()) < actorCount)
        BroadcastMessage("Instantiate", {}, engine::SendMessageOptions::RequireReceiver);
}

engine::Routine AIManagerNET::Instantiate() {
    const auto* view = GetComponent<engine::NetworkView>();
    // Worked out anew for each actor, since ownership may have moved to this client since the last
    // one; this is how a takeover yields a full actor instead of another copy.
    isRemote = view != nullptr && !view->isMine();
    if (data_) {
        teamID = data_->teamID;
        skillLevel = data_->skillLevel;
        loadoutJSON = data_->loadoutJSON;
        engine::Vector3 sea = engine::Vector3::zero();
        if (engine::GameObject* s = world().FindWithTag("SeaLevel")) sea = s->transform()->position();
        // Sea level is added back from this client's own scene, undoing the subtraction in
        // CreateRoomUnit: an offset of 1480 over a sea at 20 gives 1500.
        transform()->SetPositionAndRotation(sea + data_->fromSeaLevel, data_->rotation);
        fuelLoadPercent = data_->fuelLoadPercent;
        skinSelect = data_->skinSelect;
        mySide = data_->side;
    }
    const engine::GameObject* original = actorPrefab.get();
    if (!original) {
        engine::Debug::LogError("AIManagerNET on '" + gameObject()->name + "': no unit template (actorPrefab)");
        co_return;
    }
    // std::exchange empties takeOver_, so only the first actor after a takeover starts from the
    // copy's pose and later ones use this object's transform.
    const std::optional<Pose> from = std::exchange(takeOver_, std::nullopt);
    engine::GameObject* made = from ? world().Instantiate(original, from->position, from->rotation)
                                    : world().Instantiate(original, transform()->position(), transform()->rotation());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%g", world().time());
    made->name += std::string("_") + stamp;
    actor = made;
    actorList.emplace_back(made);
    // Kept switched off while it is detached, linked, marked as a copy and given its speed, so
    // that it is complete when switched on again.
    made->SetActive(false);
    made->transform()->SetParent(nullptr);
    // At the scene's root the actor's upward damage events would never reach this object's relays.
    AIActorLink* link = made->GetComponent<AIActorLink>();
    if (!link) link = made->AddComponent<AIActorLink>();
    link->identity = gameObject();
    if (isRemote) MakeCopy(made);
    if (from) {
        if (auto* body = made->GetComponent<engine::Rigidbody>()) body->SetVelocity(from->velocity);
    } else if (initialSpeed_ > 0.0f) {
        if (auto* body = made->GetComponent<engine::Rigidbody>())
            body->SetVelocity(made->transform()->forward() * initialSpeed_);
    }
    // The first group with exactly this teamID lends its route and objective. With no match both
    // keep their present values, which are still sent below.
    for (AIGroupSpawnNET* group : world().FindObjectsOfType<AIGroupSpawnNET>()) {
        if (group->teamID != teamID) continue;
        waypoints = group->wayPoints;
        objective = group->objective;
        break;
    }
    made->SetActive(true);
    // Its weapons and damage model hear it before they can fire or report.
    if (isRemote) {
        made->BroadcastMessage("SetObserverMode");
        made->BroadcastMessage("SetRemoteMode");
    }
    made->BroadcastMessage("SetSide", mySide, engine::SendMessageOptions::RequireReceiver);
    made->BroadcastMessage("SetWaypoints", engine::Value::Record(waypoints));
    made->BroadcastMessage("SetObjective", engine::Value(objective.get()));
    made->BroadcastMessage("SetSpawnLocation", engine::Value(transform()));
    made->BroadcastMessage("SetTeamID", teamID);
    made->BroadcastMessage("SetSkillLevel", skillLevel);
    made->BroadcastMessage("SetAIWeapon", loadoutJSON);
    co_await engine::Seconds(kLateSetUp);
    // The actor may be destroyed or replaced during the wait, so it is read from actor again
    // instead of through made.
    if (engine::GameObject* a = actor.get()) {
        a->BroadcastMessage("SetFuelLoadPercent", fuelLoadPercent);
        a->BroadcastMessage("applySkin", skinSelect);
    }
    // Started only after an actor has been made, because SlowUpdate takes an empty list for the
    // unit's end. The test keeps it to one timer when further actors are made.
    if (!IsInvoking("SlowUpdate")) InvokeRepeating("SlowUpdate", kWatchPeriod, kWatchPeriod);
    co_await engine::Seconds(0.0f);
}

void AIManagerNET::MakeCopy(engine::GameObject* made) {
    // Every client runs its own actor, but only the master's deals damage and reports kills: otherwise a player
    // would take each burst once per client and a kill would be counted on each.
    if (auto* marker = made->GetComponent<UnitMasterSettings>()) marker->isREMOTE = true;
}

// Ends the unit once no actor is left. Where no call can be sent, the local RPC_Destroyed runs at
// once; in a room the master sends the call to All and not Others, because its own RPC_Destroyed
// is the one that removes the object.
void AIManagerNET::SlowUpdate() {
    std::erase_if(actorList, [](const engine::Ref<engine::GameObject>& a) { return !a; });
    actorListCount = static_cast<int>(actorList.size());
    if (actor || !actorList.empty()) return;
    engine::NetworkView* view = CallView();
    if (!view) {
        RPC_Destroyed();
        return;
    }
    // Only the master's word ends a unit: a copy gone here is made again while the master's flies on.
    if (Simulates()) view->RPC(N::RPC_Destroyed, engine::NetTarget::All);
}

// Gives the view to send through, or null when no call can go out: no view or client, offline
// mode, or no room. The relays then drop the event, while SlowUpdate acts locally.
engine::NetworkView* AIManagerNET::CallView() const {
    auto* view = GetComponent<engine::NetworkView>();
    if (!view || !view->client()) return nullptr;
    const engine::NetClient* net = view->client();
    if (net->offlineMode() || !net->inRoom()) return nullptr;
    return view;
}

// True wherever no other client could decide for the unit, so also offline and outside a room; in
// a room it holds only on the master.
bool AIManagerNET::Simulates() const {
    const auto* view = GetComponent<engine::NetworkView>();
    const engine::NetClient* net = view ? view->client() : nullptr;
    return !net || net->offlineMode() || !net->inRoom() || net->isMasterClient();
}

// ---------------------------------------------------------------- relays

void AIManagerNET::Explode_REMOTE() {
    // The explosion is sent only by the deciding client, as RPC_Explode drops it from anyone but
    // the master.
    if (!isAct || !Simulates()) return;
    if (engine::NetworkView* view = CallView()) view->RPC(N::RPC_Explode, engine::NetTarget::Others);
}

void AIManagerNET::_BreakAway(std::string partName) {
    // There is no Simulates test here or in the two engine relays, and their RPC_ methods pass
    // masterOnly as false, so these events are accepted from any client. Both ends have to change
    // together.
    if (!isAct) return;
    if (engine::NetworkView* view = CallView()) view->RPC(N::RPC_BreakAway, engine::NetTarget::Others, partName);
}

void AIManagerNET::_EngineDamage(std::string engineName) {
    if (!isAct) return;
    if (engine::NetworkView* view = CallView()) view->RPC(N::RPC_EngineDamage, engine::NetTarget::Others, engineName);
}

void AIManagerNET::_EngineFailed(std::string engineName) {
    if (!isAct) return;
    if (engine::NetworkView* view = CallView()) view->RPC(N::RPC_EngineFailed, engine::NetTarget::Others, engineName);
}

void AIManagerNET::ExecutePropDamage_REMOTE() {
    // propName has to be set before this message comes, or nothing is sent. The call goes to All,
    // so the damage reaches this client's own actor by the same path.
    if (!isAct || propName.empty()) return;
    if (engine::NetworkView* view = CallView())
        view->RPC(N::RPC_ExecutePropDamage_REMOTE, engine::NetTarget::All, propName);
}

void AIManagerNET::Sync_AI_Waypoint(int index) {
    if (!Simulates()) return;
    if (engine::NetworkView* view = CallView()) view->RPC(N::RPC_Sync_AI_Waypoint, engine::NetTarget::Others, index);
}

engine::GameObject* AIManagerNET::ReplayTarget(const char* call, const engine::NetMessageInfo& info,
                                               bool masterOnly) const {
    // A null sender is a player who has left and cannot be shown to be the master, so a
    // master-only call is dropped.
    if (masterOnly && (info.sender == nullptr || !info.sender->isMasterClient())) {
        const std::string from = info.sender ? info.sender->nickName() : std::string("a player who left");
        engine::Debug::LogWarning(std::string(call) + " from " + from + " dropped: only the master runs AI unit '" +
                                  gameObject()->name + "'");
        return nullptr;
    }
    return actor.get();  // none yet, or gone: ignored
}

bool AIManagerNET::GoodName(const char* call, const engine::NetMessageInfo& info, const std::string& name) const {
    if (!name.empty() && name.size() <= kMaxPartName) return true;
    const std::string from = info.sender ? info.sender->nickName() : std::string("a player who left");
    engine::Debug::LogWarning(std::string(call) + " from " + from + " dropped: a part name of " +
                              std::to_string(name.size()) + " characters");
    return false;
}

void AIManagerNET::RPC_Destroyed(const engine::NetMessageInfo& info) {
    // ReplayTarget is called for its warning alone. Its null result could not serve as the test,
    // since the actor is normally gone by now on the master and the removal still has to go on.
    if (info.sender == nullptr || !info.sender->isMasterClient()) {
        ReplayTarget(N::RPC_Destroyed, info, true);  // the line
        return;
    }
    RPC_Destroyed();
}

void AIManagerNET::RPC_Explode(const engine::NetMessageInfo& info) {
    if (engine::GameObject* a = ReplayTarget(N::RPC_Explode, info, true))
        ReplayDown(a, "ExecuteExplode", {}, engine::SendMessageOptions::RequireReceiver);
}

void AIManagerNET::RPC_BreakAway(std::string partName, const engine::NetMessageInfo& info) {
    // The name is checked before the actor is looked up, so a bad one is logged even when no actor
    // exists. AIActorLink has no REMOTE_BreakAway method, so the replayed event is not handed back
    // up to the relays.
    if (!GoodName(N::RPC_BreakAway, info, partName)) return;
    if (engine::GameObject* a = ReplayTarget(N::RPC_BreakAway, info, false))
        a->BroadcastMessage("REMOTE_BreakAway", partName);
}

void AIManagerNET::RPC_EngineDamage(std::string engineName, const engine::NetMessageInfo& info) {
    if (!GoodName(N::RPC_EngineDamage, info, engineName)) return;
    if (engine::GameObject* a = ReplayTarget(N::RPC_EngineDamage, info, false))
        a->BroadcastMessage("REMOTE_EngineDamage", engineName);
}

void AIManagerNET::RPC_EngineFailed(std::string engineName, const engine::NetMessageInfo& info) {
    if (!GoodName(N::RPC_EngineFailed, info, engineName)) return;
    if (engine::GameObject* a = ReplayTarget(N::RPC_EngineFailed, info, false))
        a->BroadcastMessage("REMOTE_EngineFailed", engineName);
}

void AIManagerNET::RPC_ExecutePropDamage_REMOTE(std::string partName, const engine::NetMessageInfo& info) {
    if (!GoodName(N::RPC_ExecutePropDamage_REMOTE, info, partName)) return;
    if (engine::GameObject* a = ReplayTarget(N::RPC_ExecutePropDamage_REMOTE, info, false))
        a->BroadcastMessage("ExecutePropDamage_NAME", partName);
}

void AIManagerNET::RPC_Sync_AI_Waypoint(int index, const engine::NetMessageInfo& info) {
    if (engine::GameObject* a = ReplayTarget(N::RPC_Sync_AI_Waypoint, info, true))
        a->BroadcastMessage("Sync_AI_Waypoint_REMOTE", index);
}

// Reaches the present actor only; home is not stored, so an actor made later does not get it from
// here.
void AIManagerNET::SetHome(engine::Transform* home) {
    if (engine::GameObject* a = actor.get()) a->BroadcastMessage("SetHome", engine::Value(home));
}

// With a SyncDamage present the broadcast runs inside its Replaying, otherwise directly. The
// lambda holds references to the arguments, so Replaying has to call it before returning.
void AIManagerNET::ReplayDown(engine::GameObject* a, const char* message, const engine::Value& arg,
                              engine::SendMessageOptions options) {
    // The actor's parts would report the damage as hits of this client's own.
    if (auto* relay = GetComponent<SyncDamage>())
        relay->Replaying([&] { a->BroadcastMessage(message, arg, options); });
    else
        a->BroadcastMessage(message, arg, options);
}

// Breaks the actor first, if there is one, then removes the unit where Simulates holds: through
// the network client in a room, so that the removal reaches the other clients, otherwise just
// locally. OnDestroy then clears the remaining actors.
void AIManagerNET::RPC_Destroyed() {
    if (engine::GameObject* a = actor.get())
        ReplayDown(a, "TotalDamage", {}, engine::SendMessageOptions::RequireReceiver);
    // A copy only breaks its actor; the object goes when the master's removal reaches this client.
    if (!Simulates()) return;
    auto* view = GetComponent<engine::NetworkView>();
    if (view && view->client() && view->client()->inRoom())
        view->client()->Destroy(gameObject());
    else
        engine::Object::Destroy(gameObject());
}

}  // namespace sortie

using sortie::AIManagerNET;
// BroadcastMessage, Invoke and InvokeRepeating name methods by string, so those strings and the
// ones here have to stay equal. The cast picks the RPC_Destroyed overload without arguments.
SORTIE_REGISTER(AIManagerNET) {
    using M = sortie::AIManagerNET;
    c.Field("actorPrefab", &M::actorPrefab);
    c.Field("actorCount", &M::actorCount);
    c.Field("actor_spawn_delay", &M::actor_spawn_delay);
    c.Method("spawnUnit", &M::spawnUnit);
    c.Method("SlowStart", &M::SlowStart);
    c.Method("SlowUpdate", &M::SlowUpdate);
    c.Method("Instantiate", &M::Instantiate);
    c.Method("SetWaypoints", &M::SetWaypoints);
    c.Method("SetSkillLevel", &M::SetSkillLevel);
    c.Method("SetAIWeapon", &M::SetAIWeapon);
    c.Method("SetTeamID", &M::SetTeamID);
    c.Method("SetHome", &M::SetHome);
    c.Method("RPC_Destroyed", static_cast<void (M::*)()>(&M::RPC_Destroyed));
    c.Method("Explode_REMOTE", &M::Explode_REMOTE);
    c.Method("_BreakAway", &M::_BreakAway);
    c.Method("_EngineDamage", &M::_EngineDamage);
    c.Method("_EngineFailed", &M::_EngineFailed);
    c.Method("ExecutePropDamage_NAME", &M::ExecutePropDamage_NAME);
    c.Method("ExecutePropDamage_REMOTE", &M::ExecutePropDamage_REMOTE);
}
// This table takes the RPC_Destroyed overload with NetMessageInfo, so a call from the network is
// checked for its sender, while the local message goes straight to the removal.
SORTIE_NET_CALLS(AIManagerNET) {
    namespace N = sortie::NetworkCatalogue;
    using M = sortie::AIManagerNET;
    c.Call(N::RPC_Destroyed, static_cast<void (M::*)(const sortie::engine::NetMessageInfo&)>(&M::RPC_Destroyed));
    c.Call(N::RPC_Explode, &M::RPC_Explode);
    c.Call(N::RPC_BreakAway, &M::RPC_BreakAway);
    c.Call(N::RPC_EngineDamage, &M::RPC_EngineDamage);
    c.Call(N::RPC_EngineFailed, &M::RPC_EngineFailed);
    c.Call(N::RPC_ExecutePropDamage_REMOTE, &M::RPC_ExecutePropDamage_REMOTE);
    c.Call(N::RPC_Sync_AI_Waypoint, &M::RPC_Sync_AI_Waypoint);
}
