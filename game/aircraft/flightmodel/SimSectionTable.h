#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"

namespace sortie {

// What the section-table components share: a drag and a lift table, handed down the component's own object tree
// when it starts, "setCd" first, then "setCl" (no receiver required).
class SimSectionTable : public engine::Component {
public:
    SectionTableRef Cd, Cl;

    void Start() override;

protected:
    void SendTables(engine::GameObject* tree) const;
};

}  // namespace sortie
