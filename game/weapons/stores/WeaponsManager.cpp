/*
 * Keeps one station of an aircraft selected and turns button input, or the same calls from a
 * remote relay, into messages to the stations. Touch handlers set or clear three latches through
 * the Fire and Stop methods; a Fire call fires at once, and Update repeats it every frame until
 * the matching Stop. FireNow decides which station a button reaches. SetWeapon makes the full
 * change of station, with gunner and sight, whereas FireWeapon and StopWeapon move only the index.
 * Set-up is staggered: Awake numbers the stations, Start messages them, and delayed calls finish
 * the selection and pass on the owner.
 */
#include "game/weapons/stores/WeaponsManager.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/weapons/countermeasures/CMDispenserController.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "game/weapons/stores/WeaponDrop.h"

namespace sortie {

namespace {
void ShowSight(const engine::Ref<engine::GameObject>& sight, bool show) {
    if (sight) sight->SetActive(show);
}
}  // namespace

engine::GameObject* WeaponsManager::Station(int index) const {
    if (index < 0 || index >= static_cast<int>(Weapons.size())) return nullptr;
    return Weapons[static_cast<std::size_t>(index)].get();
}

void WeaponsManager::Awake() {
    // The unit marker's AI flag reaches this manager as "SetAIAircraft" with the unit's set-up.
    for (int i = 0; i < static_cast<int>(Weapons.size()); ++i) {
        engine::GameObject* station = Station(i);
        if (station == nullptr) continue;
        if (auto* gun = station->GetComponent<MultipleGunShootManager>()) {
            // The index handed over is the position in Weapons, with empty entries still counted,
            // so it agrees with what Station and the fire messages use.
            gun->myWeaponIndex = i;
            gun->SetWeaponManager(gameObject());
        }
        if (auto* drop = station->GetComponent<WeaponDrop>()) {
            drop->myWeaponIndex = i;
            drop->weaponManager = gameObject();
        }
    }
    if (WeaponNetwork::IsRemoteCopy(gameObject())) isRemote = true;
    for (const auto& sight : Gunsights)
        ShowSight(sight, false);
}

void WeaponsManager::SetUpStations() {
    // Messages reach only objects that are active: when the aircraft is created, its children wake after this
    // object, so the set-up goes out once the whole tree is awake.
    BroadcastMessage("SetWeaponManager", gameObject());
    for (int i = 0; i < static_cast<int>(Weapons.size()); ++i)
        if (engine::GameObject* station = Station(i)) station->SendMessage("SetWeaponIndex", i);
    if (isRemote) BroadcastMessage("SetRemoteMode");
}

void WeaponsManager::OnEnable() {
    RunEnable();
}

void WeaponsManager::Start() {
    SetUpStations();
    // RunEnable needs this body to recognise the player's aircraft, so the first OnEnable, which
    // comes before Start, returns early; LateStart calls RunEnable again.
    playerRig = GetComponentInParent<engine::Rigidbody>();
    // SetAIAircraft has to arrive before this point: it only sets the flag, and an AI aircraft
    // gets its mode message here and no LateStart.
    if (isAI)
        BroadcastMessage("SetAIMode");
    else
        Invoke("LateStart", kLateStartSeconds);
    if (!isRemote) Invoke("LateReload", kLateReloadSeconds);
}

void WeaponsManager::LateStart() {
    // The search starts at station 0 whatever index was set before; on a remote copy that is all,
    // as RunEnable returns at once there.
    SetWeapon(0);
    RunEnable();
}

bool WeaponsManager::IsPlayerAircraft() const {
    const engine::Rigidbody* rig = playerRig.get();
    return rig != nullptr && rig->gameObject()->CompareTag("Player");
}

AdvancedTouchControlController* WeaponsManager::FindPanel() {
    // The result is kept, and the world is searched again only while the reference is empty. The
    // manager's panel comes first, any other panel second.
    if (!controlInput) {
        if (auto* manager = world().FindObjectOfType<BasicTouchControlManager>())
            controlInput = manager->advTouchControl;
        if (!controlInput) controlInput = world().FindObjectOfType<AdvancedTouchControlController>();
    }
    return controlInput.get();
}

void WeaponsManager::RunEnable() {
    // Only the local player's own aircraft drives the touch panel.
    if (isRemote || isAI || !IsPlayerAircraft()) return;
    if (AdvancedTouchControlController* panel = FindPanel()) {
        panel->goWeapon = gameObject();
        panel->EnableTapWeapon(Weapons.size() >= 2);
        panel->EnableTapJettison(false);
        if (haveJettison) panel->EnableTapJettison(true);
    }
    if (Weapons.empty()) {
        if (uiDisplayWeapon) uiDisplayWeapon->gameObject()->SetActive(false);
        return;
    }
    if (engine::GameObject* station = Station(currentWeaponIndex)) station->BroadcastMessage("ReplyWithDesc");
    SetGunSight(currentWeaponIndex);
    SetWeapon(currentWeaponIndex);
}

void WeaponsManager::SetWeapon(int index) {
    const int count = static_cast<int>(Weapons.size());
    if (count == 0) return;
    // An index outside the list becomes 0, which is how the next-weapon tap wraps: with 3
    // stations, 2 + 1 = 3 turns into 0.
    const int requested = index >= 0 && index < count ? index : 0;
    // Empty store stations are passed over; anything else (gun, gunner seat, "OFF") ends the search, and so does
    // the end of the list, which selects station 0. When every station looked at is an empty store station, the
    // requested one stays selected.
    int at = requested;
    // With stations "OFF", empty store, empty store, gun, a request for 1 goes 1, 2, 3 and stops
    // at the gun; were 3 an empty store too, the search would end at 0.
    for (int looked = 0; looked < count; ++looked) {
        engine::GameObject* station = Station(at);
        auto* drop = station != nullptr ? station->GetComponent<WeaponDrop>() : nullptr;
        if (drop == nullptr || drop->WeaponCount() > 0) break;
        if (++at >= count) {
            at = 0;
            break;
        }
        if (looked == count - 1) at = requested;
    }
    currentWeaponIndex = at;
    engine::GameObject* selected = Station(currentWeaponIndex);
    if (selected == nullptr) return;
    // All stations are deactivated before the selected one is activated; the other way round, this
    // broadcast would reach the new station last and undo its activation.
    BroadcastMessage("WeaponDeAct");
    selected->BroadcastMessage("WeaponAct");
    // A copy stays silent upward: the relay drives it, and sending the choice back would echo it.
    if (!isRemote) SendMessageUpwards("SelectWeapon", currentWeaponIndex);
    selected->BroadcastMessage("ReplyWithDesc");
    // Runs before SelectGunner so that choosing the same station again ends with its gunner
    // selected. prevWeaponIndex may only move after this, or the old station would be lost.
    if (engine::GameObject* previous = Station(prevWeaponIndex)) previous->BroadcastMessage("DeSelectGunner");
    selected->BroadcastMessage("SelectGunner");
    prevWeaponIndex = currentWeaponIndex;
    SetGunSight(currentWeaponIndex);
}

void WeaponsManager::SetGunSight(int index) {
    if (Gunsights.empty()) return;
    // Everything is hidden first, so a station without a sight of its own leaves none showing.
    for (const auto& sight : Gunsights)
        ShowSight(sight, false);
    if (index >= 0 && index < static_cast<int>(Gunsights.size()))
        ShowSight(Gunsights[static_cast<std::size_t>(index)], true);
}

void WeaponsManager::TouchTap(const std::string& button) {
    if (button == "tapWeapon") {
        if (engine::GameObject* picker = gunnerSelectController.get()) {
            // The picker must be active before the broadcast, or the message would not reach it.
            // The choice of station is then left to the picker.
            picker->SetActive(true);
            picker->BroadcastMessage("SetWeaponManager", gameObject());
            return;
        }
        SetWeapon(currentWeaponIndex + 1);
    } else if (button == "tapJettison") {
        BroadcastMessage("JettisonNow");
        // Emptied store stations are left for the next loaded one.
        SetWeapon(currentWeaponIndex);
        if (!isRemote) SendMessageUpwards("JettisonWeapon");
    }
}

void WeaponsManager::TouchHold(const std::string& button) {
    if (isRemote) BroadcastMessage("SetRemoteMode");
    if (button == "tapFire")
        FireWeapon(currentWeaponIndex);
    else if (button == "tapFireCannon")
        FireWeaponCannon();
    else if (button == "tapCounterMeasure")
        FireWeapon(-1);
}

void WeaponsManager::TouchRelease(const std::string& button) {
    BroadcastMessage("FireOnceReset");
    if (button == "tapFire") {
        StopWeapon(currentWeaponIndex);
        if (!isRemote) SendMessageUpwards("RemoteStopWeapon", currentWeaponIndex);
    } else if (button == "tapFireCannon") {
        StopWeaponCannon();
        if (!isRemote) SendMessageUpwards("RemoteStopWeaponCannon");
    } else if (button == "tapCounterMeasure") {
        StopWeapon(-1);
        if (!isRemote) SendMessageUpwards("RemoteStopWeapon", -1);
    }
}

// Sets the latch and also fires at once, so a press released before the next Update still sends
// one fire message. A negative index means the countermeasure dispenser, whose latch leaves the
// selected station alone.
void WeaponsManager::FireWeapon(int index) {
    if (index < 0) {
        releaseCounterMeasure = true;
        FireNow("tapFlare");
        return;
    }
    // The relay's index comes from another client: a station this aircraft does not have is ignored.
    if (index >= static_cast<int>(Weapons.size())) return;
    // Moves the index without SetWeapon, so a relayed shot does not activate the station, change
    // the sight or send SelectWeapon.
    currentWeaponIndex = index;
    fire = true;
    FireNow("tapFire");
}

void WeaponsManager::FireWeaponCannon() {
    fireCannon = true;
    FireNow("tapFireCannon");
}

void WeaponsManager::StopWeapon(int index) {
    if (index < 0) {
        releaseCounterMeasure = false;
        if (CM_dispenseController) CM_dispenseController->gameObject()->BroadcastMessage("FireOnceReset");
        return;
    }
    if (index >= static_cast<int>(Weapons.size())) return;
    currentWeaponIndex = index;
    fire = false;
    if (engine::GameObject* station = Station(index)) station->BroadcastMessage("FireOnceReset");
}

void WeaponsManager::StopWeaponCannon() {
    fire = false;
    fireCannon = false;
    if (engine::GameObject* cannon = Station(cannonWeaponIndex)) cannon->BroadcastMessage("FireOnceReset");
}

void WeaponsManager::Update() {
    // FireNow reads currentWeaponIndex on each frame, so changing the selection while the button
    // is held moves the fire to the new station.
    if (fire) FireNow("tapFire");
    if (fireCannon) FireNow("tapFireCannon");
    if (releaseCounterMeasure) FireNow("tapFlare");
}

void WeaponsManager::FireNow(const std::string& button) {
    if (button == "tapFlare") {
        if (CM_dispenseController) CM_dispenseController->Trigger();
        return;
    }
    // With useFireCannon false the cannon button joins the first branch and fires the selected
    // station, so enableCannon and the station 0 rule do not apply to it.
    const bool cannon = button == "tapFireCannon" && useFireCannon;
    if (button == "tapFire" || (button == "tapFireCannon" && !useFireCannon)) {
        if (engine::GameObject* station = Station(currentWeaponIndex))
            station->BroadcastMessage(fireMessage, currentWeaponIndex);
    } else if (cannon) {
        // Never while station 0 ("OFF") is selected.
        if (!enableCannon || currentWeaponIndex < 1) return;
        if (engine::GameObject* station = Station(cannonWeaponIndex))
            station->BroadcastMessage(fireMessageCannon, cannonWeaponIndex);
    }
}

void WeaponsManager::LateReload() {
    // Passes on the owner that SetOwnerPlayer stored; without an owner, or on an AI aircraft, only
    // the description is refreshed.
    if (!isAI && ownerPlayer) BroadcastMessage("SetOwnerPlayer", WeaponNetwork::PlayerArg(ownerPlayer.get()));
    if (engine::GameObject* station = Station(currentWeaponIndex)) station->BroadcastMessage("ReplyWithDesc");
}

void WeaponsManager::UpdateDesc(const std::string& text) {
    // controlInput is filled by FindPanel, which RunEnable calls only for the player's own
    // aircraft; where it is empty the text is dropped.
    if (controlInput && controlInput->textWEAPON) controlInput->textWEAPON->text = text;
}

void WeaponsManager::SetAIAircraft() {
    isAI = true;
}

void WeaponsManager::SetOwnerPlayer(engine::NetPlayer* player) {
    ownerPlayer = player;
}

}  // namespace sortie

using sortie::WeaponsManager;
// Messages and Invoke name these methods by string, so a renamed entry must be changed at its
// senders too.
SORTIE_REGISTER(WeaponsManager) {
    c.Field("gunnerSelectController", &WeaponsManager::gunnerSelectController);
    c.Field("Weapons", &WeaponsManager::Weapons);
    c.Field("Gunsights", &WeaponsManager::Gunsights);
    c.Field("CM_dispenseController", &WeaponsManager::CM_dispenseController);
    c.Field("cannonWeaponIndex", &WeaponsManager::cannonWeaponIndex);
    c.Field("enableCannon", &WeaponsManager::enableCannon);
    c.Field("currentWeaponIndex", &WeaponsManager::currentWeaponIndex);
    c.Field("fireMessage", &WeaponsManager::fireMessage);
    c.Field("fireMessageCannon", &WeaponsManager::fireMessageCannon);
    c.Field("isRemote", &WeaponsManager::isRemote);
    c.Field("isAI", &WeaponsManager::isAI);
    c.Field("uiDisplayWeapon", &WeaponsManager::uiDisplayWeapon);
    c.Field("useFireCannon", &WeaponsManager::useFireCannon);
    c.Field("haveJettison", &WeaponsManager::haveJettison);
    c.Field("prevWeaponIndex", &WeaponsManager::prevWeaponIndex);
    c.Method("TouchTap", &WeaponsManager::TouchTap);
    c.Method("TouchHold", &WeaponsManager::TouchHold);
    c.Method("TouchRelease", &WeaponsManager::TouchRelease);
    c.Method("SetWeapon", &WeaponsManager::SetWeapon);
    c.Method("FireWeapon", &WeaponsManager::FireWeapon);
    c.Method("FireWeaponCannon", &WeaponsManager::FireWeaponCannon);
    c.Method("StopWeapon", &WeaponsManager::StopWeapon);
    c.Method("StopWeaponCannon", &WeaponsManager::StopWeaponCannon);
    c.Method("UpdateDesc", &WeaponsManager::UpdateDesc);
    c.Method("SetAIAircraft", &WeaponsManager::SetAIAircraft);
    c.Method("SetOwnerPlayer", &WeaponsManager::SetOwnerPlayer);
    c.Method("LateStart", &WeaponsManager::LateStart);
    c.Method("LateReload", &WeaponsManager::LateReload);
}
