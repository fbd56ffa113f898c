#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Collider;
}

namespace sortie {

class Controller;
class Interactable_Object;
class SkyralisActuator;

// Folds and spreads a carrier aircraft's wings from a cockpit switch at low speed, spreads them by itself when the
// aircraft speeds up, and switches the folding panels' colliders.
class VantoSkyra_WingFold : public engine::Component {
public:
    static constexpr float kTickPeriod = 1.0f;        // s
    static constexpr float kAutoSpreadKnots = 30.0f;  // above it folded wings spread
    static constexpr float kSwitchKnots = 50.0f;      // above it the switch takes no click

    engine::Ref<Controller> aircraft;
    std::vector<engine::Ref<engine::Collider>> disableCollidersWhenFold;
    engine::Ref<Interactable_Object> sw_WingFold;    // mode 0 folded, 1 spread
    engine::Ref<SkyralisActuator> wingFoldActuator;  // Engaged folded, Disengaged spread

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Messages.
    void InteractableObjectUpdate(engine::GameObject* sender);
    void SpreadWing();
    void FoldWing();
    // Named call.
    void AutoSpreadWings();

private:
    float Knots() const;
    void Colliders(bool on);
};

}  // namespace sortie
