#pragma once

// The gameplay manager: session settings that the menu writes before the gameplay scene loads, the room rules
// copied from the joined room, and the start-up chain up to the hidden loading screen.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/NetClient.h"
#include "game/foundation/PlayerUnitLib.h"

namespace sortie {

class MainGamePlayUtilities;
class MainGamePlayInstantCombat;
class MainGamePlayMultiplayerCampaign;

class MainGamePlay : public engine::Component, public engine::NetCallbacks {
public:
    enum class GameMode { InstantCombat = 0, MultiplayerCampaign = 1 };
    enum class PlayerProperties { assigned_team_id = 0 };

    // Room custom-property keys: the member names are the keys, the values only give their order.
    enum class RoomProperties {
        ROOM_TITLE = 0,
        AUTHOR_NAME,
        TERRAIN_NAME,
        CAMPAIGN_NAME,
        GAME_MODE,
        PASSCODE,
        TEAM1_COUNT,
        TEAM2_COUNT,
        FRIENDLY_LABEL,
        ENEMY_LABEL,
        BLACKDOT_LABEL,
        REALISTIC_PHYSICS,
        FORCE_COLDSTART,
        NO_BLACKOUT,
        ALLOW_EXT_VIEW,
        ALLOW_TAIL_VIEW,
        EASY_TARGETING,
        ENEMY_MISSILE_WARNING,
        EXTRA_INSTRUMENT_SCRS,
        ENEMY_CAM,
        MISSILE_CAM,
        SPAWN_AI_AIRCRAFT,
        ALLOW_AIRSPAWN,
        ALLOW_AIR_REPAIR_REFUEL_REARM,
        ALLOW_COLLISION,
        ALLOW_FRIENDLY_FIRE,
        ALLOW_PLAYER_DAMAGE,
        UNLIMITED_AMMO,
        UNLIMITED_FUEL,
    };
    static constexpr int kRoomPropertyCount = 29;
    static constexpr int kFirstRule = 8;  // FRIENDLY_LABEL; keys 8..28 are the 0/1 rules
    static const char* RoomPropertyKey(RoomProperties key);
    static const char* PlayerPropertyKey(PlayerProperties key);

    // Session settings (process-wide).
    static inline GameMode gameMode = GameMode::InstantCombat;
    static inline int itemCode_player = PlayerUnitLib::A10A;
    static inline std::string roomTitle;
    static inline int playerTeamId = 0;
    static inline std::string playerCountry;
    static inline std::string terrain_name;
    static inline std::string campaign_name;
    static inline std::string passcode;
    static inline int game_mode = 0;
    static inline int team1_count = 0, team2_count = 0;
    static inline int friendly_label = 0, enemy_label = 0, blackdot_label = 0, realistic_physics = 0,
                      force_coldstart = 0, no_blackout = 0, allow_ext_view = 0, allow_tail_view = 0, easy_targeting = 0,
                      enemy_missile_warning = 0, extra_instrument_scrs = 0, enemy_cam = 0, missile_cam = 0,
                      spawn_ai_aircraft = 0, allow_airspawn = 0, allow_air_repair_refuel_rearm = 0, allow_collision = 0,
                      allow_friendly_fire = 0, allow_player_damage = 0, unlimited_ammo = 0, unlimited_fuel = 0;
    static inline int team1_layer = 0, team2_layer = 0;  // masks
    static inline int team1_layer_id = 0, team2_layer_id = 0;
    // The back-end display name handed over by the menu; the network nickname.
    static inline std::string displayName;
    static std::string DisplayName();                      // "Rookie" when empty
    static constexpr const char* kHasPasscode = "locked";  // listed PASSCODE of a room with a join secret

    // The session field of rule key 8..28 (nullptr for other keys).
    static int* RuleField(RoomProperties key);
    // Back to the initial values, so a second battle in one process starts clean; the menu calls it before it
    // writes the next session's choices.
    static void ResetSession();
    // Copies the room rules (keys 2..28) into the settings. A missing key or a value of the wrong type keeps the
    // current setting; returns the number of keys refused that way.
    static int CopyRoomRules(const engine::NetProperties& room, MainGamePlayUtilities* copy = nullptr);
    // The int value of the player's team property, 0 when missing or not an int.
    static int GetPlayerTeamID(const engine::NetPlayer* player);
    // Base-2 logarithm of a mask, in single precision; 0 gives the smallest int.
    static int LayerId(int mask);

    std::string mainUISceneName = "MainUI";
    engine::Ref<MainGamePlayUtilities> mainGamePlayUtilities;
    engine::Ref<engine::GameObject> mainLoadingCanvas;
    engine::Ref<engine::GameObject> mainMenuCanvas;
    engine::Ref<engine::GameObject> Spectator_CameraPivot_template;
    engine::Ref<MainGamePlayInstantCombat> mainGamePlayInstantCombat;
    engine::Ref<MainGamePlayMultiplayerCampaign> mainGamePlayMultiplayerCampaign;
    float loadingScreenDelay = 15.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdatePlayerCount();
    engine::Routine PlayerSpawnCompleted();
    void SpectateButtonClick();
    void RespawnButtonClick();
    void QuitButtonClick();
    void MsgBoxYesButton_clicked();
    void MsgBoxNoButton_clicked() {}
    void QuitScene();
    // Leaves for the menu with the reason on the log and the status line (a terrain or mission that cannot load).
    void AbortSession(const std::string& reason);
    static inline std::string lastAbortReason;  // read by the run program for its exit status

    void OnJoinedRoom() override;
    void OnLeftRoom() override;

private:
    bool PlayerMayLeaveAircraft(const std::string& refusal);
    void ShowLoading(bool show);
    bool listening_ = false;
};

}  // namespace sortie
