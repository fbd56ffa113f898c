/*
 * Sends each log line to one place: the current world if there is one, otherwise stderr. The three
 * level helpers all go through Write.
 */
#include "engine/core/Debug.h"

#include <cstdio>

#include "engine/core/World.h"

namespace sortie::engine {

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view text) {
    if (World* w = World::Current()) {
        w->WriteLog(level, text);
        return;
    }
    // The precision argument bounds the print, because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

const char* Debug::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace sortie::engine
