#pragma once

// The room-level relay on the "FlightEnvironment" object: local carrier, crew and ground-unit events become remote
// calls, and arriving calls are broadcast down the relay's tree; joins, leaves, ejections and crashes go to chat.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/net/NetCalls.h"
#include "engine/net/NetClient.h"

namespace sortie {

class ChatQuor;

class RoomManagerNET : public engine::Component, public engine::NetCallbacks {
public:
    engine::Ref<ChatQuor> chatQuor;  // where the room's notices go

    void OnEnable() override;
    void OnDisable() override;

    void CatapultBlastDoor_Raise(int n) { Carrier("CatapultBlastDoor_Raise", n, true); }
    void CatapultBlastDoor_Lower(int n) { Carrier("CatapultBlastDoor_Lower", n, false); }
    void CatapultLaunchSoundPlay(int n) { Carrier("CatapultLaunchSoundPlay", n, false); }
    void PlayAniIdle(int n);
    void PlayAniForward(int n) { Carrier("PlayAniForward", n, false); }
    void PlayAniStop(int n) { Carrier("PlayAniStop", n, false); }
    void PlayAniMax(int n) { Carrier("PlayAniMax", n, false); }
    void PlayAniLaunch(int n) { Carrier("PlayAniLaunch", n, false); }
    void _CollectChildren();
    void PlayerEjected();
    void PlayerCrashedReport();
    void UnPauseGame();

    // Remote-call handlers. Those whose sender is known check it: the master alone tells the room to collect
    // children or to go on, and a player speaks only for itself.
    void RPC_Carrier(const std::string& event, int n);
    void RPC_CatapultBlastDoor_Raise(int n) { RPC_Carrier("CatapultBlastDoor_Raise", n); }
    void RPC_CatapultBlastDoor_Lower(int n) { RPC_Carrier("CatapultBlastDoor_Lower", n); }
    void RPC_CatapultLaunchSoundPlay(int n) { RPC_Carrier("CatapultLaunchSoundPlay", n); }
    void RPC_PlayAniIdle(int n) { RPC_Carrier("PlayAniIdle", n); }
    void RPC_PlayAniForward(int n) { RPC_Carrier("PlayAniForward", n); }
    void RPC_PlayAniStop(int n) { RPC_Carrier("PlayAniStop", n); }
    void RPC_PlayAniMax(int n) { RPC_Carrier("PlayAniMax", n); }
    void RPC_PlayAniLaunch(int n) { RPC_Carrier("PlayAniLaunch", n); }
    void RPC_CollectChildren(const engine::NetMessageInfo&);
    void RPC_PlayerEjected(engine::NetPlayer* player, const engine::NetMessageInfo& info);
    void RPC_ReportText(std::string text, const engine::NetMessageInfo& info);
    void RPC_UnPauseGame(const engine::NetMessageInfo&);
    void RPC_SyncWaveNow(float waveTime);

    void OnPlayerEnteredRoom(const engine::NetPlayer& player) override;
    void OnPlayerLeftRoom(const engine::NetPlayer& player) override;

private:
    void Carrier(const std::string& event, int n, bool);
    void Chat(const std::string& line);
    void Call(const char* method, engine::NetTarget target, engine::NetValue::Array args);
    // False, with a warning naming the call, unless the master sent it.
    static bool FromMaster(const char* call, const engine::NetMessageInfo& info);
    bool listening_ = false;
};

}  // namespace sortie
