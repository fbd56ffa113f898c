#pragma once

// Watches the missiles of a gameplay session from outside for the run program: the player's seeker and radar locks,
// every launch with its target, and how each missile ended (a hit when its target took damage as it went, a miss
// otherwise, still flying at the end of the run).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeptFind.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sortie {
class GenericRadarController;
class HeatSeekMissileController;
class RadarMissileController;
class SimDamagablePart;
}  // namespace sortie

namespace sortie::app {

class MissileReport {
public:
    explicit MissileReport(engine::World& world) : world_(world), heat_(world), radarMissiles_(world), radars_(world) {}

    // Once a frame, after the world's step.
    void Update();
    // Summary lines for stdout; none when nothing locked or flew.
    std::vector<std::string> Summary() const;

    // The display name of the unit a transform belongs to: its unit name, else its root's name.
    static std::string UnitName(const engine::Transform* t);

private:
    struct Flight {
        std::string missile;  // "AIM-9M", "AIM-7M", or the object's name
        double launched = 0.0;
        std::string target;  // at launch; "none" without one
        engine::Ref<engine::GameObject> go;
        engine::Ref<engine::Transform> tracked;  // the target last steered for
        std::string trackedName;
        engine::Ref<SimDamagablePart> targetHealth;
        float lastHealth = 0.0f;
        bool lastCrashReported = false;
        std::string outcome;  // empty while flying
        double endedAt = 0.0;
    };
    struct Lock {
        double first = 0.0;
        std::string text;  // as first taken
        std::string key;   // sensor and target
        int times = 0;
    };
    using HeatMissiles = std::vector<HeatSeekMissileController*>;
    void ReadLocks(const HeatMissiles& heat);
    void AddLock(const std::string& text, const std::string& key = {});
    void ReadLaunches(const HeatMissiles& heat);
    void Track(Flight& flight, engine::Transform* target);
    // The player, its radar and the heat missiles under it, found again only once the world's structure changed.
    void FindPlayer(const HeatMissiles& heat);
    const HeatSeekMissileController* SearchingSeeker();

    engine::World& world_;
    engine::KeptFind<HeatSeekMissileController> heat_;
    engine::KeptFind<RadarMissileController> radarMissiles_;
    engine::KeptFind<GenericRadarController> radars_;
    std::uint64_t playerFoundAt_ = ~std::uint64_t{0};
    engine::GameObject* player_ = nullptr;
    const GenericRadarController* playerRadar_ = nullptr;
    HeatMissiles playerHeat_;  // the world's heat missiles under the player, in the world's order
    HeatMissiles playerTree_;  // the player's heat missiles in its tree's order, found when first wanted
    bool playerTreeFound_ = false;
    std::map<int, Flight> flights_;  // by the missile's instance id, in launch order of ids
    std::vector<int> order_;
    std::vector<Lock> locks_;
    bool seekerLocked_ = false;
    bool radarTracking_ = false;
};

}  // namespace sortie::app
