/*
 * Checks which objects a SimElectronicModule or SimMultiSwitchController leaves active, and which
 * status text appears, for given voltages and switch positions. The bus component is disabled, so
 * a voltage written to its output stays there until the test changes it. A consumer re-evaluates
 * on a PowerSourceUpdate broadcast, on a click of its own switch or on a quick start; writing the
 * bus field or calling UpdateRender alone tells it nothing. Tests wire everything first, then call
 * Activate, then change the inputs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/aircraft/electrical/SimElectronicModule.h"
#include "game/aircraft/electrical/SimMultiSwitchController.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "tests/aircraft/electrical/SystemsFixture.h"

namespace sortie {
namespace {

using engine::GameObject;

// Consumers on a bus whose output the test sets; the bus's own tick is stopped so that only the test moves it.
class PowerConsumers : public test::SystemsTest {
protected:
    void SetUp() override {
        SystemsTest::SetUp();
        bus = Add<SimPowerBus>("Bus");
        bus->SetEnabled(false);
    }
    // Sets the bus output and tells the bus's tree, as the bus's tick does.
    void Power(float volts) {
        // The voltage has to be written before the broadcast: consumers read it while handling the
        // message, so the reverse order would make them evaluate the old value. The message is
        // handled within the call, which is why tests can check results without running a frame.
        bus->bus_ouput_voltage = volts;
        bus->BroadcastMessage("PowerSourceUpdate");
    }
    // A null shown or hidden leaves that list untouched. Passing the same object for both gives a
    // lamp that follows power in both directions. The module hangs under the bus's object because
    // the broadcast only travels down that tree.
    SimElectronicModule* Module(Interactable_Object* sw, GameObject* shown, GameObject* hidden) {
        auto* m = Add<SimElectronicModule>("Module", bus->gameObject());
        m->input_power = bus;
        m->on_off_switch = sw;
        if (shown) m->enableWhenPowerON = {shown};
        if (hidden) m->disableWhenPowerOFF = {hidden};
        return m;
    }

    SimPowerBus* bus = nullptr;
};

TEST_F(PowerConsumers, AModuleShowsAtOrAboveItsVoltageWithItsSwitchOn) {
    Interactable_Object* sw = Switch("RADAR", 3);
    GameObject* lamp = Node("Lamp");
    Module(sw, lamp, lamp);
    Activate();
    struct Case {
        float volts;
        int mode;
        bool shown;
    } cases[] = {
        {24.0f, 1, true},    // at the operating voltage
        {115.0f, 2, true},   // above it, and any position from selected_mode_on up
        {23.9f, 1, false},   // below it
        {115.0f, 0, false},  // switched off
    };
    for (const Case& c : cases) {
        // Moves the switch silently; the Power call after it makes the module read position and
        // voltage together.
        sw->UpdateRender(c.mode);
        Power(c.volts);
        EXPECT_EQ(lamp->activeSelf(), c.shown) << c.volts << " V, position " << c.mode;
    }
}

TEST_F(PowerConsumers, PoweringUpOnlyShowsAndPoweringDownOnlyHides) {
    GameObject* shownOnly = Node("ShownOnly");
    GameObject* hiddenOnly = Node("HiddenOnly");
    SimElectronicModule* m = Module(nullptr, shownOnly, hiddenOnly);
    // With no switch wired, this field alone decides whether the module counts as switched on.
    m->sw_selected_mode = 1;
    // Hidden by hand, so that finding it active later can only be the work of the power-on list.
    shownOnly->SetActive(false);
    Activate();
    EXPECT_FALSE(hiddenOnly->activeSelf());  // the unpowered evaluation when enabled
    Power(24.0f);
    EXPECT_TRUE(shownOnly->activeSelf());
    EXPECT_FALSE(hiddenOnly->activeSelf());  // not in the list that power shows
    Power(0.0f);
    EXPECT_TRUE(shownOnly->activeSelf());  // not in the list that losing power hides
}

TEST_F(PowerConsumers, AModuleWithoutASwitchUsesItsFixedPosition) {
    GameObject* lamp = Node("Lamp");
    SimElectronicModule* m = Module(nullptr, lamp, lamp);
    m->sw_selected_mode = 0;
    Activate();
    Power(115.0f);
    EXPECT_FALSE(lamp->activeSelf());
    m->sw_selected_mode = 1;
    // The voltage is unchanged, but the broadcast is needed again because assigning
    // sw_selected_mode does not re-evaluate the module.
    Power(115.0f);
    EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(PowerConsumers, TheSwitchNamesTheModuleItBelongsTo) {
    Interactable_Object* own = Switch("RADAR");
    Interactable_Object* other = Switch("IFF");
    GameObject* lamp = Node("Lamp");
    SimElectronicModule* m = Module(own, lamp, lamp);
    m->showMessageName = "RADAR";
    Activate();
    bus->bus_ouput_voltage = 24.0f;  // powered, but nobody told the module yet
    other->connectController = m->gameObject();
    other->ActionClick();
    own->UpdateRender(1);  // moved without a click: the module has not heard of it
    // This click is the telling one: the bus has 24 V and the module's own switch stands at 1, so
    // a module that evaluated for any sender would light the lamp and write "RADAR ON".
    other->ActionClick();
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(StatusText(), "");

    // Puts the two-position switch back to 0, so the next click goes to 1 (on) and the one after
    // it to 0 (off).
    own->UpdateRender(0);
    own->ActionClick();
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_EQ(StatusText(), "RADAR ON");
    own->ActionClick();
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(StatusText(), "RADAR OFF");
}

TEST_F(PowerConsumers, APerPositionTextReplacesTheOnOffText) {
    Interactable_Object* sw = Switch("MODE", 3);
    SimElectronicModule* m = Module(sw, nullptr, nullptr);
    m->showMessageName = "MODE";
    // Indexed by switch position: 0 and 1 have entries, while position 2 lies past the end and
    // falls back to the name followed by ON.
    m->showMessageOnSlectedMode = {"MODE OFF", "MODE STBY"};
    Activate();
    Power(24.0f);
    sw->ActionClick();
    EXPECT_EQ(StatusText(), "MODE STBY");
    sw->ActionClick();  // position 2 has no entry
    EXPECT_EQ(StatusText(), "MODE ON");
}

TEST_F(PowerConsumers, ASwitchMovedWithoutPowerReportsItsOldPosition) {
    Interactable_Object* sw = Switch("RADAR");
    SimElectronicModule* m = Module(sw, nullptr, nullptr);
    m->showMessageName = "RADAR";
    Activate();
    sw->ActionClick();  // to 1, unpowered: sw_selected_mode stays 0
    EXPECT_EQ(m->sw_selected_mode, 0);
    EXPECT_EQ(StatusText(), "RADAR OFF");
}

TEST_F(PowerConsumers, AModuleOutsideEverySenderCatchesUpFifteenSecondsAfterItStarts) {
    GameObject* lamp = Node("Lamp");
    auto* m = Add<SimElectronicModule>("Remote");  // not under the bus: the bus's messages miss it
    m->input_power = bus;
    m->sw_selected_mode = 1;
    m->enableWhenPowerON = {lamp};
    lamp->SetActive(false);
    Activate();
    Power(24.0f);
    Run(14.9);
    EXPECT_FALSE(lamp->activeSelf());
    // Crosses the 15 s mark: 14.9 s plus 0.2 s gives about 15.1 s since activation.
    Run(0.2);
    EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(PowerConsumers, AQuickStartMovesTheModuleSwitchOnlyWhenAsked) {
    Interactable_Object* sw = Switch("RADAR");
    GameObject* lamp = Node("Lamp");
    SimElectronicModule* m = Module(sw, lamp, lamp);
    Activate();
    // Written without a broadcast, so the evaluations checked below come from the quick start
    // calls alone.
    bus->bus_ouput_voltage = 24.0f;
    m->EngineQuickStartNow();
    EXPECT_EQ(sw->selected_mode, 0);
    EXPECT_FALSE(lamp->activeSelf());  // evaluated anyway
    m->isONWhenQuickStart = true;
    m->EngineQuickStartNow();
    EXPECT_EQ(sw->selected_mode, 1);
    EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(PowerConsumers, AModuleWithoutABusIsUnpoweredAndSaysSoOnce) {
    GameObject* lamp = Node("Lamp");
    SimElectronicModule* m = Module(nullptr, lamp, lamp);
    // Cleared before activation, so both the evaluation on enabling and the one from the broadcast
    // find no bus, yet the error is logged once.
    m->input_power = nullptr;
    m->sw_selected_mode = 1;
    Activate();
    Power(24.0f);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no input_power"), 1) << log.Dump();
}

// A three-position selector with one object per position.
class Selector : public PowerConsumers {
protected:
    void Build() {
        // Four positions against three pages and three texts, so position 3 tests an index past
        // the end of the lists.
        sw = Switch("MFD", 4);
        selector = Add<SimMultiSwitchController>("Selector", bus->gameObject());
        selector->input_power = bus;
        selector->multi_switch = sw;
        selector->showMessageOnSelectedMode = {"MFD OFF", "MFD HSI", "MFD RDR"};
        for (const char* name : {"Page0", "Page1", "Page2"})
            pages.push_back(Node(name));
        selector->outputEnableWhenSelected = {pages[0], pages[1], pages[2]};
    }
    // Listed by position: {false, true, false} means that only the page of position 1 is active.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (const GameObject* p : pages)
            out.push_back(p->activeSelf());
        return out;
    }

    Interactable_Object* sw = nullptr;
    SimMultiSwitchController* selector = nullptr;
    std::vector<GameObject*> pages;
};

TEST_F(Selector, ShowsTheObjectOfItsPositionWhilePowered) {
    Build();
    Activate();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));  // hidden when created
    Power(24.0f);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    sw->ActionClick();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(StatusText(), "MFD HSI");
    sw->ActionClick();
    sw->ActionClick();  // position 3: no object of its own
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    Power(0.0f);
    // The fourth position wraps to 0, but without power the selector keeps its stored 3.
    sw->ActionClick();  // to 0, unpowered: the text is of the last powered position
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(selector->sw_selected_mode, 3);
}

TEST_F(Selector, IgnoresAnotherSwitchOnItsControllerObject) {
    Build();
    Interactable_Object* other = Switch("MFD BRT", 4);
    Activate();
    Power(24.0f);
    sw->UpdateRender(2);  // moved without a click
    other->connectController = selector->gameObject();
    // Had the selector accepted this sender, it would have read its own switch at 2, shown Page2
    // and written "MFD RDR".
    other->ActionClick();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(StatusText(), "");
}

TEST_F(Selector, ANegativePositionShowsNone) {
    Build();
    selector->multi_switch = nullptr;
    // With no switch to read, this value is used as it stands; being below the first index, it
    // must select no page.
    selector->sw_selected_mode = -1;
    Activate();
    Power(24.0f);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(Selector, AQuickStartPutsTheSelectorIntoItsPosition) {
    Build();
    selector->selected_mode_quickstart = 2;
    Activate();
    bus->bus_ouput_voltage = 115.0f;
    // Sent from the aircraft's root, it reaches the selector below the bus, which moves its switch
    // and shows the page within the call.
    root->BroadcastMessage("EngineQuickStartNow");
    EXPECT_EQ(sw->selected_mode, 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace sortie
