/*
 * Keeps the program's files under one root directory and turns caller-supplied names into paths
 * inside it. Reads, writes, removals and existence checks first pass the name through Resolve and
 * touch the disk only if it is accepted. Writes go to a temporary name that carries the process
 * id, then get renamed over the target; the constructor sweeps the folder for such names whose
 * process is gone. Failures in file operations come back as return values with an optional error
 * text.
 */
#include "engine/data/DataFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"

namespace sortie::engine {

namespace fs = std::filesystem;

namespace {

std::string Quote(std::string_view name) {
    return "'" + std::string(name) + "'";
}

// A temporary name next to the target, unique within the process and between processes.
std::string TemporaryName(const fs::path& target) {
    // The counter is atomic so that threads writing the same target get different names.
    // TemporaryWriter parses this exact shape, so the two must change together.
    static std::atomic<unsigned> counter{0};
    return target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// A single write may take only part of the bytes, so the loop drops what was accepted and goes on.
// On false, errno still holds the reason for the caller.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The writer's process id of a name TemporaryName made ("<name>.tmp-<pid>-<n>"), or 0 for any other name.
pid_t TemporaryWriter(const std::string& name) {
    // For "save.json.tmp-4121-7" the tag is at 9, rest is "4121-7" and the result is 4121.
    // Searching from the end copes with a target whose own name contains ".tmp-".
    const auto tag = name.rfind(".tmp-");
    if (tag == std::string::npos || tag == 0) return 0;
    const std::string rest = name.substr(tag + 5);
    const auto dash = rest.find('-');
    auto digits = [](const std::string& t) {
        // At most nine digits keeps std::stol from overflowing and throwing on a long run of
        // digits.
        return !t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dash == std::string::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

// Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but may
// not be signalled, so it counts as alive.
bool Alive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {
    std::error_code ec;
    fs::create_directories(root_, ec);
    // Making the root absolute here keeps the folder in place if the working directory changes
    // later.
    fs::path absolute = fs::absolute(root_, ec);
    if (!ec) root_ = absolute.lexically_normal();
    RemoveInterruptedWrites();
}

int DataFolder::RemoveInterruptedWrites() const {
    int removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const pid_t writer = TemporaryWriter(it->path().filename().string());
        // symlink_status looks at the entry itself, so a link with a matching name is left alone.
        std::error_code typeError;
        // A writer that still runs may be about to rename its file: only the files of gone processes are left over.
        if (writer <= 0 || Alive(writer) || it->symlink_status(typeError).type() != fs::file_type::regular) continue;
        std::error_code removeError;
        const std::string name = it->path().lexically_relative(root_).string();
        // remove returns false without an error when the file has already gone, in which case
        // nothing is counted or logged.
        if (fs::remove(it->path(), removeError)) {
            ++removed;
            Debug::Log("data folder: removed " + name + ", left by an interrupted write");
        } else if (removeError) {
            Debug::LogWarning("data folder: cannot remove " + name +
                              ", left by an interrupted write: " + removeError.message());
        }
    }
    return removed;
}

DataFolder& DataFolder::Install(World& world, fs::path root) {
    return world.AddSystem<DataFolder>(std::move(root));
}

DataFolder& DataFolder::Current() {
    World* world = World::Current();
    if (DataFolder* folder = world->GetSystem<DataFolder>()) return *folder;
    return Install(*world, DefaultRoot());
}

fs::path DataFolder::DefaultRoot() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "sortie";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "sortie";
    return fs::current_path() / "sortie-data";
}

DataPath DataFolder::Resolve(std::string_view name) const {
    DataPath out;
    if (name.empty()) {
        out.error = "data file name is empty";
        return out;
    }
    // The path later reaches the system as a C string, which would end at the NUL and name a
    // different file from the one checked.
    if (name.find('\0') != std::string_view::npos) {
        out.error = "data file name " + Quote(name.substr(0, name.find('\0'))) + " contains a NUL character";
        return out;
    }
    fs::path relative(name);
    // Joining an absolute path with operator/ would discard root_ altogether.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        out.error = "data file name " + Quote(name) + " is absolute; names are relative to the data folder";
        return out;
    }
    for (const fs::path& part : relative) {
        // Whole components are compared, so "a..b" passes while "a/../b" is refused although it
        // would stay inside.
        if (part == "..") {
            out.error = "data file name " + Quote(name) + " contains '..'; names may not leave the data folder";
            return out;
        }
    }
    fs::path joined = (root_ / relative).lexically_normal();
    // A symbolic link inside the folder could still lead out of it: compare the resolved paths.
    std::error_code ec;
    // weakly_canonical resolves the part that exists and keeps the rest, so a file not yet written
    // can be checked too.
    fs::path realRoot = fs::weakly_canonical(root_, ec);
    fs::path realTarget = ec ? fs::path() : fs::weakly_canonical(joined, ec);
    if (!ec) {
        // Comparing by component tells /data/sortie from /data/sortie-old, which a plain string
        // prefix would accept. A target equal to the root is refused as well.
        auto [rootEnd, targetIt] =
            std::mismatch(realRoot.begin(), realRoot.end(), realTarget.begin(), realTarget.end());
        if (rootEnd != realRoot.end() || realTarget == realRoot) {
            out.error = "data file name " + Quote(name) + " leads outside the data folder";
            return out;
        }
    }
    out.path = std::move(joined);
    return out;
}

bool DataFolder::WriteFileAtomically(std::string_view name, std::string_view bytes, std::string* error) const {
    DataPath target = Resolve(name);
    if (!target) {
        SetError(error, target.error);
        return false;
    }
    std::error_code ec;
    fs::create_directories(target.path.parent_path(), ec);
    if (ec) {
        SetError(error, "cannot make the folder for " + Quote(name) + ": " + ec.message());
        return false;
    }
    // Staying in the target's own folder keeps the rename within one file system, as rename
    // requires.
    fs::path temp = target.path.parent_path() / TemporaryName(target.path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot write " + Quote(name) + ": " + std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename makes it the file; otherwise a crash could leave an empty file.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once because close and unlink may overwrite errno.
    int savedErrno = errno;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), target.path.c_str()) != 0) {
        // If the data was written, the failure is the rename's, so its errno replaces the saved
        // one.
        if (ok) savedErrno = errno;
        ::unlink(temp.c_str());
        SetError(error, "cannot write " + Quote(name) + ": " + std::strerror(savedErrno));
        return false;
    }
    // The file is already in place by now, so failing to open the folder does not fail the write.
    int dir = ::open(target.path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // makes the rename itself durable
        ::close(dir);
    }
    return true;
}

std::optional<std::string> DataFolder::ReadFile(std::string_view name, std::string* error) const {
    DataPath target = Resolve(name);
    if (!target) {
        SetError(error, target.error);
        return std::nullopt;
    }
    std::ifstream in(target.path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot read " + Quote(name) + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream content;
    // An empty file sets the fail bit on content, not on in, so the result is an empty string
    // rather than nullopt.
    content << in.rdbuf();
    if (in.bad()) {
        SetError(error, "cannot read " + Quote(name));
        return std::nullopt;
    }
    return std::move(content).str();
}

bool DataFolder::Exists(std::string_view name) const {
    DataPath target = Resolve(name);
    std::error_code ec;
    // A refused name and a failed lookup both read as false, the same as a missing file.
    return target && fs::exists(target.path, ec);
}

bool DataFolder::Remove(std::string_view name, std::string* error) const {
    DataPath target = Resolve(name);
    if (!target) {
        SetError(error, target.error);
        return false;
    }
    std::error_code ec;
    // A file that does not exist is no error here, so removing it twice succeeds both times.
    fs::remove(target.path, ec);
    if (ec) {
        SetError(error, "cannot remove " + Quote(name) + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace sortie::engine
