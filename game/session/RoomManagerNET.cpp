/*
 * Turns local events into remote calls and arriving calls into broadcasts or chat lines. Outgoing
 * methods end in Call, which sends through the network view on this object, while the RPC_
 * handlers act on what arrives. Offline, carrier events skip the network and are broadcast
 * directly under the same "remote" names. Notices that affect the whole room are checked against
 * their sender before they take effect, so sending one does not guarantee that it is obeyed.
 */
#include "game/session/RoomManagerNET.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "game/network/ChatQuor.h"
#include "game/network/NetworkCatalogue.h"

namespace sortie {

using engine::NetClient;
using engine::NetTarget;
using engine::SendMessageOptions;

void RoomManagerNET::OnEnable() {
    // The flag pairs registration with removal: a second enable does not add this object twice,
    // and a disable removes only what was added.
    if (!listening_) NetClient::Current().AddCallbackTarget(this);
    listening_ = true;
}

void RoomManagerNET::OnDisable() {
    if (listening_) NetClient::Current().RemoveCallbackTarget(this);
    listening_ = false;
}

// The view is looked up again on each call. Without one the event is logged and lost; nothing is
// queued or retried.
void RoomManagerNET::Call(const char* method, NetTarget target, engine::NetValue::Array args) {
    if (auto* view = GetComponent<engine::NetworkView>())
        view->Call(method, target, 0, std::move(args));
    else
        engine::Debug::LogError(std::string("RoomManagerNET: no network view for ") + method);
}

// One event string yields both names: "PlayAniStop" becomes the message "remotePlayAniStop"
// offline and the call "RPC_PlayAniStop" online.
void RoomManagerNET::Carrier(const std::string& event, int n, bool) {
    if (NetClient::Current().offlineMode()) {
        BroadcastMessage("remote" + event, n, SendMessageOptions::RequireReceiver);
        return;
    }
    // Target All covers this client too, so its own tree is reached through RPC_Carrier and a
    // local broadcast here would play the event twice. The temporary string lives only until the
    // end of this statement, so Call must not keep the pointer.
    Call(("RPC_" + event).c_str(), NetTarget::All, {n});
}

void RoomManagerNET::PlayAniIdle(int n) {
    // Unlike the other carrier events, this one is dropped while the client is not connected,
    // before Carrier gets to test for offline mode.
    if (!NetClient::Current().isConnected()) return;
    Carrier("PlayAniIdle", n, false);
}

// Builds the same message as the offline branch of Carrier, so a receiver needs just one "remote"
// handler for both modes.
void RoomManagerNET::RPC_Carrier(const std::string& event, int n) {
    BroadcastMessage("remote" + event, n, SendMessageOptions::RequireReceiver);
}

// The master is not checked on this side: a call from another client is still sent, and the
// receivers drop it in FromMaster. Others leaves out the caller, whose own tree gets no
// REMOTE_CollectChildren from here.
void RoomManagerNET::_CollectChildren() {
    if (NetClient::Current().offlineMode()) return;
    Call(NetworkCatalogue::RPC_CollectChildren, NetTarget::Others, {});
}

// A call without a sender counts as not coming from the master. The role is read when the call is
// handled, not when it was sent.
bool RoomManagerNET::FromMaster(const char* call, const engine::NetMessageInfo& info) {
    if (info.sender && info.sender->isMasterClient()) return true;
    engine::Debug::LogWarning(std::string(call) + " dropped: the sender is not the master client");
    return false;
}

void RoomManagerNET::RPC_CollectChildren(const engine::NetMessageInfo& info) {
    // Only the master creates the placed ground units whose children the others collect.
    if (!FromMaster(NetworkCatalogue::RPC_CollectChildren, info)) return;
    BroadcastMessage("REMOTE_CollectChildren");
}

void RoomManagerNET::PlayerEjected() {
    NetClient& net = NetClient::Current();
    // The local player must exist because the notice carries its actor number.
    if (net.offlineMode() || !net.localPlayer()) return;
    Call(NetworkCatalogue::RPC_PlayerEjected, NetTarget::All, {engine::NetPlayerRef{net.localActor()}});
}

void RoomManagerNET::RPC_PlayerEjected(engine::NetPlayer* player, const engine::NetMessageInfo& info) {
    if (!player) return;  // gone before the notice arrived
    // The named player must be the sender: actor 3 reporting actor 5 is dropped, and so is a
    // notice without a sender.
    if (!info.sender || info.sender->actorNumber() != player->actorNumber()) {
        engine::Debug::LogWarning("RPC_PlayerEjected dropped: a player reports only its own ejection");
        return;
    }
    Chat(player->nickName() + " ejected!");
}

void RoomManagerNET::PlayerCrashedReport() {
    NetClient& net = NetClient::Current();
    if (!net.isConnected()) return;
    // RPC_ReportText rebuilds this exact string to check it, so the " crashed!" wording must be
    // changed in both places or every report is dropped.
    Call(NetworkCatalogue::RPC_ReportText, NetTarget::All, {net.nickName() + " crashed!"});
}

void RoomManagerNET::RPC_ReportText(std::string text, const engine::NetMessageInfo& info) {
    // The whole text is compared, not just its ending: from a sender named Viper only "Viper
    // crashed!" reaches the chat.
    if (!info.sender || text != info.sender->nickName() + " crashed!") {
        engine::Debug::LogWarning("RPC_ReportText dropped: a player reports only its own crash");
        return;
    }
    Chat(text);
}

void RoomManagerNET::UnPauseGame() {
    if (NetClient::Current().offlineMode()) return;
    // The caller's own time scale and audio are not touched here, since Others skips it.
    Call(NetworkCatalogue::RPC_UnPauseGame, NetTarget::Others, {});
}

void RoomManagerNET::RPC_UnPauseGame(const engine::NetMessageInfo& info) {
    if (!FromMaster(NetworkCatalogue::RPC_UnPauseGame, info)) return;
    // Time scale and audio pause are separate states, so both are reset; restoring one alone would
    // leave the game running silent or standing still with sound.
    world().SetTimeScale(1.0f);
    engine::AudioListener::SetPause(false);
}

// This class only receives the wave time and hands it down the tree unchanged.
void RoomManagerNET::RPC_SyncWaveNow(float waveTime) {
    BroadcastMessage("remoteSyncWaveNow", waveTime, SendMessageOptions::RequireReceiver);
}

void RoomManagerNET::OnPlayerEnteredRoom(const engine::NetPlayer& player) {
    Chat(player.nickName() + " joined.");
    // The player itself, valid while the notice is delivered.
    BroadcastMessage("OnPlayerJoined", engine::Value::Record(&player));
}

void RoomManagerNET::OnPlayerLeftRoom(const engine::NetPlayer& player) {
    Chat(player.nickName() + " left.");
    // As with a join, the record points at the caller's player object, so a receiver copies what
    // it needs before returning.
    BroadcastMessage("OnPlayerLeft", engine::Value::Record(&player));
}

// With no chat assigned the line is dropped silently; the broadcasts around it do not depend on
// it.
void RoomManagerNET::Chat(const std::string& line) {
    if (chatQuor) chatQuor->AddMessage(line);
}

}  // namespace sortie

using sortie::RoomManagerNET;
SORTIE_REGISTER(RoomManagerNET) {
    c.Field("chatQuor", &RoomManagerNET::chatQuor);
    c.Method("CatapultBlastDoor_Raise", &RoomManagerNET::CatapultBlastDoor_Raise);
    c.Method("CatapultBlastDoor_Lower", &RoomManagerNET::CatapultBlastDoor_Lower);
    c.Method("CatapultLaunchSoundPlay", &RoomManagerNET::CatapultLaunchSoundPlay);
    c.Method("PlayAniIdle", &RoomManagerNET::PlayAniIdle);
    c.Method("PlayAniForward", &RoomManagerNET::PlayAniForward);
    c.Method("PlayAniStop", &RoomManagerNET::PlayAniStop);
    c.Method("PlayAniMax", &RoomManagerNET::PlayAniMax);
    c.Method("PlayAniLaunch", &RoomManagerNET::PlayAniLaunch);
    c.Method("_CollectChildren", &RoomManagerNET::_CollectChildren);
    c.Method("PlayerEjected", &RoomManagerNET::PlayerEjected);
    c.Method("PlayerCrashedReport", &RoomManagerNET::PlayerCrashedReport);
    c.Method("UnPauseGame", &RoomManagerNET::UnPauseGame);
}
// Carrier composes its call names at run time, so the eight carrier strings below must stay equal
// to "RPC_" plus the event names used in the header. The compiler does not notice a mismatch.
SORTIE_NET_CALLS(RoomManagerNET) {
    c.Call("RPC_CatapultBlastDoor_Raise", &RoomManagerNET::RPC_CatapultBlastDoor_Raise);
    c.Call("RPC_CatapultBlastDoor_Lower", &RoomManagerNET::RPC_CatapultBlastDoor_Lower);
    c.Call("RPC_CatapultLaunchSoundPlay", &RoomManagerNET::RPC_CatapultLaunchSoundPlay);
    c.Call("RPC_PlayAniIdle", &RoomManagerNET::RPC_PlayAniIdle);
    c.Call("RPC_PlayAniForward", &RoomManagerNET::RPC_PlayAniForward);
    c.Call("RPC_PlayAniStop", &RoomManagerNET::RPC_PlayAniStop);
    c.Call("RPC_PlayAniMax", &RoomManagerNET::RPC_PlayAniMax);
    c.Call("RPC_PlayAniLaunch", &RoomManagerNET::RPC_PlayAniLaunch);
    namespace N = sortie::NetworkCatalogue;
    c.Call(N::RPC_CollectChildren, &RoomManagerNET::RPC_CollectChildren);
    c.Call(N::RPC_PlayerEjected, &RoomManagerNET::RPC_PlayerEjected);
    c.Call(N::RPC_ReportText, &RoomManagerNET::RPC_ReportText);
    c.Call(N::RPC_UnPauseGame, &RoomManagerNET::RPC_UnPauseGame);
    c.Call("RPC_SyncWaveNow", &RoomManagerNET::RPC_SyncWaveNow);
}
