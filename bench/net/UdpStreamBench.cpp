// The socket transport under the stream load of a full battle: 8 clients of one room server on UDP on this
// machine, 32 aircraft among them (4 each), every aircraft's pose record (sector, offset, rotation, velocity) at
// 10 a second. Reported: the bytes a client receives per aircraft record, UDP payload with every header of the
// protocol and the transport ("bytes_per_record"), what that costs a client a second at 10 and at 5 records a
// second, and the server's CPU time per second of traffic ("server_cpu_share", 0.02 is 2 % of a core).

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RoomServer.h"
#include "engine/net/UdpRoomHost.h"
#include "engine/net/UdpTransport.h"

namespace sortie::engine {
namespace {

// Writes a pose record as the aircraft stream does: four values of the service's own encoding.
class BenchPose : public Component, public NetObservable {
public:
    int received = 0;
    void OnSerializeNetworkView(NetStream& s, const NetMessageInfo&) override {
        if (s.isWriting()) {
            s.SendNext(Vector3(12, 20, -61));
            s.SendNext(Vector3(41.5f, 77.25f, 3.125f));
            s.SendNext(Quaternion(0.1f, 0.7f, 0.05f, 0.7f));
            s.SendNext(Vector3(210, -3, 120));
            return;
        }
        ++received;
    }
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void BM_StreamsOf32AircraftAmong8Clients(benchmark::State& state) {
    constexpr int kClients = 8, kPerClient = 4, kRate = 10;
    RoomServer server;
    UdpRoomHost host(server, {});
    if (!host.Open()) {
        state.SkipWithError("no UDP port");
        return;
    }
    struct Client {
        std::unique_ptr<World> world = std::make_unique<World>();
        NetClient* net = nullptr;
        std::vector<BenchPose*> poses;
    };
    std::vector<Client> clients(kClients);
    for (int i = 0; i < kClients; ++i) {
        Client& c = clients[static_cast<std::size_t>(i)];
        c.world->MakeCurrent();
        c.net = &NetClient::Install(*c.world);
        UdpTransport::Settings line;
        line.port = host.port();
        c.net->SetTransport(std::make_unique<UdpTransport>(line));
        c.net->serializationRate = kRate;
        GameObject* prefab = c.world->CreateAsset("Jet");
        prefab->AddComponent<NetworkView>();
        prefab->AddComponent<BenchPose>();
        c.net->SetPrefabSource([prefab](const std::string&) { return prefab; });
        c.net->ConnectUsingSettings({"1.0", "P" + std::to_string(i), "u" + std::to_string(i)});
    }
    const auto stepAll = [&](double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        double cpu = 0.0;
        while (std::chrono::steady_clock::now() < until) {
            const double before = ThreadCpuSeconds();
            host.Service(0.0);
            cpu += ThreadCpuSeconds() - before;
            for (Client& c : clients) {
                c.world->MakeCurrent();
                c.world->Step(1.0f / 100.0f);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return cpu;
    };
    const auto until = [&](auto done) {
        for (int i = 0; i < 500 && !done(); ++i)
            stepAll(0.01);
    };
    until([&] { return clients[0].net->state() == NetClient::State::Connected; });
    clients[0].net->CreateRoom("Bench");
    until([&] { return clients[0].net->inRoom(); });
    for (Client& c : clients)
        if (!c.net->inRoom()) c.net->JoinRoom("Bench");
    until([&] { return server.roomCount() == 1 && clients[0].net->room()->playerCount() == kClients; });
    for (Client& c : clients) {
        c.world->MakeCurrent();
        for (int k = 0; k < kPerClient; ++k)
            c.net->Instantiate("Jet", Vector3(0, 1000, 0), Quaternion::identity());
    }
    stepAll(1.0);
    for (Client& c : clients)
        for (BenchPose* p : c.world->FindObjectsOfType<BenchPose>())
            p->received = 0;
    const auto bytesBefore = host.stats().bytesSent;
    double seconds = 0.0, cpu = 0.0;
    for (auto _ : state) {
        cpu += stepAll(1.0);
        seconds += 1.0;
    }
    long long records = 0;
    for (Client& c : clients)
        for (BenchPose* p : c.world->FindObjectsOfType<BenchPose>())
            records += p->received;
    const double bytes = static_cast<double>(host.stats().bytesSent - bytesBefore);
    const double perRecord = records > 0 ? bytes / static_cast<double>(records) : 0.0;
    state.counters["bytes_per_record"] = perRecord;
    state.counters["client_bytes_per_s_at_10"] = perRecord * 32 * 10;
    state.counters["client_bytes_per_s_at_5"] = perRecord * 32 * 5;
    state.counters["records_per_s"] = static_cast<double>(records) / seconds;
    state.counters["server_cpu_share"] = cpu / seconds;
    for (Client& c : clients) {
        c.world->MakeCurrent();
        c.net->Disconnect();
    }
}
BENCHMARK(BM_StreamsOf32AircraftAmong8Clients)->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace sortie::engine
