#include "game/ai/units/AIManagerNET.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/flight/AIWayPoint.h"
#include "game/ai/units/AIGroupSpawnNET.h"

namespace sortie {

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
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(transform()->position(), engine::Vector3::down(), hit, kGroundRay, kGroundMask))
        initialSpeed_ = hit.distance > kFlyingHeight ? kLaunchSpeed : 0.0f;
    InvokeRepeating("spawnUnit", kFirstActorCheck, actor_spawn_delay);
    Invoke("SlowStart", kArmRelays);
}

void AIManagerNET::OnDestroy() {
    // The actor lives at the scene's root; it goes with its identity.
    for (engine::Ref<engine::GameObject>& a : actorList)
        if (a) engine::Object::Destroy(a.get());
    if (actor) engine::Object::Destroy(actor.get());
}

void AIManagerNET::spawnUnit() {
    std::erase_if(actorList, [](const engine::Ref<engine::GameObject>& a) { return !a; });
    if (static_cast<int>(actorList.size()) < actorCount)
        BroadcastMessage("Instantiate", {}, engine::SendMessageOptions::RequireReceiver);
}

engine::Routine AIManagerNET::Instantiate() {
    const auto* view = GetComponent<engine::NetworkView>();
    isRemote = view != nullptr && !view->isMine();
    if (data_) {
        teamID = data_->teamID;
        skillLevel = data_->skillLevel;
        loadoutJSON = data_->loadoutJSON;
        engine::Vector3 sea = engine::Vector3::zero();
        if (engine::GameObject* s = world().FindWithTag("SeaLevel")) sea = s->transform()->position();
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
    engine::GameObject* made = world().Instantiate(original, transform()->position(), transform()->rotation());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%g", world().time());
    made->name += std::string("_") + stamp;
    actor = made;
    actorList.emplace_back(made);
    made->SetActive(false);
    made->transform()->SetParent(nullptr);
    if (initialSpeed_ > 0.0f)
        if (auto* body = made->GetComponent<engine::Rigidbody>())
            body->SetVelocity(made->transform()->forward() * initialSpeed_);
    for (AIGroupSpawnNET* group : world().FindObjectsOfType<AIGroupSpawnNET>()) {
        if (group->teamID != teamID) continue;
        waypoints = group->wayPoints;
        objective = group->objective;
        break;
    }
    made->SetActive(true);
    made->BroadcastMessage("SetSide", mySide, engine::SendMessageOptions::RequireReceiver);
    made->BroadcastMessage("SetWaypoints", engine::Value::Record(waypoints));
    made->BroadcastMessage("SetObjective", engine::Value(objective.get()));
    made->BroadcastMessage("SetSpawnLocation", engine::Value(transform()));
    made->BroadcastMessage("SetTeamID", teamID);
    made->BroadcastMessage("SetSkillLevel", skillLevel);
    made->BroadcastMessage("SetAIWeapon", loadoutJSON);
    co_await engine::Seconds(kLateSetUp);
    if (engine::GameObject* a = actor.get()) {
        a->BroadcastMessage("SetFuelLoadPercent", fuelLoadPercent);
        a->BroadcastMessage("applySkin", skinSelect);
    }
    if (!IsInvoking("SlowUpdate")) InvokeRepeating("SlowUpdate", kWatchPeriod, kWatchPeriod);
    co_await engine::Seconds(0.0f);
}

void AIManagerNET::SlowUpdate() {
    std::erase_if(actorList, [](const engine::Ref<engine::GameObject>& a) { return !a; });
    actorListCount = static_cast<int>(actorList.size());
    if (!actor && actorList.empty()) RPC_Destroyed();
}

void AIManagerNET::SetHome(engine::Transform* home) {
    if (engine::GameObject* a = actor.get()) a->BroadcastMessage("SetHome", engine::Value(home));
}

void AIManagerNET::RPC_Destroyed() {
    if (engine::GameObject* a = actor.get())
        a->BroadcastMessage("TotalDamage", {}, engine::SendMessageOptions::RequireReceiver);
    engine::NetClient& net = engine::NetClient::Current();
    if (!net.offlineMode() && !net.isMasterClient()) return;
    if (auto* view = GetComponent<engine::NetworkView>(); view && net.inRoom())
        net.Destroy(gameObject());
    else
        engine::Object::Destroy(gameObject());
}

}  // namespace sortie

using sortie::AIManagerNET;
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
    c.Method("RPC_Destroyed", &M::RPC_Destroyed);
}
