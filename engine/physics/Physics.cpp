/*
 * Static entry points that look up the current world's physics on every call and pass the
 * arguments on. No state is kept here, so a change of current world takes effect from the next
 * call. Linecast alone works out its arguments, turning two points into a direction and a length.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace sortie::engine {

namespace {
// The current world is dereferenced without a check, so each function of Physics needs one to
// exist when called.
PhysicsWorld& Current() {
    return PhysicsWorld::Of(*World::Current());
}
}  // namespace

Vector3 Physics::gravity() {
    return Current().gravity();
}
// PhysicsSettings::Awake uses the same setter, so whichever of the two runs last decides the
// gravity.
void Physics::SetGravity(const Vector3& g) {
    Current().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return Current().queriesHitTriggers;
}
// Writes the world's own field, which PhysicsSettings::Awake also sets; a later call here replaces
// the scene's choice.
void Physics::SetQueriesHitTriggers(bool hit) {
    Current().queriesHitTriggers = hit;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Filled by the world's raycast and dropped, since this overload reports only whether
    // something was hit.
    RaycastHit hit;
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

DownRay Physics::RaycastDown(const Vector3& origin, RaycastHit& hit, float maxDistance, float reach, int layerMask,
                             QueryTriggerInteraction triggers) {
    return Current().RaycastDown(origin, hit, maxDistance, reach, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    // The direction goes on unnormalized with its length as the distance: from (0, 0, 0) to (0, 0,
    // 5) it is (0, 0, 5) and 5. The cast stops at end because the distance is a length, not a
    // multiple of the direction. Equal points give a zero direction and a distance of 0.
    const Vector3 d = end - start;
    return Current().Raycast(start, d, hit, d.magnitude(), layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Current().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return Current().OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, int layerMask,
                            QueryTriggerInteraction triggers) {
    Current().OverlapSphere(center, radius, results, layerMask, triggers);
}

// The filter is a plain function pointer, so a lambda can be passed only if it captures nothing.
std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction triggers,
                                               bool (*wanted)(const Collider*)) {
    return Current().OverlapCapsule(point0, point1, radius, layerMask, triggers, wanted);
}

// Both arguments are layer numbers, the same 0 to 31 that index the rows and bits of the settings'
// layer matrix.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    Current().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return Current().GetIgnoreLayerCollision(a, b);
}
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    Current().IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    return Current().GetIgnoreCollision(a, b);
}
void Physics::SyncTransforms() {
    Current().SyncTransforms();
}

}  // namespace sortie::engine
