// The combat training's controller on an offline room: where it puts the battle, when and where the picked AI
// units appear, what each unit's network object carries, and that the menu's force lists are used up.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Register.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetworkView.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/frontend/ForceSelectPanelController.h"
#include "game/session/TrainingDogfightController.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using C = TrainingDogfightController;
using P = ForceSelectPanelController;

// What a unit's network object was when it first ran: time, name, pose, parent and creation data.
class TrainingArrival : public engine::Component {
public:
    struct Seen {
        double time;
        std::string name;
        int instance;
        Vector3 position;
        Quaternion rotation;
        bool hasParent;
        engine::NetValue::Array data;
    };
    static inline std::vector<Seen>* log = nullptr;
    void Start() override {
        const auto* view = GetComponent<engine::NetworkView>();
        if (log)
            log->push_back({world().time(), gameObject()->name, gameObject()->GetInstanceID(), transform()->position(),
                            transform()->rotation(), transform()->parent() != nullptr,
                            view ? view->instantiationData() : engine::NetValue::Array{}});
    }
};

}  // namespace
}  // namespace sortie

SORTIE_REGISTER(sortie::TrainingArrival) {}

namespace sortie {
namespace {

ForceSelectItem Item(PlayerUnitLib::Item code, int quantity, float skill, std::string loadout = "") {
    ForceSelectItem item;
    item.itemCode = code;
    item.Name = PlayerUnitLib::GetItemName(code);
    item.quantity = quantity;
    item.skillLevel = skill;
    item.loadoutConfig = std::move(loadout);
    return item;
}

class TrainingDogfightTest : public engine::test::EngineTest {
protected:
    static constexpr float kStep = 0.05f;  // s a frame

    TrainingDogfightTest() {
        P::forceSelectData.clear();
        TrainingArrival::log = &arrivals;
        client = &engine::NetClient::Install(world);
        client->SetPrefabSource([this](const std::string& name) -> GameObject* {
            requested.push_back(name);
            auto& p = prefabs[name];
            if (!p) {
                p = world.CreateAsset(name);
                p->AddComponent<engine::NetworkView>();
                p->AddComponent<TrainingArrival>();
            }
            return p.get();
        });
        client->SetOfflineMode(true);
        client->CreateRoom("Training");
        Step();
        sea = Make("SeaLevel");
        sea->tag = "SeaLevel";
        sea->transform()->SetPosition({0, -10, 0});
    }
    ~TrainingDogfightTest() override {
        TrainingArrival::log = nullptr;
        P::forceSelectData.clear();
    }

    // The mission's tree as the content has it: the controller on the root, the battle centre below it and the
    // two sides below the centre. Inactive until the test activates it.
    C* MakeTraining(const std::string& name = "Training_Dogfight") {
        GameObject* root = Make(name, nullptr, false);
        GameObject* centre = Make("BattleCenter", root);
        GameObject* s1 = Make("Side1", centre);
        s1->transform()->SetLocalPosition({-8000, 0, 1500});
        s1->transform()->SetLocalEulerAngles({0, 90, 0});
        GameObject* s2 = Make("Side2", centre);
        s2->transform()->SetLocalPosition({8000, 0, -1500});
        s2->transform()->SetLocalEulerAngles({0, 270, 0});
        auto* c = root->AddComponent<C>();
        c->tBattleCenter = centre->transform();
        c->side1 = s1->transform();
        c->side2 = s2->transform();
        c->max_x = c->max_z = 10000.0f;
        return c;
    }
    void Pick(const char* panel, std::vector<ForceSelectItem> items) { P::forceSelectData[panel].items = items; }
    void PickBoth() {
        Pick(P::kFriendlyPanel, {Item(PlayerUnitLib::F16C, 1, 5.0f)});
        Pick(P::kEnemyPanel, {Item(PlayerUnitLib::MIG29A, 1, 5.0f)});
    }
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kStep)), kStep); }

    std::vector<const TrainingArrival::Seen*> OfTeam(const std::string& team) const {
        std::vector<const TrainingArrival::Seen*> out;
        for (const auto& a : arrivals)
            if (!a.data.empty() && a.data[0].Get<std::string>() && *a.data[0].Get<std::string>() == team)
                out.push_back(&a);
        return out;
    }

    engine::NetClient* client = nullptr;
    GameObject* sea = nullptr;
    std::map<std::string, Ref<GameObject>> prefabs;
    std::vector<std::string> requested;
    std::vector<TrainingArrival::Seen> arrivals;
};

// Each entry's units come 3 s apart from the spawn step 10 s after the start; entries run side by side, and an
// entry of quantity 0 brings none.
struct Timing {
    const char* name;
    std::vector<int> friendlyQuantities;
    std::vector<double> friendlyTimes;  // s after the start, in order
};
class TrainingSpawnTiming : public TrainingDogfightTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(TrainingSpawnTiming, UnitsComeTenSecondsAfterTheStartThreeSecondsApartPerEntry) {
    const Timing& t = GetParam();
    std::vector<ForceSelectItem> friendly;
    for (int q : t.friendlyQuantities)
        friendly.push_back(Item(PlayerUnitLib::F16C, q, 5.0f));
    Pick(P::kFriendlyPanel, friendly);
    Pick(P::kEnemyPanel, {Item(PlayerUnitLib::MIG29A, 1, 5.0f)});
    C* c = MakeTraining();
    c->gameObject()->SetActive(true);
    const double start = world.time();
    Seconds(30.0f);
    const auto units = OfTeam(C::kFriendlyTeam);
    ASSERT_EQ(units.size(), t.friendlyTimes.size()) << log.Dump();
    for (std::size_t i = 0; i < units.size(); ++i)
        EXPECT_NEAR(units[i]->time - start, t.friendlyTimes[i], kStep + 1e-3) << "unit " << i;
    // The one enemy comes with the first friendlies.
    ASSERT_EQ(OfTeam(C::kEnemyTeam).size(), 1u);
    EXPECT_NEAR(OfTeam(C::kEnemyTeam)[0]->time - start, 10.0, kStep + 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Entries, TrainingSpawnTiming,
                         ::testing::Values(Timing{"OneOfOne", {1}, {10.0}},
                                           Timing{"ThreeOfOne", {3}, {10.0, 13.0, 16.0}},
                                           Timing{"TwoEntriesSideBySide", {2, 1}, {10.0, 10.0, 13.0}},
                                           Timing{"QuantityZeroBringsNone", {0, 2}, {10.0, 13.0}},
                                           Timing{"NegativeBringsNone", {-1}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrainingDogfightTest, EachUnitCarriesItsTeamSkillLoadoutSpotFuelSkinAndSide) {
    Pick(P::kFriendlyPanel, {Item(PlayerUnitLib::F16C, 1, 2.5f, R"({"stations":[1]})")});
    Pick(P::kEnemyPanel, {Item(PlayerUnitLib::MIG29A, 1, 5.0f)});
    C* c = MakeTraining();
    c->gameObject()->SetActive(true);
    Seconds(11.0f);
    ASSERT_EQ(arrivals.size(), 2u) << log.Dump();
    EXPECT_EQ(std::set<std::string>(requested.begin(), requested.end()),
              (std::set<std::string>{"F16C_AI_network", "MIG29A_AI_network"}));
    struct Expect {
        const char* team;
        float skill;
        const char* loadout;
        const engine::Transform* spot;
        int side;
    };
    const Expect expected[] = {{"Team A", 0.5f, R"({"stations":[1]})", c->side1.get(), 1},
                               {"Team B", 1.0f, "", c->side2.get(), 2}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.team);
        const auto units = OfTeam(e.team);
        ASSERT_EQ(units.size(), 1u);
        const auto& d = units[0]->data;
        ASSERT_EQ(d.size(), 8u);
        ASSERT_TRUE(d[1].Get<float>() && d[2].Get<std::string>() && d[3].Get<Vector3>() && d[4].Get<Quaternion>() &&
                    d[5].Get<float>() && d[6].Get<int>() && d[7].Get<int>());
        EXPECT_FLOAT_EQ(*d[1].Get<float>(), e.skill);
        EXPECT_EQ(*d[2].Get<std::string>(), e.loadout);
        EXPECT_TRUE(
            engine::test::VectorNear(*d[3].Get<Vector3>(), e.spot->position() - sea->transform()->position(), 0.01f));
        EXPECT_TRUE(engine::test::SameRotation(*d[4].Get<Quaternion>(), e.spot->rotation()));
        // Full fuel in the unit of the AI's fuel system (percent of its load).
        EXPECT_FLOAT_EQ(*d[5].Get<float>(), 100.0f);
        EXPECT_EQ(*d[6].Get<int>(), 0);
        EXPECT_EQ(*d[7].Get<int>(), e.side);
        // The object stands at its spot, facing the spot's way, at the scene's root, named with its instance.
        EXPECT_TRUE(engine::test::VectorNear(units[0]->position, e.spot->position(), 0.01f));
        EXPECT_TRUE(engine::test::SameRotation(units[0]->rotation, e.spot->rotation()));
        EXPECT_FALSE(units[0]->hasParent);
    }
    // An instance's own name, then its instance number.
    EXPECT_EQ(OfTeam("Team A")[0]->name, "F16C_AI_network(Clone)" + std::to_string(OfTeam("Team A")[0]->instance));
    EXPECT_EQ(OfTeam("Team B")[0]->name, "MIG29A_AI_network(Clone)" + std::to_string(OfTeam("Team B")[0]->instance));
}

// The slider's 0 to 5 becomes the skill factor; 0 stays 0 here (the AI brings it into its own range).
TEST(TrainingSkill, TheSlidersValueOverFiveIsTheSkillFactor) {
    const std::pair<float, float> cases[] = {{5.0f, 1.0f}, {2.5f, 0.5f}, {1.0f, 0.2f}, {0.0f, 0.0f}};
    for (const auto& [slider, factor] : cases)
        EXPECT_FLOAT_EQ(C::SkillFactor(slider), factor) << slider;
}

// The centre lands anywhere in its box (the defaults' 100 km each way, and a box narrower in z than in x), 3000 to
// 7000 m high, on any heading, and never tilted.
TEST_F(TrainingDogfightTest, TheBattleCentreLandsInsideItsBoxOnAnyHeading) {
    struct Box {
        float x, z;
    };
    const Box boxes[] = {{C().max_x, C().max_z}, {10000.0f, 4000.0f}};
    ASSERT_FLOAT_EQ(boxes[0].x, 100000.0f);
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.z);
        float lowest = 1e9f, highest = -1e9f, widestX = 0.0f, widestZ = 0.0f;
        float headingLow = 360.0f, headingHigh = 0.0f;
        for (int seed = 1; seed <= 200; ++seed) {
            engine::Random::InitState(seed);
            PickBoth();
            C* c = MakeTraining("Training_" + std::to_string(seed));
            c->max_x = box.x;
            c->max_z = box.z;
            c->gameObject()->SetActive(true);
            const engine::Transform* centre = c->tBattleCenter.get();
            const Vector3 p = centre->localPosition();
            EXPECT_GE(p.y, 3000.0f);
            EXPECT_LE(p.y, 7000.0f);
            EXPECT_LE(std::fabs(p.x), box.x);
            EXPECT_LE(std::fabs(p.z), box.z);
            const Vector3 e = centre->localEulerAngles();
            EXPECT_NEAR(e.x, 0.0f, 1e-3f);
            EXPECT_NEAR(e.z, 0.0f, 1e-3f);
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
            widestX = std::max(widestX, std::fabs(p.x));
            widestZ = std::max(widestZ, std::fabs(p.z));
            headingLow = std::min(headingLow, e.y);
            headingHigh = std::max(headingHigh, e.y);
            world.DestroyImmediate(c->gameObject());
        }
        // Spread over the box, not stuck at one place.
        EXPECT_LT(lowest, 3500.0f);
        EXPECT_GT(highest, 6500.0f);
        EXPECT_GT(widestX, 0.9f * box.x);
        EXPECT_GT(widestZ, 0.9f * box.z);
        EXPECT_LT(headingLow, 30.0f);
        EXPECT_GT(headingHigh, 330.0f);
    }
}

// Without the menu's lists (which the menu never starts the scenario without) the battle stays where the mission
// put it, so that a flight recorded against the mission's own target replays the same.
TEST_F(TrainingDogfightTest, WithoutBothListsTheBattleStaysWhereTheMissionPutIt) {
    const std::pair<bool, bool> cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& [friendly, enemy] : cases) {
        P::forceSelectData.clear();
        if (friendly) Pick(P::kFriendlyPanel, {Item(PlayerUnitLib::F16C, 1, 5.0f)});
        if (enemy) Pick(P::kEnemyPanel, {Item(PlayerUnitLib::MIG29A, 1, 5.0f)});
        C* c = MakeTraining();
        c->tBattleCenter->SetLocalPosition({-200, 4500, 0});
        c->tBattleCenter->SetLocalEulerAngles({0, 270, 0});
        c->gameObject()->SetActive(true);
        EXPECT_TRUE(engine::test::VectorNear(c->tBattleCenter->localPosition(), {-200, 4500, 0}, 1e-3f));
        EXPECT_NEAR(c->tBattleCenter->localEulerAngles().y, 270.0f, 1e-3f);
        world.DestroyImmediate(c->gameObject());
    }
}

TEST_F(TrainingDogfightTest, TheSpotsMoveWithTheCentreAndKeepTheirDistance) {
    PickBoth();
    C* c = MakeTraining();
    c->gameObject()->SetActive(true);
    const Vector3 centre = c->tBattleCenter->position();
    EXPECT_NEAR((c->side1->position() - c->side2->position()).magnitude(), std::hypot(16000.0f, 3000.0f), 0.5f);
    EXPECT_NEAR(c->side1->position().y, centre.y, 0.01f);
    // SetDistance lines them up on the centre's x axis.
    c->SetDistance(6000.0f);
    EXPECT_TRUE(engine::test::VectorNear(c->side1->localPosition(), {-3000, 0, 0}, 0.01f));
    EXPECT_TRUE(engine::test::VectorNear(c->side2->localPosition(), {3000, 0, 0}, 0.01f));
    EXPECT_NEAR((c->side1->position() - c->side2->position()).magnitude(), 6000.0f, 0.5f);
}

TEST_F(TrainingDogfightTest, AnAreaThatIsNotABoxLeavesTheCentreAndSaysWhy) {
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"heights upside down", {100, 7000, 8000, 100}},
        {"negative width", {-5, 7000, 3000, 100}},
        {"not a number", {std::nanf(""), 7000, 3000, 100}},
    };
    for (const auto& [what, area] : cases) {
        SCOPED_TRACE(what);
        log.Clear();
        PickBoth();
        C* c = MakeTraining();
        c->tBattleCenter->SetLocalPosition({1, 2, 3});
        c->max_x = area[0];
        c->max_y = area[1];
        c->min_y = area[2];
        c->max_z = area[3];
        c->gameObject()->SetActive(true);
        EXPECT_TRUE(engine::test::VectorNear(c->tBattleCenter->localPosition(), {1, 2, 3}, 1e-4f));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not a box"), 1) << log.Dump();
        world.DestroyImmediate(c->gameObject());
    }
}

// The spawn step takes both lists and clears the dictionary, so a second scenario without the menu has no units;
// with either list missing nobody comes, and the dictionary is cleared all the same.
struct Lists {
    const char* name;
    bool friendly, enemy;
    std::size_t units;
};
class TrainingForceLists : public TrainingDogfightTest, public ::testing::WithParamInterface<Lists> {};

TEST_P(TrainingForceLists, TheListsAreUsedUpAndBothAreNeeded) {
    const Lists& l = GetParam();
    if (l.friendly) Pick(P::kFriendlyPanel, {Item(PlayerUnitLib::F16C, 2, 5.0f)});
    if (l.enemy) Pick(P::kEnemyPanel, {Item(PlayerUnitLib::MIG29A, 1, 5.0f)});
    C* first = MakeTraining();
    first->gameObject()->SetActive(true);
    Seconds(9.0f);
    EXPECT_EQ(P::forceSelectData.size(), static_cast<std::size_t>(l.friendly) + l.enemy) << "kept until the step";
    Seconds(10.0f);
    EXPECT_TRUE(P::forceSelectData.empty());
    EXPECT_EQ(arrivals.size(), l.units) << log.Dump();
    // The same scenario again, without a visit to the menu.
    world.DestroyImmediate(first->gameObject());
    arrivals.clear();
    MakeTraining()->gameObject()->SetActive(true);
    Seconds(20.0f);
    EXPECT_TRUE(arrivals.empty());
}

INSTANTIATE_TEST_SUITE_P(Panels, TrainingForceLists,
                         ::testing::Values(Lists{"Both", true, true, 3}, Lists{"NoEnemy", true, false, 0},
                                           Lists{"NoFriendly", false, true, 0}, Lists{"Neither", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrainingDogfightTest, AnItemWithoutContentIsLoggedAndTheOthersStillCome) {
    client->SetPrefabSource([this](const std::string& name) -> GameObject* {
        requested.push_back(name);
        if (name != "MIG29A_AI_network") {
            engine::Debug::LogError("no content named '" + name + "'");
            return nullptr;
        }
        auto& p = prefabs[name];
        if (!p) {
            p = world.CreateAsset(name);
            p->AddComponent<engine::NetworkView>();
            p->AddComponent<TrainingArrival>();
        }
        return p.get();
    });
    Pick(P::kFriendlyPanel, {Item(PlayerUnitLib::A10A, 1, 5.0f)});
    Pick(P::kEnemyPanel, {Item(PlayerUnitLib::MIG29A, 1, 5.0f)});
    MakeTraining()->gameObject()->SetActive(true);
    Seconds(11.0f);
    EXPECT_EQ(std::set<std::string>(requested.begin(), requested.end()),
              (std::set<std::string>{"A10A_AI_network", "MIG29A_AI_network"}));
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(OfTeam(C::kEnemyTeam).size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "A10A_AI_network"), 1) << log.Dump();
}

}  // namespace
}  // namespace sortie
