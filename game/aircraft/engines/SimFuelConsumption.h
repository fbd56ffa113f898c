#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class SimFuelDropTank;
class SimJetThrust;
class SimPropThrust;
class SimTurbineEngine;

// The fuel system of an aircraft on the own engine model: internal litres, the drop tanks hanging under it (burned
// first), the flow from the engine's thrust or power and a specific consumption, the fuel's mass on a tank body, the
// touch panel's fuel readout, starvation and the refuel bonus. AI aircraft and unlimited fuel burn nothing.
class SimFuelConsumption : public engine::Component {
public:
    static constexpr float kPeriod = 1.0f;          // s between fuel ticks
    static constexpr float kSlowStartDelay = 5.0f;  // s from start to the refill at the load fraction
    static constexpr float kReloadDelay = 3.0f;     // s from a reload to the refill
    static constexpr float kBonusDelay = 5.0f;      // s from a refuel to its bonus text
    static constexpr float kLbPerKg = 0.453592f;    // the propeller's consumption is given in pounds
    static constexpr float kMinTankMass = 1.0f;     // kg: an empty tank body still has a mass

    static inline float fuelConsumptionScale = 1.0f;
    static inline float fuelLoad = 1.0f;  // fraction of internal capacity a player's aircraft starts with
    static inline const std::string strBonus = "Refuel & Reload Bonus: ";

    bool isAI = false;
    bool isUnlimitedFuel = false;
    engine::Ref<SimJetThrust> simJetThrust;
    engine::Ref<SimPropThrust> simPropThrust;  // wins over the jet
    engine::Ref<SimTurbineEngine> simTurbineEngine;
    engine::Ref<engine::Rigidbody> fuelTankRigid;  // its mass is the internal fuel's
    float maxIntFuel = 4500.0f;                    // L
    float TSFC = 214.2f;                           // kg/h per kN of dry thrust (jet); lb/h per hp (propeller)
    float TSFC_wet = 214.2f;                       // with the afterburner
    float fuelDensity = 0.81f;                     // kg/L
    float currentIntFuel = 0.0f;                   // L
    float currentExtFuel = 0.0f;                   // L in the drop tanks; above 0 they are burned first
    float totalFuel = 0.0f;                        // L
    float fuelPercent = 0.0f;                      // of the internal capacity
    float flowRate_kg_per_hour = 0.0f;
    float flowRate_L_per_second = 0.0f;
    float flowRate_idle_kg_per_hour = 0.0f;  // least flow while the engine runs
    std::vector<engine::Ref<SimFuelDropTank>> dropTanksList;
    engine::Ref<engine::Text> txtFuelPercent;
    int initial_fuel_percent = 0;
    int refuelBonusXP = 0;
    int XP_rewardMultiply = 1;
    int temp = 0;  // bonus waiting to be shown

    void Start() override;

    void SlowStart();
    void SlowUpdate();
    void SetAIAircraft();
    void SetFuelLoadPercent(float percent);
    void ReFuel();
    void ApplyRefuelBonus();
    engine::Routine ReLoad();
    void DropTankReply(SimFuelDropTank* tank);

private:
    bool Frozen() const;
    float FlowKgPerHour() const;
    // Burns up to litres from the attached tanks that hold fuel, shared among them; returns what is left to burn.
    float BurnDropTanks(float litres);
    float ExternalLitres() const;
};

}  // namespace sortie
