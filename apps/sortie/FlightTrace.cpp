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
#include "game/aircraft/animation/AnimationMixer.h"
#include "game/aircraft/canopy/SimAutoCanopy.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/engines/SimFuelConsumption.h"
#include "game/aircraft/engines/SimJetThrust.h"
#include "game/aircraft/engines/SimJetThrust2.h"
#include "game/aircraft/engines/SimPropThrust.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flaps/SimAutoAirBrake.h"
#include "game/aircraft/flaps/SimFlaps.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/Transformation.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/cameras/CameraZoomController.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponsManager.h"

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

// How far a toggled clip of the own model's mixer has run, 0..1; `backward` for the clips that play backward to
// deploy or open. A clip the aircraft does not have reads -1.
double ClipLevel(engine::Animation* player, std::string_view clip, bool backward) {
    engine::AnimationState* state = player != nullptr ? player->GetState(clip) : nullptr;
    if (state == nullptr) return -1.0;
    const double t = std::clamp(static_cast<double>(state->normalizedTime()), 0.0, 1.0);
    return backward ? 1.0 - t : t;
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
           ",rpm,fuel_flow_kg_h"
           // The airframe's systems.
           ",gear,flaps,airbrake,canopy,volt_V,pressure_psi"
           // The weapons: the selected station, the rounds or stores it holds, the health in percent.
           ",station,count,health_pct"
           // The point of view: the camera view shown, its field of view, and where the floating origin has put
           // the sea-level reference (the world's shift so far).
           ",view,fov_deg,origin_x_m,origin_y_m,origin_z_m"
           // The sensors: the fire-control radar's mode (0 OFF, 1 RWS, 3 STT, 4 IRST, 5 BORE, 6 GACQ; -1 without a
           // radar), the single-target track's range and closing speed (0 without one), and whether the selected
           // station's next heat-seeking missile has locked.
           ",radar_mode,stt_range_m,closing_ms,seeker_lock";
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
            FindWeapons(*go);
            return {kit, nullptr};
        }
        if (auto* own = go->GetComponentInChildren<SimAircraft>()) {
            ownAircraft_ = own;
            ownTime_ = -1.0;
            FindWeapons(*go);
            return {nullptr, own};
        }
    }
    return {};
}

engine::Vector3 FlightTrace::SeaLevel() {
    if (!seaLevel_)
        if (engine::GameObject* sea = world_.FindWithTag("SeaLevel")) seaLevel_ = sea->transform();
    return seaLevel_ ? seaLevel_->position() : engine::Vector3::zero();
}

void FlightTrace::AppendPointOfView(std::string& row, const engine::Vector3& origin) {
    AppendCell(row, CameraManager::index, "0");
    AppendCell(row, CameraZoomController::currentFOV, "0.00");
    AppendCell(row, origin.x, "0.00");
    AppendCell(row, origin.y, "0.00");
    AppendCell(row, origin.z, "0.00");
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
    // Positions from the sea-level reference: they run on unchanged when a floating origin moves the world.
    const engine::Vector3 origin = SeaLevel();
    const engine::Vector3 p = aircraft.transform()->position() - origin;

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
    const auto level = [](const engine::Ref<SkyralisActuator>& a) {
        return a ? static_cast<double>(a->currentActuationLevel) : 0.0;
    };
    const double flaps = aircraft.m_flapLimit > 0.0f ? aircraft.m_flapDeflection / aircraft.m_flapLimit : 0.0;
    AppendSystems(row, *aircraft.gameObject(), level(aircraft.gearActuator), flaps, level(aircraft.speedBrakeActuator),
                  level(aircraft.canopyActuator));
    AppendWeaponCells(row);
    AppendPointOfView(row, origin);
    AppendSensorCells(row);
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
    const engine::Vector3 origin = SeaLevel();
    const engine::Vector3 p = t->position() - origin;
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
    AppendOwnSystems(row, root);
    AppendWeaponCells(row);
    AppendPointOfView(row, origin);
    AppendSensorCells(row);
    out_ << row << '\n';
    out_.flush();
    ++rows_;
}

// The own model's systems as its mixer shows them (the gear runs forward to raise, the airbrakes backward to
// deploy, the canopy backward to open); without a clip, the system's settled state.
void FlightTrace::AppendOwnSystems(std::string& row, engine::GameObject& root) {
    const AnimationMixer* mixer = root.GetComponentInChildren<AnimationMixer>();
    engine::Animation* player = mixer != nullptr ? mixer->target.get() : nullptr;
    double gear = ClipLevel(player, "gear", false);
    double airbrake = ClipLevel(player, "airbrakes", true);
    double canopy = ClipLevel(player, "canopy", true);
    if (gear < 0.0) {
        const SimLandingGear* g = root.GetComponentInChildren<SimLandingGear>();
        gear = g != nullptr && !g->isGearDown ? 1.0 : 0.0;
    }
    if (airbrake < 0.0) {
        const SimAutoAirBrake* b = root.GetComponentInChildren<SimAutoAirBrake>();
        airbrake = b != nullptr && b->airbrakeControl > 0.0f ? 1.0 : 0.0;
    }
    if (canopy < 0.0) {
        const SimAutoCanopy* c = root.GetComponentInChildren<SimAutoCanopy>();
        canopy = c != nullptr && !c->isCanopyOpen ? 1.0 : 0.0;
    }
    const SimFlaps* flaps = root.GetComponentInChildren<SimFlaps>();
    AppendSystems(row, root, gear, flaps != nullptr ? flaps->flapsPercentage : 0.0, airbrake, canopy);
}

// Levels 0..1 (gear 0 down, flaps of their full travel, canopy 0 open), then the highest bus voltage and line
// pressure of the aircraft's tree; a network it does not have reads 0.
void FlightTrace::AppendSystems(std::string& row, engine::GameObject& root, double gear, double flaps, double airbrake,
                                double canopy) {
    double volts = 0.0, pressure = 0.0;
    for (const SimPowerBus* bus : root.GetComponentsInChildren<SimPowerBus>())
        volts = std::max(volts, static_cast<double>(bus->bus_ouput_voltage));
    for (const SimHydraulicLine* line : root.GetComponentsInChildren<SimHydraulicLine>())
        pressure = std::max(pressure, static_cast<double>(line->hydraulicPressure));
    AppendCell(row, gear, "0.000");
    AppendCell(row, flaps, "0.000");
    AppendCell(row, airbrake, "0.000");
    AppendCell(row, canopy, "0.000");
    AppendCell(row, volts, "0");
    AppendCell(row, pressure, "0");
}

void FlightTrace::FindWeapons(const engine::GameObject& root) {
    weapons_ = root.GetComponentInChildren<WeaponsManager>();
    damage_ = root.GetComponentInChildren<SimDamagablePart>();
    radar_ = root.GetComponentInChildren<GenericRadarController>();
}

void FlightTrace::AppendWeaponCells(std::string& row) const {
    // Without a weapons manager there is no station (-1) and nothing held; without a damage model, full health.
    const WeaponsManager* weapons = weapons_.get();
    int count = 0;
    if (const engine::GameObject* station = weapons ? weapons->Station(weapons->currentWeaponIndex) : nullptr) {
        if (const auto* gun = station->GetComponent<MultipleGunShootManager>())
            count = gun->count;
        else if (const auto* drop = station->GetComponent<WeaponDrop>())
            count = drop->count;
    }
    const SimDamagablePart* damage = damage_.get();
    AppendCell(row, weapons ? weapons->currentWeaponIndex : -1, "0");
    AppendCell(row, count, "0");
    AppendCell(row, damage ? damage->health_percent : 100.0, "0");
}

void FlightTrace::AppendSensorCells(std::string& row) const {
    const GenericRadarController* radar = radar_.get();
    const bool stt = radar != nullptr && radar->current_mode == GenericRadarController::RADAR_MODE::STT;
    AppendCell(row, radar ? static_cast<int>(radar->current_mode) : -1, "0");
    AppendCell(row, stt ? radar->STT_target_range : 0.0, "0");
    AppendCell(row, stt ? radar->STT_target_closing_speed : 0.0, "0.0");
    bool locked = false;
    const WeaponsManager* weapons = weapons_.get();
    if (weapons != nullptr)
        for (const HeatSeekMissileController* m :
             weapons->transform()->root()->gameObject()->GetComponentsInChildren<HeatSeekMissileController>())
            if (m->isAct && !m->fired) locked = m->isLocked;
    AppendCell(row, locked ? 1 : 0, "0");
}

}  // namespace sortie
