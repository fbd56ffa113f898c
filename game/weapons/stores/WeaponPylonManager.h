#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/NetClient.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/weapons/stores/PlayerWeaponLoadout.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie {

class WeaponPylon;

// Turns the live state of an aircraft's pylons and hard points into a loadout record and back. The player's own
// loadout is kept per aircraft type in the preferences and published as the "Loadout4" player property (at most
// once a second while stores are released); a remote copy applies its owner's published record.
class WeaponPylonManager : public engine::Component, public engine::NetCallbacks {
public:
    static constexpr float kUploadDelaySeconds = 1.0f;
    static constexpr float kRemoteLoadSeconds[2] = {2.0f, 5.0f};
    static constexpr float kJoinDelaySeconds = 2.0f;

    PlayerUnitLib::Item playerID = PlayerUnitLib::A10A;
    std::vector<engine::Ref<WeaponPylon>> weaponPylons;
    bool isRemote = false;
    bool isAI = false;
    int myTeamId = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void Start() override;

    std::string SerializeWeaponPylons(const std::vector<engine::Ref<WeaponPylon>>& pylons) const;
    std::string SerializeWeaponPylons() const { return SerializeWeaponPylons(weaponPylons); }
    // Applies a record; an empty text re-applies the current state, and one that is not a record changes nothing.
    void DeserializeWeaponPylons(const std::string& json);
    std::string LoadWeaponSettings();
    void SaveWeaponSettings();
    void UploadJSON(const std::string& json, const std::string& key);
    static std::optional<std::string> DownloadJSON(const engine::NetPlayer* owner, const std::string& key);
    // The preference key of an aircraft type: its member name and "_Loadout4".
    static std::string PreferenceKey(int item);

    // Messages.
    void SetSide(int side) { myTeamId = side; }
    void WeaponChanged();
    void SetRemoteMode() { isRemote = true; }
    void SetAIAircraft() { isAI = true; }
    void SetOwnerPlayer(engine::NetPlayer* player);

    // Named calls.
    void LateUpload();
    void LateLoadWeapon();

    // Room callbacks.
    void OnPlayerEnteredRoom(const engine::NetPlayer& player) override;
    void OnPlayerPropertiesUpdate(const engine::NetPlayer& player, const engine::NetProperties& changed) override;

    const std::string& savedJson() const { return saved_json_; }

private:
    engine::NetClient* Client() const;
    bool OwnAircraft() const { return !isRemote && !isAI; }

    WeaponNetwork::Player owner_;
    std::string key_local_storage_ = PlayerWeaponLoadout::kPreferenceSuffix;
    std::string key_player_property_ = PlayerWeaponLoadout::kPropertyKey;
    std::string saved_json_;
    std::string pendingKey_, pendingJson_;
    bool listening_ = false;
};

}  // namespace sortie
