/*
 * Moves an aircraft by its transform alone through patrol, engage, attack and evade. On each frame
 * the distance to playerAircraft may set the next state, the present state picks a direction, and
 * one shared line at the end makes the move. Engage is the hub: attack and evade lead back to it,
 * and no state leads back to patrol. Without a playerAircraft the aircraft stays put.
 */
#include "game/ai/flight/AIAircraftFSM.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sortie {

using engine::Vector3;

void AIAircraftFSM::Start() {
    currentSpeed = kStartSpeedShare * maxSpeed;
}

// Each state's line once as the state begins its action, not once a frame.
void AIAircraftFSM::Say(AIState state, const char* text) {
    // The flag lets the first call through even if spoken_ already holds that state.
    if (spokeOnce_ && spoken_ == state) return;
    spokeOnce_ = true;
    spoken_ = state;
    engine::Debug::Log(text);
}

void AIAircraftFSM::Update() {
    const engine::Transform* other = playerAircraft.get();
    if (other == nullptr) return;
    engine::Transform* own = transform();
    const float dt = world().deltaTime();
    const Vector3 toOther = other->position() - own->position();
    const float d = toOther.magnitude();
    const Vector3 direction = toOther.normalized();

    // Switching on a copy delays a transition by one frame: the frame that sets Engage still flies
    // and logs Patrol.
    const AIState state = currentState;
    switch (state) {
        case AIState::Patrol:
            if (d < pursuitDistance) currentState = AIState::Engage;
            Say(state, "Patrolling...");
            targetDirection = own->forward();
            break;
        case AIState::Engage: {
            // Attack is tested first, so low energy does not turn a fighter away once it is within
            // attack distance.
            if (d < attackDistance)
                currentState = AIState::Attack;
            else if (energyLevel < kEvadeEnergy || d < evadeDistance)
                currentState = AIState::Evade;
            Say(state, "Engaging...");
            float rate = 0.0f;
            if (energyLevel < kPursuitEnergy) {
                // Short of energy, the turn follows the other's heading instead of this
                // aircraft's: with the other flying north and lying to the east, the result is
                // positive, a right turn.
                const float side = Vector3::Dot(Vector3::up(), Vector3::Cross(other->forward(), direction));
                rate = side >= 0.0f ? turnRate : -turnRate;
            } else {
                const float side = Vector3::Dot(Vector3::up(), Vector3::Cross(own->forward(), direction));
                rate = side >= 0.0f ? turnRate : -turnRate;  // positive: the other is to the right
            }
            // Done before forward() is read, so this frame already moves along the new heading. A
            // turn about the world's vertical leaves the climb angle as it was.
            own->Rotate(Vector3::up(), rate * dt, engine::Space::World);
            targetDirection = own->forward();
            break;
        }
        case AIState::Attack:
            if (d > attackDistance) currentState = AIState::Engage;
            Say(state, "Attacking!");
            targetDirection = direction;
            break;
        case AIState::Evade:
            if (d > evadeDistance) currentState = AIState::Engage;
            Say(state, "Evading!");
            targetDirection = -direction;
            currentSpeed = maxSpeed;
            break;
    }
    own->SetPosition(own->position() + targetDirection * (currentSpeed * dt));
}

}  // namespace sortie

using sortie::AIAircraftFSM;
SORTIE_REGISTER(AIAircraftFSM) {
    using F = sortie::AIAircraftFSM;
    c.Field("currentState", &F::currentState);
    c.Field("playerAircraft", &F::playerAircraft);
    c.Field("maxSpeed", &F::maxSpeed);
    c.Field("turnRate", &F::turnRate);
    c.Field("pursuitDistance", &F::pursuitDistance);
    c.Field("attackDistance", &F::attackDistance);
    c.Field("evadeDistance", &F::evadeDistance);
    c.Field("energyLevel", &F::energyLevel);
}
