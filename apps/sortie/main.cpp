// sortie: runs the game's scenes headless and checks its content.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "apps/sortie/BattleReport.h"
#include "apps/sortie/FlightTrace.h"
#include "apps/sortie/SessionOptions.h"
#include "engine/backend/BackendClient.h"
#include "engine/backend/EmbeddedBackend.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetTransport.h"
#include "engine/net/RoomServer.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/Format.h"
#include "game/session/MainGamePlay.h"

using namespace sortie::engine;
namespace app = sortie::app;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSessionScene = "MainGamePlay";
constexpr double kBattleCap = 900.0;      // s: an instant-combat battle lasts 610 s after the first spawn
constexpr double kSessionSeconds = 60.0;  // s: training and campaign runs have no end of their own
// Bounds of a run. A day of game time is far beyond any session; below 3 frames a second a frame would pass the
// world's cap of 1/3 s on one frame's time, so game time would fall behind the frame count; above 1000 the frames
// are far shorter than a physics step and only cost time.
constexpr double kMaxSeconds = 86400.0;
constexpr double kMinFrameRate = 3.0;
constexpr double kMaxFrameRate = 1000.0;

struct RunOptions {
    std::string scene = kSessionScene;
    double seconds = 10.0;
    bool secondsGiven = false;
    int seed = 0;
    double frameRate = 60.0;
    std::string content;
    std::string dataDir;
    bool realtime = false;
    std::string input;
    std::string trace;
    app::SessionOptions session;
};

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// --content, else SORTIE_CONTENT, else the installed content next to the program, else the source tree's.
fs::path ContentFolder(const std::string& option) {
    if (!option.empty()) return option;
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

    // status: what the session shows (the battle clock, tickets and scores), or empty.
    void Update(long frame, double simSeconds, const std::string& status = {}) {
        if (!show_ || total_ <= 0) return;
        int tenth = static_cast<int>(frame * 10 / total_);
        auto now = std::chrono::steady_clock::now();
        if (tty_) {
            if (frame != total_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
            lastDraw_ = now;
            int filled = static_cast<int>(frame * 30 / total_);
            std::string bar(filled, '#');
            bar.resize(30, ' ');
            std::fprintf(stderr, "\r[%s] %3d%% %s s%s%s\x1b[K", bar.c_str(), static_cast<int>(frame * 100 / total_),
                         Format::Number(simSeconds, "0.0").c_str(), status.empty() ? "" : "  ", status.c_str());
            visible_ = true;
            if (frame == total_) Clear();
        } else if (tenth != lastTenth_) {
            lastTenth_ = tenth;
            std::fprintf(stderr, "progress: %d%% (%s s)%s%s\n", tenth * 10, Format::Number(simSeconds, "0.0").c_str(),
                         status.empty() ? "" : " ", status.c_str());
        }
    }
    // Clears the bar so that a log line can be printed.
    void Clear() {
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
    net.SetTransport(std::make_unique<InProcessTransport>(&server));
    NetClient::Settings settings;
    settings.nickname = sortie::MainGamePlay::DisplayName();
    settings.userId = "sortie";
    if (!net.ConnectUsingSettings(settings)) return false;
    bool asked = false;
    for (int i = 0; i < 300 && !net.inLobby(); ++i) {
        if (!asked && net.state() == NetClient::State::Connected) asked = net.JoinLobby();
        world.Step(frame);
    }
    return net.inLobby();
}

// The reason a run's length or frame rate is refused, or empty. NaN and infinities fail every comparison here.
std::string RunBoundsProblem(const RunOptions& o) {
    if (!(o.seconds >= 0.0 && o.seconds <= kMaxSeconds))
        return Format::String("--seconds takes 0 to {0} (s of game time), not {1}", kMaxSeconds, o.seconds);
    if (!(o.frameRate >= kMinFrameRate && o.frameRate <= kMaxFrameRate))
        return Format::String("--frame-rate takes {0} to {1} (frames per second of game time), not {2}", kMinFrameRate,
                              kMaxFrameRate, o.frameRate);
    return {};
}

int Run(RunOptions o) {
    if (const std::string problem = RunBoundsProblem(o); !problem.empty()) {
        std::fprintf(stderr, "error: %s\n", problem.c_str());
        return 2;
    }
    const bool session = o.scene == kSessionScene;
    app::SessionPlan plan;
    if (session) {
        std::string error;
        if (!app::ApplySession(o.session, plan, error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 2;
        }
        if (!o.secondsGiven) o.seconds = plan.tickets ? kBattleCap : kSessionSeconds;
    }
    fs::path dataDir = o.dataDir.empty() ? DataFolder::DefaultRoot() : fs::path(o.dataDir);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "error: cannot create the data folder '%s': %s\n", dataDir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }

    // The room server outlives the world, whose client holds a line to it; its clock is the world's.
    World* clockWorld = nullptr;
    RoomServer server([&clockWorld] { return clockWorld ? clockWorld->unscaledTime() : 0.0; });
    World world;
    clockWorld = &world;
    const long totalFrames = std::lround(o.seconds * o.frameRate);
    Progress progress(totalFrames, o.seconds > 5.0);
    world.AddLogSink([&progress](const LogRecord& r) {
        progress.Clear();
        std::fprintf(stderr, "[%s] %s: %s\n", Format::Number(r.time, "0.00").c_str(), Debug::LevelName(r.level),
                     r.text.c_str());
    });
    std::unique_ptr<app::BattleReport> report;
    try {
        ContentLibrary::Install(world, ContentFolder(o.content));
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
    Random::InitState(o.seed);

    const float frame = static_cast<float>(1.0 / o.frameRate);
    if (session) {
        NetClient& net = NetClient::Install(world);
        if (plan.offline) {
            net.SetOfflineMode(true);
        } else if (!ConnectToRoomService(world, net, server, frame)) {
            std::fprintf(stderr, "error: the in-process room service did not answer\n");
            return 1;
        }
        report = std::make_unique<app::BattleReport>(world);
        if (o.session.mode == "campaign")
            Debug::LogWarning(
                "campaign: this build has no campaign controller yet; the scene starts but joins no room");
    }
    if (!world.LoadScene(o.scene)) return 1;

    auto start = std::chrono::steady_clock::now();
    const long firstFrame = world.frameCount();
    for (long i = 1; i <= totalFrames; ++i) {
        world.Step(frame);
        if (report) report->Update();
        progress.Update(i, world.frameTime(), report ? report->Status() : std::string());
        if (o.realtime) std::this_thread::sleep_until(start + std::chrono::duration<double>(i / o.frameRate));
        // A battle is over once the menu is back.
        if (report && report->returnedToMenu()) break;
    }
    progress.Clear();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("%s\n", Format::String("scene {0}: {1:0.00} s of game time in {2} frames of {3:0.###} s (seed {4})",
                                       o.scene, world.frameTime(), world.frameCount() - firstFrame, frame, o.seed)
                            .c_str());
    if (report) {
        std::printf("session: %s\n", plan.describe.c_str());
        for (const std::string& line : report->Summary())
            std::printf("%s\n", line.c_str());
    }
    std::string speed = wall > 0.0 ? Format::String("{0:N0}x real time", world.frameTime() / wall) : "instant";
    std::printf("%s\n", Format::String("wall time {0:0.000} s, {1}", wall, speed).c_str());
    std::printf("%s\n", Format::String("{0} objects, {1} components; log: {2} info, {3} warnings, {4} errors",
                                       world.objectCount(), world.componentCount(), world.logCount(LogLevel::Info),
                                       world.logCount(LogLevel::Warning), world.logCount(LogLevel::Error))
                            .c_str());
    if (session && !sortie::MainGamePlay::lastAbortReason.empty()) {
        std::fprintf(stderr, "error: the session ended: %s\n", sortie::MainGamePlay::lastAbortReason.c_str());
        return 1;
    }
    if (report && report->returnedToMenu() && !report->battleEnded()) {
        std::fprintf(stderr, "error: the session went back to the menu before its battle ended (see the log)\n");
        return 1;
    }
    return 0;
}

int CheckContent(const std::string& option) {
    World world;
    fs::path folder = ContentFolder(option);
    std::vector<std::string> logged;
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

    app::SessionOptions& s = run.session;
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
        runCmd->add_option("--rule", s.rules,
                           "Room rule KEY=0|1, repeatable (instant combat and training: UNLIMITED_FUEL, "
                           "UNLIMITED_AMMO; the campaign: every rule)"),
        runCmd->add_option("--start-time", s.startTime,
                           "Time of day at the start, HH:MM[:SS] (default 07:00; training by difficulty 1-4: "
                           "12:00, 06:15, 18:15, 22:30)"),
        runCmd->add_flag("--vr", s.vr,
                         "The player wears a VR headset: the hand controllers fly (an input timeline's "
                         "\"xr\" frames)"),
    };

    std::string checkContent;
    CLI::App* contentCmd = app.add_subcommand("content", "Work on the content folder");
    contentCmd->require_subcommand(1);
    CLI::App* checkCmd = contentCmd->add_subcommand("check", "Load every document and report what does not resolve");
    checkCmd->add_option("--content", checkContent, "Content folder (default: the installed or source content/)");

    CLI11_PARSE(app, argc, argv);
    if (*runCmd) {
        run.secondsGiven = secondsOpt->count() > 0;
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
    if (*checkCmd) return CheckContent(checkContent);
    return 0;
}
