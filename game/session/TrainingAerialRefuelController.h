#pragma once

// The aerial-refuelling training's scenario: every kit aircraft in the scene starts with a third of its fuel, so
// that the tanker has something to give. It acts once, on the first frame that finds loaded tanks, and then
// removes itself.

#include "engine/core/Component.h"

namespace sortie {

class TrainingAerialRefuelController : public engine::Component {
public:
    static constexpr float kFuelShare = 1.0f / 3.0f;  // of each tank's full load

    void Update() override;
};

}  // namespace sortie
