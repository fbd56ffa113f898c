#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sortie::engine {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;
    int frame;
    double time;
};

using LogSink = std::function<void(const LogRecord&)>;

// The engine log. Lines go to the sinks of the current world (a test can read them); with no world, to stderr.
class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    static const char* LevelName(LogLevel level);
};

}  // namespace sortie::engine
