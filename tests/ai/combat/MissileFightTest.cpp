// One against one with the templates' stores: the duel of Duel.h, each fighter carrying its missiles (the F-16C
// four AIM-9M and two AIM-7M, the MiG-29A four R-73 and two R-27R) besides its gun. The record of every duel
// lists the launches and where each missile ended, so that a failure shows how the fight went; a kill is a
// missile's when a missile of the winner ended near the loser just before it went down.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "tests/ai/combat/Duel.h"

namespace sortie::test {
namespace {

using engine::Vector3;

constexpr float kNearMiss = 50.0f;    // m from the loser at the missile's end
constexpr float kBlastToDown = 2.0f;  // s from the missile's end to the loser going down

struct Record {
    DuelOutcome outcome;
    int launches = 0;
    bool byMissile = false;
    std::string log;  // a line a launch and a line a missile's end
};

struct Launch {
    engine::Ref<engine::GameObject> store;
    std::string who, what;
    engine::GameObject* target;
    Vector3 last;
    bool ended = false;
    float endedAt = 0.0f, missBy = 0.0f;
};

std::string Line(const char* format, float t, const std::string& who, const std::string& what, float value) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, t, who.c_str(), what.c_str(), value);
    return buf;
}

Record Fly(unsigned seed, float limit) {
    Record r;
    Duel duel(seed, Duel::Stores::Template);
    if (!duel.ready()) return r;
    struct Point {
        WeaponHanger* hanger;
        std::string who, what;
        engine::GameObject* target;
        engine::Ref<engine::GameObject> store;  // the store while it hangs here
    };
    std::vector<Point> points;
    for (engine::GameObject* a : {duel.blue(), duel.red()}) {
        const bool blue = a == duel.blue();
        for (WeaponDrop* s : a->GetComponentsInChildren<WeaponDrop>(true))
            for (const auto& hp : s->loads)
                if (auto* h = hp ? hp->GetComponent<WeaponHanger>() : nullptr)
                    points.push_back(
                        {h, blue ? "F-16C" : "MIG-29A", s->weaponDesc, blue ? duel.red() : duel.blue(), {}});
    }
    std::vector<Launch> flying;
    r.outcome = duel.Fight(limit, [&](float t) {
        for (Point& p : points) {
            if (p.hanger->loaded && p.hanger->transform()->childCount() > 0)
                p.store = p.hanger->transform()->GetChild(0)->gameObject();
            if (p.hanger->loaded || !p.store) continue;
            // Released: the hard point let its store go.
            ++r.launches;
            r.log += Line("  %6.1f s: %s launches %s at %.0f m\n", t, p.who, p.what,
                          Vector3::Distance(p.store->transform()->position(), p.target->transform()->position()));
            flying.push_back({p.store, p.who, p.what, p.target, p.store->transform()->position()});
            p.store = nullptr;
        }
        for (Launch& l : flying) {
            if (l.ended) continue;
            if (l.store) {
                l.last = l.store->transform()->position();
                continue;
            }
            l.ended = true;
            l.endedAt = t;
            l.missBy = Vector3::Distance(l.last, l.target->transform()->position());
            r.log += Line("  %6.1f s: %s's %s ends %.0f m from its target\n", t, l.who, l.what, l.missBy);
        }
    });
    for (const Launch& l : flying)
        if (l.ended && r.outcome.Kill() && l.who == r.outcome.creditedTo && l.missBy < kNearMiss &&
            l.endedAt <= r.outcome.downAt && r.outcome.downAt - l.endedAt < kBlastToDown)
            r.byMissile = true;
    return r;
}

TEST(MissileFightTest, SeedOneEndsWithinFourMinutesWithAKill) {
    const Record r = Fly(1, 240.0f);
    ASSERT_TRUE(r.outcome.downAt > 0.0f) << "neither fighter went down in 4 min\n" << r.log;
    EXPECT_TRUE(r.outcome.Kill()) << r.outcome.Text() << "\n" << r.log;
    EXPECT_GT(r.launches, 0) << r.outcome.Text();
}

TEST(MissileFightTest, ASeedRepeatsItsKillTime) {
    const Record a = Fly(1, 240.0f);
    const Record b = Fly(1, 240.0f);
    ASSERT_GT(a.outcome.downAt, 0.0f);
    EXPECT_EQ(a.outcome.downAt, b.outcome.downAt);
    EXPECT_EQ(a.outcome.down, b.outcome.down);
    EXPECT_EQ(a.log, b.log);
}

TEST(MissileFightTest, AtLeastEightOfTenSeedsEndWithAKillWithinSixMinutes) {
    std::string all;
    int kills = 0, missileKills = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const Record r = Fly(seed, 360.0f);
        if (r.outcome.Kill()) ++kills;
        if (r.byMissile) ++missileKills;
        all += "seed " + std::to_string(seed) + ": " + r.outcome.Text() + (r.byMissile ? ", a missile's" : "") + "\n" +
               r.log;
    }
    EXPECT_GE(kills, 8) << all;
}

}  // namespace
}  // namespace sortie::test
