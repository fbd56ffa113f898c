// One against one on the types' content: an F-16C and a MiG-29A meet head-on from 10 km at 5000 m over flat
// ground, each finding the other with its own eyes. Every duel has a world of its own, so that one seed's fight
// cannot leave anything behind for the next.
//
// Without stores the fighters fly as guns-only fighters: the pylons fit nothing and the missile employment is
// taken out, so that not even its random draws change the fight. With them each gets the empty loadout the
// spawner sends, which fits the template's own stores.

#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/combat/AIDogfightMissile.h"
#include "game/ai/combat/AIDogfightTactics.h"
#include "game/ai/flight/AIFormationFollower.h"
#include "game/ai/flight/AIFormationManager.h"
#include "game/ai/flight/AIWayPoint.h"
#include "game/ai/flight/Plane.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "tests/ai/combat/FlatGround.h"

namespace sortie::test {

struct DuelOutcome {
    float downAt = -1.0f;  // s; negative when both still fly
    std::string down;      // the unit name of the one that went down
    std::string creditedTo;

    bool Kill() const { return downAt > 0.0f && !creditedTo.empty() && creditedTo != down; }
    std::string Text() const {
        return downAt > 0.0f ? down + " down at " + std::to_string(downAt) + " s by '" + creditedTo + "'"
                             : std::string("no result");
    }
};

class Duel {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    enum class Stores { None, Template };

    explicit Duel(unsigned seed, Stores stores = Stores::None) : stores_(stores) {
        const char* content = std::getenv("SORTIE_CONTENT");
        if (content == nullptr) return;
        world_ = std::make_unique<engine::World>();
        engine::ContentLibrary::Install(*world_, content);
        engine::Random::InitState(static_cast<int>(seed));
        world_->CreateGameObject("SeaLevel")->tag = "SeaLevel";
        test::MakeFlatGround(world_->CreateGameObject("Ground"));
        Route("Blue", 60000.0f);
        Route("Red", -60000.0f);
        blue_ = Join("F16C", "Blue", 1, engine::Vector3(0, 5000, 0), 0.0f);
        red_ = Join("MIG29A", "Red", 2, engine::Vector3(0, 5000, 10000), 180.0f);
    }

    bool ready() const { return blue_ != nullptr && red_ != nullptr; }
    engine::World& world() { return *world_; }
    engine::GameObject* blue() const { return blue_; }
    engine::GameObject* red() const { return red_; }

    // Down at the first frame either fighter is dead or exploded; `watch` runs after every frame.
    template <class Watch>
    DuelOutcome Fight(float limit, Watch&& watch) {
        DuelOutcome o;
        const int frames = static_cast<int>(limit / kFrame);
        for (int i = 1; i <= frames && ready(); ++i) {
            world_->Step(kFrame);
            watch(static_cast<float>(i) * kFrame);
            for (engine::GameObject* a : {blue_, red_}) {
                const Plane* p = a->GetComponent<Plane>();
                if (!p->Dead && !p->Exploded) continue;
                const auto* part = a->GetComponent<SimDamagablePart>();
                o.downAt = static_cast<float>(i) * kFrame;
                o.down = a == blue_ ? "F-16C" : "MIG-29A";
                o.creditedTo = part != nullptr ? part->lastDamageByPlayerName : "";
                return o;
            }
        }
        return o;
    }
    DuelOutcome Fight(float limit) {
        return Fight(limit, [](float) {});
    }

private:
    void Route(const std::string& team, float northEnd) {
        engine::GameObject* go = world_->CreateGameObject(team);
        auto* manager = go->AddComponent<AIFormationManager>();
        manager->teamID = team;
        for (float z : {northEnd, -northEnd}) {
            engine::GameObject* m = world_->CreateGameObject("Marker");
            m->transform()->SetPosition(engine::Vector3(0, 5000, z));
            auto* marker = m->AddComponent<AIWayPoint>();
            marker->targetSpeed = 230.0f;
            manager->AIWayPoints.emplace_back(marker);
        }
    }

    engine::GameObject* Join(const std::string& type, const std::string& team, int side, const engine::Vector3& at,
                             float heading) {
        engine::GameObject* prefab = engine::Resources::Load(type + "_AI");
        if (prefab == nullptr) return nullptr;
        const engine::Quaternion rotation = engine::Quaternion::Euler(0, heading, 0);
        engine::GameObject* a = world_->Instantiate(prefab, at, rotation);
        a->GetComponent<Plane>()->airStartSpeed = 230.0f;
        a->GetComponent<engine::Rigidbody>()->SetVelocity(rotation * engine::Vector3(0, 0, 230.0f));
        a->BroadcastMessage("SetSide", side);
        if (stores_ == Stores::Template) {
            a->BroadcastMessage("SetAIWeapon", std::string());
        } else if (auto* missiles = a->GetComponentInChildren<AIDogfightMissile>(true)) {
            if (auto* tactics = a->GetComponentInChildren<AIDogfightTactics>(true)) tactics->dogfightMissile = nullptr;
            engine::Object::Destroy(missiles);
        }
        a->GetComponent<AIFormationFollower>()->SetTeamID(team);
        return a;
    }

    Stores stores_;
    std::unique_ptr<engine::World> world_;
    engine::GameObject* blue_ = nullptr;
    engine::GameObject* red_ = nullptr;
};

}  // namespace sortie::test
