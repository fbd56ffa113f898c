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
#include "tests/support/EngineTest.h"

namespace sortie {

// The weapons manager's side of seat selection until subsystem 6's manager lands: it opens the picker as that
// manager does on "tapWeapon" and answers "SetWeapon".
class StubWeaponsManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> gunnerSelectController;
    std::vector<int> selected;
    void SetWeapon(int index) { selected.push_back(index); }
    void OpenPicker() {
        gunnerSelectController->SetActive(true);
        gunnerSelectController->BroadcastMessage("SetWeaponManager", gameObject());
    }
};

// Whoever hears "StartAutoPilot".
class AutopilotLog : public engine::Component {
public:
    int starts = 0;
    void StartAutoPilot() { ++starts; }
};

}  // namespace sortie

using sortie::AutopilotLog;
using sortie::StubWeaponsManager;
SORTIE_REGISTER(StubWeaponsManager) {
    c.Method("SetWeapon", &StubWeaponsManager::SetWeapon);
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
        ASSERT_NE(content, nullptr);
        engine::ContentLibrary::Install(world, content);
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
        aircraftAutopilot = aircraft->AddComponent<AutopilotLog>();
        weapons = aircraft->transform()->Find("Weapons")->gameObject()->AddComponent<StubWeaponsManager>();
        picker = aircraft->transform()->Find("GunnerSelectCamera")->gameObject();
        weapons->gunnerSelectController = picker;
        Step();
    }
    std::vector<GameObject*> Buttons() const {
        std::vector<GameObject*> out;
        for (engine::Transform* t : panel->buttonPanel->children())
            if (!t->gameObject()->destroyPending()) out.push_back(t->gameObject());
        return out;
    }
    GunnerSelectPanelManager* panel = nullptr;
    AutopilotLog* uiAutopilot = nullptr;
    AutopilotLog* aircraftAutopilot = nullptr;
    GameObject* aircraft = nullptr;
    StubWeaponsManager* weapons = nullptr;
    GameObject* picker = nullptr;
};

TEST_F(GunnerSeats, OpeningThePickerPutsAButtonOverEachSeatAndHandsTheAircraftToItsAutopilot) {
    weapons->OpenPicker();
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
    EXPECT_NEAR(nose.y, 8.0f / (2 * 30 * std::tan(30.0f * engine::Mathf::Deg2Rad)) * 450, 1.0f);
    EXPECT_LT(buttons[1]->GetComponent<engine::RectTransform>()->anchoredPosition.y, 0.0f);
}

TEST_F(GunnerSeats, ASeatButtonSelectsItsStationTheFirstOfTwoWithOneNameAndClosesThePanel) {
    weapons->OpenPicker();
    Step();
    Buttons()[2]->GetComponent<engine::Button>()->Press();  // the second "Tail Gunner"
    EXPECT_EQ(weapons->selected, (std::vector<int>{1}));
    EXPECT_FALSE(picker->activeSelf());
    EXPECT_FALSE(panel->gunnerSelectPanel->activeSelf());
    // A name no seat has changes nothing.
    picker->SetActive(true);
    Step();
    picker->GetComponent<GunnerSelectController>()->SelectGunner("Waist Gunner");
    EXPECT_EQ(weapons->selected.size(), 1u);
    EXPECT_TRUE(picker->activeSelf());
}

TEST_F(GunnerSeats, OpeningAgainReplacesTheButtonsAndLosingTheAircraftClosesIt) {
    weapons->OpenPicker();
    Step();
    panel->TurnOff();
    weapons->OpenPicker();
    Step();
    EXPECT_EQ(Buttons().size(), 3u);
    aircraft->BroadcastMessage("Explode");
    EXPECT_FALSE(panel->gunnerSelectPanel->activeSelf());
    EXPECT_FALSE(picker->activeSelf());
    EXPECT_TRUE(weapons->selected.empty());
}

}  // namespace
}  // namespace sortie
