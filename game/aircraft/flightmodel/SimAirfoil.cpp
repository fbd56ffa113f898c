/*
 * Works out the lift and drag of one surface and pushes them into the aircraft's rigid body. Awake
 * bounds the angle range, Start fetches the body and binds the pose, and Update runs SurfaceStep,
 * which combines SimAircraft's air velocity, SimAtmosphere's density, the section tables and the
 * control terms. Losing a surface is reported back to the aircraft through AircraftInStable.
 */
#include "game/aircraft/flightmodel/SimAirfoil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/net/NetClient.h"
#include "engine/text/Format.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"

namespace sortie {

using engine::Mathf;
using engine::Vector3;

namespace {
// Lift lost per unit of spoiler_constant, while drag takes the constant whole: 0.2 costs 0.03 of
// lift coefficient and adds 0.2 of drag.
constexpr float kSpoilerLift = 0.15f;
// A vector shorter than this has no usable direction; dividing by its length would give NaN or
// noise.
constexpr float kTinyVector = 1e-5f;

std::string Lower(std::string s) {
    // The unsigned char matters: tolower is undefined for negative values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}
}  // namespace

void SimAirfoil::Awake() {
    // Content may ask for more than the tables hold; the lookup must never leave them.
    const float bounded = std::isfinite(maxAlpha) ? std::clamp(maxAlpha, 0.0f, kMaxAlphaBound) : kMaxAlphaBound;
    // NaN differs from everything, so it is caught here too. A maxAlpha of 30 becomes 22.9, one of
    // -5 becomes 0.
    if (bounded != maxAlpha) {
        engine::Debug::LogWarning("SimAirfoil on " + gameObject()->name + ": maxAlpha " +
                                  engine::Format::Number(maxAlpha, "0.###") + " is outside 0.." +
                                  engine::Format::Number(kMaxAlphaBound, "0.0") + "; " +
                                  engine::Format::Number(bounded, "0.0") + " is used");
        maxAlpha = bounded;
    }
}

void SimAirfoil::Start() {
    t = transform();
    if (SimAircraft* body = aircraft.get()) rigid = body->myRigid;
    // The pose is bound only when there is a rigid body; Update returns without one, so
    // SurfaceStep does not read an unbound pose.
    if (engine::Rigidbody* r = rigid.get()) pose_.Bind(transform(), r->transform());
    if (!aircraft || !atmosphere)
        engine::Debug::LogError("SimAirfoil on " + gameObject()->name +
                                ": aircraft and atmosphere must be set; the surface adds no force");
}

void SimAirfoil::Update() {
    // An AI aircraft's surfaces push only on the master client.
    if (isAI && !engine::NetClient::Current().isMasterClient()) return;
    total_lift_drag_force = total_lift_drag_vector_force.magnitude();
    if (!rigid || !aircraft || !atmosphere) return;
    // The force acts over the physics steps that follow this frame; scaled by the frame's share of a step, the lift
    // is the same at every frame rate.
    const float step = world().fixedDeltaTime();
    // With 0.02 s steps and 0.01 s frames each frame adds half the force, and two frames add up to
    // one full step's worth.
    SurfaceStep(step > 0.0f ? world().deltaTime() / step : 1.0f);
}

void SimAirfoil::SurfaceStep(float forceScale) {
    const SimAircraft& body = *aircraft;
    const engine::Transform& self = *t;
    const float rho = atmosphere->density;
    // One look at the surface's pose: its rotation is a unit quaternion, so the conjugate takes vectors into it.
    engine::Quaternion q;
    Vector3 at;
    pose_.Get(q, at);
    const engine::Quaternion toSurface(-q.x, -q.y, -q.z, q.w);

    vFuseAir = body.vFuseAirSpeed;
    vWingAir = toSurface * vFuseAir;
    const Vector3 omega = toSurface * rigid->angularVelocity();
    // The yaw term below is turn rate times this offset: 0.5 rad/s at 4 m takes 2 m/s off the
    // forward air, and at -4 m adds 2 m/s.
    const float lateral = self.localPosition().x;

    // Yawing speeds up the surfaces on one side and slows those on the other.
    fwdWingAir = Mathf::Max(vWingAir.z - omega.y * lateral, 0.0f);
    upWingAir = vWingAir.y;
    // Sinking air velocity counts as positive angle: 100 m/s forward and 5 m/s down give 2.9
    // degrees, less trim and control. A control_damage of 0 cuts the control out.
    alpha = -Mathf::Atan2(upWingAir, fwdWingAir) * Mathf::Rad2Deg - (alpha_trim + alpha_control * control_damage);
    // Beyond maxAlpha the coefficients hold their value at the bound, while the published alpha
    // stays unclamped.
    const float looked = Mathf::Clamp(alpha, -maxAlpha, maxAlpha);

    cl_0 = getPoint(looked, Cl.get());
    // These terms are added after the lookup, so maxAlpha does not limit them; a positive
    // controlTab lowers the lift.
    cl = cl_0 + flaps_damage * flap_constant - kSpoilerLift * spoiler_constant + body.airfoils_cl_offset -
         controlTab * control_damage;
    // Lift uses the forward air alone, so a surface moving backwards makes none; drag below uses
    // the full speed.
    lift = 0.5f * rho * fwdWingAir * fwdWingAir * cl * wingArea;

    // Perpendicular to both the airflow and the surface's right axis: flight along forward gives
    // up. It vanishes in still air or when the air runs along the span.
    Vector3 liftDirection = Vector3::Cross(vFuseAir, q * Vector3::right());
    const float across = liftDirection.magnitude();
    liftDirection = across < kTinyVector ? Vector3::zero() : liftDirection / across;
    liftVector = liftDirection * lift;
    if (reverseLiftVector) liftVector = -liftVector;

    cd = getPoint(looked, Cd.get()) + Mathf::Abs(flap_constant * flaps_damage) + spoiler_constant +
         body.airfoils_cd_offset;
    const float speed = vFuseAir.magnitude();
    drag = 0.5f * rho * speed * speed * cd * wingArea;
    // The flag acts on drag only; negative lift passes unchanged.
    if (noNegativeLift && lift == 0.0f) drag = 0.0f;
    dragVector = speed < kTinyVector ? Vector3::zero() : vFuseAir * (-drag / speed);

    total_lift_drag_vector_force = liftVector + dragVector;
    // Applied at the surface's own position, the force also turns the body, which is how the
    // controls steer. The published forces stay unscaled.
    rigid->AddForceAtPosition(total_lift_drag_vector_force * forceScale, at);
}

void SimAirfoil::OnDisable() {
    SimAircraft* body = aircraft.get();
    // Disabling a surface counts as a loss only once the aircraft's name contains "downed", in
    // either case.
    if (body != nullptr && Lower(body->gameObject()->name).find("downed") != std::string::npos)
        body->AircraftInStable();
}

void SimAirfoil::OnDestroy() {
    // The aircraft may already be gone when its surfaces are destroyed with it.
    if (SimAircraft* body = aircraft.get()) body->AircraftInStable();
}

void SimAirfoil::setCl(SectionTableRef table) {
    Cl = std::move(table);
}

void SimAirfoil::setCd(SectionTableRef table) {
    Cd = std::move(table);
}

void SimAirfoil::SetAIAircraft() {
    isAI = true;
}

// Gives the bare section value, without flap, spoiler or control terms.
float SimAirfoil::getCl(float angle) const {
    return getPoint(Mathf::Clamp(angle, -maxAlpha, maxAlpha), Cl.get());
}

float SimAirfoil::getCd(float angle) const {
    return getPoint(Mathf::Clamp(angle, -maxAlpha, maxAlpha), Cd.get());
}

float SimAirfoil::getPoint(float angle, const SectionTable* table) {
    // Beyond one degree past either end both neighbours lie outside the table (and NaN compares false).
    if (table == nullptr || !(std::fabs(angle) <= kTableZero + 1.0f)) return 0.0f;
    // k is the whole degree at or above the angle. For 4.3 the neighbours are 4 and 5 with weight
    // 0.3; for -4.3 they are -5 and -4 with weight 0.7.
    const int k = static_cast<int>(std::ceil(angle));
    const float lower = lookUp(k - 1, table);
    const float upper = lookUp(k, table);
    return lower + (upper - lower) * (angle - static_cast<float>(k - 1));
}

float SimAirfoil::lookUp(int index, const SectionTable* table) {
    // Shifts degrees to entries: -23 is entry 0, 0 is entry 23, 23 is entry 46.
    const int i = index + kTableZero;
    if (table == nullptr || i < 0 || i >= static_cast<int>(table->size())) return 0.0f;
    return (*table)[static_cast<std::size_t>(i)];
}

}  // namespace sortie

using sortie::SimAirfoil;
// The section tables are not fields here; they arrive through setCl and setCd.
SORTIE_REGISTER(SimAirfoil) {
    using S = SimAirfoil;
    c.Field("aircraft", &S::aircraft);
    c.Field("atmosphere", &S::atmosphere);
    c.Field("wingArea", &S::wingArea);
    c.Field("maxAlpha", &S::maxAlpha);
    c.Field("flap_constant", &S::flap_constant);
    c.Field("spoiler_constant", &S::spoiler_constant);
    c.Field("alpha_trim", &S::alpha_trim);
    c.Field("alpha_control", &S::alpha_control);
    c.Field("controlTab", &S::controlTab);
    c.Field("flaps_damage", &S::flaps_damage);
    c.Field("control_damage", &S::control_damage);
    c.Field("reverseLiftVector", &S::reverseLiftVector);
    c.Field("noNegativeLift", &S::noNegativeLift);
    c.Field("isAI", &S::isAI);
    c.Method("setCl", &S::setCl);
    c.Method("setCd", &S::setCd);
    c.Method("SetAIAircraft", &S::SetAIAircraft);
}
