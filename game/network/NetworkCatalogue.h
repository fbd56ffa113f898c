#pragma once

// The remote calls of the built game, by name, with their arguments, targets, senders and handlers. Senders and
// handler registrations use these names, so the list stays what the game sends. The meaning of each call belongs to
// the component that handles it. A handler that knows who may send its call checks the sender (+checked).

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

}  // namespace sortie::NetworkCatalogue
