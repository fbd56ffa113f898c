#include <gtest/gtest.h>

#include "game/aircraft/electrical/SimNozzleElectricalControl.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/engines/SimNozzleController.h"
#include "tests/aircraft/electrical/SystemsFixture.h"

namespace sortie {
namespace {

class NozzleDrive : public test::SystemsTest {};

TEST_F(NozzleDrive, TheNozzleMovesOnlyWhileItsBusHoldsItsVoltage) {
    auto* bus = Add<SimPowerBus>("ACBus");
    bus->SetEnabled(false);
    auto* nozzle = Add<SimNozzleController>("Nozzle");
    nozzle->SetEnabled(false);  // only its power flag is watched
    auto* drive = Add<SimNozzleElectricalControl>("NozzleDrive");
    drive->input_power = bus;
    drive->nozzleController = nozzle;
    Activate();
    EXPECT_TRUE(nozzle->act);  // the nozzle's own default until the first tick
    struct Case {
        float volts;
        bool act;
    } cases[] = {{0.0f, false}, {24.0f, false}, {115.0f, true}, {200.0f, true}, {114.9f, false}};
    for (const Case& c : cases) {
        bus->bus_ouput_voltage = c.volts;
        Run(0.5);
        EXPECT_EQ(nozzle->act, c.act) << c.volts << " V";
    }
    drive->input_power = nullptr;  // a drive without a bus has no power
    Run(0.5);
    EXPECT_FALSE(nozzle->act);
}

}  // namespace
}  // namespace sortie
