#pragma once

#include <filesystem>
#include <functional>
#include <memory>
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

private:
    std::filesystem::path content_;
    double time_ = 0.0;
    RoomServer server_;
    std::vector<std::unique_ptr<Peer>> peers_;
};

}  // namespace sortie::engine
