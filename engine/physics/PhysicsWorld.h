#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

namespace sortie::engine {

class Collider;
class Joint;
class Rigidbody;
class WheelCollider;

// The simulation of one World: made on demand by the first body or collider, stepped in every fixed step
// (single-threaded, one step of fixedDeltaTime, so a run repeats bit for bit).
//
// Each step: colliders are re-attached and re-shaped where their objects changed; poses written to transforms
// since the last step become teleports (kinematic bodies move that way); wheel forces are added; every body's
// accumulated forces, gravity and drag update its velocity; the solver resolves contacts and joints and moves
// the bodies; poses go back to the transforms; fast bodies are swept; collision and trigger callbacks run; joints
// over their break force break.
class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    static PhysicsWorld& Of(World& world);
    static PhysicsWorld* Find(const World& world);

    int order() const override { return -100; }  // before the other systems see the step's poses
    void FixedStep(float dt) override;

    World& world() const { return world_; }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g) { gravity_ = g; }
    bool queriesHitTriggers = true;
    // Queries whose layers (and trigger rule) can meet only static solids, and the sweeps of fast bodies, walk a
    // tree of the static solids beside the whole broadphase; the answers are the same as the whole broadphase
    // gives, which is what false asks for. Such a query brings only the static solids up to date (see
    // SyncTransforms): the bodies wait for the frame's first query that can meet them, or the step.
    bool walkStaticTree = true;
    // A sweep tests only the parts near the path of the swept shape (within its bounding radius and the margins):
    // the triangles of a terrain, the parts of a moving body it is swept against in that body's frame, in the order
    // and by the arithmetic Bullet tests them, which finds the same hits. False tests every triangle in the box of
    // the whole sweep and every part of a body, as Bullet does.
    bool trimSweeps = true;
    // A body with no solids (one that only moves, or carries only triggers) has nothing to touch: its pairs are
    // left out of the contact pass, before an algorithm is built for them. Its triggers pair as their own objects.
    // False tracks and tests those pairs like any other, which finds the same (no) contacts.
    bool skipShapelessPairs = true;
    // The contact pass walks the broadphase's pairs itself, in the cache's order, and hands each to its near callback
    // as Bullet's walk would (through a callback object, a call for each pair); a pair left out for a body without
    // solids is left out in line. False leaves the walk to Bullet; the pairs tested and their order are the same.
    bool walkPairsInLine = true;
    // A pair Bullet has already met, with no contact kept, whose shapes (spheres, boxes, capsules, or a compound of
    // them and one of those) lie further apart than Bullet keeps contacts at, is passed over by the contact pass:
    // its narrow phase would find nothing and change nothing. False tests every pair, with the same contacts.
    bool skipApartPairs = true;
    // A pair whose two objects rest (each asleep or a static solid) is passed over before anything of it is measured:
    // the dispatcher refuses such a pair, so its narrow phase does nothing. What was kept of it apart holds still, as
    // its objects' travel is read from where they stand. False measures such pairs as any other, with the same
    // contacts.
    bool skipRestingPairs = true;
    // A pair found apart by some room is passed over again, untested, until its two objects' shapes may have moved
    // by that much between them since (their motion summed, turns included): until then it is apart still. False
    // measures every such pair at every step; the pairs passed over are the same.
    bool boundApartPairs = true;
    // A pair of two primitives found apart keeps where the point its distance is measured from was (the offset
    // between their origins, or a sphere's centre in a box's frame) and by how much it was apart: while that point
    // has moved by less, the pair is passed over without being measured, as it would be found apart. False measures
    // every such pair at every step.
    bool boundPrimitivePairs = true;
    // With skipApartPairs, a trigger pair of two spheres found touching keeps the offset between their centres and
    // by how much they overlapped: while that offset has moved by less, the pair keeps the point its manifold holds and
    // is not tested again, as it would be found touching (a hand's trigger on a control in the cockpit, both carried
    // by the jet). The trigger events are the same; false tests every such pair at every step.
    bool keepTouchingTriggers = true;
    // A trigger pair of a convex and the terrain whose convex lies above every corner of the terrain cells under its
    // box is not tested: the narrow phase would hand it no triangle and find no contact. Its manifold is emptied as
    // for any trigger pair. False tests every such pair, with the same (no) contacts.
    bool skipTriggersAboveGround = true;
    // A box the broadphase is given that the tree leaf it has still holds leaves the leaf as it is; one it does not
    // hold is set looser, reaching ahead along the object's motion, so that an object carried at speed (a hand in
    // a cockpit) is not put back into the tree at every step. The pairs found are the same, some sooner. False
    // gives Bullet every box as it comes.
    bool keepLooseBoxes = true;
    // A body in the air tests whether anything lies near its wheels' suspension rays before casting them. The rays
    // are kept in the body's frame while no wheel's settings and no transform between a wheel and its body change,
    // so the test needs only the body's pose; the answers are the same as measuring every wheel, which is what
    // false asks for.
    bool boundWheelProbes = true;
    // With boundWheelProbes, a room around a body's wheel rays (reaching ahead along its travel) found to hold
    // nothing they could test answers the test for the rays inside it, until an object comes or goes, a collider
    // joins or leaves a body, a layer or the layers the rays test change, or a box they could test grows into the
    // room. False walks the broadphase at every test; the answers are the same.
    bool keepWheelRooms = true;
    // With boundWheelProbes, the box of the rays kept in the body's frame is kept with them while the same wheels
    // are active, rather than made anew from the rays at every test. False makes it at every test; the boxes are
    // the same.
    static inline bool keepWheelRayBoxes = true;
    // With keepWheelRooms, a room is found clear of all but the objects of the bodies welded to the body (stores
    // under its wings, which move with it), and answers for a box inside it that none of those meets. False: the
    // room must hold nothing the rays could test.
    static inline bool roomsPastHeldBodies = true;
    // The torque a welded body's joint gave it over the step, which only a torque limit reads at once, is worked out
    // when first read, from what the step kept of it; with no limit set nothing may read it at all. False works it
    // out at every step; the torques read are the same.
    bool deferWeldedValues = true;
    // Frames that did not change are not worked out again: a welded body's centre of mass in its carrier's body
    // frame is taken from the carrier's last fold of the masses while that still holds, by the integration and by
    // the placing after the step; a body's triggers are posed from its frame worked out once for all of them; a
    // centre of mass that moves in its body (fuel burning) re-places its solids from what their frames in the body
    // gave last time, and works out their compound's box from each solid's reach about its origin, kept while its
    // axes and shape stay (see detail::BodyCompound); a body's frame moved to its centre of mass and back (the sync's
    // poses, its triggers', a refold's, the contact pass's travel) keeps its axes as they are where their product with
    // the identity would give every element back unchanged (none zero, infinite or NaN), and works out only the origin;
    // a trigger's frame from its body's is worked out in SSE lanes, each as Bullet's scalar product works out its
    // element. False works each out where it is used, with Bullet's products; the values are the same to the bit.
    bool reuseBodyFrames = true;
    // The broadphase boxes of bodies and of their triggers stay in Bullet's tree of moving objects, changed there,
    // instead of going to its tree of still objects once left alone for two steps and back at their next change.
    // The pairs found are the same, maybe in another order (and one whose box Bullet would have grown by its margin
    // maybe a step later). False leaves them to Bullet.
    bool keepMoversDynamic = true;
    // A trigger on a body whose frame and broadphase box are as they were when its box was last kept (after the
    // step that posed it) is passed over by the next step's bounds pass, which would keep the same box. False visits
    // every active object.
    bool skipStillTriggers = true;
    // The bounds pass of a step walks a list of the world's objects in its order less those out of the simulation (a
    // welded body's and its triggers'), which it would pass over, made anew once an object came or went or an
    // activation was forced (a body rebuilt or put to sleep by hand). False walks every object.
    bool walkSimulatedBounds = true;
    // The bounds passes, and the sync for the moving objects it poses, look at whether an object's leaf and its
    // broadphase box hold the box just measured before working out how far the object moves in a step, which only a
    // box set anew needs (the sync's boxes otherwise take Bullet's way to the broadphase, where loose boxes are kept
    // the same way). False works it out for every box; the boxes kept are the same.
    bool holdKeptBoxes = true;
    // That look, for a collider's object, first asks a box its leaf and its broadphase box were found to hold (kept
    // in the collider's record until a box is next given to it; one it holds they hold as well), so that the proxy
    // and its leaf, on lines of their own, are read only when it does not hold the box. False reads them every
    // time; the boxes held are the same.
    bool keepHoldsInRecord = true;
    // The bounds passes work out the box of a sphere and of a body without solids (the empty shape) in line, as those
    // shapes work it out, rather than asking the shape. False asks every shape; the boxes are the same to the bit.
    bool boxShapesInLine = true;
    // A body whose centre of mass moved in it (fuel burning, a store let go) gets its box the way the sync's posed
    // bodies get theirs (with holdKeptBoxes, one its leaf and its box still hold is left as it is, its motion not
    // worked out) rather than through Bullet's own update. False takes Bullet's; the boxes are the same.
    bool holdRefoldedBoxes = true;
    // Among many moving bodies, a sweep looks for those in reach along their bounds sorted by their least x once a
    // step, testing only those whose x range meets its own; the bodies it finds are listed in the same order as a
    // test of every one lists them. False tests the bounds of every moving body.
    bool sortSweepMovers = true;
    // A sweep leaves out the moving bodies carried in its body's tree or carrying it; one whose topmost carrier (the
    // topmost body above it, as the sync's marks of the hierarchy found it) is the other is known to be so without a
    // walk up the tree. False walks up both trees for every such body; the bodies left out are the same.
    static inline bool carriedByCarrier = true;
    // A body whose centre of mass moved in it (fuel burning) has the sync visit only those of its triggers not
    // already posed from where it stands: the move carries the pose of one posed from the body as it was over to the
    // new centre, and the sync's pose would find it so and leave it. False visits every trigger; the poses are the
    // same.
    static inline bool passPosedTriggers = true;
    // A part whose sweep's reach lies above every corner of the terrain cells under it, by more than the terrain's
    // margin and a slack, does not count the terrain as in its reach, and its sweep through the broadphase passes the
    // terrain over: the sweep could hit none of its triangles. A part with nothing else in reach is not swept through
    // the broadphase at all. False counts the terrain as in reach wherever its box meets the part's and sweeps the
    // part against it; the hits are the same.
    static inline bool skipSweepsAboveTerrain = true;
    // With trimSweeps, a part swept against a moving body is not cast against a part of it (or the whole body) whose
    // box in its own frame misses the swept part's box there (at the start, moved along the path and grown by the
    // most the part's turn can move a point of it): the cast could find nothing. False casts against every part
    // in reach of the path; the hits are the same.
    static inline bool skipSweepsOutOfShapeBox = true;
    // A part swept against a moving body is not cast against a collider of it that makes a trigger pair with the
    // part the step's discrete pass found touching (a point of theirs in the dispatcher's manifolds): the pair
    // touches this step whatever the cast finds, and a trigger pair's points are not read. False casts as before;
    // the events are the same.
    static inline bool skipTouchedTriggerCasts = true;
    // The parts of a swept body take a moving body's triggers where they ended and their boxes there, and the
    // boxes of its solids in its compound's frame, as the first part cast against them worked them out. False
    // works them out for every part; they are the same.
    static inline bool keepSweptFrames = true;
    // With keepSweptFrames and trimSweeps, a part swept against a moving body is tested first against the box
    // holding all of the body's solids (in its compound's frame) and the box holding those of its triggers taken
    // whole, two or more: a path out of the reach of such a box is out of the reach of every one inside, which is
    // not tested then. False tests each one; the casts are the same.
    static inline bool skipSweepsOutOfUnion = true;
    // A body with no other moving body in reach of its sweep, whose whole reach (every part's origin within its
    // farthest from the centre of mass, each part's reach as large as the largest's) meets no box of a static solid
    // and none of the other objects a sweep looks for, is not swept: no part's reach, which lies within it, meets
    // one. False works out every part's reach and looks for what meets them; the sweeps are the same (none).
    static inline bool skipSweepsOutOfBodyReach = true;
    // With skipSweepsOutOfBodyReach and skipSweepsAboveTerrain, a terrain whose cells under the body's whole reach
    // lie below it (by the margin and slack a part's sweep allows) does not count as meeting that reach: no part's
    // reach within it would count the terrain either. A body flying low over the ground is then not swept where
    // nothing else is near. False counts the terrain wherever its box meets the reach; the sweeps are the same.
    static inline bool passTerrainBelowBodyReach = true;
    // With skipSweepsOutOfBodyReach, the reach of a body's parts (the farthest one's distance from the centre of
    // mass and the largest disc among them) is kept from the step that worked it out while no part was made, given,
    // taken or moved in the body and its centre of mass stays where it was. False works it out from the parts at
    // every step; the reach is the same.
    static inline bool keepPartsReach = true;
    // The step's passes over the simulated bodies walk a list of the bodies not welded to another, kept in their
    // order and made anew when a body comes or goes or a weld is made or let go; a welded body, which moves only
    // with its carrier after the step, is not visited. False visits every body and passes over the welded ones.
    bool walkFreeBodies = true;
    // A welded body's step reads what it needs from its record and its carrier's rather than from its component and
    // the broadphase: the boxes it was given (its own and its triggers') are compared with those it keeps only once
    // the broadphase has set one of them since (the broadphase notes every box it sets in the body's record), its
    // pushes are looked at only once its component was given one, and its inertia is taken from its share of the
    // carrier's fold while that holds. False reads them at every step; the boxes set and the values read are the
    // same.
    bool keepHeldInRecord = true;
    // A welded body hanging in its carrier's tree takes its pose version from its carrier's and the edits between
    // them as last measured, while no transform between them (they are watched, see Transform::Watch) was edited
    // and no scale or parent changed: the chain is not walked at every step. False walks it; the versions are the
    // same.
    bool watchHeldChains = true;
    // A step in which no joint is left to the solver, no contact is to be solved and no body holds a force of
    // Bullet's own (ours go into the velocities before the step) leaves out Bullet's solver pass, and its island
    // pass too while every body is an island of its own (bodies near each other, a pair in the broadphase, share
    // one), and does what they would do then: an island told it may sleep sleeps, an awake kinematic body wakes what
    // it meets, and every other body keeps its velocities and pose; the bodies then move to the poses worked out for
    // them before the contacts, not worked out again. The predictive contact pass is left out while no body could
    // make a contact there, and a body without damping is not damped. Activation states, rest times, velocities and
    // poses are Bullet's to the bit; false leaves every step to Bullet's passes.
    bool skipLoneIslands = true;
    // With it, the island tags are given to a list of the simulated objects in the world's order: the static and
    // kinematic ones hold what the tags would give them (no island, no companion, a hit fraction of one) from an
    // island pass that tagged every object until an object comes or goes, an activation is forced (a body rebuilt,
    // put to sleep by hand; the list is made anew) or Bullet's solver runs (it gives a kinematic body a companion of
    // its own): the next pass tags every object. False tags every object at every step.
    bool walkMovingIslands = true;
    // With that list, the island pass looks through the broadphase's pairs for two bodies near each other only while
    // two of the listed objects could share an island (simulated, taking contacts): a jet among its kinematic hands,
    // its triggers and the static world has pairs, none of which joins anything. False reads every pair each step.
    bool passPairsOfOneJoiner = true;
    // The welded step leaves out the terms of its products that add only zeros: a welded body hanging unturned on
    // its carrier takes the carrier's axes as its own rather than their product with the identity, and a body on
    // the carrier's axes turns its inertia into the world from those axes scaled by its moments rather than from
    // their product with a diagonal. Only where the axes' elements (1e-15 to 2 in size) and the moments (1e-20 to
    // 1e20) leave every such term a zero that changes nothing; otherwise, and with false, every product is worked
    // out. With it, the angular drag of a body on the carrier's axes is worked out in SSE lanes, each lane as the
    // scalar products work out its element. The velocities are the same to the bit.
    bool trimWeldedProducts = true;
    // The welded step keeps the vectors its bodies add up (their arms, the impulses and moments summed over them, the
    // velocities they start the step with, their drag) in SSE lanes, each lane as the scalar arithmetic works out its
    // element and in the same order: the velocities are the same to the bit. False works them out element by element.
    bool integrateInLanes = true;
    // The fold of a carrier's and its welded bodies' inertia about their common centre adds each body's part a row
    // at a time in SSE lanes, each lane as the scalar sums add its element and in their order: the same bits. False
    // adds element by element.
    bool foldInLanes = true;
    // A welded body's velocity after the step, its point of the carrier moving with it, is worked out from the
    // carrier's axes and velocities held in SSE lanes once for all its welded bodies, each lane as the scalar
    // arithmetic works out its component: the same bits. False works it out component by component.
    bool followInLanes = true;
    // Whether a welded body's boxes still hold it after its carrier's step (the carrier's shift and turn since they
    // were set, against their slack) is worked out in SSE lanes, each lane as the scalar arithmetic works out its
    // element: the same answer. False works it out element by element.
    bool heldCheckInLanes = true;
    // A body whose kinetic energy per kilogram, J/kg, stays below this for a short while sleeps; 0 keeps every
    // body awake.
    float sleepThreshold = 0.005f;

    bool IsSleeping(const Rigidbody& body) const;
    void Sleep(Rigidbody& body);
    void WakeUp(Rigidbody& body);

    // The layer collision matrix (symmetric, 32 x 32) and pairs of colliders that never touch.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;
    // Layers that layer collides with, as a mask.
    int GetLayerCollisionMask(int layer) const;

    void SetMaterial(const PhysicMaterial& material);
    const PhysicMaterial* FindMaterial(std::string_view name) const;  // " (Instance)" suffixes are ignored

    // Queries. direction need not be unit length; distances are along it.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                 int layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A ray straight down from origin, cast unless what it could meet lies off the line below origin or farther
    // than reach (see Physics::RaycastDown). The bounds are read when the ray can meet only static solids: those
    // of the static solids whose boxes hold the line. While boundDownRays is false every such ray is cast.
    DownRay RaycastDown(const Vector3& origin, RaycastHit& hit, float maxDistance, float reach,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool boundDownRays = true;
    // A ray that runs along a terrain's up axis inside one of its cells is tested against that cell's two triangles
    // directly, as Bullet's walk of the terrain would test them, with the same hit; one of another kind, and every
    // ray asking for all its hits, takes Bullet's walk. False gives every ray Bullet's walk.
    bool directTerrainRays = true;
    // How many terrains were tested that way.
    std::uint64_t terrainRaysDirect() const;
    // A ray meeting a mesh collider's box is tested against the triangles near it that the mesh kept for a ray
    // cast nearly in place before (a window), or finds them anew and keeps them, as Bullet's walk of the mesh's tree
    // would hand them to its triangle test: the same triangles in the same order, so the same hit. False gives
    // every ray Bullet's walk.
    static inline bool keepMeshRayWindows = true;
    // How many meshes were tested that way.
    std::uint64_t meshRaysKept() const;
    // A slanted ray asking for its nearest hit tests a terrain after every other object its walk meets, a terrain
    // hit winning over those as it would have in the walk's order, and passes the terrain by when the ray runs
    // above every cell near it up to the nearest hit found: the same hit as Bullet's walk. False tests each
    // terrain in the walk's order.
    static inline bool lateTerrainRays = true;
    // How many terrains were passed by that way.
    std::uint64_t terrainRaysPassed() const;
    // How many rays straight down were answered from the bounds without being cast.
    std::uint64_t downRaysBounded() const;
    // Every collider hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // As Raycast, never hitting triggers or the colliders of ignoreBody (wheels, sensors on a body).
    bool RaycastIgnoring(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, const Rigidbody* ignoreBody);
    // Colliders touching the sphere, in the order they were registered.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into results (emptied first), whose capacity a caller that asks often keeps.
    void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, int layerMask = kAllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the capsule of radius around the segment point0..point1 (what a sphere moving along the
    // segment sweeps through), in the order they were registered. With wanted, only the colliders it accepts are
    // tested and given: those of the whole answer that it accepts, in the same order.
    std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                          int layerMask = kAllLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                          bool (*wanted)(const Collider*) = nullptr);
    // Brings the simulation up to date with transforms moved since the last step. Queries do it once a frame, at
    // the first that can meet a body; one before it that can meet only static solids places the static solids
    // moved since and sees them as they are when it asks.
    void SyncTransforms();

    // Floating origin: moves every root object, body, joint frame and contact by offset, keeping velocities and
    // adding no impulse. Listeners (navigation) follow. Root objects on a layer of keepRootLayers (a mask; screen
    // overlays) stay where they are, with everything in their trees.
    void ShiftOrigin(const Vector3& offset, int keepRootLayers = 0);
    std::vector<std::function<void(const Vector3&)>> originShifted;

    // Triangles of the static solid colliders on the layers of mask, world space, in no particular winding
    // (navigation meshes). Convex shapes give their bounding boxes.
    void CollectStaticGeometry(std::vector<Vector3>& vertices, std::vector<int>& triangles, int layerMask = kAllLayers);

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    // How many times a body's solids were re-placed in its compound because they moved inside it (each rebuilds
    // the body's bounds); a body moved as a whole re-places none.
    std::uint64_t compoundRefits() const;
    // How many queries walked the tree of static solids alone (see walkStaticTree).
    std::uint64_t staticTreeWalks() const;
    // How many queries brought only the static solids up to date, leaving the bodies to a later sync.
    std::uint64_t staticOnlySyncs() const;
    // How many times a body's wheel rays were measured from the wheels' transforms for its clear test (see
    // boundWheelProbes).
    std::uint64_t wheelRaysMeasured() const;
    // How many clear tests a room kept clear around the wheel rays answered (see keepWheelRooms).
    std::uint64_t wheelRoomsKept() const;
    // How many syncs weighed which fixed joints to simulate as welds: those where a joint, its bodies' settings or
    // builds, or the colliders on bodies may have changed since a weighing that changed nothing.
    std::uint64_t weldWeighings() const;
    // Colliders and bodies with a setting written since the last sync: what its settings pass compares besides
    // meshes and terrains (unless the registrations or the hierarchy changed, when it compares every one).
    std::size_t pendingSettingsEdits() const;
    // How many times the contact pass left out a pair with a body that has no solids (see skipShapelessPairs).
    std::uint64_t shapelessPairsSkipped() const;
    // How many pairs the contact passes walked themselves (see walkPairsInLine).
    std::uint64_t pairsWalkedInLine() const;
    // How many times the contact pass passed over a pair whose shapes lay apart (see skipApartPairs).
    std::uint64_t apartPairsSkipped() const;
    // How many times the contact pass passed over a pair of two resting objects (see skipRestingPairs).
    std::uint64_t restingPairsSkipped() const;
    // How many of those were passed over untested, still within the room they were found apart by (see
    // boundApartPairs).
    std::uint64_t apartPairsBounded() const;
    // How many times a pair of primitives was passed over by what was kept of it apart (see boundPrimitivePairs).
    std::uint64_t primitivePairsBounded() const;
    // How many times a trigger pair of two spheres was kept touching untested (see keepTouchingTriggers).
    std::uint64_t touchingTriggersKept() const;
    // How many times a trigger pair was left untested above the terrain (see skipTriggersAboveGround).
    std::uint64_t triggersAboveGround() const;
    // How many boxes were handed to Bullet's broadphase (each moves a tree leaf; see keepLooseBoxes).
    std::uint64_t boxesSet() const;
    // How many boxes of bodies and of their triggers were kept out of Bullet's moves between its trees, summed over
    // the steps' pair searches (see keepMoversDynamic).
    std::uint64_t moversKeptDynamic() const;
    // How many times the bounds pass passed over a trigger on a body (see skipStillTriggers).
    std::uint64_t stillTriggersSkipped() const;
    // How many objects the bounds passes did not visit, out of the simulation, summed over the steps (see
    // walkSimulatedBounds).
    std::uint64_t boundsPassedOver() const;
    // How many boxes the bounds passes found held by their leaves at once (see holdKeptBoxes).
    std::uint64_t keptBoxesHeld() const;
    // How many of those were found held by the box kept in a collider's record (see keepHoldsInRecord).
    std::uint64_t holdsFoundInRecord() const;
    // How many moving bodies' bounds a sweep did not test, lying outside its own along x (see sortSweepMovers).
    std::uint64_t sweepMoversPassedOver() const;
    // How many times a part's sweep left the terrain out of its reach, lying above it (see skipSweepsAboveTerrain).
    std::uint64_t sweepsAboveTerrain() const;
    // How many casts against a moving body's colliders were left out, their trigger pairs touching (see
    // skipTouchedTriggerCasts).
    std::uint64_t touchedCastsSkipped() const;
    // How many bodies' sweeps were left out, nothing lying in their whole reach (see skipSweepsOutOfBodyReach).
    std::uint64_t sweepsOutOfBodyReach() const;
    std::uint64_t partsReachKept() const;  // reaches of a body's parts kept from an earlier step (keepPartsReach)
    // How many welded bodies the steps' passes over the bodies did not visit, summed over the steps (see
    // walkFreeBodies).
    std::uint64_t weldedBodiesPassedOver() const;
    // How many steps left out Bullet's solver pass (see skipLoneIslands).
    std::uint64_t loneIslandSteps() const;
    // How many island passes did not read the broadphase's pairs (see passPairsOfOneJoiner).
    std::uint64_t lonePairsPassedOver() const;
    // How many of the island passes tagged only the listed simulated objects (see walkMovingIslands).
    std::uint64_t movingIslandWalks() const;
    // The body's activation as the simulation keeps it, for checks: Bullet's state (1 awake, 2 asleep, 3 let
    // sleep, 4 kept awake, 5 not simulated; 0 out of the world) and how long Bullet has timed it at rest.
    std::pair<int, float> ActivationOf(const Rigidbody& body) const;

    // Registration by the components.
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(Joint* joint);
    void Remove(Joint* joint);

    struct Impl;

private:
    // A query's sync: the frame's first (or the first since a registration) brings everything up to date, unless
    // the query can meet only static solids, when only those are placed.
    void SyncIfStale(int layerMask, QueryTriggerInteraction triggers);

    World& world_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
};

}  // namespace sortie::engine
