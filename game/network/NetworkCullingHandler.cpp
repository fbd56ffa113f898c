#include "game/network/NetworkCullingHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"

namespace sortie {

int NetworkCullingHandler::Levels() const {
    const CullArea* area = cullArea.get();
    return area ? area->subdivisions() : 0;
}

void NetworkCullingHandler::OnEnable() {
    if (!pView) pView = GetComponent<engine::NetworkView>();
    acting_ = pView && pView->isMine();
    if (!acting_) return;  // other clients' copies of the unit leave the culling to its owner
    if (!cullArea) cullArea = world().FindObjectOfType<CullArea>(true);
    previousActiveCells.clear();
    activeCells.clear();
    TakeManager();
    lastPosition = currentPosition = transform()->position();
}

void NetworkCullingHandler::Start() {
    if (!acting_ || !cullArea) return;
    engine::NetworkView* view = pView.get();
    const engine::NetClient* client = view->client();
    if (client != nullptr && client->inRoom()) {
        if (Levels() == 0) {
            // One group for everything: the unit's records and the client's listening never change.
            view->group = cullArea->firstGroupId();
            InterestGroupSubscriptions::Of(world()).Hold(holding_, {view->group});
        } else if (const std::vector<engine::Component*> streamed = view->ObservedComponents();
                   std::find(streamed.begin(), streamed.end(), this) == streamed.end()) {
            // The view of another object (an AI unit's movement view) runs this handler after what it streams
            // already: readers take the blocks they know by their place and ignore a trailing one.
            if (view->observed.empty())
                for (engine::Component* c : streamed)
                    view->observed.emplace_back(c);
            view->observed.emplace_back(this);
        }
    }
    InvokeRepeating("SlowUpdate", 0.0f, kCheckPeriod);
}

void NetworkCullingHandler::OnDisable() {
    // A unit that goes lets go of its cells; the client keeps those its other units still hold.
    if (!holding_.empty()) InterestGroupSubscriptions::Of(world()).Release(holding_);
    subscribedOnce_ = false;
}

void NetworkCullingHandler::OnDestroy() {
    OnDisable();
}

void NetworkCullingHandler::FillUp(std::vector<std::uint8_t>& cells) const {
    const CullArea* area = cullArea.get();
    const auto first = static_cast<std::uint8_t>(area ? area->firstGroupId() : CullArea::kFirstGroup);
    while (cells.size() <= static_cast<std::size_t>(Levels()))
        cells.push_back(first);
}

bool NetworkCullingHandler::CellsDiffer(const std::vector<std::uint8_t>& previous,
                                        const std::vector<std::uint8_t>& active, int levels) {
    if (previous.size() != active.size()) return true;
    const auto deepest = static_cast<std::size_t>(levels);
    return deepest < active.size() && previous[deepest] != active[deepest];
}

bool NetworkCullingHandler::ActiveCellsChanged() {
    const int levels = Levels();
    if (levels == 0 || !cullArea) return false;
    previousActiveCells = activeCells;
    activeCells = cullArea->GetActiveCells(currentPosition);
    FillUp(activeCells);
    return CellsDiffer(previousActiveCells, activeCells, levels);
}

void NetworkCullingHandler::SlowUpdate() {
    if (!acting_) return;
    lastPosition = currentPosition;
    engine::Vector3 at;
    if (UnitPosition(at)) currentPosition = at;
    // The first check subscribes whether or not the unit has moved: a unit parked from the start would otherwise
    // address its records to cells that nobody, not even its own client, listens to.
    const bool moved = (currentPosition - lastPosition).sqrMagnitude() >= 1e-10f;
    if ((moved || !subscribedOnce_) && ActiveCellsChanged()) RenewSubscriptions();
}

void NetworkCullingHandler::RenewSubscriptions() {
    // Groups of the previous cells that are not among the new ones go, every new one is held: one request.
    std::vector<int> want(activeCells.begin(), activeCells.end());
    InterestGroupSubscriptions::Of(world()).Hold(holding_, want);
    subscribedOnce_ = true;
}

void NetworkCullingHandler::OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo&) {
    if (!stream.isWriting() || !acting_ || !cullArea) return;
    engine::NetworkView* view = pView.get();
    if (!view) return;
    FillUp(activeCells);
    const std::span<const int> order = CullArea::OrderFor(Levels());
    if (order.empty()) return;
    orderIndex = (orderIndex + 1) % static_cast<int>(order.size());
    view->group = activeCells[static_cast<std::size_t>(order[static_cast<std::size_t>(orderIndex)])];
}

}  // namespace sortie
