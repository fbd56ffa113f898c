// `sortie run --training Dogfight --force side:item:quantity:skill`: the force lists the two panels would write,
// and every way a choice is refused before the run.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "apps/sortie/SessionOptions.h"
#include "game/frontend/ForceSelectPanelController.h"
#include "game/session/MainGamePlay.h"
#include "game/session/TrainingDogfightController.h"

namespace sortie {
namespace {

using P = ForceSelectPanelController;

// The lists and the session state that Apply writes are static and outlive a test, while plan and
// error are new for each one.
class SessionForceOption : public ::testing::Test {
protected:
    // Cleaning up in the destructor also covers a test that an ASSERT ended early, so the next one
    // starts with empty lists.
    ~SessionForceOption() override {
        MainGamePlay::ResetSession();
        P::forceSelectData.clear();
    }
    // Only the training and the forces are filled in; every other option keeps its default, which
    // a test may then override.
    static app::SessionOptions Dogfight(std::vector<std::string> forces) {
        app::SessionOptions o;
        o.training = "Dogfight";
        o.forces = std::move(forces);
        return o;
    }
    // Repeated calls within one test share plan and error, and meet the static state the call
    // before left.
    bool Apply(const app::SessionOptions& o) { return app::ApplySession(o, plan, error); }

    app::SessionPlan plan;
    std::string error;
};

TEST_F(SessionForceOption, ForcesFillThePanelsListsInTheirOrder) {
    // The sides are mixed on purpose: the lists must group by side, keep the given order within a
    // side, and match the side in any letter case. The third force, ENEMY, ends up as enemy[1].
    ASSERT_TRUE(Apply(Dogfight({"enemy:MIG29A:2:5", "friendly:F16C:1:2.5", "ENEMY:MIG23MLD:1:0"}))) << error;
    ASSERT_EQ(P::forceSelectData.size(), 2u);
    // at() throws on a missing panel, where operator[] would quietly add an empty list.
    const auto& friendly = P::forceSelectData.at("Force Select Panel FRIENDLY").items;
    const auto& enemy = P::forceSelectData.at("Force Select Panel ENEMY").items;
    ASSERT_EQ(friendly.size(), 1u);
    ASSERT_EQ(enemy.size(), 2u);
    struct Expect {
        const ForceSelectItem* item;
        PlayerUnitLib::Item code;
        const char* name;
        int quantity;
        float skill;
    };
    // The option is given the item's code, such as F16C, while the list carries both that code and
    // the display name F-16C.
    const Expect expected[] = {{&friendly[0], PlayerUnitLib::F16C, "F-16C", 1, 2.5f},
                               {&enemy[0], PlayerUnitLib::MIG29A, "MIG-29A", 2, 5.0f},
                               {&enemy[1], PlayerUnitLib::MIG23MLD, "MIG-23MLD", 1, 0.0f}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.item->itemCode, e.code);
        EXPECT_EQ(e.item->Name, e.name);
        EXPECT_EQ(e.item->quantity, e.quantity);
        EXPECT_FLOAT_EQ(e.item->skillLevel, e.skill);
        EXPECT_EQ(e.item->loadoutConfig, "");
    }
    // The summary adds up quantities, not lines: two enemy lines of 2 and 1 make 3.
    EXPECT_NE(plan.describe.find("forces: 1 friendly, 3 enemy"), std::string::npos) << plan.describe;
}

TEST_F(SessionForceOption, WithoutForcesTheDictionaryStaysEmptyAndTheDifficultyIsWritten) {
    P::forceSelectData[P::kEnemyPanel].items.resize(1);  // left from an earlier session
    app::SessionOptions o = Dogfight({});
    o.difficulty = 3;
    ASSERT_TRUE(Apply(o)) << error;
    EXPECT_TRUE(P::forceSelectData.empty());
    EXPECT_EQ(TrainingDogfightController::difficulty, 3);
    // Applying again without a difficulty must bring the static value back from 3 to its default
    // of 1, not keep the earlier choice.
    ASSERT_TRUE(Apply(Dogfight({})));
    EXPECT_EQ(TrainingDogfightController::difficulty, 1);
}

// Each refused choice: the reason, no list left behind.
struct Refused {
    // This becomes the suffix of the generated test's name, so it must be unique and hold no
    // spaces or dashes.
    const char* name;
    std::vector<std::string> forces;
    const char* training;
    // A fragment looked for anywhere in the error, so a row can quote just the part that matters
    // to it.
    const char* reason;
};
class SessionForceRefused : public SessionForceOption, public ::testing::WithParamInterface<Refused> {};

TEST_P(SessionForceRefused, IsRefusedWithItsReasonAndWritesNothing) {
    const Refused& r = GetParam();
    app::SessionOptions o = Dogfight(r.forces);
    // Replaces the Dogfight set by the helper, which lets the last two rows pair valid forces with
    // another training or none.
    o.training = r.training;
    EXPECT_FALSE(Apply(o));
    EXPECT_NE(error.find(r.reason), std::string::npos) << error;
    EXPECT_TRUE(P::forceSelectData.empty());
    // With the empty lists above, this shows that the refusal came before the session was written.
    EXPECT_TRUE(MainGamePlay::campaign_name.empty());
}

// A valid choice. Placed beside a bad one, it leaves that row a single thing to be refused for.
const std::string kFriend = "friendly:F16C:1:5";
// The 52 friendly lines overfill one panel; the enemy line keeps the rule of one unit on each side
// satisfied, so that rule cannot be the reason for refusal.
std::vector<std::string> TooMany() {
    std::vector<std::string> f(52, kFriend);
    f.push_back("enemy:MIG29A:1:5");
    return f;
}

// The limits are probed from just outside: 0 and 52 for a quantity of 1 to 51, -1 and 5.5 for a
// skill of 0 to 5. The nan row matters because NaN compares false with both limits, so a test for
// too low or too high alone would let it pass. 99999999999 does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Choices, SessionForceRefused,
    ::testing::Values(
        Refused{"TooFewParts", {"enemy:MIG29A:2", kFriend}, "Dogfight", "takes side:item:quantity:skill"},
        Refused{"TooManyParts", {"enemy:MIG29A:2:5:1", kFriend}, "Dogfight", "takes side:item:quantity:skill"},
        Refused{"Empty", {"", kFriend}, "Dogfight", "takes side:item:quantity:skill"},
        Refused{"BadSide", {"allied:MIG29A:2:5", kFriend}, "Dogfight", "side is friendly or enemy, not 'allied'"},
        Refused{"UnknownItem", {"enemy:MIG99:2:5", kFriend}, "Dogfight", "unknown item 'MIG99'"},
        Refused{"ItemByDisplayName", {"enemy:MIG-29A:2:5", kFriend}, "Dogfight", "unknown item 'MIG-29A'"},
        Refused{"QuantityZero", {"enemy:MIG29A:0:5", kFriend}, "Dogfight", "quantity is a whole number 1 to 51"},
        Refused{"QuantityNegative", {"enemy:MIG29A:-2:5", kFriend}, "Dogfight", "not '-2'"},
        Refused{"QuantityTooLarge", {"enemy:MIG29A:52:5", kFriend}, "Dogfight", "not '52'"},
        Refused{"QuantityNotWhole", {"enemy:MIG29A:1.5:5", kFriend}, "Dogfight", "not '1.5'"},
        Refused{"QuantityNotANumber", {"enemy:MIG29A:two:5", kFriend}, "Dogfight", "not 'two'"},
        Refused{"QuantityOverflows", {"enemy:MIG29A:99999999999:5", kFriend}, "Dogfight", "not '99999999999'"},
        Refused{"SkillTooHigh", {"enemy:MIG29A:1:5.5", kFriend}, "Dogfight", "skill is a number 0 to 5, not '5.5'"},
        Refused{"SkillNegative", {"enemy:MIG29A:1:-1", kFriend}, "Dogfight", "not '-1'"},
        Refused{"SkillNaN", {"enemy:MIG29A:1:nan", kFriend}, "Dogfight", "not 'nan'"},
        Refused{"SkillInfinite", {"enemy:MIG29A:1:inf", kFriend}, "Dogfight", "not 'inf'"},
        Refused{"SkillMissing", {"enemy:MIG29A:1:", kFriend}, "Dogfight", "not ''"},
        Refused{"OnlyEnemies", {"enemy:MIG29A:1:5"}, "Dogfight", "Add at least one Friendly and one Enemy unit!"},
        Refused{"OnlyFriendlies", {kFriend, kFriend}, "Dogfight", "Add at least one Friendly and one Enemy unit!"},
        Refused{"MoreLinesThanAPanelHolds", TooMany(), "Dogfight", "Too many!"},
        Refused{"AnotherTraining", {"enemy:MIG29A:1:5", kFriend}, "RunwayLanding", "goes with --training Dogfight"},
        Refused{"NoTraining", {"enemy:MIG29A:1:5", kFriend}, "", "goes with --training Dogfight"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionForceContent, AnItemWithoutAIContentIsNamed) {
    const std::set<std::string> content = {"F16C_AI_network", "MIG29A_AI_network"};
    // The lookup is handed in as a function, so this set stands in for the content library and no
    // content folder is needed.
    auto has = [&content](const std::string& name) { return content.count(name) > 0; };
    struct Case {
        std::vector<std::string> forces;
        bool ok;
        const char* reason;
    };
    // The name looked up is the item's code followed by _AI_network. The set holds it for F16C and
    // MIG29A alone, so the second row fails on its friendly item and the third on its enemy one.
    const Case cases[] = {
        {{"enemy:MIG29A:2:5", "friendly:F16C:1:5"}, true, ""},
        {{"enemy:MIG29A:2:5", "friendly:A10A:1:5"}, false, "A10A has no AI content (no 'A10A_AI_network')"},
        {{"enemy:AI_TANK_GROUP_T72_IRAQ:1:5", "friendly:F16C:1:5"}, false, "'AI_TANK_GROUP_T72_IRAQ_AI_network'"},
    };
    for (const Case& c : cases) {
        app::SessionOptions o;
        o.forces = c.forces;
        std::string error;
        EXPECT_EQ(app::CheckForceContent(o, has, error), c.ok) << c.forces[1];
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sortie
