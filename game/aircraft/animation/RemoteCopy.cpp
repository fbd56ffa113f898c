/*
 * Walks from an object up through its parents until one carries the relay component; a null object
 * or a chain without it gives false.
 */
#include "game/aircraft/animation/RemoteCopy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace sortie::remote {

namespace {
constexpr const char* kRemoteRelay = "StateSyncRemoteNET";
}

bool IsRemoteCopy(const engine::GameObject* object) {
    for (const engine::GameObject* go = object; go != nullptr; go = go->parentObject())
        if (go->GetComponent(kRemoteRelay) != nullptr) return true;
    return false;
}

}  // namespace sortie::remote
