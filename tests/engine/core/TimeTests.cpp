/*
 * Checks how a frame's length becomes frame time and fixed steps under the step size, the frame
 * cap and the time scale. A component samples the static clock in both FixedUpdate and Update, and
 * the tests step the world by chosen lengths and compare the samples. The number of samples also
 * serves as the count of steps run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::EngineTest;
using FrameClock = EngineTest;

// Records the clock as each phase sees it.
class Clock : public Component {
public:
    // Values are copied during the callback, because the same Time calls answer differently in the
    // two phases.
    struct Reading {
        float deltaTime;
        float time;
        bool inFixedStep;
    };
    void FixedUpdate() override { fixed.push_back({Time::deltaTime(), Time::time(), Time::inFixedTimeStep()}); }
    void Update() override { frames.push_back({Time::deltaTime(), Time::time(), Time::inFixedTimeStep()}); }

    std::vector<Reading> fixed;
    std::vector<Reading> frames;
};

struct AccumulatorCase {
    std::vector<float> frames;
    // Running totals, not steps per frame; needs one entry for each entry in frames.
    std::vector<int> fixedStepsAfterEach;  // worked out by hand for the default 0.02 s step
};

class FixedStepAccumulator : public EngineTest, public ::testing::WithParamInterface<AccumulatorCase> {};

TEST_P(FixedStepAccumulator, RunsAsManyFixedStepsAsTheFrameHasTime) {
    const AccumulatorCase& c = GetParam();
    Clock* clock = Make("Clock")->AddComponent<Clock>();
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        world.Step(c.frames[i]);
        EXPECT_EQ(static_cast<int>(clock->fixed.size()), c.fixedStepsAfterEach[i]) << "after frame " << i;
    }
    EXPECT_EQ(world.fixedStepCount(), static_cast<std::uint64_t>(c.fixedStepsAfterEach.back()));
}

// For three frames of 0.03 s: the first runs one step and leaves 0.01 s, the second has 0.04 s and
// runs two (total 3), the third runs one more (total 4).
INSTANTIATE_TEST_SUITE_P(Table, FixedStepAccumulator,
                         ::testing::Values(AccumulatorCase{{0.04f}, {2}}, AccumulatorCase{{0.01f, 0.01f}, {0, 1}},
                                           AccumulatorCase{{0.03f, 0.03f, 0.03f}, {1, 3, 4}},
                                           AccumulatorCase{{0.02f, 0.0f, 0.019f, 0.002f}, {1, 1, 1, 2}},
                                           // The frame cap (1/3 s) leaves 16 steps of a 2 s frame.
                                           AccumulatorCase{{2.0f}, {16}}));

TEST_F(FrameClock, DeltaTimeInsideFixedUpdateIsTheFixedDelta) {
    Clock* clock = Make("Clock")->AddComponent<Clock>();
    world.SetFixedDeltaTime(0.025f);
    // 0.06 s holds two steps of 0.025 s; the 0.01 s left over runs none.
    world.Step(0.06f);
    ASSERT_EQ(clock->fixed.size(), 2u);
    for (const Clock::Reading& r : clock->fixed) {
        EXPECT_FLOAT_EQ(r.deltaTime, 0.025f);
        EXPECT_TRUE(r.inFixedStep);
    }
    // Time inside a fixed step is the fixed-step clock.
    EXPECT_FLOAT_EQ(clock->fixed[0].time, 0.025f);
    EXPECT_FLOAT_EQ(clock->fixed[1].time, 0.05f);
    ASSERT_EQ(clock->frames.size(), 1u);
    EXPECT_FLOAT_EQ(clock->frames[0].deltaTime, 0.06f);
    EXPECT_FLOAT_EQ(clock->frames[0].time, 0.06f);
    EXPECT_FALSE(clock->frames[0].inFixedStep);
}

TEST_F(FrameClock, MaximumDeltaTimeCapsAHugeFrame) {
    Clock* clock = Make("Clock")->AddComponent<Clock>();
    world.SetMaximumDeltaTime(0.1f);
    world.Step(5.0f);
    ASSERT_EQ(clock->frames.size(), 1u);
    EXPECT_FLOAT_EQ(clock->frames[0].deltaTime, 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 5.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
    // The cap applies before fixed steps are counted: 0.1 s at the default 0.02 s gives 5, while
    // the unscaled clock keeps the full 5 s.
    EXPECT_EQ(clock->fixed.size(), 5u);
}

TEST_F(FrameClock, TimeScaleScalesTheFrameAndZeroStopsFixedSteps) {
    Clock* clock = Make("Clock")->AddComponent<Clock>();
    Time::SetTimeScale(0.5f);
    world.Step(0.08f);
    // 0.08 s at half speed is 0.04 s, enough for two fixed steps.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.04f);
    EXPECT_EQ(clock->fixed.size(), 2u);

    Time::SetTimeScale(0.0f);
    world.Step(0.08f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(clock->fixed.size(), 2u);
    // At scale zero Update still runs and frames still count; only scaled time and fixed steps
    // stand still.
    EXPECT_EQ(clock->frames.size(), 2u);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.16f);

    Time::SetTimeScale(-3.0f);  // refused: clamped to a stop
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace sortie::engine
