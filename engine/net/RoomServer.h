#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/net/Protocol.h"

namespace sortie::engine {

// The room service's server: connections, lobbies (one per application version, so only equal versions meet),
// rooms with their actors, properties, cached network objects, interest groups and the server clock. It speaks only
// the protocol's bytes, so any transport can carry them. Everything runs on the caller's thread, in the order
// packets are received.
class RoomServer {
public:
    using ConnectionId = int;
    using Deliver = std::function<void(const protocol::Bytes&)>;
    using Clock = std::function<double()>;

    // Without a clock, server time is the steady clock since construction.
    explicit RoomServer(Clock clock = {});
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // A new connection; deliver receives every packet for it.
    ConnectionId Accept(Deliver deliver);
    // One packet from a connection. A packet that cannot be decoded, or that asks for what its sender may not do,
    // is refused: counted, and logged the first time each connection commits that kind of fault.
    void Receive(ConnectionId connection, const protocol::Bytes& packet);
    // Whether the stream, encoded in `bytes` bytes, would be taken from the connection without a word and passed to
    // no one: its sender alone in its room, every record its own, the packet one the reader takes whole and no room
    // list waiting to go out after it. Receiving such a stream changes nothing here.
    bool HearsNoOne(ConnectionId connection, const protocol::Stream& stream, std::size_t bytes) const;
    // The connection is gone: the player leaves its room.
    void Close(ConnectionId connection);

    double time() const;
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    // Receives one line for each thing a watching operator wants to know: a room made, opened, closed or gone, a
    // player joining or leaving, the master role moving.
    void SetEventLog(std::function<void(const std::string&)> log) { eventLog_ = std::move(log); }

    int connectionCount() const;
    int roomCount() const;
    // Number of packets refused, whole or in part, as malformed, out of place or beyond the sender's rights.
    int droppedPackets() const { return dropped_; }

private:
    struct Connection;
    struct Room;

    void Handle(Connection& c, protocol::Hello& m);
    void Handle(Connection& c, protocol::JoinLobby& m);
    void Handle(Connection& c, protocol::LeaveLobby& m);
    void Handle(Connection& c, protocol::CreateRoom& m);
    void Handle(Connection& c, protocol::JoinRoom& m);
    void Handle(Connection& c, protocol::LeaveRoom& m);
    void Handle(Connection& c, protocol::SetProperties& m);
    void Handle(Connection& c, protocol::SetNickname& m);
    void Handle(Connection& c, protocol::SetRoomFlags& m);
    void Handle(Connection& c, protocol::Instantiate& m);
    void Handle(Connection& c, protocol::DestroyObject& m);
    void Handle(Connection& c, protocol::Call& m);
    void Handle(Connection& c, protocol::Stream& m);
    void Handle(Connection& c, protocol::ChangeGroups& m);
    void Handle(Connection& c, protocol::Ping& m);
    void Handle(Connection& c, protocol::ShareKeys& m);

    void Send(Connection& c, const protocol::ServerMessage& m);
    void SendBytes(Connection& c, const protocol::Bytes& bytes);
    // what is the kind of fault (one log line per connection and kind), detail the particulars of the first.
    void Refuse(Connection& c, std::string_view what, std::string_view detail = {});
    bool Controls(const Connection& c, const Room& room, int viewId) const;
    Room* FindRoom(const std::string& app, const std::string& name);
    void Enter(Connection& c, Room& room, bool created);
    void Leave(Connection& c, bool inactive);
    void JoinFail(Connection& c, bool create, int code, std::string reason);
    protocol::PlayerRecord RecordOf(const Connection& c, const Room& room) const;
    bool Subscribed(const Connection& c, int group) const;
    void MarkLobbyDirty(const std::string& app) { dirtyApps_.insert(app); }
    void SendRoomLists();
    void Event(const std::string& line) {
        if (eventLog_) eventLog_(line);
    }
    protocol::RoomList ListFor(const std::string& app) const;

    Clock clock_;
    std::function<void(const std::string&)> eventLog_;
    double start_ = 0.0;
    std::map<ConnectionId, std::unique_ptr<Connection>> connections_;
    std::vector<std::unique_ptr<Room>> rooms_;  // creation order
    std::set<std::string> dirtyApps_;
    ConnectionId nextConnection_ = 1;
    int dropped_ = 0;
};

}  // namespace sortie::engine
