/*
 * Builds a working radar screen on a test jet and checks what the pilot would see and control:
 * blips, range scale, cursor, target lock, mode pages, scan offset, track page and horizon. The
 * fixture wires the controllers to one shared radar, and the tests drive them by feeding contacts
 * to the display, setting the static right joystick or broadcasting the lock button. Step and Run
 * then let the components tick, while some tests call an update method directly to count exact
 * ticks. Results are read back from transforms, texts, materials and the radar's own fields. The
 * components must be wired before the first step, and the joystick is cleared before and after a
 * test because it is shared by all of them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/avionics/instruments/AvionicModule.h"
#include "game/avionics/radar/RadarAHI.h"
#include "game/avionics/radar/RadarBlipController.h"
#include "game/avionics/radar/RadarBlipDisplay.h"
#include "game/avionics/radar/RadarOFFSETController.h"
#include "game/avionics/radar/RadarRangeBarDisplay.h"
#include "game/avionics/radar/RadarRangeController.h"
#include "game/avionics/radar/RadarSTTMode.h"
#include "game/avionics/radar/RadarTDCController.h"
#include "game/avionics/radar/RadarTDCLockController.h"
#include "game/avionics/radar/RadarUIController.h"
#include "game/flightkit/Controller.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "tests/avionics/AvionicsFixture.h"

namespace sortie::avionicstest {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::test::VectorNear;
using ::testing::ElementsAre;
using Mode = GenericRadarController::RADAR_MODE;
using Cursor = GenericRadarController::CURSOR_MODE;

// The blip template and the lock ray share this layer. The ray's mask is 1 << 5 = 32, so a
// template on another layer would give blips the cursor cannot pick.
constexpr int kBlipLayer = 5;

// The radar screen of a jet: the blip screen with its template, the range control, the cursor, the lock button
// with its five pages, the scan offset, the track page and the range bar.
class RadarScopeTest : public AvionicsTest {
protected:
    RadarScopeTest() : jet(MakeJet("Viper", Vector3(0, 3000, 0))) {
        jet.root->tag = "Player";
        radarObject = jet.radar->gameObject();
        GameObject* screen = Make("Screen", radarObject);
        screen->transform()->SetLocalPosition(Vector3(0, 0, 1));
        scr = Make("Blips", screen);
        // Created inactive, so the template itself is not a visible blip. It hangs under the
        // screen rather than under scr, which keeps it out of what Blips() counts.
        blipTemplate = Make("Blip", screen, false);
        blipTemplate->SetLayer(kBlipLayer);
        auto* blipRenderer = blipTemplate->AddComponent<engine::MeshRenderer>();
        // The material is shared by the template, so a fading blip has to work on its own copy or
        // all later blips would start out dim.
        blipRenderer->sharedMaterials.push_back(std::make_shared<engine::Material>("blip"));
        // The collider is what the lock ray hits. At 0.0004 it is small against the screen, whose
        // cursor runs to 0.01 sideways, so the cursor has to sit almost on the blip.
        blipTemplate->AddComponent<engine::SphereCollider>()->radius = 0.0004f;
        blipTemplate->AddComponent<RadarBlipController>()->blipRender = blipRenderer;

        display = radarObject->AddComponent<RadarBlipDisplay>();
        display->radarController = jet.radar;
        display->transformSCR = scr->transform();
        display->enemy_blip = blipTemplate;

        page = Make("Page", radarObject)->AddComponent<RadarUIController>();
        page->radarController = jet.radar;
        readout = Make("Readout", radarObject)->AddComponent<engine::Text>();
        page->display_text1 = readout;

        range = radarObject->AddComponent<RadarRangeController>();
        range->radarController = jet.radar;
        range->radarBlipDisplay = display;
        range->radarUIController = page;
        // The scales are in the unit chosen below, not in metres. Index 0 with nm gives 10 * 1852
        // = 18520 m on the radar and the blip display.
        range->range_scale = {10, 20, 40, 80};
        range->range_unit = RadarRangeController::RangeUnit::nm;
        for (int i = 0; i < 4; ++i)
            labels.push_back(Make("Label", screen)->AddComponent<engine::Text>());
        // The order matters: the first text gets the highest number and the last one the lowest,
        // and Labels() reads them back in the same order.
        for (auto* l : labels)
            range->rangeTexts.emplace_back(l);

        GameObject* cursor = Make("TDC", screen);
        tdc = radarObject->AddComponent<RadarTDCController>();
        tdc->radarController = jet.radar;
        tdc->tTDC = cursor->transform();
        // The cursor's ray starts just in front of the blips and looks into the screen.
        GameObject* ray = Make("Ray", cursor);
        ray->transform()->SetLocalPosition(Vector3(0, 0, -0.002f));
        lock = radarObject->AddComponent<RadarTDCLockController>();
        lock->radarController = jet.radar;
        lock->tTDC_raycast = ray->transform();
        lock->raycast_LayerMask = 1 << kBlipLayer;
        // The order of these names fixes the indexes used below and in the tests: 0 main, 1 RWS, 2
        // STT, 3 BORE, 4 IRST.
        for (const char* name : {"Main", "RWS", "STT", "BORE", "IRST"})
            pages.push_back(Make(name, screen));
        lock->MAIN_Screen = pages[0];
        lock->RWS_screen = pages[1];
        lock->STT_screen = pages[2];
        lock->BORE_screen = pages[3];
        lock->IRST_screen = pages[4];

        offset = radarObject->AddComponent<RadarOFFSETController>();
        offset->radarController = jet.radar;
        offset->radarUIController = page;
        // One tick with everything wired, so that the components have started before a test
        // touches them.
        Step();
        AdvancedTouchControlController::airplane_joystick_R = engine::Vector2();
    }
    // The joystick is a static field and outlives the fixture, so a deflection left by one test
    // would steer the next one, or another suite in the same process.
    ~RadarScopeTest() override { AdvancedTouchControlController::airplane_joystick_R = engine::Vector2(); }

    // Builds a hit by hand, so a test can place a blip without a radar sweep. The range and
    // azimuth given here need not match where the target really stands.
    RadarContact Contact(GameObject* target, float r, float azimuth) const {
        return RadarContact{target->transform(), r, azimuth, false, 0};
    }
    // Blips already marked for destruction are still children of scr for a while, so they are left
    // out. Counting them would show a replaced blip twice.
    std::vector<GameObject*> Blips() const {
        std::vector<GameObject*> out;
        for (engine::Transform* c : scr->transform()->children())
            if (!c->gameObject()->destroyPending()) out.push_back(c->gameObject());
        return out;
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (auto* l : labels)
            out.push_back(l->text);
        return out;
    }
    // A scale of the test's own: the range control would put back its selected scale every tick.
    void FixScale(float metres) {
        // Disabling the control also stops the stick from changing the scale, so these tests
        // depend only on the value set here.
        range->SetEnabled(false);
        display->current_range_scale_m = metres;
    }
    void Stick(float x, float y) { AdvancedTouchControlController::airplane_joystick_R = engine::Vector2(x, y); }

    Jet jet;
    GameObject* radarObject = nullptr;
    GameObject* scr = nullptr;
    GameObject* blipTemplate = nullptr;
    RadarBlipDisplay* display = nullptr;
    RadarUIController* page = nullptr;
    engine::Text* readout = nullptr;
    RadarRangeController* range = nullptr;
    std::vector<engine::Text*> labels;
    RadarTDCController* tdc = nullptr;
    RadarTDCLockController* lock = nullptr;
    std::vector<GameObject*> pages;
    RadarOFFSETController* offset = nullptr;
};

TEST_F(RadarScopeTest, ABlipSitsAtItsBearingAndRangeAndFades) {
    GameObject* bandit = MakeTarget("Bandit", Vector3(0, 3000, 20000));
    FixScale(40000.0f);
    // The expected height is 0.02875 * 20000 / 40000 = 0.014375, half of the full screen height,
    // since the contact is at half the scale. The azimuth of 30 puts it 0.005 to the side.
    display->RadarHitUpdate(Contact(bandit, 20000.0f, 30.0f));
    Step();
    const auto blips = Blips();
    ASSERT_EQ(blips.size(), 1u);
    GameObject* blip = blips[0];
    // Right of the nose is left on the screen's axis.
    EXPECT_TRUE(VectorNear(blip->transform()->localPosition(), Vector3(-0.005f, 0.014375f, 0), 1e-6f));
    // The name carries the target's instance id. The replacement test below uses it to tell one
    // target's blip from another's.
    EXPECT_EQ(blip->name, "Blip_" + std::to_string(bandit->GetInstanceID()));
    auto* controller = blip->GetComponent<RadarBlipController>();
    EXPECT_EQ(controller->radarContactInfo.radarTarget.get(), bandit->transform());
    engine::Material* m = blip->GetComponent<engine::MeshRenderer>()->material();
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    // The template must still be fully opaque after the blip has its own material.
    EXPECT_EQ(blipTemplate->GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetColor("_Color").a, 1.0f);

    // The fade lasts 6 s, so half of it leaves an alpha of 0.5. The base colour loses only its
    // alpha and keeps its green, whereas the emission loses both, because a glowing colour would
    // otherwise stay bright.
    Run(3.0f);
    EXPECT_NEAR(m->GetColor("_Color").a, 0.5f, 0.01f);
    EXPECT_NEAR(m->GetColor("_Color").g, 1.0f, 1e-6f);
    EXPECT_NEAR(m->GetColor("_EmissionColor").g, 0.5f, 0.01f);
    EXPECT_NEAR(m->GetColor("_EmissionColor").a, 0.5f, 0.01f);
    // Now 6.5 s after the hit: the fade has ended at zero, but the object lives until about 7 s.
    // The next 0.6 s passes that point.
    Run(3.5f);
    EXPECT_FLOAT_EQ(m->GetColor("_Color").a, 0.0f);
    ASSERT_EQ(Blips().size(), 1u);  // dark, and gone a second later
    Run(0.6f);
    EXPECT_TRUE(Blips().empty());
}

TEST_F(RadarScopeTest, ANewHitOfTheSameTargetReplacesItsBlip) {
    GameObject* bandit = MakeTarget("Bandit", Vector3(0, 3000, 20000));
    GameObject* other = MakeTarget("Other", Vector3(0, 3000, 25000));
    FixScale(40000.0f);
    display->RadarHitUpdate(Contact(bandit, 20000.0f, 0.0f));
    display->RadarHitUpdate(Contact(other, 25000.0f, 0.0f));
    Step();
    // Four seconds is well into the fade but short of the blip's end, so both old blips still
    // exist when the new hit comes in.
    Run(4.0f);
    display->RadarHitUpdate(Contact(bandit, 19000.0f, 2.0f));
    Step(2);
    const auto blips = Blips();
    ASSERT_EQ(blips.size(), 2u);
    const std::string name = "Blip_" + std::to_string(bandit->GetInstanceID());
    // The order of the children is not assumed: a renewed blip may come before or after the other
    // one, so it is found by name.
    GameObject* renewed = blips[0]->name == name ? blips[0] : blips[1];
    ASSERT_EQ(renewed->name, name);
    // The blip has to stand at the new range, 0.02875 * 19000 / 40000 = 0.01365625, not at the old
    // 0.014375.
    EXPECT_NEAR(renewed->transform()->localPosition().y, 0.02875f * 19000.0f / 40000.0f, 1e-6f);
    EXPECT_NEAR(renewed->GetComponent<RadarBlipController>()->fadeTimer, 6.0f, 0.05f);  // the fade starts again
}

TEST_F(RadarScopeTest, WhatTheScreenDoesNotDraw) {
    GameObject* bandit = MakeTarget("Bandit", Vector3(0, 3000, 20000));
    FixScale(40000.0f);
    display->RadarHitUpdate(Contact(bandit, 40000.0f, 0.0f));  // exactly at the scale
    // A contact at 1 m is too close to draw. Together with the other two this pins both ends: the
    // range must lie above 1 m and strictly below the scale.
    display->RadarHitUpdate(Contact(bandit, 1.0f, 0.0f));
    display->RadarHitUpdate(Contact(bandit, 41000.0f, 0.0f));
    Step();
    EXPECT_TRUE(Blips().empty());
}

// A full screen drops new hits until old blips have gone.
TEST_F(RadarScopeTest, MoreThanFiftyObjectsOnTheScreenDropNewHits) {
    FixScale(40000.0f);
    std::vector<GameObject*> targets;
    // Two more than the 51 that fit, so that the drop is seen on more than one hit. Distinct
    // targets are needed, as hits on a single one would replace its blip instead of adding to the
    // screen.
    for (int i = 0; i < 53; ++i)
        targets.push_back(Make("T" + std::to_string(i)));
    for (GameObject* t : targets)
        display->RadarHitUpdate(Contact(t, 10000.0f, 0.0f));
    Step();
    EXPECT_EQ(Blips().size(), 51u);  // the 51st still found 50
    // Longer than the roughly 7 s a blip lives, so the whole screen clears.
    Run(7.2f);
    EXPECT_TRUE(Blips().empty());
    // This target was among those dropped above. It is drawn now, which shows that a dropped hit
    // leaves nothing behind that blocks a later one.
    display->RadarHitUpdate(Contact(targets[52], 10000.0f, 0.0f));
    Step();
    EXPECT_EQ(Blips().size(), 1u);
}

TEST_F(RadarScopeTest, RangeLabelsCountDownFromTheTop) {
    // The step is scale / divider, here 40 / 2 = 20, and the texts show 4, 3, 2 and 1 times that
    // step. The selected scale of 40 therefore stands at the middle of the screen's labels.
    RadarRangeController::RangeTextCalc(range->rangeTexts, 40.0f, 2.0f);
    EXPECT_THAT(Labels(), ElementsAre("80", "60", "40", "20"));
    // With a step of 2.5 the values are 10, 7.5, 5 and 2.5.
    RadarRangeController::RangeTextCalc(range->rangeTexts, 5.0f, 2.0f);
    EXPECT_THAT(Labels(), ElementsAre("10", "8", "5", "2"));  // 7.5 and 2.5 round to even
}

TEST_F(RadarScopeTest, TheStickStepsTheRangeOnceEachPush) {
    jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);  // the range control answers with its scale
    EXPECT_FLOAT_EQ(jet.radar->radar_range, 10.0f * 1852.0f);
    EXPECT_EQ(readout->text, "10 nm");
    ASSERT_EQ(jet.radar->current_cursor_mode, Cursor::RANGE);
    Stick(0, 1);
    // Held for a whole second, yet the index rises by only one: a push counts once, however many
    // ticks it lasts.
    Run(1.0f);
    EXPECT_EQ(range->current_range_index, 1);
    // The control arms again only near the centre. Easing off to 0.3 and pushing again must not
    // count as a second push.
    Stick(0, 0.3f);  // not back at the centre yet
    Run(0.5f);
    Stick(0, 1);
    Run(0.5f);
    EXPECT_EQ(range->current_range_index, 1);
    Stick(0, 0);
    Run(0.3f);
    Stick(0, 1);
    Run(0.3f);
    EXPECT_EQ(range->current_range_index, 2);
    // The new scale has to reach both the radar and the blip display. If they differed, the radar
    // would search to one range while blips were drawn to another.
    EXPECT_FLOAT_EQ(jet.radar->radar_range, 40.0f * 1852.0f);
    EXPECT_FLOAT_EQ(display->current_range_scale_m, 40.0f * 1852.0f);
    EXPECT_EQ(readout->text, "40 nm");
    EXPECT_THAT(Labels(), ElementsAre("80", "60", "40", "20"));
    // Three pushes from index 2 would reach 5. The index stops at 3, the last entry of
    // range_scale, instead of wrapping or running past the end.
    for (int i = 0; i < 3; ++i) {
        Stick(0, 0);
        Run(0.2f);
        Stick(0, 1);
        Run(0.2f);
    }
    EXPECT_EQ(range->current_range_index, 3);  // the last scale
    Stick(0, 0);
    Run(0.2f);
    Stick(0, -1);
    Run(0.2f);
    EXPECT_EQ(range->current_range_index, 2);

    // Another cursor mode leaves the range alone (the first cycle keeps RANGE).
    jet.radar->cycle_cursor_mode();
    jet.radar->cycle_cursor_mode();
    ASSERT_EQ(jet.radar->current_cursor_mode, Cursor::OFFSET);
    Stick(0, 0);
    Run(0.2f);
    Stick(0, -1);
    Run(0.2f);
    EXPECT_EQ(range->current_range_index, 2);
}

TEST_F(RadarScopeTest, EachTickShowsTheScaleInTheReadoutAndTheLabels) {
    jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
    ASSERT_EQ(jet.radar->current_cursor_mode, Cursor::RANGE);
    // A centred stick keeps the index at 0, so only the changes in the table can alter what is
    // shown.
    Stick(0, 0);
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* readout;
        std::vector<std::string> labels;
    };
    // The cases run in order on the same controls and their changes add up: km stays set for the
    // later rows, and the divider of 1 is what makes a scale of 12 read 48, 36, 24 and 12. In the
    // last row three texts remain, so the top one becomes 3 * 12 = 36, while the removed fourth
    // text just keeps its old 12.
    const Case cases[] = {
        {"nothing changes", [] {}, "10 nm", {"20", "15", "10", "5"}},
        {"someone else writes the readout", [&] { readout->text = "?"; }, "10 nm", {"20", "15", "10", "5"}},
        {"someone else writes a label", [&] { labels[2]->text = ""; }, "10 nm", {"20", "15", "10", "5"}},
        {"the unit changes",
         [&] { range->range_unit = RadarRangeController::RangeUnit::km; },
         "10 km",
         {"20", "15", "10", "5"}},
        {"the divider changes", [&] { range->rangeText_divide = 1.0f; }, "10 km", {"40", "30", "20", "10"}},
        {"the scale changes", [&] { range->range_scale[0] = 12.0f; }, "12 km", {"48", "36", "24", "12"}},
        {"a label goes", [&] { range->rangeTexts.pop_back(); }, "12 km", {"36", "24", "12", "12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Run(0.2f);
        EXPECT_EQ(readout->text, c.readout);
        EXPECT_EQ(Labels(), c.labels);
    }
}

TEST_F(RadarScopeTest, TheRangeBarPicksItsScaleOneStepATick) {
    // Created inactive so that the scales and markers are in place before the bar starts. On
    // activation it takes the last scale, 40 km.
    GameObject* bar = Make("Bar", radarObject, false);
    auto* rangeBar = bar->AddComponent<RadarRangeBarDisplay>();
    rangeBar->range_scale = {5, 10, 20, 40};
    GameObject* marker = Make("Marker", bar);
    marker->transform()->SetLocalPosition(Vector3(0.002f, 0, 0.001f));
    rangeBar->tRange = marker->transform();
    rangeBar->tMaxRange = Make("Max", bar)->transform();
    rangeBar->tMinRange = Make("Min", bar)->transform();
    // Drives the choice of scale. From 40 km the bar steps down to 20 km and stays there, because
    // a range of exactly 10 km does not fit the 10 km scale.
    rangeBar->current_range_m = 10000.0f;
    rangeBar->current_range_max_m = 30000.0f;
    rangeBar->current_range_min_m = 1000.0f;
    bar->SetActive(true);
    EXPECT_FLOAT_EQ(rangeBar->current_range_scale_m, 40000.0f);
    std::vector<float> scales;
    for (int i = 0; i < 4; ++i) {
        rangeBar->RangeBarUpdate();
        scales.push_back(rangeBar->current_range_scale_m);
    }
    EXPECT_THAT(scales, ElementsAre(20000.0f, 20000.0f, 20000.0f, 20000.0f));
    // The bar is 0.015 long, so 10 km on a 20 km scale stands at half of it. Only y moves; x and z
    // stay as they were placed.
    EXPECT_TRUE(VectorNear(marker->transform()->localPosition(), Vector3(0.002f, 0.015f * 0.5f, 0.001f), 1e-7f));
    // The maximum of 30 km lies beyond the 20 km scale and is held at the bar's end rather than
    // hidden. Both limit markers were made at the origin, so their x and z here come from the
    // range marker.
    EXPECT_TRUE(VectorNear(rangeBar->tMaxRange->localPosition(), Vector3(0.002f, 0.015f, 0.001f), 1e-7f));
    EXPECT_TRUE(VectorNear(rangeBar->tMinRange->localPosition(), Vector3(0.002f, 0.015f * 0.05f, 0.001f), 1e-7f));
    // A target beyond the scale hides its marker.
    rangeBar->current_range_m = 25000.0f;
    rangeBar->RangeBarUpdate();
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(RadarScopeTest, TheCursorMovesOnlyPastHalfAStick) {
    struct Case {
        float x, y;
        Vector3 after;  // five ticks from the centre
    };
    // A deflection of exactly 0.5 does not move the cursor. Above that the step is a fixed 0.0005
    // a tick, so 0.8 and 1 move it equally far, 0.0025 in five ticks. Stick right lowers x,
    // matching the blips' mirrored axis.
    for (const Case& c : {Case{0.5f, -0.5f, {0, 0, 0}}, Case{0.51f, 0, {-0.0025f, 0, 0}},
                          Case{-1, 0.8f, {0.0025f, 0.0025f, 0}}, Case{0, -1, {0, -0.0025f, 0}}}) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        tdc->tTDC->SetLocalPosition(Vector3::zero());
        Stick(c.x, c.y);
        // The update is called directly, so exactly five ticks count and no frame adds another.
        for (int i = 0; i < 5; ++i)
            tdc->CursorUpdate();
        EXPECT_TRUE(VectorNear(tdc->tTDC->localPosition(), c.after, 1e-7f));
    }
    // Held, it stops at the screen's edges.
    Stick(1, 1);
    // The edge is 0.01 away sideways and 0.0145 upwards, that is 20 and 29 ticks, and the position
    // must then stay put.
    Run(5.0f);
    EXPECT_TRUE(VectorNear(tdc->tTDC->localPosition(), Vector3(-0.01f, 0.0145f, 0), 1e-7f));
}

TEST_F(RadarScopeTest, LockTheBlipUnderTheCursorThenBreakIt) {
    // The echo comes from a part of the bandit; the track takes the whole aircraft.
    GameObject* bandit = Make("Bandit");
    bandit->transform()->SetPosition(Vector3(0, 3000, 20000));
    bandit->AddComponent<engine::Rigidbody>()->useGravity = false;
    GameObject* wing = Make("Wing", bandit);
    wing->SetLayer(kTeam2Layer);
    wing->AddComponent<engine::BoxCollider>()->material = "metal";
    // Set before the mode change, because the range control answers that change with its selected
    // scale.
    range->current_range_index = 1;  // 20 nm
    jet.radar->SetRadarMode(GenericRadarController::kCodeRWS);
    Run(2.5f);
    ASSERT_FALSE(Blips().empty());
    // With 20 nm = 37040 m the blip stands at about 0.0155, straight above the centre because the
    // bandit is dead ahead.
    const Vector3 blipAt(0, 0.02875f * 20000.0f / (20.0f * 1852.0f), 0);
    EXPECT_TRUE(VectorNear(Blips().back()->transform()->localPosition(), blipAt, 1e-5f));

    // Not under the cursor: nothing.
    tdc->tTDC->SetLocalPosition(blipAt + Vector3(0.003f, 0, 0));
    radarObject->BroadcastMessage("LockButtonTap");
    EXPECT_EQ(jet.radar->current_mode, Mode::RWS);
    // A press that finds no blip must not start the lockout, or the real press just below would be
    // ignored.
    EXPECT_FALSE(lock->lockLockButton);

    tdc->tTDC->SetLocalPosition(blipAt);
    Step();
    radarObject->BroadcastMessage("LockButtonTap");
    EXPECT_EQ(jet.radar->current_mode, Mode::STT);
    EXPECT_EQ(jet.radar->STT_target.get(), bandit->transform());
    // The mode held before the lock is remembered, and breaking the lock further down returns to
    // it.
    EXPECT_EQ(jet.radar->previous_mode, Mode::RWS);
    ASSERT_TRUE(lock->TDC_target);
    // The cursor's target is the blip on the screen, not the aircraft. The lock goes from that
    // blip's stored contact to the real target.
    EXPECT_TRUE(lock->TDC_target->GetComponent<RadarBlipController>() != nullptr);
    EXPECT_EQ(StatusText(), "TARGET TRACKING!");
    EXPECT_TRUE(pages[0]->activeSelf());
    EXPECT_TRUE(pages[2]->activeSelf());
    EXPECT_FALSE(pages[1]->activeSelf());

    // A second press within 2 s does nothing; after the lockout it breaks the lock.
    Run(1.0f);
    radarObject->BroadcastMessage("LockButtonTap");
    EXPECT_EQ(jet.radar->current_mode, Mode::STT);
    // Together with the second before it this makes 2.1 s, just past the 2 s lockout.
    Run(1.1f);
    radarObject->BroadcastMessage("LockButtonTap");
    EXPECT_EQ(jet.radar->current_mode, Mode::RWS);
    EXPECT_EQ(StatusText(), "BREAK LOCK!");
    EXPECT_TRUE(pages[1]->activeSelf());
    EXPECT_FALSE(pages[2]->activeSelf());
}

TEST_F(RadarScopeTest, ALockPressDoesNothingInTheAcquisitionModes) {
    for (int code : {GenericRadarController::kCodeBORE, GenericRadarController::kCodeGACQ}) {
        jet.radar->SetRadarMode(code);
        radarObject->BroadcastMessage("LockButtonTap");
        EXPECT_NE(jet.radar->current_mode, Mode::STT);
        // An ignored press leaves the button free, just like a press that misses.
        EXPECT_FALSE(lock->lockLockButton);
    }
}

TEST_F(RadarScopeTest, EachModeShowsItsPageOverTheMainOne) {
    struct Case {
        int code;
        std::vector<bool> shown;  // main, RWS, STT, BORE, IRST
    };
    // The cases follow one another on the same screen, so each mode also has to switch off the
    // pages of the one before. Codes 4 and 0 hide even the main page.
    for (const Case& c : {Case{1, {true, true, false, false, false}}, Case{2, {true, false, false, true, false}},
                          Case{4, {false, false, false, false, false}}, Case{0, {false, false, false, false, false}}}) {
        SCOPED_TRACE(c.code);
        jet.radar->SetRadarMode(c.code);
        std::vector<bool> shown;
        for (GameObject* p : pages)
            shown.push_back(p->activeSelf());
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(RadarScopeTest, OnlyAFullDeflectionMovesTheScanCentre) {
    // Two calls are needed, since the first one leaves the cursor mode at RANGE.
    jet.radar->cycle_cursor_mode();
    jet.radar->cycle_cursor_mode();
    ASSERT_EQ(jet.radar->current_cursor_mode, Cursor::OFFSET);
    Stick(0.99f, -0.99f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(jet.radar->azimuth_offset_angle, 0.0f);
    EXPECT_FLOAT_EQ(jet.radar->elevation_offset_angle, 0.0f);
    Stick(1, 1);
    Step();  // the page copies the stick every frame
    for (int i = 0; i < 5; ++i)
        offset->OffsetUpdate();
    // One degree a tick sideways but only a tenth of that in elevation. Stick up gives a negative
    // angle, the same sign as a nose-up pitch in this engine's rotations.
    EXPECT_FLOAT_EQ(jet.radar->azimuth_offset_angle, 5.0f);
    EXPECT_NEAR(jet.radar->elevation_offset_angle, -0.5f, 1e-5f);
    Stick(-1, 0);
    Step();
    // Going from 5 to -90 takes 95 ticks, so 200 are enough to show that the angle is held at the
    // limit.
    for (int i = 0; i < 200; ++i)
        offset->OffsetUpdate();
    EXPECT_FLOAT_EQ(jet.radar->azimuth_offset_angle, -90.0f);
}

TEST_F(RadarScopeTest, TheTrackPageSteersAndCuesTheLaunch) {
    GameObject* trackPage = Make("TrackPage", radarObject, false);
    auto* stt = trackPage->AddComponent<RadarSTTMode>();
    stt->radarController = jet.radar;
    GameObject* dot = Make("Dot", trackPage);
    GameObject* cue = Make("Cue", trackPage);
    stt->STT_steering_dot = dot;
    stt->launchAuthorizeSymbol = cue;
    auto* bar = Make("Bar", trackPage)->AddComponent<RadarRangeBarDisplay>();
    stt->radarRangeBarDisplay = bar;
    // Activated only after the dot, cue and bar are assigned, since the page uses them once it
    // runs.
    trackPage->SetActive(true);
    EXPECT_FALSE(cue->activeSelf());

    GameObject* bandit = MakeTarget("Bandit", Vector3(0, 3000, 10000));
    jet.radar->LockTarget(bandit->transform(), Mode::RWS);
    Run(0.3f);
    // Straight ahead: the dot in the middle, and exactly at the effective range the cue shows.
    EXPECT_TRUE(VectorNear(dot->transform()->localPosition(), Vector3::zero(), 1e-4f));
    // The range is written straight into the radar and the page updated by hand, so no beam tick
    // can measure it anew in between. The limit itself counts as in range; one metre more, tested
    // below, does not.
    jet.radar->STT_target_range = jet.radar->weapon_eff_range;
    stt->STTUpdate();
    EXPECT_TRUE(cue->activeSelf());
    EXPECT_FLOAT_EQ(bar->current_range_m, 10000.0f);
    EXPECT_FLOAT_EQ(bar->current_range_max_m, 30000.0f);
    EXPECT_FLOAT_EQ(bar->current_range_min_m, 1000.0f);
    jet.radar->STT_target_range = jet.radar->weapon_eff_range + 1.0f;
    stt->STTUpdate();
    EXPECT_FALSE(cue->activeSelf());

    // 10 degrees right and 5 up: the dot moves right and up by the page's factors.
    jet.radar->radarDiscTrueRotation = Quaternion::Euler(-5, 10, 0);
    stt->STTUpdate();
    EXPECT_TRUE(VectorNear(dot->transform()->localPosition(), Vector3(10 * 0.015f, 5 * 0.015f, 0), 1e-4f));
    trackPage->SetActive(false);
    EXPECT_FALSE(cue->activeSelf());
}

TEST_F(RadarScopeTest, TheRadarHorizonFollowsPitchAndRoll) {
    GameObject* module = Make("Avionics", jet.root);
    auto* vehicle = jet.root->AddComponent<Controller>();
    // The horizon sits below this module, which holds the vehicle whose attitude is to be shown.
    module->AddComponent<AvionicModule>()->m_vehicle = vehicle;
    GameObject* ahiObject = Make("AHI", module);
    auto* ahi = ahiObject->AddComponent<RadarAHI>();
    ahi->tPitchPivot = Make("Pitch", ahiObject)->transform();
    ahi->tBankPivot = Make("Bank", ahiObject)->transform();
    Step();
    jet.root->transform()->SetRotation(Quaternion::Euler(-10, 0, 30));  // nose 10 up, banked 30
    Step();
    // The pivot moves 0.001 per degree against the pitch, so 10 degrees up gives -0.01. The bank
    // is likewise turned the opposite way, 30 becoming -30.
    EXPECT_NEAR(ahi->pitchPos, -0.01f, 1e-5f);
    EXPECT_NEAR(ahi->tPitchPivot->localPosition().y, -0.01f, 1e-5f);
    EXPECT_NEAR(ahi->bankAngle, -30.0f, 1e-3f);
    EXPECT_TRUE(engine::test::SameRotation(ahi->tBankPivot->localRotation(), Quaternion::Euler(0, 0, -30)));
    jet.root->transform()->SetRotation(Quaternion::Euler(-40, 0, 0));
    Step();
    // Forty degrees would give -0.04 without the limit.
    EXPECT_FLOAT_EQ(ahi->pitchPos, -0.015f);  // held at the limit
    // With the attitude unchanged the horizon is not posed again, yet it still answers a new setting and puts
    // back a pivot someone else moved.
    jet.root->transform()->SetRotation(Quaternion::Euler(-5, 0, 0));
    Step();
    EXPECT_NEAR(ahi->tPitchPivot->localPosition().y, -0.005f, 1e-5f);
    // The attitude stays at 5 degrees, so only the factor changes the result: 5 * 0.002 = 0.01
    // downwards.
    ahi->pitch_factor = 0.002f;
    Step();
    EXPECT_NEAR(ahi->tPitchPivot->localPosition().y, -0.01f, 1e-5f);
    // Both pivots are disturbed while attitude and settings stay the same, so a check on those
    // alone would leave them wrong. The next step has to notice the moved pivots themselves.
    ahi->tPitchPivot->SetLocalPosition(Vector3::zero());
    ahi->tBankPivot->SetLocalRotation(Quaternion::Euler(0, 0, 50));
    Step();
    EXPECT_NEAR(ahi->tPitchPivot->localPosition().y, -0.01f, 1e-5f);
    EXPECT_TRUE(engine::test::SameRotation(ahi->tBankPivot->localRotation(), Quaternion::identity()));
}

}  // namespace
}  // namespace sortie::avionicstest
