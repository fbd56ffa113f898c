/*
 * Runs one weapon station: it keeps a list of hard points, releases them one at a time at a
 * limited rate, and can jettison or reload them all. Two delayed start steps build and count the
 * list. WeaponAct starts the tick that fills rateCounter, and Trigger spends it on a release from
 * the front or the back of the list in turn. The loaded state belongs to the hard points, so count
 * is a copy that WeaponCount refreshes. Orders reach the hard points as broadcast messages.
 */
#include "game/weapons/stores/WeaponDrop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/interaction/StatTextManager.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie {

// Gives null for an index outside the list, so callers may pass -1 or one past the end.
engine::GameObject* WeaponDrop::LoadAt(int index) const {
    if (index < 0 || index >= static_cast<int>(loads.size())) return nullptr;
    return loads[static_cast<std::size_t>(index)].get();
}

void WeaponDrop::Awake() {
    if (WeaponNetwork::IsRemoteCopy(gameObject())) isRemote = true;
    // Without the aircraft's animation mixer there is no bomb bay to open.
}

void WeaponDrop::Start() {
    // LateStart2 counts the list that LateStart1 rebuilds, so it has to run second.
    Invoke("LateStart1", kLateStart1Seconds);
    Invoke("LateStart2", kLateStart2Seconds);
    // A provisional figure from the configured fullLoad; LateStart2 replaces both with what is
    // really loaded.
    count = fullLoad;
    if (isAI)
        for (const auto& hp : loads)
            if (hp) hp->BroadcastMessage("SetAIAircraft");
}

void WeaponDrop::SetAIAircraft() {
    isAI = true;
}

void WeaponDrop::SetRemoteMode() {
    isRemote = true;
}

void WeaponDrop::LateStart1() {
    // Without pylons or a unit to look for, the list set up in the fields stays as it is.
    if (!pylons || autoFindWeaponUnit == WeaponUnitLib::UNKNOWN) return;
    loads.clear();
    // The search includes inactive hard points, so a list entry is not necessarily usable;
    // SkipToActiveLoad and Release test for that.
    for (WeaponHanger* hp : pylons->GetComponentsInChildren<WeaponHanger>(true))
        if (hp->unitID == autoFindWeaponUnit) loads.emplace_back(hp->gameObject());
}

void WeaponDrop::LateStart2() {
    if (autoOpenBombBay)
        for (const auto& hp : loads)
            if (hp) hp->BroadcastMessage("SetInternalBombMount");
    fullLoad = WeaponCount();
    // The second index starts at the far end. For an empty list it becomes -1, which LoadAt
    // answers with null.
    inv_load_index = static_cast<int>(loads.size()) - 1;
    SkipToActiveLoad();
}

// Recounts from the hard points themselves and overwrites count, so a value set by hand lasts only
// until the next call. Null entries and objects without a WeaponHanger are passed over.
int WeaponDrop::WeaponCount() {
    int loaded = 0;
    for (const auto& go : loads) {
        if (!go) continue;
        const auto* hp = go->GetComponent<WeaponHanger>();
        if (hp != nullptr && hp->loaded) ++loaded;
    }
    count = loaded;
    return count;
}

// Moves each index off an unusable entry, the front one upward and the back one downward, without
// wrapping. With four entries of which 0 and 1 are inactive, a load_index of 0 becomes 2. If
// nothing usable lies ahead, the index stays put. Usable means active, not loaded.
void WeaponDrop::SkipToActiveLoad() {
    const int size = static_cast<int>(loads.size());
    if (size == 0) return;
    load_index = std::clamp(load_index, 0, size - 1);
    inv_load_index = std::clamp(inv_load_index, 0, size - 1);
    auto usable = [this](int i) {
        const engine::GameObject* go = LoadAt(i);
        return go != nullptr && go->activeInHierarchy();
    };
    if (!usable(load_index))
        for (int i = load_index; i < size; ++i)
            if (usable(i)) {
                load_index = i;
                break;
            }
    if (!usable(inv_load_index))
        for (int i = inv_load_index; i >= 0; --i)
            if (usable(i)) {
                inv_load_index = i;
                break;
            }
}

// Picks the index by alt just as Trigger does, so it refers to the entry that is next in turn.
engine::GameObject* WeaponDrop::active_load() {
    if (loads.empty()) return nullptr;
    engine::GameObject* entry = LoadAt(alt ? inv_load_index : load_index);
    if (entry == nullptr) SkipToActiveLoad();
    return entry;
}

void WeaponDrop::WeaponAct() {
    // The first tick comes at once; the count is kept from before, so a station that waited long enough
    // releases on its first trigger.
    CancelInvoke("SlowUpdate");
    SlowUpdate();
    // The cancel above keeps a single tick running when WeaponAct is called twice; two would fill
    // the counter at double rate.
    InvokeRepeating("SlowUpdate", kTickSeconds, kTickSeconds);
}

void WeaponDrop::WeaponDeAct() {
    CancelInvoke("SlowUpdate");
    tempPause = false;
}

void WeaponDrop::SlowUpdate() {
    // Stops at the first whole number that reaches fireRate: for 2.5 it stays at 3.
    if (static_cast<float>(rateCounter) < fireRate) ++rateCounter;
}

// Releases the next store if the rate allows. The ends alternate through alt: with four hard
// points, load_index 0, inv_load_index 3 and alt false, the order is 0, 3, 1, 2. Each release
// moves only the index it used.
void WeaponDrop::Trigger() {
    if (tempPause || static_cast<float>(rateCounter) < fireRate) return;
    rateCounter = 0;  // also when nothing is left
    if (count <= 0) {
        if (!isRemote) fireOnce = false;
        return;
    }
    if (!isRemote) fireOnce = true;
    if (alt) {
        alt = false;
        Release(inv_load_index);
        --inv_load_index;
    } else {
        alt = true;
        Release(load_index);
        ++load_index;
    }
    // The tests below need the count as it stands after the release.
    WeaponCount();
    // Both indexes wrap round, so entries they have already passed come up again after a reload.
    if (load_index >= static_cast<int>(loads.size())) load_index = 0;
    if (inv_load_index < 0) inv_load_index = static_cast<int>(loads.size()) - 1;
    Invoke("ReplyWithDesc", kDescDelaySeconds);
    if (MainGamePlay::unlimited_ammo == 1) {
        // With unlimited ammunition the reload starts only when the last store has gone.
        if (count > 0) {
            SkipToActiveLoad();
            return;
        }
        Invoke("StartReloadProcess", kReloadStartSeconds);
    }
    SkipToActiveLoad();
}

// Releases a given hard point on a relayed order. It sets up everything Trigger tests or chooses
// by: alt false selects load_index, and the counter is raised to at least fireRate, so the local
// rate cannot hold the shot back. For a fireRate of 2.5 that is 3. An index outside the list is
// dropped.
void WeaponDrop::TriggerRelayed(int index) {
    if (index < 0 || index >= static_cast<int>(loads.size())) return;
    load_index = index;
    alt = false;
    tempPause = false;
    rateCounter = std::max(rateCounter, static_cast<int>(std::ceil(fireRate)));
    Trigger();
}

void WeaponDrop::Release(int index) {
    engine::GameObject* hp = LoadAt(index);
    if (hp == nullptr || !hp->activeInHierarchy()) return;
    // All guides go off before the chosen one comes on; in the other order its own would be
    // switched off too.
    for (const auto& other : loads)
        if (other) other->BroadcastMessage("DeActivateGuide");
    hp->BroadcastMessage("ActivateGuide");
    // An active hard point that is already empty releases nothing.
    hp->BroadcastMessage("Fire");
    // For AI aircraft only the master client passes the shot on, so the other clients do not each
    // send it again.
    if (isAI && weaponDropNET && WeaponNetwork::IsMasterClient())
        weaponDropNET->SendMessage("SyncWeaponFireBroadcast", index);
}

void WeaponDrop::JettisonNow() {
    // Refreshed first, so the test below goes by what the hard points hold now.
    WeaponCount();
    if (!willJettison || count <= 0) return;
    if (OwnStation()) StatusText("JETT " + weaponDesc);
    // With count at 0, Trigger releases nothing until a recount finds a loaded hard point.
    count = 0;
    j = static_cast<int>(loads.size());
    // A station that held nothing at start still empties its list within the half second.
    const int over = fullLoad > 0 ? fullLoad : std::max(1, j);
    // The divisor is at least 1, so an empty list does not divide by zero.
    InvokeRepeating("JetRepeat", 0.0f, kJettisonSeconds / static_cast<float>(over));
    if (MainGamePlay::unlimited_ammo == 1) Invoke("StartReloadProcess", kJettisonReloadSeconds);
}

// Drops one entry per call from the back of the list. With four entries, j runs 3, 2, 1, 0 and the
// fifth call stops the repetition. Every entry gets the message, whether loaded or not.
void WeaponDrop::JetRepeat() {
    if (j < 1) {
        CancelInvoke("JetRepeat");
        return;
    }
    --j;
    if (engine::GameObject* hp = LoadAt(j)) hp->BroadcastMessage("JettisonDrop");
}

// Only starts the wait and announces it; the stores come back in AutoReLoad.
void WeaponDrop::StartReloadProcess() {
    Invoke("AutoReLoad", kReloadSeconds);
    if (OwnStation()) StatusText("Reloading " + weaponDesc + " in 60s");
}

void WeaponDrop::AutoReLoad() {
    // Hard points switched off themselves are left out, but one that is inactive only through a
    // parent is still reloaded.
    for (const auto& hp : loads)
        if (hp && hp->activeSelf()) hp->BroadcastMessage("ReLoad");
    if (OwnStation()) StatusText(weaponDesc + " reloaded!");
    Invoke("LateUpdateDesc", kLateDescSeconds);
}

// Restores the figure only; the hard points get their own ReLoad message from AutoReLoad.
void WeaponDrop::ReLoad() {
    count = fullLoad;
}

// Reports the station's text after a fresh count, for example "Rockets x 3" for a weaponDesc of
// "Rockets" with three loaded. Remote copies stay silent.
void WeaponDrop::ReplyWithDesc() {
    if (isRemote) return;
    WeaponCount();
    std::string text;
    // Under unlimited fuel a drop tank station reads "OFF", which goes up the hierarchy but not to
    // weaponManager.
    if (MainGamePlay::unlimited_fuel == 1 && weaponDesc.find("Drop Tanks") != std::string::npos)
        text = "OFF";
    else
        text = weaponDesc + " x " + std::to_string(count);
    SendMessageUpwards("UpdateDesc", text);
    if (text != "OFF" && weaponManager) weaponManager->SendMessage("UpdateDesc", text);
}

void WeaponDrop::StatusText(const std::string& text) const {
    // Without a StatTextManager in the world the text is simply dropped.
    if (auto* status = world().FindObjectOfType<StatTextManager>()) status->AddText(text);
}

}  // namespace sortie

using sortie::WeaponDrop;
// Invoke and the messages find methods by these strings, so a renamed entry has to change wherever
// its name is sent.
SORTIE_REGISTER(WeaponDrop) {
    using W = WeaponDrop;
    c.Field("weaponDropNET", &W::weaponDropNET);
    c.Field("autoFindWeaponUnit", &W::autoFindWeaponUnit);
    c.Field("pylons", &W::pylons);
    c.Field("loads", &W::loads);
    c.Field("weaponDesc", &W::weaponDesc);
    c.Field("fullLoad", &W::fullLoad);
    c.Field("count", &W::count);
    c.Field("willJettison", &W::willJettison);
    c.Field("fireRate", &W::fireRate);
    c.Field("isAI", &W::isAI);
    c.Field("autoOpenBombBay", &W::autoOpenBombBay);
    c.Field("alwaysOpenBombBay", &W::alwaysOpenBombBay);
    c.Field("myWeaponIndex", &W::myWeaponIndex);
    c.Field("load_index", &W::load_index);
    c.Field("inv_load_index", &W::inv_load_index);
    c.Field("weaponManager", &W::weaponManager);
    c.Method("SetAIAircraft", &W::SetAIAircraft);
    c.Method("SetRemoteMode", &W::SetRemoteMode);
    c.Method("SetWeaponIndex", &W::SetWeaponIndex);
    c.Method("SetWeaponManager", &W::SetWeaponManager);
    c.Method("WeaponAct", &W::WeaponAct);
    c.Method("WeaponDeAct", &W::WeaponDeAct);
    // Trigger is overloaded, and the casts say which version each entry means; a plain member
    // pointer would be ambiguous.
    c.Method("Trigger", static_cast<void (W::*)(int)>(&W::Trigger));
    c.Method("Trigger", static_cast<void (W::*)()>(&W::Trigger));
    c.Method("FireOnceReset", &W::FireOnceReset);
    c.Method("ReplyWithDesc", &W::ReplyWithDesc);
    c.Method("JettisonNow", &W::JettisonNow);
    c.Method("ReLoad", &W::ReLoad);
    c.Method("LateStart1", &W::LateStart1);
    c.Method("LateStart2", &W::LateStart2);
    c.Method("SlowUpdate", &W::SlowUpdate);
    c.Method("LateWeaponAct", &W::LateWeaponAct);
    c.Method("JetRepeat", &W::JetRepeat);
    c.Method("StartReloadProcess", &W::StartReloadProcess);
    c.Method("AutoReLoad", &W::AutoReLoad);
    c.Method("LateUpdateDesc", &W::LateUpdateDesc);
}
