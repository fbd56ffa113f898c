// The overspeed buffet, flutter and surface damage of a player's aircraft whose indicated airspeed the test sets.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/ui/Widgets.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/flightmodel/SimAircraftOverSpeeding.h"
#include "game/foundation/GlobalInput.h"
#include "game/interaction/StatTextManager.h"
#include "game/weapons/AirfoilDamageController.h"
#include "tests/aircraft/flightmodel/FlightModelTestSupport.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using flightmodel_test::FlightModelMessageLog;

// Builds an inactive jet without a Rigidbody, so that a test can hang surfaces on it before Go()
// activates it and runs the first frame. From then on the tests drive it only by writing
// fwdIndicatedAirspeed, and they rely on that value surviving the steps. Results are read from the
// audio source on the root, the flutter inputs of the control component, the status line and the
// message logs on the surfaces.
class SimAircraftOverSpeedingTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GlobalInput::easyFlightModel = false;
        root = Make("Jet", nullptr, false);
        aircraft = root->AddComponent<SimAircraft>();
        aircraft->isHeli = true;
        aircraft->topSpeed_kmh = 360.0f;  // 100 m/s
        control = root->AddComponent<SimAircraftControl>();
        overspeed = root->AddComponent<SimAircraftOverSpeeding>();
        line = Make("Status")->AddComponent<StatTextManager>();
        line->textStatText = Make("StatusText")->AddComponent<engine::Text>();
        line->overSpeedRedText = Make("Red");
    }
    // The flag is static and would carry over into later tests.
    void TearDown() override { GlobalInput::easyFlightModel = false; }

    // A control surface with its damage component; the log notes what reaches it.
    FlightModelMessageLog* Surface(const std::string& name) {
        engine::GameObject* s = Make(name, root);
        s->AddComponent<AirfoilDamageController>();
        return s->AddComponent<FlightModelMessageLog>();
    }
    void Go() {
        root->SetActive(true);
        Step();
    }
    void At(float share) { aircraft->fwdIndicatedAirspeed = share * 100.0f; }
    engine::AudioSource* Buffet() const { return root->GetComponent<engine::AudioSource>(); }

    engine::GameObject* root = nullptr;
    SimAircraft* aircraft = nullptr;
    SimAircraftControl* control = nullptr;
    SimAircraftOverSpeeding* overspeed = nullptr;
    StatTextManager* line = nullptr;
};

TEST_F(SimAircraftOverSpeedingTest, TheBuffetAndFlutterRiseWithTheFifthPowerOfTheSpeed) {
    Go();
    ASSERT_NE(Buffet(), nullptr);
    EXPECT_TRUE(Buffet()->loop);
    EXPECT_EQ(Buffet()->rolloffMode, engine::AudioRolloffMode::Linear);
    // 360 km/h times the rounded factor 0.277778 is 100.00008 m/s, so the expectation repeats the
    // factor instead of stating 100.
    EXPECT_FLOAT_EQ(overspeed->vne_ms, 100.0f * 0.277778f * 3.6f);
    struct Case {
        float share, r;
    };
    // r is the fifth power of the share: 0.9 gives 0.59049 and 1.1 gives 1.61051.
    for (const Case& c : std::vector<Case>{{0.9f, 0.59f}, {1.0f, 1.0f}, {1.1f, 1.61f}}) {
        aircraft->fwdIndicatedAirspeed = c.share * overspeed->vne_ms;
        float widest = 0.0f;
        // The flutter varies from frame to frame and one sample may lie near zero, so the widest
        // of 200 is compared. At r = 1 the elevator has to pass 0.04 while the aileron stays
        // within 0.051.
        for (int i = 0; i < 200; ++i) {
            Step();
            widest = std::fmax(widest, std::fabs(control->inputEle_fluttering));
            EXPECT_LE(std::fabs(control->inputAil_fluttering), 0.05f * c.r + 1e-3f);
        }
        EXPECT_NEAR(Buffet()->volume, 0.25f * c.r, 0.01f) << c.share;
        EXPECT_NEAR(Buffet()->pitch, 2.0f * 0.25f * c.r, 0.02f) << c.share;
        EXPECT_GT(widest, 0.8f * 0.05f * c.r) << c.share;
    }
}

// At the limit nothing breaks; beyond 101 % each frame has a 1 in 74 chance of damaging one surface and breaking
// off another.
TEST_F(SimAircraftOverSpeedingTest, BeyondTheLimitSurfacesBreakOneFrameIn74) {
    std::vector<FlightModelMessageLog*> surfaces{Surface("AilL"), Surface("AilR"), Surface("Fin")};
    Go();
    ASSERT_EQ(overspeed->airfoilDamages.size(), 3u);
    const auto hits = [&] {
        int n = 0;
        for (auto* s : surfaces)
            n += s->Count("ForceDamageControlSurface(false)");
        return n;
    };
    // Exactly at the limit counts as within it: 2000 frames at 1 in 74 would otherwise give about
    // 27 hits.
    aircraft->fwdIndicatedAirspeed = overspeed->vne_ms;
    Step(2000);
    EXPECT_EQ(hits(), 0);
    aircraft->fwdIndicatedAirspeed = 1.02f * overspeed->vne_ms;
    // 7400 / 74 gives 100 expected events with a standard deviation of about 10, so the bounds of
    // 70 and 130 lie three deviations out.
    Step(7400);
    const int damaged = hits();
    int broken = 0;
    for (auto* s : surfaces)
        broken += s->Count("BreakAway(false)");
    RecordProperty("damage_events", std::to_string(damaged));
    EXPECT_GT(damaged, 70);  // about 100 expected
    EXPECT_LT(damaged, 130);
    // One event sends both messages, each to a surface, so the totals agree although the counts on
    // a single surface may differ.
    EXPECT_EQ(broken, damaged);
}

TEST_F(SimAircraftOverSpeedingTest, WithoutDamageComponentsItOnlyBuffetsAndFlutters) {
    Go();
    aircraft->fwdIndicatedAirspeed = 1.5f * overspeed->vne_ms;
    Step(500);
    // 1.5 to the fifth is 7.59 and a quarter of it 1.9: the volume is not capped at 1.
    EXPECT_GT(Buffet()->volume, 1.0f);
    EXPECT_NE(control->inputRud_fluttering, 0.0f);
    EXPECT_TRUE(overspeed->airfoilDamages.empty());
}

TEST_F(SimAircraftOverSpeedingTest, TheLimitTextShowsOncePerExcursionWithTheEasyFlightModel) {
    // Both passes use the same aircraft, so the second also needs the first to have left showText
    // set.
    for (bool easy : {false, true}) {
        GlobalInput::easyFlightModel = easy;
        if (!root->activeSelf()) Go();
        line->textStatText->text.clear();
        // The text is due at 95 %, before the limit at which surfaces begin to break.
        aircraft->fwdIndicatedAirspeed = 0.95f * overspeed->vne_ms;
        Step();
        EXPECT_EQ(line->textStatText->text, easy ? "Exceeding airframe limitation" : "") << easy;
        EXPECT_EQ(line->overSpeedRedText->activeSelf(), easy);
        line->textStatText->text.clear();
        Step(30);
        EXPECT_EQ(line->textStatText->text, "");  // once per excursion
        // Slowing down hides the red label and sets showText again, which arms the text for the
        // next excursion.
        aircraft->fwdIndicatedAirspeed = 0.5f * overspeed->vne_ms;
        Step();
        EXPECT_FALSE(line->overSpeedRedText->activeSelf());
        EXPECT_TRUE(overspeed->showText);
    }
}

TEST_F(SimAircraftOverSpeedingTest, AnAIAircraftHasNoOverspeedCheck) {
    Go();
    root->BroadcastMessage("SetAIAircraft");
    Step();
    // The component is removed, not just disabled, so it is looked up afresh and the fixture's
    // pointer is left alone.
    EXPECT_EQ(root->GetComponent<SimAircraftOverSpeeding>(), nullptr);
}

}  // namespace
}  // namespace sortie
