#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace sortie::engine {

class RoomServer;

// Puts a room server on a UDP port: each client that connects is one connection of the server, whose answers
// go back on the line they belong to (stream records unreliable and sequenced, everything else reliable and in
// order), batched per client until the next service. A client silent for silenceTimeout is dropped and leaves
// its room, so the master role moves on. What one client may be sent is capped: stream records beyond the cap
// are shed, calls and the rest are not. A packet from a client larger than a socket packet may be is refused
// and counted. Everything runs on the caller's thread, inside Service.
class UdpRoomHost {
public:
    struct Settings {
        std::string bindAddress = "127.0.0.1";
        int port = 0;  // 0: the system picks a free one (see port())
        int maxClients = 64;
        double silenceTimeout = 10.0;        // s, real time
        double bandwidthCap = 128.0 * 1024;  // bytes a second sent to one client
        double bandwidthBurst = 0.25;        // s of the cap that may go at once
    };
    struct Stats {
        int clients = 0;
        std::int64_t oversizePackets = 0;               // refused: larger than a socket packet
        std::int64_t malformedBatches = 0;              // a packet length that ran past its datagram
        std::int64_t shedStreams = 0;                   // stream records not sent to a client over its cap
        std::int64_t bytesSent = 0, bytesReceived = 0;  // UDP payload
        std::int64_t datagramsSent = 0, datagramsReceived = 0;
    };

    UdpRoomHost(RoomServer& server, Settings settings);
    ~UdpRoomHost();
    UdpRoomHost(const UdpRoomHost&) = delete;
    UdpRoomHost& operator=(const UdpRoomHost&) = delete;

    // Binds the port; false with the reason in error.
    bool Open(std::string* error = nullptr);
    bool isOpen() const;
    int port() const;
    // Handles what arrived (waiting up to wait seconds for the first of it), then sends what the server answered.
    void Service(double wait = 0.0);
    // Tells every client that the server goes (they report the line closed), then releases the port.
    void Close();

    Stats stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sortie::engine
