/*
 * Each frame's fuel bookkeeping runs from the tanks to the aircraft root and back. Initialize
 * sorts the tanks into lists by type and position, and until it has succeeded once Compute returns
 * at once. Compute writes the total to the root, clamps the tanks, sets the alert, applies dump
 * and refill, and hands over to DepleteTanks, which takes the root's fuelFlow out of one group of
 * tanks. Those lists share the same tanks as fuelTanks, so a drain through one list shows in the
 * next frame's total.
 */
#include "game/flightkit/SkyralisFuelSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/Handler.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/interaction/DebugInfo.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

namespace {
using Tank = SkyralisTank;

// Null references add nothing. With attachedOnly set, a tank that has been let go also adds
// nothing, though it stays in its list.
[[gnu::noinline]] float SumOf(const SkyralisFuelSystem::TankList& tanks, bool attachedOnly) {
    float sum = 0.0f;
    for (const auto& ref : tanks) {
        const Tank* t = ref.get();
        if (t != nullptr && (!attachedOnly || t->attached)) sum += t->_currentAmount;
    }
    return sum;
}

// An empty list (most aircraft fill only some of the lists) sums to 0 without a call.
float Sum(const SkyralisFuelSystem::TankList& tanks, bool attachedOnly = false) {
    return tanks.empty() ? 0.0f : SumOf(tanks, attachedOnly);
}

// Takes the same share out of every tank of the list (attached ones only when asked).
void Drain(const SkyralisFuelSystem::TankList& tanks, float amountEach, bool attachedOnly = false) {
    // The subtraction has no floor, so a tank can end the frame slightly below zero; the clamp in
    // the next Compute brings it back to 0.
    for (const auto& ref : tanks) {
        Tank* t = ref.get();
        if (t != nullptr && (!attachedOnly || t->attached)) t->_currentAmount -= amountEach;
    }
}
}  // namespace

// Can be run again: the totals and sorted lists are emptied first, so no tank is counted twice.
// With no tanks or no controller it returns before initialized is set.
void SkyralisFuelSystem::Initialize() {
    Controller* root = controller.get();
    if (fuelTanks.empty() || root == nullptr) {
        engine::Debug::LogError("No fuel tank is assigned to aircraft!!");
        return;
    }
    root->fuelLevel = 0.0f;
    root->fuelCapacity = 0.0f;
    internalFuelTanks.clear();
    externalTanks.clear();
    LeftTanks.clear();
    RightTanks.clear();
    CentralTanks.clear();
    fuelType = fuelTanks.front() ? fuelTanks.front()->FuelTypeName() : "";
    if (fuelAlert && fuelTanks.front()) {
        engine::AudioSource* source = nullptr;
        Handler::SetupSoundSource(fuelTanks.front()->transform(), fuelAlert, "Alert Point", 50.0f, true, false, source);
        if (source != nullptr) source->volume = 1.0f;
        FuelAlert = source;
    }
    // Null entries are dropped here, which is why the sorting loop below can dereference without a
    // check. A tank of another fuel type is only reported; it still counts and is drained like the
    // rest.
    for (const auto& t : fuelTanks) {
        if (!t) continue;
        root->fuelLevel += t->_currentAmount;
        root->fuelCapacity += t->_actualAmount;
        (t->tankType == Tank::TankType::Internal ? internalFuelTanks : externalTanks).push_back(t);
        if (t->FuelTypeName() != fuelType) engine::Debug::LogError("Fuel Type Selection not uniform");
    }
    // Only internal tanks get a list per position. External ones stay together, and DepleteTanks
    // checks their position as it drains them.
    for (const auto& t : internalFuelTanks) {
        switch (t->tankPosition) {
            case Tank::TankPosition::Left:
                LeftTanks.push_back(t);
                break;
            case Tank::TankPosition::Right:
                RightTanks.push_back(t);
                break;
            case Tank::TankPosition::Center:
                CentralTanks.push_back(t);
                break;
        }
    }
    initialized = true;
}

void SkyralisFuelSystem::Compute() {
    Controller* root = controller.get();
    if (!initialized || root == nullptr) return;
    // Taken before the clamp and before this frame's dump, refill and burn, so the root sees the
    // fuel as the last frame left it.
    root->fuelLevel = Sum(fuelTanks);
    for (const auto& ref : fuelTanks)
        if (Tank* t = ref.get(); t != nullptr && t->_currentAmount < 0.0f) t->_currentAmount = 0.0f;

    // The limit itself counts as low: with a minimum of 50 kg, exactly 50 raises the alert. The
    // flag remembers that it was raised, so Stop is called once when the level climbs back above
    // the limit, not every frame.
    if (root->fuelLevel <= minimumFuelAmount) {
        root->fuelLow = true;
        fuelAlertActivated = true;
        if (FuelAlert && !FuelAlert->isPlaying()) FuelAlert->Play();
    } else if (fuelAlertActivated) {
        fuelAlertActivated = false;
        if (FuelAlert) FuelAlert->Stop();
    }

    const float frame = root->_timestep;
    // At least 1, so an aircraft without internal tanks does not divide by zero below.
    const auto internals = static_cast<float>(std::max<std::size_t>(1, internalFuelTanks.size()));
    if (dumpFuel) {
        actualFlowRate = fuelDumpRate;
        // The rate is for the whole aircraft and is split evenly: 1 kg/s over a 0.02 s frame with
        // four internal tanks takes 0.005 kg from each.
        Drain(internalFuelTanks, fuelDumpRate * frame / internals);
    }
    if (refillTank) {
        actualrefuelRate = refuelRate;
        for (const auto& t : internalFuelTanks)
            if (t) t->_currentAmount = std::min(t->_currentAmount + refuelRate * frame / internals, t->_actualAmount);
        // fuelLevel was summed before this frame's refill, so the flag drops on a later frame than
        // the one that tops up the last tank.
        if (root->fuelLevel >= root->fuelCapacity) refillTank = false;
    }

    // The flow is drawn over the frame it ran for, so the burn does not depend on the frame rate.
    timeFactor = frame;
    // The room's rule, as the session copied it when it joined the room.
    if (MainGamePlay::unlimited_fuel == 0) DepleteTanks();
}

void SkyralisFuelSystem::DepleteTanks() {
    Controller* root = controller.get();
    if (root == nullptr) return;
    const float c = root->fuelFlow;
    const float t = timeFactor;
    engineConsumption = c;
    fuelFlow = c * t;
    // The group amounts are sampled before anything is drained, and the choice of group below
    // rests on them. A group that runs dry during this frame is left for another only on the next.
    LeftFuelAmount = Sum(LeftTanks);
    RightFuelAmount = Sum(RightTanks);
    CenterFuelAmount = Sum(CentralTanks);
    ExternalFuelAmount = Sum(externalTanks, true);
    ExternalCenterFuelAmount = 0.0f;
    for (const auto& ref : externalTanks)
        if (const Tank* tank = ref.get();
            tank != nullptr && tank->attached && tank->tankPosition == Tank::TankPosition::Center)
            ExternalCenterFuelAmount += tank->_currentAmount;
    DebugInfo::internal_fuel_right = RightFuelAmount;
    DebugInfo::internal_fuel_left = LeftFuelAmount;
    DebugInfo::internal_fuel_center = CenterFuelAmount;
    DebugInfo::external_fuel = ExternalFuelAmount;
    DebugInfo::external_fuel_center = ExternalCenterFuelAmount;

    auto count = [](const TankList& list) { return static_cast<float>(std::max<std::size_t>(1, list.size())); };
    switch (fuelSelector) {
        case FuelSelector::External:
            if (!externalTanks.empty()) {
                // Comparing with exactly 0 works because Compute has already raised negative
                // amounts to 0. The switch to Automatic takes effect next frame, since this case
                // still returns.
                if (ExternalFuelAmount == 0.0f) fuelSelector = FuelSelector::Automatic;
                Drain(externalTanks, c / static_cast<float>(externalTanks.size()) * t, true);
            }
            return;
        case FuelSelector::Left:
        case FuelSelector::Right: {
            const bool left = fuelSelector == FuelSelector::Left;
            const TankList& side = left ? LeftTanks : RightTanks;
            Drain(side, c / count(side) * t);
            if ((left ? LeftFuelAmount : RightFuelAmount) == 0.0f) fuelSelector = FuelSelector::Automatic;
            return;
        }
        case FuelSelector::Automatic:
            break;
    }
    // Automatic empties the groups in turn: external centre tanks, other external tanks, internal
    // centre tanks, then left and right together.
    if (!externalTanks.empty() && ExternalFuelAmount > 0.0f) {
        if (ExternalCenterFuelAmount > 0.0f) {
            for (const auto& tank : externalTanks)
                if (tank && tank->attached && tank->tankPosition == Tank::TankPosition::Center)
                    tank->_currentAmount -= c * t;
        } else {
            // One place is taken off for the centre tank: with three external tanks, one of them
            // central, each of the other two gives half the flow. The list is not empty here, so
            // the unsigned subtraction cannot wrap.
            const std::size_t others = externalTanks.size() - 1;
            const float n = others > 1 ? static_cast<float>(others) : 1.0f;
            for (const auto& tank : externalTanks)
                if (tank && tank->attached && tank->tankPosition != Tank::TankPosition::Center)
                    tank->_currentAmount -= c / n * t;
        }
    } else if (!CentralTanks.empty() && CenterFuelAmount > 0.0f) {
        Drain(CentralTanks, c / count(CentralTanks) * t);
    } else {
        // The flow is shared per tank, not per side: one left and two right tanks give a third
        // each. This branch also runs when everything is empty, and the next clamp undoes what it
        // takes.
        const auto sides = static_cast<float>(std::max<std::size_t>(1, LeftTanks.size() + RightTanks.size()));
        Drain(LeftTanks, c / sides * t);
        Drain(RightTanks, c / sides * t);
    }
}

}  // namespace sortie

// Only the settings are bound by name; the tank lists, amounts and running flags are not.
SORTIE_RECORD(sortie::SkyralisFuelSystem) {
    using F = sortie::SkyralisFuelSystem;
    c.Field("fuelSelector", &F::fuelSelector);
    c.Field("fuelDumpRate", &F::fuelDumpRate);
    c.Field("refuelRate", &F::refuelRate);
    c.Field("fuelAlert", &F::fuelAlert);
    c.Field("minimumFuelAmount", &F::minimumFuelAmount);
}
