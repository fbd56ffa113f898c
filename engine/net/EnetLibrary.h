#pragma once

namespace sortie::engine {

// The socket library under the UDP transport, started once per process and shut down at exit. Only the
// transport's sources use it; its header never leaves this folder's .cpp files.
class EnetLibrary {
public:
    // False (with a log line) when the library cannot start.
    static bool Acquire();
};

}  // namespace sortie::engine
