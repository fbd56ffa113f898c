#include "game/network/FiredWeaponID.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkView.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/foundation/UtilityFunctions.h"

namespace sortie {

int FiredWeaponID::UnitViewID(const engine::GameObject* unitRoot) {
    if (unitRoot == nullptr) return 0;
    for (AIManagerNET* manager : unitRoot->world().FindObjectsOfType<AIManagerNET>(true)) {
        const bool holds = manager->actor.get() == unitRoot ||
                           std::any_of(manager->actorList.begin(), manager->actorList.end(),
                                       [&](const engine::Ref<engine::GameObject>& a) { return a.get() == unitRoot; });
        if (!holds) continue;
        const auto* view = manager->GetComponent<engine::NetworkView>();
        return view != nullptr ? view->viewID : 0;
    }
    return 0;
}

void FiredWeaponID::TakePath() {
    if (pathTaken_) return;
    pathTaken_ = true;
    path_ = UtilityFunctions::Build_ID_name_recursively(transform(), false);
}

void FiredWeaponID::Start() {
    if (!isAI) return;
    // Marked an AI store by its content rather than by its hard point.
    TakePath();
    if (!unitRoot_) unitRoot_ = transform()->root()->gameObject();
    Identity();
}

void FiredWeaponID::SetAIAircraft() {
    isAI = true;
    TakePath();
    unitRoot_ = transform()->root()->gameObject();
    Identity();
}

void FiredWeaponID::SetOwnerPlayer(engine::NetPlayer* player) {
    ownerPlayer = player;
    if (player == nullptr) return;
    TakePath();
    myID = player->userId() + "_" + path_;
}

const std::string& FiredWeaponID::Identity() {
    if (isAI && myID.empty() && pathTaken_) {
        // The actor may be made before its network object lists it; the id is completed when first asked for.
        if (const int view = UnitViewID(unitRoot_.get()); view != 0) myID = std::to_string(view) + "_" + path_;
    }
    return myID;
}

void FiredWeaponID::Fire() {
    engine::NetClient* net = world().GetSystem<engine::NetClient>();
    // Offline or out of a room nobody else shows the store.
    if (net == nullptr || !net->inRoom() || net->offlineMode()) return;
    if (Identity().empty()) {
        engine::Debug::LogError(kNoIdentity);
        return;
    }
    // Only the owner of a player's aircraft, and the master for AI units, make twins.
    if ((isAI && !net->isMasterClient()) || isRemote) return;
    if (firedWeaponNET) return;  // one twin per store, however often it hears "Fire"
    if (!firedNetworkPrefab) {
        engine::Debug::LogError("FiredWeaponID on '" + gameObject()->name + "': no firedNetworkPrefab; '" + myID +
                                "' flies without a twin");
        return;
    }
    firedWeaponNET = net->Instantiate(firedNetworkPrefab->name, transform()->position(), engine::Quaternion::identity(),
                                      0, {engine::NetValue(myID)});
}

void FiredWeaponID::OnDestroy() {
    engine::GameObject* twin = firedWeaponNET.get();
    if (twin == nullptr || twin->destroyPending()) return;
    engine::NetClient* net = world().GetSystem<engine::NetClient>();
    const auto* view = twin->GetComponent<engine::NetworkView>();
    if (net != nullptr && net->inRoom() && view != nullptr && view->isMine()) net->Destroy(twin);
}

}  // namespace sortie

using sortie::FiredWeaponID;
SORTIE_REGISTER(FiredWeaponID) {
    using F = FiredWeaponID;
    c.Field("myID", &F::myID);
    c.Field("firedNetworkPrefab", &F::firedNetworkPrefab);
    c.Field("isRemote", &F::isRemote);
    c.Field("isAI", &F::isAI);
    c.Method("SetAIAircraft", &F::SetAIAircraft);
    c.Method("SetRemoteMode", &F::SetRemoteMode);
    c.Method("SetOwnerPlayer", &F::SetOwnerPlayer);
    c.Method("Fire", &F::Fire);
}
