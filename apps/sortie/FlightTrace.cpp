#include "apps/sortie/FlightTrace.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Format.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/cameras/CameraZoomController.h"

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
           // The point of view: the camera view shown, its field of view, and where the floating origin has put
           // the sea-level reference (the world's shift so far).
           ",view,fov_deg,origin_x_m,origin_y_m,origin_z_m";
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
            return kit;
        }
    }
    return nullptr;
}

engine::Vector3 FlightTrace::SeaLevel() {
    if (!seaLevel_)
        if (engine::GameObject* sea = world_.FindWithTag("SeaLevel")) seaLevel_ = sea->transform();
    return seaLevel_ ? seaLevel_->position() : engine::Vector3::zero();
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
    AppendCell(row, CameraManager::index, "0");
    AppendCell(row, CameraZoomController::currentFOV, "0.00");
    AppendCell(row, origin.x, "0.00");
    AppendCell(row, origin.y, "0.00");
    AppendCell(row, origin.z, "0.00");
    // Flushed per row: a run that is killed keeps everything written so far.
    out_ << row << '\n';
    out_.flush();
    ++rows_;
}

}  // namespace sortie
