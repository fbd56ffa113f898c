#pragma once

// Private to engine/nav: the Detour objects behind the navigation mesh. Never include from outside this folder.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"

namespace sortie::engine {

struct NavMeshSystem::Impl {
    ~Impl();
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    Vector3 offset;  // world = mesh space + offset, after floating-origin shifts
};

}  // namespace sortie::engine
