#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/net/UdpRoomHost.h"
#include "engine/net/UdpTransport.h"
#include "tests/engine/net/NetTestSupport.h"

namespace sortie::engine::test {

using SteadyClock = std::chrono::steady_clock;

// A UDP relay between clients and a server on this machine that loses and delays datagrams, each on its own,
// so that they also overtake each other. It runs when pumped, on the test's thread. Black-holed, it passes
// nothing at all, as a line that went dead.
class UdpProxy {
public:
    struct Faults {
        double loss = 0.0;    // 0..1, each way
        double delay = 0.0;   // s
        double jitter = 0.0;  // s, +- evenly spread
        bool blackHole = false;
    };

    UdpProxy(int serverPort, Faults faults, std::uint32_t seed = 7) : faults_(faults), random_(seed) {
        server_.sin_family = AF_INET;
        server_.sin_port = htons(static_cast<std::uint16_t>(serverPort));
        server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        listen_ = Socket(0);
        sockaddr_in bound{};
        socklen_t len = sizeof bound;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&bound), &len);
        port_ = ntohs(bound.sin_port);
    }
    ~UdpProxy() {
        for (auto& [key, line] : lines_)
            close(line.upstream);
        if (listen_ >= 0) close(listen_);
    }
    UdpProxy(const UdpProxy&) = delete;
    UdpProxy& operator=(const UdpProxy&) = delete;

    int port() const { return port_; }
    Faults& faults() { return faults_; }
    int lost() const { return lost_; }
    int passed() const { return passed_; }

    // Moves what arrived onto the delay line and sends what is due.
    void Pump() {
        const auto now = SteadyClock::now();
        std::uint8_t buffer[65536];
        for (;;) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            ssize_t n = recvfrom(listen_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) break;
            Line& line = LineOf(from);
            Schedule(now, line.upstream, server_, buffer, static_cast<std::size_t>(n));
        }
        for (auto& [key, line] : lines_) {
            for (;;) {
                ssize_t n = recv(line.upstream, buffer, sizeof buffer, 0);
                if (n < 0) break;
                Schedule(now, listen_, line.client, buffer, static_cast<std::size_t>(n));
            }
        }
        for (auto it = queue_.begin(); it != queue_.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            sendto(it->socket, it->bytes.data(), it->bytes.size(), 0, reinterpret_cast<const sockaddr*>(&it->to),
                   sizeof it->to);
            ++passed_;
            it = queue_.erase(it);
        }
    }

private:
    struct Line {
        sockaddr_in client{};
        int upstream = -1;
    };
    struct Datagram {
        SteadyClock::time_point due;
        int socket;
        sockaddr_in to;
        std::vector<std::uint8_t> bytes;
    };

    static int Socket(int port) {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
        return s;
    }
    Line& LineOf(const sockaddr_in& client) {
        const std::uint64_t key = (std::uint64_t{client.sin_addr.s_addr} << 16) | client.sin_port;
        auto it = lines_.find(key);
        if (it != lines_.end()) return it->second;
        Line& line = lines_[key];
        line.client = client;
        line.upstream = Socket(0);
        return line;
    }
    void Schedule(SteadyClock::time_point now, int socket, const sockaddr_in& to, const std::uint8_t* data,
                  std::size_t n) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        if (faults_.blackHole || unit(random_) < faults_.loss) {
            ++lost_;
            return;
        }
        const double delay = std::max(0.0, faults_.delay + (unit(random_) * 2.0 - 1.0) * faults_.jitter);
        queue_.push_back({now + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(delay)),
                          socket, to, std::vector<std::uint8_t>(data, data + n)});
    }

    Faults faults_;
    std::mt19937 random_;
    sockaddr_in server_{};
    int listen_ = -1;
    int port_ = 0;
    std::map<std::uint64_t, Line> lines_;
    std::vector<Datagram> queue_;
    int lost_ = 0, passed_ = 0;
};

// A client in its own world on a UDP line, with a recorder of its callbacks and its log.
struct SocketPeer {
    std::unique_ptr<World> world = std::make_unique<World>();
    NetClient* client = nullptr;
    UdpTransport* transport = nullptr;
    NetRecorder recorder;
    std::vector<LogRecord> log;
    bool frozen = false;  // not stepped: a process that hangs
    SteadyClock::time_point lastStep = SteadyClock::now();

    SocketPeer(const std::string& nickname, UdpTransport::Settings line, const std::filesystem::path& content) {
        world->AddLogSink([this](const LogRecord& r) { log.push_back(r); });
        if (!content.empty()) ContentLibrary::Install(*world, content);
        client = &NetClient::Install(*world);
        auto t = std::make_unique<UdpTransport>(line);
        transport = t.get();
        client->SetTransport(std::move(t));
        client->AddCallbackTarget(&recorder);
        world->MakeCurrent();
        NetClient::Settings s;
        s.nickname = s.userId = nickname;
        client->ConnectUsingSettings(s);
    }
    // One frame of as much time as went by since the last, at most a twentieth of a second.
    void Step() {
        const auto now = SteadyClock::now();
        const float dt = std::min(0.05f, std::chrono::duration<float>(now - lastStep).count());
        lastStep = now;
        if (frozen || dt <= 0.0f) return;
        world->MakeCurrent();
        world->Step(dt);
    }
    void With(const std::function<void()>& fn) {
        world->MakeCurrent();
        fn();
    }
};

// Runs the host, the proxy and the peers on real time until done() or the time runs out.
inline bool PumpUntil(UdpRoomHost& host, std::vector<SocketPeer*> peers, const std::function<bool()>& done,
                      double seconds, UdpProxy* proxy = nullptr) {
    const auto end =
        SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
    while (!done()) {
        if (SteadyClock::now() > end) return false;
        host.Service(0.0);
        if (proxy) proxy->Pump();
        for (SocketPeer* p : peers)
            p->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace sortie::engine::test
