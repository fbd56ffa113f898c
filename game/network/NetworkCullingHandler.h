#pragma once

// What the player's and the AI units' culling handlers share. On the owner's client only: every 0.1 s it finds the
// cells around the unit and subscribes the client to them (counted per client, so two units of one client share
// cells safely); at each serialisation of the unit's view it addresses the record to the next level's cell in the
// area's visiting order, so near clients hear every record and far ones a few.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkView.h"
#include "game/network/CullArea.h"
#include "game/network/InterestGroupSubscriptions.h"

namespace sortie {

class NetworkCullingHandler : public engine::Component, public engine::NetObservable {
public:
    static constexpr float kCheckPeriod = 0.1f;  // s

    int orderIndex = 0;                             // position in the visiting order
    engine::Ref<CullArea> cullArea;                 // content, else found in the scene
    std::vector<std::uint8_t> previousActiveCells;  // cells of the previous check
    std::vector<std::uint8_t> activeCells;          // cells around the unit, one per level, filled up
    engine::Ref<engine::NetworkView> pView;         // content, else the object's own view
    engine::Vector3 lastPosition, currentPosition;  // the unit at the previous and the latest check

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SlowUpdate();
    // Writes nothing: moves the view to the group of the next level in the order.
    void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;

    // Appends the first cell's group until the list has an entry for every level and the whole area.
    void FillUp(std::vector<std::uint8_t>& cells) const;
    // The deepest level's cell or the list's length differs; coarser entries are not compared.
    static bool CellsDiffer(const std::vector<std::uint8_t>& previous, const std::vector<std::uint8_t>& active,
                            int levels);
    bool acting() const { return acting_; }
    const InterestGroupSubscriptions::Holding& subscribed() const { return holding_; }

protected:
    // Where the unit is, false when it has none right now.
    virtual bool UnitPosition(engine::Vector3& position) const = 0;
    virtual void TakeManager() = 0;

private:
    bool ActiveCellsChanged();
    void RenewSubscriptions();
    int Levels() const;
    bool acting_ = false;
    bool subscribedOnce_ = false;
    InterestGroupSubscriptions::Holding holding_;
};

}  // namespace sortie
