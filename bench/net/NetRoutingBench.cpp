// Routing cost through the in-process room server with 16 clients in one room: a remote call to the others, one
// stream record, and a room property change, each from sending to every receiver having handled it. Then the cost
// of property tables by their size, which must grow linearly: decoding one, and building and merging one.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "engine/net/Protocol.h"

namespace sortie::engine {
namespace {

class BenchRelay : public Component, public NetObservable {
public:
    int calls = 0;
    int records = 0;
    Vector3 position{1, 2, 3};
    void RPC_Fire(int weapon, Vector3 at) { calls += weapon + static_cast<int>(at.x); }
    void OnSerializeNetworkView(NetStream& s, const NetMessageInfo&) override {
        s.Serialize(position);
        int sector = 42;
        s.Serialize(sector);
        if (s.isReading()) ++records;
    }
};

constexpr int kClients = 16;

// Sixteen peers in one room, each with a copy of peer 0's relay object; the peers send at once (send rate 0).
struct Room16 {
    NetHarness harness;
    NetworkView* view = nullptr;
    double senderClock = 0.0;

    Room16() {
        for (int i = 0; i < kClients; ++i) {
            NetHarness::Peer& p = harness.AddPeer("P" + std::to_string(i + 1));
            World* w = p.world.get();
            GameObject* prefab = w->CreateAsset("Relay");
            prefab->AddComponent<NetworkView>();
            prefab->AddComponent<BenchRelay>();
            p.client->SetPrefabSource([prefab](const std::string&) { return prefab; });
            p.client->sendRate = 0;
            p.client->serializationRate = 0;
        }
        harness.Step();
        harness.peer(0).client->CreateRoom("Bench");
        harness.RunUntil([&] { return harness.peer(0).client->inRoom(); });
        for (int i = 1; i < kClients; ++i)
            harness.peer(i).client->JoinRoom("Bench");
        harness.RunUntil([&] { return harness.peer(kClients - 1).client->inRoom(); });
        harness.With(harness.peer(0), [&] {
            view = harness.peer(0)
                       .client->Instantiate("Relay", Vector3::zero(), Quaternion::identity())
                       ->GetComponent<NetworkView>();
        });
        harness.RunFor(0.2);
    }

    void DeliverToOthers() {
        for (int i = 1; i < kClients; ++i)
            harness.peer(i).client->Service();
    }
    // What the last receiver's copy took, to show the work was really done.
    BenchRelay& LastCopy() {
        return *harness.peer(kClients - 1).client->FindView(view->viewID)->GetComponent<BenchRelay>();
    }
};

void BM_RemoteCallToOthers16(benchmark::State& state) {
    Room16 room;
    NetClient* sender = room.harness.peer(0).client;
    for (auto _ : state) {
        room.view->RPC("RPC_Fire", NetTarget::Others, 1, Vector3(2, 0, 0));
        sender->SendOutgoingCommands();
        room.DeliverToOthers();
    }
    state.SetItemsProcessed(state.iterations() * (kClients - 1));
    state.counters["handled"] = room.LastCopy().calls / 3.0;
}
BENCHMARK(BM_RemoteCallToOthers16);

void BM_StreamRecord16(benchmark::State& state) {
    Room16 room;
    NetClient* sender = room.harness.peer(0).client;
    sender->serializationRate = 1;
    sender->SetClock([&room] { return room.senderClock; });
    for (auto _ : state) {
        room.senderClock += 1.0;  // one serialisation due per service
        sender->Service();
        room.DeliverToOthers();
    }
    state.SetItemsProcessed(state.iterations() * (kClients - 1));
    state.counters["handled"] = room.LastCopy().records;
}
BENCHMARK(BM_StreamRecord16);

void BM_RoomPropertyFanOut16(benchmark::State& state) {
    Room16 room;
    NetClient* sender = room.harness.peer(0).client;
    int tickets = 0;
    for (auto _ : state) {
        sender->room()->SetCustomProperties({{"Team1Tickets", ++tickets}, {"Timer", 1.5f}});
        sender->SendOutgoingCommands();
        sender->Service();
        room.DeliverToOthers();
    }
    state.SetItemsProcessed(state.iterations() * kClients);
}
BENCHMARK(BM_RoomPropertyFanOut16);

NetProperties Table(std::int64_t keys, int first = 0) {
    NetProperties table;
    for (std::int64_t i = 0; i < keys; ++i)
        table.Set("spawn_" + std::to_string(first + i), static_cast<int>(i));
    return table;
}

// One property write of n keys, up to the most a table may hold.
void BM_DecodePropertyWrite(benchmark::State& state) {
    const protocol::Bytes bytes =
        protocol::Encode(protocol::ClientMessage(protocol::SetProperties{0, Table(state.range(0))}));
    for (auto _ : state) {
        auto message = protocol::DecodeClient(bytes);
        benchmark::DoNotOptimize(message);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodePropertyWrite)->RangeMultiplier(4)->Range(16, protocol::kMaxProperties)->Complexity();

// A table of n keys built key by key, then half of it replaced and a quarter removed in one merge.
void BM_BuildAndMergeTable(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    NetProperties change = Table(n / 2, static_cast<int>(n / 2));
    for (std::int64_t i = 0; i < n / 4; ++i)
        change.Set("spawn_" + std::to_string(i), NetValue());
    for (auto _ : state) {
        NetProperties table = Table(n);
        table.Merge(change);
        benchmark::DoNotOptimize(table);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_BuildAndMergeTable)->RangeMultiplier(8)->Range(64, 32768)->Complexity();

}  // namespace
}  // namespace sortie::engine

using sortie::engine::BenchRelay;
SORTIE_REGISTER(BenchRelay) {}
SORTIE_NET_CALLS(BenchRelay) {
    c.Call("RPC_Fire", &BenchRelay::RPC_Fire);
}
