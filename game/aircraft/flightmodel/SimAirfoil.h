#pragma once

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/flightmodel/BodyPose.h"

namespace sortie {

class SimAircraft;
class SimAtmosphere;

// A section's lift or drag coefficients: entry i belongs to the angle of attack i - 23 degrees (-23..+23).
using SectionTable = std::array<float, 47>;
// Tables travel by shared reference: the surfaces keep the one their section component handed them.
using SectionTableRef = std::shared_ptr<const SectionTable>;

// One lifting or control surface on its own child object, placed and oriented where the surface is. Each rendered
// frame it works out its angle of attack from the body's air velocity and rotation, reads its section tables, adds
// the control, flap, spoiler and damage terms and pushes lift and drag into the body at its own position.
class SimAirfoil : public engine::Component {
public:
    static constexpr int kTableZero = 23;           // index of 0 degrees
    static constexpr float kMaxAlphaBound = 22.9f;  // degrees: the lookup needs both neighbours of every angle

    engine::Ref<SimAircraft> aircraft;      // required
    engine::Ref<SimAtmosphere> atmosphere;  // required
    float wingArea = 0.805f;                // m^2
    float maxAlpha = 22.0f;                 // degrees; the lookup clamps to +-maxAlpha
    float flap_constant = 0.0f;             // lift increment from the flaps
    float spoiler_constant = 0.0f;
    float alpha_trim = 0.0f;     // degrees subtracted from the angle of attack
    float alpha_control = 0.0f;  // degrees subtracted by the pitch control
    float controlTab = 0.0f;     // lift decrement from the roll or yaw control
    float flaps_damage = 1.0f;   // 1 intact
    float control_damage = 1.0f;
    bool reverseLiftVector = false;
    bool noNegativeLift = false;  // no drag while the lift is exactly zero
    SectionTableRef Cl, Cd;
    bool isAI = false;

    // Published each frame.
    float alpha = 0.0f;  // degrees, before clamping
    float fwdWingAir = 0.0f, upWingAir = 0.0f;
    engine::Vector3 vFuseAir, vWingAir;
    float cl_0 = 0.0f, cl = 0.0f, cd = 0.0f;
    float lift = 0.0f, drag = 0.0f;  // N
    engine::Vector3 liftVector, dragVector, total_lift_drag_vector_force;
    float total_lift_drag_force = 0.0f;  // N, one frame late
    engine::Ref<engine::Transform> t;
    engine::Ref<engine::Rigidbody> rigid;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void setCl(SectionTableRef table);
    void setCd(SectionTableRef table);
    void SetAIAircraft();

    float getCl(float angle) const;
    float getCd(float angle) const;
    // The interpolated table value at an angle (0 without a table or for an angle that is not a number), and the
    // raw entry of an index from -23 to 23 (0 outside).
    static float getPoint(float angle, const SectionTable* table);
    static float lookUp(int index, const SectionTable* table);

private:
    void SurfaceStep(float forceScale);

    BodyPose pose_;
};

}  // namespace sortie
