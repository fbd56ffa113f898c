#pragma once

// The interest groups this client listens to, counted by holder: several culling handlers of one client (its
// aircraft, the master's AI units) often want the same cell, and one that leaves a cell must not unsubscribe the
// client from a group another still needs. A group is left only when its last holder lets it go; each change
// goes to the service as one request.

#include <map>
#include <set>
#include <vector>

#include "engine/core/World.h"

namespace sortie {

class InterestGroupSubscriptions : public engine::WorldSystem {
public:
    explicit InterestGroupSubscriptions(engine::World& world) : world_(world) {}
    static InterestGroupSubscriptions& Of(engine::World& world);

    using Holding = std::set<int>;  // the groups one holder has asked for

    // Makes holding the groups of want: lets go of those it held and no longer wants, takes the new ones.
    void Hold(Holding& holding, const std::vector<int>& want);
    void Release(Holding& holding) { Hold(holding, {}); }

    int holders(int group) const;
    int requests() const { return requests_; }  // requests sent to the service

private:
    engine::World& world_;
    std::map<int, int> count_;
    int requests_ = 0;
};

}  // namespace sortie
