#pragma once

// The multiplayer service's interest-group culling area: a box over the battle area (centred on its object, as wide
// and deep as its object's scale, metres) divided into 2 x 2 cells up to three times. Each cell is an interest
// group: the whole area is the first, then the cells of each level row by row from the area's south-west corner.
// Handlers put a unit's stream into the groups of the cells around it and subscribe its owner to them.
//
// The cells follow the object: a floating-origin shift moves it with the world, and the layout is read from its
// transform at every query, so a shift's request to lay the cells out again is met at the next query.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sortie {

class CullArea : public engine::Component {
public:
    static constexpr int kMaxLevels = 3;
    static constexpr int kFirstGroup = 1;  // group 0 is everyone's and cannot be left

    int numberOfSubdivisions = 3;   // 0 .. 3 levels of 2 x 2 cells below the whole area
    bool rebuildRequested = false;  // set after a floating-origin shift; the area clears it when it has rebuilt

    int subdivisions() const;  // numberOfSubdivisions held to 0 .. 3
    int firstGroupId() const { return kFirstGroup; }
    // The groups of the cells that contain position, one per level starting with the whole area; empty outside.
    std::vector<std::uint8_t> GetActiveCells(const engine::Vector3& position);
    // The order in which successive records of a unit visit the levels, for 1, 2 or 3 subdivisions; empty else.
    static std::span<const int> OrderFor(int subdivisions);
    // Groups in all: the whole area and every cell of every level.
    int groupCount() const;

    void Rebuild();

private:
    engine::Vector3 centre_, size_;
};

}  // namespace sortie
