/*
 * Keeps an aircraft's fuel account in ticks. Start sets the capacity and a first load; SlowStart,
 * after a delay, sets the load again and collects the drop tanks. SlowUpdate turns engine output
 * into a flow, takes the litres from the drop tanks through BurnDropTanks and the rest from
 * currentIntFuel, and broadcasts EngineOff once neither can supply them. currentExtFuel also
 * switches the drop-tank branch on, so code that adds a tank must raise it above 0. The same tick
 * works out the bonus that ReFuel passes to ApplyRefuelBonus.
 */
#include "game/aircraft/engines/SimFuelConsumption.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "game/aircraft/engines/SimFuelDropTank.h"
#include "game/aircraft/engines/SimJetThrust.h"
#include "game/aircraft/engines/SimPropThrust.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/NaviText.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

using engine::Mathf;

namespace {
constexpr int kBonusFloor = 249;  // bonuses up to this are not paid
constexpr int kBonusCap = 2000;
}  // namespace

void SimFuelConsumption::Start() {
    // A scale of 2 cuts 4500 L to 2250 L, so fuel runs out twice as fast. SlowUpdate multiplies
    // the scale back into the mass, so full tanks still weigh 3645 kg.
    maxIntFuel /= fuelConsumptionScale;
    if (isAI) {
        currentIntFuel = maxIntFuel;
        engine::Debug::Log("**************************** SET AI DEFAULT FUEL LOAD ");
    } else {
        currentIntFuel = maxIntFuel * fuelLoad;
        engine::Debug::Log("**************************** PLAYER FUEL LOAD : " + engine::Format::Number(fuelLoad));
    }
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
    Invoke("SlowStart", kSlowStartDelay);
    initial_fuel_percent = Mathf::RoundToInt(fuelLoad * 100.0f);
}

bool SimFuelConsumption::Frozen() const {
    return isAI || MainGamePlay::unlimited_fuel == 1 || isUnlimitedFuel;
}

void SimFuelConsumption::SlowStart() {
    if (!isAI) {
        if (auto* panel = world().FindObjectOfType<AdvancedTouchControlController>())
            txtFuelPercent = panel->textFuelPercent;
        if (engine::Text* text = txtFuelPercent.get()) text->gameObject()->SetActive(MainGamePlay::unlimited_fuel != 1);
    }
    currentIntFuel = maxIntFuel * fuelLoad;
    if (engine::Rigidbody* body = GetComponentInParent<engine::Rigidbody>()) {
        for (SimFuelDropTank* tank : body->GetComponentsInChildren<SimFuelDropTank>())
            engine::AddOnce(dropTanksList, tank);
    }
    // The 1 is a marker, not a quantity: it opens the drop-tank branch, and the next burning tick
    // replaces it with the real sum.
    if (!dropTanksList.empty()) currentExtFuel = 1.0f;
}

float SimFuelConsumption::FlowKgPerHour() const {
    const SimTurbineEngine* engineModel = simTurbineEngine.get();
    float flow = 0.0f;
    if (const SimPropThrust* prop = simPropThrust.get()) {
        const float percent = engineModel != nullptr ? engineModel->enginePercent : 0.0f;
        flow = prop->enginePowerHP * percent * TSFC * kLbPerKg;
    } else if (const SimJetThrust* jet = simJetThrust.get()) {
        const bool wet = engineModel != nullptr && engineModel->afterBurner;
        // 50000 N of dry thrust at 214.2 gives 10710 kg/h. engineThrust leaves out the
        // afterburner's share, so TSFC_wet has to account for it.
        flow = jet->engineThrust / 1000.0f * (wet ? TSFC_wet : TSFC);
    }
    // Below the idle flow, a running engine burns the idle flow and a stopped one burns nothing.
    if (flow < flowRate_idle_kg_per_hour)
        flow = engineModel != nullptr && engineModel->engineON ? flowRate_idle_kg_per_hour : 0.0f;
    return flow;
}

float SimFuelConsumption::ExternalLitres() const {
    float sum = 0.0f;
    for (const engine::Ref<SimFuelDropTank>& tank : dropTanksList)
        if (tank) sum += tank->currentFuel_L;
    return sum;
}

// Released tanks have lost their component and drop out; empty ones are not asked for more. Each tank gives its
// share or what it has, so the litres that leave the tanks are the litres burned.
float SimFuelConsumption::BurnDropTanks(float litres) {
    // This has to come first, because the count and the loop below dereference every entry
    // unchecked.
    std::erase_if(dropTanksList, [](const engine::Ref<SimFuelDropTank>& tank) { return !tank; });
    for (int pass = 0; pass < 2 && litres > 0.0f; ++pass) {  // a second pass hands an emptied tank's share on
        const auto holding =
            std::count_if(dropTanksList.begin(), dropTanksList.end(),
                          [](const engine::Ref<SimFuelDropTank>& t) { return t->currentFuel_L > 0.0f; });
        if (holding == 0) break;
        // Asked for 3 L, tanks holding 0.5, 10 and 10 L have a share of 1 each and give 0.5, 1 and
        // 1. The second pass splits the missing 0.5 L between the two that still hold fuel.
        const float share = litres / static_cast<float>(holding);
        for (engine::Ref<SimFuelDropTank>& tank : dropTanksList) {
            if (tank->currentFuel_L <= 0.0f) continue;
            const float taken = Mathf::Min(share, tank->currentFuel_L);
            tank->currentFuel_L = Mathf::Max(tank->currentFuel_L - taken, 0.0f);
            litres -= taken;
        }
    }
    return Mathf::Max(litres, 0.0f);
}

void SimFuelConsumption::SlowUpdate() {
    // When frozen, the tank mass, the readout and the bonus also stay as they were.
    if (Frozen()) return;
    // The mass and the readout are written before the burn, so both trail the litres by one tick.
    if (engine::Rigidbody* tankBody = fuelTankRigid.get())
        tankBody->mass = Mathf::Max(currentIntFuel * fuelDensity * fuelConsumptionScale, kMinTankMass);
    if (engine::Text* text = txtFuelPercent.get()) text->text = engine::Format::String("{0:0.0}%", fuelPercent);

    flowRate_kg_per_hour = FlowKgPerHour();
    // 10710 kg/h / 0.81 / 3600 is about 3.67 L/s.
    flowRate_L_per_second = flowRate_kg_per_hour / fuelDensity / 3600.0f;

    // One tick burns one second of flow: the drop tanks first, the rest from the internal tanks.
    float litres = flowRate_L_per_second * kPeriod;
    bool fedExternally = false;
    if (currentExtFuel > 0.0f) {
        litres = BurnDropTanks(litres);
        // A sum of 0 closes this branch until SlowStart or DropTankReply opens it again.
        currentExtFuel = ExternalLitres();
        fedExternally = litres <= 0.0f;
    }
    if (!fedExternally) {
        // The tick that empties the internal tanks does not stop the engine; the next one that
        // needs them does, and the message repeats for as long as they stay empty.
        if (currentIntFuel > 0.0f)
            currentIntFuel = Mathf::Max(currentIntFuel - litres, 0.0f);
        else if (const SimTurbineEngine* engineModel = simTurbineEngine.get())
            engineModel->gameObject()->BroadcastMessage("EngineOff");
    }

    totalFuel = currentIntFuel + currentExtFuel;
    // Drop tanks can push this past 100: 4500 L inside and 1268 L outside read 128.2%.
    fuelPercent = maxIntFuel != 0.0f ? totalFuel / maxIntFuel * 100.0f : 0.0f;

    // With a multiplier of 1 and a start at 100%, 70% left gives 300 XP, while 76% gives 240,
    // which is under the floor and pays 0.
    const int bonus = XP_rewardMultiply * (initial_fuel_percent - Mathf::RoundToInt(fuelPercent)) * 10;
    refuelBonusXP = bonus <= kBonusFloor ? 0 : std::min(bonus, kBonusCap);
}

void SimFuelConsumption::SetAIAircraft() {
    isAI = true;
}

void SimFuelConsumption::SetFuelLoadPercent(float percent) {
    currentIntFuel = currentIntFuel * percent / 100.0f;
}

void SimFuelConsumption::ReFuel() {
    if (!isAI && refuelBonusXP > 0) {
        // A copy is kept because the ticks during kBonusDelay recompute refuelBonusXP from the
        // refilled tanks.
        temp = refuelBonusXP;
        Invoke("ApplyRefuelBonus", kBonusDelay);
    }
    currentIntFuel = maxIntFuel;
}

void SimFuelConsumption::ApplyRefuelBonus() {
    if (isAI) return;
    if (auto* narrator = world().FindObjectOfType<NaviText>())
        narrator->gameObject()->SendMessage("showText", strBonus + engine::Format::Number(temp) + " XP");
}

engine::Routine SimFuelConsumption::ReLoad() {
    // With the list empty, ticks during the wait draw on internal fuel alone; SlowStart then
    // collects whatever tanks hang there.
    dropTanksList.clear();
    co_await engine::Seconds(kReloadDelay);
    SlowStart();
}

void SimFuelConsumption::DropTankReply(SimFuelDropTank* tank) {
    if (tank == nullptr) return;
    // SlowStart may have found this tank already, and a second entry would count its litres twice
    // in ExternalLitres.
    engine::AddOnce(dropTanksList, tank);
    currentExtFuel = 1.0f;
}

}  // namespace sortie

using sortie::SimFuelConsumption;
SORTIE_REGISTER(SimFuelConsumption) {
    using F = SimFuelConsumption;
    c.Field("isAI", &F::isAI);
    c.Field("isUnlimitedFuel", &F::isUnlimitedFuel);
    c.Field("simJetThrust", &F::simJetThrust);
    c.Field("simPropThrust", &F::simPropThrust);
    c.Field("simTurbineEngine", &F::simTurbineEngine);
    c.Field("fuelTankRigid", &F::fuelTankRigid);
    c.Field("maxIntFuel", &F::maxIntFuel);
    c.Field("TSFC", &F::TSFC);
    c.Field("TSFC_wet", &F::TSFC_wet);
    c.Field("fuelDensity", &F::fuelDensity);
    c.Field("flowRate_idle_kg_per_hour", &F::flowRate_idle_kg_per_hour);
    c.Field("txtFuelPercent", &F::txtFuelPercent);
    c.Field("XP_rewardMultiply", &F::XP_rewardMultiply);
    c.Method("SlowStart", &F::SlowStart);
    c.Method("SlowUpdate", &F::SlowUpdate);
    c.Method("SetAIAircraft", &F::SetAIAircraft);
    c.Method("SetFuelLoadPercent", &F::SetFuelLoadPercent);
    c.Method("ReFuel", &F::ReFuel);
    c.Method("ApplyRefuelBonus", &F::ApplyRefuelBonus);
    c.Method("ReLoad", &F::ReLoad);
    c.Method("DropTankReply", &F::DropTankReply);
}
