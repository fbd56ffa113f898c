/*
 * Keeps a member of an AI group near its slot by nudging its position toward a point that moves
 * with the leader. A timer looks for the manager until one is found; the manager then fills in
 * leader, index and type. Update copies the leader's route index and the manager's settings, and
 * FixedUpdate does the pull, which also needs the leader's navigator that Update looks up. The
 * lead passes on through the manager when the leader changes team or is destroyed.
 */
#include "game/ai/flight/AIFormationFollower.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/flight/AIFollowWaypoint.h"
#include "game/ai/flight/AIFormationManager.h"
#include "game/ai/flight/Plane.h"

namespace sortie {

namespace {
using engine::Vector3;
using Type = AIFormationFollower::FormationType;

bool Flying(const Plane* p) {
    return p != nullptr && !p->Dead && !p->Exploded;
}
}  // namespace

// An assigned transform wins, then the body up the hierarchy, then the root. body_ is looked up
// here once, so a later change of myAircraftTransform does not redirect the pull.
void AIFormationFollower::Start() {
    if (!myAircraftTransform) {
        const engine::Rigidbody* body = GetComponentInParent<engine::Rigidbody>(true);
        myAircraftTransform = body != nullptr ? body->transform() : transform()->root();
    }
    body_ = myAircraftTransform->gameObject()->GetComponent<engine::Rigidbody>();
}

void AIFormationFollower::OnEnable() {
    CancelInvoke("SlowUpdate");  // named calls outlive a disable; one join timer at a time
    InvokeRepeating("SlowUpdate", kJoinFirst, kJoinPeriod);
}

void AIFormationFollower::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void AIFormationFollower::SlowUpdate() {
    if (!formationManager) FindFormation();
}

void AIFormationFollower::SetTeamID(const std::string& id) {
    // A new team id moves the member to the new group; it is never listed twice in one manager.
    if (AIFormationManager* old = formationManager.get(); old != nullptr && old->teamID != id) {
        auto& list = old->followers;
        const auto at = std::find(list.begin(), list.end(), this);
        if (at != list.end()) {
            const bool wasLeader = at == list.begin();
            list.erase(at);
            // Empty entries at the front are dropped because AssignLeaderAndIndices takes the
            // first entry as it is and would find no leader there.
            if (wasLeader) {
                while (!list.empty() && !list.front())
                    list.erase(list.begin());
            }
            old->AssignLeaderAndIndices();
        }
        formationManager = nullptr;
        leader = nullptr;
        leader_aiFollowWayPoint = nullptr;
        isLeader = false;
        formationIndex = 0;
    }
    // FindFormation compares against teamID, so the new id must be stored first. If no manager
    // matches yet, the timer tries again.
    teamID = id;
    FindFormation();
}

void AIFormationFollower::FindFormation() {
    for (AIFormationManager* manager : world().FindObjectsOfType<AIFormationManager>()) {
        if (manager->teamID != teamID) continue;
        formationManager = manager;
        engine::AddOnce(manager->followers, this);
        manager->AssignLeaderAndIndices();
    }
}

bool AIFormationFollower::OwnAircraftFlying() const {
    const AIFollowWaypoint* nav = followWaypoint.get();
    return Flying(nav != nullptr ? nav->plane.get() : GetComponentInParent<Plane>(true));
}

bool AIFormationFollower::LeaderFlying() const {
    const AIFollowWaypoint* nav = leader_aiFollowWayPoint.get();
    return nav != nullptr && Flying(nav->plane.get());
}

void AIFormationFollower::Update() {
    // The leader has no leader reference and returns here, so its own navigator counts the route;
    // a member's count is overwritten with the leader's.
    if (!OwnAircraftFlying() || !leader) return;
    if (!leader_aiFollowWayPoint) {
        leader_aiFollowWayPoint = leader->gameObject()->GetComponentInChildren<AIFollowWaypoint>(true);
        return;
    }
    const AIFormationManager* manager = formationManager.get();
    if (manager == nullptr) return;
    formationType = manager->currentFormation;
    spacing = manager->spacing;
    if (AIFollowWaypoint* nav = followWaypoint.get())
        nav->currentWaypointIndex = leader_aiFollowWayPoint->currentWaypointIndex;
}

void AIFormationFollower::FixedUpdate() {
    const engine::Transform* lead = leader.get();
    engine::Transform* own = myAircraftTransform.get();
    if (lead == nullptr || own == nullptr || formationIndex <= 0) return;
    // Only a member that is navigating behind a living leader keeps station; one that fights, or whose leader is
    // going down, flies on its own.
    const AIFollowWaypoint* nav = followWaypoint.get();
    if (nav == nullptr || !nav->isActiveAndEnabled() || !OwnAircraftFlying() || !LeaderFlying()) return;
    targetPosition = lead->position() + lead->rotation() * GetFormationOffset(formationType, formationIndex);
    const float dt = world().fixedDeltaTime();
    // The share of the gap closed in one step falls with the slot number: at followSpeed 0.1 and
    // 0.02 s slot 1 closes 0.002 of it and slot 2 closes 0.001. The early return on index 0 also
    // guards this division.
    const float share = std::clamp(followSpeed * dt / static_cast<float>(formationIndex), 0.0f, 1.0f);
    const Vector3 next = Vector3::Lerp(own->position(), targetPosition, share);
    if (engine::Rigidbody* body = body_.get())
        body->SetPosition(next);
    else
        own->SetPosition(next);
}

// The reference to this member may already read as empty while it is being destroyed, so an empty
// front counts as this one. Another living member at the front has taken the lead and must not be
// removed.
void AIFormationFollower::OnDestroy() {
    AIFormationManager* manager = formationManager.get();
    if (!isLeader || manager == nullptr || manager->followers.empty()) return;
    const AIFormationFollower* front = manager->followers.front().get();
    if (front == this || front == nullptr) manager->OnLeaderDestroyed();
}

Vector3 AIFormationFollower::GetFormationOffset(FormationType type, int i, float s) {
    const float fi = static_cast<float>(i);
    switch (type) {
        case Type::LineAbreast:
            return {fi * s, 0.0f, 0.0f};
        case Type::LineAstern:
            return {0.0f, 0.0f, -fi * s};
        case Type::EchelonLeft:
            return {-fi * s, 0.0f, -fi * s};
        case Type::EchelonRight:
            return {fi * s, 0.0f, -fi * s};
        case Type::Wedge: {
            // The left side sits one rank further back and out than the right.
            if (i % 2 != 0) {
                // Odd slots go right, even ones left. With spacing 20, slot 1 has k = 1 and sits
                // at (20, 0, -20); slot 2 has k = 2 and sits at (-40, 0, -40).
                const float k = static_cast<float>((i + 1) / 2);
                return {k * s, 0.0f, -k * s};
            }
            const float k = static_cast<float>(i / 2 + 1);
            return {-k * s, 0.0f, -k * s};
        }
        case Type::V: {
            // Integer division pairs the slots: 1 and 2 both give k = 1, 3 and 4 give 2, so the
            // two arms stay level.
            const float k = static_cast<float>((i + 1) / 2);
            return {i % 2 != 0 ? k * s : -k * s, 0.0f, -k * s};
        }
        case Type::Custom:
            break;
    }
    return Vector3::zero();
}

// Writes the fields that the manager's AssignLeaderAndIndices also writes but leaves the manager's
// list alone, so the next renumbering overrides it.
void AIFormationFollower::SetLeader(engine::Transform* newLeader, int index, FormationType type, float newSpacing) {
    leader = newLeader;
    formationIndex = index;
    formationType = type;
    spacing = newSpacing;
    isLeader = false;
}

void AIFormationFollower::BecomeLeader() {
    leader = nullptr;
    formationIndex = 0;
    isLeader = true;
}

}  // namespace sortie

using sortie::AIFormationFollower;
SORTIE_REGISTER(AIFormationFollower) {
    using F = sortie::AIFormationFollower;
    c.Field("followWaypoint", &F::followWaypoint);
    c.Field("teamID", &F::teamID);
    c.Field("formationType", &F::formationType);
    c.Field("followSpeed", &F::followSpeed);
    c.Field("myAircraftTransform", &F::myAircraftTransform);
    c.Method("SetTeamID", &F::SetTeamID);
    // InvokeRepeating and CancelInvoke use this name as a string; a rename has to change them too.
    c.Method("SlowUpdate", &F::SlowUpdate);
    c.Method("FindFormation", &F::FindFormation);
    c.Method("BecomeLeader", &F::BecomeLeader);
}
