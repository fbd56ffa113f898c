/*
 * Starts ENet on the first call and keeps the outcome, so later calls return the same answer
 * without trying again, even after a failure.
 */
#include "engine/net/EnetLibrary.h"

#include <enet/enet.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/Debug.h"

namespace sortie::engine {

bool EnetLibrary::Acquire() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        started = enet_initialize() == 0;
        if (started) std::atexit(enet_deinitialize);
    });
    if (!started) Debug::LogError("network: the UDP socket library cannot start");
    return started;
}

}  // namespace sortie::engine
