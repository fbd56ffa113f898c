/*
 * Runs several game clients and one room server in a single process on a shared simulated clock,
 * so that network behaviour can be played out frame by frame. A step advances the clock, hands
 * over the packets that are due, then steps the peers' worlds one after another, each made current
 * for its turn. Peers added while the link model is active send both ways through Carry, which may
 * lose or delay a packet and parks it in one queue for DeliverDue. The others talk to the server
 * through an in-process transport, past that queue.
 */
#include "engine/net/NetHarness.h"

#include <algorithm>

#include "engine/content/ContentLibrary.h"

namespace sortie::engine {

namespace {
// Restores the world that was current before the harness touched another.
class CurrentWorldScope {
public:
    explicit CurrentWorldScope(World& world) : previous_(World::Current()) {
        // A null previous_ means there is nothing to put back.
        if (previous_ == &world) previous_ = nullptr;
        world.MakeCurrent();
    }
    ~CurrentWorldScope() {
        if (previous_) previous_->MakeCurrent();
    }

private:
    World* previous_;
};
}  // namespace

// A peer's line through the harness's link model. Stream packets carry a sequence number per direction, so that a
// sequenced line can drop a record that arrives after a newer one.
class NetHarness::LinkTransport : public NetTransport {
public:
    // Queued deliveries hold a raw pointer to this transport and may outlast it in the queue. They
    // share this flag and test it before touching any member.
    explicit LinkTransport(NetHarness& harness) : harness_(harness), alive_(std::make_shared<bool>(true)) {}
    ~LinkTransport() override {
        Close();
        *alive_ = false;
    }

    bool Open(OnPacket onPacket) override {
        Close();
        onPacket_ = std::move(onPacket);
        auto alive = alive_;
        connection_ = harness_.server_.Accept([this, alive](const protocol::Bytes& bytes) {
            const bool stream = protocol::IsServerStream(bytes);
            // Numbered on sending, before loss or jitter. If record 2 arrives before record 1,
            // downSeen_ is 2, so 1 is dropped on arrival and counted as lost.
            const std::uint64_t seq = stream ? ++downSent_ : 0;
            harness_.Carry(stream, downDue_, [this, alive, bytes, stream, seq] {
                if (!*alive || !onPacket_) return;
                if (stream && !harness_.link_.reorderStreams) {
                    if (seq < downSeen_) {
                        ++harness_.lostStreams_;
                        return;
                    }
                    downSeen_ = seq;
                }
                onPacket_(bytes);
            });
        });
        return true;
    }
    void Send(const protocol::Bytes& packet) override {
        if (!connection_) return;
        const bool stream = protocol::IsClientStream(packet);
        const std::uint64_t seq = stream ? ++upSent_ : 0;
        const int connection = connection_;
        auto alive = alive_;
        harness_.Carry(stream, upDue_, [this, alive, packet, stream, seq, connection] {
            // The server outlives every peer; a packet still on the line after its sender closed is dropped.
            if (!*alive || connection_ != connection) return;
            if (stream && !harness_.link_.reorderStreams) {
                if (seq < upSeen_) {
                    ++harness_.lostStreams_;
                    return;
                }
                upSeen_ = seq;
            }
            harness_.server_.Receive(connection, packet);
        });
    }
    void Close() override {
        if (connection_) harness_.server_.Close(connection_);
        connection_ = 0;
        // Makes packets still on their way down fall through when they come due.
        onPacket_ = nullptr;
    }

private:
    NetHarness& harness_;
    std::shared_ptr<bool> alive_;
    OnPacket onPacket_;
    int connection_ = 0;
    double upDue_ = 0.0, downDue_ = 0.0;
    std::uint64_t upSent_ = 0, downSent_ = 0, upSeen_ = 0, downSeen_ = 0;
};

void NetHarness::Carry(bool stream, double& lastReliableDue, std::function<void()> deliver) {
    // All peers draw from one generator, restarted only when the seed changes, so the order of
    // sends decides which packet gets which draw.
    if (seededWith_ != link_.seed) {
        random_.seed(link_.seed);
        seededWith_ = link_.seed;
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (stream && link_.streamLoss > 0.0 && unit(random_) < link_.streamLoss) {
        ++lostStreams_;
        return;
    }
    // With time 10, delay 0.1 and jitter 0.05, due falls between 10.05 and 10.15. The clamp below
    // matters when jitter exceeds delay.
    double due = time_ + link_.delay + (link_.jitter > 0.0 ? (unit(random_) * 2.0 - 1.0) * link_.jitter : 0.0);
    due = std::max(due, time_);
    if (!stream) {
        // Calls and the rest keep their order: none overtakes the one before.
        due = std::max(due, lastReliableDue);
        // Kept per direction of one transport. If the last packet is due at 10.14 and this one
        // drew 10.08, it is raised to 10.14, and the order number settles the tie.
        lastReliableDue = due;
    }
    inFlight_.push_back({due, sent_++, std::move(deliver)});
}

void NetHarness::DeliverDue() {
    // Packets due by now, in due order; what a delivery sends is due later (a delay is never zero here).
    while (!inFlight_.empty()) {
        auto next = std::min_element(inFlight_.begin(), inFlight_.end(), [](const InFlight& a, const InFlight& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next->due > time_) return;
        auto deliver = std::move(next->deliver);
        // Taken out before it runs, because a delivery can send and so add to inFlight_, which may
        // invalidate the iterator.
        inFlight_.erase(next);
        deliver();
    }
}

int NetHarness::Peer::LogCount(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const LogRecord& r : log)
        if (r.level == level && r.text.find(text) != std::string::npos) ++n;
    return n;
}

NetHarness::NetHarness(std::filesystem::path content)
    : content_(std::move(content)), server_([this] { return time_; }) {}

NetHarness::~NetHarness() {
    // Peers go first, while the server their transports close against still exists.
    while (!peers_.empty())
        RemovePeer(peers_.size() - 1);
    inFlight_.clear();
}

NetHarness::Peer& NetHarness::AddPeer(const std::string& nickname, const std::string& appVersion, std::string userId) {
    World* previous = World::Current();
    auto p = std::make_unique<Peer>();
    p->name = nickname;
    p->world = std::make_unique<World>();
    // The peer lives on the heap, so this pointer, held by the log sink, and the returned
    // reference stay valid as peers_ grows, until RemovePeer.
    Peer* raw = p.get();
    p->world->AddLogSink([raw](const LogRecord& r) { raw->log.push_back(r); });
    if (!content_.empty()) ContentLibrary::Install(*p->world, content_);
    p->client = &NetClient::Install(*p->world);
    // Every peer reads the harness's clock, so server time agrees across peers.
    p->client->SetClock([this] { return time_; });
    // The choice is made once per peer. Later changes to link_ reach only peers given a
    // LinkTransport, since Carry reads it for every packet.
    if (link_.active()) {
        p->client->SetTransport(std::make_unique<LinkTransport>(*this));
    } else {
        p->client->SetTransport(std::make_unique<InProcessTransport>(&server_));
    }
    NetClient::Settings settings;
    settings.nickname = nickname;
    settings.appVersion = appVersion;
    settings.userId = userId.empty() ? nickname : std::move(userId);
    // The outcome comes as a callback during service, so step the harness before expecting the
    // peer to be connected.
    p->client->ConnectUsingSettings(settings);
    peers_.push_back(std::move(p));
    if (previous) previous->MakeCurrent();
    return *raw;
}

void NetHarness::RemovePeer(std::size_t index) {
    if (index >= peers_.size()) return;
    Peer& p = *peers_[index];
    World* previous = World::Current();
    // This world is about to be destroyed and must not be made current again afterwards.
    if (previous == p.world.get()) previous = nullptr;
    p.world->MakeCurrent();
    p.client->Disconnect();
    p.world.reset();
    if (previous) previous->MakeCurrent();
    peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(index));
}

void NetHarness::With(Peer& p, const std::function<void()>& fn) {
    CurrentWorldScope scope(*p.world);
    if (onPeerEnter) onPeerEnter(p);
    fn();
    if (onPeerLeave) onPeerLeave(p);
}

// Time moves first, so a packet sent at 1.00 with a delay of 0.05 arrives, at 0.02 s frames, in
// the frame that reaches 1.06, before any world steps. Peers must not be added or removed from
// inside a step, as the loop is walking peers_.
void NetHarness::Step(int frames, float frameSeconds) {
    for (int f = 0; f < frames; ++f) {
        time_ += frameSeconds;
        DeliverDue();
        for (auto& p : peers_) {
            CurrentWorldScope scope(*p->world);
            if (onPeerEnter) onPeerEnter(*p);
            p->world->Step(frameSeconds);
            if (onPeerLeave) onPeerLeave(*p);
        }
    }
}

void NetHarness::RunFor(double seconds, float frameSeconds) {
    // Rounds to the nearest frame count. 1 s at 0.1f gives just under 10, which plain truncation
    // would turn into 9.
    int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    Step(frames, frameSeconds);
}

// The condition is tested before the first step and again after the last, so one met on the final
// frame still counts. Time may pass the limit by part of a frame.
bool NetHarness::RunUntil(const std::function<bool()>& done, double maxSeconds, float frameSeconds) {
    double end = time_ + maxSeconds;
    while (!done()) {
        if (time_ >= end) return false;
        Step(1, frameSeconds);
    }
    return true;
}

}  // namespace sortie::engine
