#include "apps/sortie/FlightTrace.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Format.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTurbofan.h"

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
           // The airframe's systems.
           ",gear,flap_deg,airbrake,canopy,volt_V,pressure_psi";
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

FixedController* FlightTrace::Aircraft() {
    if (FixedController* known = aircraft_.get(); known != nullptr && known->gameObject()->CompareTag("Player"))
        return known;
    aircraft_ = nullptr;
    for (engine::GameObject* go : world_.FindGameObjectsWithTag("Player")) {
        if (auto* kit = go->GetComponentInChildren<FixedController>()) {
            aircraft_ = kit;
            FindSystems(*kit);
            return kit;
        }
    }
    return nullptr;
}

void FlightTrace::FixedStep(float) {
    const double now = world_.fixedTime();
    if (now + kTimeSlack < static_cast<double>(nextRow_) * kPeriod) return;
    // A step longer than the period takes one row and skips the row times it jumped over.
    nextRow_ = static_cast<long>(std::floor((now + kTimeSlack) / kPeriod)) + 1;
    if (FixedController* aircraft = Aircraft()) WriteRow(*aircraft);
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
    AppendSystems(row, aircraft);
    // Flushed per row: a run that is killed keeps everything written so far.
    out_ << row << '\n';
    out_.flush();
    ++rows_;
}

void FlightTrace::FindSystems(FixedController& aircraft) {
    buses_.clear();
    lines_.clear();
    for (SimPowerBus* bus : aircraft.GetComponentsInChildren<SimPowerBus>())
        buses_.emplace_back(bus);
    for (SimHydraulicLine* line : aircraft.GetComponentsInChildren<SimHydraulicLine>())
        lines_.emplace_back(line);
}

// Actuator levels 0..1 (gear 0 down, canopy 0 open), the flap read-out, and the highest bus voltage and line
// pressure of the aircraft; an actuator or network it does not have reads 0.
void FlightTrace::AppendSystems(std::string& row, const FixedController& aircraft) const {
    const auto level = [](const engine::Ref<SkyralisActuator>& a) {
        return a ? static_cast<double>(a->currentActuationLevel) : 0.0;
    };
    double volts = 0.0, pressure = 0.0;
    for (const auto& bus : buses_)
        if (bus) volts = std::max(volts, static_cast<double>(bus->bus_ouput_voltage));
    for (const auto& line : lines_)
        if (line) pressure = std::max(pressure, static_cast<double>(line->hydraulicPressure));
    AppendCell(row, level(aircraft.gearActuator), "0.000");
    AppendCell(row, aircraft.m_flapDeflection, "0.0");
    AppendCell(row, level(aircraft.speedBrakeActuator), "0.000");
    AppendCell(row, level(aircraft.canopyActuator), "0.000");
    AppendCell(row, volts, "0");
    AppendCell(row, pressure, "0");
}

}  // namespace sortie
