/*
 * Numbers the members of a group by their place in followers and passes the lead on when the
 * leader goes. The results are written straight into the members, which act on leader, index and
 * spacing in their own updates.
 */
#include "game/ai/flight/AIFormationManager.h"

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "game/ai/flight/AIWayPoint.h"

namespace sortie {

void AIFormationManager::AssignLeaderAndIndices() {
    if (followers.empty()) return;
    AIFormationFollower* lead = followers.front().get();
    if (lead != nullptr) {
        lead->leader = nullptr;
        lead->formationIndex = 0;
        lead->isLeader = true;
    }
    for (std::size_t i = 1; i < followers.size(); ++i) {
        AIFormationFollower* member = followers[i].get();
        if (member == nullptr) continue;  // a lost member keeps its slot taken
        // With an empty front entry the members get no leader and stop keeping station.
        member->leader = lead != nullptr ? lead->transform() : nullptr;
        member->formationIndex = static_cast<int>(i);
        member->formationType = currentFormation;
        member->spacing = spacing;
        member->isLeader = false;
    }
}

// Removes the front entry unchecked, so call it when that entry is the lost leader: [A, lost, C,
// D] becomes [C, D], C leads and D takes slot 1.
void AIFormationManager::OnLeaderDestroyed() {
    if (followers.empty()) return;
    followers.erase(followers.begin());
    // Members lost earlier cannot lead: the first living one does.
    while (!followers.empty() && !followers.front())
        followers.erase(followers.begin());
    AssignLeaderAndIndices();
}

}  // namespace sortie

using sortie::AIFormationManager;
SORTIE_REGISTER(AIFormationManager) {
    using M = sortie::AIFormationManager;
    c.Field("teamID", &M::teamID);
    c.Field("currentFormation", &M::currentFormation);
    c.Field("spacing", &M::spacing);
    c.Field("AIWayPoints", &M::AIWayPoints);
    c.Method("AssignLeaderAndIndices", &M::AssignLeaderAndIndices);
    c.Method("OnLeaderDestroyed", &M::OnLeaderDestroyed);
}
