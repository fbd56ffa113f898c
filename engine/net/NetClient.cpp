/*
 * Runs the client's side of a networked room. After the greeting, requests are encoded into an
 * outbox and the transport's packets gather in an inbox; Service polls, runs delayed events, hands
 * each decoded packet to its Handle overload, then writes streams and sends. state_ decides which
 * requests and answers count, going from Connecting through Connected and Joining to InRoom, and
 * by Leaving back to Connected. views_ finds a networked view by id, while spawned_ holds the
 * objects created from records, and ClearRoom drops what belongs to the room. Objects created or
 * destroyed here change at once, but custom properties change only when the server reports them.
 */
#include "engine/net/NetClient.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RoomServer.h"

namespace sortie::engine {

using namespace protocol;

namespace {
// Each answered ping also adds a clock sample, so this sets how fast serverTime follows a change
// in the offset.
constexpr double kPingInterval = 1.0;  // s
}  // namespace

const char* NetDisconnectCauseName(NetDisconnectCause cause) {
    switch (cause) {
        case NetDisconnectCause::None:
            return "None";
        case NetDisconnectCause::ClientLogic:
            return "ClientLogic";
        case NetDisconnectCause::ServerUnreachable:
            return "ServerUnreachable";
        case NetDisconnectCause::ServerClosed:
            return "ServerClosed";
    }
    return "Unknown";
}

// ---------------------------------------------------------------- players and room

bool NetPlayer::isLocal() const {
    return client_ && client_->localActor() == actor_;
}
bool NetPlayer::isMasterClient() const {
    return client_ && client_->room() && client_->room()->masterClientId() == actor_;
}

// Only sends the request. properties_ changes when PropertiesChanged comes back, so a read
// straight after this call still gives the old values.
void NetPlayer::SetCustomProperties(const NetProperties& properties) const {
    if (client_ && client_->RequireRoom("player properties")) client_->Queue(SetProperties{actor_, properties});
}

int NetRoom::playerCount() const {
    return client_ ? static_cast<int>(client_->players_.size()) : 0;
}

// Actor 0 stands for the room itself, which is how Handle(PropertiesChanged) tells room properties
// from a player's.
void NetRoom::SetCustomProperties(const NetProperties& properties) const {
    if (client_ && client_->RequireRoom("room properties")) client_->Queue(SetProperties{0, properties});
}

// The message carries both flags, and -1 fills the place of the one this call does not set.
// SetVisible does the same the other way round.
void NetRoom::SetOpen(bool open) const {
    if (client_ && client_->RequireRoom("room open flag"))
        client_->Queue(SetRoomFlags{static_cast<std::int8_t>(open ? 1 : 0), -1});
}

void NetRoom::SetVisible(bool visible) const {
    if (client_ && client_->RequireRoom("room visible flag"))
        client_->Queue(SetRoomFlags{-1, static_cast<std::int8_t>(visible ? 1 : 0)});
}

void NetRoom::ShareKeys(const std::vector<std::string>& roomKeys, const std::vector<std::string>& playerKeys) const {
    if (client_ && client_->RequireRoom("shared keys")) client_->Queue(protocol::ShareKeys{roomKeys, playerKeys});
}

// ---------------------------------------------------------------- client

NetClient::NetClient(World& world) : world_(world) {
    // ClearRoom replaces room_ with a fresh value and has to set this pointer again.
    room_.client_ = this;
    clock_ = [this] { return world_.unscaledTime(); };
    prefabs_ = [this](const std::string& name) -> GameObject* {
        ContentLibrary* content = world_.GetSystem<ContentLibrary>();
        if (!content) {
            Debug::LogError("network object '" + name + "': the world has no content");
            return nullptr;
        }
        return content->Load(name);
    };
}

// Registered views point back at this client, so the pointers are cleared before it goes.
NetClient::~NetClient() {
    for (auto& [id, view] : views_)
        view->client_ = nullptr;
    if (transport_) transport_->Close();
}

NetClient& NetClient::Install(World& world) {
    if (NetClient* c = world.GetSystem<NetClient>()) return *c;
    return world.AddSystem<NetClient>(world);
}

NetClient& NetClient::Current() {
    return Install(*World::Current());
}

void NetClient::AddCallbackTarget(NetCallbacks* target) {
    if (std::find(callbacks_.begin(), callbacks_.end(), target) == callbacks_.end()) callbacks_.push_back(target);
}

void NetClient::RemoveCallbackTarget(NetCallbacks* target) {
    std::erase(callbacks_, target);
}

template <class F>
void NetClient::Notify(F&& f) {
    // A target may remove itself (or others) while being told.
    auto targets = callbacks_;
    // The loop runs over the copy, and the search in the live list skips a target that an earlier
    // one removed. A target added meanwhile is not in the copy and hears only the next event.
    for (NetCallbacks* t : targets)
        if (std::find(callbacks_.begin(), callbacks_.end(), t) != callbacks_.end()) f(*t);
}

bool NetClient::RequireRoom(const char* what) const {
    if (inRoom()) return true;
    Debug::LogError(std::string("network: ") + what + " needs a room");
    return false;
}

// Logs one warning per kind of fault and connection. The key is what alone, so a second malformed
// packet with another detail stays silent until ConnectUsingSettings clears faults_.
void NetClient::Refused(std::string_view what, const std::string& detail) {
    if (!faults_.emplace(what).second) return;
    Debug::LogWarning("network: dropped " + std::string(what) + " from the server: " + detail +
                      "; repeats are not logged");
}

// ---------------------------------------------------------------- connection

bool NetClient::ConnectUsingSettings(const Settings& settings) {
    // False means that the attempt never began: the client is not disconnected, or there is no
    // transport. Once begun, the outcome comes through callbacks, even when the line cannot be
    // opened.
    if (state_ != State::Disconnected) return false;
    settings_ = settings;
    if (!transport_) {
        Debug::LogError("network: no transport to connect with");
        return false;
    }
    state_ = State::Connecting;
    faults_.clear();
    lostCause_ = NetDisconnectCause::None;
    // Set before Open, so a loss during opening is noted too. Only the first cause is kept, and
    // nothing is torn down here: HandleLostLine acts on it at a fixed point in Service.
    transport_->SetOnLost([this](NetDisconnectCause cause) {
        if (lostCause_ == NetDisconnectCause::None) lostCause_ = cause;
    });
    bool opened = transport_->Open([this](const Bytes& packet) { OnPacket(packet); });
    if (!opened) {
        state_ = State::Disconnected;
        // Delayed to the next Service, so the callbacks do not run inside the caller's own call.
        localEvents_.push_back([this] {
            Notify([](NetCallbacks& t) { t.OnConnectionFailed(NetDisconnectCause::ServerUnreachable); });
            Notify([](NetCallbacks& t) { t.OnDisconnected(NetDisconnectCause::ServerUnreachable); });
        });
        return true;
    }
    // The greeting goes straight to the transport, past the outbox and its send rate. Its time is
    // noted below because Handle(Welcome) measures the round trip from it.
    transport_->Send(Encode(ClientMessage(Hello{settings_.appVersion, settings_.nickname, settings_.userId})));
    const double now = localTime();
    helloSentAt_ = now;
    nextSend_ = nextSerialize_ = now;
    nextPing_ = now + kPingInterval;
    return true;
}

// Sends what is still queued before closing, since the outbox would otherwise be lost with the
// line. The room is cleared at once, but the callbacks wait for the next Service; whether a room
// was left is read before ClearRoom and the state change.
void NetClient::Disconnect() {
    if (state_ == State::Disconnected) return;
    SendOutgoingCommands();
    bool wasInRoom = inRoom();
    if (transport_) transport_->Close();
    inbox_.clear();
    ClearRoom();
    state_ = State::Disconnected;
    inLobby_ = false;
    localEvents_.push_back([this, wasInRoom] {
        if (wasInRoom) Notify([](NetCallbacks& t) { t.OnLeftRoom(); });
        Notify([](NetCallbacks& t) { t.OnDisconnected(NetDisconnectCause::ClientLogic); });
    });
}

void NetClient::SetOfflineMode(bool offline) {
    if (offline == offline_) return;
    if (state_ != State::Disconnected) Disconnect();
    if (offline) {
        // The online transport is only put aside, already closed by Disconnect if it was in use,
        // and comes back when offline mode ends.
        onlineTransport_ = std::move(transport_);
        // The private server runs on the client's own clock.
        offlineServer_ = std::make_unique<RoomServer>([this] { return localTime(); });
        transport_ = std::make_unique<InProcessTransport>(offlineServer_.get());
        offlineLine_ = transport_.get();
        offline_ = true;
        // A copy, because ConnectUsingSettings takes a reference and assigns it to settings_
        // itself.
        Settings s = settings_;
        ConnectUsingSettings(s);
        state_ = State::Connected;  // counts as connected at once; the greeting's answer follows
    } else {
        // The in-process transport points at the private server, so it has to go first. The client
        // is left disconnected; going online again takes a new ConnectUsingSettings.
        transport_.reset();
        offlineLine_ = nullptr;
        offlineServer_.reset();
        transport_ = std::move(onlineTransport_);
        offline_ = false;
    }
}

// Unlike Disconnect, this throws the outbox away, as the line can no longer carry it, and tells
// the targets directly because Service is already running it. The state is settled before the
// first callback, so a target sees a disconnected client and may start a new attempt.
void NetClient::ConnectionLost(NetDisconnectCause cause) {
    bool wasInRoom = inRoom();
    const bool connecting = state_ == State::Connecting;
    if (transport_) transport_->Close();
    inbox_.clear();
    outbox_.clear();
    ClearRoom();
    state_ = State::Disconnected;
    inLobby_ = false;
    Debug::LogWarning(std::string("network: the connection to the room server is lost (") +
                      NetDisconnectCauseName(cause) + ")");
    if (connecting) Notify([cause](NetCallbacks& t) { t.OnConnectionFailed(cause); });
    if (wasInRoom) Notify([](NetCallbacks& t) { t.OnLeftRoom(); });
    Notify([cause](NetCallbacks& t) { t.OnDisconnected(cause); });
}

// The cause is taken and reset before anything else, so one loss is reported once. A loss noted
// after the client has disconnected on its own is dropped.
void NetClient::HandleLostLine() {
    const NetDisconnectCause cause = lostCause_;
    lostCause_ = NetDisconnectCause::None;
    if (cause == NetDisconnectCause::None || state_ == State::Disconnected) return;
    ConnectionLost(cause);
}

// ---------------------------------------------------------------- lobby and rooms

bool NetClient::JoinLobby() {
    if (!isConnected() || inRoom()) return false;
    Queue(protocol::JoinLobby{});
    return true;
}

// Takes effect here at once, while joining sets inLobby_ only when the server's LobbyJoined
// arrives.
bool NetClient::LeaveLobby() {
    if (!inLobby_) return false;
    inLobby_ = false;
    Queue(protocol::LeaveLobby{});
    return true;
}

// Needs exactly Connected, so a second join cannot start while one is pending or a leave is
// unanswered. The state becomes Joining before the request is queued, because Handle(RoomJoined)
// ignores an answer in any other state.
bool NetClient::StartJoin(const ClientMessage& message, const char* what) {
    if (state_ != State::Connected) {
        Debug::LogError(std::string("network: cannot ") + what + " now (not connected, or in or entering a room)");
        return false;
    }
    state_ = State::Joining;
    inLobby_ = false;
    Queue(message);
    return true;
}

bool NetClient::CreateRoom(const std::string& name, const NetRoomOptions& options) {
    // Chooses between the create and join failure callbacks when the server's room answer turns
    // out to be unusable.
    creating_ = true;
    return StartJoin(protocol::CreateRoom{name, options}, "create a room");
}

bool NetClient::JoinRoom(const std::string& name, const std::string& secret) {
    creating_ = false;
    return StartJoin(protocol::JoinRoom{name, secret, false, {}}, "join a room");
}

bool NetClient::JoinOrCreateRoom(const std::string& name, const NetRoomOptions& options) {
    // The true below asks for the room to be created if needed, yet a failure seen by this client
    // still counts as a failed join. The secret in the options serves for joining as well.
    creating_ = false;
    return StartJoin(protocol::JoinRoom{name, options.secret, true, options}, "join a room");
}

// The room's contents go at once, but OnLeftRoom waits for the server's RoomLeft. Until then the
// state is Leaving, and no new join can start.
bool NetClient::LeaveRoom(bool becomeInactive) {
    if (!inRoom()) return false;
    state_ = State::Leaving;
    Queue(protocol::LeaveRoom{becomeInactive});
    ClearRoom();
    return true;
}

// The result points into players_, so it must not be kept after the player leaves or the room is
// cleared.
NetPlayer* NetClient::FindPlayer(int actor) {
    auto it = players_.find(actor);
    return it == players_.end() ? nullptr : &it->second;
}

std::vector<NetPlayer*> NetClient::players() {
    std::vector<NetPlayer*> out;
    for (auto& [actor, p] : players_)
        out.push_back(&p);
    return out;
}

// The local name changes without waiting for the server. While disconnected it is only stored, and
// the next greeting carries it.
void NetClient::SetNickName(const std::string& nickname) {
    settings_.nickname = nickname;
    if (NetPlayer* me = localPlayer()) me->nickname_ = nickname;
    if (isConnected()) Queue(protocol::SetNickname{nickname});
}

NetPlayer NetClient::MakePlayer(const PlayerRecord& record) {
    NetPlayer p;
    p.client_ = this;
    p.actor_ = record.actor;
    p.nickname_ = record.nickname;
    p.userId_ = record.userId;
    p.properties_ = record.properties;
    return p;
}

// Puts the client back to having no room, without touching state_ or telling the targets; the
// callers do both. It also runs before a joined room is filled in, so nothing of an earlier room
// mixes with the new one.
void NetClient::ClearRoom() {
    // Leaving a room takes its network objects with it.
    for (auto& [id, s] : spawned_)
        if (GameObject* go = s.object.get()) world_.Destroy(go);
    spawned_.clear();
    for (auto it = views_.begin(); it != views_.end();) {
        // Scene views stay registered: they belong to the scene, not the room.
        if (it->second->prefab_.empty() && it->second->viewID > 0) {
            ++it;
            continue;
        }
        // The view loses its client before its entry goes, so it does not keep a link to a client
        // that no longer lists it.
        it->second->client_ = nullptr;
        it = views_.erase(it);
    }
    players_.clear();
    groups_.clear();
    localActor_ = 0;
    room_ = NetRoom();
    room_.client_ = this;
}

// ---------------------------------------------------------------- objects

int NetClient::AllocateViewIds(int owner, int count) const {
    if (owner < 0 || owner > kMaxActor) return 0;  // the server's actor numbers are checked on joining
    // Each owner has its own block of ids, so clients can number objects without asking each
    // other. If a block held 1000 ids, owner 2 would have 2001 to 2999, and owner 0, used for room
    // objects, 1 to 999.
    const int first = owner * kViewIdsPerActor + 1;
    const int last = owner * kViewIdsPerActor + kViewIdsPerActor - 1;
    // Looks for the lowest run of count free ids, since one object's views are numbered in
    // sequence. With a last id of 2999 and a count of 3, the final start tried is 2997. The result
    // 0 means that no run is free.
    for (int id = first; id + count - 1 <= last; ++id) {
        bool free = true;
        for (int k = 0; k < count && free; ++k)
            free = views_.count(id + k) == 0;
        if (free) return id;
    }
    return 0;
}

// Outside a room everything is under local control. Inside, owner 0 means the room, whose views
// follow whoever is master at the moment.
bool NetClient::Controls(const NetworkView& view) const {
    if (!inRoom()) return true;
    return view.owner_ == 0 ? isMasterClient() : view.owner_ == localActor_;
}

// Builds an object from a record, the same way for one created here and for one received, so that
// both sides give the same ids to the same views.
GameObject* NetClient::Spawn(const ObjectRecord& record, bool logFailure) {
    GameObject* prefab = prefabs_ ? prefabs_(record.prefab) : nullptr;
    if (!prefab) {
        if (logFailure) Debug::LogError("network object '" + record.prefab + "' cannot be created: no such prefab");
        return nullptr;
    }
    GameObject* copy = world_.CloneAsset(prefab);
    auto views = copy->GetComponentsInChildren<NetworkView>(true);
    // Ids are given out by position in this list, so a prefab with another number of views would
    // pair up wrong ones. The half-made copy is removed again.
    if (static_cast<int>(views.size()) != record.viewCount) {
        Debug::LogError("network object '" + record.prefab + "' has " + std::to_string(views.size()) + " views where " +
                        std::to_string(record.viewCount) + " are expected; not created");
        world_.DestroyImmediate(copy);
        return nullptr;
    }
    // The views know their ids, owner and creation data before anything on the object wakes.
    for (int i = 0; i < record.viewCount; ++i) {
        // The i-th view gets the first id plus i: with viewId 2001 and three views, they become
        // 2001, 2002 and 2003.
        NetworkView* v = views[i];
        v->viewID = record.viewId + i;
        v->owner_ = record.owner;
        v->creator_ = record.creator;
        v->prefab_ = record.prefab;
        v->data_ = record.data;
        v->group = record.group;
        RegisterView(v);
    }
    // The pose and the spawned_ entry are in place before Adopt hands the copy to the world, so
    // code that wakes there finds both.
    copy->transform()->SetPositionAndRotation(record.position, record.rotation);
    spawned_[record.viewId] = Spawned{Ref<GameObject>(copy), record.viewId, record.viewCount};
    world_.Adopt(copy);
    return copy;
}

GameObject* NetClient::CreateLocal(const std::string& prefab, const Vector3& position, const Quaternion& rotation,
                                   int group, NetValue::Array data, bool roomObject) {
    // Checks everything first, then creates the object locally and tells the server afterwards.
    // The caller has the object at once, without waiting for a round trip.
    if (!RequireRoom("creating a network object")) return nullptr;
    if (roomObject && !isMasterClient()) {
        Debug::LogError("network object '" + prefab + "': only the master client creates room objects");
        return nullptr;
    }
    GameObject* templ = prefabs_ ? prefabs_(prefab) : nullptr;
    if (!templ) return nullptr;  // the loader logged why
    // Counted on the prefab, inactive children included, because the ids must be reserved before a
    // copy exists. The call matches the one in Spawn, which compares the counts.
    int count = static_cast<int>(templ->GetComponentsInChildren<NetworkView>(true).size());
    if (count == 0) {
        Debug::LogError("network object '" + prefab + "' has no NetworkView");
        return nullptr;
    }
    ObjectRecord record;
    record.owner = roomObject ? 0 : localActor_;
    record.creator = localActor_;
    record.viewCount = count;
    record.viewId = AllocateViewIds(record.owner, count);
    if (record.viewId == 0) {
        Debug::LogError("network object '" + prefab + "': no free view ids");
        return nullptr;
    }
    record.prefab = prefab;
    record.position = position;
    record.rotation = rotation;
    record.group = group;
    record.data = std::move(data);
    // The same check that received records go through, made before anything is created. An empty
    // text means that the record passes.
    if (std::string why = CheckObject(record); !why.empty()) {
        Debug::LogError("network object '" + prefab + "' cannot be created with " + why);
        return nullptr;
    }
    // Spawn reads the record before it is moved into the request, and a failed spawn sends nothing
    // to the others.
    GameObject* go = Spawn(record, true);
    if (go) Queue(protocol::Instantiate{std::move(record)});
    return go;
}

GameObject* NetClient::Instantiate(const std::string& prefab, const Vector3& position, const Quaternion& rotation,
                                   int group, NetValue::Array data) {
    return CreateLocal(prefab, position, rotation, group, std::move(data), false);
}

GameObject* NetClient::InstantiateRoomObject(const std::string& prefab, const Vector3& position,
                                             const Quaternion& rotation, int group, NetValue::Array data) {
    return CreateLocal(prefab, position, rotation, group, std::move(data), true);
}

bool NetClient::Destroy(NetworkView* view) {
    if (!view) return false;
    // spawned_ is keyed by the first view id only, while the view passed in may be any of the
    // object's views, so the entries are searched by range.
    for (auto it = spawned_.begin(); it != spawned_.end(); ++it) {
        const Spawned& s = it->second;
        // An entry with first id 2001 and three views covers 2001 to 2003: for view 2003 the
        // difference is 2, below 3, and for 2004 it is 3 and the entry is passed over.
        if (view->viewID < s.viewId || view->viewID - s.viewId >= s.viewCount) continue;
        // The master may destroy any network-created object, even one that another player owns.
        if (!Controls(*view) && !isMasterClient()) {
            Debug::LogError("network destroy of '" + view->gameObject()->name + "': not controlled by this client");
            return false;
        }
        // The server is given the object's first id, the key the other clients look up. s refers
        // into the entry, so the erase has to come last.
        Queue(DestroyObject{s.viewId});
        if (GameObject* go = s.object.get()) world_.Destroy(go);
        spawned_.erase(it);
        return true;
    }
    Debug::LogError("network destroy of '" + view->gameObject()->name + "': not a network-created object");
    return false;
}

// Looks for a view on this object itself; without one the result is false and nothing is logged.
bool NetClient::Destroy(GameObject* object) {
    if (!object) return false;
    return Destroy(object->GetComponent<NetworkView>());
}

NetworkView* NetClient::FindView(int viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second;
}

// The first view to take an id keeps it. A second one is logged and gets no client, while
// registering the same view again is harmless.
void NetClient::RegisterView(NetworkView* view) {
    auto [it, added] = views_.emplace(view->viewID, view);
    if (!added && it->second != view) {
        Debug::LogError("network view id " + std::to_string(view->viewID) + " on '" + view->gameObject()->name +
                        "' is used by '" + it->second->gameObject()->name + "' already");
        return;
    }
    view->client_ = this;
}

// The entry is erased only if it is this view's own, so a view that lost its id to another cannot
// unregister the holder.
void NetClient::ForgetView(NetworkView* view) {
    auto it = views_.find(view->viewID);
    if (it != views_.end() && it->second == view) views_.erase(it);
    view->client_ = nullptr;
}

// ---------------------------------------------------------------- calls and groups

void NetClient::Call(NetworkView& view, std::string_view method, NetTarget target, int targetActor,
                     NetValue::Array args) {
    if (!RequireRoom("a remote call")) return;
    if (target == NetTarget::Player && FindPlayer(targetActor) == nullptr) {
        Debug::LogError("network call '" + std::string(method) + "': no player " + std::to_string(targetActor));
        return;
    }
    // No handler is run here; handlers run when a CallDelivered arrives. The view's current group
    // travels with the call.
    Queue(protocol::Call{view.viewID, std::string(method), target, targetActor, view.group, std::move(args)});
}

void NetClient::SetInterestGroups(const std::vector<int>& remove, const std::vector<int>& add) {
    // Removal comes first, so a group named in both lists ends up joined. Group 0 is never stored.
    for (int g : remove)
        groups_.erase(g);
    for (int g : add)
        if (g != 0) groups_.insert(g);
    if (isConnected()) Queue(ChangeGroups{remove, add});
}

// ---------------------------------------------------------------- time

double NetClient::serverTime() const {
    return localTime() + serverOffset_;
}

// ---------------------------------------------------------------- service

void NetClient::Queue(const ClientMessage& message) {
    // While disconnected, requests are dropped without a log line.
    if (!transport_ || state_ == State::Disconnected) return;
    // A stream that the private server would take without a word and pass to no one changes nothing there, and is
    // not sent. What waits ahead of it could change that (a join, a leave), so it goes only with nothing ahead. The
    // server is asked with the size the stream's packet would have; only a stream someone hears is encoded (a
    // stream it would not read whole is heard: its refusal is a word).
    const protocol::Stream* stream = nullptr;
    const InProcessTransport* local = nullptr;
    if (skipUnheardStreams && offline_ && outbox_.empty())
        if ((stream = std::get_if<protocol::Stream>(&message)) != nullptr)
            local = dynamic_cast<const InProcessTransport*>(transport_.get());
    if (local != nullptr && sizeUnheardStreams && local->HearsNoOne(*stream, EncodedSize(message))) return;
    Bytes bytes = Encode(message);
    // Checked on the encoded bytes, since only they show the true size.
    if (bytes.size() > kMaxClientPacketBytes) {
        // The server would refuse it; say so here, where the caller can be found.
        Debug::LogError("network: a request of " + std::to_string(bytes.size()) + " bytes is larger than the " +
                        std::to_string(kMaxClientPacketBytes) + " a packet may carry; not sent");
        return;
    }
    // The same question as above, asked with the real size for when sizing without encoding is
    // turned off. Either way an unheard stream never reaches the outbox.
    if (local != nullptr && !sizeUnheardStreams && local->HearsNoOne(*stream, bytes.size())) return;
    outbox_.push_back(std::move(bytes));
    // During Service the sending is left to its last step, so the handlers' requests go out
    // together.
    if (offline_ && !servicing_) SendOutgoingCommands();  // nothing to save by waiting on a private server
}

void NetClient::SendOutgoingCommands() {
    if (!transport_) return;
    // The outbox is emptied before the first Send, so anything queued during sending lands in a
    // fresh list and does not disturb this loop.
    auto packets = std::move(outbox_);
    outbox_.clear();
    for (const Bytes& p : packets)
        transport_->Send(p);
    transport_->Flush();
}

// Only stores the packet. Decoding and handling wait for Service, so callbacks do not start from
// inside the transport.
void NetClient::OnPacket(const Bytes& packet) {
    inbox_.push_back(packet);
}

void NetClient::Service() {
    // The order below matters: poll, delayed events, received packets, a lost line, then streams,
    // ping and sending. Streams thus show what the packets changed, and can leave in the same
    // pass. The flag makes Queue hold its packets until that last step.
    servicing_ = true;
    if (transport_ && state_ != State::Disconnected) transport_->Poll();
    while (!localEvents_.empty()) {
        // Taken off the list before it runs, because an event may add further ones; those still
        // run in this loop.
        auto event = std::move(localEvents_.front());
        localEvents_.pop_front();
        event();
    }
    // Packets that arrive while these are handled (answers to what the handlers send) wait for the next service.
    if (!skipIdleService || !inbox_.empty()) {
        auto packets = std::move(inbox_);
        inbox_.clear();
        for (const Bytes& packet : packets) {
            std::string error;
            auto message = DecodeServer(packet, &error);
            if (!message) {
                // One unreadable packet is skipped and the rest are still handled.
                Refused("a malformed packet", error);
                continue;
            }
            Dispatch(*message);
        }
    }
    // What arrived before the line failed is handled first: a server's last words (a leave, a winner) count.
    HandleLostLine();
    if (isConnected()) {
        const double now = localTime();
        if (inRoom() && serializationRate > 0 && now >= nextSerialize_) {
            Serialize();
            // Keeps the beat without catching up after a stall. At 10 per second, a stream due at
            // 5.00 and written at 5.03 sets the next to 5.10. If the stall lasts until 7.00, the
            // next is max(5.10, 6.95) = 6.95: one early stream follows, not twenty.
            nextSerialize_ = std::max(nextSerialize_ + 1.0 / serializationRate, now - 0.5 / serializationRate);
        }
        // The server sends this stamp back, so the answer can be timed without a list of open
        // pings. Offline there are none, and the offset from the greeting stays.
        if (!offline_ && now >= nextPing_) {
            Queue(protocol::Ping{now});
            nextPing_ = now + kPingInterval;
        }
        // Offline, or with no send rate set, every Service sends; otherwise the same beat as for
        // streams applies.
        if (offline_ || sendRate <= 0 || now >= nextSend_) {
            // The private server's line carries each packet at once: with nothing waiting, there is nothing to put
            // on it.
            const bool idleLine = skipIdleService && offline_ && outbox_.empty() && transport_.get() == offlineLine_;
            if (!idleLine) SendOutgoingCommands();
            if (sendRate > 0) nextSend_ = std::max(nextSend_ + 1.0 / sendRate, now - 0.5 / sendRate);
        }
    }
    servicing_ = false;
}

// Collects the state of the active, synchronized views this client controls into one stream
// message. Views controlled elsewhere are left out, as their state comes in by
// Handle(StreamDelivered).
void NetClient::Serialize() {
    Stream fresh;
    // Reusing the record keeps the memory of its entries and blocks from one stream to the next.
    // streamRecord_ must therefore go on holding a Stream, or std::get throws.
    Stream& stream = reuseStreamRecord ? std::get<Stream>(streamRecord_) : fresh;
    NetMessageInfo info;
    info.sender = localPlayer();
    info.timestamp = serverTime();
    std::vector<Component*>& observed = observed_;
    // Counts the entries filled this time. A reused record may hold more from last time, which are
    // overwritten in order and cut off after the loop.
    std::size_t entries = 0;
    for (auto& [id, view] : views_) {
        if (!view->synchronize || !Controls(*view)) continue;
        GameObject* go = view->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        view->ObservedComponents(observed);
        if (observed.empty()) continue;
        if (entries == stream.entries.size()) stream.entries.emplace_back();
        StreamEntry& entry = stream.entries[entries++];
        entry.viewId = id;
        info.view = view;
        // One block for each observed component, even if it writes nothing: the reader matches
        // blocks to components by position, so a left-out block would shift all later ones.
        entry.blocks.resize(observed.size());
        for (std::size_t i = 0; i < observed.size(); ++i) {
            NetValue::Array& block = entry.blocks[i];
            block.clear();
            // The block's values are moved into the stream and back again, so writing makes no
            // copy of them.
            NetStream s(true, std::move(block));
            if (auto* o = keepObservableSides ? ObservableOf(observed[i]) : dynamic_cast<NetObservable*>(observed[i]))
                o->OnSerializeNetworkView(s, info);
            block = std::move(s.values());
        }
        entry.group = view->group;  // read after writing: a writer may move its view to another group
    }
    stream.entries.resize(entries);
    stream.sentAt = info.timestamp;
    // Without a controlled view that has something to observe, no packet is sent.
    if (stream.entries.empty()) return;
    if (reuseStreamRecord) {
        Queue(streamRecord_);
    } else {
        Queue(std::move(stream));
    }
}

// Remembers per exact type where the NetObservable side lies relative to the Component side, so
// the dynamic_cast is needed only for the first object of a type. A type without that side is
// remembered too and gives null.
NetObservable* NetClient::ObservableOf(Component* c) {
    if (c == nullptr) return nullptr;
    const std::type_info& type = typeid(*c);
    auto it = std::find_if(observableSides_.begin(), observableSides_.end(),
                           [&type](const ObservableSide& s) { return *s.type == type; });
    if (it == observableSides_.end()) {
        NetObservable* o = dynamic_cast<NetObservable*>(c);
        // The distance is the same in every object of one exact type. If the first object's side
        // lies 48 bytes after its Component address, 48 is added for each later object.
        observableSides_.push_back(
            {&type, o != nullptr, o != nullptr ? reinterpret_cast<char*>(o) - reinterpret_cast<char*>(c) : 0});
        return o;
    }
    return it->observable ? reinterpret_cast<NetObservable*>(reinterpret_cast<char*>(c) + it->offset) : nullptr;
}

void NetClient::Dispatch(ServerMessage& message) {
    // The overload is chosen by the message type, so a new kind of server message needs its own
    // Handle. Messages are passed by non-const reference because some handlers move their contents
    // out.
    std::visit([this](auto& m) { Handle(m); }, message);
}

void NetClient::Handle(Welcome& m) {
    // Half the greeting's round trip is the best guess of how old the stamp is.
    const double now = localTime();
    // Example: greeting sent at 10.0, answer at 10.2 with stamp 500.0. The round trip is 0.2, the
    // ping 200 ms and the offset 500.0 + 0.1 - 10.2 = 489.9, so serverTime now gives 500.1.
    const double rtt = std::max(0.0, now - helloSentAt_);
    ping_ = static_cast<int>(std::lround(rtt * 1000.0));
    serverOffset_ = m.serverTime + rtt / 2.0 - now;
    // Replaces the whole list, as samples from an earlier connection say nothing about this
    // server's clock.
    offsetSamples_.assign(1, {rtt, serverOffset_});
    if (state_ == State::Connecting) state_ = State::Connected;  // offline mode is connected already
    Notify([](NetCallbacks& t) { t.OnConnectedToMaster(); });
}

void NetClient::Handle(LobbyJoined&) {
    inLobby_ = true;
    Notify([](NetCallbacks& t) { t.OnJoinedLobby(); });
}

void NetClient::Handle(RoomList& m) {
    // Each message carries the complete list, so the old one is replaced, not merged.
    roomList_.clear();
    for (auto& r : m.rooms)
        roomList_.push_back(NetRoomInfo{r.name, r.playerCount, r.maxPlayers, r.open, std::move(r.properties)});
    playersOnService_ = m.playersOnService;
    playersInRooms_ = m.playersInRooms;
    Notify([this](NetCallbacks& t) { t.OnRoomListUpdate(roomList_); });
}

void NetClient::Handle(RoomJoined& m) {
    if (state_ != State::Joining) return;  // a late answer after a disconnect or a leave
    if (m.localActor < 1 || m.localActor > kMaxActor || m.masterActor < 1 || m.masterActor > kMaxActor) {
        // View ids are made from the actor number: a room we cannot number views in is no room to be in.
        Refused("a room answer with actor numbers out of range",
                "actor " + std::to_string(m.localActor) + ", master " + std::to_string(m.masterActor));
        // Connected, not Leaving, so that Handle(RoomLeft) ignores the server's answer to this
        // leave and no OnLeftRoom follows a room that was never entered.
        state_ = State::Connected;
        Queue(protocol::LeaveRoom{});
        // Copied, because a target may start another create or join in its callback and change
        // creating_ before the next target is told.
        const bool created = creating_;
        Notify([created](NetCallbacks& t) {
            if (created) {
                t.OnCreateRoomFailed(kInvalidOperation, "the server's answer could not be used");
            } else {
                t.OnJoinRoomFailed(kInvalidOperation, "the server's answer could not be used");
            }
        });
        return;
    }
    ClearRoom();
    // The state, the master and the local actor are set before any object is created: Controls
    // depends on all three, and outside a room it would claim every view.
    state_ = State::InRoom;
    room_.name_ = m.name;
    room_.maxPlayers_ = m.maxPlayers;
    room_.open_ = m.open;
    room_.visible_ = m.visible;
    room_.master_ = m.masterActor;
    room_.properties_ = std::move(m.properties);
    room_.lobbyKeys_ = std::move(m.lobbyProperties);
    localActor_ = m.localActor;
    // Players come before objects, so code that wakes on an object can already look up its owner.
    for (const PlayerRecord& p : m.players)
        players_[p.actor] = MakePlayer(p);
    if (!groups_.empty()) {
        std::vector<int> add(groups_.begin(), groups_.end());
        Queue(ChangeGroups{{}, add});
    }
    for (const ObjectRecord& o : m.objects) {
        if (std::string why = CheckObject(o); !why.empty()) {
            Refused("an object that cannot be created", "'" + o.prefab + "' with " + why);
            continue;
        }
        Spawn(o, true);
    }
    // A room's creator gets both callbacks, created first; by then the players and objects are in
    // place.
    if (m.created) Notify([](NetCallbacks& t) { t.OnCreatedRoom(); });
    Notify([](NetCallbacks& t) { t.OnJoinedRoom(); });
}

// The server's create flag chooses the callback here; creating_ is used only for an answer that
// this client rejects itself.
void NetClient::Handle(JoinFailed& m) {
    if (state_ == State::Joining) state_ = State::Connected;
    if (m.create) {
        Notify([&m](NetCallbacks& t) { t.OnCreateRoomFailed(m.code, m.reason); });
    } else {
        Notify([&m](NetCallbacks& t) { t.OnJoinRoomFailed(m.code, m.reason); });
    }
}

void NetClient::Handle(RoomLeft&) {
    if (state_ != State::Leaving) return;  // the answer to a leave this client made on its own
    state_ = State::Connected;
    Notify([](NetCallbacks& t) { t.OnLeftRoom(); });
}

void NetClient::Handle(PlayerEntered& m) {
    if (!inRoom()) return;
    // Stored before the targets are told, so FindPlayer and the player count already include the
    // newcomer.
    NetPlayer& p = players_[m.player.actor] = MakePlayer(m.player);
    Notify([&p](NetCallbacks& t) { t.OnPlayerEnteredRoom(p); });
}

void NetClient::Handle(PlayerLeft& m) {
    if (!inRoom()) return;
    auto it = players_.find(m.actor);
    if (it == players_.end()) return;
    // Copied before the entry goes: in the callback the player is no longer in the room, yet the
    // name and properties can still be read.
    NetPlayer gone = it->second;
    players_.erase(it);
    Notify([&gone](NetCallbacks& t) { t.OnPlayerLeftRoom(gone); });
}

void NetClient::Handle(MasterSwitched& m) {
    if (!inRoom()) return;
    // From here on Controls gives the views with owner 0 to the new master. This happens even if
    // the player is not listed; only the callback is left out then.
    room_.master_ = m.actor;
    if (NetPlayer* p = FindPlayer(m.actor)) Notify([p](NetCallbacks& t) { t.OnMasterClientSwitched(*p); });
}

// Merges the changes into the stored properties before telling the targets, who get just the
// changed part. Changes this client asked for take effect here as well.
void NetClient::Handle(PropertiesChanged& m) {
    if (!inRoom()) return;
    if (m.actor == 0) {
        room_.properties_.Merge(m.changed);
        Notify([&m](NetCallbacks& t) { t.OnRoomPropertiesUpdate(m.changed); });
        return;
    }
    NetPlayer* p = FindPlayer(m.actor);
    if (!p) return;
    p->properties_.Merge(m.changed);
    Notify([&m, p](NetCallbacks& t) { t.OnPlayerPropertiesUpdate(*p, m.changed); });
}

// No callback goes with this; the new name is simply there at the next read.
void NetClient::Handle(NicknameChanged& m) {
    if (NetPlayer* p = FindPlayer(m.actor)) p->nickname_ = m.nickname;
}

void NetClient::Handle(RoomFlagsChanged& m) {
    room_.open_ = m.open;
    room_.visible_ = m.visible;
}

// An id already in use means the object exists here, for instance one this client created itself,
// so a repeated record makes no second copy.
void NetClient::Handle(ObjectCreated& m) {
    if (!inRoom() || views_.count(m.object.viewId)) return;
    if (std::string why = CheckObject(m.object); !why.empty())
        return Refused("an object that cannot be created", "'" + m.object.prefab + "' with " + why);
    Spawn(m.object, true);
}

// Matches only an object's first view id, as sent by Destroy. An id already gone, such as that of
// an object destroyed here, is ignored.
void NetClient::Handle(ObjectDestroyed& m) {
    auto it = spawned_.find(m.viewId);
    if (it == spawned_.end()) return;
    if (GameObject* go = it->second.object.get()) world_.Destroy(go);
    spawned_.erase(it);
}

void NetClient::Handle(CallDelivered& m) {
    if (!inRoom()) return;
    NetworkView* view = FindView(m.viewId);
    if (!view || !view->gameObject()) {
        Debug::LogWarning("network: dropped call '" + m.method + "' for unknown view " + std::to_string(m.viewId));
        return;
    }
    NetMessageInfo info{FindPlayer(m.sender), m.serverTime, view};
    GameObject* go = view->gameObject();
    // The two counts separate the warnings below: no handler of that name at all, or handlers
    // whose parameters did not fit.
    int handlers = 0, handled = 0;
    // Copy the list: a handler may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        // Null when an earlier handler removed the component; it is then passed over.
        Component* c = ref.get();
        if (!c) continue;
        // Each component is tried in turn, so several on one object can take the same call. Within
        // a component its own type's handlers come before those of its bases, and the first that
        // fits ends the search.
        for (const NetCalls::Handler* h : NetCalls::Find(c->type(), m.method)) {
            ++handlers;
            try {
                if ((*h)(c, m.args, info)) {
                    ++handled;
                    break;  // one overload per component
                }
            } catch (const std::exception& e) {
                // A handler that threw did accept the arguments, so it counts as handled and the
                // warning about unfitting arguments stays away. The exception stops here, and the
                // other components still get the call.
                ++handled;
                Debug::LogError("network call '" + m.method + "' on '" + go->name + "' failed: " + e.what());
                break;
            }
        }
    }
    if (handlers == 0) {
        Debug::LogWarning("network: dropped call '" + m.method + "' on '" + go->name + "': no handler");
    } else if (handled == 0) {
        std::string args;
        for (const NetValue& a : m.args)
            args += (args.empty() ? "" : ", ") + a.Describe();
        Debug::LogWarning("network: dropped call '" + m.method + "' on '" + go->name + "': arguments do not fit (" +
                          args + ")");
    }
}

void NetClient::Handle(StreamDelivered& m) {
    if (!inRoom()) return;
    for (StreamEntry& entry : m.entries) {
        NetworkView* view = FindView(entry.viewId);
        if (!view || Controls(*view)) continue;  // not created here yet, or ours
        // The entry carries the group the sender's view had after writing, so that one is tested,
        // not the group of the view here.
        if (!InGroup(entry.group)) continue;
        NetMessageInfo info{FindPlayer(m.sender), m.serverTime, view};
        auto observed = view->ObservedComponents();
        // The two sides may observe different numbers of components; the surplus on either side is
        // ignored, so no index runs past the end.
        std::size_t n = std::min(observed.size(), entry.blocks.size());
        for (std::size_t i = 0; i < n; ++i) {
            auto* o = dynamic_cast<NetObservable*>(observed[i]);
            if (!o) continue;
            NetStream s(false, std::move(entry.blocks[i]));
            o->OnSerializeNetworkView(s, info);
        }
    }
}

void NetClient::Handle(Pong& m) {
    const double now = localTime();
    const double rtt = std::max(0.0, now - m.clientTime);
    // The ping shown is the latest round trip, while the offset comes from the quickest one kept.
    // After trips of 0.08, 0.05 and 0.12 s the ping reads 120 ms and the offset is that of the
    // 0.05 s sample.
    ping_ = static_cast<int>(std::lround(rtt * 1000.0));
    // The quickest of the recent round trips waited least on either side, so its half is the best guess of the
    // one-way time; streams extrapolate by the age this offset gives, so its noise would show as jitter.
    offsetSamples_.push_back({rtt, m.serverTime + rtt / 2.0 - now});
    // Dropping the oldest sample lets one very quick trip lose its hold in time, so the offset can
    // follow a drifting clock.
    if (offsetSamples_.size() > kOffsetSamples) offsetSamples_.pop_front();
    const auto best = std::min_element(offsetSamples_.begin(), offsetSamples_.end(),
                                       [](const OffsetSample& a, const OffsetSample& b) { return a.rtt < b.rtt; });
    serverOffset_ = best->offset;
}

}  // namespace sortie::engine
