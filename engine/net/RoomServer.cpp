/*
 * Runs the rooms: it decodes client requests, checks who may do what, changes the room and tells
 * its members. Accept registers a connection with its callback, Receive passes a packet to the
 * Handle overload for its type, and Close takes the connection out of its room. Handlers usually
 * encode an event once and give the same bytes to each receiver. A change that the lobby shows
 * only marks its app, and SendRoomLists sends the new lists afterwards. Requests that break a rule
 * end in Refuse, while failed joins are answered with JoinFailed. A connection must greet before
 * anything else.
 */
#include "engine/net/RoomServer.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "engine/core/Debug.h"

namespace sortie::engine {

using namespace protocol;

// One client. room and actor are set together in Enter and cleared together in Leave, so actor is
// 0 exactly while room is null. The room's actors map points back here, so a connection must leave
// its room before it is destroyed.
struct RoomServer::Connection {
    ConnectionId id = 0;
    Deliver deliver;
    bool welcomed = false;
    std::string app, nickname, userId;
    bool inLobby = false;
    Room* room = nullptr;
    int actor = 0;
    std::set<int> groups;                       // besides group 0
    std::set<std::string, std::less<>> faults;  // kinds of refusal logged for this connection already
};

// Lives only while someone is in it: creation enters the creator at once, and Leave removes the
// room with its last actor. objects and spans describe the same objects and must change together.
struct RoomServer::Room {
    std::string app, name;
    RoomOptions options;  // open, visible, maxPlayers... as now
    NetProperties properties;
    std::map<int, Connection*> actors;  // by actor number, ascending
    std::map<int, NetProperties> playerProperties;
    // Only goes up, so a number is not used twice in a room and late messages about a departed
    // actor cannot hit a newcomer.
    int nextActor = 1;
    int master = 0;
    std::vector<ObjectRecord> objects;  // creation order
    std::map<int, int> spans;           // first view id -> view count, of the objects
    // Keys that members other than the master may write (RoomOptions).
    std::set<std::string, std::less<>> memberRoomKeys, memberPlayerKeys;
};

namespace {
// The steady clock does not jump when the system time is set, so ages and time stamps stay
// consistent.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Adds keys to a room's member-writable set; false (nothing added) when a key or the set would be too long.
bool AddKeys(std::set<std::string, std::less<>>& to, const std::vector<std::string>& keys) {
    std::size_t added = 0;
    for (const std::string& k : keys) {
        if (k.size() > kMaxKeyBytes) return false;
        if (!to.count(k)) ++added;
    }
    // Tested before the insert, so a refusal leaves the set as it was. Keys already held take no
    // space: with 250 held, 10 sent and 5 of those known, the set ends at 255 and passes.
    if (to.size() + added > kMaxProperties) return false;
    to.insert(keys.begin(), keys.end());
    return true;
}

// Keeps log lines short: ten keys come out as the first eight in quotes and then " and 2 more".
std::string Quoted(const std::vector<std::string>& keys) {
    std::string out;
    for (std::size_t i = 0; i < keys.size() && i < 8; ++i)
        out += (i ? ", '" : "'") + keys[i] + "'";
    if (keys.size() > 8) out += " and " + std::to_string(keys.size() - 8) + " more";
    return out;
}
}  // namespace

RoomServer::RoomServer(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) {
        start_ = SteadySeconds();
        // Without a clock from the caller, time counts from about 0 at construction. The lambda
        // holds this, so the server must stay at its address.
        clock_ = [this] { return SteadySeconds() - start_; };
    }
}

// Defined here because Connection and Room are complete only in this file, and the unique_ptrs
// need complete types to delete them.
RoomServer::~RoomServer() = default;

double RoomServer::time() const {
    return clock_();
}
int RoomServer::connectionCount() const {
    return static_cast<int>(connections_.size());
}
int RoomServer::roomCount() const {
    return static_cast<int>(rooms_.size());
}

// The new connection has no app and no room yet, and nothing is sent until its Hello arrives.
RoomServer::ConnectionId RoomServer::Accept(Deliver deliver) {
    auto c = std::make_unique<Connection>();
    c->id = nextConnection_++;
    c->deliver = std::move(deliver);
    ConnectionId id = c->id;
    connections_[id] = std::move(c);
    return id;
}

// Leave comes before the erase, because the room still points to the connection and its members
// must be told. app is copied out since it dies with the connection. An unknown id is ignored, so
// closing twice does nothing.
void RoomServer::Close(ConnectionId connection) {
    auto it = connections_.find(connection);
    if (it == connections_.end()) return;
    if (it->second->room) Leave(*it->second, false);
    std::string app = it->second->app;
    connections_.erase(it);
    if (!app.empty()) MarkLobbyDirty(app);
    SendRoomLists();
}

// Decodes, checks the greeting and dispatches by message type. Handlers get a mutable message, so
// they can move strings and tables out of it.
void RoomServer::Receive(ConnectionId connection, const Bytes& packet) {
    auto it = connections_.find(connection);
    if (it == connections_.end()) return;
    Connection& c = *it->second;
    std::string error;
    auto message = DecodeClient(packet, &error);
    if (!message) return Refuse(c, "a malformed packet", error);
    if (!c.welcomed && !std::holds_alternative<Hello>(*message)) {
        Refuse(c, "a request before the greeting");
        return;
    }
    std::visit([this, &c](auto& m) { Handle(c, m); }, *message);
    // Runs after the handler, so the client's own reply goes out before any room list, and several
    // marks for one app lead to a single list.
    SendRoomLists();
}

// Tells whether receiving this stream would have no effect at all, so that it need not be sent.
// Each early false stands for something Receive would still do: send waiting room lists, refuse
// the packet, deliver to another member, or count and log a record for a foreign view.
bool RoomServer::HearsNoOne(ConnectionId connection, const Stream& stream, std::size_t bytes) const {
    auto it = connections_.find(connection);
    if (it == connections_.end() || !dirtyApps_.empty()) return false;
    const Connection& c = *it->second;
    if (!c.welcomed || c.room == nullptr || !protocol::ReadsWhole(stream, bytes)) return false;
    const Room& room = *c.room;
    for (const auto& [actor, other] : room.actors)
        if (other != &c) return false;
    for (const StreamEntry& e : stream.entries)
        if (!Controls(c, room, e.viewId)) return false;
    return true;
}

// what is the key for logging once per connection, so it must be a fixed text; names and numbers
// that vary belong in detail, or each would count as a new kind of fault.
void RoomServer::Refuse(Connection& c, std::string_view what, std::string_view detail) {
    ++dropped_;
    // A peer that repeats a fault (a flood of one bad packet) is logged once; droppedPackets() counts the rest.
    if (!c.faults.emplace(what).second) return;
    std::string line = "room server: dropped " + std::string(what) + " from connection " + std::to_string(c.id);
    if (c.actor) line += " (actor " + std::to_string(c.actor) + ")";
    if (!detail.empty()) line += ": " + std::string(detail);
    Debug::LogWarning(line + "; repeats are counted, not logged");
}

bool RoomServer::Controls(const Connection& c, const Room& room, int viewId) const {
    // Every object's views lie in its owner's block (Instantiate checks it), so the block names the controller.
    const int owner = BlockOwner(viewId);
    // View 3005 belongs to actor 3 and view 12 to whoever is master now. For 3000 BlockOwner gives
    // -1, which matches nobody.
    return owner == 0 ? room.master == c.actor : owner > 0 && owner == c.actor;
}

// Calls the client's callback at once, often from inside a loop over room.actors, so a callback
// must not add or remove connections of that room.
void RoomServer::SendBytes(Connection& c, const Bytes& bytes) {
    if (c.deliver) c.deliver(bytes);
}

void RoomServer::Send(Connection& c, const ServerMessage& m) {
    SendBytes(c, Encode(m));
}

// Names are unique within one app only; two apps can each have a room of the same name. The
// pointer stays valid while rooms_ grows, since the rooms are held by unique_ptr.
RoomServer::Room* RoomServer::FindRoom(const std::string& app, const std::string& name) {
    for (auto& r : rooms_)
        if (r->app == app && r->name == name) return r.get();
    return nullptr;
}

bool RoomServer::Subscribed(const Connection& c, int group) const {
    return group == 0 || c.groups.count(group) > 0;
}

PlayerRecord RoomServer::RecordOf(const Connection& c, const Room& room) const {
    PlayerRecord p;
    p.actor = c.actor;
    p.nickname = c.nickname;
    // Left empty unless the room publishes ids; Enter fills it in again for the joiner's own
    // record.
    if (room.options.publishUserId) p.userId = c.userId;
    if (auto it = room.playerProperties.find(c.actor); it != room.playerProperties.end()) p.properties = it->second;
    return p;
}

// ---------------------------------------------------------------- lobby

RoomList RoomServer::ListFor(const std::string& app) const {
    RoomList list;
    for (const auto& [id, c] : connections_) {
        if (c->welcomed && c->app == app) {
            ++list.playersOnService;
            // Counts players in hidden rooms too, although those rooms are skipped in the list
            // below.
            if (c->room) ++list.playersInRooms;
        }
    }
    for (const auto& r : rooms_) {
        if (r->app != app || !r->options.visible) continue;
        RoomListing l;
        l.name = r->name;
        l.playerCount = static_cast<int>(r->actors.size());
        l.maxPlayers = r->options.maxPlayers;
        l.open = r->options.open;
        // A listed key that the room has not set is left out of the listing.
        for (const std::string& key : r->options.lobbyProperties)
            if (const NetValue* v = r->properties.Find(key)) l.properties.Set(key, *v);
        list.rooms.push_back(std::move(l));
    }
    return list;
}

void RoomServer::SendRoomLists() {
    if (dirtyApps_.empty()) return;
    // Moved to a local first, so a mark made while lists go out lands in the member set and is
    // kept for the next call. A moved-from set has no promised content, hence the clear.
    auto apps = std::move(dirtyApps_);
    dirtyApps_.clear();
    for (const std::string& app : apps) {
        Bytes bytes;
        for (auto& [id, c] : connections_) {
            if (!c->inLobby || c->app != app) continue;
            // The list is built for the first lobby member found and shared by the rest; with
            // nobody in the lobby it is not built. Empty works as the test because an encoded
            // packet has at least its two header bytes.
            if (bytes.empty()) bytes = Encode(ServerMessage(ListFor(app)));
            SendBytes(*c, bytes);
        }
    }
}

void RoomServer::Handle(Connection& c, Hello& m) {
    // app decides which rooms and lobby a connection sees, so it is set once and stays for the
    // connection's life.
    if (c.welcomed) return Refuse(c, "a second greeting");
    c.welcomed = true;
    c.app = m.appVersion;
    c.nickname = m.nickname;
    c.userId = m.userId;
    Send(c, Welcome{time()});
    // The lobby list carries the number of players on the service, which has just changed.
    MarkLobbyDirty(c.app);
}

void RoomServer::Handle(Connection& c, JoinLobby&) {
    if (c.room) return Refuse(c, "a lobby join from inside a room");
    c.inLobby = true;
    Send(c, LobbyJoined{});
    // Sent right away, because the list is otherwise sent only after a change.
    Send(c, ListFor(c.app));
}

void RoomServer::Handle(Connection& c, LeaveLobby&) {
    c.inLobby = false;
}

// ---------------------------------------------------------------- rooms

void RoomServer::JoinFail(Connection& c, bool create, int code, std::string reason) {
    // Unlike Refuse, this answers the client and neither counts nor logs.
    Send(c, JoinFailed{create, code, std::move(reason)});
}

void RoomServer::Handle(Connection& c, CreateRoom& m) {
    if (c.room) return JoinFail(c, true, kInvalidOperation, "already in a room");
    if (m.name.empty()) {
        // The service names an unnamed room.
        static const char* kHex = "0123456789abcdef";
        do {
            m.name = "room-";
            unsigned v = static_cast<unsigned>(rooms_.size() * 2654435761u + static_cast<unsigned>(c.id));
            for (int i = 0; i < 8; ++i, v >>= 4)
                m.name += kHex[v & 15];
        } while (FindRoom(c.app, m.name));
    }
    if (FindRoom(c.app, m.name)) return JoinFail(c, true, kRoomExists, "a room named '" + m.name + "' exists");
    auto room = std::make_unique<Room>();
    // Checked on a room that is not yet in rooms_, so a failure just discards it. The number of
    // lobby keys is limited here because the decoder bounds a plain list only by the size of the
    // packet.
    if (m.options.lobbyProperties.size() > kMaxProperties || !AddKeys(room->memberRoomKeys, m.options.memberRoomKeys) ||
        !AddKeys(room->memberPlayerKeys, m.options.memberPlayerKeys))
        return JoinFail(c, true, kInvalidOperation, "more listed or member-writable keys than a room holds");
    room->app = c.app;
    room->name = m.name;
    // Must come before the options are moved. From here on the live table is properties, and the
    // copy in options is emptied so that there is only one.
    room->properties = m.options.customProperties;
    room->options = std::move(m.options);
    room->options.customProperties = {};
    room->options.memberRoomKeys.clear();  // kept in the sets above
    room->options.memberPlayerKeys.clear();
    rooms_.push_back(std::move(room));
    Room& made = *rooms_.back();
    Event("room '" + made.name + "' created by '" + c.nickname + "', " + (made.options.open ? "open" : "closed"));
    // Enters without the checks of JoinRoom, so a creator gets into a room made closed and becomes
    // its master.
    Enter(c, made, true);
    if (made.options.open) Event("room '" + made.name + "' opened");
}

void RoomServer::Handle(Connection& c, JoinRoom& m) {
    if (c.room) return JoinFail(c, false, kInvalidOperation, "already in a room");
    Room* room = FindRoom(c.app, m.name);
    if (!room) {
        if (m.createIfMissing) {
            CreateRoom create{m.name, std::move(m.options)};
            // Goes on as a plain create: a failure is then reported with create set, and the new
            // room's secret is the one in the options, not m.secret.
            return Handle(c, create);
        }
        return JoinFail(c, false, kRoomNotFound, "no room named '" + m.name + "'");
    }
    // The order decides which code a client sees when several apply: closed, then full, then wrong
    // secret.
    if (!room->options.open) return JoinFail(c, false, kRoomClosed, "the room is closed");
    if (room->options.maxPlayers > 0 && static_cast<int>(room->actors.size()) >= room->options.maxPlayers)
        return JoinFail(c, false, kRoomFull, "the room is full");
    if (room->options.secret != m.secret) return JoinFail(c, false, kWrongSecret, "wrong join secret");
    // kMaxActor is 2147482, so the last view id of each actor's block still fits an int.
    if (room->nextActor > kMaxActor) return JoinFail(c, false, kRoomFull, "the room has no actor numbers left");
    Enter(c, *room, false);
}

// Puts a connection into a room and tells both sides. The joiner gets a snapshot of the whole
// room, the others only the joiner's record.
void RoomServer::Enter(Connection& c, Room& room, bool created) {
    c.inLobby = false;
    c.room = &room;
    c.actor = room.nextActor++;
    c.groups.clear();
    // Must run before the insert below, after which the map is no longer empty. The first to enter
    // becomes master.
    if (room.actors.empty()) room.master = c.actor;
    room.actors[c.actor] = &c;

    RoomJoined joined;
    joined.created = created;
    joined.localActor = c.actor;
    joined.masterActor = room.master;
    joined.name = room.name;
    joined.maxPlayers = room.options.maxPlayers;
    joined.open = room.options.open;
    joined.visible = room.options.visible;
    joined.properties = room.properties;
    joined.lobbyProperties = room.options.lobbyProperties;
    // The joiner is in the map already, so the player list includes it.
    for (const auto& [actor, other] : room.actors) {
        PlayerRecord p = RecordOf(*other, room);
        if (other == &c) p.userId = c.userId;  // a player always knows its own id
        joined.players.push_back(std::move(p));
    }
    joined.objects = room.objects;
    Send(c, joined);

    Event("'" + c.nickname + "' joined room '" + room.name + "' as actor " + std::to_string(c.actor));
    // Built anew instead of reusing the joiner's record, which carries the user id even where the
    // room does not publish it.
    Bytes entered = Encode(ServerMessage(PlayerEntered{RecordOf(c, room)}));
    for (const auto& [actor, other] : room.actors)
        if (other != &c) SendBytes(*other, entered);
    MarkLobbyDirty(room.app);
}

// Removes a player, then tells those who stay, in this order: destroyed objects, the departure, a
// new master. The leaver is out of actors before the first send, so it gets none of these.
// inactive is only passed on; the server forgets the player either way.
void RoomServer::Leave(Connection& c, bool inactive) {
    Room& room = *c.room;
    room.actors.erase(c.actor);
    room.playerProperties.erase(c.actor);
    // Saved because c.actor is zeroed below, while the objects, messages and master check still
    // need the number.
    const int actor = c.actor;
    c.room = nullptr;
    c.actor = 0;
    c.groups.clear();

    // A player's objects go with the player; room objects stay.
    std::vector<int> gone;
    // Takes objects out of the list and out of spans in one pass and collects their ids. The
    // messages follow afterwards, when the room is consistent again.
    std::erase_if(room.objects, [&](const ObjectRecord& o) {
        if (o.owner != actor) return false;
        gone.push_back(o.viewId);
        room.spans.erase(o.viewId);
        return true;
    });
    for (int viewId : gone) {
        Bytes bytes = Encode(ServerMessage(ObjectDestroyed{viewId}));
        for (const auto& [a, other] : room.actors)
            SendBytes(*other, bytes);
    }
    Event("actor " + std::to_string(actor) + " ('" + c.nickname + "') left room '" + room.name + "'");
    Bytes left = Encode(ServerMessage(PlayerLeft{actor, inactive}));
    for (const auto& [a, other] : room.actors)
        SendBytes(*other, left);
    if (room.master == actor && !room.actors.empty()) {
        // The map is ordered by actor: if 2 leaves and 5 and 7 remain, 5 becomes master.
        room.master = room.actors.begin()->first;  // the lowest remaining actor
        Event("room '" + room.name + "': actor " + std::to_string(room.master) + " is master now");
        Bytes switched = Encode(ServerMessage(MasterSwitched{room.master}));
        for (const auto& [a, other] : room.actors)
            SendBytes(*other, switched);
    }
    MarkLobbyDirty(room.app);
    if (room.actors.empty()) {
        Event("room '" + room.name + "' is empty and gone");
        // Destroys the room that the reference names, so nothing after this may use it; the lobby
        // mark above reads room.app while it still exists.
        std::erase_if(rooms_, [&room](const std::unique_ptr<Room>& r) { return r.get() == &room; });
    }
}

void RoomServer::Handle(Connection& c, LeaveRoom& m) {
    if (!c.room) return Refuse(c, "a leave outside a room");
    Leave(c, m.becomeInactive);
    // Sent after the room is done with. The connection is then in neither room nor lobby, and must
    // send JoinLobby to get lists again.
    Send(c, RoomLeft{});
}

// Checks each key by itself, then merges those that pass as one change and sends it to all
// members, the writer included.
void RoomServer::Handle(Connection& c, SetProperties& m) {
    if (!c.room) return Refuse(c, "properties outside a room");
    Room& room = *c.room;
    const bool roomTable = m.actor == 0;
    // Must come before the table lookup, whose operator[] would create a table for an actor who is
    // not there.
    if (!roomTable && !room.actors.count(m.actor))
        return Refuse(c, "properties of an actor not in the room", "actor " + std::to_string(m.actor));
    NetProperties& table = roomTable ? room.properties : room.playerProperties[m.actor];
    const auto& shared = roomTable ? room.memberRoomKeys : room.memberPlayerKeys;
    // The master writes every table; a player its own; anyone else only the keys the room shares.
    const bool writesAll = c.actor == room.master || (!roomTable && m.actor == c.actor);
    NetProperties accepted;
    std::vector<std::string> refused;
    std::size_t added = 0;
    for (const auto& [key, value] : m.properties.entries()) {
        const NetValue* now = table.Find(key);
        // A writer that sends its whole cached table repeats keys it does not own; an unchanged value is no write.
        const bool unchanged = value.isNull() ? now == nullptr : now != nullptr && *now == value;
        if (!writesAll && !unchanged && !shared.count(key)) {
            refused.push_back(key);
            continue;
        }
        if (!now && !value.isNull()) ++added;
        accepted.Set(key, value);
    }
    // Refused keys are only left out; the accepted ones go on below.
    if (!refused.empty()) {
        Refuse(c, roomTable ? "room properties that only the master writes" : "properties of another player",
               Quoted(refused) + (roomTable ? "" : " of actor " + std::to_string(m.actor)));
    }
    // Here the whole request falls, before anything is merged: 250 keys and 10 new ones make 260
    // where 256 fit, so none is added.
    if (table.size() + added > kMaxProperties)
        return Refuse(c, "properties beyond the table limit",
                      std::to_string(table.size() + added) + " keys where " + std::to_string(kMaxProperties) + " fit");
    if (accepted.empty()) return;
    table.Merge(accepted);
    if (roomTable) {
        // The lobby shows some keys.
        const auto& listed = room.options.lobbyProperties;
        for (const auto& [key, value] : accepted.entries())
            if (std::find(listed.begin(), listed.end(), key) != listed.end()) MarkLobbyDirty(room.app);
    }
    // accepted is moved away here, so the lobby check above has to come first.
    Bytes bytes = Encode(ServerMessage(PropertiesChanged{m.actor, std::move(accepted), c.actor}));
    for (const auto& [a, other] : room.actors)
        SendBytes(*other, bytes);
}

void RoomServer::Handle(Connection& c, SetNickname& m) {
    // A name may be set outside a room; Enter then shows it to the members. Inside one, the others
    // are told and the sender is not.
    c.nickname = m.nickname;
    if (!c.room) return;
    Bytes bytes = Encode(ServerMessage(NicknameChanged{c.actor, m.nickname}));
    for (const auto& [a, other] : c.room->actors)
        if (other != &c) SendBytes(*other, bytes);
}

void RoomServer::Handle(Connection& c, SetRoomFlags& m) {
    if (!c.room) return Refuse(c, "room flags outside a room");
    Room& room = *c.room;
    // Any member opens the room (each spawn does); closing and hiding it are the master's.
    if (room.master != c.actor && (m.open == 0 || m.visible >= 0))
        return Refuse(c, "a room close or hide from a client that is not master");
    const bool wasOpen = room.options.open;
    // -1 leaves a flag as it is. From a member who is not master, open 1 with visible -1 passes
    // the check above, while open 0 or any visible of 0 or more is refused.
    if (m.open >= 0) room.options.open = m.open != 0;
    if (room.options.open != wasOpen) Event("room '" + room.name + "' " + (room.options.open ? "opened" : "closed"));
    if (m.visible >= 0) room.options.visible = m.visible != 0;
    // Carries both flags as they now stand and goes to all members, the sender included.
    Bytes bytes = Encode(ServerMessage(RoomFlagsChanged{room.options.open, room.options.visible}));
    for (const auto& [a, other] : room.actors)
        SendBytes(*other, bytes);
    MarkLobbyDirty(room.app);
}

// Keys can be added but not taken back while the room lives. The sets are not sent to anyone;
// SetProperties consults them.
void RoomServer::Handle(Connection& c, ShareKeys& m) {
    if (!c.room) return Refuse(c, "shared keys outside a room");
    Room& room = *c.room;
    if (room.master != c.actor) return Refuse(c, "shared keys from a client that is not master");
    if (!AddKeys(room.memberRoomKeys, m.roomKeys) || !AddKeys(room.memberPlayerKeys, m.playerKeys))
        return Refuse(c, "shared keys beyond the limit", "at most " + std::to_string(kMaxProperties) + " of each kind");
}

// ---------------------------------------------------------------- objects, calls, streams

void RoomServer::Handle(Connection& c, Instantiate& m) {
    if (!c.room) return Refuse(c, "an object outside a room");
    Room& room = *c.room;
    ObjectRecord& o = m.object;
    // Owner 0 means the room, whose objects only the master may create; other owners must be the
    // sender itself.
    if (o.owner == 0 && room.master != c.actor) return Refuse(c, "a room object from a client that is not master");
    if (o.owner != 0 && o.owner != c.actor) return Refuse(c, "an object for another player");
    if (std::string why = CheckObject(o); !why.empty())
        return Refuse(c, "an object that cannot be created", "'" + o.prefab + "' with " + why);
    // The ids are inside one block now, so last cannot overflow.
    const int last = o.viewId + o.viewCount - 1;
    // The spans do not overlap, so the nearest neighbour on each side is enough. With 1001 holding
    // 3 views, a new object at 1003 is taken, since 1001 + 3 is above 1003, while one at 1004 is
    // free.
    auto next = room.spans.lower_bound(o.viewId);
    const bool taken = (next != room.spans.end() && next->first <= last) ||
                       (next != room.spans.begin() && std::prev(next)->first + std::prev(next)->second > o.viewId);
    if (taken) return Refuse(c, "an object whose view ids are taken", "view " + std::to_string(o.viewId));
    // Overwrites whatever the packet said, before the record is stored and sent, so that members
    // can rely on it.
    o.creator = c.actor;
    room.spans.emplace(o.viewId, o.viewCount);
    room.objects.push_back(o);
    Bytes bytes = Encode(ServerMessage(ObjectCreated{o}));
    for (const auto& [a, other] : room.actors)
        if (other != &c) SendBytes(*other, bytes);
}

void RoomServer::Handle(Connection& c, DestroyObject& m) {
    if (!c.room) return Refuse(c, "a destroy outside a room");
    Room& room = *c.room;
    // Matches only the first view id of an object; an id from the middle of its span finds nothing
    // and is ignored.
    auto it = std::find_if(room.objects.begin(), room.objects.end(),
                           [&](const ObjectRecord& o) { return o.viewId == m.viewId; });
    if (it == room.objects.end()) return;  // already gone (its owner left)
    // A room object has owner 0, which no member's actor equals, so only the master can destroy
    // it.
    if (it->owner != c.actor && room.master != c.actor)
        return Refuse(c, "a destroy of an object the client does not control");
    // Has to come before the next line, which invalidates the iterator.
    room.spans.erase(it->viewId);
    room.objects.erase(it);
    Bytes bytes = Encode(ServerMessage(ObjectDestroyed{m.viewId}));
    for (const auto& [a, other] : room.actors)
        if (other != &c) SendBytes(*other, bytes);
}

// Encodes the call once and sends it to the target's members. method and args are moved into the
// packet, so only the target, its actor and the group may be read afterwards.
void RoomServer::Handle(Connection& c, Call& m) {
    if (!c.room) return Refuse(c, "a call outside a room");
    Room& room = *c.room;
    // The sender is the connection's actor, never anything the packet claims: handlers that check who called
    // rely on it.
    Bytes bytes =
        Encode(ServerMessage(CallDelivered{c.actor, time(), m.viewId, std::move(m.method), std::move(m.args)}));
    switch (m.target) {
        case Target::All:
        case Target::Others:
            for (const auto& [a, other] : room.actors) {
                if (other == &c) {
                    if (m.target == Target::All) SendBytes(*other, bytes);  // the sender runs it after the server
                    continue;
                }
                // The group filters All and Others only. The sender's own copy, the master and a
                // single player get the call whatever groups they listen to.
                if (Subscribed(*other, m.group)) SendBytes(*other, bytes);
            }
            break;
        case Target::MasterClient:
            if (auto it = room.actors.find(room.master); it != room.actors.end()) SendBytes(*it->second, bytes);
            break;
        case Target::Player:
            // A target who has left the room is no fault: the call is dropped without a refusal.
            if (auto it = room.actors.find(m.targetActor); it != room.actors.end()) SendBytes(*it->second, bytes);
            break;
    }
}

void RoomServer::Handle(Connection& c, Stream& m) {
    if (!c.room) return Refuse(c, "a stream outside a room");
    Room& room = *c.room;
    // A view's state comes only from the client that controls it; records for other views are dropped.
    std::vector<StreamEntry> entries;
    entries.reserve(m.entries.size());
    int foreign = 0, firstForeign = 0;
    for (StreamEntry& e : m.entries) {
        // One foreign record does not spoil the rest: records that pass go on, and the others are
        // reported together by the first view id and a count.
        if (Controls(c, room, e.viewId)) {
            entries.push_back(std::move(e));
        } else if (foreign++ == 0) {
            firstForeign = e.viewId;
        }
    }
    if (foreign > 0) {
        Refuse(c, "stream records for views the client does not control",
               "view " + std::to_string(firstForeign) +
                   (foreign > 1 ? " and " + std::to_string(foreign - 1) + " more" : std::string()));
    }
    if (entries.empty()) return;
    // Readers extrapolate a record by its age, so it carries when it was written (the line's delay is then part
    // of its age); a claim from the future or from long ago, or one that is no number, is held within bounds.
    double now = time();
    if (m.sentAt >= now - kMaxStreamAge && m.sentAt <= now)
        now = m.sentAt;
    else if (m.sentAt < now - kMaxStreamAge)
        now -= kMaxStreamAge;
    // When all records are in group 0, each receiver gets the same bytes, so one encoding serves
    // them all. Otherwise each receiver gets a packet of its own with the records it listens to,
    // or none if nothing is left.
    bool allPublic = std::all_of(entries.begin(), entries.end(), [](const StreamEntry& e) { return e.group == 0; });
    Bytes shared;
    if (allPublic) shared = Encode(ServerMessage(StreamDelivered{c.actor, now, entries}));
    for (const auto& [a, other] : room.actors) {
        if (other == &c) continue;
        if (allPublic) {
            SendBytes(*other, shared);
            continue;
        }
        StreamDelivered mine{c.actor, now, {}};
        for (const StreamEntry& e : entries)
            if (Subscribed(*other, e.group)) mine.entries.push_back(e);
        if (!mine.entries.empty()) Send(*other, mine);
    }
}

// Removing first makes room: a client with 256 groups can swap one for another in a single
// request. Nothing here needs a room, but Enter and Leave both clear the set.
void RoomServer::Handle(Connection& c, ChangeGroups& m) {
    // One request: removes first, then adds. Group 0 is always received and cannot be left.
    for (int g : m.remove)
        c.groups.erase(g);
    int refused = 0;
    for (int g : m.add) {
        // Groups already held are skipped before the limit is tested, so naming one again at the
        // limit is not refused.
        if (g == 0 || c.groups.count(g)) continue;
        if (c.groups.size() >= kMaxGroups) {
            ++refused;
            continue;
        }
        c.groups.insert(g);
    }
    if (refused > 0)
        Refuse(c, "interest groups beyond the limit",
               std::to_string(refused) + " not added; " + std::to_string(kMaxGroups) + " are listened to");
}

void RoomServer::Handle(Connection& c, Ping& m) {
    // clientTime goes back untouched, so the client can take the round trip from its own clock and
    // compare the server's time with it.
    Send(c, Pong{m.clientTime, time()});
}

}  // namespace sortie::engine
