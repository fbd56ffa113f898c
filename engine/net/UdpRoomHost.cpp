/*
 * Carries a RoomServer's packets over UDP with ENet, batching them per client and channel. Service
 * drives it: incoming events become Accept, Receive and Close calls on the server, whose answers
 * come back through Deliver and wait in the client's batches until these fill up or FlushAll sends
 * them at the end of the service. Clients are keyed by their ENet peer, and a server connection
 * lasts as long as its entry in that map. Between Open and Close the host must be serviced
 * regularly, or nothing is received and small batches stay unsent.
 */
#include "engine/net/UdpRoomHost.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/net/EnetLibrary.h"
#include "engine/net/Protocol.h"
#include "engine/net/RoomServer.h"
#include "engine/net/UdpBatch.h"

namespace sortie::engine {

namespace {
using Clock = std::chrono::steady_clock;
// The channel numbers are also the indices into Client::batch, and kChannels is the count given to
// the library.
constexpr enet_uint8 kReliable = 0, kStreams = 1, kChannels = 2;
constexpr std::size_t kStreamBatchBytes = 1100;         // one datagram, as the client's
constexpr std::size_t kReliableBatchBytes = 64 * 1024;  // fragments of a reliable batch are resent by the library
constexpr int kCloseWaitMs = 300;
}  // namespace

// Holds the socket, the clients and the counters. The server is only referenced and must outlive
// the host, because closing still calls it for the clients that remain.
struct UdpRoomHost::Impl {
    struct Client {
        RoomServer::ConnectionId id = 0;
        ENetPeer* peer = nullptr;
        protocol::Bytes batch[kChannels];
        double tokens = 0.0;  // bytes that may still go now
        Clock::time_point refilled;
        bool loggedOversize = false, loggedMalformed = false;
        enet_uint32 heardAt = 0;  // library time of the connection or its last packet
    };

    RoomServer& server;
    Settings settings;
    // Null while closed; the public methods test it to tell whether there is a socket to work on.
    ENetHost* host = nullptr;
    std::map<ENetPeer*, Client> clients;
    Stats stats;

    Impl(RoomServer& s, Settings st) : server(s), settings(std::move(st)) {}

    // The most a client can save up, but never less than two full stream batches (2200 bytes), so
    // that a small cap still lets streams through.
    double Burst() const { return std::max(settings.bandwidthCap * settings.bandwidthBurst, 2.0 * kStreamBatchBytes); }

    void SendBatch(Client& c, enet_uint8 channel) {
        protocol::Bytes& b = c.batch[channel];
        if (b.empty()) return;
        // Only the reliable channel's batches are resent; a lost stream batch stays lost, since
        // later records follow it.
        ENetPacket* packet =
            enet_packet_create(b.data(), b.size(), channel == kReliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // The library owns the packet once the send succeeds; on failure it is still ours to
        // destroy. The batch is emptied either way, so a failed send is not tried again.
        if (packet && enet_peer_send(c.peer, channel, packet) < 0) enet_packet_destroy(packet);
        b.clear();
    }

    void Deliver(ENetPeer* peer, const protocol::Bytes& bytes) {
        // The server may still have bytes for a peer whose entry Gone has erased; they are dropped
        // here.
        auto it = clients.find(peer);
        if (it == clients.end()) return;
        Client& c = it->second;
        const bool stream = protocol::IsServerStream(bytes);
        // The cap refills with time; calls and the rest always go and spend from it, so that streams are what
        // gives way when a client's line is full.
        const auto now = Clock::now();
        c.tokens = std::min(Burst(),
                            c.tokens + settings.bandwidthCap * std::chrono::duration<double>(now - c.refilled).count());
        c.refilled = now;
        // A 500-byte call costs 502. With 100 tokens left it still goes and leaves -402, so at a
        // cap of 10,000 bytes a second a 100-byte stream record (cost 101) is shed until about 50
        // ms have passed.
        const double cost = static_cast<double>(bytes.size() + UdpBatch::Overhead(bytes.size()));
        if (stream && c.tokens < cost) {
            ++stats.shedStreams;
            return;
        }
        c.tokens -= cost;
        const enet_uint8 channel = stream ? kStreams : kReliable;
        const std::size_t limit = stream ? kStreamBatchBytes : kReliableBatchBytes;
        // With 1000 bytes waiting, a stream record costing 101 would make 1101, so the 1000 go
        // first. A packet larger than the limit is appended to an empty batch and goes out alone.
        if (!c.batch[channel].empty() && c.batch[channel].size() + static_cast<std::size_t>(cost) > limit)
            SendBatch(c, channel);
        UdpBatch::Append(c.batch[channel], bytes);
    }

    void Connected(ENetPeer* peer) {
        const enet_uint32 silence = static_cast<enet_uint32>(settings.silenceTimeout * 1000.0 + 0.5);
        // Equal minimum and maximum give the library the same silence limit as the check in
        // Service.
        enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, silence, silence);
        // The library would thin out records when the round trip varies; the cap below decides instead.
        enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
        // The entry is set up before Accept is called, so bytes delivered from within that call
        // already find the peer. References into a std::map stay valid when other clients are
        // added or removed.
        Client& c = clients[peer];
        c.peer = peer;
        c.tokens = Burst();
        c.refilled = Clock::now();
        c.heardAt = enet_time_get();
        c.id = server.Accept([this, peer](const protocol::Bytes& bytes) { Deliver(peer, bytes); });
    }

    void Received(ENetPeer* peer, const ENetPacket& packet) {
        auto it = clients.find(peer);
        if (it == clients.end()) return;
        Client& c = it->second;
        // Set before any check, so that even a refused packet counts as a sign of life.
        c.heardAt = enet_time_get();
        if (packet.dataLength > protocol::kMaxSocketPacketBytes) {
            ++stats.oversizePackets;
            if (!c.loggedOversize)
                Debug::LogWarning("room host: refused a packet of " + std::to_string(packet.dataLength) +
                                  " bytes from connection " + std::to_string(c.id) + " (at most " +
                                  std::to_string(protocol::kMaxSocketPacketBytes) +
                                  "); repeats are counted, not logged");
            c.loggedOversize = true;
            return;
        }
        std::vector<protocol::Bytes> packets;
        std::string error;
        if (!UdpBatch::Split(packet.data, packet.dataLength, protocol::kMaxSocketPacketBytes, packets, &error)) {
            ++stats.malformedBatches;
            if (!c.loggedMalformed)
                Debug::LogWarning("room host: dropped the rest of a damaged batch from connection " +
                                  std::to_string(c.id) + ": " + error + "; repeats are counted, not logged");
            c.loggedMalformed = true;
        }
        const RoomServer::ConnectionId id = c.id;  // a packet may end the connection; the map entry stays until then
        // Packets read before the damaged spot are still handed on, in order.
        for (const protocol::Bytes& p : packets)
            server.Receive(id, p);
    }

    void Gone(ENetPeer* peer) {
        auto it = clients.find(peer);
        if (it == clients.end()) return;
        const RoomServer::ConnectionId id = it->second.id;
        // Erased before the server is told, so that anything sent to this peer during Close finds
        // no entry. A second call for the same peer returns above, and the server hears of each
        // end once.
        clients.erase(it);
        server.Close(id);  // the room hears it; the master role moves when it was the master
    }

    void FlushAll() {
        for (auto& [peer, c] : clients) {
            SendBatch(c, kReliable);
            SendBatch(c, kStreams);
        }
        // Puts the queued packets on the wire now instead of at the next service.
        enet_host_flush(host);
        // The library's counters are 32 bits: they are taken over at every service.
        stats.bytesSent += host->totalSentData;
        stats.bytesReceived += host->totalReceivedData;
        stats.datagramsSent += host->totalSentPackets;
        stats.datagramsReceived += host->totalReceivedPackets;
        host->totalSentData = host->totalReceivedData = 0;
        host->totalSentPackets = host->totalReceivedPackets = 0;
    }
};

UdpRoomHost::UdpRoomHost(RoomServer& server, Settings settings)
    : impl_(std::make_unique<Impl>(server, std::move(settings))) {}

UdpRoomHost::~UdpRoomHost() {
    Close();
}

bool UdpRoomHost::isOpen() const {
    return impl_->host != nullptr;
}

bool UdpRoomHost::Open(std::string* error) {
    Impl& m = *impl_;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Opening an open host succeeds and changes nothing.
    if (m.host) return true;
    if (!EnetLibrary::Acquire()) return fail("the UDP socket library cannot start");
    if (m.settings.port < 0 || m.settings.port > 65535) return fail("the port must be 0 to 65535");
    ENetAddress address{};
    // A numeric address is tried first, and only if that fails is the text looked up as a host
    // name.
    if (enet_address_set_host_ip(&address, m.settings.bindAddress.c_str()) != 0 &&
        enet_address_set_host(&address, m.settings.bindAddress.c_str()) != 0)
        return fail("the address '" + m.settings.bindAddress + "' does not resolve");
    address.port = static_cast<enet_uint16>(m.settings.port);
    // The two zeros leave bandwidth unlimited in the library, as the cap is applied in Deliver.
    m.host = enet_host_create(&address, static_cast<std::size_t>(std::max(1, m.settings.maxClients)), kChannels, 0, 0);
    if (!m.host)
        return fail("cannot bind UDP " + m.settings.bindAddress + ":" + std::to_string(m.settings.port) +
                    " (in use, or not an address of this machine)");
    // Beyond a socket packet a client's request is refused by us, counted; far beyond it the library drops it.
    m.host->maximumPacketSize = 4 * protocol::kMaxSocketPacketBytes;
    return true;
}

int UdpRoomHost::port() const {
    const Impl& m = *impl_;
    if (!m.host) return 0;
    ENetAddress bound{};
    // With port 0 the system picks a free one, which only the socket knows; the host's own address
    // would still say 0.
    if (enet_socket_get_address(m.host->socket, &bound) == 0) return bound.port;
    return m.host->address.port;
}

void UdpRoomHost::Service(double wait) {
    Impl& m = *impl_;
    if (!m.host) return;
    ENetEvent event;
    // Rounded to the nearest millisecond, so 0.0166 s waits 17 ms; a negative wait becomes 0.
    auto waitMs = static_cast<enet_uint32>(std::max(0.0, wait) * 1000.0 + 0.5);
    while (enet_host_service(m.host, &event, waitMs) > 0) {
        // Only the first call may wait; the rest drain what has already arrived.
        waitMs = 0;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                m.Connected(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                m.Received(event.peer, *event.packet);
                // A received packet belongs to us, and Received has copied what it needs out of it
                // by now.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                m.Gone(event.peer);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    // The library only notices silence when a resend falls due, which backs off; the rule is counted from the
    // last datagram instead.
    const enet_uint32 now = enet_time_get();
    const auto silence = static_cast<enet_uint32>(m.settings.silenceTimeout * 1000.0 + 0.5);
    std::vector<ENetPeer*> silent;
    for (auto& [peer, c] : m.clients) {
        // The more recent of the two signs counts: a client that sends no packets but still
        // acknowledges the library's pings is not silent. The macro copes with the 32-bit
        // millisecond clock wrapping round.
        const enet_uint32 quiet =
            std::min(ENET_TIME_DIFFERENCE(now, c.heardAt), ENET_TIME_DIFFERENCE(now, peer->lastReceiveTime));
        if (quiet >= silence) silent.push_back(peer);
    }
    // Gone erases from the map, so the silent peers are collected first and dropped after the loop
    // over it.
    for (ENetPeer* peer : silent) {
        Debug::LogWarning("room host: connection " + std::to_string(m.clients[peer].id) + " was silent for " +
                          std::to_string(silence / 1000.0) + " s and is dropped");
        m.Gone(peer);
        // This raises no disconnect event on our side, which is why Gone is called by hand.
        enet_peer_disconnect_now(peer, 0);
    }
    m.FlushAll();
}

void UdpRoomHost::Close() {
    Impl& m = *impl_;
    if (!m.host) return;
    // Must come before the disconnects, which discard whatever is still queued for a peer.
    m.FlushAll();
    for (auto& [peer, c] : m.clients)
        enet_peer_disconnect(peer, 0);
    // A moment for the goodbyes to be heard; a client that misses it notices the silence.
    const auto until = Clock::now() + std::chrono::milliseconds(kCloseWaitMs);
    ENetEvent event;
    // Each call waits 10 ms at most, so the deadline is checked often and the loop ends early once
    // every client has answered. Packets arriving now are destroyed unread.
    while (!m.clients.empty() && Clock::now() < until && enet_host_service(m.host, &event, 10) >= 0) {
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) m.Gone(event.peer);
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    // Clients that did not answer in time are ended here, erased before the server is told, as in
    // Gone.
    for (auto it = m.clients.begin(); it != m.clients.end();) {
        const RoomServer::ConnectionId id = it->second.id;
        it = m.clients.erase(it);
        m.server.Close(id);
    }
    m.FlushAll();
    enet_host_destroy(m.host);
    // Makes a repeated Close, such as the destructor's, return at once, and lets Open start
    // afresh.
    m.host = nullptr;
}

UdpRoomHost::Stats UdpRoomHost::stats() const {
    const Impl& m = *impl_;
    Stats s = m.stats;
    // The client count is taken from the map on reading; the other counters run on across Close
    // and Open.
    s.clients = static_cast<int>(m.clients.size());
    return s;
}

}  // namespace sortie::engine
