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

#include "engine/backend/BackendClient.h"
#include "engine/backend/EmbeddedBackend.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/Format.h"

using namespace sortie::engine;
namespace fs = std::filesystem;

namespace {

struct RunOptions {
    std::string scene = "Sample";
    double seconds = 10.0;
    int seed = 0;
    double frameRate = 60.0;
    std::string content;
    std::string dataDir;
    bool realtime = false;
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

    void Update(long frame, double simSeconds) {
        if (!show_ || total_ <= 0) return;
        int tenth = static_cast<int>(frame * 10 / total_);
        auto now = std::chrono::steady_clock::now();
        if (tty_) {
            if (frame != total_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
            lastDraw_ = now;
            int filled = static_cast<int>(frame * 30 / total_);
            std::string bar(filled, '#');
            bar.resize(30, ' ');
            std::fprintf(stderr, "\r[%s] %3d%% %s s", bar.c_str(), static_cast<int>(frame * 100 / total_),
                         Format::Number(simSeconds, "0.0").c_str());
            visible_ = true;
            if (frame == total_) Clear();
        } else if (tenth != lastTenth_) {
            lastTenth_ = tenth;
            std::fprintf(stderr, "progress: %d%% (%s s)\n", tenth * 10, Format::Number(simSeconds, "0.0").c_str());
        }
    }
    // Clears the bar so that a log line can be printed.
    void Clear() {
        if (visible_) std::fprintf(stderr, "\r%*s\r", 50, "");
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

int Run(const RunOptions& o) {
    if (!(o.frameRate > 0.0) || !(o.seconds >= 0.0)) {
        std::fprintf(stderr, "error: --frame-rate must be above 0 and --seconds at least 0\n");
        return 2;
    }
    fs::path dataDir = o.dataDir.empty() ? DataFolder::DefaultRoot() : fs::path(o.dataDir);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "error: cannot create the data folder '%s': %s\n", dataDir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }

    World world;
    const long totalFrames = std::lround(o.seconds * o.frameRate);
    Progress progress(totalFrames, o.seconds > 5.0);
    world.AddLogSink([&progress](const LogRecord& r) {
        progress.Clear();
        std::fprintf(stderr, "[%s] %s: %s\n", Format::Number(r.time, "0.00").c_str(), Debug::LevelName(r.level),
                     r.text.c_str());
    });
    try {
        ContentLibrary::Install(world, ContentFolder(o.content));
        DataFolder& data = DataFolder::Install(world, dataDir);
        PreferenceStore::Install(world, data);
        BackendClient::Install(world, EmbeddedBackend::Open(data));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    Random::InitState(o.seed);
    if (!world.LoadScene(o.scene)) return 1;

    const float frame = static_cast<float>(1.0 / o.frameRate);
    auto start = std::chrono::steady_clock::now();
    for (long i = 1; i <= totalFrames; ++i) {
        world.Step(frame);
        progress.Update(i, world.frameTime());
        if (o.realtime) std::this_thread::sleep_until(start + std::chrono::duration<double>(i / o.frameRate));
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("%s\n", Format::String("scene {0}: {1:0.00} s of game time in {2} frames of {3:0.###} s (seed {4})",
                                       o.scene, world.frameTime(), world.frameCount(), frame, o.seed)
                            .c_str());
    std::string speed = wall > 0.0 ? Format::String("{0:N0}x real time", world.frameTime() / wall) : "instant";
    std::printf("%s\n", Format::String("wall time {0:0.000} s, {1}", wall, speed).c_str());
    std::printf("%s\n", Format::String("{0} objects, {1} components; log: {2} info, {3} warnings, {4} errors",
                                       world.objectCount(), world.componentCount(), world.logCount(LogLevel::Info),
                                       world.logCount(LogLevel::Warning), world.logCount(LogLevel::Error))
                            .c_str());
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
    } catch (const ContentError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Sortie: runs the combat flight simulator headless, faster than real time, and checks its content."};
    app.require_subcommand(1);

    RunOptions run;
    CLI::App* runCmd = app.add_subcommand("run", "Load a scene and step it headless, then print a summary");
    runCmd->add_option("--scene", run.scene, "Scene to load")->capture_default_str();
    runCmd->add_option("--seconds", run.seconds, "Game time to run, in seconds")->capture_default_str();
    runCmd->add_option("--seed", run.seed, "Seed of the random source; the same seed gives the same run")
        ->capture_default_str();
    runCmd->add_option("--frame-rate", run.frameRate, "Frames per second of game time")->capture_default_str();
    runCmd->add_option("--content", run.content, "Content folder (default: the installed or source content/)");
    runCmd->add_option("--data-dir", run.dataDir, "Data folder (default: the user's data home)");
    runCmd->add_flag("--realtime", run.realtime, "Pace the frames to real time instead of running flat out");

    std::string checkContent;
    CLI::App* contentCmd = app.add_subcommand("content", "Work on the content folder");
    contentCmd->require_subcommand(1);
    CLI::App* checkCmd = contentCmd->add_subcommand("check", "Load every document and report what does not resolve");
    checkCmd->add_option("--content", checkContent, "Content folder (default: the installed or source content/)");

    CLI11_PARSE(app, argc, argv);
    if (*runCmd) return Run(run);
    if (*checkCmd) return CheckContent(checkContent);
    return 0;
}
