#pragma once

// The wire protocol of the room service: every message between a client and the room server, and their byte
// encoding. This is the only place that knows the format, so a socket transport carries the same bytes the
// in-process one does. Decoding checks every length and tag: a malformed packet is refused, never read past.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/net/NetValue.h"

namespace sortie::engine::protocol {

using Bytes = std::vector<std::uint8_t>;

// What one packet may carry. A packet beyond a limit is refused whole, before its contents are read.
inline constexpr std::size_t kMaxClientPacketBytes = 256 * 1024;
inline constexpr std::size_t kMaxServerPacketBytes = 16 * 1024 * 1024;  // a joiner's snapshot of a full room
inline constexpr std::size_t kMaxProperties = 256;                      // keys in one table, also in a room's
inline constexpr std::size_t kMaxKeyBytes = 256;
inline constexpr std::size_t kMaxValueBytes = 64 * 1024;  // one encoded value, nested arrays included
inline constexpr std::size_t kMaxGroups = 256;            // interest groups one client listens to
// How far before its arrival a stream record's stamp may lie; an older claim is held to this.
inline constexpr double kMaxStreamAge = 2.0;  // s
// One packet between processes (the socket transport): a client's request beyond it is refused and counted.
inline constexpr std::size_t kMaxSocketPacketBytes = 64 * 1024;

// View ids come in blocks: actor n creates views n*1000+1 .. n*1000+999; block 0 is the room's (scene views and
// room objects). A view's block names who streams it, and no id arithmetic can overflow.
inline constexpr int kViewIdsPerActor = 1000;
inline constexpr int kMaxActor = std::numeric_limits<int>::max() / kViewIdsPerActor - 1;

enum class Target : std::uint8_t { All = 0, Others = 1, MasterClient = 2, Player = 3 };

struct RoomOptions {
    int maxPlayers = 0;  // 0: no limit
    bool visible = true;
    bool open = true;
    bool publishUserId = false;
    NetProperties customProperties;
    std::vector<std::string> lobbyProperties;  // keys of customProperties listed in the lobby
    std::string secret;                        // a joiner must give the same; never listed
    // Keys that any member may write (the master writes every key, a player its own table): of the room's table,
    // and of every player's table. The master may add more later (NetRoom::ShareKeys).
    std::vector<std::string> memberRoomKeys;
    std::vector<std::string> memberPlayerKeys;
};

struct PlayerRecord {
    int actor = 0;
    std::string nickname;
    std::string userId;  // empty unless the room publishes user ids
    NetProperties properties;
};

struct RoomListing {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool open = true;
    NetProperties properties;  // the lobby-listed keys only
};

struct ObjectRecord {
    int viewId = 0;  // the first of viewCount consecutive ids, one per view in the object's tree
    int viewCount = 1;
    int owner = 0;  // actor; 0 for a room object
    int creator = 0;
    std::string prefab;
    Vector3 position;
    Quaternion rotation;
    int group = 0;
    NetValue::Array data;
};

// One view's state in a stream packet: a block of values per observed component, so that one reader that reads
// too few or too many values cannot misalign the next.
struct StreamEntry {
    int viewId = 0;
    int group = 0;
    std::vector<NetValue::Array> blocks;
};

// ---------------------------------------------------------------- client to server
struct Hello {
    std::string appVersion, nickname, userId;
};
struct JoinLobby {};
struct LeaveLobby {};
struct CreateRoom {
    std::string name;
    RoomOptions options;
};
struct JoinRoom {
    std::string name;
    std::string secret;
    bool createIfMissing = false;
    RoomOptions options;  // used when created
};
struct LeaveRoom {
    bool becomeInactive = false;
};
struct SetProperties {
    int actor = 0;  // 0: the room
    NetProperties properties;
};
struct SetNickname {
    std::string nickname;
};
struct SetRoomFlags {
    std::int8_t open = -1;  // -1: unchanged
    std::int8_t visible = -1;
};
struct Instantiate {
    ObjectRecord object;
};
struct DestroyObject {
    int viewId = 0;
};
struct Call {
    int viewId = 0;
    std::string method;
    Target target = Target::All;
    int targetActor = 0;
    int group = 0;
    NetValue::Array args;
};
struct Stream {
    double sentAt = 0.0;  // the writer's estimate of server time when it wrote the records
    std::vector<StreamEntry> entries;
};
struct ChangeGroups {
    std::vector<int> remove, add;
};
struct Ping {
    double clientTime = 0.0;
};
// Master only: adds keys that any member may write (see RoomOptions).
struct ShareKeys {
    std::vector<std::string> roomKeys, playerKeys;
};

// ---------------------------------------------------------------- server to client
struct Welcome {
    double serverTime = 0.0;
};
struct LobbyJoined {};
struct RoomList {
    std::vector<RoomListing> rooms;
    int playersOnService = 0, playersInRooms = 0;
};
struct RoomJoined {
    bool created = false;
    int localActor = 0, masterActor = 0;
    std::string name;
    int maxPlayers = 0;
    bool open = true, visible = true;
    NetProperties properties;
    std::vector<std::string> lobbyProperties;
    std::vector<PlayerRecord> players;
    std::vector<ObjectRecord> objects;
};
struct JoinFailed {
    bool create = false;
    int code = 0;
    std::string reason;
};
struct RoomLeft {};
struct PlayerEntered {
    PlayerRecord player;
};
struct PlayerLeft {
    int actor = 0;
    bool inactive = false;
};
struct MasterSwitched {
    int actor = 0;
};
struct PropertiesChanged {
    int actor = 0;  // 0: the room
    NetProperties changed;
    int sender = 0;
};
struct NicknameChanged {
    int actor = 0;
    std::string nickname;
};
struct RoomFlagsChanged {
    bool open = true, visible = true;
};
struct ObjectCreated {
    ObjectRecord object;
};
struct ObjectDestroyed {
    int viewId = 0;
};
struct CallDelivered {
    int sender = 0;
    double serverTime = 0.0;
    int viewId = 0;
    std::string method;
    NetValue::Array args;
};
struct StreamDelivered {
    int sender = 0;
    double serverTime = 0.0;  // when the records were written, as the writer told it, within a bound of now
    std::vector<StreamEntry> entries;
};
struct Pong {
    double clientTime = 0.0, serverTime = 0.0;
};

using ClientMessage =
    std::variant<Hello, JoinLobby, LeaveLobby, CreateRoom, JoinRoom, LeaveRoom, SetProperties, SetNickname,
                 SetRoomFlags, Instantiate, DestroyObject, Call, Stream, ChangeGroups, Ping, ShareKeys>;
using ServerMessage = std::variant<Welcome, LobbyJoined, RoomList, RoomJoined, JoinFailed, RoomLeft, PlayerEntered,
                                   PlayerLeft, MasterSwitched, PropertiesChanged, NicknameChanged, RoomFlagsChanged,
                                   ObjectCreated, ObjectDestroyed, CallDelivered, StreamDelivered, Pong>;

// Join and create failure codes.
enum JoinError : int {
    kRoomExists = 32766,
    kRoomFull = 32765,
    kRoomClosed = 32764,
    kRoomNotFound = 32758,
    kWrongSecret = 32757,
    kInvalidOperation = -2,
};

// The actor whose block a view id lies in (0: the room's), or -1 for an id that no view can have.
int BlockOwner(int viewId);
// Why a network object cannot be created as described (empty when it can): its views must lie in its owner's
// block, its position be finite and its rotation finite and not zero.
std::string CheckObject(const ObjectRecord& object);

// Stream records, which may travel unreliably (the next record replaces a lost one); everything else must arrive
// once and in order.
bool IsClientStream(const Bytes& packet);
bool IsServerStream(const Bytes& packet);

Bytes Encode(const ClientMessage& message);
Bytes Encode(const ServerMessage& message);
// Encode(message).size(), without the bytes.
std::size_t EncodedSize(const ClientMessage& message);
// nullopt when the bytes are not one whole well-formed message within the limits above (error says where).
std::optional<ClientMessage> DecodeClient(const Bytes& bytes, std::string* error = nullptr);
std::optional<ServerMessage> DecodeServer(const Bytes& bytes, std::string* error = nullptr);
// Whether DecodeClient takes back the stream that Encode made into `bytes` bytes: no value in it longer than a
// value may be, none with arrays nested too deep.
bool ReadsWhole(const Stream& stream, std::size_t bytes);

}  // namespace sortie::engine::protocol
