#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class AudioSource;
}

namespace sortie {

class Controller;
class SkyralisTank;

// Sorts a kit aircraft's tanks, totals its fuel, raises the low-fuel state and takes the engines' flow out of the
// tanks in a fixed order each frame, unless the room's rules give unlimited fuel.
class SkyralisFuelSystem {
public:
    enum class FuelSelector { Left = 0, Right = 1, External = 2, Automatic = 3 };
    using TankList = std::vector<engine::Ref<SkyralisTank>>;

    FuelSelector fuelSelector = FuelSelector::Automatic;
    engine::Ref<Controller> controller;
    TankList fuelTanks;
    TankList internalFuelTanks, externalTanks, RightTanks, LeftTanks, CentralTanks;
    bool dumpFuel = false;
    float fuelDumpRate = 1.0f;  // kg/s
    float actualFlowRate = 0.0f;
    bool refillTank = false;
    float refuelRate = 1.0f;  // kg/s
    float actualrefuelRate = 0.0f;
    float minimumFuelAmount = 50.0f;  // kg
    bool fuelAlertActivated = false;
    float RightFuelAmount = 0, LeftFuelAmount = 0, CenterFuelAmount = 0;  // kg
    float ExternalFuelAmount = 0, ExternalCenterFuelAmount = 0;           // kg
    float engineConsumption = 0.0f;                                       // kg/s
    float timeFactor = 1.0f;                                              // s, the frame the flow is drawn over
    float fuelFlow = 0.0f;                                                // kg this frame
    bool initialized = false;
    // Read only when the fuel runs low, or at set-up: after what every frame reads.
    engine::Ref<engine::AudioSource> FuelAlert;
    engine::AudioClipRef fuelAlert;
    std::string fuelType;

    void Initialize();
    void Compute();
    void DepleteTanks();
    void ActivateFuelDump() { dumpFuel = true; }
    void ActivateTankRefill() { refillTank = true; }
};

}  // namespace sortie
