#pragma once

// How a client moves its copy of a body that another client owns toward where the owner's stream says it is now:
// the newest record extrapolated by its age (dead reckoning), a blend whose gain rises with the error and falls
// with speed, a snap after a long stretch of large errors, the streamed velocity, and a turn toward the streamed
// rotation. One law serves aircraft, ground and naval vehicles and fired-store twins, with their own figures.

#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/network/PoseRecord.h"

namespace sortie {

class RemoteSmoothing {
public:
    struct Law {
        float ageFactor = 1.0f;  // of the record's age used to extrapolate
        float gain = 8.0f;       // k = d^exponent * dt / max(|v|, minSpeed) * gain
        int exponent = 1;
        float minSpeed = 0.01f;       // m/s
        float snapDistance = 200.0f;  // m: at or beyond it the blend stops and far steps are counted
        int snapSteps = 100;          // far steps in a row before the copy is set onto the destination
        float turnRate = 4.0f;        // of the way to the streamed rotation per second
        bool linearTurn = false;      // normalised linear blend instead of a spherical one
        bool stopSpin = false;        // angular velocity set to zero after the turn (twins, AI units)
    };
    static Law Aircraft();
    static Law Ground();  // half the age, d^5, 0.0001 m/s, linear turn
    static Law Twin();    // gain 0.25, spin stopped

    Law law = Aircraft();
    PoseRecord::State state;  // the newest record
    engine::Vector3 dest;     // where the copy should be now
    float dist = 0.0f;        // m, to dest at the last step
    int c = 0;                // far steps in a row

    // Keeps a record unless one with a later or equal stamp is held already (records may arrive out of order,
    // and an older one would send the copy back in time); false when refused.
    bool Receive(const PoseRecord::State& record);
    bool hasRecord() const { return records_ > 0; }
    int records() const { return records_; }
    // dest from the newest record at server time now.
    void UpdateDestination(double now);
    // One physics step of the body toward dest (UpdateDestination first). A kinematic body is moved along its
    // velocity here, since the physics leaves it where it is.
    void Step(engine::Rigidbody& body, float dt);

private:
    int records_ = 0;
};

}  // namespace sortie
