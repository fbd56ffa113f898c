#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/net/NetCalls.h"
#include "engine/net/NetTransport.h"
#include "engine/net/NetValue.h"
#include "engine/net/Protocol.h"

namespace sortie::engine {

class GameObject;
class NetClient;
class NetObservable;
class NetworkView;
class RoomServer;

using NetTarget = protocol::Target;
using NetRoomOptions = protocol::RoomOptions;

// A player in the current room, as this client sees it.
class NetPlayer {
public:
    int actorNumber() const { return actor_; }
    const std::string& nickName() const { return nickname_; }
    const std::string& userId() const { return userId_; }  // empty unless the room publishes user ids
    bool isLocal() const;
    bool isMasterClient() const;
    const NetProperties& customProperties() const { return properties_; }
    // Merges keys into this player's properties through the server (every client, this one included, is told).
    // The server takes them from this player itself or from the master; from others only the room's shared keys.
    void SetCustomProperties(const NetProperties& properties) const;

private:
    friend class NetClient;
    NetClient* client_ = nullptr;
    int actor_ = 0;
    std::string nickname_, userId_;
    NetProperties properties_;
};

// A room in the lobby's list.
struct NetRoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool open = true;
    NetProperties customProperties;  // the lobby-listed keys
};

// The room this client is in.
class NetRoom {
public:
    const std::string& name() const { return name_; }
    int maxPlayers() const { return maxPlayers_; }
    bool isOpen() const { return open_; }
    bool isVisible() const { return visible_; }
    int playerCount() const;
    int masterClientId() const { return master_; }
    const NetProperties& customProperties() const { return properties_; }
    const std::vector<std::string>& lobbyProperties() const { return lobbyKeys_; }
    // Only the master's writes reach the room's table, except for keys the room shares with every member.
    void SetCustomProperties(const NetProperties& properties) const;
    // Any member may open the room; only the master closes or hides it.
    void SetOpen(bool open) const;
    void SetVisible(bool visible) const;
    // Master only: lets every member write these keys, of the room's table and of every player's table, from now
    // on (keys that become known after creation; the rest are listed in the creation options).
    void ShareKeys(const std::vector<std::string>& roomKeys, const std::vector<std::string>& playerKeys = {}) const;

private:
    friend class NetClient;
    NetClient* client_ = nullptr;
    std::string name_;
    int maxPlayers_ = 0;
    bool open_ = true, visible_ = true;
    int master_ = 0;
    NetProperties properties_;
    std::vector<std::string> lobbyKeys_;
};

// What the service tells the game. Register with NetClient::AddCallbackTarget; every method is optional.
class NetCallbacks {
public:
    virtual ~NetCallbacks() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(NetDisconnectCause) {}
    virtual void OnConnectionFailed(NetDisconnectCause) {}
    virtual void OnJoinedLobby() {}
    virtual void OnRoomListUpdate(const std::vector<NetRoomInfo>&) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*reason*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*reason*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const NetPlayer&) {}
    virtual void OnPlayerLeftRoom(const NetPlayer&) {}
    virtual void OnMasterClientSwitched(const NetPlayer&) {}
    virtual void OnRoomPropertiesUpdate(const NetProperties& /*changed*/) {}
    virtual void OnPlayerPropertiesUpdate(const NetPlayer&, const NetProperties& /*changed*/) {}
};

// The game's client of the room service, a system of its world: it services the connection inside the world's
// frame (callbacks, remote calls and streams run on the main thread there), creates network objects in its world
// from content names, and streams the views it controls. Outgoing packets leave at the send rate; streams are
// written at the serialisation rate.
//
// Several clients in one process (scripted peers) each live in their own world; whoever steps a world makes it
// current first, so the game's static calls reach the right client (see NetHarness).
class NetClient : public WorldSystem {
public:
    struct Settings {
        std::string appVersion = "1.0";  // only clients of equal versions meet
        std::string nickname;
        std::string userId;
    };
    enum class State { Disconnected, Connecting, Connected, Joining, InRoom, Leaving };

    explicit NetClient(World& world);
    ~NetClient() override;

    // Offline, a stream that the private server would take without a word and pass to no one is not sent.
    static inline bool skipUnheardStreams = true;
    // The server is asked about such a stream with the size its packet would have, counted without encoding it;
    // only a stream someone hears is encoded. Off: every stream is encoded before the server is asked.
    static inline bool sizeUnheardStreams = true;
    // Where a component's NetObservable side lies is learnt once per type (an object's layout is its type's) and
    // the serialisation steps there. Off: each observed component is cast at every serialisation.
    static inline bool keepObservableSides = true;
    // A service with nothing in the inbox leaves it alone, and offline, with nothing waiting to go, the private
    // server's line is not flushed (nothing was sent on it since the last flush). Off: every service moves the
    // inbox and sends (and flushes) at each frame.
    static inline bool skipIdleService = true;
    // The stream record is written into the last one's storage (its entries and value lists keep their room), so a
    // serialisation allocates only when a record outgrows the last. Off: each record is built afresh.
    static inline bool reuseStreamRecord = true;

    static NetClient& Install(World& world);
    // The current world's client (installed on first use).
    static NetClient& Current();

    // Connection.
    void SetTransport(std::unique_ptr<NetTransport> transport) { transport_ = std::move(transport); }
    // False when a connection is open already or no transport is set; otherwise the outcome is a callback.
    bool ConnectUsingSettings(const Settings& settings);
    void Disconnect();
    // Offline: a private server inside this client; counts as connected at once, the local player is master.
    void SetOfflineMode(bool offline);
    bool offlineMode() const { return offline_; }
    State state() const { return state_; }
    bool isConnected() const { return state_ != State::Disconnected && state_ != State::Connecting; }
    bool inRoom() const { return state_ == State::InRoom; }
    bool inLobby() const { return inLobby_; }

    // Lobby.
    bool JoinLobby();
    bool LeaveLobby();
    const std::vector<NetRoomInfo>& roomList() const { return roomList_; }
    int countOfPlayers() const { return playersOnService_; }
    int countOfPlayersInRooms() const { return playersInRooms_; }
    int countOfRooms() const { return static_cast<int>(roomList_.size()); }

    // Rooms.
    bool CreateRoom(const std::string& name, const NetRoomOptions& options = {});
    bool JoinRoom(const std::string& name, const std::string& secret = {});
    bool JoinOrCreateRoom(const std::string& name, const NetRoomOptions& options = {});
    bool LeaveRoom(bool becomeInactive = false);
    const NetRoom* room() const { return inRoom() ? &room_ : nullptr; }

    // Players.
    NetPlayer* localPlayer() { return inRoom() ? FindPlayer(localActor_) : nullptr; }
    NetPlayer* FindPlayer(int actor);
    std::vector<NetPlayer*> players();  // by actor number
    NetPlayer* masterClient() { return inRoom() ? FindPlayer(room_.master_) : nullptr; }
    bool isMasterClient() const { return inRoom() && room_.master_ == localActor_; }
    int localActor() const { return localActor_; }
    const std::string& nickName() const { return settings_.nickname; }
    void SetNickName(const std::string& nickname);

    // Network objects, from a content name. nullptr (with a log line) when not in a room, when the prefab cannot
    // be loaded, or for a room object when this client is not master.
    GameObject* Instantiate(const std::string& prefab, const Vector3& position, const Quaternion& rotation,
                            int group = 0, NetValue::Array data = {});
    GameObject* InstantiateRoomObject(const std::string& prefab, const Vector3& position, const Quaternion& rotation,
                                      int group = 0, NetValue::Array data = {});
    // Removes a network object on every client; only its controller (owner, or master for room objects and
    // any object) may.
    bool Destroy(GameObject* object);
    bool Destroy(NetworkView* view);
    NetworkView* FindView(int viewId) const;
    // Where network objects come from; by default the world's content (Resources::Load).
    void SetPrefabSource(std::function<GameObject*(const std::string&)> source) { prefabs_ = std::move(source); }

    // Calls and groups.
    void Call(NetworkView& view, std::string_view method, NetTarget target, int targetActor, NetValue::Array args);
    void SetInterestGroups(const std::vector<int>& remove, const std::vector<int>& add);
    bool InGroup(int group) const { return group == 0 || groups_.count(group) > 0; }

    // Rates and time.
    int sendRate = 10;                  // packets per s
    int serializationRate = 5;          // stream records per s
    double serverTime() const;          // s, the same on every client within a round trip
    int ping() const { return ping_; }  // ms, last round trip
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    double localTime() const { return clock_(); }

    // Callbacks.
    void AddCallbackTarget(NetCallbacks* target);
    void RemoveCallbackTarget(NetCallbacks* target);

    // Handles what arrived, streams the views due, and sends what waits (at the send rate).
    void Service();
    // Sends everything that waits now.
    void SendOutgoingCommands();
    void BeforeLateUpdate(float) override { Service(); }

    World& world() const { return world_; }

private:
    friend class NetworkView;
    friend class NetPlayer;
    friend class NetRoom;
    struct Spawned {
        Ref<GameObject> object;
        int viewId;
        int viewCount;
    };

    void Queue(const protocol::ClientMessage& message);
    void OnPacket(const protocol::Bytes& packet);
    void Dispatch(protocol::ServerMessage& message);
    template <class F>
    void Notify(F&& f);
    void Handle(protocol::Welcome& m);
    void Handle(protocol::LobbyJoined& m);
    void Handle(protocol::RoomList& m);
    void Handle(protocol::RoomJoined& m);
    void Handle(protocol::JoinFailed& m);
    void Handle(protocol::RoomLeft& m);
    void Handle(protocol::PlayerEntered& m);
    void Handle(protocol::PlayerLeft& m);
    void Handle(protocol::MasterSwitched& m);
    void Handle(protocol::PropertiesChanged& m);
    void Handle(protocol::NicknameChanged& m);
    void Handle(protocol::RoomFlagsChanged& m);
    void Handle(protocol::ObjectCreated& m);
    void Handle(protocol::ObjectDestroyed& m);
    void Handle(protocol::CallDelivered& m);
    void Handle(protocol::StreamDelivered& m);
    void Handle(protocol::Pong& m);

    bool RequireRoom(const char* what) const;
    // Logs a refused packet from the server, once per kind of fault and connection.
    void Refused(std::string_view what, const std::string& detail);
    bool StartJoin(const protocol::ClientMessage& message, const char* what);
    GameObject* Spawn(const protocol::ObjectRecord& record, bool logFailure);
    GameObject* CreateLocal(const std::string& prefab, const Vector3& position, const Quaternion& rotation, int group,
                            NetValue::Array data, bool roomObject);
    int AllocateViewIds(int owner, int count) const;
    void RegisterView(NetworkView* view);
    void ForgetView(NetworkView* view);
    void ClearRoom();
    void Serialize();
    // dynamic_cast<NetObservable*>(c), from the type's side learnt when one of its components was first cast.
    NetObservable* ObservableOf(Component* c);
    void ConnectionLost(NetDisconnectCause cause);
    // A line that failed after it was opened (the transport's report, handled at the next service).
    void HandleLostLine();
    bool Controls(const NetworkView& view) const;
    NetPlayer MakePlayer(const protocol::PlayerRecord& record);

    World& world_;
    Settings settings_;
    std::unique_ptr<NetTransport> transport_;
    std::unique_ptr<RoomServer> offlineServer_;
    std::unique_ptr<NetTransport> onlineTransport_;  // kept aside while offline
    const NetTransport* offlineLine_ = nullptr;      // the line to offlineServer_, while it is transport_
    bool offline_ = false;
    State state_ = State::Disconnected;
    bool inLobby_ = false;
    bool creating_ = false;

    std::set<std::string, std::less<>> faults_;  // kinds of refused packet logged since connecting
    std::vector<protocol::Bytes> inbox_;
    std::vector<protocol::Bytes> outbox_;
    std::deque<std::function<void()>> localEvents_;  // callbacks of local actions, run at the next service
    std::vector<NetCallbacks*> callbacks_;

    std::vector<NetRoomInfo> roomList_;
    int playersOnService_ = 0, playersInRooms_ = 0;
    NetRoom room_;
    std::map<int, NetPlayer> players_;
    int localActor_ = 0;
    std::set<int> groups_;

    std::map<int, NetworkView*> views_;
    std::vector<Component*> observed_;                          // a view's observed components, kept for its storage
    protocol::ClientMessage streamRecord_{protocol::Stream{}};  // the last stream record, kept for its storage
    struct ObservableSide {
        const std::type_info* type;
        bool observable;
        std::ptrdiff_t offset;  // from the component to its NetObservable side
    };
    std::vector<ObservableSide> observableSides_;
    std::map<int, Spawned> spawned_;  // by first view id
    std::function<GameObject*(const std::string&)> prefabs_;

    std::function<double()> clock_;
    double serverOffset_ = 0.0;
    struct OffsetSample {
        double rtt, offset;
    };
    static constexpr std::size_t kOffsetSamples = 8;  // the last 8 s of pings
    std::deque<OffsetSample> offsetSamples_;
    double helloSentAt_ = 0.0;
    int ping_ = 0;
    double nextSend_ = 0.0, nextSerialize_ = 0.0, nextPing_ = 0.0;
    bool servicing_ = false;
    NetDisconnectCause lostCause_ = NetDisconnectCause::None;
};

}  // namespace sortie::engine
