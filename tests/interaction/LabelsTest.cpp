/*
 * Checks target labels and flight read-outs, both their numbers and their timing. The first tests
 * call static helpers for text and placement directly. The Labels tests run the chain:
 * HUDTargetSearching gathers units on a layer mask, and HUDDisplayUI takes over that list and
 * keeps one label per target. Both begin several seconds after the start, so the tests step
 * simulated time past 5 s and 6 s before looking. The FlightData tests set figures on an inactive
 * aircraft and read what the displays write to the touch panel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Bits.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/avionics/sensors/SimRadar.h"
#include "game/environment/BlackOutRedOutController.h"
#include "game/environment/DisableFogCamera.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/OwnerInfo.h"
#include "game/interaction/labels/Display_IAS_ALT.h"
#include "game/interaction/labels/Display_MACH_G_AOA_FUEL.h"
#include "game/interaction/labels/FLIR_controller.h"
#include "game/interaction/labels/HUDDisplayUI.h"
#include "game/interaction/labels/HUDItem_controller.h"
#include "game/interaction/labels/HUDSideSwitcher1.h"
#include "game/interaction/labels/HUDTargetSearching.h"
#include "game/session/MainGamePlay.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

TEST(LabelText, DistanceShowsFromHalfAKilometreRoundedAndEveryLabelFadesWithDistance) {
    struct Case {
        float metres;
        const char* text;
    };
    // The lower limit is exclusive: 500 m gives no text and 501 m gives "0.5 km". One decimal is
    // kept even when it is zero, as in "9.0 km".
    for (const Case& c : {Case{400, ""}, Case{500, ""}, Case{501, "0.5 km"}, Case{1500, "1.5 km"}, Case{1600, "1.6 km"},
                          Case{9000, "9.0 km"}, Case{25000, "25.0 km"}})
        EXPECT_EQ(HUDDisplayUI::DistanceText(c.metres), c.text) << c.metres;
}

TEST(LabelPlace, ATargetBehindSticksToTheTopOrBottomEdgeMirroredAndEveryLabelStaysOnTheCanvas) {
    struct Case {
        Vector3 screen;
        Vector2 expected;
    };
    const float w = 1920, h = 1080;
    // The offset is a fraction of the canvas measured from its centre: 1440 / 1920 - 0.5 = 0.25.
    // Both axes stop at 0.45, so 5000 / 1920 - 0.5 = 2.1 becomes 0.45. A negative z means behind:
    // x changes sign, and y goes to the edge opposite the projected half, so 810 of 1080 gives
    // -0.45 and 200 gives +0.45.
    for (const Case& c :
         {Case{{960, 540, 10}, {0, 0}}, Case{{1440, 810, 10}, {0.25f, 0.25f}}, Case{{5000, -900, 10}, {0.45f, -0.45f}},
          Case{{1440, 810, -10}, {-0.25f, -0.45f}}, Case{{480, 200, -10}, {0.25f, 0.45f}}}) {
        const Vector2 got = HUDDisplayUI::ScreenOffset(c.screen, w, h);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << engine::test::Show(c.screen);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << engine::test::Show(c.screen);
    }
}

TEST(LabelPlace, InVRBothAnglesStopAtSixtyDegrees) {
    // The offset is tan(angle) * 1250, so the 60 degree limit lies at about 2165 units.
    const float edge = std::tan(60.0f * engine::Mathf::Deg2Rad) * 1250.0f;
    struct Case {
        float yaw, pitch;
        Vector2 expected;
    };
    // Clamping has to come before the tangent. At 90 degrees the tangent runs off towards
    // infinity, and at -170 it is about +0.18, which would put the label near the centre on the
    // wrong side. Positive pitch gives a negative y, so 90 ends at -edge and -89.9 at +edge.
    for (const Case& c :
         {Case{0, 0, {0, 0}}, Case{90, 0, {edge, 0}}, Case{-170, 0, {-edge, 0}}, Case{0, 90, {0, -edge}},
          Case{30, -89.9f, {std::tan(30.0f * engine::Mathf::Deg2Rad) * 1250, edge}}}) {
        const Vector2 got = HUDDisplayUI::VROffset(c.yaw, c.pitch);
        EXPECT_NEAR(got.x, c.expected.x, 0.05f) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(got.y, c.expected.y, 0.05f) << c.yaw << " " << c.pitch;
        EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y));
    }
}

// A main camera at the origin looking north, a friendly label layer on the team-1 layer, and units around.
class Labels : public engine::test::EngineTest {
protected:
    void SetUp() override {
        MainGamePlay::ResetSession();
        GameObject* eye = Make("Eye");
        // The displays look for the camera under this tag; removing it counts as having no main
        // camera.
        eye->tag = "MainCamera";
        eye->AddComponent<engine::Camera>()->farClipPlane = 40000;
        GameObject* canvasGo = Make("HUDCanvas");
        canvasGo->AddComponent<engine::Canvas>();
        canvas = canvasGo->AddComponent<engine::RectTransform>();
        // Inactive until the search, the display and the label template are connected, because the
        // timers start with activation.
        GameObject* layer = Make("FriendlyLabels", canvasGo, false);
        search = layer->AddComponent<HUDTargetSearching>();
        // A bit mask, not a layer number: bit 13 matches the default layer that Unit() assigns.
        search->layerMask = 1 << 13;
        display = layer->AddComponent<HUDDisplayUI>();
        display->canvasRect = canvas;
        display->targetSearching = search;
        display->targetTag = "ShowAll";
        display->textColor = engine::Color(0, 1, 0, 1);
        display->icon = "label_friendly";
        GameObject* item = world.CreateAsset("Label");
        item->AddComponent<engine::RectTransform>();
        auto* c = item->AddComponent<HUDItem_controller>();
        c->icon = world.CreateAsset("Icon")->AddComponent<engine::Image>();
        c->icon->transform()->SetParent(item->transform(), false);
        c->textName = world.CreateAsset("Name")->AddComponent<engine::Text>();
        c->textName->transform()->SetParent(item->transform(), false);
        c->textDistance = world.CreateAsset("Distance")->AddComponent<engine::Text>();
        c->textDistance->transform()->SetParent(item->transform(), false);
        // The display makes its labels from this template, one per target.
        display->itemTemplate = item;
        layer->SetActive(true);
    }
    void TearDown() override { MainGamePlay::ResetSession(); }
    // Builds the object while inactive, so that its layer, tag, collider and owner are complete
    // before it enters the scene.
    GameObject* Unit(const std::string& owner, const Vector3& at, int layer = 13, bool player = false) {
        GameObject* go = Make(owner, nullptr, false);
        go->transform()->SetPosition(at);
        go->SetLayer(layer);
        if (player) go->tag = "Player";
        go->AddComponent<engine::Rigidbody>()->useGravity = false;
        go->AddComponent<engine::BoxCollider>()->size = {10, 3, 15};
        go->AddComponent<OwnerInfo>()->ownerName = owner;
        go->SetActive(true);
        return go;
    }
    // Does no bounds check, so callers first assert the number of labels.
    HUDItem_controller* LabelOf(std::size_t i) const { return display->itemControllers[i].get(); }
    engine::RectTransform* canvas = nullptr;
    HUDTargetSearching* search = nullptr;
    HUDDisplayUI* display = nullptr;
};

TEST_F(Labels, UnitsGetAnIconDistanceAndNameThatFadeOutToTenKilometres) {
    Unit("Near", {0, 0, 400});
    Unit("Mid", {0, 0, 1600});
    Unit("Far", {0, 0, 9000});
    Unit("Beyond", {0, 0, 10500});
    Unit("Behind", {300, 100, -2000});
    Unit("Enemy", {0, 0, 3000}, 15);   // another layer: another search
    Unit("Me", {0, 0, 50}, 13, true);  // the player's own aircraft: never labelled
    // Wider than the 10 km fade, so the unit at 10.5 km is found and gets a label, but a hidden
    // one.
    search->radarRadius = 11000;
    Step(static_cast<int>(4.9f / kFrame));
    EXPECT_TRUE(display->items.empty()) << "nothing before the first search";
    Step(static_cast<int>(1.5f / kFrame));  // the search at 5 s, the labels' refresh at 6 s
    // Seven units were created; the one on layer 15 and the player's own are left out.
    ASSERT_EQ(display->targetList.size(), 5u);
    ASSERT_EQ(display->items.size(), 5u);
    struct Want {
        const char* name;
        bool shown;
        const char* distance;
        float alpha;
    };
    // Alpha is 1 - distance / 10000: 400 m gives 0.96, 1600 m gives 0.84 and 9000 m gives 0.1. The
    // unit behind is sqrt(300² + 100² + 2000²), about 2025 m, away, hence "2.0 km" and an alpha of
    // about 0.8. The rows follow the order in which the units were created.
    const Want want[] = {{"Near", true, "", 0.96f},
                         {"Mid", true, "1.6 km", 0.84f},
                         {"Far", true, "9.0 km", 0.1f},
                         {"Beyond", false, "", 0.0f},
                         {"Behind", true, "2.0 km", 1.0f - std::sqrt(300.f * 300 + 100 * 100 + 2000 * 2000) / 10000}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(want[i].name);
        // Compares just the beginning of the name, so anything added after it does not matter.
        EXPECT_EQ(display->targetList[i]->name.substr(0, std::string(want[i].name).size()), want[i].name);
        EXPECT_EQ(display->items[i]->activeSelf(), want[i].shown);
        // A hidden label's text and colour are not tested.
        if (!want[i].shown) continue;
        EXPECT_EQ(LabelOf(i)->textDistance->text, want[i].distance);
        EXPECT_EQ(LabelOf(i)->textName->text, std::string("[ ") + want[i].name + " ]");
        EXPECT_NEAR(LabelOf(i)->textName->color.a, want[i].alpha, 1e-3f);
        // Icon and name share one colour including its alpha, so they fade together.
        EXPECT_EQ(LabelOf(i)->icon->color, LabelOf(i)->textName->color);
        EXPECT_FLOAT_EQ(LabelOf(i)->icon->color.g, 1.0f);
        EXPECT_EQ(LabelOf(i)->icon->sprite, "label_friendly");
    }
    // Ahead at the centre. Behind, above and to the right: the projection puts it low and left; mirrored, the label
    // is on the right, and it sticks to the top edge.
    const Vector3 ahead = display->items[1]->transform()->localPosition();
    EXPECT_NEAR(ahead.x, 0.0f, 1.0f);
    EXPECT_NEAR(ahead.y, 0.0f, 1.0f);
    const Vector3 behind = display->items[4]->transform()->localPosition();
    EXPECT_GT(behind.x, 0.0f);
    // The same 0.45 limit as in ScreenOffset, here scaled by the canvas height.
    EXPECT_NEAR(behind.y, 0.45f * canvas->rect().height, 0.5f);
    // itemRectransforms runs parallel to items: the same index must lead to the same label.
    EXPECT_EQ(display->itemRectransforms[4]->anchoredPosition, Vector2(behind.x, behind.y));
}

TEST_F(Labels, NamesShowOnlyWithinTwentyKilometresForOwnersThatAllowThem) {
    // Raised along with the search radius, since at 19 km and 21 km the labels would otherwise be
    // past the fade distance. That leaves the separate 20 km limit on names as the thing under
    // test.
    display->maxDistance = 30000;
    search->radarRadius = 30000;
    Unit("Close", {0, 0, 19000});
    Unit("Distant", {0, 0, 21000});
    GameObject* shy = Unit("Shy", {0, 0, 1000});
    shy->GetComponent<OwnerInfo>()->showName = false;
    GameObject* bare = Make("Bare");
    bare->SetLayer(13);
    // Has a collider on the searched layer but no OwnerInfo. It still gets a label, with an empty
    // name.
    bare->AddComponent<engine::BoxCollider>();
    bare->transform()->SetPosition({0, 0, 500});
    // Long enough for the first search at 5 s and the label refresh at 6 s.
    Step(static_cast<int>(6.5f / kFrame));
    ASSERT_EQ(display->items.size(), 4u);
    EXPECT_EQ(LabelOf(0)->textName->text, "[ Close ]");
    EXPECT_EQ(LabelOf(1)->textName->text, "");
    EXPECT_EQ(LabelOf(2)->textName->text, "");
    EXPECT_EQ(LabelOf(3)->textName->text, "") << "no owner, no name";
    // Labels are made again only when the number of targets changes.
    GameObject* first = display->items[0].get();
    Step(static_cast<int>(2.0f / kFrame));
    // The same object as before shows that the refresh kept the labels and did not rebuild them.
    EXPECT_EQ(display->items[0].get(), first);
    world.Destroy(bare);
    Step(static_cast<int>(4.0f / kFrame));
    ASSERT_EQ(display->items.size(), 3u);
    // With one target fewer the whole set is rebuilt, including the labels of targets that are
    // still there.
    EXPECT_NE(display->items[0].get(), first);
}

TEST_F(Labels, TheSearchWaitsFiveSecondsAndNeedsAMainCamera) {
    Unit("Target", {0, 0, 2000});
    Step(static_cast<int>(4.9f / kFrame));
    EXPECT_TRUE(search->targetList.empty());
    // Brings the total to 5.1 s, just past the first search.
    Step(static_cast<int>(0.2f / kFrame));
    EXPECT_EQ(search->targetList.size(), 1u);
    world.Find("Eye")->SetActive(false);
    Unit("Second", {0, 0, 3000});
    Step(static_cast<int>(2.1f / kFrame));
    // The second unit is in range and on the right layer, so a search that ran without a camera
    // would raise this to 2.
    EXPECT_EQ(search->targetList.size(), 1u) << "no main camera: the last list stays";
}

// The labels are placed only while there are targets, labels and a main camera: each way of lacking one hides them
// all, and they come back as placed before once it is back.
TEST_F(Labels, LabelsHideWithoutACameraOrTargetsAndComeBackPlacedAsBefore) {
    GameObject* near = Unit("Near", {0, 0, 400});
    Unit("Far", {200, 50, 3000});
    search->radarRadius = 11000;
    Step(static_cast<int>(6.5f / kFrame));
    ASSERT_EQ(display->items.size(), 2u);
    // Positions from the undisturbed state, which each case has to reproduce exactly.
    std::vector<Vector3> placed;
    for (const auto& item : display->items) {
        ASSERT_TRUE(item->activeSelf());
        placed.push_back(item->transform()->localPosition());
    }
    // Looked up once, while the object is active; the cases keep using this pointer after
    // switching it off.
    GameObject* eye = world.Find("Eye");
    struct Case {
        const char* name;
        std::function<void()> take, giveBack;
    };
    // Each case takes one condition away and gives it back, so the next starts from a complete
    // state. For the target list, calling SlowUpdate refills it at once without waiting for the
    // timed refresh.
    const Case cases[] = {
        {"the main camera off", [&] { eye->SetActive(false); }, [&] { eye->SetActive(true); }},
        {"the camera untagged", [&] { eye->tag = "Untagged"; }, [&] { eye->tag = "MainCamera"; }},
        {"the target list emptied", [&] { display->targetList.clear(); }, [&] { display->SlowUpdate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.take();
        Step();
        for (const auto& item : display->items) {
            // Hidden, not destroyed: the label objects must survive the gap.
            ASSERT_NE(item.get(), nullptr);
            EXPECT_FALSE(item->activeSelf());
        }
        c.giveBack();
        Step();
        ASSERT_EQ(display->items.size(), placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(display->items[i]->activeSelf()) << i;
            // An exact comparison is possible because neither the camera nor the units have moved,
            // so the same inputs must give the same bits.
            EXPECT_TRUE(engine::SameBits(display->items[i]->transform()->localPosition(), placed[i])) << i;
        }
    }
    // Hiding labels must not touch the units they belong to.
    EXPECT_TRUE(near->activeSelf());
}

TEST_F(Labels, TheSideSwitcherPointsTheSearchesAtThePlayersTeam) {
    GameObject* go = Make("Switcher", nullptr, false);
    auto* sides = go->AddComponent<HUDSideSwitcher1>();
    auto* enemy = Make("EnemySearch")->AddComponent<HUDTargetSearching>();
    sides->friendlyHiLight = search;
    sides->enemyHiLight = enemy;
    sides->USAlayer = 1 << 13;
    sides->NVAlayer = 1 << 15;
    // A mask that matches neither side, so it is visible when the switcher first writes.
    search->layerMask = enemy->layerMask = 7;
    go->SetActive(true);
    struct Case {
        int team, friendly, enemy;
    };
    MainGamePlay::playerTeamId = 2;
    Step(static_cast<int>(4.9f / kFrame));
    // Team 2 was already set at the start, so an early run would have replaced the 7.
    EXPECT_EQ(search->layerMask, 7) << "first at 5 s";
    // Team 2 swaps the two masks. Team 0 gets the same masks as team 1, so in the last case it is
    // playerSide that shows the change was taken up.
    for (const Case& c : {Case{2, 1 << 15, 1 << 13}, Case{1, 1 << 13, 1 << 15}, Case{0, 1 << 13, 1 << 15}}) {
        MainGamePlay::playerTeamId = c.team;
        // The first wait ends at 8 s, after the first run at 5 s. The later waits need the
        // switcher to run repeatedly, because the team changes again each time.
        Step(static_cast<int>(3.1f / kFrame));
        EXPECT_EQ(search->layerMask, c.friendly) << c.team;
        EXPECT_EQ(enemy->layerMask, c.enemy) << c.team;
        EXPECT_EQ(sides->playerSide, c.team);
    }
}

// A kit aircraft's state as the displays read it (the kit itself asleep, so the figures stay as set), and the touch
// panel's boxes.
class FlightData : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GameObject* jetGo = Make("Jet", nullptr, false);
        jet = jetGo->AddComponent<FixedController>();
        core = jetGo->AddComponent<SkyralisCore>();
        jet->m_core = core;
        GameObject* panelGo = Make("Panel");
        panel = panelGo->AddComponent<AdvancedTouchControlController>();
        // Pairs of member pointers, a box and the text inside it, so one loop can build all six.
        // The boxes start hidden, and a visible one has therefore been opened by a display.
        for (auto [box, text] :
             {std::pair{&AdvancedTouchControlController::infoPanelSPEED, &AdvancedTouchControlController::textSPEED},
              std::pair{&AdvancedTouchControlController::infoPanelALT, &AdvancedTouchControlController::textALT},
              std::pair{&AdvancedTouchControlController::infoPanelSPEED_Mach,
                        &AdvancedTouchControlController::textMACH},
              std::pair{&AdvancedTouchControlController::infoPanelG, &AdvancedTouchControlController::textG},
              std::pair{&AdvancedTouchControlController::infoPanelAOA, &AdvancedTouchControlController::textAOA},
              std::pair{&AdvancedTouchControlController::infoPanelFuel,
                        &AdvancedTouchControlController::textFuelPercent}}) {
            GameObject* b = Make("Box", panelGo, false);
            panel->*box = b;
            panel->*text = Make("Value", b)->AddComponent<engine::Text>();
        }
        panel->textSPEEDUnit = Make("SpeedUnit", panelGo)->AddComponent<engine::Text>();
        panel->textALTUnit = Make("AltUnit", panelGo)->AddComponent<engine::Text>();
        // Chosen so that conversion and rounding show in the results: 300 knots is not whole in
        // km/h, and 1234.5, 3.25 and 5.25 are ties that a float holds exactly.
        core->Vkts = 300.0;
        core->m_height = 1234.5;
        core->m_atmosphere.M = 0.85;
        core->n = 3.25;
        core->α = 5.25;
        jet->fuelLevel = 3000.0f;
        jet->fuelCapacity = 4000.0f;
        jet->m_fuelSystem.ExternalFuelAmount = 1000.0f;  // the drop tank: already in the fuel level
    }
    // The g-load is static and would otherwise carry over into later tests.
    void TearDown() override { BlackOutRedOutController::gLoad = 1.0f; }
    FixedController* jet = nullptr;
    SkyralisCore* core = nullptr;
    AdvancedTouchControlController* panel = nullptr;
};

TEST_F(FlightData, SpeedAndHeightShowInKilometresAnHourAndMetresOrInKnotsAndFeet) {
    struct Case {
        Display_IAS_ALT::Unit unit;
        const char *speed, *height, *speedUnit, *heightUnit;
    };
    // 300 kt * 1.852 = 555.6, shown as "556". The height 1234.5 m is a tie and goes to the even
    // "1234"; in feet it is 1234.5 * 3.28084 = 4050.2, shown as "4050".
    for (const Case& c : {Case{Display_IAS_ALT::Unit::Meter, "556", "1234", "Kmh", "m"},
                          Case{Display_IAS_ALT::Unit::Knots, "300", "4050", "Kts", "ft"}}) {
        GameObject* go = Make("Display", nullptr, false);
        auto* d = go->AddComponent<Display_IAS_ALT>();
        d->m_vehicle = jet;
        d->unit = c.unit;
        go->SetActive(true);
        Step(static_cast<int>(0.15f / kFrame));
        EXPECT_EQ(panel->textSPEED->text, c.speed);
        EXPECT_EQ(panel->textALT->text, c.height);
        EXPECT_EQ(panel->textSPEEDUnit->text, c.speedUnit);
        EXPECT_EQ(panel->textALTUnit->text, c.heightUnit);
        EXPECT_TRUE(panel->infoPanelSPEED->activeSelf());
        EXPECT_TRUE(panel->infoPanelALT->activeSelf());
        // Both cases write to the same panel, so the first display has to be gone before the
        // second one starts.
        world.Destroy(go);
        Step();
    }
}

TEST_F(FlightData, MachGAngleOfAttackAndFuelWithTheDropTankCountedOnce) {
    GameObject* go = Make("Display", nullptr, false);
    auto* d = go->AddComponent<Display_MACH_G_AOA_FUEL>();
    d->m_vehicle = jet;
    go->SetActive(true);
    Step(static_cast<int>(0.15f / kFrame));
    EXPECT_EQ(panel->textMACH->text, "0.85");
    EXPECT_EQ(panel->textG->text, "3.2");  // halves to even
    EXPECT_EQ(panel->textAOA->text, "5.2");
    // 3000 of 4000 is 75 %. Adding the 1000 in the drop tank again would give 100 %.
    EXPECT_EQ(panel->textFuelPercent->text, "75.0 %");
    // The overlay receives the unrounded value, not the "3.2" shown on the panel.
    EXPECT_FLOAT_EQ(BlackOutRedOutController::gLoad, 3.25f);
    EXPECT_TRUE(panel->infoPanelG->activeSelf());
    EXPECT_TRUE(panel->infoPanelFuel->activeSelf());
    // At rest the angle of attack reads "0" whatever the probe says.
    for (double mach : {0.01, 0.0}) {
        core->m_atmosphere.M = mach;
        // A large angle, so a display that still used it could not produce "0" by rounding.
        core->α = 37.0;
        Step(static_cast<int>(0.15f / kFrame));
        EXPECT_EQ(panel->textAOA->text, "0") << mach;
    }
    // Ejected: the overlay is no longer fed; an explosion resets it.
    go->SendMessage("PilotEjected");
    core->n = 7.0;
    // Differs from both the new load of 7 and the reset value of 1, so the checks below can tell
    // feeding, resetting and leaving alone apart.
    BlackOutRedOutController::gLoad = 2.0f;
    Step();
    EXPECT_FLOAT_EQ(BlackOutRedOutController::gLoad, 2.0f);
    go->SendMessage("Explode");
    EXPECT_FLOAT_EQ(BlackOutRedOutController::gLoad, 1.0f);
}

TEST_F(FlightData, TheTargetCameraShowsTheClosestRadarTargetWhenTheRoomAllowsIt) {
    GameObject* touchGo = Make("Touch");
    auto* touch = touchGo->AddComponent<BasicTouchControlManager>();
    GameObject* screen = Make("FlirScreen");
    auto* image = screen->AddComponent<engine::RawImage>();
    touch->flirScreen = screen;
    // The session values are set before the camera object is activated, because it takes its radar
    // layer from them.
    MainGamePlay::playerTeamId = 1;
    MainGamePlay::team1_layer = 8192;
    MainGamePlay::team2_layer = 32768;
    MainGamePlay::enemy_cam = 1;
    GameObject* flirGo = Make("Flir", nullptr, false);
    auto* camera = flirGo->AddComponent<engine::Camera>();
    auto* radar = flirGo->AddComponent<SimRadar>();
    auto* flir = flirGo->AddComponent<FLIR_controller>();
    flirGo->SetActive(true);
    Step();
    // The player is on team 1, so the radar must look for team 2's layer; 32768 is bit 15.
    EXPECT_EQ(radar->targetLayer, 32768);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 50.0f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 11000.0f);
    // The test did not add this component, so the controller must have done it.
    EXPECT_NE(flirGo->GetComponent<DisableFogCamera>(), nullptr);
    EXPECT_EQ(flir->rawImage.get(), image);
    // With no target yet there is nothing to show, and the camera stays off.
    EXPECT_FALSE(camera->enabled());
    GameObject* bandit = Make("Bandit");
    bandit->transform()->SetPosition({1000, 200, 3000});
    // Set by hand, so the test does not depend on the radar finding the object.
    radar->closestTarget = bandit->transform();
    Step();
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(image->enabled());
    // The camera stands at the origin, so the target's position is also its direction. A dot
    // product above 0.9999 means the aim is within about 0.8 degrees.
    EXPECT_GT(Vector3::Dot(flirGo->transform()->forward(), Vector3(1000, 200, 3000).normalized()), 0.9999f);
    world.Destroy(bandit);  // shot down: the picture goes too
    Step(2);
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(image->enabled());
    // This fixture's TearDown restores just the g-load, so the session values changed here are
    // reset by the test itself.
    MainGamePlay::ResetSession();
}

}  // namespace
}  // namespace sortie
