/*
 * Hold compares a holder's set with its new list, adjusts the shared counts, and sends the client
 * just the groups whose count reached or left zero.
 */
#include "game/network/InterestGroupSubscriptions.h"

#include "engine/net/NetClient.h"

namespace sortie {

InterestGroupSubscriptions& InterestGroupSubscriptions::Of(engine::World& world) {
    if (auto* s = world.GetSystem<InterestGroupSubscriptions>()) return *s;
    return world.AddSystem<InterestGroupSubscriptions>(world);
}

int InterestGroupSubscriptions::holders(int group) const {
    const auto it = count_.find(group);
    return it == count_.end() ? 0 : it->second;
}

void InterestGroupSubscriptions::Hold(Holding& holding, const std::vector<int>& want) {
    const Holding wanted(want.begin(), want.end());
    std::vector<int> remove, add;
    for (auto it = holding.begin(); it != holding.end();) {
        if (wanted.count(*it)) {
            ++it;
            continue;
        }
        // With two holders the count falls to 1 and the group stays subscribed; the next release
        // makes it 0 and queues the removal.
        if (--count_[*it] <= 0) {
            count_.erase(*it);
            remove.push_back(*it);
        }
        it = holding.erase(it);
    }
    for (int g : wanted) {
        // Group 0 is never counted or requested, and a failed insert means this holder already
        // counts for the group.
        if (g == 0 || !holding.insert(g).second) continue;
        if (count_[g]++ == 0) add.push_back(g);
    }
    if (remove.empty() && add.empty()) return;
    engine::NetClient* client = world_.GetSystem<engine::NetClient>();
    if (client == nullptr) return;
    client->SetInterestGroups(remove, add);
    ++requests_;
}

}  // namespace sortie
