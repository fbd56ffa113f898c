/*
 * Exercises three cockpit text displays under simulated time: a status line that hides itself, a
 * narrator banner that plays queued lines, and a stall warning that follows a shared flag. Time
 * passes only through Step, so a case decides which timers have fired by the number and length of
 * its steps. The status line and the stall warning run on their own timers, while the narrator is
 * mostly ticked by direct calls. NaviText::isActive and TextStallController::show are static and
 * outlive a single case, so their fixtures set them both before and after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "game/interaction/NaviText.h"
#include "game/interaction/StatTextManager.h"
#include "game/interaction/TextStallController.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;

class StatusLine : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GameObject* go = Make("StatusLine");
        status = go->AddComponent<StatTextManager>();
        status->textStatText = go->AddComponent<engine::Text>();
        // Filled in before the first step, so that the first case can tell that starting the
        // component empties the line.
        status->textStatText->text = "from the content";
        Step();
    }
    bool Shown() const { return status->textStatText->enabled(); }
    const std::string& Text() const { return status->textStatText->text; }

    StatTextManager* status = nullptr;
};

TEST_F(StatusLine, StartsHiddenAndEmpty) {
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Text(), "");
}

TEST_F(StatusLine, ALineHidesFiveSecondsAfterTheLastWrite) {
    status->AddText("Gear DOWN");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "Gear DOWN");
    // 3.0 s pass here, so the second write moves the hide time from 5.0 s to 8.0 s after the first
    // one. The checks at 7.8 s and 8.2 s sit on either side of it.
    Step(30, 0.1f);
    status->AddText("Flaps UP");
    Step(48, 0.1f);  // 7.8 s after the first write
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "Flaps UP");
    Step(4, 0.1f);  // 8.2 s
    EXPECT_FALSE(Shown());
    // Hiding keeps the text; a new write shows the line again.
    EXPECT_EQ(Text(), "Flaps UP");
    status->AddText("APU Ready");
    EXPECT_TRUE(Shown());
    Step(51, 0.1f);
    EXPECT_FALSE(Shown());
    // Every write is logged as it is shown, so a headless run shows the line too.
    for (const char* line : {"status line: Gear DOWN", "status line: Flaps UP", "status line: APU Ready"})
        EXPECT_EQ(log.Count(engine::LogLevel::Info, line), 1) << line;
}

// Clear is called at 2.0 s and must not restart the timer. The line is still shown at 4.8 s and
// gone at 5.2 s; a restarted timer would have kept it until 7.0 s.
TEST_F(StatusLine, ClearEmptiesTheLineButKeepsItsHideTime) {
    status->AddText("Canopy OPEN");
    Step(20, 0.1f);
    status->Clear();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "");
    Step(28, 0.1f);
    EXPECT_TRUE(Shown());
    Step(4, 0.1f);
    EXPECT_FALSE(Shown());
}

TEST_F(StatusLine, AWriteWithoutATextElementDoesNothing) {
    auto* bare = Make("Bare")->AddComponent<StatTextManager>();
    Step();
    bare->AddText("Gear UP");
    bare->Clear();
    // Without a text element the write must not schedule the hide call either, since that call
    // would later run with nothing to hide.
    EXPECT_FALSE(bare->IsInvoking("DisableText"));
}

// The narrator's ticks are driven by hand here; one case below lets its timer run.
class Narrator : public engine::test::EngineTest {
protected:
    void SetUp() override {
        NaviText::isActive = true;
        // No step follows, so the narrator has not started and no timer tick can slip in between
        // the manual ones.
        navi = Make("Narrator")->AddComponent<NaviText>();
    }
    void TearDown() override { NaviText::isActive = true; }

    // What the banner shows after one tick: the line, or "-" for nothing.
    std::string Tick() {
        navi->SlowUpdate();
        return Now();
    }
    std::string Now() const { return navi->isDisplaying ? navi->textToDisplay : "-"; }
    std::vector<std::string> Ticks(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(Tick());
        return out;
    }

    NaviText* navi = nullptr;
};

TEST_F(Narrator, ALineStaysATickCountThatGrowsWithItsLength) {
    struct Case {
        std::string line;
        float delay;
        int endsOnTick;
    };
    const std::vector<Case> cases = {
        {"ABCD", 2.0f, 3},
        {"", 0.0f, 1},
        {"Reloaded & Repaired!", 10.0f, 11},
        {"X", 0.5f, 1},
        // Characters, not bytes: "Flaps 20°" is nine characters in ten bytes, "Überlast ↑" ten in thirteen.
        {"Flaps 20\xC2\xB0", 4.5f, 5},
        {"\xC3\x9C"
         "berlast \xE2\x86\x91",
         5.0f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        navi->showText(c.line);
        EXPECT_FLOAT_EQ(navi->delayTime, c.delay);
        int tick = 0;
        // The bound of 100 turns a line that never ends into a failed comparison instead of a
        // hang.
        while (navi->isDisplaying && tick < 100)
            navi->SlowUpdate(), ++tick;
        EXPECT_EQ(tick, c.endsOnTick);
        EXPECT_EQ(navi->counter, 0);
    }
}

TEST_F(Narrator, AQueuePlaysLineAfterLineAndIsDroppedAfterTheLast) {
    navi->showTexts({"AAAA", "BB", "C"});
    EXPECT_EQ(Now(), "-");
    // showTexts only stores the queue; the first tick starts "AAAA". Its delay is 2.0, so the
    // third tick after that ends it and starts "BB" in the same tick, with no blank between lines.
    // "C" has a delay of 0.5 and ends on the next tick, which finds no further line and resets the
    // queue.
    EXPECT_EQ(Ticks(7), (std::vector<std::string>{"AAAA", "AAAA", "AAAA", "BB", "BB", "C", "-"}));
    EXPECT_TRUE(navi->multi_texts.empty());
    EXPECT_EQ(navi->multi_text_counter, 0);
}

// showTexts replaces the lines but leaves multi_text_counter alone. The counter is 1 after "a" has
// started, so "x" at index 0 is skipped.
TEST_F(Narrator, ANewQueueContinuesAtTheOldIndex) {
    navi->showTexts({"a", "b", "c"});
    EXPECT_EQ(Tick(), "a");
    navi->showTexts({"x", "y", "z"});
    // "a" ends on this tick, which starts the new queue's second line.
    EXPECT_EQ(Tick(), "y");
    EXPECT_EQ(Tick(), "z");
}

TEST_F(Narrator, PausingDropsTheLineAndHoldsTheQueue) {
    navi->showTexts({"first line", "second"});
    EXPECT_EQ(Tick(), "first line");
    navi->GamePause();
    // The dropped line is not shown again after the pause: the index already points past it, so
    // resuming goes on with "second".
    EXPECT_EQ(Ticks(3), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(navi->multi_text_counter, 1);
    navi->GameResume();
    EXPECT_EQ(Tick(), "second");
}

// A line that is not displayed has no duration to wait for, so each tick takes one queue entry
// whatever its length. The third tick then finds the queue used up and drops it.
TEST_F(Narrator, AHiddenBannerDropsLinesButStillConsumesItsQueue) {
    NaviText::isActive = false;
    navi->showText("Kill: MiG-29");
    EXPECT_EQ(Now(), "-");
    navi->showTexts({"one", "two"});
    EXPECT_EQ(Ticks(2), (std::vector<std::string>{"-", "-"}));
    EXPECT_EQ(navi->multi_text_counter, 2);
    Tick();
    EXPECT_TRUE(navi->multi_texts.empty());
}

TEST_F(Narrator, PicturesFollowTheQueueWhenEnabled) {
    navi->showGUIs({"briefing_1", "briefing_2"});
    navi->showTexts({"one", "two"});
    Tick();
    EXPECT_EQ(navi->textureToDisplay, "briefing_1");
    // "one" has a delay of 1.5, so the second of these ticks ends it and brings up the next line
    // together with its picture.
    Ticks(2);
    EXPECT_EQ(Now(), "two");
    EXPECT_EQ(navi->textureToDisplay, "briefing_2");
    navi->disableTextures();
    EXPECT_EQ(navi->textureToDisplay, "");
}

TEST_F(Narrator, AMessageFromBelowIsNarratedOnTheTimerWithItsSound) {
    auto* voice = navi->gameObject()->AddComponent<engine::AudioSource>();
    // Keeps the source silent at start, so that isPlaying below can only come from the narrated
    // message.
    voice->playOnAwake = false;
    voice->clip = engine::AudioClip::Create("voice", 3.0f);
    GameObject* child = Make("Mission", navi->gameObject());
    NaviText::isActive = false;
    Step();
    // The narrator's start shows the banner again.
    EXPECT_TRUE(NaviText::isActive);
    child->SendMessageUpwards("showText", std::string("Reloaded & Repaired"));
    EXPECT_TRUE(navi->isDisplaying);
    EXPECT_TRUE(voice->isPlaying());
    // 19 characters: 9.5 ticks allowed, so the line ends on the 10th tick, 1.5 s later.
    Step(26, 0.05f);
    EXPECT_TRUE(navi->isDisplaying);
    // The earlier steps reach 1.3 s and these reach 1.8 s, on either side of the end at 1.5 s.
    Step(10, 0.05f);
    EXPECT_FALSE(navi->isDisplaying);
}

class StallText : public engine::test::EngineTest {
protected:
    void SetUp() override {
        TextStallController::show = false;
        warning = Make("StallWarning");
        stall = Make("Cockpit")->AddComponent<TextStallController>();
        stall->GO_textStall = warning;
    }
    void TearDown() override { TextStallController::show = false; }

    GameObject* warning = nullptr;
    TextStallController* stall = nullptr;
};

// The flag is polled, so a change shows only at the next check. The check at 0.5 s falls between
// the steps that end at 0.4 s and 0.6 s, and the one at 1.0 s before the step that ends at 1.1 s.
TEST_F(StallText, TheWarningFollowsTheSharedFlagEveryHalfSecond) {
    TextStallController::show = true;
    Step(4, 0.1f);
    EXPECT_TRUE(warning->activeSelf());  // not yet checked
    TextStallController::show = false;
    Step(2, 0.1f);
    EXPECT_FALSE(warning->activeSelf());
    TextStallController::show = true;
    Step(5, 0.1f);
    EXPECT_TRUE(warning->activeSelf());
    // A disabled controller stops checking.
    stall->SetEnabled(false);
    TextStallController::show = false;
    // 2 s would cover four checks, so the warning would be hidden by now if the timer still acted
    // on the flag.
    Step(20, 0.1f);
    EXPECT_TRUE(warning->activeSelf());
}

}  // namespace
}  // namespace sortie
