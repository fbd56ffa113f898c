#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/avionics/hud/Projection_computer_hud.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/missiles/HeatSeekMissileHUD.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/weapons/missiles/MissileFixture.h"

namespace sortie::weaponstest {
namespace {

using Mode = HeatSeekMissileController::SeekerMode;
using RadarMode = GenericRadarController::RADAR_MODE;

// The player's fighter with a station of two AIM-9Ms, the touch panel, and the station's display on its sight,
// which the weapons manager shows when the station is selected.
class HeatSeekMissileHUDTest : public MissileTest {
protected:
    void SetUp() override {
        panel = Panel();
        fighter = MakeFighter({0, kAltitude, 0}, {0, 0, 250}, "AIM9M", 2);
        hud = Display(fighter.station, fighter.aircraft);
        hud->projectionComputer = Make("TargetBox")->AddComponent<Projection_computer_hud>();
    }
    void Select() { hud->gameObject()->SetActive(true); }
    HeatSeekMissileController* First() const { return Seeker(fighter.hardPoints[0]); }
    HeatSeekMissileController* Second() const { return Seeker(fighter.hardPoints[1]); }
    std::string Caption(int i) const { return panel->buttonJoyR_texts[static_cast<std::size_t>(i)]->text; }
    AdvancedTouchControlController* panel = nullptr;
    Fighter fighter;
    HeatSeekMissileHUD* hud = nullptr;
};

TEST_F(HeatSeekMissileHUDTest, SelectedItTakesTheRightStickButtonAndKeepsTheNextMissileSearching) {
    panel->buttonJoyR_texts[0]->text = "TDC";
    HeatSeekMissileHUD::updateDPAD_text = false;
    Select();
    EXPECT_EQ(panel->joystick_R_ButtonController.get(), hud->gameObject());
    EXPECT_TRUE(panel->airplane_joystick_R_Base->parentObject()->activeSelf()) << "the stick group is shown";
    EXPECT_FALSE(panel->airplane_joystick_R_Base->activeSelf()) << "its stick base is not";
    EXPECT_TRUE(panel->buttonsJoyR[0]->activeSelf());
    EXPECT_FALSE(panel->buttonsJoyR[1]->activeSelf());
    EXPECT_FALSE(panel->buttonsJoyR[2]->activeSelf());
    EXPECT_FALSE(panel->buttonJoyR_texts[3]->gameObject()->activeSelf());
    EXPECT_EQ(Caption(0), "");
    EXPECT_TRUE(HeatSeekMissileHUD::updateDPAD_text);
    EXPECT_TRUE(hud->HeatSeek_HUD_Element_group->activeSelf());
    EXPECT_FALSE(First()->isAct);
    Seconds(0.5f);
    EXPECT_TRUE(First()->isAct);
    EXPECT_FALSE(Second()->isAct) << "only the station's next missile searches";
    EXPECT_EQ(First()->tMissileAim.get(), hud->tMissileAim.get());
    EXPECT_FALSE(First()->enable_HMD);
    EXPECT_TRUE(hud->tHeatSeekerHUD->gameObject()->activeSelf());
    EXPECT_EQ(Caption(0), "SCAN");
    hud->gameObject()->SetActive(false);
    EXPECT_FALSE(First()->isAct) << "deselected, the seeker stops";
    EXPECT_FALSE(hud->HeatSeek_HUD_Element_group->activeSelf());
}

// The tone starts on the first update after the station is selected, locked or not; afterwards it changes only
// with the lock: the locked tone while locked, the searching tone otherwise.
TEST_F(HeatSeekMissileHUDTest, TheToneStartsOnTheFirstUpdateAndThenFollowsTheLock) {
    Select();
    Seconds(0.5f);
    EXPECT_TRUE(hud->heatseekAudio->isPlaying());
    EXPECT_EQ(hud->heatseekAudio->clip, hud->seeking_audio);
    EXPECT_TRUE(hud->heatseekAudio->loop);
    Seconds(0.5f);
    const float playedFor = hud->heatseekAudio->time();
    EXPECT_GT(playedFor, 0.4f) << "an unchanged state does not restart the tone";
    GameObject* drone = Jet("Drone", {0, kAltitude, 3000}, {0, 0, 250});
    Seconds(0.5f);
    EXPECT_TRUE(First()->isLocked);
    EXPECT_EQ(hud->heatseekAudio->clip, hud->locked_audio);
    EXPECT_EQ(hud->projectionComputer->tTarget.get(), First()->tTarget.get()) << "the target box on the lock";
    EXPECT_FALSE(hud->HeatSeek_HUD_Element_cage->activeSelf());
    EXPECT_FALSE(hud->HeatSeek_HUD_Element_uncage->activeSelf());
    world.DestroyImmediate(drone);
    Seconds(0.5f);
    EXPECT_FALSE(First()->isLocked);
    EXPECT_EQ(hud->heatseekAudio->clip, hud->seeking_audio);
    EXPECT_EQ(hud->projectionComputer->tTarget.get(), nullptr);
    // Selected again later, the tone starts anew.
    hud->gameObject()->SetActive(false);
    hud->heatseekAudio->Stop();
    Select();
    Seconds(0.5f);
    EXPECT_TRUE(hud->heatseekAudio->isPlaying());
}

TEST_F(HeatSeekMissileHUDTest, TheSymbolsShowTheCagedOrUncagedSeeker) {
    Select();
    struct Case {
        Mode mode;
        bool cage, uncage;
    };
    for (const Case& c : {Case{Mode::CAGE, true, false}, Case{Mode::SCAN, false, true},
                          Case{Mode::RDR_SLV, false, true}, Case{Mode::HMD, false, true}}) {
        First()->seekerMode = c.mode;
        Seconds(0.5f);
        EXPECT_EQ(hud->HeatSeek_HUD_Element_cage->activeSelf(), c.cage) << HeatSeekMissileController::ModeName(c.mode);
        EXPECT_EQ(hud->HeatSeek_HUD_Element_uncage->activeSelf(), c.uncage)
            << HeatSeekMissileController::ModeName(c.mode);
    }
}

// Every press steps the seeker mode of every load of the station together; the caption names the new mode.
TEST_F(HeatSeekMissileHUDTest, TheButtonStepsEveryMissileOfTheStationAndNamesTheMode) {
    Select();
    Seconds(0.5f);
    for (const char* expected : {"CAGE", "RDR_SLV", "SCAN", "CAGE"}) {
        panel->buttonJoyR_Tap(0);
        EXPECT_EQ(Caption(0), expected);
        EXPECT_STREQ(HeatSeekMissileController::ModeName(First()->seekerMode), expected);
        EXPECT_EQ(Second()->seekerMode, First()->seekerMode);
        EXPECT_EQ(hud->prevMissileMode, First()->seekerMode);
    }
    // With the radar page open the caption belongs to the page.
    HeatSeekMissileHUD::updateDPAD_text = false;
    panel->buttonJoyR_texts[0]->text = "RWS";
    Seconds(0.5f);
    EXPECT_EQ(Caption(0), "RWS");
}

// Slaving the seeker to the radar holds the radar on its boresight unless it is there already, and leaving puts back
// the set-mode code remembered on entering (OFF when there was none); the display cues the seeker with the radar's
// antenna and shows the missile's ranges on the radar.
TEST_F(HeatSeekMissileHUDTest, RadarSlaveHoldsTheRadarOnItsBoresightAndLeavingRestoresItsMode) {
    struct Case {
        int cycles;  // presses of the radar's mode button first
        RadarMode before, entered, left;
    };
    for (const Case& c : {Case{1, RadarMode::RWS, RadarMode::BORE, RadarMode::RWS},
                          Case{2, RadarMode::BORE, RadarMode::BORE, RadarMode::OFF}}) {
        GenericRadarController* radar = Radar(fighter.aircraft);
        hud->radarController = radar;
        hud->savedRadarMode = 0;
        Select();
        Seconds(0.5f);
        for (int i = 0; i < c.cycles; ++i)
            radar->cycle_radar_mode();
        ASSERT_EQ(radar->current_mode, c.before);
        EXPECT_EQ(First()->tRadar.get(), radar->tRadarDisc.get());
        EXPECT_FLOAT_EQ(radar->weapon_max_range, 18000.0f);
        EXPECT_FLOAT_EQ(radar->weapon_eff_range, 18000.0f);
        EXPECT_FLOAT_EQ(radar->weapon_min_range, 300.0f);
        panel->buttonJoyR_Tap(0);  // CAGE
        EXPECT_EQ(radar->current_mode, c.before);
        panel->buttonJoyR_Tap(0);  // RDR_SLV
        EXPECT_EQ(First()->seekerMode, Mode::RDR_SLV);
        EXPECT_EQ(radar->current_mode, c.entered) << c.cycles;
        Seconds(0.2f);
        panel->buttonJoyR_Tap(0);  // SCAN
        EXPECT_EQ(radar->current_mode, c.left) << c.cycles;
        hud->gameObject()->SetActive(false);
        world.DestroyImmediate(radar->gameObject());
    }
}

TEST_F(HeatSeekMissileHUDTest, WithAHelmetSightTheMissileIsCuedByItAndTheCycleHasFourModes) {
    MainUICanvasController::_isVR = false;
    GameObject* helmet = Make("HelmetCue", fighter.aircraft);
    helmet->transform()->SetLocalPosition({0.3f, 1, 2});
    hud->HMD_transform = helmet->transform();
    Select();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(helmet->transform()->localPosition().x, 0.0f) << "centred outside VR";
    EXPECT_TRUE(First()->enable_HMD);
    EXPECT_EQ(First()->tHMD.get(), helmet->transform());
    for (const char* expected : {"CAGE", "RDR_SLV", "HMD", "SCAN"}) {
        panel->buttonJoyR_Tap(0);
        EXPECT_EQ(Caption(0), expected);
    }
    hud->gameObject()->SetActive(false);
    EXPECT_FALSE(helmet->activeSelf());
}

TEST_F(HeatSeekMissileHUDTest, AStationWithoutAMissileOnItsNextLoadSilencesTheTone) {
    Select();
    Seconds(0.5f);
    ASSERT_TRUE(hud->heatseekAudio->isPlaying());
    for (WeaponHanger* hp : fighter.hardPoints)
        hp->EmptyWeaponHanger();
    Seconds(0.5f);
    EXPECT_FALSE(hud->heatseekAudio->isPlaying());
    EXPECT_FALSE(hud->tHeatSeekerHUD->gameObject()->activeSelf());
}

// The weapons manager shows the selected station's sight on every copy and AI aircraft too; their displays leave
// the local panel and radar alone and wake no seeker.
TEST_F(HeatSeekMissileHUDTest, ACopysOrAnAIAircraftsDisplayNeverTakesTheLocalPanel) {
    struct Case {
        const char* what;
    };
    for (const Case& c : {Case{"remote"}, Case{"ai"}, Case{"untagged"}}) {
        Fighter other = MakeFighter({0, kAltitude, 500}, {0, 0, 250});
        if (std::string(c.what) == "remote") other.aircraft->BroadcastMessage("SetRemoteMode");
        if (std::string(c.what) == "ai") other.aircraft->AddComponent<UnitMasterSettings>()->isAI = true;
        if (std::string(c.what) == "untagged") other.aircraft->tag = "Aircraft";
        panel->joystick_R_ButtonController.reset();
        HeatSeekMissileHUD* copy = Display(other.station, other.aircraft);
        copy->gameObject()->SetActive(true);
        Seconds(1.0f);
        EXPECT_EQ(panel->joystick_R_ButtonController.get(), nullptr) << c.what;
        EXPECT_FALSE(Seeker(other.hardPoints[0])->isAct) << c.what;
        EXPECT_FALSE(copy->heatseekAudio->isPlaying()) << c.what;
        copy->gameObject()->SendMessage("ButtonJoyR_Tap", 0);
        EXPECT_EQ(Seeker(other.hardPoints[0])->seekerMode, Mode::SCAN) << c.what;
        world.DestroyImmediate(other.aircraft);
    }
}

}  // namespace
}  // namespace sortie::weaponstest
