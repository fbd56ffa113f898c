// Interest-group culling over the battle area: 32 clients, each flying one unit held at a spot spread over the
// 40 km area, read each other's pose records for 10 s, once with the area split three times and once without.
// Reported: the cut in records read (want 4 or more), and the mean gap between the records of the least-heard unit
// on the client that hears it least (want 2 s or less).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "game/network/CullArea.h"
#include "game/network/CullAreaConfig.h"
#include "game/network/PlayerManagerNET.h"
#include "game/session/MainGamePlay.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::NetHarness;
using engine::Vector3;

constexpr int kClients = 32;
constexpr double kWindow = 10.0;  // s

// Holds the prefab files the peers load, in a temporary folder named after the process id so that
// two runs at once do not share it. The benchmark keeps one instance alive across both calls of
// Hear, and the destructor deletes the folder.
class Content {
public:
    Content() {
        root_ = std::filesystem::temp_directory_path() / ("sortie-cull-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        // Kinematic and without gravity, so the physics does not move the unit from its spawn
        // point and the distances between units hold through the window.
        std::ofstream(root_ / "CullJet.json") << R"({"kind": "prefab", "object": {"name": "CullJet", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}})";
        std::ofstream(root_ / "CullJet_player_network.json") << R"({"kind": "prefab", "object": {
          "name": "CullJet_player_network", "components": [
            {"type": "NetworkView"},
            {"type": "PlayerManagerNET", "aircraftPrefab": "CullJet",
             "networkView2": {"ref": "Calls", "component": "NetworkView"}},
            {"type": "NetworkCullingHandlerPlayer"}],
          "children": [{"name": "Calls", "components": [{"type": "NetworkView", "synchronize": false}]}]}})";
    }
    ~Content() {
        std::error_code ec;
        // The error_code overload reports a file error through ec instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& folder() const { return root_; }

private:
    std::filesystem::path root_;
};

// Finds, in p's world, the remote copy of the unit that ownerActor owns and returns its running
// record count, or 0 when p has no such copy. Hear calls it at both ends of the window and works
// with the difference.
int RecordsOf(NetHarness::Peer& p, int ownerActor) {
    for (PlayerManagerNET* m : p.world->FindObjectsOfType<PlayerManagerNET>())
        if (m->isRemote() && m->GetComponent<engine::NetworkView>()->ownerActor() == ownerActor)
            return m->smoothing.records();
    return 0;
}

struct Heard {
    double total = 0;
    int fewest = std::numeric_limits<int>::max();
};

Heard Hear(const Content& content, int subdivisions) {
    MainGamePlay::ResetSession();
    NetHarness net(content.folder());
    // The fixed seed gives both runs the same 32 spots, so their totals can be compared.
    std::mt19937 random(7);
    // Half the area's side is 20 000 m, so a unit spawns at least 500 m inside the edge.
    std::uniform_real_distribution<float> spread(-19500.0f, 19500.0f);
    std::vector<NetHarness::Peer*> peers;
    for (int i = 0; i < kClients; ++i) {
        NetHarness::Peer& p = net.AddPeer("P" + std::to_string(i));
        net.With(p, [&] {
            GameObject* sea = p.world->CreateGameObject("SeaLevel");
            sea->tag = "SeaLevel";
            GameObject* cull = p.world->CreateGameObject("CullArea");
            cull->AddComponent<CullArea>()->numberOfSubdivisions = subdivisions;
            cull->AddComponent<CullAreaConfig>()->cullArea_scale = {40000, 1, 40000};
        });
        peers.push_back(&p);
    }
    auto all = [&](auto what) { return std::all_of(peers.begin(), peers.end(), what); };
    net.RunUntil(
        [&] { return all([](auto* p) { return p->client->state() == engine::NetClient::State::Connected; }); });
    // One peer creates the room and the rest wait until it is inside, since a join sent earlier
    // might find no room yet.
    peers[0]->client->CreateRoom("R");
    net.RunUntil([&] { return peers[0]->client->inRoom(); });
    for (std::size_t i = 1; i < peers.size(); ++i)
        peers[i]->client->JoinRoom("R");
    net.RunUntil([&] { return all([](auto* p) { return p->client->inRoom(); }); });
    for (NetHarness::Peer* p : peers) {
        const Vector3 at(spread(random), 3000, spread(random));
        net.With(*p, [&] {
            p->client->Instantiate("CullJet_player_network", at, engine::Quaternion::identity(), 0, {at, 1});
        });
    }
    const float frame = 1.0f / 30.0f;
    // Records that arrive in these first three seconds are part of the baseline and drop out of
    // the difference.
    net.RunFor(3.0, frame);
    std::vector<std::vector<int>> before(peers.size(), std::vector<int>(peers.size()));
    for (std::size_t i = 0; i < peers.size(); ++i)
        for (std::size_t j = 0; j < peers.size(); ++j)
            before[i][j] = RecordsOf(*peers[i], peers[j]->client->localActor());
    net.RunFor(kWindow, frame);
    Heard heard;
    for (std::size_t i = 0; i < peers.size(); ++i)
        for (std::size_t j = 0; j < peers.size(); ++j) {
            // A client's own unit is not remote, so RecordsOf would give 0 here and pull fewest
            // down to 0. That leaves 32 x 31 = 992 pairs, each direction counted apart.
            if (i == j) continue;
            const int n = RecordsOf(*peers[i], peers[j]->client->localActor()) - before[i][j];
            heard.total += n;
            heard.fewest = std::min(heard.fewest, n);
        }
    MainGamePlay::ResetSession();
    return heard;
}

void BM_CullingSpreadUnits(benchmark::State& state) {
    const Content content;
    Heard all, culled;
    for (auto _ : state) {
        all = Hear(content, 0);
        culled = Hear(content, 3);
    }
    state.counters["records_uncut"] = all.total;
    state.counters["records_culled"] = culled.total;
    state.counters["cut"] = culled.total > 0 ? all.total / culled.total : 0.0;
    // The worst single pair sets this figure: 5 records in the window give 10 / 5 = 2 s. With
    // none, the whole 10 s window is reported, which avoids a division by zero and still misses
    // the 2 s goal.
    state.counters["least_heard_gap_s"] = culled.fewest > 0 ? kWindow / culled.fewest : kWindow;
}
BENCHMARK(BM_CullingSpreadUnits)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sortie
