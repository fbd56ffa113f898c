#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/flightkit/FAtmosphere.h"
#include "game/flightkit/Matrix3x3.h"
#include "game/flightkit/Vector.h"

namespace sortie::engine {
class Transform;
}

namespace sortie {

class Controller;
class SkyralisAerofoil;
class WeaponJETT;

// The kit aircraft's flight state: angles, rates, airspeeds, heights, load factor and turn, the atmosphere at the
// current height, and the mass and centre of gravity with the fuel on board. Stepped by the aircraft root.
class alignas(64) SkyralisCore : public engine::Component {
public:
    enum class SystemType { Basic = 0, Advanced = 1 };
    enum class TensorMode { Automatic = 0, Manual = 1 };
    enum class SpeedType { Supersonic = 0, Subsonic = 1 };
    enum class PressureBreathing { Active = 0, Off = 1 };

    // Settings that the step reads (the others are at the end).
    SystemType functionality = SystemType::Basic;
    engine::Ref<Controller> controller;
    engine::Ref<engine::Transform> emptyCenterOfMass;
    float smoothGSpeed = 0.04f;

    // Mass.
    engine::Vector3 centerOfMass;
    // The centre of mass's shift from the empty aircraft's, in the root's frame, as of the last mass update.
    engine::Vector3 deviation() const;
    FAtmosphere m_atmosphere;
    float emptyWeight = 0, munitionLoad = 0, gunLoad = 0, componentLoad = 0, fuelLoad = 0, totalWeight = 0;  // kg
    int munitionCount = 0;

    // Flight state.
    double α = 0, β = 0, αRad = 0, βRad = 0;  // degrees, radians
    double V = 0, Vkts = 0, Vmph = 0, Qdyn = 0;
    double p = 0, q = 0, r = 0;  // body rates, rad/s
    double z = 0;                // height above the sea-level reference, m
    float AGL = 0;               // height above ground, m (see measureGroundWhenRead)
    double u = 0, v = 0, w = 0;  // body velocities, m/s
    double ф = 0, θ = 0, ψ = 0;  // bank, pitch, heading, degrees
    double δp = 0, δq = 0, δr = 0, δu = 0, δv = 0, δw = 0, δz = 0, δV = 0, δф = 0, δθ = 0, δψ = 0;
    double ρ = 1.225;  // kg/m³
    double γ = 0;      // flight-path angle, degrees
    double m_height = 0;
    double n = 1;  // load factor, g
    double m_Ax = 0, m_Ay = 0, m_Az = 0;
    double ωф = 0;  // turn rate, deg/s
    double Rф = 0;  // turn radius, m

    // Frames.
    Matrix3x3 ETB, BTE;
    Vector m_wind, m_rates, m_bodyVelocity, m_gust, m_velocity, m_earthVelocity, m_eulerRates, m_earthGust, m_earthWind;
    engine::Vector3 localVelocity, localAngularVelocity, _vels;

    bool initialized = false;
    engine::Ref<engine::Transform> tSeaLevel;

    // While set, the step leaves out work whose result it has otherwise: the centre's deviation, read only outside
    // the step, is kept as its inputs and worked out when read; the attitude displays take the root's Euler angles
    // from the core, which keeps them for the last rotation asked about (the next step reads the rotation a display
    // read after the last one); the fuselage pushes its force at the centre of mass as the force and the zero
    // torque the general push adds; the fuselage and the engines take the body's world centre of mass from the
    // step's flow; the empty centre, the tanks and the engines' exit points are placed from their parents' poses; the
    // attitude display turns its bank pivot about its one axis. Unset, all of these take the general paths every
    // time.
    static inline bool keepStepWork = true;

    // AGL is read by comparing it with heights: a surface that takes ground effect with twice its span, a jettison
    // switch with its least height. While set, the ground is looked for only within the highest of those heights
    // once AGL is at least that high (above it every comparison comes out as it did); beyond that reach AGL keeps
    // the last height measured. The readers are the aircraft's own surfaces and jettison switches, found at the
    // first step. Unset, the ground is measured at every step.
    bool measureGroundWhenRead = true;
    // The highest height AGL's readers compare it with (0 with none).
    double HeightRead();

    void Initialize();
    void Compute(double dt);
    void ComputeData(double dt);
    void ComputeCG();
    // The Euler angles of the aircraft root's rotation (this transform's without a controller). The core's step
    // and the autopilot both read them from one pose, so they are worked out once per rotation.
    engine::Vector3 RootEulerAngles();
    // rotation.eulerAngles(), kept for the last rotation asked about (see keepStepWork).
    engine::Vector3 EulerAnglesOf(const engine::Quaternion& rotation);

    // The aircraft body's motion turned into its own frame, for the surfaces: within a step they all read the same
    // pose, air velocity, angular velocity and centre of mass, so the first works it out and the others reuse it.
    struct BodyMotion {
        engine::Quaternion rotation;  // the body's world rotation
        engine::Quaternion toBody;    // its inverse
        engine::Vector3 origin, air, spin, centre;
        engine::Vector3 airInBody, spinInBody, worldCentre;
    };
    // air and spin in the world, centre in the body's frame; the result holds until the next call.
    const BodyMotion& MotionInBody(const engine::Quaternion& rotation, const engine::Vector3& origin,
                                   const engine::Vector3& air, const engine::Vector3& spin,
                                   const engine::Vector3& centre);

private:
    BodyMotion _motion;
    bool _haveMotion = false;
    engine::Quaternion _eulerRotation;
    engine::Vector3 _eulerAngles;
    bool _haveEuler = false;

    // deviation(): worked out at the mass update, or from the root's matrix and the empty centre kept there.
    engine::Vector3 _deviation, _currentLocal, _emptyAt;
    engine::Matrix4x4 _rootAt;
    bool _deviationKept = false;

    double _rp = 0, _rq = 0, _rr = 0, _ru = 0, _rv = 0, _rw = 0, _rz = 0, _rф = 0, _rθ = 0, _rψ = 0;
    float _prevG = 0.0f;

    // AGL's readers (see measureGroundWhenRead).
    std::vector<engine::Ref<SkyralisAerofoil>> _groundSurfaces;
    std::vector<engine::Ref<WeaponJETT>> _jettisons;
    bool _readersFound = false;
    void FindHeightReaders();

public:
    // Settings that only the set-up reads (and a surface's ground-effect ray the layer), after what the step reads.
    TensorMode tensorMode = TensorMode::Automatic;
    SpeedType speedType = SpeedType::Subsonic;
    engine::Ref<engine::Transform> m_handler;
    engine::Ref<engine::Transform> currentCOM;  // read by the step of an Advanced core only
    int groundLayer = 0;
    float Ixx = 2000.0f, Iyy = 5000.0f, Izz = 8000.0f;  // kg m²: roll, pitch, yaw
    float maxAngularSpeed = 200.0f;                     // deg/s
    float rotationDrag = 2.0f;
    PressureBreathing breathing = PressureBreathing::Off;
    float soundVolume = 0.75f;
    float breathingThreshold = 0.0f;
    float sonicEmission = 10.0f;
    float smoothRateSpeed = 0.05f;
    engine::Vector3 baseCenter;
    engine::Vector3 baseInertiaTensor, inertiaTensor;
};

}  // namespace sortie
