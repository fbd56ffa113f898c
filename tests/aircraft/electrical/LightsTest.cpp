/*
 * Checks the aircraft's light controllers by driving their inputs and reading the lamps, halos,
 * flares and material colours they control. The inputs are bus voltage, switch clicks, broadcast
 * messages, camera distance and the game clock. Each group of tests has a fixture derived from
 * Lights; the objects are created and wired first, then Activate starts them, and only then does a
 * test change inputs or let time run. Wiring done before Activate matters because several
 * controllers read their switch or set their lights dark as they start. Time passes only through
 * Step and Run, so blink periods and delays can be checked to within about a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/aircraft/animation/StateObserverController.h"
#include "game/aircraft/electrical/CockpitLightController.h"
#include "game/aircraft/electrical/SimAntiCollisionLightController.h"
#include "game/aircraft/electrical/SimLightController.h"
#include "game/aircraft/electrical/SimPositionLightController.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/electrical/SimSimpleLightController.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/environment/SunMoonController.h"
#include "tests/aircraft/electrical/SystemsFixture.h"

namespace sortie {
namespace {

using engine::Color;
using engine::GameObject;

::testing::AssertionResult SameColour(const Color& actual, const Color& expected) {
    // Applies to each of the four channels, alpha included, so opaque black and transparent black
    // count as different. The first channel out of range ends the loop, but the message prints
    // both colours whole.
    const float tolerance = 1e-3f;
    for (int i = 0; i < 4; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ") differs from ("
                   << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
    return ::testing::AssertionSuccess();
}

// Adds short helpers for making lamps and glass and for reading a glow colour, shared by the light
// fixtures below.
class Lights : public test::SystemsTest {
protected:
    engine::Light* Lamp(const char* name, GameObject* parent = nullptr) { return Add<engine::Light>(name, parent); }
    engine::Renderer* Glass(const char* name) { return Add<engine::MeshRenderer>(name); }
    // Reads the colour back from the renderer's material, which is where the controllers' effect
    // on the glass shows up.
    static Color Emission(engine::Renderer* r, const char* property = "_EmissionColor") {
        return r->material()->GetColor(property);
    }
};

// A landing-light group on a bus the test sets, with a four-position switch.
class PoweredLights : public Lights {
protected:
    // Creates one of each thing the group can drive, so a test can see that they switch together.
    // Call it before Activate; tests that need a different setup change the fields between the two
    // calls.
    void Build() {
        bus = Add<SimPowerBus>("ACBus");
        // With the bus switched off, its own updates cannot overwrite the voltage that Power sets.
        bus->SetEnabled(false);
        sw = Switch("LANDING LIGHT", 4);
        // The group sits under the bus object, so a message broadcast from the bus reaches it.
        group = Add<SimLightController>("LandingLights", bus->gameObject());
        group->input_power = bus;
        group->sw_control = sw;
        group->showMessageName = "Landing";
        // Maxima of 3 and 0.5 keep the lamp and flare results apart: at level 2/3 they read 2.0
        // and 0.333.
        group->maxLightIntensity = 3.0f;
        group->maxLensFlareBrightness = 0.5f;
        lamp = Lamp("Lamp");
        halo = Node("Halo");
        flare = Add<engine::LensFlare>("Flare");
        glass = Glass("Glass");
        beam = Node("Beam");
        group->lights = {lamp};
        group->halos = {halo};
        group->flares = {flare};
        group->light_renders = {glass};
        group->light_objects = {beam};
    }
    void Power(float volts) {
        // The voltage must be set before the broadcast, because the group looks at the bus when
        // the message arrives.
        bus->bus_ouput_voltage = volts;
        bus->BroadcastMessage("PowerSourceUpdate");
    }

    // Null until Build has run.
    SimPowerBus* bus = nullptr;
    Interactable_Object* sw = nullptr;
    SimLightController* group = nullptr;
    engine::Light* lamp = nullptr;
    GameObject* halo = nullptr;
    engine::LensFlare* flare = nullptr;
    engine::Renderer* glass = nullptr;
    GameObject* beam = nullptr;
};

TEST_F(PoweredLights, LightOnlyAtExactlyTheirVoltage) {
    Build();
    Activate();
    // Puts the switch in its last position without a click. The group learns of it when Power
    // sends its message, and then reads level 3/3 = 1.
    sw->UpdateRender(3);
    struct Case {
        float volts;
        // 200 V is expected to be dark as well, so the check is for a match with 115 V and not for
        // a minimum.
        bool lit;
    } cases[] = {{0.0f, false}, {24.0f, false}, {115.0f, true}, {200.0f, false}};
    for (const Case& c : cases) {
        Power(c.volts);
        EXPECT_EQ(lamp->gameObject()->activeSelf(), c.lit) << c.volts << " V";
        EXPECT_EQ(beam->activeSelf(), c.lit) << c.volts << " V";
        EXPECT_EQ(halo->activeSelf(), c.lit) << c.volts << " V";
    }
    // Being unpowered has to bring the values down to zero too, not just hide the objects.
    Power(24.0f);
    EXPECT_EQ(lamp->intensity, 0.0f);
    EXPECT_EQ(flare->brightness, 0.0f);
    EXPECT_TRUE(SameColour(Emission(glass), Color(0.0f, 0.0f, 0.0f, 1.0f)));
}

// The level is the switch position divided by the last position: position 2 of 0 to 3 gives 2/3,
// shown as 67 %. With only_on_off set, a position above zero counts as full, so the same position
// 2 gives 100 %, while 0 stays 0.
TEST_F(PoweredLights, TheLevelFollowsTheSwitch) {
    Build();
    Activate();
    Power(115.0f);
    struct Case {
        int mode;
        bool onOff;
        float level;
        const char* text;
    } cases[] = {
        {2, false, 2.0f / 3.0f, "Landing 67 %"},
        {2, true, 1.0f, "Landing 100 %"},
        {1, false, 1.0f / 3.0f, "Landing 33 %"},
        {0, true, 0.0f, "Landing 0 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        group->only_on_off = c.onOff;
        // A click moves the switch on by one and wraps at the end, so it is first placed one step
        // short of the wanted position. For position 0 that is 3, the last of four.
        sw->UpdateRender(c.mode == 0 ? 3 : c.mode - 1);
        sw->ActionClick();
        EXPECT_NEAR(lamp->intensity, 3.0f * c.level, 1e-5f);
        EXPECT_NEAR(flare->brightness, 0.5f * c.level, 1e-5f);
        EXPECT_TRUE(SameColour(Emission(glass), Color(c.level, c.level, c.level, 1.0f)));
        // At level 0 the objects are hidden even though the bus still supplies 115 V.
        EXPECT_EQ(beam->activeSelf(), c.level > 0.0f);
        EXPECT_EQ(lamp->gameObject()->activeSelf(), c.level > 0.0f);
        EXPECT_EQ(StatusText(), c.text);
    }
}

TEST_F(PoweredLights, TheBusComingOnLineLightsThemThroughItsMessage) {
    Build();
    // Here the bus runs by itself: the test changes its input, and the bus has to pass that on to
    // its output and tell the group.
    bus->SetEnabled(true);
    bus->bus_input_voltage = {0.0f};
    Activate();
    // Moves the switch to position 1 while there is no power, so the lamp must stay dark.
    sw->ActionClick();
    EXPECT_FALSE(lamp->gameObject()->activeSelf());
    bus->bus_input_voltage[0] = 115.0f;
    // Gives the bus time to take up the new input. At position 1 of 3 the lamp then burns at 3 *
    // 1/3 = 1.
    Run(1.1);
    EXPECT_TRUE(lamp->gameObject()->activeSelf());
    EXPECT_NEAR(lamp->intensity, 1.0f, 1e-5f);
}

TEST_F(PoweredLights, WithoutBusOrSwitchTheGroupBurnsAtFullLevel) {
    Build();
    group->input_power = nullptr;
    group->sw_control = nullptr;
    Activate();
    EXPECT_EQ(lamp->intensity, 0.0f);  // dark from its start until told
    // Sent from the root because no bus is assigned. A missing bus counts as powered and a missing
    // switch as full level, hence the maximum of 3.
    root->BroadcastMessage("PowerSourceUpdate");
    EXPECT_EQ(lamp->intensity, 3.0f);
}

TEST_F(PoweredLights, AnotherSwitchLeavesTheGroupAlone) {
    Build();
    Interactable_Object* other = Switch("TAXI LIGHT", 4);
    Activate();
    Power(115.0f);
    // Set without a click, so the group has not been told. If the other switch's click made it
    // read this position, the lamp would show 3 and not 0.
    sw->UpdateRender(3);
    other->connectController = group->gameObject();
    other->ActionClick();
    EXPECT_EQ(lamp->intensity, 0.0f);
}

TEST_F(PoweredLights, AQuickStartSetsTheSwitchAndDisablingDarkens) {
    Build();
    group->quickStartSelectedMode = 3;
    Activate();
    // Set directly, without the power message, so that the quick start alone has to light the
    // group.
    bus->bus_ouput_voltage = 115.0f;
    root->BroadcastMessage("EngineQuickStartNow");
    EXPECT_EQ(sw->selected_mode, 3);
    EXPECT_EQ(lamp->intensity, 3.0f);
    // The bus still has 115 V and the switch is still at 3, so the darkness comes from disabling
    // alone.
    group->SetEnabled(false);
    EXPECT_EQ(lamp->intensity, 0.0f);
    EXPECT_FALSE(beam->activeSelf());
    group->SetEnabled(true);  // enabling does nothing by itself
    EXPECT_EQ(lamp->intensity, 0.0f);
}

TEST_F(PoweredLights, ASinglePositionSwitchReadsLevelZero) {
    Build();
    // With one position the last position is 0, and dividing by it would give no usable level. The
    // lamp and the status text must both show zero instead.
    sw->mode_count = 1;
    Activate();
    Power(115.0f);
    EXPECT_EQ(lamp->intensity, 0.0f);
    EXPECT_EQ(StatusText(), "Landing 0 %");
}

// Navigation lights: 0 off, 1 steady, 2 flashing once a second with 0.5 s dark.
class PositionLights : public Lights {
protected:
    // Wires no bus, since these lights follow their switch alone. The maxima stay at their
    // defaults, which the tests expect to be 2.0 for the lamp and 2.0 * 0.3 for the flare.
    void Build() {
        sw = Switch("POS LIGHTS", 4);
        nav = Add<SimPositionLightController>("NavLights");
        nav->sw_control = sw;
        lamp = Lamp("NavLamp");
        halo = Node("NavHalo");
        flare = Add<engine::LensFlare>("NavFlare");
        glass = Glass("NavGlass");
        nav->lights = {lamp};
        nav->halos = {halo};
        nav->flares = {flare};
        nav->light_renders = {glass};
    }

    Interactable_Object* sw = nullptr;
    SimPositionLightController* nav = nullptr;
    engine::Light* lamp = nullptr;
    GameObject* halo = nullptr;
    engine::LensFlare* flare = nullptr;
    engine::Renderer* glass = nullptr;
};

// Looks at 0.9 s and again at 1.1 s, bracketing the moment at which the object hides itself.
TEST_F(PositionLights, HideTheirOwnObjectASecondAfterTheyStart) {
    Build();
    Activate();
    Run(0.9);
    EXPECT_TRUE(nav->gameObject()->activeSelf());
    Run(0.2);
    EXPECT_FALSE(nav->gameObject()->activeSelf());
}

TEST_F(PositionLights, FlashingHalosBlinkOnceASecondWithHalfASecondDark) {
    Build();
    // Written straight into the switch before Activate, so no click message is involved in
    // starting the flashes.
    sw->selected_mode = 2;
    Activate();
    Run(1.1);  // hidden by the late start; a powered module shows them again
    nav->gameObject()->SetActive(true);
    // Times at which the halo goes dark and comes back, over 4.3 s.
    std::vector<double> offs, ons;
    // Starting from the current state means only real changes are recorded, not the state the halo
    // happens to begin in.
    bool wasShown = halo->activeSelf();
    // 258 frames at 60 a second are 4.3 s. If the halo first goes dark at t, it does so again at
    // t+1 to t+4 and returns at t+0.5 to t+3.5, giving five and four times. The next return, at
    // t+4.5, falls outside the window.
    for (int i = 0; i < 258; ++i) {
        Step();
        const bool shown = halo->activeSelf();
        if (wasShown && !shown) offs.push_back(world.time());
        if (!wasShown && shown) ons.push_back(world.time());
        wasShown = shown;
    }
    // These counts must hold before the loop runs, because it reads offs[i + 1], up to index 4.
    ASSERT_EQ(offs.size(), 5u);
    ASSERT_EQ(ons.size(), 4u);
    for (std::size_t i = 0; i < ons.size(); ++i) {
        // The tolerance of 0.02 s is a little more than one frame (0.0167 s), the finest step at
        // which a change can be seen.
        EXPECT_NEAR(ons[i] - offs[i], 0.5, 0.02) << "dark span " << i;
        EXPECT_NEAR(offs[i + 1] - offs[i], 1.0, 0.02) << "period " << i;
    }
    EXPECT_TRUE(nav->isFlash);
    EXPECT_TRUE(lamp->gameObject()->activeSelf());
    // The lamp follows smoothly: never dark, never above its maximum.
    EXPECT_GT(lamp->intensity, 0.0f);
    EXPECT_LE(lamp->intensity, 2.0f);
}

TEST_F(PositionLights, TheSwitchSetsOffSteadyOrFlashing) {
    Build();
    Activate();
    Run(1.1);
    // The object hid itself during the run above, so it is shown again before the switch is tried.
    nav->gameObject()->SetActive(true);
    sw->UpdateRender(0);
    sw->ActionClick();  // 1: steady
    EXPECT_TRUE(nav->isON);
    EXPECT_FALSE(nav->isFlash);
    EXPECT_TRUE(halo->activeSelf());
    EXPECT_EQ(lamp->intensity, 2.0f);
    EXPECT_TRUE(SameColour(Emission(glass), Color::white()));
    Run(1.0);
    EXPECT_TRUE(halo->activeSelf());  // steady: no blinking
    EXPECT_GT(flare->brightness, 0.0f);
    // The flare may vary while the light is steady, so it is held to a range: above zero and at
    // most 0.6.
    EXPECT_LE(flare->brightness, 2.0f * 0.3f);

    sw->UpdateRender(3);
    sw->ActionClick();  // 0: everything off
    EXPECT_FALSE(nav->isON);
    EXPECT_FALSE(halo->activeSelf());
    EXPECT_FALSE(lamp->gameObject()->activeSelf());
    EXPECT_EQ(flare->brightness, 0.0f);
    EXPECT_TRUE(SameColour(Emission(glass), Color::black()));

    // Position 3 is reached from off, so the lights must stay off.
    sw->UpdateRender(2);
    sw->ActionClick();  // 3: changes nothing
    EXPECT_FALSE(nav->isON);
    EXPECT_FALSE(halo->activeSelf());
}

// Unlike the landing-light group, these lights do not ignore a click from a foreign switch. They
// take it as a cue to read their own, which was already moved to 1 without a message.
TEST_F(PositionLights, AnySwitchMessageReReadsTheirOwnSwitch) {
    Build();
    Interactable_Object* other = Switch("ANTI COLL");
    Activate();
    sw->UpdateRender(1);  // without a click: nobody told
    EXPECT_FALSE(nav->isON);
    other->connectController = nav->gameObject();
    other->ActionClick();
    EXPECT_TRUE(nav->isON);
}

TEST_F(PositionLights, WithoutASwitchTheyFlashOnceShown) {
    Build();
    nav->sw_control = nullptr;
    Activate();
    EXPECT_FALSE(nav->isFlash);  // all off when they start
    Run(1.1);
    // Showing the object again makes the controller choose its mode afresh, and with no switch to
    // read it picks flashing.
    nav->gameObject()->SetActive(true);
    EXPECT_TRUE(nav->isFlash);
}

TEST_F(PositionLights, DisablingTurnsEverythingOffAndStopsTheFlashes) {
    Build();
    sw->selected_mode = 2;
    Activate();
    nav->SetEnabled(false);
    EXPECT_FALSE(nav->isON);
    // Both timers must be gone, or a pending one could still change the lights after they were
    // turned off.
    EXPECT_FALSE(nav->IsInvoking("FlashOff"));
    EXPECT_FALSE(nav->IsInvoking("SlowUpdate"));
    EXPECT_FALSE(halo->activeSelf());
}

// The strobe beacon and its flare seen from the main camera.
class Beacon : public Lights {
protected:
    void Build() {
        // Lamp and flare are children of the beacon's object, so hiding that object hides them
        // too.
        beacon = Add<SimAntiCollisionLightController>("Beacon");
        lamp = Lamp("Strobe", beacon->gameObject());
        flare = Add<engine::LensFlare>("StrobeFlare", beacon->gameObject());
        // A value that no distance case expects, so a test can tell an untouched flare from one
        // that was dimmed.
        flare->brightness = 0.7f;
        beacon->lights = {lamp};
        beacon->flares = {flare};
    }
    // Places a camera on the z axis at the given distance from the origin. The tag is what marks
    // it as the main camera.
    void Camera(float distance) {
        GameObject* eye = Make("Eye");
        eye->tag = "MainCamera";
        eye->AddComponent<engine::Camera>();
        eye->transform()->SetPosition(engine::Vector3(0.0f, 0.0f, distance));
    }

    SimAntiCollisionLightController* beacon = nullptr;
    engine::Light* lamp = nullptr;
    engine::LensFlare* flare = nullptr;
};

TEST_F(Beacon, IsHiddenWhenCreatedAndStrobesOnceShown) {
    Build();
    Activate();
    EXPECT_FALSE(beacon->gameObject()->activeSelf());
    beacon->gameObject()->SetActive(true);
    Step();
    EXPECT_TRUE(lamp->gameObject()->activeSelf());
    Run(0.15);
    EXPECT_FALSE(lamp->gameObject()->activeSelf());  // lit for 0.1 s
    // About 2.07 s have now passed since the beacon was shown, which is inside the second 0.1 s
    // strobe that begins at 2 s.
    Run(1.9);
    EXPECT_TRUE(lamp->gameObject()->activeSelf());  // every 2 s
}

TEST_F(Beacon, TheFlareDimsWithTheCamerasDistance) {
    struct Case {
        // The cases fit 1 / distance held to at most 0.3: 10 gives 0.1, 2 would give 0.5 and is
        // capped, and 0 must give the cap as well and not an infinite value.
        float distance, brightness;
    } cases[] = {{10.0f, 0.1f}, {2.0f, 0.3f}, {0.0f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // Each pass makes a new beacon and points the fixture at it, so the earlier one is no
        // longer checked.
        Build();
        Camera(c.distance);
        Activate();
        beacon->gameObject()->SetActive(true);
        Step();
        EXPECT_NEAR(flare->brightness, c.brightness, 1e-5f);
        // Removed at once, so the next pass does not end up with two cameras carrying the main
        // camera tag.
        world.DestroyImmediate(world.Find("Eye"));
    }
}

TEST_F(Beacon, WithoutAMainCameraTheFlareKeepsItsBrightness) {
    Build();
    Activate();
    beacon->gameObject()->SetActive(true);
    // The strobe must work without a camera and without logging an error; only the dimming is left
    // out.
    Step();
    EXPECT_EQ(flare->brightness, 0.7f);
    EXPECT_TRUE(lamp->gameObject()->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

// The panel dimmer: emissive colour between black and green at the switch's level.
class PanelDimmer : public Lights {};

// Position 1 of 0 to 2 gives 1/2, which sets green to 0.5 in both renderer lists. This level is
// already applied at start, before any click.
TEST_F(PanelDimmer, AThreePositionDimmerAtOneGlowsHalfWay) {
    Interactable_Object* sw = Switch("PANEL", 3);
    sw->selected_mode = 1;
    auto* dimmer = Add<SimSimpleLightController>("Dimmer");
    engine::Renderer* a = Glass("Gauge");
    engine::Renderer* b = Glass("Panel");
    dimmer->targetRenderers = {a};
    dimmer->targetRenderers2 = {b};
    dimmer->sw_level_control = sw;
    dimmer->showMessageName = "Panel";
    Activate();
    EXPECT_NEAR(dimmer->brightness, 0.5f, 1e-6f);
    EXPECT_TRUE(a->material()->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(SameColour(Emission(a), Color(0.0f, 0.5f, 0.0f, 1.0f)));
    EXPECT_TRUE(SameColour(Emission(b), Color(0.0f, 0.5f, 0.0f, 1.0f)));
    // The switch had no controller, so the dimmer entered its own object. That is how the click
    // below reaches it and raises the level to 2/2.
    EXPECT_EQ(sw->connectController.get(), dimmer->gameObject());

    sw->ActionClick();
    EXPECT_TRUE(SameColour(Emission(a), Color(0.0f, 1.0f, 0.0f, 1.0f)));
    EXPECT_EQ(StatusText(), "Panel 100 %");
    dimmer->SetEnabled(false);
    EXPECT_TRUE(SameColour(Emission(a), Color::black()));
}

TEST_F(PanelDimmer, KeepsAnotherControllerOfItsSwitch) {
    Interactable_Object* sw = Switch("PANEL", 3);
    GameObject* owner = Node("Owner");
    // Assigned before Activate, so the dimmer finds the place taken and must leave it. It also has
    // no renderers here and has to start with empty lists.
    sw->connectController = owner;
    auto* dimmer = Add<SimSimpleLightController>("Dimmer");
    dimmer->sw_level_control = sw;
    Activate();
    EXPECT_EQ(sw->connectController.get(), owner);
}

TEST_F(PanelDimmer, AQuickStartSetsItsLevel) {
    Interactable_Object* sw = Switch("PANEL", 5);
    auto* dimmer = Add<SimSimpleLightController>("Dimmer");
    engine::Renderer* a = Glass("Gauge");
    dimmer->targetRenderers = {a};
    dimmer->sw_level_control = sw;
    // With five positions the last one is 4, so quick-start position 1 gives a level of 1/4.
    dimmer->quickStartSelectedMode = 1;
    Activate();
    root->BroadcastMessage("EngineQuickStartNow");
    EXPECT_NEAR(dimmer->brightness, 0.25f, 1e-6f);
    EXPECT_TRUE(SameColour(Emission(a), Color(0.0f, 0.25f, 0.0f, 1.0f)));
}

// Cockpit and taxi lights on the game clock.
class CockpitLights : public Lights {
protected:
    void SetUp() override {
        // Must run first, since the lamps and the controller below are added to what it sets up.
        Lights::SetUp();
        // The time of day is static and shared with other tests, so the old value is kept here and
        // put back in TearDown.
        clock = SunMoonController::timeOfDay;
        cockpitLamp = Lamp("CockpitLamp");
        taxiLamp = Lamp("TaxiLamp");
        // The test keeps its own reference to the material and reads the panel colour from it
        // directly, with no renderer needed.
        panel = std::make_shared<engine::Material>("Panel");
        lights = Add<CockpitLightController>("CockpitLights");
        lights->cockpitLight = cockpitLamp;
        lights->taxLight = taxiLamp;
        lights->panelMaterial = panel;
    }
    void TearDown() override { SunMoonController::timeOfDay = clock; }

    float clock = 0.0f;
    engine::Light* cockpitLamp = nullptr;
    engine::Light* taxiLamp = nullptr;
    engine::MaterialRef panel;
    CockpitLightController* lights = nullptr;
};

TEST_F(CockpitLights, FollowTheClockAndTheGear) {
    auto* gear = Add<SimLandingGear>("Gear");
    lights->simLandingGear = gear;
    // Night runs from 17.5, inclusive, to somewhere between 6.4 and 6.5, with 6.5 already day. The
    // cockpit lamp follows the clock alone, while the taxi lamp also needs the gear down. The
    // panel is at 1.0 by night and 0.5 by day.
    struct Case {
        float hour;
        bool gearDown;
        bool cockpit, taxi;
        float panel;
    } cases[] = {
        {18.0f, false, true, false, 1.0f}, {18.0f, true, true, true, 1.0f},  {12.0f, true, false, false, 0.5f},
        {6.4f, true, true, true, 1.0f},    {6.5f, true, false, false, 0.5f}, {17.5f, true, true, true, 1.0f},
    };
    // The run starts by day, so the first case at 18.0 has to switch the cockpit lamp on through a
    // later check.
    SunMoonController::timeOfDay = 12.0f;
    Activate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        SunMoonController::timeOfDay = c.hour;
        gear->isGearDown = c.gearDown;
        // Leaves time for the controller's repeated check to notice the new hour and gear state.
        // The cases share one run, so each begins from the result of the one before.
        Run(5.0);
        EXPECT_EQ(cockpitLamp->gameObject()->activeSelf(), c.cockpit);
        EXPECT_EQ(taxiLamp->gameObject()->activeSelf(), c.taxi);
        EXPECT_TRUE(SameColour(panel->GetColor("_Color"), Color(c.panel, c.panel, c.panel, 1.0f)));
    }
}

TEST_F(CockpitLights, ARemoteCopyReadsTheGearFromItsMirror) {
    auto* mirror = Add<StateObserverController>("Mirror");
    // No landing gear is assigned, so the mirror is the source of the gear state. Its flag has the
    // opposite sense: gearUp true means the taxi light stays dark.
    lights->stateObseverController = mirror;
    SunMoonController::timeOfDay = 22.0f;
    mirror->gearUp = true;
    Activate();
    Step();  // the first check runs on the frame after the start
    EXPECT_FALSE(taxiLamp->gameObject()->activeSelf());
    mirror->gearUp = false;
    // The mirror has changed but nothing announces it, so the light follows at the next repeated
    // check.
    Run(5.0);
    EXPECT_TRUE(taxiLamp->gameObject()->activeSelf());
}

TEST_F(CockpitLights, WithoutGearOrMirrorTheTaxiLightBurnsAtNight) {
    SunMoonController::timeOfDay = 2.0f;
    // Switched off beforehand, so finding it on shows that the controller lit it. With neither
    // source assigned, the gear counts as down.
    taxiLamp->gameObject()->SetActive(false);
    Activate();
    Step();
    EXPECT_TRUE(taxiLamp->gameObject()->activeSelf());
}

}  // namespace
}  // namespace sortie
