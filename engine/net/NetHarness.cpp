#include "engine/net/NetHarness.h"

#include "engine/content/ContentLibrary.h"

namespace sortie::engine {

namespace {
// Restores the world that was current before the harness touched another.
class CurrentWorldScope {
public:
    explicit CurrentWorldScope(World& world) : previous_(World::Current()) {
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

int NetHarness::Peer::LogCount(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const LogRecord& r : log)
        if (r.level == level && r.text.find(text) != std::string::npos) ++n;
    return n;
}

NetHarness::NetHarness(std::filesystem::path content)
    : content_(std::move(content)), server_([this] { return time_; }) {}

NetHarness::~NetHarness() {
    while (!peers_.empty())
        RemovePeer(peers_.size() - 1);
}

NetHarness::Peer& NetHarness::AddPeer(const std::string& nickname, const std::string& appVersion, std::string userId) {
    World* previous = World::Current();
    auto p = std::make_unique<Peer>();
    p->name = nickname;
    p->world = std::make_unique<World>();
    Peer* raw = p.get();
    p->world->AddLogSink([raw](const LogRecord& r) { raw->log.push_back(r); });
    if (!content_.empty()) ContentLibrary::Install(*p->world, content_);
    p->client = &NetClient::Install(*p->world);
    // Every peer reads the harness's clock, so server time agrees across peers.
    p->client->SetClock([this] { return time_; });
    p->client->SetTransport(std::make_unique<InProcessTransport>(&server_));
    NetClient::Settings settings;
    settings.nickname = nickname;
    settings.appVersion = appVersion;
    settings.userId = userId.empty() ? nickname : std::move(userId);
    p->client->ConnectUsingSettings(settings);
    peers_.push_back(std::move(p));
    if (previous) previous->MakeCurrent();
    return *raw;
}

void NetHarness::RemovePeer(std::size_t index) {
    if (index >= peers_.size()) return;
    Peer& p = *peers_[index];
    World* previous = World::Current();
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

void NetHarness::Step(int frames, float frameSeconds) {
    for (int f = 0; f < frames; ++f) {
        time_ += frameSeconds;
        for (auto& p : peers_) {
            CurrentWorldScope scope(*p->world);
            if (onPeerEnter) onPeerEnter(*p);
            p->world->Step(frameSeconds);
            if (onPeerLeave) onPeerLeave(*p);
        }
    }
}

void NetHarness::RunFor(double seconds, float frameSeconds) {
    int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    Step(frames, frameSeconds);
}

bool NetHarness::RunUntil(const std::function<bool()>& done, double maxSeconds, float frameSeconds) {
    double end = time_ + maxSeconds;
    while (!done()) {
        if (time_ >= end) return false;
        Step(1, frameSeconds);
    }
    return true;
}

}  // namespace sortie::engine
