/*
 * Converts the state of an aircraft's pylons and hard points to a JSON record and carries that
 * record between the preferences, the owner's player property and remote copies. On the player's
 * own aircraft Start applies the stored record and publishes it; later WeaponChanged messages
 * publish the live state through UploadJSON, which delays and merges them. A remote copy pulls its
 * owner's record after set-up and then follows property updates. Record entries are matched by
 * position alone, so the pylon list and the order of the hard points in the tree must be the same
 * on both sides.
 */
#include "game/weapons/stores/WeaponPylonManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "game/weapons/stores/WeaponPylon.h"

namespace sortie {

engine::NetClient* WeaponPylonManager::Client() const {
    return world().GetSystem<engine::NetClient>();
}

std::string WeaponPylonManager::PreferenceKey(int item) {
    return PlayerUnitLib::ItemMemberName(item) + PlayerWeaponLoadout::kPreferenceSuffix;
}

void WeaponPylonManager::Awake() {
    if (WeaponNetwork::IsRemoteCopy(gameObject())) isRemote = true;
}

void WeaponPylonManager::OnEnable() {
    // listening_ keeps the registration single, and it stays false when there is no client, so
    // OnDisable then has nothing to undo.
    if (engine::NetClient* client = Client(); client != nullptr && !listening_) {
        client->AddCallbackTarget(this);
        listening_ = true;
    }
}

void WeaponPylonManager::OnDisable() {
    if (engine::NetClient* client = Client(); client != nullptr && listening_) client->RemoveCallbackTarget(this);
    listening_ = false;
}

void WeaponPylonManager::Start() {
    if (isRemote) {
        // Two tries, because the owner or its record may not have arrived after 2 s;
        // LateLoadWeapon does nothing without a record.
        for (float delay : kRemoteLoadSeconds)
            Invoke("LateLoadWeapon", delay);
    } else if (!isAI) {
        const std::string stored = LoadWeaponSettings();
        if (engine::NetClient* client = Client(); client != nullptr && client->inRoom())
            UploadJSON(stored, key_player_property_);
    }
    // The unit's side, once known, reaches the hard points (and through them the stores they create).
    if (myTeamId == 1 || myTeamId == 2) BroadcastMessage("SetSide", myTeamId);
}

std::string WeaponPylonManager::SerializeWeaponPylons(const std::vector<engine::Ref<WeaponPylon>>& pylons) const {
    PlayerWeaponLoadout record;
    // A null pylon still writes an entry, -1, so the later ones keep their position: choices 2,
    // null, 0 give 2, -1, 0.
    for (const auto& pylon : pylons)
        record.pylon_load_index.push_back(pylon ? pylon->weaponSelect_index : -1);
    // Inactive hard points are counted too; otherwise the positions would shift with the
    // alternative that happens to be fitted.
    for (const WeaponHanger* hp : GetComponentsInChildren<WeaponHanger>(true))
        record.hanger_loaded.push_back(hp->loaded);
    return record.ToJson();
}

void WeaponPylonManager::DeserializeWeaponPylons(const std::string& json) {
    const std::string text = json.empty() ? SerializeWeaponPylons() : json;
    std::string why;
    const std::optional<PlayerWeaponLoadout> record = PlayerWeaponLoadout::FromJson(text, &why);
    if (!record) {
        engine::Debug::LogWarning("Loadout of '" + gameObject()->name + "' not applied (" + why + "): " + text);
        return;
    }
    for (std::size_t i = 0; i < record->pylon_load_index.size() && i < weaponPylons.size(); ++i) {
        WeaponPylon* pylon = weaponPylons[i].get();
        if (pylon == nullptr) continue;
        pylon->weaponSelect_index = record->pylon_load_index[i];
        // Fitting comes before the loading messages below, since a message reaches only active
        // objects. An index of -1 has no alternative and switches nothing on.
        if (engine::GameObject* hp = pylon->Alternative(pylon->weaponSelect_index)) hp->SetActive(true);
    }
    const std::vector<WeaponHanger*> hangers = GetComponentsInChildren<WeaponHanger>(true);
    for (std::size_t i = 0; i < record->hanger_loaded.size() && i < hangers.size(); ++i) {
        WeaponHanger* hp = hangers[i];
        // Only differences are sent, so applying a record that matches the current state sends
        // nothing to the hard points.
        if (record->hanger_loaded[i] && !hp->loaded)
            hp->gameObject()->SendMessage("ReLoad");
        else if (!record->hanger_loaded[i] && hp->loaded)
            hp->gameObject()->SendMessage("EmptyWeaponHanger");
    }
}

std::string WeaponPylonManager::LoadWeaponSettings() {
    const std::string stored = engine::PlayerPrefs::GetString(PreferenceKey(playerID));
    DeserializeWeaponPylons(stored);
    return stored;
}

void WeaponPylonManager::SaveWeaponSettings() {
    engine::PlayerPrefs::SetString(PreferenceKey(playerID), SerializeWeaponPylons());
    engine::PlayerPrefs::Save();
}

void WeaponPylonManager::UploadJSON(const std::string& json, const std::string& key) {
    if (json == saved_json_) return;
    // A later call overwrites the waiting pair: records A, B and C at 0, 0.3 and 0.8 s lead to one
    // upload, of C, at 1 s.
    pendingKey_ = key;
    pendingJson_ = json;
    // Changes within the second go out once, with the last value.
    if (!IsInvoking("LateUpload")) Invoke("LateUpload", kUploadDelaySeconds);
    saved_json_ = json;
}

void WeaponPylonManager::LateUpload() {
    engine::NetClient* client = Client();
    engine::NetPlayer* local = client != nullptr ? client->localPlayer() : nullptr;
    if (local == nullptr) return;
    engine::NetProperties props;
    props.Set(pendingKey_, pendingJson_);
    local->SetCustomProperties(props);
}

std::optional<std::string> WeaponPylonManager::DownloadJSON(const engine::NetPlayer* owner, const std::string& key) {
    if (owner == nullptr) return std::nullopt;
    return owner->customProperties().Get<std::string>(key);
}

void WeaponPylonManager::WeaponChanged() {
    // A remote copy or an AI aircraft would otherwise write its stores into the local player's
    // property.
    if (!OwnAircraft()) return;
    engine::NetClient* client = Client();
    if (client == nullptr || !client->inRoom()) return;
    UploadJSON(SerializeWeaponPylons(), key_player_property_);
}

void WeaponPylonManager::SetOwnerPlayer(engine::NetPlayer* player) {
    // A copy learns its owner from the unit's set-up; the owner's published record applies from then on.
    owner_ = player;
    if (isRemote) LateLoadWeapon();
}

void WeaponPylonManager::LateLoadWeapon() {
    if (std::optional<std::string> json = DownloadJSON(owner_.get(), key_player_property_))
        DeserializeWeaponPylons(*json);
}

void WeaponPylonManager::OnPlayerEnteredRoom(const engine::NetPlayer&) {
    // WeaponChanged reads the state when it runs, and a record equal to the last one given to
    // UploadJSON is not sent again.
    Invoke("WeaponChanged", kJoinDelaySeconds);
}

void WeaponPylonManager::OnPlayerPropertiesUpdate(const engine::NetPlayer& player,
                                                  const engine::NetProperties& changed) {
    // An update may concern another player; only this copy's owner counts, and actor 0 means that
    // the owner is not known yet.
    if (!isRemote || owner_.actor() == 0 || player.actorNumber() != owner_.actor()) return;
    const std::optional<std::string> json = changed.Get<std::string>(key_player_property_);
    if (!json) return;
    engine::Debug::Log("Received Remote Notification: " + *json);
    DeserializeWeaponPylons(*json);
}

}  // namespace sortie

using sortie::WeaponPylonManager;
SORTIE_REGISTER(WeaponPylonManager) {
    c.Field("playerID", &WeaponPylonManager::playerID);
    c.Field("weaponPylons", &WeaponPylonManager::weaponPylons);
    c.Field("isRemote", &WeaponPylonManager::isRemote);
    c.Field("isAI", &WeaponPylonManager::isAI);
    c.Field("myTeamId", &WeaponPylonManager::myTeamId);
    c.Method("SetSide", &WeaponPylonManager::SetSide);
    c.Method("WeaponChanged", &WeaponPylonManager::WeaponChanged);
    c.Method("SetRemoteMode", &WeaponPylonManager::SetRemoteMode);
    c.Method("SetAIAircraft", &WeaponPylonManager::SetAIAircraft);
    c.Method("SetOwnerPlayer", &WeaponPylonManager::SetOwnerPlayer);
    c.Method("LateUpload", &WeaponPylonManager::LateUpload);
    c.Method("LateLoadWeapon", &WeaponPylonManager::LateLoadWeapon);
}
