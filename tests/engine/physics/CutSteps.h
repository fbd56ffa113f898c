#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {

// A cut of the step (PairCut) checked over a table of scenes as ExpectCutChangesNothing does, with the poses of
// every object compared to the bit after each step rather than at the end.
struct CutStepsOutcome {
    std::vector<std::string> events;        // "step: object.Hook(other)"
    std::vector<std::vector<float>> poses;  // per step, every object's position and rotation
    std::uint64_t leftOut = 0;
};

inline CutStepsOutcome RunCutSteps(const PairCutScene& c, const PairCut& cut, bool on, Journal& journal) {
    CutStepsOutcome out;
    PairCutOutcome run =
        RunPairCutScene(c, cut, on, journal, [&out](const PairScene& s) { out.poses.push_back(ScenePoses(s)); });
    out.events = std::move(run.events);
    out.leftOut = run.leftOut;
    return out;
}

inline void ExpectCutChangesNothingStepByStep(const std::vector<PairCutScene>& scenes, const PairCut& cut,
                                              Journal& journal) {
    for (const PairCutScene& c : scenes) {
        SCOPED_TRACE(c.name);
        const CutStepsOutcome on = RunCutSteps(c, cut, true, journal);
        const CutStepsOutcome off = RunCutSteps(c, cut, false, journal);
        EXPECT_EQ(on.events, off.events);
        ASSERT_EQ(on.poses.size(), off.poses.size());
        for (std::size_t i = 0; i < on.poses.size(); ++i)
            EXPECT_EQ(on.poses[i], off.poses[i]) << "step " << i;
        EXPECT_EQ(on.leftOut > 0, c.cuts) << on.leftOut << " " << cut.what;
        EXPECT_EQ(off.leftOut, 0u);
        ExpectSceneEvents(c, on.events);
    }
}

}  // namespace sortie::engine::test
