// sortie: runs the game's scenes headless and checks its content.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include "apps/sortie/BattleReport.h"
#include "apps/sortie/FlightTrace.h"
#include "apps/sortie/MissileReport.h"
#include "apps/sortie/SessionOptions.h"
#include "apps/sortie/TestFlight.h"
#include "engine/backend/BackendClient.h"
#include "engine/backend/EmbeddedBackend.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/ProgramHeap.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetTransport.h"
#include "engine/net/RoomServer.h"
#include "engine/net/UdpRoomHost.h"
#include "engine/net/UdpTransport.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/Format.h"
#include "game/network/PlayerManagerNET.h"
#include "game/session/MainGamePlay.h"

using namespace sortie::engine;
namespace app = sortie::app;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSessionScene = "MainGamePlay";
// Used when --seconds is absent. It leaves 290 s beyond the battle's 610 s for the time before the
// first spawn and the way back to the menu, which normally ends the run first. At 60 frames a
// second the cap is 54000 frames.
constexpr double kBattleCap = 900.0;      // s: an instant-combat battle lasts 610 s after the first spawn
constexpr double kSessionSeconds = 60.0;  // s: training and campaign runs have no end of their own
// Bounds of a run. A day of game time is far beyond any session; below 3 frames a second a frame would pass the
// world's cap of 1/3 s on one frame's time, so game time would fall behind the frame count; above 1000 the frames
// are far shorter than a physics step and only cost time.
constexpr double kMaxSeconds = 86400.0;
constexpr double kMinFrameRate = 3.0;
constexpr double kMaxFrameRate = 1000.0;

// The values of `sortie run`. The initial values double as the defaults that the help text prints.
// Run takes the struct by value because it overwrites seconds and realtime for some sessions.
struct RunOptions {
    std::string scene = kSessionScene;
    double seconds = 10.0;
    // Set in main from the option's count, since an explicit --seconds 10 looks the same as the
    // default. Only when this is false may Run put a session's own length in its place.
    bool secondsGiven = false;
    int seed = 0;
    double frameRate = 60.0;
    std::string content;
    std::string dataDir;
    bool realtime = false;
    std::string input;
    std::string trace;
    std::string aircraft;       // a test scene's player aircraft, by prefab name
    std::string spawn = "air";  // where it spawns: air | runway
    app::SessionOptions session;
    // Multiplayer across processes: the room server's address, and the game's speed against real time.
    std::string connect;
    double speed = 1.0;
};

// The start markers of a test scene, by the --spawn option's values.
constexpr std::pair<const char*, const char*> kSpawnMarkers[] = {{"air", "AirStart"}, {"runway", "RunwayStart"}};

// Follows the Linux link to the running program, so the result depends neither on argv[0] nor on
// the working directory. The path is empty when the link cannot be read.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// --content, else SORTIE_CONTENT, else the installed content next to the program, else the source tree's.
fs::path ContentFolder(const std::string& option) {
    if (!option.empty()) return option;
    // The option and the variable are returned as they stand, without a look at the disk, so a
    // mistyped folder does not fall through to the installed content. A variable set to nothing
    // counts as not set.
    if (const char* env = std::getenv("SORTIE_CONTENT"); env && *env) return env;
    fs::path installed = ExecutableDir() / ".." / "share" / "sortie" / "content";
    std::error_code ec;
    if (fs::is_directory(installed, ec)) return installed;
    return SORTIE_SOURCE_CONTENT;
}

// Progress on stderr: a bar redrawn in place on a terminal, a line every tenth otherwise.
class Progress {
public:
    Progress(long totalFrames, bool show) : total_(totalFrames), show_(show), tty_(isatty(STDERR_FILENO) != 0) {}

    // statusOf: what the session shows (the battle clock, tickets and scores), or empty; asked for only when a
    // line or the bar is drawn, not every frame.
    template <class StatusOf>
    void Update(long frame, double simSeconds, const StatusOf& statusOf) {
        // The divisions below need a total above zero.
        if (!show_ || total_ <= 0) return;
        // Integer division makes the steps: of 600 frames, frame 59 still gives 0 and frame 60
        // gives 1. As lastTenth_ starts at 0, no line is printed for 0%.
        int tenth = static_cast<int>(frame * 10 / total_);
        if (tty_) {
            auto now = std::chrono::steady_clock::now();
            // The bar is redrawn at most ten times a second, because drawing it every frame would
            // slow a run that is not paced. The last frame is exempt.
            if (frame != total_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
            lastDraw_ = now;
            const std::string status = statusOf();
            // The bar has 30 cells: frame 300 of 600 fills 15 and the resize pads the rest with
            // blanks. The escape code at the end of the print erases what a longer status left
            // behind on the line.
            int filled = static_cast<int>(frame * 30 / total_);
            std::string bar(filled, '#');
            bar.resize(30, ' ');
            std::fprintf(stderr, "\r[%s] %3d%% %s s%s%s\x1b[K", bar.c_str(), static_cast<int>(frame * 100 / total_),
                         Format::Number(simSeconds, "0.0").c_str(), status.empty() ? "" : "  ", status.c_str());
            visible_ = true;
            if (frame == total_) Clear();
        } else if (tenth != lastTenth_) {
            lastTenth_ = tenth;
            const std::string status = statusOf();
            std::fprintf(stderr, "progress: %d%% (%s s)%s%s\n", tenth * 10, Format::Number(simSeconds, "0.0").c_str(),
                         status.empty() ? "" : " ", status.c_str());
        }
    }
    // Clears the bar so that a log line can be printed.
    void Clear() {
        // visible_ is set only in the terminal branch, so no escape codes reach a stderr that goes
        // to a file or a pipe. After a log line has cleared the bar, a later Update draws it
        // again.
        if (visible_) std::fprintf(stderr, "\r\x1b[K");
        visible_ = false;
    }

private:
    long total_;
    bool show_;
    bool tty_;
    bool visible_ = false;
    int lastTenth_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
};

// Connects the program's client to the room server in this process and enters the lobby, as the menu does before
// a multiplayer battle; false when the service does not answer within a few seconds.
bool ConnectToRoomService(World& world, NetClient& net, RoomServer& server, float frame) {
    // The transport gets the bare address of the server, so the server has to live as long as the
    // client uses the line.
    net.SetTransport(std::make_unique<InProcessTransport>(&server));
    NetClient::Settings settings;
    settings.nickname = sortie::MainGamePlay::DisplayName();
    settings.userId = "sortie";
    if (!net.ConnectUsingSettings(settings)) return false;
    bool asked = false;
    // The wait is counted in frames, not in real time: 300 frames are 5 s of game time at 60
    // frames a second. Stepping the world is also what moves the server's clock, which reads the
    // world's time. JoinLobby is tried in each frame that finds the client connected until it
    // returns true, and after that the loop only waits.
    for (int i = 0; i < 300 && !net.inLobby(); ++i) {
        if (!asked && net.state() == NetClient::State::Connected) asked = net.JoinLobby();
        world.Step(frame);
    }
    return net.inLobby();
}

// ---------------------------------------------------------------- multiplayer across processes

// Remembers why the line to the room server ended.
class LineWatch : public NetCallbacks {
public:
    // The latest cause replaces an earlier one, and None means that neither callback has come. Run
    // reads it twice: to explain a failed connection, and after the last frame to decide the exit
    // code.
    NetDisconnectCause cause = NetDisconnectCause::None;
    void OnDisconnected(NetDisconnectCause c) override { cause = c; }
    void OnConnectionFailed(NetDisconnectCause c) override { cause = c; }
};

// "HOST:PORT" split; false with the reason in error.
bool SplitAddress(const std::string& text, std::string& host, int& port, std::string& error) {
    // The last colon separates the port, so a host may contain colons itself: "::1:5055" gives
    // "::1" and 5055. The test below refuses a missing colon, an empty host and an empty port.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        error = "--connect takes HOST:PORT, not '" + text + "'";
        return false;
    }
    host = text.substr(0, colon);
    try {
        std::size_t used = 0;
        port = std::stoi(text.substr(colon + 1), &used);
        // stoi stops at the first character that is not a digit, so for "localhost:80x" it returns
        // 80 with used at 2 while the port text has 3 characters. The throw sends that case and a
        // port out of range to the handler that also takes stoi's own failures, so they share one
        // message.
        if (used != text.size() - colon - 1 || port < 1 || port > 65535) throw std::out_of_range("port");
    } catch (const std::exception&) {
        error = "--connect: the port of '" + text + "' must be a number 1 to 65535";
        return false;
    }
    return true;
}

// A user id no other run has: each connection authenticates afresh.
std::string FreshUserId() {
    // random_device is separate from the run's seeded Random, so two processes started with the
    // same --seed still get different ids. The text is 7 characters and 16 hex digits with the
    // closing null, 24 bytes of the 40.
    std::random_device device;
    char id[40];
    std::snprintf(id, sizeof id, "sortie-%08x%08x", device(), device());
    return id;
}

// Connects to a room server in another process and enters the lobby, stepping the world on real time meanwhile;
// false when it does not answer (the line's own limit is 5 s).
bool ConnectToRoomServer(World& world, NetClient& net, const std::string& host, int port, float frame) {
    UdpTransport::Settings line;
    line.host = host;
    line.port = port;
    net.SetTransport(std::make_unique<UdpTransport>(line));
    NetClient::Settings settings;
    settings.nickname = sortie::MainGamePlay::DisplayName();
    settings.userId = FreshUserId();
    if (!net.ConnectUsingSettings(settings)) return false;
    bool asked = false;
    // The limit is real time, as the server runs in another process. At 8 s it lies beyond the
    // line's own 5 s, so a server that does not answer normally shows up as Disconnected, with a
    // cause for the message, before this limit is reached.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!net.inLobby() && net.state() != NetClient::State::Disconnected &&
           std::chrono::steady_clock::now() < until) {
        if (!asked && net.state() == NetClient::State::Connected) asked = net.JoinLobby();
        world.Step(frame);
        // Gives the answer time to arrive over the network; without the pause the loop would step
        // the world as fast as it can while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return net.inLobby();
}

// The copies of other players' aircraft this client has shown, by name, with the first time each was seen moving.
class RemoteAircraftLog {
public:
    void Look(World& world) {
        for (sortie::PlayerManagerNET* m : world.FindObjectsOfType<sortie::PlayerManagerNET>()) {
            GameObject* copy = m->aircraft.get();
            // Skips the player's own manager, one whose aircraft is gone or inactive, and one
            // whose smoothing has no record yet, so a copy that exists but has received no
            // movement is not counted.
            if (!m->isRemote() || !copy || !copy->activeSelf() || !m->smoothing.hasRecord()) continue;
            if (std::none_of(seen_.begin(), seen_.end(), [&](const auto& s) { return s.first == copy->name; }))
                seen_.emplace_back(copy->name, world.frameTime());
        }
    }
    std::string Line() const {
        std::string line = Format::String("remote aircraft seen: {0}", static_cast<int>(seen_.size()));
        for (const auto& [name, at] : seen_)
            line += Format::String(" {0} at {1:0.00} s;", name, at);
        return line;
    }

private:
    // In the order of first sighting, one entry for each name; copies that share a name count
    // once. Entries stay when an aircraft disappears, so the line tells who was seen during the
    // run, not who is left. Run looks every tenth frame, so at 60 frames a second a time can be up
    // to 0.15 s late.
    std::vector<std::pair<std::string, double>> seen_;
};

// The reason a run's length or frame rate is refused, or empty. NaN and infinities fail every comparison here.
std::string RunBoundsProblem(const RunOptions& o) {
    if (!(o.seconds >= 0.0 && o.seconds <= kMaxSeconds))
        return Format::String("--seconds takes 0 to {0} (s of game time), not {1}", kMaxSeconds, o.seconds);
    if (!(o.frameRate >= kMinFrameRate && o.frameRate <= kMaxFrameRate))
        return Format::String("--frame-rate takes {0} to {1} (frames per second of game time), not {2}", kMinFrameRate,
                              kMaxFrameRate, o.frameRate);
    return {};
}

// Plays one run from checked options to exit code. Choices are checked and written first, then the
// world gets its systems, the client connects, the scene loads and the frames are stepped. The
// scene comes after the settings and the connection because the gameplay scene reads the one and
// plays over the other. Returns 2 for a refused option, 1 for a run that could not start or went
// wrong, 0 otherwise.
int Run(RunOptions o) {
    if (const std::string problem = RunBoundsProblem(o); !problem.empty()) {
        std::fprintf(stderr, "error: %s\n", problem.c_str());
        return 2;
    }
    const bool session = o.scene == kSessionScene;
    std::string connectHost;
    int connectPort = 0;
    if (!o.connect.empty()) {
        std::string error;
        // The first problem found is the one reported, since each later test runs only while error
        // is empty. SplitAddress comes last and fills the host and port used for connecting
        // further down.
        if (!(o.speed > 0.0 && o.speed <= 1000.0)) error = "--speed takes more than 0 and up to 1000";
        if (error.empty() && !session) error = "--connect plays a session: it goes with --scene MainGamePlay only";
        if (error.empty() && !o.session.training.empty()) error = "--connect plays a room; training runs offline";
        if (error.empty()) SplitAddress(o.connect, connectHost, connectPort, error);
        if (!error.empty()) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 2;
        }
        o.realtime = true;  // the room's clock is real time times the speed
    }
    app::SessionPlan plan;
    if (session) {
        std::string error;
        // Besides writing the settings, this fills plan, which later decides the default length,
        // whether the client goes offline and what the summary says about the session.
        if (!app::ApplySession(o.session, plan, error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 2;
        }
        if (!o.secondsGiven) o.seconds = plan.tickets ? kBattleCap : kSessionSeconds;
    }
    fs::path dataDir = o.dataDir.empty() ? DataFolder::DefaultRoot() : fs::path(o.dataDir);
    std::error_code ec;
    // A folder that already exists is no error here; ec is set only when the folder is not there
    // and cannot be made.
    fs::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "error: cannot create the data folder '%s': %s\n", dataDir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }

    // The room server outlives the world, whose client holds a line to it; its clock is the world's.
    World* clockWorld = nullptr;
    // The world does not exist yet when the server is built, so the clock reads through a pointer
    // and answers 0 until it is set. The server is built for every run, but only the in-process
    // session attaches a transport to it.
    RoomServer server([&clockWorld] { return clockWorld ? clockWorld->unscaledTime() : 0.0; });
    World world;
    clockWorld = &world;
    // Rounded, not cut off: 0.29 s at 100 frames a second comes out as 28.999… in floating point
    // and must give 29 frames. The bounds checked above limit the count to 86400 × 1000, or 86.4
    // million, and the percentage's factor of 100 still fits a 64-bit long.
    const long totalFrames = std::lround(o.seconds * o.frameRate);
    Progress progress(totalFrames, o.seconds > 5.0);
    // Added before the content library is installed, so that messages logged while it loads are
    // printed too. The bar is cleared first, or the message would be written into it.
    world.AddLogSink([&progress](const LogRecord& r) {
        progress.Clear();
        std::fprintf(stderr, "[%s] %s: %s\n", Format::Number(r.time, "0.00").c_str(), Debug::LevelName(r.level),
                     r.text.c_str());
    });
    // Both stay null outside a session and are created together, so the summary tests only report
    // before it uses either. They are declared after the world they look at and are therefore
    // destroyed before it.
    std::unique_ptr<app::BattleReport> report;
    std::unique_ptr<app::MissileReport> missiles;
    LineWatch lineWatch;
    RemoteAircraftLog remoteAircraft;
    try {
        // The order matters: the force check asks the library, and the preferences and the backend
        // both take the data folder. An exception from any of these steps ends the run before a
        // scene is loaded.
        ContentLibrary& library = ContentLibrary::Install(world, ContentFolder(o.content));
        std::string error;
        // This check cannot stand with the other option checks above, because only the loaded
        // library knows which documents exist. It still returns 2, as the fault lies in the
        // player's choice.
        if (session &&
            !app::CheckForceContent(
                o.session, [&library](const std::string& name) { return library.FindDocument(name) != nullptr; },
                error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 2;
        }
        DataFolder& data = DataFolder::Install(world, dataDir);
        PreferenceStore::Install(world, data);
        BackendClient::Install(world, EmbeddedBackend::Open(data));
        if (!o.trace.empty()) sortie::FlightTrace::Install(world, o.trace);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    if (!o.input.empty()) {
        std::string error;
        std::unique_ptr<InputTimeline> timeline = InputTimeline::Load(o.input, &error);
        if (!timeline) {
            std::fprintf(stderr, "error: input timeline '%s': %s\n", o.input.c_str(), error.c_str());
            return 1;
        }
        InputSystem::Of(world).AddSource(std::move(timeline));
    }
    // Seeded before the client connects and the scene loads, so that random numbers drawn during
    // those steps depend on --seed as well.
    Random::InitState(o.seed);

    const float frame = static_cast<float>(1.0 / o.frameRate);
    if (session) {
        NetClient& net = NetClient::Install(world);
        // Registered before any connection is tried, so that a failure while connecting leaves its
        // cause for the message below.
        net.AddCallbackTarget(&lineWatch);
        if (!o.connect.empty()) {
            if (!ConnectToRoomServer(world, net, connectHost, connectPort, frame)) {
                std::fprintf(stderr, "error: the room server at %s did not answer (%s)\n", o.connect.c_str(),
                             NetDisconnectCauseName(lineWatch.cause == NetDisconnectCause::None
                                                        ? NetDisconnectCause::ServerUnreachable
                                                        : lineWatch.cause));
                return 1;
            }
        } else if (plan.offline) {
            net.SetOfflineMode(true);
        } else if (!ConnectToRoomService(world, net, server, frame)) {
            std::fprintf(stderr, "error: the in-process room service did not answer\n");
            return 1;
        }
        report = std::make_unique<app::BattleReport>(world);
        missiles = std::make_unique<app::MissileReport>(world);
        if (o.session.mode == "campaign")
            Debug::LogWarning(
                "campaign: this build has no campaign controller yet; the scene starts but joins no room");
    }
    if (!world.LoadScene(o.scene)) return 1;
    if (!o.aircraft.empty()) {
        // --spawn accepts just the two names in kSpawnMarkers, so the loop finds a marker. The
        // list in main's IsMember check has to stay in step with the table: a name missing here
        // would leave marker null, and Install builds a std::string from it.
        const char* marker = nullptr;
        for (const auto& [name, object] : kSpawnMarkers)
            if (o.spawn == name) marker = object;
        try {
            // Comes after LoadScene, because the marker is looked up among the objects of the
            // loaded scene.
            sortie::TestFlight::Install(world, o.aircraft, marker);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error: %s\n", e.what());
            return 1;
        }
    }

    // Taken after loading and connecting, so the wall time and the speed printed at the end cover
    // the stepping alone. The loop counts its own frames, so those spent on connecting do not
    // shorten the run.
    auto start = std::chrono::steady_clock::now();
    const long firstFrame = world.frameCount();
    for (long i = 1; i <= totalFrames; ++i) {
        world.Step(frame);
        // The reports look at the world after the step, when the frame is complete, and before the
        // menu test below, so the frame that returns to the menu is still taken in.
        if (report) report->Update();
        if (missiles) missiles->Update();
        if (!o.connect.empty() && i % 10 == 0) remoteAircraft.Look(world);
        progress.Update(i, world.frameTime(), [&report] { return report ? report->Status() : std::string(); });
        // Each frame has a fixed due time counted from the start: at 60 frames a second and speed
        // 2, frame 600 is due after 5 s. A slow frame is therefore caught up by the next ones and
        // delays do not add up, as they would with a fixed sleep per frame.
        if (o.realtime) std::this_thread::sleep_until(start + std::chrono::duration<double>(i / o.frameRate / o.speed));
        // A battle is over once the menu is back.
        if (report && report->returnedToMenu()) break;
    }
    // A battle that ends early leaves the loop before the last frame, where the bar would have
    // removed itself.
    progress.Clear();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("%s\n", Format::String("scene {0}: {1:0.00} s of game time in {2} frames of {3:0.###} s (seed {4})",
                                       o.scene, world.frameTime(), world.frameCount() - firstFrame, frame, o.seed)
                            .c_str());
    if (report) {
        std::printf("session: %s\n", plan.describe.c_str());
        for (const std::string& line : report->Summary())
            std::printf("%s\n", line.c_str());
        for (const std::string& line : missiles->Summary())
            std::printf("%s\n", line.c_str());
    }
    // The ratio is game time over wall time: 60 s stepped in 0.5 s print as 120x. A wall time of
    // zero would make the division meaningless.
    std::string speed = wall > 0.0 ? Format::String("{0:N0}x real time", world.frameTime() / wall) : "instant";
    std::printf("%s\n", Format::String("wall time {0:0.000} s, {1}", wall, speed).c_str());
    std::printf("%s\n", Format::String("{0} objects, {1} components; log: {2} info, {3} warnings, {4} errors",
                                       world.objectCount(), world.componentCount(), world.logCount(LogLevel::Info),
                                       world.logCount(LogLevel::Warning), world.logCount(LogLevel::Error))
                            .c_str());
    // The failure tests start here, after the summary, so a failed run still prints its figures.
    // Of the causes a line can end with, only these two make the run fail at this point.
    if (!o.connect.empty()) {
        std::printf("%s\n", remoteAircraft.Line().c_str());
        if (lineWatch.cause == NetDisconnectCause::ServerClosed ||
            lineWatch.cause == NetDisconnectCause::ServerUnreachable) {
            std::fprintf(stderr, "error: the line to the room server at %s was lost (%s); back to the menu\n",
                         o.connect.c_str(), NetDisconnectCauseName(lineWatch.cause));
            return 1;
        }
    }
    if (session && !sortie::MainGamePlay::lastAbortReason.empty()) {
        std::fprintf(stderr, "error: the session ended: %s\n", sortie::MainGamePlay::lastAbortReason.c_str());
        return 1;
    }
    // Being back at the menu counts as success only if the battle has ended. A session that
    // reaches its time limit without returning to the menu passes this test.
    if (report && report->returnedToMenu() && !report->battleEnded()) {
        std::fprintf(stderr, "error: the session went back to the menu before its battle ended (see the log)\n");
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- the room server

struct ServeOptions {
    int port = 0;
    // The loopback address: unless --bind names another one, only processes on the same machine
    // can connect.
    std::string bind = "127.0.0.1";
    double speed = 1.0;
    bool untilEmpty = false;
};

// Written by the signal handlers and read by the loop in Serve. A handler may interrupt the
// program at any instruction, and volatile sig_atomic_t is the type the language allows it to set
// there.
volatile std::sig_atomic_t stopServing = 0;

int Serve(const ServeOptions& o) {
    if (!(o.speed > 0.0 && o.speed <= 1000.0)) {
        std::fprintf(stderr, "error: --speed takes more than 0 and up to 1000\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const double speed = o.speed;
    // Server time starts at 0 and runs at the chosen multiple of real time: at speed 4, 10 real
    // seconds are 40 s. The clients pace their frames by their own --speed, so both values have to
    // agree.
    RoomServer server([start, speed] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * speed;
    });
    server.SetEventLog([&server](const std::string& line) {
        std::printf("[%s] %s\n", Format::Number(server.time(), "0.00").c_str(), line.c_str());
        // Output to a pipe or a file is buffered in blocks; without the flush a process reading
        // the log would see the lines late.
        std::fflush(stdout);
    });
    UdpRoomHost::Settings settings;
    settings.bindAddress = o.bind;
    settings.port = o.port;
    UdpRoomHost host(server, settings);
    std::string error;
    if (!host.Open(&error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    // Prints the host's port, not the option's, because with --port 0 the number is known only
    // once the host is open. The flush below lets a script that waits for this line read it at
    // once.
    std::printf("room server: listening on %s:%d, server time at %s times real time\n", o.bind.c_str(), host.port(),
                Format::Number(o.speed, "0.###").c_str());
    std::fflush(stdout);
    // The handlers only set the flag. The loop notices it between two calls of Service, so the
    // host is closed and the totals are printed instead of the process ending on the spot.
    std::signal(SIGINT, [](int) { stopServing = 1; });
    std::signal(SIGTERM, [](int) { stopServing = 1; });
    bool hadClient = false;
    while (!stopServing) {
        host.Service(0.005);
        const int clients = host.stats().clients;
        // Remembers that a client has been there. Without it --until-empty would stop the server
        // on the first pass, before anyone could connect.
        hadClient = hadClient || clients > 0;
        if (o.untilEmpty && hadClient && clients == 0) break;
    }
    host.Close();
    const UdpRoomHost::Stats s = host.stats();
    std::printf(
        "room server: stopped; %lld bytes in, %lld out, %lld stream records shed, %lld packets refused as "
        "too large, %d refused by the rules\n",
        static_cast<long long>(s.bytesReceived), static_cast<long long>(s.bytesSent),
        static_cast<long long>(s.shedStreams), static_cast<long long>(s.oversizePackets), server.droppedPackets());
    return 0;
}

int CheckContent(const std::string& option) {
    World world;
    fs::path folder = ContentFolder(option);
    std::vector<std::string> logged;
    // Collects the errors logged from here on, while the library loads as well as during Check.
    // They are added to the problems Check returns, so a document that only logs an error still
    // makes the command fail.
    world.AddLogSink([&logged](const LogRecord& r) {
        if (r.level == LogLevel::Error) logged.push_back(r.text);
    });
    try {
        ContentLibrary& library = ContentLibrary::Install(world, folder);
        std::vector<std::string> problems = library.Check();
        problems.insert(problems.end(), logged.begin(), logged.end());
        for (const std::string& p : problems)
            std::fprintf(stderr, "error: %s\n", p.c_str());
        std::printf("%s\n", Format::String("checked {0} documents in {1}: {2} problems", library.documents().size(),
                                           folder.string(), problems.size())
                                .c_str());
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {  // the folder itself cannot be used
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Sortie: runs the combat flight simulator headless, faster than real time, and checks its content."};
    app.require_subcommand(1);

    // CLI11 keeps references to these fields and writes to them when the command line is parsed,
    // so the struct has to stay in place until then. The same holds for serve and checkContent
    // below.
    RunOptions run;
    CLI::App* runCmd = app.add_subcommand(
        "run",
        "Load a scene and step it headless, then print a summary. By default: an instant-combat battle on the "
        "in-process room service, run until it has ended and the menu is back");
    runCmd
        ->add_option("--scene", run.scene, "Scene to load; MainGamePlay starts the session the options below describe")
        ->capture_default_str();
    CLI::Option* secondsOpt =
        runCmd->add_option("--seconds", run.seconds,
                           "Game time to run, in seconds, 0 to 86400; for a session the cap (default: 900 for a "
                           "battle, which ends by itself, 60 for training and the campaign, 10 for other scenes)");
    runCmd->add_option("--seed", run.seed, "Seed of the random source; the same seed gives the same run")
        ->capture_default_str();
    runCmd->add_option("--frame-rate", run.frameRate, "Frames per second of game time, 3 to 1000")
        ->capture_default_str();
    runCmd->add_option("--content", run.content, "Content folder (default: the installed or source content/)");
    runCmd->add_option("--data-dir", run.dataDir, "Data folder (default: the user's data home)");
    runCmd->add_flag("--realtime", run.realtime, "Pace the frames to real time instead of running flat out");
    runCmd->add_option("--input", run.input, "Input timeline (JSON) that drives the run");
    runCmd->add_option("--trace", run.trace, "Write the player's flight state every 0.1 s to this CSV file");
    CLI::Option* aircraftOpt = runCmd->add_option(
        "--aircraft", run.aircraft,
        "Aircraft prefab that a test scene (not MainGamePlay) spawns as the player's, e.g. F16C_V1 or F16C; its own "
        "spawn placement starts it. The timeline's \"Autopilot\" button taps the touch autopilot");
    CLI::Option* spawnOpt =
        runCmd
            ->add_option("--spawn", run.spawn,
                         "Where --aircraft spawns: air (the scene's AirStart marker) or runway (RunwayStart)")
            ->check(CLI::IsMember({"air", "runway"}))
            ->capture_default_str();
    runCmd->add_option("--connect", run.connect,
                       "Play the battle in a room of the room server at HOST:PORT (see 'serve'); always paced");
    runCmd->add_option("--speed", run.speed, "With --connect: game seconds per real second, as the server's --speed")
        ->capture_default_str();

    app::SessionOptions& s = run.session;
    // The options are gathered in a list so that main can refuse them for a scene that plays no
    // session. A new session option belongs in this list; added outside it, it would be ignored
    // without a word in a test scene.
    std::vector<CLI::Option*> sessionOpts = {
        runCmd->add_option("--mode", s.mode, "Game mode: instant or campaign")->capture_default_str(),
        runCmd->add_option("--training", s.training,
                           "Training scenario, offline: Carrier_Takeoff, Carrier_Landing, Dogfight, RunwayLanding, "
                           "RunwayTakeoff, AerialRefuel, SAMAttack, SAMAttack_Soviet"),
        runCmd->add_option("--difficulty", s.difficulty, "Training difficulty 1-4 (start time; default 1)"),
        runCmd->add_option("--item", s.item, "Aircraft (catalogue member name); sets team and country")
            ->capture_default_str(),
        runCmd->add_option("--team", s.team, "Team 1 or 2 instead of the aircraft's or the automatic one"),
        runCmd->add_option("--terrain", s.terrain, "Terrain content (default: Terrain_Iraq_1990_3)"),
        runCmd->add_option("--mission", s.mission,
                           "Mission content (default: Instant_Iraq_1990, Unlimited_Iraq_1990 for the campaign, "
                           "Training_<scenario> for training)"),
        runCmd->add_option(
            "--rule", s.rules,
            "Room rule KEY=0|1, repeatable (instant combat and training: SPAWN_AI_AIRCRAFT, UNLIMITED_FUEL, "
            "UNLIMITED_AMMO; the campaign: every rule)"),
        runCmd->add_option("--start-time", s.startTime,
                           "Time of day at the start, HH:MM[:SS] (default 07:00; training by difficulty 1-4: "
                           "12:00, 06:15, 18:15, 22:30)"),
        runCmd->add_option("--force", s.forces,
                           "Dogfight training: a line of a force-selection panel, side:item:quantity:skill "
                           "(friendly|enemy, an aircraft with AI content, 1-51, skill 0-5), repeatable; both sides "
                           "needed, e.g. --force enemy:MIG29A:2:5 --force friendly:F16C:1:5"),
        runCmd->add_flag("--vr", s.vr,
                         "The player wears a VR headset: the hand controllers fly (an input timeline's "
                         "\"xr\" frames)"),
    };

    ServeOptions serve;
    CLI::App* serveCmd = app.add_subcommand(
        "serve", "Run a room server on a UDP port for 'sortie run --connect' processes; logs rooms as they open");
    serveCmd->add_option("--port", serve.port, "UDP port; 0 picks a free one and prints it")->required();
    serveCmd->add_option("--bind", serve.bind, "Address to listen on")->capture_default_str();
    serveCmd->add_option("--speed", serve.speed, "Server time runs this many times real time")->capture_default_str();
    serveCmd->add_flag("--until-empty", serve.untilEmpty, "Stop once the last client has gone");

    std::string checkContent;
    CLI::App* contentCmd = app.add_subcommand("content", "Work on the content folder");
    contentCmd->require_subcommand(1);
    CLI::App* checkCmd = contentCmd->add_subcommand("check", "Load every document and report what does not resolve");
    checkCmd->add_option("--content", checkContent, "Content folder (default: the installed or source content/)");

    // On a parse error or a request for help the macro prints the text and returns from main, so
    // the code below sees only a valid command line.
    CLI11_PARSE(app, argc, argv);
    if (*runCmd) {
        run.secondsGiven = secondsOpt->count() > 0;
        if (run.scene == kSessionScene && aircraftOpt->count() > 0) {
            std::fprintf(stderr,
                         "error: --aircraft spawns the player in a test scene; a %s session flies the aircraft "
                         "--item names\n",
                         kSessionScene);
            return 2;
        }
        if (spawnOpt->count() > 0 && aircraftOpt->count() == 0) {
            std::fprintf(stderr, "error: --spawn says where --aircraft spawns; it needs --aircraft\n");
            return 2;
        }
        // Looks at whether an option was given, not at its value, so even a default such as --mode
        // instant is refused when it is spelled out for a test scene.
        if (run.scene != kSessionScene) {
            for (CLI::Option* opt : sessionOpts)
                if (opt->count() > 0) {
                    std::fprintf(stderr, "error: %s sets up a session; it goes with --scene %s only\n",
                                 opt->get_name().c_str(), kSessionScene);
                    return 2;
                }
        }
        return Run(run);
    }
    if (*serveCmd) return Serve(serve);
    if (*checkCmd) return CheckContent(checkContent);
    return 0;
}
