#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/net/RoomServer.h"

namespace sortie::engine {

// Several scripted clients of one room server in one process (tests, benchmarks, bots). Each peer has its own
// world, with its own content, objects, log and client; the harness steps the peers one after the other in the
// order they were added, making each peer's world current while it runs, so game code that calls the engine's
// static facades reaches that peer. The server's clock is the harness's simulated time, so runs repeat exactly.
class NetHarness {
public:
    // The line between each peer and the server, on the harness's clock. Calls and everything else arrive once and
    // in order, late by the delay (and jitter); stream packets may be lost, and with reorderStreams they arrive in
    // the order their own delays give, otherwise a record older than one delivered is dropped, as on a sequenced
    // line. The random draws have their own seed, so a run repeats exactly.
    struct Link {
        double delay = 0.0;       // s, one way
        double jitter = 0.0;      // s, each packet's delay is delay +- up to this, evenly spread
        double streamLoss = 0.0;  // 0..1, of stream packets, each way
        bool reorderStreams = false;
        std::uint32_t seed = 1;
        bool active() const { return delay > 0.0 || jitter > 0.0 || streamLoss > 0.0; }
    };

    struct Peer {
        std::string name;
        std::unique_ptr<World> world;
        NetClient* client = nullptr;
        std::vector<LogRecord> log;  // every line the peer's world wrote
        int LogCount(LogLevel level, std::string_view text = {}) const;
    };

    // Peers load network objects from this content folder (none: set a prefab source per peer).
    explicit NetHarness(std::filesystem::path content = {});
    ~NetHarness();

    // A peer with its own world and client, connected (its greeting is answered in the next step).
    Peer& AddPeer(const std::string& nickname, const std::string& appVersion = "1.0", std::string userId = {});
    Peer& peer(std::size_t index) { return *peers_.at(index); }
    std::size_t peerCount() const { return peers_.size(); }
    // Disconnects a peer and removes it (its world and objects go).
    void RemovePeer(std::size_t index);

    // Runs fn with the peer's world current.
    void With(Peer& p, const std::function<void()>& fn);
    // One frame of every peer, in order.
    void Step(int frames = 1, float frameSeconds = 1.0f / 60.0f);
    void RunFor(double seconds, float frameSeconds = 1.0f / 60.0f);
    // Steps until done() or the time runs out; true when done() held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 5.0, float frameSeconds = 1.0f / 60.0f);

    // Called as each peer's turn starts and ends (its frames, With): for process-wide state that every peer keeps
    // for itself, such as a game's static settings.
    std::function<void(Peer&)> onPeerEnter, onPeerLeave;

    RoomServer& server() { return server_; }
    double time() const { return time_; }

    // Peers added from now on talk to the server over this line; changes of its figures apply to packets sent
    // from then on.
    void SetLink(const Link& link) { link_ = link; }
    const Link& link() const { return link_; }
    // Stream packets the line has lost or dropped as late, both ways.
    int lostStreamPackets() const { return lostStreams_; }

private:
    class LinkTransport;
    struct InFlight {
        double due;
        std::uint64_t order;  // sending order, for equal due times
        std::function<void()> deliver;
    };
    // Queues a packet on the line; it is delivered by the harness's step once due.
    void Carry(bool stream, double& lastReliableDue, std::function<void()> deliver);
    void DeliverDue();

    std::filesystem::path content_;
    double time_ = 0.0;
    RoomServer server_;
    std::vector<std::unique_ptr<Peer>> peers_;
    Link link_;
    std::mt19937 random_{1};
    std::uint32_t seededWith_ = 1;
    std::vector<InFlight> inFlight_;
    std::uint64_t sent_ = 0;
    int lostStreams_ = 0;
};

}  // namespace sortie::engine
