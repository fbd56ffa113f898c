#pragma once

#include <cstdint>
#include <string>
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
    World w;
    LogCapture l(w);
    PhysicsWorld& p = PhysicsWorld::Of(w);
    p.*cut.on = on;
    PairScene s{w, {}};
    c.build(s);
    journal.Clear();
    for (int i = 0; i < c.steps; ++i) {
        if (c.beforeStep) c.beforeStep(s, i);
        w.Step(0.02f);  // the physics tests' step
        for (const std::string& t : journal.Texts())
            out.events.push_back(std::to_string(i) + ": " + t);
        journal.Clear();
        std::vector<float>& poses = out.poses.emplace_back();
        for (GameObject* go : s.objects) {
            const Vector3 at = go->transform()->position();
            const Quaternion q = go->transform()->rotation();
            poses.insert(poses.end(), {at.x, at.y, at.z, q.x, q.y, q.z, q.w});
        }
    }
    out.leftOut = (p.*cut.count)();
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
        for (const std::string& e : c.happens)
            EXPECT_TRUE(HasPairEvent(on.events, e)) << "no " << e;
        for (const std::string& e : c.never)
            EXPECT_FALSE(HasPairEvent(on.events, e)) << e;
    }
}

}  // namespace sortie::engine::test
