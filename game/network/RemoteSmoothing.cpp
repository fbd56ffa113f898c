/*
 * Steers a local rigid body toward the pose predicted from the newest streamed record. Receive
 * stores a record, UpdateDestination projects it to the present, and Step moves the body; the
 * three share state and dest. Step only reads dest, so a stale prediction stays the target until
 * UpdateDestination runs again.
 */
#include "game/network/RemoteSmoothing.h"

#include <algorithm>
#include <cmath>

namespace sortie {

using engine::Quaternion;
using engine::Vector3;

RemoteSmoothing::Law RemoteSmoothing::Aircraft() {
    return Law{};
}

RemoteSmoothing::Law RemoteSmoothing::Ground() {
    Law l;
    l.ageFactor = 0.5f;
    l.exponent = 5;
    l.minSpeed = 0.0001f;
    l.linearTurn = true;
    l.stopSpin = true;  // the streamed angular velocity, which nothing writes
    return l;
}

RemoteSmoothing::Law RemoteSmoothing::Twin() {
    Law l;
    l.gain = 0.25f;
    l.stopSpin = true;
    return l;
}

bool RemoteSmoothing::Receive(const PoseRecord::State& record) {
    // The count is tested first so that the first record is accepted whatever its stamp.
    if (records_ > 0 && record.timestamp <= state.timestamp) return false;
    state = record;
    ++records_;
    return true;
}

void RemoteSmoothing::UpdateDestination(double now) {
    // Subtracted in double and only then narrowed: a large server time in float would lose the
    // fractions of a second.
    const auto age = static_cast<float>(now - state.timestamp);
    dest = state.pos + state.velocity * (age * law.ageFactor);
}

// Needs a record first, because the default target rotation is all zeros.
void RemoteSmoothing::Step(engine::Rigidbody& body, float dt) {
    Vector3 position = body.position();
    const float d = Vector3::Distance(position, dest);
    dist = d;
    if (d < law.snapDistance) {
        const float speed = std::max(state.velocity.magnitude(), law.minSpeed);
        // For the aircraft law, d = 2 m, dt = 0.02 s and 10 m/s give k = 0.032, a shift of 0.064
        // m. The upper clamp prevents overshoot.
        const float k = std::clamp(std::pow(d, static_cast<float>(law.exponent)) * dt / speed * law.gain, 0.0f, 1.0f);
        position = position + (dest - position) * k;
        c = 0;
    } else if (++c >= law.snapSteps) {
        position = dest;
        c = 0;
    }
    const float turn = std::clamp(dt * law.turnRate, 0.0f, 1.0f);
    const Quaternion rotation = law.linearTurn ? Quaternion::Lerp(body.rotation(), state.rot, turn)
                                               : Quaternion::Slerp(body.rotation(), state.rot, turn);
    if (body.isKinematic) {
        // Contacts see the motion of the step as the body's velocity.
        body.SetPosition(position);
        body.MovePosition(position + state.velocity * dt);
        body.MoveRotation(rotation);
    } else {
        body.SetPosition(position);
        body.SetRotation(rotation);
    }
    if (law.stopSpin) body.SetAngularVelocity(Vector3::zero());
    body.SetVelocity(state.velocity);
}

}  // namespace sortie
