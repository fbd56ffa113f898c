#pragma once

// Culling of an AI unit's network object: the cells around the unit's actor on the client that runs the unit.
// Its diagnostic overlay is not drawn headless; the lines it would show are kept for a front end or a test.

#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "game/network/NetworkCullingHandler.h"

namespace sortie {

class AIManagerNET;

class NetworkCullingHandlerAI : public NetworkCullingHandler {
public:
    engine::Ref<AIManagerNET> aiManNET;

    // The overlay's three lines: the view's group, the cells it is inside down to the deepest level, and every
    // cell its client is subscribed to for it; each cell followed by " | ".
    std::array<std::string, 3> OverlayLines() const;

protected:
    bool UnitPosition(engine::Vector3& position) const override;
    void TakeManager() override;
};

}  // namespace sortie
