#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace sortie {

class FixedController;
class GenericRadarController;
class SimAircraft;
class SimDamagablePart;
class WeaponsManager;

// Writes the state of the player's aircraft every 0.1 s of game time as CSV: the first object tagged "Player" that
// has a kit FixedController or an own-model SimAircraft in its tree or on itself (none yet -> no row).
// Positions are from the "SeaLevel" object.
class FlightTrace : public engine::WorldSystem {
public:
    static constexpr double kPeriod = 0.1;  // s of game time between rows

    // Throws std::runtime_error naming the file when it cannot be opened for writing.
    static FlightTrace& Install(engine::World& world, const std::filesystem::path& file);

    FlightTrace(engine::World& world, const std::filesystem::path& file);
    ~FlightTrace() override;
    FlightTrace(const FlightTrace&) = delete;
    FlightTrace& operator=(const FlightTrace&) = delete;

    // After physics, so a row shows the poses of the step it is taken in.
    int order() const override { return 900; }
    void FixedStep(float dt) override;

    long rows() const { return rows_; }
    const std::filesystem::path& file() const { return file_; }

    // The header line, with the unit of every column.
    static const char* Header();
    // One cell after a comma (none before the first): the value to the pattern's decimals, a zero without a sign,
    // and a value that is not finite as "nan", "inf" or "-inf", so that a fault shows in the trace.
    static void AppendCell(std::string& row, double value, std::string_view pattern);

private:
    // The player's aircraft on either flight model; at most one of the two is set.
    struct Player {
        FixedController* kit = nullptr;
        SimAircraft* own = nullptr;
    };
    Player Aircraft();
    void WriteRow(FixedController& aircraft);
    void WriteRow(SimAircraft& aircraft);
    // The load factor since the last reference: the body's mean acceleration less gravity, along its up axis.
    double OwnLoadFactor(const SimAircraft& aircraft, double now);
    // The systems columns: gear, flaps, airbrake and canopy levels, then the aircraft's volts and pressure.
    static void AppendOwnSystems(std::string& row, engine::GameObject& root);
    static void AppendSystems(std::string& row, engine::GameObject& root, double gear, double flaps, double airbrake,
                              double canopy);
    // The weapons block of a row: the selected station, what it holds, the aircraft's health.
    void FindWeapons(const engine::GameObject& root);
    void AppendWeaponCells(std::string& row) const;
    // The sensors block: the radar's mode, its track's range and closing speed, the next heat seeker's lock.
    void AppendSensorCells(std::string& row) const;

    // Where the "SeaLevel" object stands now (the origin when there is none).
    engine::Vector3 SeaLevel();
    // The point-of-view cells ending a row: the view shown, its field of view and the world's shift so far.
    static void AppendPointOfView(std::string& row, const engine::Vector3& origin);

    engine::World& world_;
    std::filesystem::path file_;
    std::ofstream out_;
    engine::Ref<FixedController> aircraft_;
    engine::Ref<SimAircraft> ownAircraft_;
    engine::Ref<WeaponsManager> weapons_;
    engine::Ref<SimDamagablePart> damage_;
    engine::Ref<GenericRadarController> radar_;
    // The own model's velocity at the last row (or when it was first seen), for its load factor.
    engine::Vector3 ownVelocity_;
    double ownTime_ = -1.0;
    engine::Ref<engine::Transform> seaLevel_;
    long nextRow_ = 0;  // index of the next row time, in periods from the start of the game clock
    long rows_ = 0;
};

}  // namespace sortie
