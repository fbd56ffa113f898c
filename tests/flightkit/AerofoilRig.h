#pragma once

#include <cmath>
#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/flightkit/SkyralisAirfoil.h"
#include "game/flightkit/SkyralisCore.h"
#include "tests/support/EngineTest.h"

namespace sortie {

// A free jet without gravity, its flight core in still air at sea level, and one section of simple curves: what
// the aerofoil tests hang their surfaces on.
class AerofoilRig : public engine::test::EngineTest {
protected:
    void MakeJet() {
        root = Make("Jet");
        body = root->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        aircraft = root->AddComponent<Controller>();
        aircraft->m_rigidbody = body;
        core = Make("Core", root)->AddComponent<SkyralisCore>();
        core->controller = aircraft;
        core->m_atmosphere.Initialize();
        core->m_atmosphere.m_windState = FAtmosphere::State::Off;
        core->m_atmosphere.Compute(0.0, 0.0, 0.0);
        core->ρ = core->m_atmosphere.ρ;
        section->liftCurve = engine::AnimationCurve({{-90, -0.1f}, {-10, -1.0f}, {0, 0}, {10, 1.0f}, {90, 0.1f}});
        section->dragCurve = engine::AnimationCurve::Constant(-90, 90, 0.01f);
        section->momentCurve = engine::AnimationCurve::Constant(-90, 90, -0.05f);
    }

    // The jet's velocity in its own frame at a Mach number in the core's air, with the angles of attack and
    // sideslip (degrees) the oncoming flow makes.
    engine::Vector3 FlowAt(double mach, double αDegrees, double βDegrees = 0.0) const {
        const double V = mach * core->m_atmosphere.a, α = αDegrees * M_PI / 180.0, β = βDegrees * M_PI / 180.0;
        return {static_cast<float>(V * std::sin(β)), static_cast<float>(-V * std::sin(α) * std::cos(β)),
                static_cast<float>(V * std::cos(α) * std::cos(β))};
    }

    // The jet a height above the ground its core reads, with the ground's top at 1 m.
    void HoldAbove(float height) {
        root->transform()->SetPosition(engine::Vector3(0, 1.0f + height, 0));
        core->AGL = height;
    }

    // A surface's forces with the jet moving at velocity and turning at spin (both in the world), its control, flap
    // and spoiler at the deflections given; the body's sums are cleared first.
    void Analyse(SkyralisAerofoil& f, const engine::Vector3& velocity, const engine::Vector3& spin, double control,
                 double flap, double spoiler) {
        f.m_controlDeflection = control;
        f.m_flapDeflection = flap;
        f.m_spoilerDeflection = spoiler;
        body->SetVelocity(velocity);
        body->SetAngularVelocity(spin);
        body->accumulated() = {};
        f.AnalyseForces();
    }

    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    Controller* aircraft = nullptr;
    SkyralisCore* core = nullptr;
    std::shared_ptr<SkyralisAirfoil> section = std::make_shared<SkyralisAirfoil>();
};

}  // namespace sortie
