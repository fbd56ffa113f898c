#pragma once

// The kit aircraft's fixed-wing root: finds, sets up and steps the core, flight computer, fuselage, wings, engines,
// fuel, wheels and actuators below it, in the kit's fixed order.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/Vector.h"

namespace sortie {

class FixedComputer;
class SkyralisAerofoil;
class SkyralisTurbofan;

class FixedController : public Controller {
public:
    enum class JetType { Turbofan = 0, Turboprop = 1, Turbojet = 2 };

    // Reference geometry from the two main wings, and the speed-brake and gear drag of the airframe.
    class Fuselage {
    public:
        // What every step reads or writes first, then what only the set-up reads.
        engine::Ref<FixedController> _aircraft;
        bool initialized = false;
        double m_wingArea = 0, m_wingSpan = 0, meanChord = 0;
        double Clβ = -0.08, CYβ = -0.07563, Cnβ = -0.008;
        engine::AnimationCurve ΔCXsb, ΔCZsb, ΔCmsb, ΔCXgear, ΔCZgear;
        double m_CXsb = 0, m_CZsb = 0, m_Cmsb = 0, m_CXgear = -0.0344, m_CZgear = 0.00015;
        double m_gearNorm = 0, m_speedbrakeNorm = 0;
        double βRad = 0, δCLδα = 0, CLα = 0, CX = 0, CY = 0, CZ = 0, Cl = 0, Cm = 0, Cn = 0;
        Vector m_componentForce, m_componentMoment, m_force, m_moment;
        double FX = 0, FY = 0, FZ = 0;  // body damping
        double Fx = 0, Fy = 0, Fz = 0;  // aerodynamic

        engine::Ref<SkyralisAerofoil> _rightWing, _leftWing;
        float m_referenceLength = 10.0f;  // m
        float m_forwardLength = 10.0f;    // percent of the reference length
        float m_rearLength = 10.0f;       // percent
        float m_meanDiameter = 10.0f;     // percent of the reference length
        float Lf = 0, d = 0, F = 0, Sfront = 0;
        float m_gapSpan = 0;  // m
        double m_gapArea = 0, m_aspectRatio = 0;
        std::vector<double> Cαsb, CXsb, CZsb, Cmsb;
        double liftSlope = 5.73;  // per radian, of the root sections

        void Initialize();
        void Compute();
        // centre: the body's world centre of mass when the caller has it at hand for this step (else it is read).
        void ApplyForces(const engine::Vector3* centre = nullptr);
        void Draw() {}
    };

    // What every step reads of the fixed-wing root first, beside the base's step members, then the fuselage.
    JetType jetType = JetType::Turbofan;
    engine::Ref<FixedComputer> m_computer;
    std::vector<engine::Ref<SkyralisAerofoil>> m_wings;
    std::vector<engine::Ref<SkyralisTurbofan>> m_fans;
    engine::Ref<SkyralisAerofoil> m_flapWing, m_slatWing, m_spoilerWing;
    float m_flapDeflection = 0, m_slatDeflection = 0, m_spoilerDeflection = 0;  // degrees, read-outs
    float m_flapLimit = 0, m_slatLimit = 0, m_spoilerLimit = 0;                 // degrees
    Fuselage m_fuselage;
    engine::Ref<FixedController> m_aircraft;
    // Propellers, turbojets and turboprops: no component of this game is one, so these stay empty.
    std::vector<engine::Ref<engine::Component>> m_propellers, m_jets, m_props;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    void CheckPrerequisites() override;
    void Initialize() override;
    void ComputeFixedUpdate() override;
    void ComputeUpdate() override;
    void ComputeData() override;
    void UpdateComponentInputs() override;
    void TurnOnEngines() override;
    void TurnOffEngines() override;
    void EngageBoost() override;
    void DisEngageBoost() override;
    void RaiseFlaps() override;
    void LowerFlaps() override;
    void ToggleSlatState() override;
    void ToggleSpoilerState() override;

private:
    // The general vehicle set-up and steps that the fixed-wing ones begin with.
    void InitializeBase();
    void InitializeFuel();
    void BaseFixedUpdate();
    void BaseUpdate();
    void FinishInitialization();
    // The controller's control inputs, trims and the flight computer's slat and flap commands to every wing; in
    // the physics step, so that a frame with several steps (or none) hands the surfaces each step's inputs.
    void HandInputsToWings();
    void Fail(const std::string& reason, bool aircraftPrefix = true);
};

}  // namespace sortie
