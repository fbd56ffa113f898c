#pragma once

// Where the session's loaders take named content from: the build's resources unless a host (a tool, a test) says
// otherwise.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace sortie {

struct SessionContent {
    static inline std::function<engine::GameObject*(const std::string&)> source;
    static engine::GameObject* Load(const std::string& name);
    // An instance of the named content under parent at local position zero, or nullptr when there is none.
    static engine::GameObject* CreateUnder(const std::string& name, engine::Transform* parent);
};

}  // namespace sortie
