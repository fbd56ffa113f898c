#pragma once

#include <memory>
#include <string>

#include "engine/net/NetTransport.h"

namespace sortie::engine {

// A client's line to a room server in another process, over UDP. Stream records travel unreliable and sequenced
// (a late record is dropped, a lost one replaced by the next); everything else reliable and in order. Packets
// sent between two flushes go together in one datagram per kind. Connecting fails after connectTimeout without
// an answer (ServerUnreachable); a server silent for silenceTimeout, or one that shuts down, ends the line
// (ServerClosed). Both times are real time, whatever the game's speed.
class UdpTransport : public NetTransport {
public:
    struct Settings {
        std::string host = "127.0.0.1";
        int port = 0;
        double connectTimeout = 5.0;   // s
        double silenceTimeout = 10.0;  // s
        // The largest request this client sends, framing included; a server refuses what is larger than a socket
        // packet, so only a client that plays a faulty peer sets more.
        std::size_t maxPacketBytes = protocol::kMaxSocketPacketBytes;
    };

    explicit UdpTransport(Settings settings);
    ~UdpTransport() override;
    UdpTransport(const UdpTransport&) = delete;
    UdpTransport& operator=(const UdpTransport&) = delete;

    // False, with a log line, when the address cannot be resolved or no socket can be made.
    bool Open(OnPacket onPacket) override;
    // A packet larger than a socket packet may be is not sent: logged and counted.
    void Send(const protocol::Bytes& packet) override;
    void Close() override;
    void Poll() override;
    void Flush() override;

    bool connected() const;
    int refusedPackets() const;
    const Settings& settings() const { return settings_; }

private:
    struct Impl;
    Settings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sortie::engine
