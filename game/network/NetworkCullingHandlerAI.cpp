/*
 * Gives the shared culling handler the position of an AI unit's actor, found through the manager
 * on the same object, and turns the handler's state into three lines of text.
 */
#include "game/network/NetworkCullingHandlerAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "game/ai/units/AIManagerNET.h"

namespace sortie {

void NetworkCullingHandlerAI::TakeManager() {
    aiManNET = GetComponent<AIManagerNET>();
}

bool NetworkCullingHandlerAI::UnitPosition(engine::Vector3& position) const {
    const AIManagerNET* manager = aiManNET.get();
    const engine::GameObject* actor = manager ? manager->actor.get() : nullptr;
    // On false the position is left unwritten, and SlowUpdate keeps the cells around the last
    // known place.
    if (!actor) return false;
    position = actor->transform()->position();
    return true;
}

std::array<std::string, 3> NetworkCullingHandlerAI::OverlayLines() const {
    std::array<std::string, 3> lines;
    const engine::NetworkView* view = pView.get();
    lines[0] = std::to_string(view ? view->group : 0);
    // Entry 0 counts too: with 2 subdivisions, entries 0 to 2 of a longer list show here, while
    // the last line shows them all.
    const std::size_t deepest = cullArea ? static_cast<std::size_t>(cullArea->subdivisions()) : 0;
    lines[1] = "Inside cells:";
    for (std::size_t i = 0; i < activeCells.size() && i <= deepest; ++i)
        lines[1] += " " + std::to_string(activeCells[i]) + " | ";
    lines[2] = "Subscribed cells:";
    for (std::uint8_t cell : activeCells)
        lines[2] += " " + std::to_string(cell) + " | ";
    return lines;
}

}  // namespace sortie

using sortie::NetworkCullingHandlerAI;
SORTIE_REGISTER(NetworkCullingHandlerAI) {
    using H = sortie::NetworkCullingHandler;
    c.Field("orderIndex", &H::orderIndex);
    c.Field("cullArea", &H::cullArea);
    c.Field("pView", &H::pView);
    c.Field("aiManNET", &NetworkCullingHandlerAI::aiManNET);
    // Start schedules the check by this string.
    c.Method("SlowUpdate", &H::SlowUpdate);
}
