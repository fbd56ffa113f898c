/*
 * Taps the weapon button of an aircraft with gunner seats and follows the choice through the
 * picker, the panel of seat buttons and the weapons manager. The tap activates the picker, and a
 * frame later the panel shows its buttons. Pressing one changes the manager's current station, and
 * the seats left and entered are told by message. Small logging components at the receiving ends
 * count those messages. The scene is loaded from a content directory named by an environment
 * variable, which must be set before the tests run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/interaction/gunner/GunnerSelectController.h"
#include "game/interaction/gunner/GunnerSelectPanelManager.h"
#include "game/weapons/stores/WeaponsManager.h"
#include "tests/support/EngineTest.h"

namespace sortie {

// A gun position as a station of the weapons manager: what the manager tells it when it is chosen or left.
class GunnerSeatLog : public engine::Component {
public:
    int selected = 0;
    int deselected = 0;
    void SelectGunner() { ++selected; }
    void DeSelectGunner() { ++deselected; }
};

// Whoever hears "StartAutoPilot".
class AutopilotLog : public engine::Component {
public:
    int starts = 0;
    void StartAutoPilot() { ++starts; }
};

}  // namespace sortie

using sortie::AutopilotLog;
using sortie::GunnerSeatLog;
// Messages find their receiver by name, so the registered strings have to match the ones sent.
// Without this the counters would stay at 0.
SORTIE_REGISTER(GunnerSeatLog) {
    c.Method("SelectGunner", &GunnerSeatLog::SelectGunner);
    c.Method("DeSelectGunner", &GunnerSeatLog::DeSelectGunner);
}
SORTIE_REGISTER(AutopilotLog) {
    c.Method("StartAutoPilot", &AutopilotLog::StartAutoPilot);
}

namespace sortie {
namespace {

using engine::GameObject;

// The gunner-seat fixture from the content, and the seat panel on a screen canvas (under which a UI object also
// listens for the autopilot, to show that it is not the one told).
class GunnerSeats : public engine::test::EngineTest {
protected:
    void SetUp() override {
        const char* content = std::getenv("SORTIE_CONTENT");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing variable does
        // not lead to null pointers later on.
        ASSERT_NE(content, nullptr);
        engine::ContentLibrary::Install(world, content);
        // Stays inactive until the panel's references are filled in, and is activated further
        // down.
        GameObject* canvas = Make("GunnerSelectCanvas", nullptr, false);
        canvas->AddComponent<engine::Canvas>();
        uiAutopilot = canvas->AddComponent<AutopilotLog>();
        panel = canvas->AddComponent<GunnerSelectPanelManager>();
        GameObject* panelGo = Make("GunnerSelectPanel", canvas, false);
        panel->gunnerSelectPanel = panelGo;
        GameObject* picture = Make("Picture", panelGo);
        auto* rect = picture->AddComponent<engine::RectTransform>();
        rect->sizeDelta = {800, 450};
        panel->rectRawImg = rect;
        GameObject* buttons = Make("Buttons", panelGo);
        buttons->AddComponent<engine::RectTransform>()->sizeDelta = {800, 450};
        panel->buttonPanel = buttons->transform();
        panel->buttonTemplate = engine::Resources::Load("ui/GunnerSeatButton");
        canvas->SetActive(true);
        aircraft = world.Instantiate(engine::Resources::Load("fixtures/GunnerSeatFixture"));
        ASSERT_NE(aircraft, nullptr) << log.Dump();
        // The second of two listeners. A start counted here and not on the canvas shows that the
        // message went to the aircraft.
        aircraftAutopilot = aircraft->AddComponent<AutopilotLog>();
        weapons = aircraft->transform()->Find("Weapons")->gameObject()->GetComponent<WeaponsManager>();
        ASSERT_NE(weapons, nullptr);
        picker = aircraft->transform()->Find("GunnerSelectCamera")->gameObject();
        // The vector index equals the station index: 0 nose, 1 tail, 2 the tail gunner under
        // "Belly". The last two share a name, which the selection test makes use of.
        for (const char* path : {"Nose Gunner", "Tail Gunner", "Belly/Tail Gunner"})
            seats.push_back(aircraft->transform()->Find(path)->gameObject()->AddComponent<GunnerSeatLog>());
        Step();
    }
    // The panel's weapon button, as the panel sends it to its weapon target.
    void TapWeapon() {
        weapons->gameObject()->SendMessage("TouchTap", std::string("tapWeapon"),
                                           engine::SendMessageOptions::RequireReceiver);
    }
    std::vector<GameObject*> Buttons() const {
        std::vector<GameObject*> out;
        // A button that is being replaced can still be a child while its destruction is pending.
        // Counting it would make a reopened panel look as if it had too many.
        for (engine::Transform* t : panel->buttonPanel->children())
            if (!t->gameObject()->destroyPending()) out.push_back(t->gameObject());
        return out;
    }
    GunnerSelectPanelManager* panel = nullptr;
    AutopilotLog* uiAutopilot = nullptr;
    AutopilotLog* aircraftAutopilot = nullptr;
    GameObject* aircraft = nullptr;
    WeaponsManager* weapons = nullptr;
    GameObject* picker = nullptr;
    std::vector<GunnerSeatLog*> seats;  // in station order
};

TEST_F(GunnerSeats, OpeningThePickerPutsAButtonOverEachSeatAndHandsTheAircraftToItsAutopilot) {
    TapWeapon();
    EXPECT_TRUE(picker->activeSelf()) << "the weapon button opens the picker instead of stepping the stations";
    EXPECT_EQ(weapons->currentWeaponIndex, 0);
    // The picker is active right after the tap, but the panel and its buttons are expected only
    // once a frame has run.
    Step();
    EXPECT_TRUE(panel->gunnerSelectPanel->activeSelf());
    EXPECT_EQ(aircraftAutopilot->starts, 1);
    EXPECT_EQ(uiAutopilot->starts, 0) << "the panel's screen is not the aircraft";
    const std::vector<GameObject*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->name, "Nose Gunner");
    EXPECT_EQ(buttons[0]->GetComponentInChildren<engine::Text>()->text, "Nose Gunner");
    // The camera looks straight down from 30 m, 60 degrees high: the nose 8 m ahead is above the centre.
    const engine::Vector2 nose = buttons[0]->GetComponent<engine::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(nose.x, 0.0f, 1.0f);
    // Half of 60 degrees at 30 m covers 30 * tan(30°) = 17.32 m, so the 450-unit picture spans
    // 34.64 m. Eight metres ahead is then 8 / 34.64 * 450, about 104 units above the centre.
    EXPECT_NEAR(nose.y, 8.0f / (2 * 30 * std::tan(30.0f * engine::Mathf::Deg2Rad)) * 450, 1.0f);
    // The tail is behind the point under the camera, so its button lies below the centre.
    EXPECT_LT(buttons[1]->GetComponent<engine::RectTransform>()->anchoredPosition.y, 0.0f);
}

TEST_F(GunnerSeats, ASeatButtonSelectsItsStationTheFirstOfTwoWithOneNameAndClosesThePanel) {
    TapWeapon();
    Step();
    Buttons()[2]->GetComponent<engine::Button>()->Press();  // the second "Tail Gunner"
    // The third button was pressed, but the seat is looked up by name and the first match wins,
    // hence station 1 and not 2.
    EXPECT_EQ(weapons->currentWeaponIndex, 1);
    EXPECT_EQ(seats[1]->selected, 1) << "the manager seats the player in the tail";
    EXPECT_EQ(seats[0]->deselected, 1) << "and takes them out of the nose";
    EXPECT_EQ(seats[2]->selected, 0);
    EXPECT_FALSE(picker->activeSelf());
    EXPECT_FALSE(panel->gunnerSelectPanel->activeSelf());
    // A name no seat has changes nothing.
    picker->SetActive(true);
    Step();
    // An unknown name must leave the station, the seats and the open picker as they are, and must
    // not log an error.
    picker->GetComponent<GunnerSelectController>()->SelectGunner("Waist Gunner");
    EXPECT_EQ(weapons->currentWeaponIndex, 1);
    EXPECT_EQ(seats[1]->selected, 1);
    EXPECT_TRUE(picker->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(GunnerSeats, OpeningAgainReplacesTheButtonsAndLosingTheAircraftClosesIt) {
    TapWeapon();
    Step();
    panel->TurnOff();
    TapWeapon();
    Step();
    // Three and not six: the second opening replaces the first set of buttons.
    EXPECT_EQ(Buttons().size(), 3u);
    // No frame is run after the message, so the panel and the picker have to close while it is
    // being handled. Closing this way must not seat the player anywhere.
    aircraft->BroadcastMessage("Explode");
    EXPECT_FALSE(panel->gunnerSelectPanel->activeSelf());
    EXPECT_FALSE(picker->activeSelf());
    EXPECT_EQ(weapons->currentWeaponIndex, 0);
    for (const GunnerSeatLog* seat : seats)
        EXPECT_EQ(seat->selected, 0);
}

}  // namespace
}  // namespace sortie
