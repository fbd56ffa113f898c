/*
 * Each thread's share is built on its first call, needing no lock.
 */
#include "game/flightkit/SkinDragShare.h"

namespace sortie {

SkinDragShare& SkinDragShare::ThisThread() {
    static thread_local SkinDragShare share;
    return share;
}

}  // namespace sortie
