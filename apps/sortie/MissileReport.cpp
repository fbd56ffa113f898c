/*
 * Polls the world once a frame and turns changes between frames into records: a sensor that was
 * free and is now locked, a missile newly seen as fired, a fired missile that is gone. Update
 * reads the locks, then the launches, from one shared list of heat missiles. The player's parts
 * are kept as raw pointers, so FindPlayer must renew them whenever the world's structure changes,
 * before they are used. Flights are tracked while their missile exists and closed once it goes;
 * Summary then only formats what was gathered.
 */
#include "apps/sortie/MissileReport.h"

#include "engine/text/Format.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/missiles/RadarMissileController.h"

namespace sortie::app {

namespace Format = engine::Format;

namespace {
// "AIM9M(Clone)" reads "AIM-9M": the designation as the stations name it.
std::string MissileName(const engine::GameObject& go) {
    // The text from the first parenthesis on is cut before the prefix is tested. The length test
    // comes first so that name[3] exists: a bare "AIM" is returned as it is, and so is "AIM-7M",
    // which has its dash already.
    std::string name = go.name;
    if (const auto at = name.find('('); at != std::string::npos) name.erase(at);
    if (name.size() > 3 && name.compare(0, 3, "AIM") == 0 && name[3] != '-') return "AIM-" + name.substr(3);
    return name;
}

// Climbs from t to the top of its tree. The root counts as under itself, and a null t is under
// nothing.
bool Under(const engine::Transform* t, const engine::Transform* root) {
    for (; t != nullptr; t = t->parent())
        if (t == root) return true;
    return false;
}

}  // namespace

std::string MissileReport::UnitName(const engine::Transform* t) {
    if (t == nullptr) return "none";
    // A unit with an empty name is treated like no unit at all, so the caller still gets the
    // root's name to print.
    if (const auto* unit = t->gameObject()->GetComponentInParent<UnitMasterSettings>(true);
        unit != nullptr && !unit->unitName.empty())
        return unit->unitName;
    return t->root()->gameObject()->name;
}

void MissileReport::Update() {
    // One look for the heat missiles serves both reads: neither changes the world.
    const HeatMissiles& heat = heat_.Get();
    ReadLocks(heat);
    ReadLaunches(heat);
}

void MissileReport::FindPlayer(const HeatMissiles& heat) {
    // The stamp starts with all bits set, so the first call gets past this test unless the world's
    // count has that very value. Afterwards the cost is one comparison a frame until objects come
    // or go.
    if (playerFoundAt_ == world_.structureChanges()) return;
    playerFoundAt_ = world_.structureChanges();
    player_ = world_.FindWithTag("Player");
    // Everything found under the old player is dropped before the early return below; a vanished
    // player must not leave pointers to its missiles or radar behind.
    playerHeat_.clear();
    playerTree_.clear();
    playerTreeFound_ = false;
    playerRadar_ = nullptr;
    if (player_ == nullptr) return;
    for (HeatSeekMissileController* m : heat)
        if (Under(m->transform(), player_->transform())) playerHeat_.push_back(m);
    // The player's radar: the first in the tree's order. The world's index of the type finds the few candidates
    // without walking the aircraft's tree; the tree is walked only to order several.
    int candidates = 0;
    for (const GenericRadarController* r : radars_.Get())
        if (Under(r->transform(), player_->transform())) {
            playerRadar_ = r;
            ++candidates;
        }
    // With several candidates the loop kept the last in the index's order, which need not be the
    // tree's first, so the tree decides.
    if (candidates > 1) playerRadar_ = player_->GetComponentInChildren<GenericRadarController>();
}

// The seeker of the selected station's next missile, the one the cockpit display keeps searching: of the player's
// searching, unfired heat missiles the last in the tree's order, the tree walked only to order several.
const HeatSeekMissileController* MissileReport::SearchingSeeker() {
    const auto searching = [](const HeatSeekMissileController* m) { return m->isAct && !m->fired; };
    const HeatSeekMissileController* found = nullptr;
    int candidates = 0;
    for (const HeatSeekMissileController* m : playerHeat_)
        if (searching(m)) {
            found = m;
            ++candidates;
        }
    // None or one needs no ordering; found is then null or the only candidate.
    if (candidates <= 1) return found;
    // The tree's list lasts until FindPlayer clears the flag, so several searching missiles cost
    // one walk for each change of structure, not one a frame.
    if (!playerTreeFound_) {
        playerTree_ = player_->GetComponentsInChildren<HeatSeekMissileController>();
        playerTreeFound_ = true;
    }
    // Later matches overwrite earlier ones: with the first and third missiles searching, the third
    // is returned.
    for (const HeatSeekMissileController* m : playerTree_)
        if (searching(m)) found = m;
    return found;
}

void MissileReport::ReadLocks(const HeatMissiles& heat) {
    FindPlayer(heat);
    if (player_ == nullptr) return;
    const HeatSeekMissileController* seeker = SearchingSeeker();
    const bool locked = seeker != nullptr && seeker->isLocked;
    // Only the step from unlocked to locked is recorded. A lock held for 300 frames adds one
    // entry, and the flag is stored after the test so that the next frame compares with this one.
    if (locked && !seekerLocked_)
        AddLock(MissileName(*seeker->gameObject()) + " seeker on " + UnitName(seeker->tTarget.get()));
    seekerLocked_ = locked;
    const GenericRadarController* radar = playerRadar_;
    const bool tracking = radar != nullptr && radar->current_mode == GenericRadarController::RADAR_MODE::STT;
    // The range belongs to the text but not to the key. Locks on one unit at 9000 m and later at
    // 7000 m become a single line that shows 9000 m, taken 2 times.
    if (tracking && !radarTracking_)
        AddLock(
            Format::String("radar STT on {0} at {1:0} m", UnitName(radar->STT_target.get()), radar->STT_target_range),
            "radar STT on " + UnitName(radar->STT_target.get()));
    radarTracking_ = tracking;
}

// An empty key means the text identifies the lock by itself, as for the seeker, whose text holds
// no changing numbers.
void MissileReport::AddLock(const std::string& text, const std::string& key) {
    const std::string& k = key.empty() ? text : key;
    for (Lock& lock : locks_)
        if (lock.key == k) {
            ++lock.times;
            return;
        }
    locks_.push_back({world_.frameTime(), text, k, 1});
}

void MissileReport::Track(Flight& flight, engine::Transform* target) {
    // A missile that has lost its target keeps the last one it steered for, so the outcome can
    // still be judged against it.
    if (target != nullptr && target != flight.tracked.get()) {
        flight.tracked = target;
        flight.trackedName = UnitName(target);
        flight.targetHealth = target->gameObject()->GetComponentInParent<SimDamagablePart>(true);
    }
    // Health is stored at each sighting of the missile, after any change of target, so the values
    // belong to the target now tracked. Once the missile is gone they stay as they were in the
    // last frame it was seen.
    if (const SimDamagablePart* health = flight.targetHealth.get()) {
        flight.lastHealth = health->health;
        flight.lastCrashReported = health->isCrashReported;
    }
}

void MissileReport::ReadLaunches(const HeatMissiles& heat) {
    const auto launch = [this](engine::GameObject* go, engine::Transform* target) {
        const int id = go->GetInstanceID();
        // A missile is met in every frame of its flight, but the name, time and first target are
        // written only when its id is new; later frames just update the tracking.
        auto [it, added] = flights_.try_emplace(id);
        Flight& flight = it->second;
        if (added) {
            order_.push_back(id);
            flight.missile = MissileName(*go);
            flight.launched = world_.frameTime();
            flight.target = UnitName(target);
            flight.go = go;
        }
        Track(flight, target);
    };
    for (HeatSeekMissileController* m : heat)
        if (m->fired && !m->isRemote) launch(m->gameObject(), m->tTarget.get());
    for (RadarMissileController* m : radarMissiles_.Get())
        if (m->fired && !m->isRemote) launch(m->gameObject(), m->tTarget.get());
    // A missile gone from the world has ended: a hit when its target took damage in the frame it went.
    for (auto& [id, flight] : flights_) {
        // A flight with an outcome is closed for good, and one whose object still exists is still
        // flying.
        if (!flight.outcome.empty() || flight.go) continue;
        flight.endedAt = world_.frameTime();
        // A target removed in that same frame went down with it.
        const SimDamagablePart* health = flight.targetHealth.get();
        // A missile that never had a target is a miss. Otherwise health falling from 100 to 60
        // since the last sighting is a hit, as is a crash newly reported; 100 and still 100 is a
        // miss.
        const bool damaged = flight.trackedName.empty() ? false
                             : health == nullptr        ? true
                                                        : health->health < flight.lastHealth ||
                                                       (health->isCrashReported && !flight.lastCrashReported);
        flight.outcome = damaged ? "hit " + flight.trackedName : "missed";
    }
}

std::vector<std::string> MissileReport::Summary() const {
    std::vector<std::string> lines;
    if (locks_.empty() && flights_.empty()) return lines;
    // A lock taken again on the same target counts on its first line.
    int taken = 0;
    for (const Lock& lock : locks_)
        taken += lock.times;
    lines.push_back(Format::String("locks: {0}", taken));
    for (const Lock& lock : locks_)
        lines.push_back(Format::String("  [{0:0.00}] {1}{2}", lock.first, lock.text,
                                       lock.times > 1 ? Format::String(", taken {0} times", lock.times) : ""));
    lines.push_back(Format::String("missile launches: {0}", flights_.size()));
    // The map is sorted by instance id, so order_ supplies the order in which launches were seen.
    // Both gain an id together, which is why at() finds each one.
    for (const int id : order_) {
        const Flight& f = flights_.at(id);
        const std::string outcome = f.outcome.empty()
                                        ? std::string("still flying")
                                        : Format::String("{0} after {1:0.00} s", f.outcome, f.endedAt - f.launched);
        lines.push_back(Format::String("  [{0:0.00}] {1} at {2}: {3}", f.launched, f.missile, f.target, outcome));
    }
    return lines;
}

}  // namespace sortie::app
