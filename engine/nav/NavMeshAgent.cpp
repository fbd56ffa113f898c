/*
 * Moves an object across the navigation mesh by steering along a Detour path corridor. Place ties
 * the agent to a polygon, SetDestination fills the corridor with a path, and Tick, called by
 * NavMeshSystem, follows its corners, moves the corridor and writes the result to the transform.
 * The corridor holds mesh-space points, whereas position_, destination_ and steeringTarget_ are
 * world positions that Shift keeps in step with the origin. The transform sits baseOffset above
 * the mesh point, so that height is taken off when placing and added back when writing.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/detail/NavMeshInternal.h"

namespace sortie::engine {

namespace {
// Capacity of the corridor as well as of the path buffer in SetDestination; the two must match, as
// setCorridor takes no more polygons than init made room for.
constexpr int kMaxPath = 512;
constexpr int kMaxCorners = 8;
const float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};

struct Corners {
    float points[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    int count = 0;
    bool endInSight = false;
    float remaining = 0.0f;  // along the path from the corridor's position to its target
};

Corners FindCorners(dtPathCorridor& corridor, NavMeshSystem::Impl& im) {
    Corners c;
    // Corners practically at the agent's position are dropped, so the count can be 0 on arrival.
    c.count = corridor.findCorners(c.points, c.flags, c.polys, kMaxCorners, im.query, &im.filter);
    const float* p = corridor.getPos();
    Vector3 prev(p[0], p[1], p[2]);
    for (int i = 0; i < c.count; ++i) {
        Vector3 next(c.points[i * 3], c.points[i * 3 + 1], c.points[i * 3 + 2]);
        c.remaining += Vector3::Distance(prev, next);
        prev = next;
    }
    c.endInSight = c.count > 0 && (c.flags[c.count - 1] & DT_STRAIGHTPATH_END);
    // The end lies beyond the corners found, so the rest is estimated as a straight line. Legs of
    // 3 m and 4 m with the target 10 m past the last corner give 17 m, though the real way may be
    // longer. With no corners it is simply the distance from the agent to its target.
    if (!c.endInSight) {
        const float* target = corridor.getTarget();
        c.remaining += Vector3::Distance(prev, Vector3(target[0], target[1], target[2]));
    }
    return c;
}

}  // namespace

// Kept out of the header along with Detour's types. lastWritten means nothing until written is
// true.
struct NavMeshAgent::State {
    dtPathCorridor corridor;
    Vector3 lastWritten;  // transform position last written, to notice moves made by others
    bool written = false;
    State() { corridor.init(kMaxPath); }
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<State>()) {}
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    NavMeshSystem::Of(world()).Add(this);
}

void NavMeshAgent::OnDisable() {
    // GetSystem rather than Of, so that disabling an agent never creates a navigation system.
    if (NavMeshSystem* n = world().GetSystem<NavMeshSystem>()) n->Remove(this);
    // hasPath_ and destination_ are kept, so after enabling, the first Tick places the agent
    // afresh and plans the path again.
    onMesh_ = false;
}

bool NavMeshAgent::Place(NavMeshSystem& nav, const Vector3& worldPosition) {
    NavMeshSystem::Impl& im = nav.impl();
    // Cleared first, so that a failed placement leaves the agent off the mesh and Tick tries
    // again.
    onMesh_ = false;
    if (im.query == nullptr) return false;
    const Vector3 p = worldPosition - Vector3(0, baseOffset, 0) - im.offset;
    const float c[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(im.query->findNearestPoly(c, kPlaceExtents, &im.filter, &ref, nearest)) || ref == 0)
        return false;
    // Shrinks the corridor to this one polygon. Any earlier path is lost while hasPath_ stays as
    // it was, so callers follow up with ResetPath or SetDestination.
    state_->corridor.reset(ref, nearest);
    position_ = Vector3(nearest[0], nearest[1], nearest[2]) + im.offset;
    onMesh_ = true;
    return true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavMeshSystem& nav = NavMeshSystem::Of(world());
    if (!nav.EnsureBuilt() || !Place(nav, position)) return false;
    ResetPath();
    velocity_ = Vector3::zero();
    if (updatePosition) {
        transform()->SetPosition(position_ + Vector3(0, baseOffset, 0));
        // Read back instead of reusing the sum, so that rounding inside the transform is not
        // mistaken in Tick for a move by someone else.
        state_->lastWritten = transform()->position();
        state_->written = true;
    }
    return true;
}

// Leaves velocity_ alone: a moving agent slows down at its acceleration in the following Ticks.
// Warp zeroes it separately.
void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    wantsPath_ = false;
    remaining_ = 0.0f;
    if (onMesh_) {
        const float* p = state_->corridor.getPos();
        state_->corridor.reset(state_->corridor.getFirstPoly(), p);
    }
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // Stored before anything can fail, and as given rather than snapped to the mesh; Tick plans
    // again from this value when the object has been moved.
    destination_ = target;
    NavMeshSystem& nav = NavMeshSystem::Of(world());
    if (!nav.EnsureBuilt()) return false;
    if (!onMesh_ && !Place(nav, transform()->position())) return false;
    NavMeshSystem::Impl& im = nav.impl();
    const Vector3 t = target - im.offset;
    const float tc[3] = {t.x, t.y, t.z};
    // The search box grows with the agent: radius 0.5 and height 2 give 2 by 4 by 2, radius 1
    // gives 4 sideways.
    const float ext[3] = {std::max(radius * 4.0f, 2.0f), std::max(height * 2.0f, 4.0f), std::max(radius * 4.0f, 2.0f)};
    dtPolyRef endRef = 0;
    float end[3];
    if (dtStatusFailed(im.query->findNearestPoly(tc, ext, &im.filter, &endRef, end)) || endRef == 0) {
        hasPath_ = false;
        return false;
    }
    dtPathCorridor& corridor = state_->corridor;
    dtPolyRef polys[kMaxPath];
    int n = 0;
    im.query->findPath(corridor.getFirstPoly(), endRef, corridor.getPos(), end, &im.filter, polys, &n, kMaxPath);
    if (n == 0) {
        hasPath_ = false;
        return false;
    }
    // A partial path ends at the point of its last polygon nearest the target.
    if (polys[n - 1] != endRef) im.query->closestPointOnPoly(polys[n - 1], end, end, nullptr);
    // end has to lie on the last polygon, which the step above ensures for a partial path.
    corridor.setCorridor(end, polys, n);
    hasPath_ = true;
    // Worked out now, so that remaining_ is already right before the next Tick.
    remaining_ = FindCorners(corridor, im).remaining;
    return true;
}

void NavMeshAgent::Shift(const Vector3& offset) {
    position_ += offset;
    destination_ += offset;
    steeringTarget_ += offset;
    // Without this the next Tick would take the origin shift for a move by someone else and plan
    // the path again.
    state_->lastWritten += offset;
}

// Runs in a fixed order: place again if needed, choose a desired velocity from the corners,
// approach it within the acceleration limit, move the corridor, then write position and rotation.
void NavMeshAgent::Tick(NavMeshSystem& nav, float dt) {
    NavMeshSystem::Impl& im = nav.impl();
    Transform* t = transform();
    // Moved by someone else (or not yet placed): start from where the object is.
    if (!onMesh_ || (state_->written && !(t->position() == state_->lastWritten))) {
        if (!Place(nav, t->position())) return;
        // Place has just cut the corridor down to one polygon, so the path must be found again
        // from the new spot.
        if (hasPath_) SetDestination(destination_);
    }
    dtPathCorridor& corridor = state_->corridor;
    const Vector3 pos = Vector3(corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]);
    float desiredSpeed = 0.0f;
    Vector3 dir;
    if (hasPath_) {
        const Corners c = FindCorners(corridor, im);
        remaining_ = c.remaining;
        const bool endInSight = c.endInSight;
        const int ncorners = c.count;
        if (ncorners > 0) {
            const Vector3 next(c.points[0], c.points[1], c.points[2]);
            steeringTarget_ = next + im.offset;
            // Steers in the horizontal plane only; height comes from the mesh when the corridor
            // moves.
            dir = Vector3(next.x - pos.x, 0.0f, next.z - pos.z).normalized();
        } else {
            steeringTarget_ = pos + im.offset;
        }
        const float left = remaining_ - stoppingDistance;
        if (!stopped_ && left > 1e-3f && ncorners > 0) {
            // With acceleration 8 and 0.25 m left, the braking limit below is sqrt(2 * 8 * 0.25) =
            // 2, so a speed of 3.5 becomes 2. It applies only with the end in sight, because until
            // then the distance is an estimate.
            desiredSpeed = speed;
            // Brake to arrive: no faster than can still stop within what is left.
            if (autoBraking && endInSight) desiredSpeed = std::min(speed, std::sqrt(2.0f * acceleration * left));
        }
    } else {
        remaining_ = 0.0f;
    }
    desiredVelocity_ = dir * desiredSpeed;
    // One limit covers speeding up, braking and turning: acceleration 8 and dt 0.02 allow a change
    // of 0.16 m/s per frame.
    velocity_ = Vector3::MoveTowards(velocity_, desiredVelocity_, std::max(acceleration, 0.0f) * dt);
    // Removes the last bit of speed that would carry the agent past its stopping point. A stopped
    // agent is left to slow down normally, and hasPath_ stays true after arrival.
    if (hasPath_ && remaining_ - stoppingDistance <= 1e-3f && desiredSpeed == 0.0f && !stopped_)
        velocity_ = Vector3::zero();  // arrived
    if (velocity_.sqrMagnitude() > 0.0f) {
        Vector3 step = pos + velocity_ * dt;
        // Not past the end of the path.
        if (hasPath_ && velocity_.magnitude() * dt > remaining_ - stoppingDistance && remaining_ > stoppingDistance) {
            // At 10 m/s and dt 0.1 the step would be 1 m; with 0.6 m left it is cut to 0.6. The
            // test for remaining_ > stoppingDistance keeps this length from turning negative and
            // pushing the agent backwards.
            step = pos + velocity_.normalized() * (remaining_ - stoppingDistance);
        }
        const float np[3] = {step.x, step.y, step.z};
        // Slides the point along the surface and stops it at mesh edges, so the agent may end up
        // elsewhere than step. That is why position_ is read from the corridor afterwards.
        corridor.movePosition(np, im.query, &im.filter);
    }
    position_ = Vector3(corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]) + im.offset;
    if (updatePosition) {
        t->SetPosition(position_ + Vector3(0, baseOffset, 0));
        state_->lastWritten = t->position();
        state_->written = true;
    }
    const Vector3 flat(velocity_.x, 0.0f, velocity_.z);
    // Below 0.01 m/s the direction is mostly noise, so the agent keeps its facing.
    if (updateRotation && flat.sqrMagnitude() > 1e-4f) {
        const Quaternion want = Quaternion::LookRotation(flat);
        t->SetRotation(Quaternion::RotateTowards(t->rotation(), want, angularSpeed * dt));
    }
}

}  // namespace sortie::engine

using sortie::engine::NavMeshAgent;
// Lists the tuning values; running state such as destination_, velocity_ and the corridor is left
// out.
SORTIE_REGISTER(NavMeshAgent) {
    c.Field("speed", &NavMeshAgent::speed);
    c.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    c.Field("acceleration", &NavMeshAgent::acceleration);
    c.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    c.Field("autoBraking", &NavMeshAgent::autoBraking);
    c.Field("radius", &NavMeshAgent::radius);
    c.Field("height", &NavMeshAgent::height);
    c.Field("baseOffset", &NavMeshAgent::baseOffset);
    c.Field("updatePosition", &NavMeshAgent::updatePosition);
    c.Field("updateRotation", &NavMeshAgent::updateRotation);
    c.Field("areaMask", &NavMeshAgent::areaMask);
}
