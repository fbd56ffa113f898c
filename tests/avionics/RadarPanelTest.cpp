#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/render/Texture.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/avionics/radar/RadarButtonController.h"
#include "game/avionics/radar/RadarUIController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/session/MainGamePlay.h"
#include "tests/avionics/AvionicsFixture.h"

namespace sortie::avionicstest {
namespace {

using engine::GameObject;
using engine::Vector3;
using Mode = GenericRadarController::RADAR_MODE;

// The touch cockpit (radar button, right-hand stick group with its three buttons and four captions, the radar view
// panel) and an aircraft whose radar carries the radar button and page.
class RadarPanelTest : public AvionicsTest {
protected:
    RadarPanelTest() {
        GameObject* touch = Make("TouchControls");
        GameObject* panelObject = Make("Panel", touch);
        panel = panelObject->AddComponent<AdvancedTouchControlController>();
        panel->buttonRadar = Make("RadarButton", panelObject);
        GameObject* group = Make("RightStick", panelObject);
        panel->airplane_joystick_R_Base = Make("Base", group, false);
        for (int i = 0; i < 3; ++i)
            panel->buttonsJoyR.emplace_back(Make("Button" + std::to_string(i), group, false));
        for (int i = 0; i < 4; ++i)
            panel->buttonJoyR_texts.emplace_back(
                Make("Caption" + std::to_string(i), group, false)->AddComponent<engine::Text>());
        GameObject* view = Make("RadarView", panelObject, false);
        view->AddComponent<engine::Image>();
        picture = Make("Picture", view)->AddComponent<engine::RawImage>();
        panel->radarViewPanel = view;
        manager = touch->AddComponent<BasicTouchControlManager>();
        manager->advTouchControl = panel;
        manager->SetControlMode(BasicTouchControlManager::ControlMode::AIRCRAFT);
    }

    // The player's aircraft, an AI aircraft or another player's copy, all with the same radar controls.
    void MakeAircraft(bool player = true, bool remote = false) {
        jet = MakeJet("Viper", Vector3(0, 3000, 0));
        if (player) jet.root->tag = "Player";
        if (remote) jet.root->AddComponent<UnitMasterSettings>()->isREMOTE = true;
        GameObject* radarObject = jet.radar->gameObject();
        GameObject* pageObject = Make("RadarPage", radarObject, false);
        page = pageObject->AddComponent<RadarUIController>();
        page->radarController = jet.radar;
        page->radarRenderTexture = std::make_shared<engine::Texture>();
        button = Make("RadarButtonControl", radarObject)->AddComponent<RadarButtonController>();
        button->radarUIController = page;
        Step();
    }
    std::string Caption(int i) const { return panel->buttonJoyR_texts[static_cast<std::size_t>(i)]->text; }
    bool Shown(const engine::Ref<GameObject>& go) const { return go && go->activeInHierarchy(); }
    GameObject* StickGroup() const { return panel->airplane_joystick_R_Base->parentObject(); }

    AdvancedTouchControlController* panel = nullptr;
    BasicTouchControlManager* manager = nullptr;
    engine::RawImage* picture = nullptr;
    Jet jet;
    RadarUIController* page = nullptr;
    RadarButtonController* button = nullptr;
};

TEST_F(RadarPanelTest, TheRadarButtonAppearsFiveSecondsAfterTheAircraft) {
    MakeAircraft();
    EXPECT_FALSE(Shown(panel->buttonRadar));  // the aircraft layout starts with it hidden
    Run(4.9f);
    EXPECT_FALSE(Shown(panel->buttonRadar));
    EXPECT_FALSE(panel->goRadar);
    Run(0.2f);
    EXPECT_TRUE(Shown(panel->buttonRadar));
    EXPECT_EQ(panel->goRadar.get(), button->gameObject());
    // Switched off, it takes the button away again.
    button->SetEnabled(false);
    EXPECT_FALSE(Shown(panel->buttonRadar));
}

TEST_F(RadarPanelTest, TheFirstTapOpensThePageTheSecondGivesTheStickBack) {
    MakeAircraft();
    Run(5.5f);
    panel->TapRadar();
    EXPECT_TRUE(button->status);
    EXPECT_TRUE(page->gameObject()->activeSelf());
    EXPECT_TRUE(StickGroup()->activeSelf());
    EXPECT_TRUE(panel->airplane_joystick_R_Base->activeSelf());
    EXPECT_EQ(panel->joystick_R_ButtonController.get(), page->gameObject());
    for (const auto& b : panel->buttonsJoyR)
        EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(Caption(0), "LOCK");
    EXPECT_EQ(Caption(1), "RANGE");  // the cursor mode's name, refreshed at once
    EXPECT_EQ(Caption(2), "OFF");    // the radar mode's name
    EXPECT_TRUE(panel->buttonJoyR_texts[3]->gameObject()->activeSelf());
    EXPECT_EQ(page->display_text1.get(), panel->buttonJoyR_texts[3].get());

    panel->TapRadar();
    EXPECT_FALSE(button->status);
    EXPECT_FALSE(StickGroup()->activeSelf());
    EXPECT_TRUE(page->gameObject()->activeSelf());  // the page stays; only the stick group goes
}

TEST_F(RadarPanelTest, TheStickButtonsWorkTheRadar) {
    MakeAircraft();
    Run(5.5f);
    panel->TapRadar();
    std::vector<Mode> modes;
    std::vector<std::string> captions;
    for (int i = 0; i < 4; ++i) {
        panel->buttonJoyR_Tap(2);
        modes.push_back(jet.radar->current_mode);
        Step();
        captions.push_back(Caption(2));
    }
    // Without an infrared sensor: OFF, RWS, BORE and round again.
    EXPECT_THAT(modes, ::testing::ElementsAre(Mode::RWS, Mode::BORE, Mode::OFF, Mode::RWS));
    EXPECT_THAT(captions, ::testing::ElementsAre("RWS", "BORE", "OFF", "RWS"));

    panel->buttonJoyR_Tap(1);
    panel->buttonJoyR_Tap(1);
    Step();
    EXPECT_EQ(Caption(1), "OFFSET");

    panel->buttonJoyR_Tap(0);
    EXPECT_EQ(jet.log->lockTaps, 1);  // the lock button goes down the radar's tree
}

TEST_F(RadarPanelTest, TheExtraScreenShowsWhileTheRadarSearches) {
    MainGamePlay::extra_instrument_scrs = 1;
    MakeAircraft();
    Run(5.5f);
    panel->TapRadar();
    EXPECT_FALSE(Shown(panel->radarViewPanel));  // opened while the radar is off
    panel->buttonJoyR_Tap(2);
    ASSERT_TRUE(Shown(panel->radarViewPanel));
    EXPECT_FLOAT_EQ(panel->radarViewPanel->GetComponent<engine::Image>()->color.a, 0.5f);
    EXPECT_EQ(picture->texture, page->radarRenderTexture);
    panel->buttonJoyR_Tap(2);
    panel->buttonJoyR_Tap(2);
    EXPECT_EQ(jet.radar->current_mode, Mode::OFF);
    EXPECT_FALSE(Shown(panel->radarViewPanel));

    // Without the room's permission the screen stays hidden.
    MainGamePlay::extra_instrument_scrs = 0;
    panel->buttonJoyR_Tap(2);
    EXPECT_FALSE(Shown(panel->radarViewPanel));
}

// A recorded run: "Radar" taps the radar button, "Button 2" is the page's MODE button.
TEST_F(RadarPanelTest, ATimelineTapsTheRadarButtonAndTheStickButtons) {
    MakeAircraft();
    const auto doc = nlohmann::json::parse(R"({"frames": [
        {"time": 6.0, "buttons": {"Radar": true}},
        {"time": 6.2, "buttons": {"Radar": false}},
        {"time": 7.0, "buttons": {"Button 2": true}},
        {"time": 7.2, "buttons": {"Button 2": false}},
        {"time": 8.0, "buttons": {"Button 2": true}},
        {"time": 8.2, "buttons": {"Button 2": false}}]})");
    std::string error;
    auto timeline = engine::InputTimeline::Parse(doc, &error);
    ASSERT_TRUE(timeline) << error;
    engine::InputSystem::Of(world).AddSource(std::move(timeline));
    Run(6.5f);
    EXPECT_TRUE(button->status);
    EXPECT_TRUE(page->gameObject()->activeSelf());
    EXPECT_EQ(jet.radar->current_mode, Mode::OFF);
    Run(1.0f);
    EXPECT_EQ(jet.radar->current_mode, Mode::RWS);
    Run(1.0f);
    EXPECT_EQ(jet.radar->current_mode, Mode::BORE);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

// The same controls on an AI aircraft or on another player's copy never take the local panel.
TEST_F(RadarPanelTest, OnlyThePlayersOwnAircraftTakesThePanel) {
    struct Case {
        const char* what;
        bool player, remote;
    };
    for (const Case& c : {Case{"AI aircraft", false, false}, Case{"another player's copy", true, true}}) {
        SCOPED_TRACE(c.what);
        MakeAircraft(c.player, c.remote);
        page->gameObject()->SetActive(true);  // the page wakes as it would on the player's aircraft
        Run(6.0f);
        EXPECT_FALSE(panel->goRadar);
        EXPECT_FALSE(Shown(panel->buttonRadar));
        EXPECT_FALSE(panel->joystick_R_ButtonController);
        EXPECT_FALSE(StickGroup()->activeSelf() && panel->airplane_joystick_R_Base->activeSelf());
        world.DestroyImmediate(jet.root);
    }
}

}  // namespace
}  // namespace sortie::avionicstest
