#pragma once

// Everything the built game sends between clients, in one place: remote calls by name, with their arguments,
// targets, senders and handlers; room and player properties; network-created objects and their creation data;
// streamed records. Senders and handler registrations use the call names below, so the list stays what the game
// sends. The meaning of each entry belongs to the component that handles it; `maySend` says who may send it, and
// a handler that checks its sender says so (+checked). Rules for handlers that other rounds build are listed with
// those handlers when they land.

#include <array>
#include <string_view>

namespace sortie::NetworkCatalogue {

// Battle tickets (MainGameBattleTicketManager, the battle session's scene view).
// int winningTeamID; all; the master at the end of a battle; winner panel and return to the lobby (+checked: the
// master).
inline constexpr const char* AnnounceWinner = "AnnounceWinner";

// Kill referee (MainGameSession, the battle session's scene view). The master alone writes kill credits and team
// points; every other client hands what it sees to it.
// int mySide, string lastDamageByPlayerName, int lastDamageByPlayer (actor, 0 none), int[] lastDamageByPlayers
// (actors), int lastDamageBySide, float secondsSinceHit, int unitType, int unitKind (0 no marker, 1 a player's
// aircraft, 2 an AI unit), string unitName, int unitViewID (0 none); master client; a client whose own unit was
// destroyed; credited on the master (+checked: only the owner of the unit's network object reports it, never an
// AI unit, which the master runs itself).
inline constexpr const char* RPC_CrashReport = "RPC_CrashReport";
// int addScore, int creditType; master client; a client whose player died (DEATH, -1) or ejected (EJECT, 0);
// credited to the sender on the master (+checked: those two credits with those points, for the sender only).
inline constexpr const char* RPC_SavePlayerStats = "RPC_SavePlayerStats";

// Chat (ChatQuor, the chat panel's scene view).
// string text, int mySide, bool systemMessage, bool silent; all; typed lines, call-out echoes and system lines;
// the line rules of the chat panel (the sender's name and actor number prefix a typed line).
inline constexpr const char* RPC_SendChatMessage = "RPC_SendChatMessage";

// Radar warning (RadarNetworkController, the player network object's view).
// string radarSignature, Vector3 _relPos, float _signal_strength, string _radar_unique_signature, float _threatLevel,
// int _type, int _signal_type; the owner of the view; the warning receiver on another client's copy of the player's
// aircraft; "__RadarScan" down the player's aircraft (values checked: finite numbers, signal type 0..2; any
// member may paint any copy, so the sender is not).
inline constexpr const char* RPC_RadarScan = "RPC_RadarScan";

// Room event relay (RoomManagerNET, the flight environment's scene view). The carrier and deck-crew calls
// "RPC_CatapultBlastDoor_Raise", "RPC_CatapultBlastDoor_Lower", "RPC_CatapultLaunchSoundPlay", "RPC_PlayAniIdle",
// "RPC_PlayAniForward", "RPC_PlayAniStop", "RPC_PlayAniMax", "RPC_PlayAniLaunch" (int number; all) are "RPC_"
// followed by their local event's name, and "RPC_SyncWaveNow" (float wave time) has no sender.
// none; others; the master's placed ground units; "REMOTE_CollectChildren" (+checked: the master).
inline constexpr const char* RPC_CollectChildren = "RPC_CollectChildren";
// player; all; the ejecting player; chat line (+checked: the player is the sender).
inline constexpr const char* RPC_PlayerEjected = "RPC_PlayerEjected";
// string text; all; the crashed player; chat line (+checked: the text is the sender's own crash).
inline constexpr const char* RPC_ReportText = "RPC_ReportText";
// none; others; the master; time scale 1 and sound back (+checked: the master).
inline constexpr const char* RPC_UnPauseGame = "RPC_UnPauseGame";

// The owner's aircraft to its copies (StateSyncNET on the owner's aircraft, through the player network object's
// remote-call view, to the others; PlayerMessageManagerNET there, which sends the replay down the copy). Each is
// "RPC_" and the event, with the event's argument; the head and turret angles go through the object's stream view
// (+checked: only from the view's owner, and only taken where the aircraft is a copy).
inline constexpr const char* RPC_Destroyed = "RPC_Destroyed";
inline constexpr const char* RPC_StruckWater = "RPC_StruckWater";
inline constexpr const char* RPC_SelectWeapon = "RPC_SelectWeapon";
inline constexpr const char* RPC_JettisonWeapon = "RPC_JettisonWeapon";
inline constexpr const char* RPC_SetGunConvergence = "RPC_SetGunConvergence";
inline constexpr const char* RPC_FireWeapon = "RPC_FireWeapon";
inline constexpr const char* RPC_StopWeapon = "RPC_StopWeapon";
inline constexpr const char* RPC_ReleaseWeapon = "RPC_ReleaseWeapon";
inline constexpr const char* RPC_FireWeaponCannon = "RPC_FireWeaponCannon";
inline constexpr const char* RPC_StopWeaponCannon = "RPC_StopWeaponCannon";
inline constexpr const char* RPC_Reload = "RPC_Reload";
inline constexpr const char* RPC_Repair = "RPC_Repair";
inline constexpr const char* RPC_LandingGearUp = "RPC_LandingGearUp";
inline constexpr const char* RPC_LandingGearDown = "RPC_LandingGearDown";
inline constexpr const char* RPC_SendAirbrakeDeploy = "RPC_SendAirbrakeDeploy";
inline constexpr const char* RPC_SendAirbrakeRetract = "RPC_SendAirbrakeRetract";
inline constexpr const char* RPC_AfterburnON = "RPC_AfterburnON";
inline constexpr const char* RPC_AfterburnOFF = "RPC_AfterburnOFF";
inline constexpr const char* RPC_HookUp = "RPC_HookUp";
inline constexpr const char* RPC_HookDown = "RPC_HookDown";
inline constexpr const char* RPC_CanopyOpen = "RPC_CanopyOpen";
inline constexpr const char* RPC_CanopyClose = "RPC_CanopyClose";
inline constexpr const char* RPC_UpdatePilotHeadRotation = "RPC_UpdatePilotHeadRotation";
inline constexpr const char* RPC_SendGunTurretRotation = "RPC_SendGunTurretRotation";
inline constexpr const char* RPC_PlaneDamageSync = "RPC_PlaneDamageSync";
inline constexpr const char* RPC_SetLoadoutConfig = "RPC_SetLoadoutConfig";
inline constexpr const char* RPC_SetSkinIndex = "RPC_SetSkinIndex";
inline constexpr const char* RPC_PilotEjectNow = "RPC_PilotEjectNow";
inline constexpr const char* RPC_PlayerCollectPassenger = "RPC_PlayerCollectPassenger";
inline constexpr const char* RPC_PlayerReleasePassengers = "RPC_PlayerReleasePassengers";
inline constexpr const char* RPC_EngineFireSmokeEffects = "RPC_EngineFireSmokeEffects";
inline constexpr const char* RPC_UpdatePartialHealthPercent = "RPC_UpdatePartialHealthPercent";
inline constexpr const char* RPC_BreakAway = "RPC_BreakAway";
inline constexpr const char* RPC_ExecuteFireEffect = "RPC_ExecuteFireEffect";
inline constexpr const char* RPC_ApplyDamageTexture1 = "RPC_ApplyDamageTexture1";
inline constexpr const char* RPC_ApplyDamageTexture2 = "RPC_ApplyDamageTexture2";
inline constexpr const char* RPC_ApplyDamageTexture3 = "RPC_ApplyDamageTexture3";
inline constexpr const char* RPC_ApplyDamageTexture4 = "RPC_ApplyDamageTexture4";
inline constexpr const char* RPC_ControlSurfaceDestroy = "RPC_ControlSurfaceDestroy";
inline constexpr const char* RPC_ControlSurfaceDestroyNoSmoke = "RPC_ControlSurfaceDestroyNoSmoke";
inline constexpr const char* RPC_RepairEngine = "RPC_RepairEngine";
inline constexpr const char* RPC_ApplyFlapsSetting = "RPC_ApplyFlapsSetting";
inline constexpr const char* RPC_Explode_REMOTE = "RPC_Explode_REMOTE";
inline constexpr const char* RPC_ExecutePropDamage_REMOTE = "RPC_ExecutePropDamage_REMOTE";

// A remote copy to its owner (StateSyncRemoteNET on the copy, through the player network object's remote-call view,
// to the view's owner; PlayerMessageManagerNET there, which sends the local message down the owner's aircraft).
// none; the copy, 2 s after it starts; "InitialStateSync" (+checked: only the owner takes it).
inline constexpr const char* RPC_InitialStateSync = "RPC_InitialStateSync";
// Vector2 vDamage (damage, attacker side); a hit on the copy of an aircraft without part damage; "Damage" (R)
// (+checked: finite damage of at least 0, a side from -1 to 2 that is 0 or the sender's team unless the sender is
// the master, which relays its AI units' hits).
inline constexpr const char* RPC_Damage = "RPC_Damage";
// string partName, Vector2 vDamage; a hit on a part of the copy; "PartialDamage_SetName"(partName) (R), then
// "REMOTE_PartialDamage"(vDamage) (R) (+checked: as "RPC_Damage", and a part name of 1 to 64 characters).
inline constexpr const char* RPC_PartialDamage = "RPC_PartialDamage";
// player lastDamageByPlayer; the weapon about to hit the copy is that player's; "SetLastDamageByPlayer" (R)
// (+checked: the player is the sender).
inline constexpr const char* RPC_SetLastDamageByPlayer = "RPC_SetLastDamageByPlayer";
// string engineName; an engine of the copy is hit; "REMOTE_EngineDamage" (R) (+checked: a name of 1 to 64
// characters).
inline constexpr const char* RPC_EngineDamage = "RPC_EngineDamage";
// Vector3 relPos; a radar warning reaches the copy; the same-named local message (R) (+checked: a finite vector).
inline constexpr const char* RPC_RWR_Vector_LOCK = "RPC_RWR_Vector_LOCK";
inline constexpr const char* RPC_RWR_Vector_LAUNCH = "RPC_RWR_Vector_LAUNCH";
inline constexpr const char* RPC_RWR_Vector_SEARCH = "RPC_RWR_Vector_SEARCH";

// Fired stores (FiredWeaponID on each store, FiredWeaponNET on its twin; WeaponDropNET on each station of an AI
// unit, through its own view in the unit's network object).
// The twin of a fired store: created by the client that fires it (the master for an AI unit's), at the store's
// position, group 0, with the store's identity as creation data; its pose record goes from the creator.
inline constexpr const char* FiredWeaponTwin = "FiredWeapon_network";
// int load_index; others; the station of an AI unit on the master, after it released hard point load_index;
// the same station's copy releases that hard point (+checked: only from the master, an index of the station's).
inline constexpr const char* RPC_SyncWeaponFireBroadcast = "RPC_SyncWeaponFireBroadcast";
// AI units (AIManagerNET, SyncDamage and SyncAutoPilot on the AI unit's network object, a room object; each call
// is replayed down the client's own actor of the unit). The calls named like the player's reach only the AI
// object's components. The master runs the unit, so what would destroy, explode or steer every copy comes only
// from it (+checked).
// none; all; the master, when its actor is gone; "TotalDamage" (R) down the actor, the master removes the object.
// (RPC_Destroyed, above)
// none; others; the master's actor explodes; "ExecuteExplode" (R) down the actor.
inline constexpr const char* RPC_Explode = "RPC_Explode";
// string partName; others; a part of the actor breaks off, its engine is hit or fails (RPC_BreakAway,
// RPC_EngineDamage above); "REMOTE_BreakAway", "REMOTE_EngineDamage", "REMOTE_EngineFailed" (+checked: a name
// of 1 to 64 characters).
inline constexpr const char* RPC_EngineFailed = "RPC_EngineFailed";
// string partName; all; a propeller of the actor is damaged (RPC_ExecutePropDamage_REMOTE, above);
// "ExecutePropDamage_NAME" (+checked: as above).
// int waypointIndex; others; the master (nothing calls it yet); "Sync_AI_Waypoint_REMOTE".
inline constexpr const char* RPC_Sync_AI_Waypoint = "RPC_Sync_AI_Waypoint";
// string partName, Vector2 vDamage; others; a non-master's copy takes a hit on a part (RPC_PartialDamage,
// above); "PartialDamage_SetName" (R), "REMOTE_PartialDamage" (R) down the actor, after "SetLastDamageByPlayer"
// naming the sender on the master when the hit's side is the sender's team (+checked: as the player's).
// float setAirSpeed, float setASL, Vector3 vHead; others; the master every 5 s; the actor's autopilot targets.
inline constexpr const char* RPC_UpdateAutoPilot = "RPC_UpdateAutoPilot";

// ---------------------------------------------------------------- the table

enum class Kind { Call, RoomProperty, PlayerProperty, Object, Stream };

// Who may send or write an entry. The room server enforces what it can (properties, objects, streams: see the
// room service); the rest is the handler's check, or nobody's where the entry says "any member".
enum class Sender {
    Master,        // the room's master client
    Owner,         // the owner of the network object the entry goes through
    SenderItself,  // any member, about itself only
    AnyMember,     // any member of the room
    Nobody,        // declared, never sent by the built game
};

struct Entry {
    Kind kind;
    std::string_view name;
    std::string_view values;  // arguments, value type or creation data
    std::string_view target;  // calls: all, others, master client, one player; properties: room or player
    Sender maySend;
    std::string_view handler;  // the component that acts on it
    bool checked;              // the handler checks the sender
};

inline constexpr std::array kEntries = {
    Entry{Kind::Call, AnnounceWinner, "int winningTeamID", "all", Sender::Master, "MainGameBattleTicketManager", true},
    Entry{Kind::Call, RPC_CrashReport, "int mySide, string, int, int[], int, float, int, int, string, int",
          "master client", Sender::Owner, "MainGameSession", true},
    Entry{Kind::Call, RPC_SavePlayerStats, "int addScore, int creditType", "master client", Sender::SenderItself,
          "MainGameSession", true},
    Entry{Kind::Call, RPC_SendChatMessage, "string text, int mySide, bool systemMessage, bool silent", "all",
          Sender::AnyMember, "ChatQuor", false},
    Entry{Kind::Call, RPC_CollectChildren, "none", "others", Sender::Master, "RoomManagerNET", true},
    Entry{Kind::Call, RPC_PlayerEjected, "player", "all", Sender::SenderItself, "RoomManagerNET", true},
    Entry{Kind::Call, RPC_ReportText, "string text", "all", Sender::SenderItself, "RoomManagerNET", true},
    Entry{Kind::Call, RPC_UnPauseGame, "none", "others", Sender::Master, "RoomManagerNET", true},
    Entry{Kind::Call, "RPC_CatapultBlastDoor_Raise", "int cat_id", "all", Sender::AnyMember, "RoomManagerNET", false},
    Entry{Kind::Call, "RPC_CatapultBlastDoor_Lower", "int cat_id", "all", Sender::AnyMember, "RoomManagerNET", false},
    Entry{Kind::Call, "RPC_CatapultLaunchSoundPlay", "int cat_id", "all", Sender::AnyMember, "RoomManagerNET", false},
    Entry{Kind::Call, "RPC_PlayAniIdle", "int id", "all", Sender::AnyMember, "RoomManagerNET", false},
    Entry{Kind::Call, "RPC_PlayAniForward", "int id", "all", Sender::AnyMember, "RoomManagerNET", false},
    Entry{Kind::Call, "RPC_PlayAniStop", "int id", "all", Sender::AnyMember, "RoomManagerNET", false},
    Entry{Kind::Call, "RPC_PlayAniMax", "int id", "all", Sender::AnyMember, "RoomManagerNET", false},
    Entry{Kind::Call, "RPC_PlayAniLaunch", "int id", "all", Sender::AnyMember, "RoomManagerNET", false},
    Entry{Kind::Call, "RPC_SyncWaveNow", "float waveTime", "all", Sender::Nobody, "RoomManagerNET", false},
    Entry{Kind::Call, RPC_InitialStateSync, "none", "the owner", Sender::AnyMember, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_Damage, "Vector2 vDamage", "the owner", Sender::AnyMember, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_PartialDamage, "string partName, Vector2 vDamage", "the owner", Sender::AnyMember,
          "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_SetLastDamageByPlayer, "player lastDamageByPlayer", "the owner", Sender::SenderItself,
          "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_EngineDamage, "string engineName", "the owner", Sender::AnyMember, "PlayerMessageManagerNET",
          true},
    Entry{Kind::Call, RPC_RWR_Vector_LOCK, "Vector3 relPos", "the owner", Sender::AnyMember, "PlayerMessageManagerNET",
          true},
    Entry{Kind::Call, RPC_RWR_Vector_LAUNCH, "Vector3 relPos", "the owner", Sender::AnyMember,
          "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_RWR_Vector_SEARCH, "Vector3 relPos", "the owner", Sender::AnyMember,
          "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_Destroyed, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_StruckWater, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_SelectWeapon, "int weaponIndex", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_JettisonWeapon, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_SetGunConvergence, "float dist", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_FireWeapon, "int weaponIndex", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_StopWeapon, "int weaponIndex", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_ReleaseWeapon, "string hangerID", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_FireWeaponCannon, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_StopWeaponCannon, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_Reload, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_Repair, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_LandingGearUp, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_LandingGearDown, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_SendAirbrakeDeploy, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_SendAirbrakeRetract, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_AfterburnON, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_AfterburnOFF, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_HookUp, "float animationSpeed", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_HookDown, "float animationSpeed", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_CanopyOpen, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_CanopyClose, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_UpdatePilotHeadRotation, "Vector2 headRotation", "others", Sender::Owner,
          "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_SendGunTurretRotation, "Vector2 turretRotation", "others", Sender::Owner,
          "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_PlaneDamageSync, "string partName", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_SetLoadoutConfig, "int loadoutConfigID", "others", Sender::Owner, "PlayerMessageManagerNET",
          true},
    Entry{Kind::Call, RPC_SetSkinIndex, "int index", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_PilotEjectNow, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_PlayerCollectPassenger, "string passengerName", "others", Sender::Owner,
          "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_PlayerReleasePassengers, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_EngineFireSmokeEffects, "string engineName", "others", Sender::Owner,
          "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_UpdatePartialHealthPercent, "string partName, float partHealth", "others", Sender::Owner,
          "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_BreakAway, "string partName", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_ExecuteFireEffect, "string partName", "others", Sender::Owner, "PlayerMessageManagerNET",
          true},
    Entry{Kind::Call, RPC_ApplyDamageTexture1, "string partName", "others", Sender::Owner, "PlayerMessageManagerNET",
          true},
    Entry{Kind::Call, RPC_ApplyDamageTexture2, "string partName", "others", Sender::Owner, "PlayerMessageManagerNET",
          true},
    Entry{Kind::Call, RPC_ApplyDamageTexture3, "string partName", "others", Sender::Owner, "PlayerMessageManagerNET",
          true},
    Entry{Kind::Call, RPC_ApplyDamageTexture4, "string partName", "others", Sender::Owner, "PlayerMessageManagerNET",
          true},
    Entry{Kind::Call, RPC_ControlSurfaceDestroy, "string partName", "others", Sender::Owner, "PlayerMessageManagerNET",
          true},
    Entry{Kind::Call, RPC_ControlSurfaceDestroyNoSmoke, "string partName", "others", Sender::Owner,
          "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_RepairEngine, "string engineName", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_ApplyFlapsSetting, "float flaps", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_Explode_REMOTE, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_ExecutePropDamage_REMOTE, "none", "others", Sender::Owner, "PlayerMessageManagerNET", true},
    Entry{Kind::Call, RPC_RadarScan, "string, Vector3, float, string, float, int, int", "the owner", Sender::AnyMember,
          "RadarNetworkController", false},

    // The room's rules and names: written once by the creator, who is master then; the team counts by the master.
    Entry{Kind::RoomProperty, "ROOM_TITLE .. UNLIMITED_FUEL", "29 keys of MainGamePlay::RoomProperties", "room",
          Sender::Master, "MainGamePlay", false},
    Entry{Kind::RoomProperty, "Team1Tickets, Team2Tickets, Team1Score, Team2Score", "int", "room", Sender::Master,
          "MainGameBattleTicketManager", false},
    Entry{Kind::RoomProperty, "Timer", "float seconds", "room", Sender::Master, "MainGameBattleTicketManager", false},
    Entry{Kind::PlayerProperty, "assigned_team_id", "int 1 or 2", "player", Sender::SenderItself,
          "MainGamePlayUtilities", false},
    Entry{Kind::PlayerProperty, "the 11 MainGameSession::CreditType names", "int", "player", Sender::Master,
          "MainGameSession", false},

    // Fired stores.
    Entry{Kind::Call, RPC_SyncWeaponFireBroadcast, "int load_index", "others", Sender::Master, "WeaponDropNET", true},
    Entry{Kind::Object, FiredWeaponTwin, "string fired-weapon identity", "group 0", Sender::Owner, "FiredWeaponNET",
          false},
    Entry{Kind::Stream, "fired-weapon twin: pose record",
          "Vector3 sector, Vector3 offset, Quaternion rotation, Vector3 velocity", "others", Sender::Owner,
          "FiredWeaponNET", false},

    Entry{Kind::Object, "<item>_player_network", "Vector3 spawn position minus the sea level, int team", "group 0",
          Sender::Owner, "PlayerManagerNET", false},
    Entry{Kind::Stream, "player network object: pose record",
          "Vector3 sector, Vector3 offset, Quaternion rotation, Vector3 velocity", "others", Sender::Owner,
          "PlayerManagerNET", false},

    // AI units.
    Entry{Kind::Call, RPC_Destroyed, "none", "all", Sender::Master, "AIManagerNET", true},
    Entry{Kind::Call, RPC_Explode, "none", "others", Sender::Master, "AIManagerNET", true},
    Entry{Kind::Call, RPC_BreakAway, "string partName", "others", Sender::AnyMember, "AIManagerNET", true},
    Entry{Kind::Call, RPC_EngineDamage, "string partName", "others", Sender::AnyMember, "AIManagerNET", true},
    Entry{Kind::Call, RPC_EngineFailed, "string partName", "others", Sender::AnyMember, "AIManagerNET", true},
    Entry{Kind::Call, RPC_ExecutePropDamage_REMOTE, "string partName", "all", Sender::AnyMember, "AIManagerNET", true},
    Entry{Kind::Call, RPC_Sync_AI_Waypoint, "int waypointIndex", "others", Sender::Master, "AIManagerNET", true},
    Entry{Kind::Call, RPC_PartialDamage, "string partName, Vector2 vDamage", "others", Sender::AnyMember, "SyncDamage",
          true},
    Entry{Kind::Call, RPC_UpdateAutoPilot, "float setAirSpeed, float setASL, Vector3 vHead", "others", Sender::Master,
          "SyncAutoPilot", true},
    Entry{Kind::Object, "<item>_AI_network",
          "string team, float skill, string loadout, Vector3 from the sea level, Quaternion, float fuel, int skin, "
          "int side",
          "room", Sender::Master, "AIManagerNET", false},
    Entry{Kind::Stream, "AI unit network object: pose record",
          "Vector3 sector, Vector3 offset, Quaternion rotation, Vector3 velocity", "others", Sender::Master,
          "SyncMovement", false},
    // Component state beside the pose, and the interest groups the streams go to (the stream view's group changes
    // at each record; the call view stays in group 0, so relays reach every client).
    Entry{Kind::Stream, "player network object: animator record",
          "int layer count, then per layer [float weight when streamed], int state hash, float normalised time",
          "the groups of the aircraft's cells", Sender::Owner, "AnimatorSync", false},
    Entry{Kind::Stream, "player network object: part rotation record",
          "per chosen part in tree order: Vector3 local Euler angles, or none for a part that is gone",
          "the groups of the aircraft's cells", Sender::Owner, "TransformRotationSync", false},
    Entry{Kind::Stream, "player and AI network objects: culling", "no values; the record's interest group",
          "1 the whole area, 2..85 its cells on three levels", Sender::Owner,
          "NetworkCullingHandlerPlayer, NetworkCullingHandlerAI", false},
    Entry{Kind::PlayerProperty, "names of the aircraft's chosen on/off objects", "int 1 on, 0 off", "player",
          Sender::SenderItself, "GameObjectONOFFSync", false},
};

// The entry of a kind by name, or nullptr. A name that two kinds of object handle (the player's and the AI's
// "RPC_Destroyed") gives the first; the handler tells them apart.
constexpr const Entry* Find(Kind kind, std::string_view name) {
    for (const Entry& e : kEntries)
        if (e.kind == kind && e.name == name) return &e;
    return nullptr;
}
constexpr const Entry* Find(Kind kind, std::string_view name, std::string_view handler) {
    for (const Entry& e : kEntries)
        if (e.kind == kind && e.name == name && e.handler == handler) return &e;
    return nullptr;
}

}  // namespace sortie::NetworkCatalogue
