/*
 * Keeps one ENet connection to a room server and moves batched packets over it. Open only starts
 * the handshake; Poll drives it, hands arriving packets to the callback and notices timeouts, so
 * nothing progresses unless the caller keeps calling Poll. Send fills a batch per channel, or a
 * waiting list while the handshake runs, and Flush puts the batches on the wire. Every way the
 * line ends passes through Impl::Destroy; Poll then reports the loss, while Close ends it without
 * a report.
 */
#include "engine/net/UdpTransport.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/net/EnetLibrary.h"
#include "engine/net/UdpBatch.h"

namespace sortie::engine {

namespace {
using Clock = std::chrono::steady_clock;
// The channel numbers also index Impl::batch, so they must stay below kChannels.
constexpr enet_uint8 kReliable = 0, kStreams = 1, kChannels = 2;
// Stream batches stay inside one datagram: a fragment lost would cost every record of the batch.
constexpr std::size_t kStreamBatchBytes = 1100;
constexpr int kDisconnectWaitMs = 200;

// Rounds to the nearest millisecond, so 0.0016 s gives 2; zero, negative and NaN input give 0.
enet_uint32 Milliseconds(double seconds) {
    return static_cast<enet_uint32>(seconds > 0.0 ? seconds * 1000.0 + 0.5 : 0.0);
}
}  // namespace

// Three states: no host means closed, a host without connected means the handshake is running, and
// both mean the line is up. Destroy returns to the first from either of the others but leaves
// refused and loggedMalformed as they are, so these span reopenings.
struct UdpTransport::Impl {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    Clock::time_point openedAt;
    OnPacket onPacket;
    std::vector<protocol::Bytes> waiting;  // reliable packets sent before the server answered
    protocol::Bytes batch[kChannels];
    int refused = 0;
    bool loggedMalformed = false;
    enet_uint32 heardAt = 0;  // library time of the connection or the last packet

    // Since the last sign of the server: a packet, or an acknowledgement the library saw.
    enet_uint32 SilentFor(enet_uint32 now) const {
        // The smaller age is the more recent sign: at now 12000, with heardAt 9000 and
        // lastReceiveTime 11500, the silence is 500 ms. Needs a live peer.
        return std::min(ENET_TIME_DIFFERENCE(now, heardAt), ENET_TIME_DIFFERENCE(now, peer->lastReceiveTime));
    }

    void SendBatch(enet_uint8 channel) {
        protocol::Bytes& b = batch[channel];
        if (b.empty() || !peer) return;
        // ENet copies the bytes here, so the batch can be cleared below while the packet is still
        // queued.
        ENetPacket* packet =
            enet_packet_create(b.data(), b.size(), channel == kReliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // A successful send passes ownership of the packet to ENet; after a failed one it is still
        // ours to free.
        if (packet && enet_peer_send(peer, channel, packet) < 0) enet_packet_destroy(packet);
        b.clear();
    }
    // Sends the pending batch first when the new packet would overflow it: with 1000 bytes of
    // streams waiting, a 120-byte record passes 1100 and starts a new batch. An empty batch takes
    // a packet of any size, so an oversized record travels alone.
    void Queue(const protocol::Bytes& packet, enet_uint8 channel, std::size_t maxBytes) {
        const std::size_t limit = channel == kStreams ? kStreamBatchBytes : maxBytes;
        if (!batch[channel].empty() &&
            batch[channel].size() + packet.size() + UdpBatch::Overhead(packet.size()) > limit)
            SendBatch(channel);
        UdpBatch::Append(batch[channel], packet);
    }
    void Destroy() {
        // Destroying the host frees its peers too, so the peer pointer must be cleared with it.
        if (host) enet_host_destroy(host);
        host = nullptr;
        peer = nullptr;
        connected = false;
        waiting.clear();
        batch[kReliable].clear();
        batch[kStreams].clear();
    }
};

UdpTransport::UdpTransport(Settings settings) : settings_(std::move(settings)), impl_(std::make_unique<Impl>()) {}

UdpTransport::~UdpTransport() {
    Close();
}

bool UdpTransport::connected() const {
    return impl_->connected;
}

int UdpTransport::refusedPackets() const {
    return impl_->refused;
}

bool UdpTransport::Open(OnPacket onPacket) {
    Close();
    if (!EnetLibrary::Acquire()) return false;
    const std::string where = settings_.host + ":" + std::to_string(settings_.port);
    // Checked before the narrowing to 16 bits below, where 70000 would silently become port 4464.
    if (settings_.port < 1 || settings_.port > 65535) {
        Debug::LogError("network: cannot connect to " + where + ": the port must be 1 to 65535");
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, settings_.host.c_str()) != 0) {
        Debug::LogError("network: cannot connect to " + where + ": the host name does not resolve");
        return false;
    }
    address.port = static_cast<enet_uint16>(settings_.port);
    Impl& m = *impl_;
    // No address to bind makes this a client host; it has one peer, and the two zeros leave
    // bandwidth unlimited.
    m.host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!m.host) {
        Debug::LogError("network: cannot connect to " + where + ": no UDP socket");
        return false;
    }
    // A joiner's snapshot of a full room is the largest thing a server sends.
    m.host->maximumPacketSize = protocol::kMaxServerPacketBytes + 1024;
    m.peer = enet_host_connect(m.host, &address, kChannels, 0);
    if (!m.peer) {
        Debug::LogError("network: cannot connect to " + where + ": no peer slot");
        m.Destroy();
        return false;
    }
    const enet_uint32 silence = Milliseconds(settings_.silenceTimeout);
    // With minimum and maximum equal, ENet gives up on an unacknowledged reliable packet by
    // elapsed time alone, not by how often it was resent.
    enet_peer_timeout(m.peer, ENET_PEER_TIMEOUT_LIMIT, silence, silence);
    m.onPacket = std::move(onPacket);
    m.openedAt = Clock::now();
    return true;
}

void UdpTransport::Send(const protocol::Bytes& packet) {
    Impl& m = *impl_;
    if (!m.host) return;
    // Tested before the connection state, so whatever enters the waiting list already fits when
    // the handshake completes. A packet exactly at the limit passes.
    if (packet.size() + UdpBatch::Overhead(packet.size()) > settings_.maxPacketBytes) {
        ++m.refused;
        Debug::LogError("network: a request of " + std::to_string(packet.size()) + " bytes is larger than the " +
                        std::to_string(settings_.maxPacketBytes) + " a packet between processes may carry; not sent");
        return;
    }
    const bool stream = protocol::IsClientStream(packet);
    if (!m.connected) {
        if (!stream) m.waiting.push_back(packet);  // a record would be stale by the time the line is up
        return;
    }
    m.Queue(packet, stream ? kStreams : kReliable, settings_.maxPacketBytes);
}

void UdpTransport::Flush() {
    Impl& m = *impl_;
    if (!m.connected) return;
    m.SendBatch(kReliable);
    m.SendBatch(kStreams);
    // Writes the queued packets to the socket now instead of at the next Poll.
    enet_host_flush(m.host);
}

void UdpTransport::Poll() {
    Impl& m = *impl_;
    if (!m.host) return;
    ENetEvent event;
    // A zero timeout drains what has arrived without blocking. The host is tested again each round
    // because a packet callback may have called Close.
    while (m.host && enet_host_service(m.host, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // Must be set before the Flush below, which does nothing on a line that is not
                // connected.
                m.connected = true;
                m.heardAt = enet_time_get();
                // The library would thin out records when the round trip varies; what a line may carry is the
                // server's cap.
                enet_peer_throttle_configure(m.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                             ENET_PEER_PACKET_THROTTLE_SCALE, 0);
                auto waiting = std::move(m.waiting);
                m.waiting.clear();
                for (const protocol::Bytes& p : waiting)
                    m.Queue(p, kReliable, settings_.maxPacketBytes);
                Flush();
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                m.heardAt = enet_time_get();
                std::vector<protocol::Bytes> packets;
                std::string error;
                const bool whole = UdpBatch::Split(event.packet->data, event.packet->dataLength,
                                                   protocol::kMaxServerPacketBytes, packets, &error);
                // The packets are copies by now, so the ENet packet is freed before any callback
                // runs. Those split off ahead of the damage are still delivered.
                enet_packet_destroy(event.packet);
                if (!whole && !m.loggedMalformed) {
                    m.loggedMalformed = true;
                    Debug::LogWarning("network: dropped the rest of a damaged batch from the server: " + error +
                                      "; repeats are not logged");
                }
                for (const protocol::Bytes& p : packets)
                    if (m.onPacket) m.onPacket(p);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                // Read before Destroy clears it: it tells a lost line from a handshake that never
                // succeeded.
                const bool was = m.connected;
                m.peer = nullptr;
                m.Destroy();
                ReportLost(was ? NetDisconnectCause::ServerClosed : NetDisconnectCause::ServerUnreachable);
                return;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (m.host && !m.connected && Clock::now() - m.openedAt > std::chrono::duration<double>(settings_.connectTimeout)) {
        m.Destroy();
        ReportLost(NetDisconnectCause::ServerUnreachable);
        return;
    }
    // Counted from the server's last datagram (the library itself waits for a resend to fall due, which backs off).
    if (m.host && m.connected && m.SilentFor(enet_time_get()) >= Milliseconds(settings_.silenceTimeout)) {
        // Drops the peer without raising a disconnect event, so the loss is reported just once,
        // below.
        enet_peer_reset(m.peer);
        m.Destroy();
        ReportLost(NetDisconnectCause::ServerClosed);
    }
}

// May block for about kDisconnectWaitMs on a connected line; on a closed one it returns at once,
// so repeated calls are harmless.
void UdpTransport::Close() {
    Impl& m = *impl_;
    if (!m.host) return;
    if (m.peer && m.connected) {
        // What waits goes first; then the server is told, so it need not wait out the silence.
        Flush();
        // Unlike a plain disconnect, this lets the packets already queued go out first.
        enet_peer_disconnect_later(m.peer, 0);
        const auto until = Clock::now() + std::chrono::milliseconds(kDisconnectWaitMs);
        ENetEvent event;
        while (Clock::now() < until && enet_host_service(m.host, &event, 10) >= 0) {
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) break;
            // Packets arriving during the goodbye are freed without reaching the callback.
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    } else if (m.peer) {
        enet_peer_reset(m.peer);
    }
    m.Destroy();
}

}  // namespace sortie::engine
