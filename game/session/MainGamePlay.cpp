/*
 * Carries one session from the loading screen into flight and back to the menu, with its settings
 * in static fields that outlast the scene. Awake silences the scene and switches both mode objects
 * off; Start switches on and starts the one gameMode selects. Joining a room copies the room's
 * rules over the settings, and a message sent up after the spawn runs PlayerSpawnCompleted, which
 * lifts the loading screen. Leaving goes through QuitScene, which loads the menu at once outside a
 * room and otherwise waits for OnLeftRoom. Messages and the repeating timer find methods by the
 * names registered at the end.
 */
#include "game/session/MainGamePlay.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/foundation/MessageBoxCaller.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/GyroInput.h"
#include "game/interaction/HUDPanel_controller.h"
#include "game/interaction/StatTextManager.h"
#include "game/session/MainGamePlayInstantCombat.h"
#include "game/session/MainGamePlayMultiplayerCampaign.h"
#include "game/session/MainGamePlayUtilities.h"

namespace sortie {

using engine::Debug;
using engine::NetClient;
using engine::NetProperties;

namespace {

// The position in this table is the enum value, so the order must match RoomProperties exactly. A
// key inserted in one place only would shift all later ones onto the wrong setting.
constexpr std::array<const char*, MainGamePlay::kRoomPropertyCount> kRoomKeys = {
    "ROOM_TITLE",
    "AUTHOR_NAME",
    "TERRAIN_NAME",
    "CAMPAIGN_NAME",
    "GAME_MODE",
    "PASSCODE",
    "TEAM1_COUNT",
    "TEAM2_COUNT",
    "FRIENDLY_LABEL",
    "ENEMY_LABEL",
    "BLACKDOT_LABEL",
    "REALISTIC_PHYSICS",
    "FORCE_COLDSTART",
    "NO_BLACKOUT",
    "ALLOW_EXT_VIEW",
    "ALLOW_TAIL_VIEW",
    "EASY_TARGETING",
    "ENEMY_MISSILE_WARNING",
    "EXTRA_INSTRUMENT_SCRS",
    "ENEMY_CAM",
    "MISSILE_CAM",
    "SPAWN_AI_AIRCRAFT",
    "ALLOW_AIRSPAWN",
    "ALLOW_AIR_REPAIR_REFUEL_REARM",
    "ALLOW_COLLISION",
    "ALLOW_FRIENDLY_FIRE",
    "ALLOW_PLAYER_DAMAGE",
    "UNLIMITED_AMMO",
    "UNLIMITED_FUEL",
};

// Pointers to the static rule settings in key order, starting at kFirstRule: entry 0 is
// FRIENDLY_LABEL (8) and entry 20 is UNLIMITED_FUEL (28). Writing through an entry changes the
// setting itself.
std::array<int*, 21> RuleFields() {
    using M = MainGamePlay;
    return {
        &M::friendly_label,  &M::enemy_label,           &M::blackdot_label,        &M::realistic_physics,
        &M::force_coldstart, &M::no_blackout,           &M::allow_ext_view,        &M::allow_tail_view,
        &M::easy_targeting,  &M::enemy_missile_warning, &M::extra_instrument_scrs, &M::enemy_cam,
        &M::missile_cam,     &M::spawn_ai_aircraft,     &M::allow_airspawn,        &M::allow_air_repair_refuel_rearm,
        &M::allow_collision, &M::allow_friendly_fire,   &M::allow_player_damage,   &M::unlimited_ammo,
        &M::unlimited_fuel};
}

}  // namespace

const char* MainGamePlay::RoomPropertyKey(RoomProperties key) {
    // An enum value can be cast from any int, so the range is checked before indexing; a key
    // outside 0..28 yields an empty name instead of reading past the table.
    const int i = static_cast<int>(key);
    return (i >= 0 && i < kRoomPropertyCount) ? kRoomKeys[static_cast<std::size_t>(i)] : "";
}

const char* MainGamePlay::PlayerPropertyKey(PlayerProperties) {
    return "assigned_team_id";
}

int* MainGamePlay::RuleField(RoomProperties key) {
    // Shifts the key to a table position: UNLIMITED_AMMO is 27, so 27 - 8 = 19. TEAM2_COUNT (7)
    // gives -1 and is rejected as not being a rule.
    const int i = static_cast<int>(key) - kFirstRule;
    if (i < 0 || i >= 21) return nullptr;
    return RuleFields()[static_cast<std::size_t>(i)];
}

// Statics survive a scene change, so each new setting needs its line here or it leaks into the
// next battle. The rules are covered by the loop over RuleFields, and displayName is left as it
// is.
void MainGamePlay::ResetSession() {
    gameMode = GameMode::InstantCombat;
    itemCode_player = PlayerUnitLib::A10A;
    roomTitle.clear();
    playerTeamId = 0;
    playerCountry.clear();
    terrain_name.clear();
    campaign_name.clear();
    passcode.clear();
    game_mode = 0;
    team1_count = team2_count = 0;
    for (int* f : RuleFields())
        *f = 0;
    team1_layer = team2_layer = 0;
    team1_layer_id = team2_layer_id = 0;
    lastAbortReason.clear();
    MainGamePlayInstantCombat::ResetSettings();
}

// Each accepted value goes to the static setting and, when a copy is given, to its matching
// member. A refused key leaves both untouched, because the readers return false and the && skips
// the copy.
int MainGamePlay::CopyRoomRules(const NetProperties& room, MainGamePlayUtilities* copy) {
    int refused = 0;
    auto key = [](RoomProperties k) { return RoomPropertyKey(k); };
    auto readString = [&](RoomProperties k, std::string& into) {
        auto v = room.Get<std::string>(key(k));
        if (!v) return ++refused, false;
        into = *v;
        return true;
    };
    // Accepts a number only within lo..hi, both included: a rule of 1 is stored, while a rule of 2
    // is counted as refused and the old value stays. The warning is limited to keys that are
    // present, so a key that is simply missing is counted without a log line.
    auto readInt = [&](RoomProperties k, int& into, int lo, int hi) {
        auto v = room.Get<int>(key(k));
        if (!v || *v < lo || *v > hi) {
            if (room.Has(key(k))) Debug::LogWarning(std::string("room property ") + key(k) + " refused: out of range");
            return ++refused, false;
        }
        into = *v;
        return true;
    };
    if (readString(RoomProperties::TERRAIN_NAME, terrain_name) && copy) copy->_terrain_name = terrain_name;
    if (readString(RoomProperties::CAMPAIGN_NAME, campaign_name) && copy) copy->_campaign_name = campaign_name;
    if (readInt(RoomProperties::GAME_MODE, game_mode, 1, 2) && copy) copy->_game_mode = game_mode;
    // The room only says whether it has a passcode; a joiner keeps the one it gave to the service.
    std::string listed;
    // The listed text is only tested for emptiness and not stored. An empty one clears a passcode
    // left from before; a marker such as "locked" leaves the joiner's own passcode in place, and
    // the next line hands that one to the copy.
    if (readString(RoomProperties::PASSCODE, listed) && listed.empty()) passcode.clear();
    if (copy) copy->_password = passcode;
    const int maxCount = std::numeric_limits<int>::max();
    if (readInt(RoomProperties::TEAM1_COUNT, team1_count, 0, maxCount) && copy) copy->_team1_count = team1_count;
    if (readInt(RoomProperties::TEAM2_COUNT, team2_count, 0, maxCount) && copy) copy->_team2_count = team2_count;
    // Every key from 8 to 28 has a field, so RuleField cannot return null within this loop.
    for (int k = kFirstRule; k < kRoomPropertyCount; ++k) {
        const auto rk = static_cast<RoomProperties>(k);
        if (readInt(rk, *RuleField(rk), 0, 1) && copy)
            copy->_rules[static_cast<std::size_t>(k - kFirstRule)] = *RuleField(rk);
    }
    return refused;
}

// Team 0 stands for "no team known": it is the answer for a null player as well as for a missing
// or mistyped property.
int MainGamePlay::GetPlayerTeamID(const engine::NetPlayer* player) {
    if (!player) return 0;
    return player->customProperties().Get<int>("assigned_team_id").value_or(0);
}

int MainGamePlay::LayerId(int mask) {
    // For a mask with one bit set this is the bit's number: 256 gives 8. With several bits the
    // fraction is cut off, so 6 (about 2.58) gives 2.
    const float l = std::log2(static_cast<float>(mask));
    // Zero gives minus infinity and a negative mask gives NaN. Converting either to int is
    // undefined in C++, so both are replaced by the smallest int first.
    if (!std::isfinite(l)) return std::numeric_limits<int>::min();
    return static_cast<int>(l);
}

void MainGamePlay::Awake() {
    engine::AudioListener::SetPause(true);
    ShowLoading(true);
    // Both modes stay inactive until Start has chosen one, so the other one does not register for
    // network callbacks.
    if (mainGamePlayInstantCombat) mainGamePlayInstantCombat->gameObject()->SetActive(false);
    if (mainGamePlayMultiplayerCampaign) mainGamePlayMultiplayerCampaign->gameObject()->SetActive(false);
    if (MainGamePlayUtilities* u = mainGamePlayUtilities.get()) {
        team1_layer = u->_team1_layer;
        team2_layer = u->_team2_layer;
        team1_layer_id = u->_team1_layer_id = LayerId(team1_layer);
        team2_layer_id = u->_team2_layer_id = LayerId(team2_layer);
    }
    NetClient::Current().AddCallbackTarget(this);
    // Remembers the registration so that OnDestroy removes this object exactly when it was added;
    // a component destroyed before Awake has nothing to remove.
    listening_ = true;
}

void MainGamePlay::OnDestroy() {
    if (listening_) NetClient::Current().RemoveCallbackTarget(this);
    listening_ = false;
}

void MainGamePlay::Start() {
    // The nickname is set before a mode starts, because starting instant combat joins or creates a
    // room right away.
    NetClient::Current().SetNickName(DisplayName());
    if (gameMode == GameMode::MultiplayerCampaign) {
        if (MainGamePlayMultiplayerCampaign* campaign = mainGamePlayMultiplayerCampaign.get()) {
            campaign->gameObject()->SetActive(true);
            campaign->StartGame();
        }
    } else if (gameMode == GameMode::InstantCombat && mainGamePlayInstantCombat) {
        // Activation comes before StartGame: the mode registers for room callbacks in OnEnable,
        // and the outcome of joining or creating a room arrives through them.
        mainGamePlayInstantCombat->gameObject()->SetActive(true);
        mainGamePlayInstantCombat->StartGame();
    }
    InvokeRepeating("UpdatePlayerCount", 2.0f, 2.0f);
}

std::string MainGamePlay::DisplayName() {
    return displayName.empty() ? "Rookie" : displayName;
}

void MainGamePlay::UpdatePlayerCount() {
    NetClient& net = NetClient::Current();
    if (!net.inRoom()) return;
    // Every client in the room refreshes its own counts, but only the master publishes them, which
    // leaves the room properties with a single writer.
    team1_count = MainGamePlayUtilities::TeamCount(1);
    team2_count = MainGamePlayUtilities::TeamCount(2);
    if (net.isMasterClient())
        net.room()->SetCustomProperties({{RoomPropertyKey(RoomProperties::TEAM1_COUNT), team1_count},
                                         {RoomPropertyKey(RoomProperties::TEAM2_COUNT), team2_count}});
}

// Runs after each instant combat spawn, respawns included, and undoes the paused sound and the
// loading screen set up by Awake or RespawnButtonClick.
engine::Routine MainGamePlay::PlayerSpawnCompleted() {
    if (gameMode == GameMode::InstantCombat || gameMode == GameMode::MultiplayerCampaign)
        co_await engine::Seconds(loadingScreenDelay);
    ShowLoading(false);
    if (engine::GameObject* player = world().FindWithTag("Player"))
        player->BroadcastMessage("StopAutoPilot", {}, engine::SendMessageOptions::DontRequireReceiver);
    engine::AudioListener::SetPause(false);
    // The room's rules are known by now: they decide which target labels show.
    if (auto* hud = world().FindObjectOfType<HUDPanel_controller>()) hud->InitHUDPanel();
    GyroInput::Calibration();
}

// Decides by the name of the object tagged "Player". No such object means there is no aircraft to
// leave, and a name containing "downed" in any letter case, such as "A10_Downed", also passes.
// Otherwise the refusal is shown, the menu closes and the caller must stop.
bool MainGamePlay::PlayerMayLeaveAircraft(const std::string& refusal) {
    engine::GameObject* player = world().FindWithTag("Player");
    if (!player) return true;
    std::string lower = player->name;
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.find("downed") != std::string::npos) return true;
    if (auto* box = world().FindObjectOfType<MessageBoxCaller>()) box->ShowMessageBox_OK_NoReturn(refusal);
    if (mainMenuCanvas) mainMenuCanvas->SetActive(false);
    return false;
}

void MainGamePlay::SpectateButtonClick() {
    // Tested before anything changes, so a refused click leaves sound, loading screen and scene as
    // they were.
    if (!PlayerMayLeaveAircraft("Cannot SPECTATE if player not ejected or destroyed.")) return;
    engine::AudioListener::SetPause(true);
    ShowLoading(true);
    if (mainMenuCanvas) mainMenuCanvas->SetActive(false);
    MainGamePlayUtilities::CleanUpScene();
    // The touch layout follows the mode: the aircraft panel goes, the spectator's buttons come.
    if (auto* touch = world().FindObjectOfType<BasicTouchControlManager>(true))
        touch->SetControlMode(BasicTouchControlManager::ControlMode::SPECTATOR);
    else
        BasicTouchControlManager::currentControlMode = BasicTouchControlManager::ControlMode::SPECTATOR;
    if (Spectator_CameraPivot_template)
        world().Instantiate(Spectator_CameraPivot_template.get(), engine::Vector3::zero(),
                            engine::Quaternion::identity());
}

void MainGamePlay::RespawnButtonClick() {
    if (!PlayerMayLeaveAircraft("Cannot RESPAWN if player not ejected or destroyed.")) return;
    if (mainMenuCanvas) mainMenuCanvas->SetActive(false);
    if (gameMode == GameMode::MultiplayerCampaign) {
        // The player picks a mission; joining it spawns the aircraft.
        if (MainGamePlayMultiplayerCampaign* campaign = mainGamePlayMultiplayerCampaign.get())
            if (campaign->spawnMissionCanvas) campaign->spawnMissionCanvas->SetActive(true);
        return;
    }
    // Reached in instant combat only. The loading screen shown here is lifted by
    // PlayerSpawnCompleted, at the end of the chain that RespawnPlayer starts.
    engine::AudioListener::SetPause(true);
    ShowLoading(true);
    BroadcastMessage("RespawnPlayer", {}, engine::SendMessageOptions::RequireReceiver);
}

// Only asks; the session ends when MsgBoxYesButton_clicked calls QuitScene.
void MainGamePlay::QuitButtonClick() {
    if (auto* box = world().FindObjectOfType<MessageBoxCaller>())
        box->ShowMessageBox_YesNo(gameObject(), "Do you want to quit?");
}

void MainGamePlay::MsgBoxYesButton_clicked() {
    QuitScene();
}

// Also the exit for failed joins and aborted sessions, so it has to work with or without a room.
// Loading the menu directly while still in a room would bypass the wait for OnLeftRoom.
void MainGamePlay::QuitScene() {
    ShowLoading(true);
    NetClient& net = NetClient::Current();
    if (net.inRoom()) {
        net.LeaveRoom(true);  // the scene changes once the service reports the room as left
        return;
    }
    world().LoadScene(mainUISceneName);
}

void MainGamePlay::AbortSession(const std::string& reason) {
    // Stored before leaving, since the static field is still readable after the scene and this
    // component are gone.
    lastAbortReason = reason;
    Debug::LogError(reason);
    if (auto* status = world().FindObjectOfType<StatTextManager>()) status->AddText(reason);
    QuitScene();
}

void MainGamePlay::OnJoinedRoom() {
    // Keys that the room refuses keep the values set before joining; the number of refusals is not
    // used here.
    if (const engine::NetRoom* room = NetClient::Current().room())
        CopyRoomRules(room->customProperties(), mainGamePlayUtilities.get());
}

void MainGamePlay::OnLeftRoom() {
    world().LoadScene(mainUISceneName);
}

void MainGamePlay::ShowLoading(bool show) {
    if (mainLoadingCanvas) mainLoadingCanvas->SetActive(show);
}

}  // namespace sortie

using sortie::MainGamePlay;
// The strings are the names that callers use, for example InvokeRepeating with "UpdatePlayerCount"
// and SendMessageUpwards with "PlayerSpawnCompleted". Renaming a method means changing its string
// and those callers together, as the compiler does not connect them.
SORTIE_REGISTER(MainGamePlay) {
    c.Field("mainUISceneName", &MainGamePlay::mainUISceneName);
    c.Field("mainGamePlayUtilities", &MainGamePlay::mainGamePlayUtilities);
    c.Field("mainLoadingCanvas", &MainGamePlay::mainLoadingCanvas);
    c.Field("mainMenuCanvas", &MainGamePlay::mainMenuCanvas);
    c.Field("Spectator_CameraPivot_template", &MainGamePlay::Spectator_CameraPivot_template);
    c.Field("mainGamePlayInstantCombat", &MainGamePlay::mainGamePlayInstantCombat);
    c.Field("mainGamePlayMultiplayerCampaign", &MainGamePlay::mainGamePlayMultiplayerCampaign);
    c.Method("UpdatePlayerCount", &MainGamePlay::UpdatePlayerCount);
    c.Method("PlayerSpawnCompleted", &MainGamePlay::PlayerSpawnCompleted);
    c.Method("SpectateButtonClick", &MainGamePlay::SpectateButtonClick);
    c.Method("RespawnButtonClick", &MainGamePlay::RespawnButtonClick);
    c.Method("QuitButtonClick", &MainGamePlay::QuitButtonClick);
    c.Method("MsgBoxYesButton_clicked", &MainGamePlay::MsgBoxYesButton_clicked);
    c.Method("MsgBoxNoButton_clicked", &MainGamePlay::MsgBoxNoButton_clicked);
    c.Method("QuitScene", &MainGamePlay::QuitScene);
}
