#include "game/session/RoomManagerNET.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"

namespace sortie {

using engine::NetClient;
using engine::NetTarget;
using engine::SendMessageOptions;

void RoomManagerNET::OnEnable() {
    if (!listening_) NetClient::Current().AddCallbackTarget(this);
    listening_ = true;
}

void RoomManagerNET::OnDisable() {
    if (listening_) NetClient::Current().RemoveCallbackTarget(this);
    listening_ = false;
}

void RoomManagerNET::Call(const char* method, NetTarget target, engine::NetValue::Array args) {
    if (auto* view = GetComponent<engine::NetworkView>())
        view->Call(method, target, 0, std::move(args));
    else
        engine::Debug::LogError(std::string("RoomManagerNET: no network view for ") + method);
}

void RoomManagerNET::Carrier(const std::string& event, int n, bool) {
    if (NetClient::Current().offlineMode()) {
        BroadcastMessage("remote" + event, n, SendMessageOptions::RequireReceiver);
        return;
    }
    Call(("RPC_" + event).c_str(), NetTarget::All, {n});
}

void RoomManagerNET::PlayAniIdle(int n) {
    if (!NetClient::Current().isConnected()) return;
    Carrier("PlayAniIdle", n, false);
}

void RoomManagerNET::RPC_Carrier(const std::string& event, int n) {
    BroadcastMessage("remote" + event, n, SendMessageOptions::RequireReceiver);
}

void RoomManagerNET::_CollectChildren() {
    if (NetClient::Current().offlineMode()) return;
    Call("RPC_CollectChildren", NetTarget::Others, {});
}

void RoomManagerNET::RPC_CollectChildren(const engine::NetMessageInfo&) {
    BroadcastMessage("REMOTE_CollectChildren");
}

void RoomManagerNET::PlayerEjected() {
    NetClient& net = NetClient::Current();
    if (net.offlineMode() || !net.localPlayer()) return;
    Call("RPC_PlayerEjected", NetTarget::All, {engine::NetPlayerRef{net.localActor()}});
}

void RoomManagerNET::RPC_PlayerEjected(engine::NetPlayer* player) {
    if (player) Chat(player->nickName() + " ejected!");
}

void RoomManagerNET::PlayerCrashedReport() {
    NetClient& net = NetClient::Current();
    if (!net.isConnected()) return;
    Call("RPC_ReportText", NetTarget::All, {net.nickName() + " crashed!"});
}

void RoomManagerNET::RPC_ReportText(std::string text) {
    Chat(text);
}

void RoomManagerNET::UnPauseGame() {
    if (NetClient::Current().offlineMode()) return;
    Call("RPC_UnPauseGame", NetTarget::Others, {});
}

void RoomManagerNET::RPC_UnPauseGame(const engine::NetMessageInfo&) {
    world().SetTimeScale(1.0f);
    engine::AudioListener::SetPause(false);
}

void RoomManagerNET::RPC_SyncWaveNow(float waveTime) {
    BroadcastMessage("remoteSyncWaveNow", waveTime, SendMessageOptions::RequireReceiver);
}

void RoomManagerNET::OnPlayerEnteredRoom(const engine::NetPlayer& player) {
    Chat(player.nickName() + " joined.");
    BroadcastMessage("OnPlayerJoined", player.actorNumber());
}

void RoomManagerNET::OnPlayerLeftRoom(const engine::NetPlayer& player) {
    Chat(player.nickName() + " left.");
    BroadcastMessage("OnPlayerLeft", player.actorNumber());
}

void RoomManagerNET::Chat(const std::string& line) {
    if (chatQuor) chatQuor->SendMessage("AddMessage", line);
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
SORTIE_NET_CALLS(RoomManagerNET) {
    c.Call("RPC_CatapultBlastDoor_Raise", &RoomManagerNET::RPC_CatapultBlastDoor_Raise);
    c.Call("RPC_CatapultBlastDoor_Lower", &RoomManagerNET::RPC_CatapultBlastDoor_Lower);
    c.Call("RPC_CatapultLaunchSoundPlay", &RoomManagerNET::RPC_CatapultLaunchSoundPlay);
    c.Call("RPC_PlayAniIdle", &RoomManagerNET::RPC_PlayAniIdle);
    c.Call("RPC_PlayAniForward", &RoomManagerNET::RPC_PlayAniForward);
    c.Call("RPC_PlayAniStop", &RoomManagerNET::RPC_PlayAniStop);
    c.Call("RPC_PlayAniMax", &RoomManagerNET::RPC_PlayAniMax);
    c.Call("RPC_PlayAniLaunch", &RoomManagerNET::RPC_PlayAniLaunch);
    c.Call("RPC_CollectChildren", &RoomManagerNET::RPC_CollectChildren);
    c.Call("RPC_PlayerEjected", &RoomManagerNET::RPC_PlayerEjected);
    c.Call("RPC_ReportText", &RoomManagerNET::RPC_ReportText);
    c.Call("RPC_UnPauseGame", &RoomManagerNET::RPC_UnPauseGame);
    c.Call("RPC_SyncWaveNow", &RoomManagerNET::RPC_SyncWaveNow);
}
