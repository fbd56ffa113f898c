#pragma once

#include <functional>

#include "engine/net/Protocol.h"

namespace sortie::engine {

class RoomServer;

// Carries the protocol's packets between a client and a room server. The client API sees only this, so a socket
// transport can replace the in-process one without a change above it.
class NetTransport {
public:
    using OnPacket = std::function<void(const protocol::Bytes&)>;
    virtual ~NetTransport() = default;
    // False when the server cannot be reached.
    virtual bool Open(OnPacket onPacket) = 0;
    virtual void Send(const protocol::Bytes& packet) = 0;
    virtual void Close() = 0;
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

private:
    RoomServer* server_;
    int connection_ = 0;
};

}  // namespace sortie::engine
