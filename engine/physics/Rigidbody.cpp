/*
 * Keeps a body's motion state and gathers the changes asked of it until they are taken. Velocities
 * are stored at once, moves wait for TakeMove, pushes add up in acc_, and mass or setting edits go
 * through the body's record, rec_, when it has one. Edited records queue in a ListedBodies, which
 * is drained by one BeginListed and then NextListed until it returns null. Vector arguments to the
 * setters and pushes are checked with Finite first, and a refused one leaves the state as it was.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SettingTraits.h"
#include "engine/physics/detail/BulletRecords.h"

namespace sortie::engine {

namespace {
std::string Show(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
}  // namespace

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(world()).Add(this);
}

void Rigidbody::OnDisable() {
    // Find can return null, and then there is nothing to leave.
    if (PhysicsWorld* p = PhysicsWorld::Find(world())) p->Remove(this);
}

// The result is false every time, so a caller can log and fail in one return statement.
bool Rigidbody::Refuse(const Vector3& v, const char* what) const {
    // The body keeps its state: one bad input must not poison the whole simulation.
    Debug::LogError("Rigidbody '" + gameObject()->name + "': refused a non-finite " + what + " " + Show(v));
    return false;
}

// Stores the value only: this neither wakes the body nor lists its record.
void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v, "velocity")) return;
    velocity_ = v;  // the next step starts from here
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w, "angular velocity")) return;
    angularVelocity_ = w;
}

void Rigidbody::SettingEdited() {
    if (rec_ != nullptr) detail::ListSettingsEdit(*rec_);
}

void Rigidbody::MarkMassChanged() {
    // Without a record the fields alone hold the change.
    if (rec_ != nullptr) detail::ListMassEdit(*rec_);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Finite(local, "centre of mass")) return;
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    MarkMassChanged();
}

void Rigidbody::ResetCenterOfMass() {
    // Only the flag drops. centerOfMass_ keeps its last value, and worldCenterOfMass goes on
    // reading it until something overwrites it.
    customCenterOfMass_ = false;
    MarkMassChanged();
}

void Rigidbody::SetInertiaTensor(const Vector3& principal) {
    if (!Finite(principal, "inertia tensor")) return;
    // Signs are dropped, so (-2, 3, 0) is stored as (2, 3, 0); a zero stays zero.
    inertiaTensor_ = Vector3(std::fabs(principal.x), std::fabs(principal.y), std::fabs(principal.z));
    customInertia_ = true;
    MarkMassChanged();
}

void Rigidbody::ResetInertiaTensor() {
    customInertia_ = false;
    MarkMassChanged();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform* t = transform();
    // The local offset is rotated but not scaled.
    return t->position() + t->rotation() * centerOfMass_;
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

// Writes the transform immediately, unlike MovePosition, which leaves it in place and records a
// target.
void Rigidbody::SetPosition(const Vector3& p) {
    if (Finite(p, "position")) transform()->SetPosition(p);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q.normalized());
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!Finite(p, "position")) return;
    // TakeMove hands out a full pose, so the half that was not asked for is filled from the
    // transform. A rotation already waiting is kept, which lets MovePosition and MoveRotation be
    // called in either order.
    if (!hasMoveRotation_) moveRotation_ = transform()->rotation();
    movePosition_ = p;
    hasMovePosition_ = true;
    transform()->NoteEdit();  // the sync takes the move
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!hasMovePosition_) movePosition_ = transform()->position();
    moveRotation_ = q.normalized();
    hasMoveRotation_ = true;
    transform()->NoteEdit();
}

// The sync's list of bodies, marked by the components' setters and by the simulation itself alike.
void detail::ListBody(BodyRec& b) {
    // The flag keeps a record from entering edits twice while it waits there.
    if (b.listed) return;
    b.listed = true;
    b.listedIn->edits.push_back(&b);
}

// Edits are left alone, so records held back by the last pass are picked up by this one. Drain a
// pass to null before starting another: records still in walk have already lost their listed mark
// and would be forgotten here.
void detail::BeginListed(ListedBodies& list) {
    list.walk.clear();
    list.behind = 0;
    list.passed = 0;
}

// Returns waiting records in rising seq, taking in those listed during the pass. With 5, 2 and 9
// listed, walk becomes 9, 5, 2 and 2 comes out. If 7 and 1 are listed next, 7 joins this pass,
// while 1 is already passed and stays in edits for the following one.
detail::BodyRec* detail::NextListed(ListedBodies& list) {
    std::vector<BodyRec*>& edits = list.edits;
    std::vector<BodyRec*>& walk = list.walk;
    if (edits.size() > list.behind) {
        for (std::size_t i = list.behind; i < edits.size(); ++i) {
            BodyRec* b = edits[i];
            // Equality counts as passed, so a record listed again during its own turn waits for
            // the next pass instead of looping in this one.
            if (b->seq <= list.passed) {
                edits[list.behind++] = b;
            } else {
                // Cleared before the record's turn, so a later edit can list it again; the sort
                // below drops the duplicate.
                b->listed = false;
                walk.push_back(b);
            }
        }
        edits.resize(list.behind);
        // By seq from the back, each once: a few bodies at a time, sorted in place.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < walk.size(); ++i) {
            BodyRec* b = walk[i];
            std::size_t at = kept;
            while (at > 0 && walk[at - 1]->seq < b->seq)
                --at;
            if (at > 0 && walk[at - 1] == b) continue;
            for (std::size_t k = kept; k > at; --k)
                walk[k] = walk[k - 1];
            walk[at] = b;
            ++kept;
        }
        walk.resize(kept);
    }
    if (walk.empty()) return nullptr;
    BodyRec* b = walk.back();
    walk.pop_back();
    list.passed = b->seq;
    return b;
}

void detail::ListMassEdit(BodyRec& b) {
    // Set before ListBody, which returns early for a record that is already listed.
    b.massDirty = true;
    ListBody(b);
}

void detail::ListBuild(BodyRec& b) {
    b.dirty = true;
    ListBody(b);
}

// Hands over the waiting move once and clears it. When none is waiting, p and q are left
// untouched.
bool Rigidbody::TakeMove(Vector3& p, Quaternion& q) {
    if (!hasMovePosition_ && !hasMoveRotation_) return false;
    p = movePosition_;
    q = moveRotation_;
    hasMovePosition_ = hasMoveRotation_ = false;
    return true;
}

// Each mode has its own sum, so pushes of different kinds can be mixed before they are used.
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (!Finite(f, "force")) return;
    switch (mode) {
        case ForceMode::Force:
            acc_.force += f;
            break;
        case ForceMode::Acceleration:
            acc_.acceleration += f;
            break;
        case ForceMode::Impulse:
            acc_.impulse += f;
            break;
        case ForceMode::VelocityChange:
            acc_.velocityChange += f;
            break;
    }
    acc_.any = true;
    if (rec_ != nullptr) rec_->pushWaiting = true;  // a welded body's integration looks at its pushes
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
    if (!Finite(f, "force")) return;
    AddForce(transform()->rotation() * f, mode);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (!Finite(t, "torque")) return;
    switch (mode) {
        case ForceMode::Force:
            acc_.torque += t;
            break;
        case ForceMode::Acceleration:
            acc_.angularAcceleration += t;
            break;
        case ForceMode::Impulse:
            acc_.angularImpulse += t;
            break;
        case ForceMode::VelocityChange:
            acc_.angularVelocityChange += t;
            break;
    }
    acc_.any = true;
    if (rec_ != nullptr) rec_->pushWaiting = true;  // a welded body's integration looks at its pushes
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
    if (!Finite(t, "torque")) return;
    AddTorque(transform()->rotation() * t, mode);
}

// The push acts at the centre of mass and adds a torque of arm cross force. With mass 2, an
// acceleration of (0, 3, 0) becomes a force of (0, 6, 0); applied one unit along x from the
// centre, it adds a torque of (0, 0, 6).
void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
    if (!Finite(f, "force") || !Finite(p, "force position")) return;
    // Acceleration and velocity-change forces act as the force or impulse that would give them to this mass.
    const float m = mass;
    Vector3 force = f;
    ForceMode as = mode;
    if (mode == ForceMode::Acceleration) {
        force = f * m;
        as = ForceMode::Force;
    } else if (mode == ForceMode::VelocityChange) {
        force = f * m;
        as = ForceMode::Impulse;
    }
    AddForce(force, as);
    AddTorque(Vector3::Cross(p - worldCenterOfMass(), force), as);
}

bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* p = PhysicsWorld::Find(world());
    // With no physics world the answer is false.
    return p != nullptr && p->IsSleeping(*this);
}

void Rigidbody::Sleep() {
    if (PhysicsWorld* p = PhysicsWorld::Find(world())) p->Sleep(*this);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* p = PhysicsWorld::Find(world())) p->WakeUp(*this);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Spin adds angular velocity cross arm: moving at (1, 0, 0) and turning at (0, 0, 2), a point
    // 3 along x from the centre of mass moves at (1, 6, 0).
    return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

}  // namespace sortie::engine

using sortie::engine::Rigidbody;
// Only plain settings are registered, not velocities, custom mass properties or waiting moves and
// pushes. Each name is a string separate from its member pointer, so renaming a member does not
// change it.
SORTIE_REGISTER(Rigidbody) {
    c.Field("mass", &Rigidbody::mass);
    c.Field("drag", &Rigidbody::drag);
    c.Field("angularDrag", &Rigidbody::angularDrag);
    c.Field("useGravity", &Rigidbody::useGravity);
    c.Field("isKinematic", &Rigidbody::isKinematic);
    c.Field("constraints", &Rigidbody::constraints);
    c.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    c.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    c.Field("detectCollisions", &Rigidbody::detectCollisions);
}
