#pragma once

#include <functional>

#include "engine/net/Protocol.h"

namespace sortie::engine {

class RoomServer;

// Why a client is no longer connected: its own call, a server it never reached, or a line that failed later (the
// server shut down, or was silent for too long).
enum class NetDisconnectCause { None, ClientLogic, ServerUnreachable, ServerClosed };
const char* NetDisconnectCauseName(NetDisconnectCause cause);

// Carries the protocol's packets between a client and a room server. The client API sees only this, so a socket
// transport can replace the in-process one without a change above it.
class NetTransport {
public:
    using OnPacket = std::function<void(const protocol::Bytes&)>;
    using OnLost = std::function<void(NetDisconnectCause)>;
    virtual ~NetTransport() = default;
    // False when the server cannot be reached at once. A line that fails later is reported through the callback
    // of SetOnLost, once: ServerUnreachable while the server has never answered, ServerClosed after.
    virtual bool Open(OnPacket onPacket) = 0;
    virtual void Send(const protocol::Bytes& packet) = 0;
    virtual void Close() = 0;
    // Moves what waits on the line: called each time the client services its connection, before it reads.
    virtual void Poll() {}
    // Puts everything Send was given since the last flush on the line (a socket sends them together).
    virtual void Flush() {}

    void SetOnLost(OnLost onLost) { onLost_ = std::move(onLost); }

protected:
    void ReportLost(NetDisconnectCause cause) {
        if (onLost_) onLost_(cause);
    }

private:
    OnLost onLost_;
};

// A direct line to a server in the same process (offline play, tests, scripted peers). A packet sent reaches the
// server at once; the server's answers wait in the client's inbox until the client services its connection.
class InProcessTransport : public NetTransport {
public:
    explicit InProcessTransport(RoomServer* server) : server_(server) {}
    ~InProcessTransport() override { Close(); }

    bool Open(OnPacket onPacket) override;
    void Send(const protocol::Bytes& packet) override;
    void Close() override;
    // Whether the server would take this stream without a word and pass it to no one (RoomServer::HearsNoOne).
    bool HearsNoOne(const protocol::Stream& stream, std::size_t bytes) const;

private:
    RoomServer* server_;
    int connection_ = 0;
};

}  // namespace sortie::engine
