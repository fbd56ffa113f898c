#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AdvancedTouchControlController;
class BasicTouchControlManager;
class SkyralisActuator;
class SkyralisAerofoil;

// Sweeps a kit aircraft's variable-geometry wing from the touch flap buttons in tenths; while the sweep actuator
// travels, the main wings' constants and size are blended between a template surface at each end of the sweep.
class VantoSkyra_SwingWingsControl : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s
    static constexpr float kStep = 0.1f;
    static constexpr float kMinAngle = 16.0f;   // degrees at level 0
    static constexpr float kAngleSpan = 56.0f;  // degrees from level 0 to level 1

    std::vector<engine::Ref<SkyralisAerofoil>> mainWings;
    engine::Ref<SkyralisAerofoil> minSweptWing, maxSweptWing;  // designed, never flown
    engine::Ref<SkyralisActuator> swingWingsActuator;
    engine::Ref<BasicTouchControlManager> basicTouchControlManager;
    engine::Ref<AdvancedTouchControlController> advancedTouchControl;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Messages.
    void FlapsUp() { Nudge(-kStep); }
    void FlapsDn() { Nudge(kStep); }
    // Named call.
    void SlowUpdate();

    float SwingWingAngleCalc() const;
    std::string SwingWingsAngleString() const;
    void SetWingsAngle(float position);

    // Blends every main wing at level f between the templates; a wing with more cells than a template is left.
    void Blend(float f);

private:
    void Nudge(float delta);
    void ShowAngle();
    bool TemplatesFit(const SkyralisAerofoil& wing);
    std::vector<const SkyralisAerofoil*> refused_;  // wings already reported
};

}  // namespace sortie
