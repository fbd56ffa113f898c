/*
 * Lets the network tests drive either end of a connection in one process and read back what
 * happened as plain values. Callbacks and remote calls turn into strings kept in arrival order, so
 * a test compares text. A raw peer feeds encoded messages straight into a RoomServer and decodes
 * the replies, while the scripted transport stands in the server's place and hands a client
 * whatever the test answers. The probe components are named by type in prefabs written to a
 * temporary folder that lasts as long as the object that made it.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetTransport.h"
#include "engine/net/NetworkView.h"
#include "engine/net/Protocol.h"
#include "engine/net/RoomServer.h"

namespace sortie::engine::test {

// Records what reaches a client, as "Callback(details)".
class NetRecorder : public NetCallbacks {
public:
    // Grows in callback order and nothing here clears it, so Has and Count look at everything
    // since the recorder was made unless a test empties it.
    std::vector<std::string> events;

    void OnConnectedToMaster() override { events.push_back("ConnectedToMaster"); }
    void OnDisconnected(NetDisconnectCause c) override {
        events.push_back(std::string("Disconnected(") + NetDisconnectCauseName(c) + ")");
    }
    void OnConnectionFailed(NetDisconnectCause c) override {
        events.push_back(std::string("ConnectionFailed(") + NetDisconnectCauseName(c) + ")");
    }
    void OnJoinedLobby() override { events.push_back("JoinedLobby"); }
    void OnRoomListUpdate(const std::vector<NetRoomInfo>& rooms) override {
        events.push_back("RoomList(" + std::to_string(rooms.size()) + ")");
    }
    void OnCreatedRoom() override { events.push_back("CreatedRoom"); }
    void OnCreateRoomFailed(int code, const std::string& reason) override {
        events.push_back("CreateRoomFailed(" + std::to_string(code) + " " + reason + ")");
    }
    void OnJoinedRoom() override { events.push_back("JoinedRoom"); }
    void OnJoinRoomFailed(int code, const std::string& reason) override {
        events.push_back("JoinRoomFailed(" + std::to_string(code) + " " + reason + ")");
    }
    void OnLeftRoom() override { events.push_back("LeftRoom"); }
    void OnPlayerEnteredRoom(const NetPlayer& p) override { events.push_back("PlayerEntered(" + p.nickName() + ")"); }
    void OnPlayerLeftRoom(const NetPlayer& p) override { events.push_back("PlayerLeft(" + p.nickName() + ")"); }
    void OnMasterClientSwitched(const NetPlayer& p) override {
        events.push_back("MasterSwitched(" + p.nickName() + ")");
    }
    void OnRoomPropertiesUpdate(const NetProperties& changed) override {
        std::string keys;
        // Keys are joined in table order without their values: changes to Z and then A give
        // "RoomProps(Z,A)", and an empty change gives "RoomProps()".
        for (const std::string& k : changed.keys())
            keys += (keys.empty() ? "" : ",") + k;
        events.push_back("RoomProps(" + keys + ")");
    }
    void OnPlayerPropertiesUpdate(const NetPlayer& p, const NetProperties& changed) override {
        std::string keys;
        for (const std::string& k : changed.keys())
            keys += (keys.empty() ? "" : ",") + k;
        events.push_back("PlayerProps(" + p.nickName() + ":" + keys + ")");
    }

    // Matches the whole string, details included: "JoinRoomFailed" alone does not find an entry
    // that also carries a code and a reason.
    bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// A network component: remote calls it records and a stream of a counter.
class NetProbe : public Component, public NetObservable {
public:
    struct Received {
        int value;
        double timestamp;
        int sender;
    };
    std::vector<std::string> calls;
    std::vector<Received> stream;
    // Raised before each write, so the first record carries 1 and the field then equals the number
    // of records this probe has written.
    int counter = 0;

    void RPC_Note(std::string text, const NetMessageInfo& info) {
        calls.push_back(text + " from " + (info.sender ? info.sender->nickName() : "?"));
    }
    void RPC_Ping() { calls.push_back("Ping"); }
    // b is cut towards zero before the addition: 2 and 3.9 record "Sum 5".
    void RPC_Sum(int a, float b) { calls.push_back("Sum " + std::to_string(a + static_cast<int>(b))); }
    void RPC_Vector(Vector3 v, std::vector<int> list) {
        // The three parts are added before the cast, so (1.5, 1.5, 0) records 3, not 2.
        calls.push_back("Vector " + std::to_string(static_cast<int>(v.x + v.y + v.z)) + " list " +
                        std::to_string(list.size()));
    }
    void RPC_Damage(NetPlayer* by) { calls.push_back("Damage by " + (by ? by->nickName() : std::string("nobody"))); }
    // A call that names a player in its arguments, as a request for an answer does.
    void RPC_Claim(NetPlayer* claimed, const NetMessageInfo& info) {
        calls.push_back("claims " + (claimed ? claimed->nickName() : std::string("nobody")) + ", sent by " +
                        (info.sender ? info.sender->nickName() : std::string("?")));
    }
    // Serves both directions: the writing branch returns early, and what follows runs only when a
    // record is being read.
    void OnSerializeNetworkView(NetStream& s, const NetMessageInfo& info) override {
        if (s.isWriting()) {
            s.SendNext(++counter);
            return;
        }
        // Counting up from 0 never writes -1, so a -1 in the stream shows a read that left v
        // untouched.
        int v = -1;
        s.Serialize(v);
        // A record without a sender is kept as actor 0.
        stream.push_back({v, info.timestamp, info.sender ? info.sender->actorNumber() : 0});
    }
};

// A second observed component, to show records are framed per component: it writes two values.
class NetProbeTail : public Component, public NetObservable {
public:
    std::vector<std::string> read;
    std::vector<std::size_t> lengths;  // of each record read
    // Tests replace it to change the record's size, for instance with a text longer than a value
    // may be.
    std::string text = "tail";         // what it writes first
    void OnSerializeNetworkView(NetStream& s, const NetMessageInfo&) override {
        if (s.isWriting()) {
            s.SendNext(text);
            s.SendNext(7);
            return;
        }
        lengths.push_back(s.count());
        // Hides the member of the same name, so reading a record does not change what this
        // component writes next.
        std::string text;
        int n = 0;
        // Reads in the order of the writes, text and then number; the default record comes back as
        // "tail7".
        s.Serialize(text);
        s.Serialize(n);
        read.push_back(text + std::to_string(n));
    }
};

// A client of a room server that speaks the protocol itself, so it can send what no NetClient would.
class RawPeer {
public:
    // The id must be stored before the greeting goes out, because Send passes it to the server.
    // The server is held by reference and must outlive the peer, whose destructor still calls it.
    RawPeer(RoomServer& server, const std::string& nickname, const std::string& appVersion = "1.0") : server_(server) {
        id_ = server.Accept([this](const protocol::Bytes& bytes) {
            // A reply that does not decode leaves no entry in received.
            if (auto m = protocol::DecodeServer(bytes)) received.push_back(std::move(*m));
        });
        Send(protocol::Hello{appVersion, nickname, nickname});
    }
    ~RawPeer() { server_.Close(id_); }
    // The callback given to the server captures this, and a copy would close the same connection a
    // second time.
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    void Send(const protocol::ClientMessage& message) { server_.Receive(id_, protocol::Encode(message)); }
    // Skips the encoder, so a test can send damaged or oversized packets.
    void SendBytes(const protocol::Bytes& bytes) { server_.Receive(id_, bytes); }
    RoomServer::ConnectionId id() const { return id_; }
    // Joins a room and answers the actor number it got (0 when the join failed).
    int Join(const std::string& room) {
        // Nothing here waits, so this relies on the server answering before Send returns.
        Send(protocol::JoinRoom{room, {}, false, {}});
        auto joined = Got<protocol::RoomJoined>();
        return joined.empty() ? 0 : joined.back().localActor;
    }
    template <class T>
    std::vector<T> Got() const {
        // Copies the messages in arrival order, so the result stays valid when later replies make
        // received grow.
        std::vector<T> out;
        for (const auto& m : received)
            if (const T* t = std::get_if<T>(&m)) out.push_back(*t);
        return out;
    }

    std::vector<protocol::ServerMessage> received;

private:
    RoomServer& server_;
    RoomServer::ConnectionId id_ = 0;
};

// A transport whose server is the test: it keeps what the client sends and hands the client crafted answers.
class ScriptedTransport : public NetTransport {
public:
    struct Line {
        OnPacket deliver;
        std::vector<protocol::Bytes> sent;
        void Answer(const protocol::ServerMessage& m) {
            // Empty before Open and after Close, when an answer is simply discarded.
            if (deliver) deliver(protocol::Encode(m));
        }
    };
    explicit ScriptedTransport(std::shared_ptr<Line> line) : line_(std::move(line)) {}
    bool Open(OnPacket onPacket) override {
        line_->deliver = std::move(onPacket);
        return true;
    }
    void Send(const protocol::Bytes& packet) override { line_->sent.push_back(packet); }
    // Ends delivery only; the packets already sent stay readable.
    void Close() override { line_->deliver = nullptr; }

private:
    // Shared, so a test that keeps its own pointer can read what was sent and answer while the
    // transport is in use.
    std::shared_ptr<Line> line_;
};

// A content folder with the network prefabs the tests create.
class NetContent {
public:
    NetContent() {
        // The process id and test name keep parallel runs apart. It needs a running test, as
        // current_test_info is null outside one, and two of these alive in one test would share a
        // folder that the first to go deletes.
        root_ =
            std::filesystem::temp_directory_path() / ("sortie-net-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        Write("NetPlane", R"({"kind": "prefab", "object": {"name": "NetPlane", "components": [
            {"type": "NetworkView"}, {"type": "NetProbe"}, {"type": "NetProbeTail"}]}})");
        // Two views: the root's and a child's, as an aircraft with a separate stream view.
        Write("NetPair", R"({"kind": "prefab", "object": {"name": "NetPair", "components": [
            {"type": "NetworkView"}, {"type": "NetProbe"}],
            "children": [{"name": "Stream", "components": [{"type": "NetworkView"}, {"type": "NetProbe"}]}]}})");
        Write("NoView", R"({"kind": "prefab", "object": {"name": "NoView", "components": [{"type": "NetProbe"}]}})");
    }
    ~NetContent() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which in a destructor
        // would end the program.
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& folder() const { return root_; }

private:
    // The temporary stream closes at the end of the statement, so the file is written out before
    // the constructor goes on.
    void Write(const std::string& name, const std::string& json) { std::ofstream(root_ / (name + ".json")) << json; }
    std::filesystem::path root_;
};

}  // namespace sortie::engine::test
