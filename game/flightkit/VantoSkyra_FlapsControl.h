#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AdvancedTouchControlController;
class BasicTouchControlManager;
class FixedController;
class SimHydraulicLine;
class SkyralisAerofoil;

// A kit aircraft's flaps from the touch flap buttons: one notch a tap with the slats following the notch, the
// panel's flap read-out, flaps that fall a notch per update without hydraulic pressure, the reset after a quick
// start, and notch helpers for the per-aircraft flap schedules.
class VantoSkyra_FlapsControl : public engine::Component {
public:
    static constexpr float kResetDelay = 5.0f;  // s after a quick start

    engine::Ref<FixedController> m_aircraft;
    std::vector<engine::Ref<SkyralisAerofoil>> mainWings;
    float updateTime = 0.5f;  // s
    bool useSimpleFlapsControlMode = false;
    engine::Ref<SimHydraulicLine> inputHydraulic;  // optional
    float minimum_hyd_pressure = 500.0f;
    engine::Ref<BasicTouchControlManager> basicTouchControlManager;
    engine::Ref<AdvancedTouchControlController> advancedTouchControl;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Messages.
    void FlapsUp();
    void FlapsDn();
    void EngineQuickStartNow();
    // Named calls.
    void SlowUpdate();
    void ResetFlaps();

    // Sets every main wing to the notch and returns its angle on the last main wing; -1 and nothing changed
    // without pressure or for a notch that some main wing does not have.
    float SetFlaps(int notch);
    // Each main wing's slat command follows its notch: in at notch 0, at its limit on the last notch.
    void AdjustSlatsWithFlaps();
    // The slat command of a wing at its notch; 0 for a wing with one notch or none.
    static double SlatCommand(const SkyralisAerofoil& wing);

    static void LowerFlaps(FixedController* aircraft);
    static void RaiseFlaps(FixedController* aircraft);
    static void ExtendSlat(FixedController* aircraft);
    static void RetractSlat(FixedController* aircraft);

private:
    bool Pressurised() const;
    void Step(bool down);
};

}  // namespace sortie
