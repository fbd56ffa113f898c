#pragma once

// Turns the scene fog off while its camera renders and restores it afterwards (the target camera's picture shows
// targets far beyond the fog). The environment code completes this class in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class DisableFogCamera : public engine::Component {
public:
    void OnPreRender();
    void OnPostRender();

private:
    bool fog_ = false;
    bool saved_ = false;
};

}  // namespace sortie
