/*
 * Wakes settings panels built in code and checks which values travel between their controls and
 * the preference store. A panel is assembled inactive because loading runs when it is activated,
 * so stored entries, designed values, the version suffix and the ignore list have to be in place
 * by then. After that, a change to one bound control writes the panel's controls back, each under
 * its object name plus the suffix. Further tests cover the pilot callsign's round trip and the
 * input component's log line.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Register.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Widgets.h"
#include "game/foundation/GlobalInput.h"
#include "game/foundation/GlobalPilotProfile.h"
#include "game/foundation/UI_PanelConfigSave.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Slider;
using engine::Toggle;
using engine::test::Journal;

// A settings controller that reads the controls once told they are loaded.
class LoadedListener : public engine::Component {
public:
    // The panel code cannot name this test-local type, so the call has to arrive through the
    // method name registered at the end of the file.
    void FinishLoadSettings() { Journal::Note(this, "FinishLoadSettings"); }
};

class SettingsPersistenceTest : public engine::test::EngineTest {
protected:
    // A panel made inactive, filled, then woken, as a loaded settings panel is.
    GameObject* Panel() {
        GameObject* panel = Make("SettingsPanel", nullptr, false);
        roll = Control<Slider>("Roll", panel);
        pitch = Control<Slider>("Pitch", panel);
        GameObject* page = Make("Page2", panel, false);  // an inactive page is kept too
        invert = Control<Toggle>("Invert", page);
        vibrate = Control<Toggle>("Vibrate", panel);
        Make("Controller", panel)->AddComponent<LoadedListener>();
        return panel;
    }
    template <class T>
    T* Control(const char* name, GameObject* parent) {
        return Make(name, parent)->AddComponent<T>();
    }

    Slider* roll = nullptr;
    Slider* pitch = nullptr;
    Toggle* invert = nullptr;
    Toggle* vibrate = nullptr;
};

TEST_F(SettingsPersistenceTest, StoredValuesLoadAndOnlyOneMeansOn) {
    struct Case {
        const char* what;
        int stored;
        bool on;
    };
    const Case cases[] = {{"1 is on", 1, true}, {"0 is off", 0, false}, {"2 is off", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the entries left by the pass before, so each case starts from just the two set
        // below.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetFloat("Roll_v1", 0.25f);
        PlayerPrefs::SetInt("Invert_v1", c.stored);
        GameObject* panel = Panel();
        // Differs from the stored 0.25, so the value read after waking shows whether the entry was
        // loaded over the designed one.
        roll->SetValue(0.9f);
        pitch->SetValue(0.6f);
        panel->AddComponent<UI_PanelConfigSave>();
        panel->SetActive(true);
        EXPECT_FLOAT_EQ(roll->value(), 0.25f);
        EXPECT_FLOAT_EQ(pitch->value(), 0.6f);  // no entry: the designed value stays
        EXPECT_EQ(invert->isOn(), c.on);
        // Vibrate has no entry and is not set here, so it keeps the state a new toggle starts
        // with.
        EXPECT_TRUE(vibrate->isOn());
        // Loading saved nothing.
        EXPECT_FALSE(PlayerPrefs::HasKey("Pitch_v1"));
        // The next pass builds a new panel and overwrites the control pointers, so the old one is
        // removed while it can still be reached.
        world.DestroyImmediate(panel);
    }
}

TEST_F(SettingsPersistenceTest, AnyChangeSavesTheWholePanel) {
    GameObject* panel = Panel();
    roll->SetValue(0.3f);
    pitch->SetValue(0.7f);
    invert->SetIsOn(false);
    auto* store = panel->AddComponent<UI_PanelConfigSave>();
    panel->SetActive(true);
    ASSERT_EQ(store->sliders.size(), 2u);
    // Two toggles are found only if the search enters the inactive Page2, where Invert sits.
    ASSERT_EQ(store->toggles.size(), 2u);
    EXPECT_FALSE(PlayerPrefs::HasKey("Roll_v1"));

    roll->SetValue(0.4f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Roll_v1"), 0.4f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Pitch_v1"), 0.7f);
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("Invert_v1", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibrate_v1", -1), 1);
    vibrate->SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibrate_v1", -1), 0);
}

TEST_F(SettingsPersistenceTest, IgnoredNamesAreNeitherLoadedNorSaved) {
    PlayerPrefs::SetFloat("Pitch_v1", 0.1f);
    GameObject* panel = Panel();
    pitch->SetValue(0.5f);
    // The ignore entry is another control of the same name, outside the panel.
    GameObject* elsewhere = Make("Elsewhere");
    auto* namesake = Control<Slider>("Pitch", elsewhere);
    auto* store = panel->AddComponent<UI_PanelConfigSave>();
    store->ignore_sliders.emplace_back(namesake);
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(pitch->value(), 0.5f);
    // Changing roll saves the panel, so an unchanged 0.1 shows that the save skips Pitch just as
    // the load did.
    roll->SetValue(0.8f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Pitch_v1"), 0.1f);
    pitch->SetValue(0.9f);  // not bound
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Pitch_v1"), 0.1f);

    // Either argument may be null, and two nulls match nothing. The panel's own pitch matches
    // although the list holds a different object, because the names are compared.
    EXPECT_TRUE(store->IsInIgnoreList(pitch, nullptr));
    EXPECT_FALSE(store->IsInIgnoreList(roll, invert));
    EXPECT_FALSE(store->IsInIgnoreList(nullptr, nullptr));
}

TEST_F(SettingsPersistenceTest, ControlsOfOneNameShareAKey) {
    PlayerPrefs::SetFloat("Gain_v2", 0.2f);
    GameObject* panel = Make("Panel", nullptr, false);
    Slider* first = Control<Slider>("Gain", panel);
    Slider* second = Control<Slider>("Gain", panel);
    auto* store = panel->AddComponent<UI_PanelConfigSave>();
    store->version = "_v2";
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(first->value(), 0.2f);
    EXPECT_FLOAT_EQ(second->value(), 0.2f);
    // The save writes 0.6 for the first slider and then the second slider's 0.2 over it, as both
    // use the key Gain_v2.
    first->SetValue(0.6f);
    // Saved in order: the last one written wins.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Gain_v2"), 0.2f);
    second->SetValue(0.7f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Gain_v2"), 0.7f);
}

TEST_F(SettingsPersistenceTest, ControllersAreToldTwoSecondsAfterStart) {
    GameObject* panel = Panel();
    panel->AddComponent<UI_PanelConfigSave>();
    panel->SetActive(true);
    // At 60 steps a second, 110 steps are about 1.83 s and 125 about 2.08 s, on either side of the
    // delay; the 300 steps after that would expose a repeated call.
    Step(110);
    EXPECT_EQ(journal.Count("Controller.FinishLoadSettings"), 0);
    Step(15);
    EXPECT_EQ(journal.Count("Controller.FinishLoadSettings"), 1);
    Step(300);
    EXPECT_EQ(journal.Count("Controller.FinishLoadSettings"), 1);
}

TEST_F(SettingsPersistenceTest, CallsignDefaultsToRookieAndRoundTrips) {
    // The callsign is static and outlives a test, so it is set to the default at both ends.
    GlobalPilotProfile::profileCallsign = GlobalPilotProfile::kDefaultCallsign;
    EXPECT_EQ(GlobalPilotProfile::profileCallsign, "Rookie");
    GlobalPilotProfile::Read();
    EXPECT_EQ(GlobalPilotProfile::profileCallsign, "Rookie");  // nothing stored
    GlobalPilotProfile::profileCallsign = "Viper";
    GlobalPilotProfile::Write();
    EXPECT_EQ(PlayerPrefs::GetString("profileCallsign"), "Viper");
    // A different value in memory proves that Read fetches the stored one.
    GlobalPilotProfile::profileCallsign = "Other";
    GlobalPilotProfile::Read();
    EXPECT_EQ(GlobalPilotProfile::profileCallsign, "Viper");
    GlobalPilotProfile::profileCallsign = GlobalPilotProfile::kDefaultCallsign;
}

TEST_F(SettingsPersistenceTest, GlobalInputSwitchesAndItsSaveLine) {
    EXPECT_FALSE(GlobalInput::easyFlightModel);
    EXPECT_FLOAT_EQ(GlobalInput::jetEngineStartTimeFactor, 0.02f);
    GameObject* go = Make("Input");
    go->AddComponent("GlobalInput");
    // Deactivating the object is what makes the component write its save line.
    go->SetActive(false);
    EXPECT_TRUE(log.Contains("Save Input Settings"));
}

}  // namespace
}  // namespace sortie

using sortie::LoadedListener;
SORTIE_REGISTER(LoadedListener) {
    c.Method("FinishLoadSettings", &LoadedListener::FinishLoadSettings);
}
