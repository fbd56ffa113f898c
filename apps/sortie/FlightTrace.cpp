#include "apps/sortie/FlightTrace.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/text/Format.h"
#include "game/aircraft/engines/SimFuelConsumption.h"
#include "game/aircraft/engines/SimJetThrust.h"
#include "game/aircraft/engines/SimJetThrust2.h"
#include "game/aircraft/engines/SimPropThrust.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/Transformation.h"
#include "game/foundation/UtilityFunctions.h"

namespace sortie {

namespace {
constexpr double kKnotsPerMs = 1.94384;
// s of slack when comparing the game clock with the row times: the clock adds up float steps and drifts by far
// more than a double's rounding (4.5 s may read 4.4999999), far less than a step.
constexpr double kTimeSlack = 1e-4;

// What the engine pushes with: a spooling core's negative figure is not applied, reverse thrust is. A figure that
// is not finite is passed on, so the trace shows the fault.
double AppliedThrust(const SkyralisTurbofan& fan) {
    if (!fan.initialized) return 0.0;
    if (std::isfinite(fan.engineThrust) && !(fan.engineThrust > 0.0f)) return 0.0;
    return static_cast<double>(fan.engineThrust) * fan.thrustFactor;
}

constexpr double kGravity = 9.81;  // m/s^2 in one g
constexpr double kSecondsPerHour = 3600.0;

// The own model's main engine: the first with a throttle (the auxiliary units run without one).
const SimTurbineEngine* MainEngine(const engine::GameObject& root) {
    for (const SimTurbineEngine* engine : root.GetComponentsInChildren<SimTurbineEngine>())
        if (engine->useThrottle) return engine;
    return nullptr;
}
}  // namespace

void FlightTrace::AppendCell(std::string& row, double value, std::string_view pattern) {
    if (!row.empty()) row += ',';
    if (!std::isfinite(value)) {
        row += std::isnan(value) ? "nan" : value > 0.0 ? "inf" : "-inf";
        return;
    }
    const std::size_t start = row.size();
    engine::Format::Append(row, value, pattern);
    // A small negative value that rounds to zero reads "0.00", not "-0.00".
    if (row[start] == '-' && row.find_first_not_of("-0.", start) == std::string::npos) row.erase(start, 1);
}

const char* FlightTrace::Header() {
    return "time_s,x_m,y_m,z_m,altitude_m,speed_ms,speed_kts,ias_kts,cas_kts,mach,aoa_deg,sideslip_deg,load_g,"
           "bank_deg,pitch_deg,heading_deg,throttle,thrust_N,fuel_kg"
           // The engines: the (first) main engine's RPM and the fuel flow of all of them.
           ",rpm,fuel_flow_kg_h";
}

FlightTrace& FlightTrace::Install(engine::World& world, const std::filesystem::path& file) {
    if (world.GetSystem<FlightTrace>() != nullptr)
        throw std::logic_error("a flight trace is already installed; not writing " + file.string());
    return world.AddSystem<FlightTrace>(world, file);
}

FlightTrace::FlightTrace(engine::World& world, const std::filesystem::path& file)
    : world_(world), file_(file), out_(file, std::ios::out | std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot open the flight trace file " + file.string() + " for writing");
    out_ << Header() << '\n';
    out_.flush();
    // The first row time after now, so rows are evenly spaced from the first one on.
    nextRow_ = static_cast<long>(std::floor((world.fixedTime() + kTimeSlack) / kPeriod)) + 1;
}

FlightTrace::~FlightTrace() {
    out_.flush();
}

FlightTrace::Player FlightTrace::Aircraft() {
    if (FixedController* known = aircraft_.get(); known != nullptr && known->gameObject()->CompareTag("Player"))
        return {known, nullptr};
    if (SimAircraft* known = ownAircraft_.get(); known != nullptr && known->gameObject()->CompareTag("Player"))
        return {nullptr, known};
    aircraft_ = nullptr;
    ownAircraft_ = nullptr;
    for (engine::GameObject* go : world_.FindGameObjectsWithTag("Player")) {
        if (auto* kit = go->GetComponentInChildren<FixedController>()) {
            aircraft_ = kit;
            return {kit, nullptr};
        }
        if (auto* own = go->GetComponentInChildren<SimAircraft>()) {
            ownAircraft_ = own;
            ownTime_ = -1.0;
            return {nullptr, own};
        }
    }
    return {};
}

void FlightTrace::FixedStep(float) {
    const double now = world_.fixedTime();
    if (now + kTimeSlack < static_cast<double>(nextRow_) * kPeriod) return;
    // A step longer than the period takes one row and skips the row times it jumped over.
    nextRow_ = static_cast<long>(std::floor((now + kTimeSlack) / kPeriod)) + 1;
    const Player player = Aircraft();
    if (player.kit != nullptr) WriteRow(*player.kit);
    if (player.own != nullptr) WriteRow(*player.own);
}

void FlightTrace::WriteRow(FixedController& aircraft) {
    const SkyralisCore* core = aircraft.m_core.get();
    const FixedComputer* computer = aircraft.m_computer.get();
    double thrust = 0.0;
    for (const auto& fan : aircraft.m_fans)
        if (fan) thrust += AppliedThrust(*fan);
    const engine::Vector3 p = aircraft.transform()->position();

    std::string row;
    AppendCell(row, world_.fixedTime(), "0.00");
    AppendCell(row, p.x, "0.00");
    AppendCell(row, p.y, "0.00");
    AppendCell(row, p.z, "0.00");
    AppendCell(row, core ? core->z : 0.0, "0.00");
    AppendCell(row, core ? core->V : 0.0, "0.00");
    AppendCell(row, core ? core->Vkts : 0.0, "0.00");
    AppendCell(row, computer ? computer->m_KIAS : 0.0, "0.00");
    AppendCell(row, core ? core->m_atmosphere.Vc * kKnotsPerMs : 0.0, "0.00");
    AppendCell(row, core ? core->m_atmosphere.M : 0.0, "0.0000");
    AppendCell(row, core ? core->α : 0.0, "0.00");
    AppendCell(row, core ? core->β : 0.0, "0.00");
    AppendCell(row, core ? core->n : 0.0, "0.0");
    AppendCell(row, core ? core->ф : 0.0, "0.00");
    AppendCell(row, core ? core->θ : 0.0, "0.00");
    AppendCell(row, core ? core->ψ : 0.0, "0.00");
    AppendCell(row, aircraft.throttleInput(), "0.000");
    AppendCell(row, thrust, "0.0");
    AppendCell(row, aircraft.fuelLevel, "0.00");
    double rpm = 0.0, flow = 0.0;
    bool first = true;
    for (const auto& fan : aircraft.m_fans) {
        if (!fan) continue;
        if (first) rpm = fan->core.coreRPM;
        first = false;
        // What the kit burns: the flow of the running cores.
        if (fan->core.active) flow += static_cast<double>(fan->mf) * kSecondsPerHour;
    }
    AppendCell(row, rpm, "0.0");
    AppendCell(row, flow, "0.0");
    // Flushed per row: a run that is killed keeps everything written so far.
    out_ << row << '\n';
    out_.flush();
    ++rows_;
}

// The body's mean acceleration since the last row, less gravity, along its up axis, in g. Over the whole row
// period, not one step: the surfaces push once a frame, so single steps carry one or two frames' forces and their
// accelerations alternate.
double FlightTrace::OwnLoadFactor(const SimAircraft& aircraft, double now) {
    const engine::Rigidbody* body = aircraft.myRigid.get();
    const engine::Vector3 velocity = body != nullptr ? body->velocity() : engine::Vector3::zero();
    double load = 0.0;
    if (now > ownTime_) {
        const engine::Vector3 accel = (velocity - ownVelocity_) / static_cast<float>(now - ownTime_);
        load = engine::Vector3::Dot(accel - engine::Physics::gravity(), aircraft.transform()->up()) / kGravity;
    }
    ownVelocity_ = velocity;
    ownTime_ = now;
    return load;
}

void FlightTrace::WriteRow(SimAircraft& aircraft) {
    const double now = world_.fixedTime();
    // First seen: this row time only takes the reference of the load factor.
    if (ownTime_ < 0.0) {
        OwnLoadFactor(aircraft, now);
        return;
    }
    const double load = OwnLoadFactor(aircraft, now);
    engine::GameObject& root = *aircraft.gameObject();
    const engine::Transform* t = aircraft.transform();
    const engine::Vector3 p = t->position();
    const double tas = aircraft.vFuseAirSpeed.magnitude();
    const double side = aircraft.vFuseAirspeedLocal.x;
    const double sideslip = tas > 0.0 ? std::asin(std::clamp(side / tas, -1.0, 1.0)) * engine::Mathf::Rad2Deg : 0.0;
    const Vector angles = Transformation::EulerToFlightAngles(t->eulerAngles());
    const float altitude = aircraft.altitude;
    // Calibrated airspeed as the instruments read it, on the standard atmosphere.
    const float cas =
        UtilityFunctions::CalculateCAS(UtilityFunctions::CalculateMach(altitude, static_cast<float>(tas)), altitude);
    const SimAircraftControl* control = root.GetComponentInChildren<SimAircraftControl>();
    double thrust = 0.0;
    for (const SimJetThrust* jet : root.GetComponentsInChildren<SimJetThrust>())
        thrust += jet->thrustForce;
    for (const SimJetThrust2* jet : root.GetComponentsInChildren<SimJetThrust2>())
        thrust += jet->thrustForce;
    for (const SimPropThrust* prop : root.GetComponentsInChildren<SimPropThrust>())
        thrust += prop->thrustForce;
    double fuel = 0.0, flow = 0.0;
    for (const SimFuelConsumption* tanks : root.GetComponentsInChildren<SimFuelConsumption>()) {
        fuel += static_cast<double>(tanks->totalFuel) * tanks->fuelDensity;
        flow += tanks->flowRate_kg_per_hour;
    }
    const SimTurbineEngine* engine = MainEngine(root);

    std::string row;
    AppendCell(row, now, "0.00");
    AppendCell(row, p.x, "0.00");
    AppendCell(row, p.y, "0.00");
    AppendCell(row, p.z, "0.00");
    AppendCell(row, altitude, "0.00");
    AppendCell(row, tas, "0.00");
    AppendCell(row, tas * kKnotsPerMs, "0.00");
    AppendCell(row, aircraft.fwdIndicatedAirspeed * kKnotsPerMs, "0.00");
    AppendCell(row, cas * kKnotsPerMs, "0.00");
    AppendCell(row, aircraft.fwdAirspeed_mach, "0.0000");
    AppendCell(row, aircraft.alpha, "0.00");
    AppendCell(row, sideslip, "0.00");
    AppendCell(row, load, "0.0");
    AppendCell(row, angles.x, "0.00");
    AppendCell(row, angles.y, "0.00");
    AppendCell(row, angles.z, "0.00");
    AppendCell(row, control != nullptr ? control->inputThrottle : 0.0, "0.000");
    AppendCell(row, thrust, "0.0");
    AppendCell(row, fuel, "0.00");
    AppendCell(row, engine != nullptr ? engine->engineRPM : 0.0, "0.0");
    AppendCell(row, flow, "0.0");
    out_ << row << '\n';
    out_.flush();
    ++rows_;
}

}  // namespace sortie
