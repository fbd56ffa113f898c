/*
 * Turns the rigidbody's motion into the aircraft's flight state once per step, then sums empty
 * weight and internal fuel into a mass and centre and writes both to the body. Compute does
 * nothing until Initialize has run to its end, which needs an object tagged SeaLevel. ComputeData
 * takes rates of change against values saved by the step before, so it must run once per step with
 * a dt above zero. The height readers bound how far the ground is searched for, and the Euler
 * angles and body motion are cached against their inputs for repeated callers.
 */
#include "game/flightkit/SkyralisCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Bits.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/ParentPose.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/flightkit/Transformation.h"
#include "game/weapons/stores/WeaponJETT.h"

namespace sortie {

namespace {
constexpr double kTiny = std::numeric_limits<float>::denorm_min();  // keeps u and V off zero
constexpr float kFloatEpsilon = std::numeric_limits<float>::denorm_min();
// A bit mask, 16 + 256: bits 4 and 8.
constexpr int kAltitudeLayers = 272;      // water and ground
constexpr float kAltitudeRay = 50000.0f;  // m
constexpr double kRadToDeg = 57.29578;

// Zero within a millionth of its size or eight of the smallest floats, as the engine's float comparison.
bool NearZero(float value) {
    // A millionth of a value cannot exceed the value itself, so against zero the second limit
    // decides: only sizes under about 1.1e-44 pass.
    return std::abs(value) < std::max(1e-6f * std::abs(value), kFloatEpsilon * 8.0f);
}

using engine::SameBits;

// The centre's and the tanks' world positions are read for the weighted sum only.
engine::Vector3 PositionForSum(const engine::Transform& t, bool keep) {
    return keep ? PositionFromParent(t) : t.position();
}
}  // namespace

// Leaves initialized unset when sea level is not found, which keeps Compute idle instead of
// letting it work without a height datum.
void SkyralisCore::Initialize() {
    engine::GameObject* seaLevel = world().FindWithTag("SeaLevel");
    if (seaLevel == nullptr) {
        engine::Debug::LogError("No object tagged SeaLevel: the flight state of " + gameObject()->name +
                                " is not computed");
        return;
    }
    tSeaLevel = seaLevel->transform();

    // Starts at this object's origin; ComputeCG moves it to the weighted centre in Advanced mode.
    engine::GameObject* cog = world().CreateGameObject("_current_cog", transform());
    cog->transform()->SetLocalPosition(engine::Vector3::zero());
    currentCOM = cog->transform();
    if (!emptyCenterOfMass) {
        emptyCenterOfMass = transform();
        gameObject()->name = "_empty_cog";
    }

    engine::Rigidbody* body = controller ? controller->m_rigidbody.get() : nullptr;
    if (body != nullptr) {
        // Saved before the manual tensor can overwrite it.
        baseInertiaTensor = body->inertiaTensor();
        // Engine axes are x for pitch, y for yaw and z for roll, hence the order Iyy, Izz, Ixx.
        // The rates in ComputeData are mapped the same way.
        inertiaTensor = engine::Vector3(Iyy, Izz, Ixx);
        if (tensorMode == TensorMode::Manual) body->SetInertiaTensor(inertiaTensor);
    }

    m_atmosphere.Initialize();
    if (!m_handler) {
        engine::GameObject* handler = world().CreateGameObject("_handler", transform());
        handler->transform()->SetLocalScale(engine::Vector3::one());
        m_handler = handler->transform();
    }
    world().CreateGameObject("Sources", transform());

    // The setting is in degrees per second and the body takes radians: 180 becomes about 3.14.
    if (body != nullptr) body->maxAngularVelocity = maxAngularSpeed * static_cast<float>(std::numbers::pi) / 180.0f;
    // Gives the body its mass and centre before the first step.
    ComputeCG();
    initialized = true;
}

// The motion is read before ComputeCG can move the body's centre of mass. Without a rigidbody
// ComputeData returns early, but the weights are still summed.
void SkyralisCore::Compute(double dt) {
    if (!controller || !initialized) return;
    ComputeData(dt);
    ComputeCG();
}

void SkyralisCore::ComputeData(double dt) {
    Controller* root = controller.get();
    engine::Rigidbody* body = root->m_rigidbody.get();
    if (body == nullptr) return;
    engine::Transform* rt = root->transform();

    const Vector angles = Transformation::EulerToFlightAngles(RootEulerAngles());
    ф = angles.x;
    θ = angles.y;
    ψ = angles.z;

    const engine::Vector3 velocity = body->velocity();
    // Size of the vector change, so a turn at constant speed counts too: swinging 100 m/s through
    // 90 degrees gives about 141 m/s over dt.
    δV = (velocity - _vels).magnitude() / dt;

    m_earthVelocity = Transformation::EngineToEarth(velocity);
    const engine::Vector3 ω = body->angularVelocity();
    // Roll, pitch and yaw rates, from engine z, x and y; roll and pitch change sign between the
    // two conventions.
    m_eulerRates = {-ω.z, -ω.x, ω.y};
    m_earthWind = m_atmosphere.m_wind;
    m_earthGust = m_atmosphere.m_gust;

    // The argument order is pitch, roll, yaw, unlike the roll, pitch, yaw order of the angles
    // above.
    ETB = Transformation::EarthToBody(θ, ф, ψ);
    // The inverse of a pure rotation is its transpose.
    BTE = ETB.Transpose();
    m_wind = ETB * m_earthWind;
    m_rates = ETB * m_eulerRates;
    m_bodyVelocity = ETB * m_earthVelocity;
    m_gust = ETB * m_earthGust;
    m_velocity = m_bodyVelocity + m_wind + m_gust;

    // At rest the quotients below would be 0/0; with kTiny added they stay finite. At flying
    // speeds the addition is lost in rounding.
    u = m_velocity.x + kTiny;
    v = m_velocity.y + kTiny;
    w = m_velocity.z + kTiny;
    p = m_rates.x + kTiny;
    q = m_rates.y + kTiny;
    r = m_rates.z + kTiny;

    m_height = z = rt->position().y - (tSeaLevel ? tSeaLevel->position().y : 0.0f);

    engine::RaycastHit hit;
    // AGL still holds the last step's height here and picks the ray. With a largest reader height
    // of 20 m and AGL at 500 m, the search stops at 20 m and AGL stays 500 unless ground is hit;
    // once it reads 18 m, the next step casts the full ray.
    const double read = measureGroundWhenRead ? HeightRead() : 0.0;
    if (measureGroundWhenRead && static_cast<double>(AGL) >= read) {
        // At least as high as the readers look: the ground is looked for only that far.
        if (engine::Physics::RaycastDown(body->position(), hit, kAltitudeRay, static_cast<float>(read),
                                         kAltitudeLayers) == engine::DownRay::Hit)
            AGL = hit.distance;
    } else if (engine::Physics::Raycast(body->position(), engine::Vector3::down(), hit, kAltitudeRay,
                                        kAltitudeLayers)) {
        // A miss leaves AGL at its last value.
        AGL = hit.distance;
    }

    // The _r values are those of the step before; they are replaced only at the end of this
    // method.
    δp = (p - _rp) / dt;
    δq = (q - _rq) / dt;
    δr = (r - _rr) / dt;
    δu = (u - _ru) / dt;
    δv = (v - _rv) / dt;
    δw = (w - _rw) / dt;
    δθ = (θ - _rθ) / dt;
    δф = (ф - _rф) / dt;
    δψ = (ψ - _rψ) / dt;
    δz = (z - _rz) / dt;

    V = std::sqrt(u * u + v * v + w * w);
    Vkts = V * 1.94384;
    Vmph = V * 2.2369311202577;
    // Plain atan keeps the angle within 90 degrees either way, the range of the section curves.
    αRad = std::atan(w / u);
    // V is never smaller than the size of v, so the quotient stays in the domain of asin.
    βRad = std::asin(v / V);
    α = αRad * kRadToDeg;
    β = βRad * kRadToDeg;
    // ρ is still the previous step's value here: the atmosphere is evaluated just below, once
    // height and V are known.
    Qdyn = 0.5 * ρ * V * V;
    γ = θ - α;

    m_atmosphere.Compute(m_height, V, 0.0);
    ρ = m_atmosphere.ρ;

    // Turn rate and radius; the radius is a size, the same in a left turn as in a right one.
    const double Vk = std::max(1.0, V * 1.94384);
    const double tanBank = std::tan(ф / kRadToDeg);
    // At 45 degrees of bank and 200 knots: 1091 / 200 = 5.46 degrees per second, and a radius of
    // 40000 / 11.26 * 0.3048, about 1083 m. The one-knot floor on Vk keeps the division finite at
    // rest.
    ωф = FiniteOr0(tanBank * 1091.0 / Vk);
    Rф = std::abs(ф) * kRadToDeg <= 1.0 ? 0.0 : FiniteOr0(std::abs((Vk * Vk / (tanBank * 11.26)) * 0.3048));
    // A radius of zero stands for flight that is nearly straight, not for a tight turn. At 200
    // knots this covers banks under about 0.84 degrees.
    if (std::abs(ωф) < 0.08) Rф = 0.0;

    // The root's rotation read once for its three uses here (the two inverse turns and its up axis).
    const engine::Quaternion rotation = rt->rotation();
    const engine::Quaternion toLocal = engine::Quaternion::Inverse(rotation);
    // Taken from the body's own velocity without wind or gust, unlike u, v and w.
    localVelocity = toLocal * velocity;
    localAngularVelocity = toLocal * ω;

    const float ωx = localAngularVelocity.x;
    const float Vf = localVelocity.z;
    // With no pitch rate the path is straight: the largest float stands in for an infinite radius,
    // and the acceleration below comes out as practically zero.
    const float radius = NearZero(ωx) ? std::numeric_limits<float>::max() : Vf / ωx;
    const float ac = NearZero(radius) ? 0.0f : Vf * Vf / radius;
    // A nose-up pitch rate is negative about engine x. At 100 m/s and -0.2 rad/s the radius is
    // -500 m and ac is -20, which adds 2.04; upright under gravity of -9.81 the second term adds
    // 1, for 3.04 g.
    const float gPrime = ac / -9.81f + (rotation * engine::Vector3::up()).y * (engine::Physics::gravity().y / -9.81f);
    // The blend is per step and does not use dt, so its time constant changes with the step
    // length. A factor of 1 passes gPrime straight through, 0 holds the old value.
    _prevG = _prevG * (1.0f - smoothGSpeed) + smoothGSpeed * gPrime;
    // Only n is rounded, 3.04 to 3.0; _prevG keeps full precision so small changes still build up.
    n = std::round(_prevG * 10.0) / 10.0;

    // Saved last: any earlier and the differences above would compare a value with itself.
    _rp = p;
    _rq = q;
    _rr = r;
    _ru = u;
    _rv = v;
    _rw = w;
    _rф = ф;
    _rθ = θ;
    _rψ = ψ;
    _rz = z;
    _vels = velocity;
}

// Rebuilds the totals from zero each time, so it can be called again at any moment without fuel
// being counted twice.
void SkyralisCore::ComputeCG() {
    Controller* root = controller.get();
    if (root == nullptr) return;
    engine::Transform* rt = root->transform();
    emptyWeight = totalWeight = root->emptyWeight;
    munitionLoad = gunLoad = componentLoad = fuelLoad = 0.0f;
    munitionCount = 0;

    // Weighted sum in the root's turned frame; turning back afterwards gives the world centre.
    engine::Transform* empty = emptyCenterOfMass ? emptyCenterOfMass.get() : transform();
    const bool keep = keepStepWork;
    const engine::Vector3 emptyAt = PositionForSum(*empty, keep);
    const engine::Quaternion rotation = rt->rotation();  // read once for the empty centre and every tank
    // Each position is weighted by its mass: 8000 of empty weight at 0 m and 2000 of fuel at 1 m
    // put the centre at 0.2 m.
    engine::Vector3 sum = rotation * emptyAt * emptyWeight;
    for (const auto& ref : root->m_fuelTanks) {
        SkyralisTank* tank = ref.get();
        // Tanks that are gone or not internal add neither weight nor leverage.
        if (tank == nullptr || tank->tankType != SkyralisTank::TankType::Internal) continue;
        const float amount = tank->currentAmount();
        fuelLoad += amount;
        totalWeight += amount;
        sum += rotation * PositionForSum(*tank->transform(), keep) * amount;
    }
    centerOfMass = sum / (totalWeight > 0.0f ? totalWeight : emptyWeight);

    engine::Rigidbody* body = root->m_rigidbody.get();
    // The empty centre in the root's frame is only the deviation's: with keepStepWork it is inverted when read.
    engine::Vector3 emptyLocal;
    if (keep) {
        _emptyAt = emptyAt;
        _rootAt = rt->localToWorldMatrix();
    } else {
        emptyLocal = rt->InverseTransformPoint(emptyAt);
    }
    // Outside Advanced mode the centre is simply this object's position in its parent's frame, and
    // fuel changes only the mass.
    engine::Vector3 currentLocal = transform()->localPosition();
    if (functionality == SystemType::Advanced && currentCOM) {
        // Must come before the next line, which reads the world position back to express it in the
        // root's frame.
        currentCOM->SetPosition(rt->InverseTransformDirection(centerOfMass));
        currentLocal = rt->InverseTransformPoint(currentCOM->position());
    }
    if (body != nullptr) {
        // A write marks the body's mass properties changed and the physics updates them, so an unchanged centre is
        // left alone; the mass is compared by the physics itself.
        if (!body->customCenterOfMass() || !SameBits(body->centerOfMass(), currentLocal))
            body->SetCenterOfMass(currentLocal);
        body->mass = totalWeight;
    }
    root->currentWeight = totalWeight;
    _currentLocal = currentLocal;
    // Records which form was stored, so deviation() reads the matching one even if keepStepWork
    // changes before the next call.
    _deviationKept = keep;
    if (!keep) _deviation = currentLocal - emptyLocal;
}

// Works from the positions saved by the last ComputeCG, so the result does not drift if the root
// moves afterwards. In the kept form each call pays for a matrix inverse.
engine::Vector3 SkyralisCore::deviation() const {
    // The inverse as InverseTransformPoint takes it (the same matrix gives the same inverse).
    return _deviationKept ? _currentLocal - _rootAt.inverse().MultiplyPoint3x4(_emptyAt) : _deviation;
}

void SkyralisCore::FindHeightReaders() {
    // Set before the controller check, so a core without a controller does not repeat the search
    // every step.
    _readersFound = true;
    _groundSurfaces.clear();
    _jettisons.clear();
    Controller* root = controller.get();
    if (root == nullptr) return;
    for (SkyralisAerofoil* s : root->GetComponentsInChildren<SkyralisAerofoil>(true))
        if (s->_core.get() == this) _groundSurfaces.emplace_back(s);
    for (WeaponJETT* j : root->GetComponentsInChildren<WeaponJETT>(true))
        _jettisons.emplace_back(j);
}

// Greatest height at which a reader still cares about the ground. A considered surface of span 6
// asks for 12 m and a jettison with a minimum of 30 m asks for 30, so the result is 30; with no
// readers it is 0.
double SkyralisCore::HeightRead() {
    if (!_readersFound) FindHeightReaders();
    double height = 0.0;
    for (const auto& ref : _groundSurfaces) {
        const SkyralisAerofoil* s = ref.get();
        // Tested on every call, so switching ground effect on or off takes effect without a new
        // search.
        if (s != nullptr && s->groundEffect == SkyralisAerofoil::GroundEffectState::Consider)
            height = std::max(height, 2.0 * s->m_span);
    }
    for (const auto& ref : _jettisons)
        if (const WeaponJETT* j = ref.get()) height = std::max(height, static_cast<double>(j->min_JETT_AGL));
    // A span or least height that is not a number is passed over: AGL never compares below it.
    return height;
}

engine::Vector3 SkyralisCore::RootEulerAngles() {
    const engine::Transform* rt = controller ? controller->transform() : transform();
    return EulerAnglesOf(rt->rotation());
}

// Holds a single rotation: repeated calls within a step cost one conversion, while callers
// alternating between two rotations would convert each time.
engine::Vector3 SkyralisCore::EulerAnglesOf(const engine::Quaternion& rotation) {
    if (!_haveEuler || !SameBits(rotation, _eulerRotation)) {
        _eulerAngles = rotation.eulerAngles();
        _eulerRotation = rotation;
        _haveEuler = true;
    }
    return _eulerAngles;
}

// Shares one result between callers that pass the same five inputs. The reference points at the
// single stored motion, which the next call with other inputs overwrites, so copy what must
// outlive that.
const SkyralisCore::BodyMotion& SkyralisCore::MotionInBody(const engine::Quaternion& rotation,
                                                           const engine::Vector3& origin, const engine::Vector3& air,
                                                           const engine::Vector3& spin, const engine::Vector3& centre) {
    BodyMotion& m = _motion;
    // All five must match, since each one feeds at least one of the results below.
    if (_haveMotion && SameBits(rotation, m.rotation) && SameBits(origin, m.origin) && SameBits(air, m.air) &&
        SameBits(spin, m.spin) && SameBits(centre, m.centre))
        return m;
    m.rotation = rotation;
    m.origin = origin;
    m.air = air;
    m.spin = spin;
    m.centre = centre;
    m.toBody = engine::Quaternion::Inverse(rotation);
    m.airInBody = m.toBody * air;
    m.spinInBody = m.toBody * spin;
    // The centre is given in the body's frame, so it is turned into world axes before the origin
    // is added; no scale is applied.
    m.worldCentre = origin + rotation * centre;
    _haveMotion = true;
    return m;
}

}  // namespace sortie

// Lists settings and references only; the flight state worked out each step is not bound.
SORTIE_REGISTER_AS(sortie::SkyralisCore, "SkyralisCore") {
    using C = sortie::SkyralisCore;
    c.Field("functionality", &C::functionality);
    c.Field("tensorMode", &C::tensorMode);
    c.Field("speedType", &C::speedType);
    c.Field("controller", &C::controller);
    // May be left empty, as may m_handler: Initialize then falls back to this object's transform
    // and creates a handler child.
    c.Field("emptyCenterOfMass", &C::emptyCenterOfMass);
    c.Field("m_handler", &C::m_handler);
    c.Field("groundLayer", &C::groundLayer);
    // The three inertias reach the body only when tensorMode is Manual.
    c.Field("Ixx", &C::Ixx);
    c.Field("Iyy", &C::Iyy);
    c.Field("Izz", &C::Izz);
    c.Field("maxAngularSpeed", &C::maxAngularSpeed);
    c.Field("rotationDrag", &C::rotationDrag);
    c.Field("breathing", &C::breathing);
    c.Field("soundVolume", &C::soundVolume);
    c.Field("breathingThreshold", &C::breathingThreshold);
    c.Field("sonicEmission", &C::sonicEmission);
    // A blend fraction, meant to lie between 0 and 1; above 1 the old value would enter with a
    // negative weight.
    c.Field("smoothGSpeed", &C::smoothGSpeed);
    c.Field("smoothRateSpeed", &C::smoothRateSpeed);
    c.Field("m_atmosphere", &C::m_atmosphere);
}
