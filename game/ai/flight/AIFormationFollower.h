#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Rigidbody;
class Transform;
}  // namespace sortie::engine

namespace sortie {

class AIFollowWaypoint;
class AIFormationManager;

// A member of an AI formation: joins the manager of its team id, flies the leader's leg of the route and is pulled
// toward its slot behind the leader. The flight model keeps flying the aircraft; the pull is added on top.
class AIFormationFollower : public engine::Component {
public:
    enum class FormationType {
        LineAbreast = 0,
        LineAstern = 1,
        EchelonLeft = 2,
        EchelonRight = 3,
        Wedge = 4,
        V = 5,
        Custom = 6
    };

    static constexpr float kJoinFirst = 2.0f;   // s
    static constexpr float kJoinPeriod = 5.0f;  // s

    engine::Ref<AIFollowWaypoint> followWaypoint;
    engine::Ref<AIFollowWaypoint> leader_aiFollowWayPoint;
    engine::Ref<AIFormationManager> formationManager;
    engine::Ref<engine::Transform> leader;  // none for the leader itself
    std::string teamID;
    int formationIndex = 0;  // 0 = leader
    FormationType formationType = FormationType::LineAbreast;
    bool isLeader = false;
    float spacing = 0.0f;      // m
    float followSpeed = 0.1f;  // 1/s
    engine::Vector3 targetPosition;
    engine::Ref<engine::Transform> myAircraftTransform;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Messages and named calls.
    void SetTeamID(const std::string& id);
    void SlowUpdate();

    void FindFormation();
    // The slot of member `index` in the leader's frame (x right, y up, z forward).
    static engine::Vector3 GetFormationOffset(FormationType type, int index, float spacing);
    engine::Vector3 GetFormationOffset(FormationType type, int index) const {
        return GetFormationOffset(type, index, spacing);
    }
    void SetLeader(engine::Transform* newLeader, int index, FormationType type, float newSpacing);
    void BecomeLeader();

private:
    bool OwnAircraftFlying() const;
    bool LeaderFlying() const;
    engine::Ref<engine::Rigidbody> body_;  // of myAircraftTransform, moved by the slot pull
};

}  // namespace sortie
