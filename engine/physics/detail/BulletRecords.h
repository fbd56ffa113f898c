#pragma once

// Private to engine/physics: the Bullet objects behind the components. Never include from outside this folder.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyCompound.h"
#include "engine/physics/detail/RecordPool.h"

namespace sortie::engine {

class Joint;
class Rigidbody;
class Transform;
class WheelCollider;

namespace detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Exact comparison: a pose that differs in any bit from the one the simulation wrote was moved by someone else.
inline bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The torque about its centre of mass that turned a welded body's angular velocity by turned (world space) over dt,
// its axes being turn and its principal inertia inertia: the joint's share of the change.
inline Vector3 HeldTorqueOf(const btMatrix3x3& turn, const Vector3& turned, const Vector3& inertia, float dt) {
    const btVector3 local = turn.transpose() * ToBt(turned);
    return FromBt(turn * (local * ToBt(inertia))) / dt;
}

enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2, kQueryObject = 3 };

struct BodyRec;

// The bodies listed for the next sync (see ListBody), and the state of a sync's walk over them (see NextListed).
struct ListedBodies {
    std::vector<BodyRec*> edits;
    std::vector<BodyRec*> walk;  // the bodies ahead, by seq from the back
    std::size_t behind = 0;      // edits[0, behind): listed behind the walk
    std::uint32_t passed = 0;    // the seq of the last body taken
};

// The broadphase box given to a welded body or to one of its triggers, kept while its carrier has not carried the
// shape out of it: a box found otherwise has been set by someone else since.
struct HeldBox {
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
};

// A box that an object's broadphase leaf and its own broadphase box both held when they were last found to hold one,
// kept until a box is next given to the object (StaticTreeBroadphase::NoteBoxSet forgets it): only a box set changes
// what they hold, but for Bullet's move of the leaf into its other tree, which gives it the object's own box, so
// while it is kept both hold every box it holds. None is kept while its least x is a NaN, which holds nothing.
struct KnownHold {
    btVector3 lo{std::numeric_limits<btScalar>::quiet_NaN(), 0, 0}, hi{0, 0, 0};
    void Forget() { lo.setX(std::numeric_limits<btScalar>::quiet_NaN()); }
};

// How far an object's shapes may have moved since it was first looked at: the sum, over the times the contact pass
// looked at it, of the most any point of its shapes moved in between (see PhysicsWorld::Impl::Travelled). Its
// shapes are measured from `at`, reaching no further than `reach` from its origin, while `shape` and `build` are
// what they were measured from.
struct Travel {
    btTransform at = btTransform::getIdentity();
    double odometer = 0;
    std::uint64_t stamp = 0;  // the contact pass that looked at it last
    // The same in the body frame of the topmost body it is carried by (its own, for a body carried by none): two
    // objects carried by one body move apart or together only by their motion in its frame.
    const BodyRec* root = nullptr;
    btTransform atRoot = btTransform::getIdentity();
    double carried = 0;
    std::uint64_t carriedStamp = 0;
    btScalar reach = -1;  // < 0: not measured
    int build = -1;
    const void* shape = nullptr;
};

// The records' fields are in the order the step reads them: what its passes over every record read comes first,
// on the record's first cache lines (each record starts on a line of its own, see RecordPool), then what only some
// records read each step, then what only a build or an edit reads.

struct ColliderRec : Pooled<ColliderRec> {
    Collider* collider = nullptr;
    BodyRec* body = nullptr;  // the body it belongs to
    // A collider of its own in the world: static, or a trigger (which follows its body when it has one).
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    // The shape's angular motion disc (the radius of its bounding sphere about its own origin plus the distance of
    // that sphere's centre), taken when the shape is built: the sweeps bound their reach with it at every step.
    btScalar motionDisc = 0;
    std::uint32_t seq = 0;
    int childIndex = -1;  // in the body's compound
    bool wheel = false;
    bool trigger = false;
    bool built = false;
    bool posed = false;
    bool posedOnBody = false;
    // A static solid's broadphase box in Bullet's own trees may still change without a call (Bullet moves a box
    // left alone into its tree of still objects); staticLeaf below.
    bool staticPending = false;
    bool settingsListed = false;  // a setting written since the last sync: in the world's list of edits
    int posedGeneration = -1;
    std::uint64_t syncVisit = 0;                      // the last sync that visited it
    btTransform inBody = btTransform::getIdentity();  // shape frame relative to the body's frame (not its COM)
    // On a body: the body frame and generation (above) the object was last posed from.
    btTransform posedFrom = btTransform::getIdentity();
    HeldBox heldBox;  // a trigger on a welded body
    // A solid: the body, its build and the edits between its transform and the body's (the difference of their
    // pose versions) when its place in the body was last measured. Unchanged, it would measure the same.
    const BodyRec* placedBody = nullptr;
    int placedBuild = -1;
    std::uint64_t placedBetween = 0;
    std::uint64_t poseVersion = 0;  // of its transform when lastPosition/lastRotation were read
    // The bounds pass reads these three together, on a line of their own.
    KnownHold hold;  // see PhysicsWorld::keepHoldsInRecord
    // A trigger on a body whose box was kept where its object is, which has not moved since (see
    // PhysicsWorld::Impl::StillKept): whatever poses the object (or makes it, or its shape) clears it.
    bool kept = false;
    // A trigger on a body let go by its carrier: while it was welded, its pairs were turned down, and its box may
    // still hold it (see StaticTreeBroadphase::SeekPairs).
    bool seekPairs = false;
    // A static solid's leaf in the broadphase's tree of static solids.
    btDbvtNode* staticLeaf = nullptr;
    Vector3 lastPosition;
    Quaternion lastRotation;
    Travel travel;  // its own object's, for the pairs found apart

    PhysicsWorld::Impl* impl = nullptr;
    ShapeDesc desc;
    Vector3 scale;
    btTransform shapeOffset = btTransform::getIdentity();  // shape frame in the collider's (unscaled) frame
    // Data Bullet refers to without copying.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<float> heightData;

    // Bullet's objects go in the order they refer to each other, whatever the order of the fields: the object,
    // then the mesh, then the shape.
    ~ColliderRec() {
        object.reset();
        mesh.reset();
        shape.reset();
    }
};

struct BodyRec : Pooled<BodyRec> {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    // Welded: held by a fixed joint to a moving carrier and taking no contacts, the body is not
    // simulated. Its mass is folded into the carrier's and its pose and velocity follow the carrier's each step.
    BodyRec* weldedTo = nullptr;
    // A carrier: the bodies welded to it, and the mass, centre of mass (com below) and inertia of them all
    // (weldMass, weldInertia, weldInvInertia below).
    std::vector<BodyRec*> welds;
    bool inWorld = false;
    bool kinematic = false;
    bool dirty = true;
    bool massDirty = false;       // centre of mass or inertia written: updated in place
    bool settingsEdited = false;  // a setting written since the last sync compared them
    bool moved = false;           // by more than a trace over the last step (motion below)
    bool posed = false;
    // Sleeping: whether Bullet had it asleep at the last step (restTime below: how long it has been at rest).
    bool asleep = false;
    bool pushed = false;  // given a force or torque for this step (its wheels' aside): not at rest
    // Welded in its carrier's tree (see heldRef below): its frame waits to be placed from the carrier, and its boxes
    // still hold its shapes.
    bool heldStale = false;
    bool heldBoxes = false;
    // A carrier: one of its welded bodies waits to be placed from heldFrame (below).
    bool weldsStale = false;
    // Welded: whether it hangs in its carrier's tree, as found when the transform stamp was heldTreeStamp - 1
    // (heldTreeStamp 0: not yet found).
    bool heldInTree = false;
    // Its broadphase box or one of its triggers' was set (or made) since heldBoxes were last known to be the boxes
    // its carrier's placing gave them: the broadphase raises it at every box it sets, the placing clears it.
    // Clear, the boxes are still those (see PhysicsWorld::Impl::HeldBoxesKept).
    bool heldBoxesSet = false;
    // Welded: weldInCarrier's axes are the identity's (set with it, see detail::IsIdentity).
    bool weldUnturned = true;
    // Welded: a force or torque may have been added to its component since the integration last took its pushes
    // (Rigidbody::AddForce and AddTorque raise it, the integration clears it); clear, it has none.
    bool pushWaiting = true;

    std::vector<WheelCollider*> wheels;
    std::vector<ColliderRec*> triggers;  // own collision objects that follow the body
    float restTime = 0.0f;
    int generation = 0;  // moves on with every build and every move of the centre of mass

    std::vector<ColliderRec*> solids;  // compound children, by seq
    Vector3 com;                       // the centre of mass in use, body space
    btVector3 motion{0, 0, 0};         // of the centre of mass over the last step
    float boundRadius = 0.0f;          // smallest half extent among its solids, for the sweeps
    int build = 0;                     // moves on with every build only: its compound and solids made anew
    std::uint32_t seq = 0;
    // Moves on whenever one of its solids or triggers is made, given, taken or moved in the body: what the sweeps
    // keep of their parts (partsReach: the origins in the body of the convex ones, in order, and their largest
    // disc) holds while it stays, with the counts it was found with (see ConvexPartsReach in PhysicsWorld.cpp).
    std::uint32_t partsEdits = 0;
    struct PartsReach {
        bool valid = false;
        std::uint32_t edits = 0;
        btScalar disc = 0;
        std::size_t solids = 0;
        std::size_t triggers = 0;
        std::vector<btVector3> origins;
    } partsReach;

    btTransform preStep = btTransform::getIdentity();
    Vector3 preVelocity;
    Vector3 preAngularVelocity;
    // A carrier: its body frame as the last step left it, which its welded bodies are placed from; weldsStale while
    // one of them waits.
    btTransform heldFrame = btTransform::getIdentity();
    Travel travel;                     // its object's, for the pairs found apart
    int solidsPlaced = 0;              // moves on whenever a solid moves inside the body (see Syncer::PlaceSolids)
    const BodyRec* carrier = nullptr;  // the topmost body above it in the hierarchy, or nullptr (see Travel)
    btTransform frameAt = btTransform::getIdentity();  // its body frame in the contact pass frameStamp
    std::uint64_t frameStamp = 0;

    // What a welded body's step reads and writes of its record beside the first line, in five lines of their own:
    // heldRef; the slack to weldBetween; weldMeasured to heldBox; weldInCarrier; the velocities it is held with and
    // what its share of the fold holds beside its inertia turned (which only the fold reads, on the line after).
    //
    // Welded in its carrier's tree: its simulated frame and its triggers' are placed from the carrier when something
    // reads them (heldStale until then), and its boxes and its triggers' stay while the carrier's motion since
    // heldRef, the carrier's body frame they were set from, keeps the shapes inside them (heldBoxes).
    // The boxes leave room around the shapes as they were then: the carrier's origin may move from heldRef's by
    // between slackLo and slackHi on each axis, less what a turn can carry a shape reaching heldReach from it.
    // heldLayers: of its colliders, at the layer stamp heldLayersStamp.
    alignas(64) btTransform heldRef = btTransform::getIdentity();
    btVector3 heldSlackLo{0, 0, 0}, heldSlackHi{0, 0, 0};
    btScalar heldReach = 0;
    unsigned heldLayers = 0;
    std::uint64_t heldLayersStamp = ~std::uint64_t(0);
    // Its component's transform, which the component keeps for life: a welded body's step and its carrier's read it
    // here rather than through the component.
    Transform* transform = nullptr;
    // In its carrier's tree: the edits between its transform and the carrier's (the difference of their pose
    // versions) and the transform stamp when weldInCarrier was measured from the chain between them. Beside the
    // transform, as the welded body's step reads them after it.
    std::uint64_t weldBetween = 0;
    std::uint64_t weldMeasured = 0;
    std::uint64_t heldTreeStamp = 0;  // see heldInTree
    std::uint64_t poseVersion = 0;    // of its transform when lastPosition/lastRotation were read
    // The transforms from its own up to the carrier's (that one left out) are watched (Transform::Watch) since
    // weldMeasured: while none was edited since then, weldBetween is what they sum to.
    bool weldWatched = false;
    HeldBox heldBox;  // read only when a box was set since (heldBoxesSet)
    alignas(64) btTransform weldInCarrier = btTransform::getIdentity();  // welded: its body frame in the carrier's
    // Welded: the velocities it starts the step with, its own pushes added, before gravity and drag. What the
    // carrier gives it beyond them is the joint's reaction, measured as the solver would report it.
    alignas(64) Vector3 heldVelocity;
    Vector3 heldAngularVelocity;
    // Welded: its share of the carrier's fold (its mass, its centre of mass and inertia in the carrier's body
    // frame). Fuel burning in the carrier refolds at nearly every step; what it holds seldom changes. What every
    // step reads comes first.
    struct FoldShare {
        bool valid = false;
        bool plainMoments = false;  // detail::PlainMoments(inertia)
        btVector3 at{0, 0, 0};
        Vector3 inertia;    // the component's principal inertia, when worked out
        float mass = 0.0f;  // the component's, when worked out
        float m = 0.0f;
        btMatrix3x3 turned = btMatrix3x3::getIdentity();
    } foldShare;
    // With wheels: their suspension rays in the frame of the body's transform (its world position and rotation;
    // its world scale is in the rays), and what they were measured from: each wheel's settings and the edits
    // between its transform and the body's (the difference of their pose versions), and the world's count of scale
    // and parent edits. Unchanged, the rays are where they were in that frame (see Impl::WheelProbesClear).
    struct WheelRays {
        struct Ray {
            const WheelCollider* wheel = nullptr;
            Vector3 center;
            float radius = 0.0f;
            float suspension = 0.0f;
            std::uint64_t between = 0;
            Vector3 top, end;  // in the body's frame
            bool finite = false;
        };
        bool valid = false;
        std::uint64_t scales = 0;
        std::uint64_t parents = 0;
        std::vector<Ray> rays;
        // The box of the rays of the wheels in `active` (bit i: wheel i), in the body's frame, while boxKept: kept
        // with the rays it was made from.
        bool boxKept = false;
        std::uint64_t active = 0;
        Vector3 lo, hi;
    } wheelRays;
    // A box around its wheel rays found to meet nothing they could test, in the broadphase's watch epoch `epoch`
    // (0: none), for the layers of `mask` at the layer stamp `layers`; `clear` false: something was found in it.
    // While kept, the broadphase forgets it once a box that could be tested grows into it (see
    // StaticTreeBroadphase::WatchClear); listed: in the broadphase's watch list of that epoch. answered: the tests
    // it answered since it was made (tried); rest: tests left to walk before another room is tried, backoff: how
    // many there were.
    struct ClearRoom {
        std::uint64_t epoch = 0;
        std::uint64_t layers = 0;
        std::uint64_t listed = 0;
        unsigned mask = 0;
        std::uint32_t answered = 0;
        std::uint32_t rest = 0;
        std::uint32_t backoff = 0;
        bool tried = false;
        bool clear = false;
        bool pastHeld = false;  // clear but for the objects of the bodies welded to it whose proxies are in held
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        static constexpr int kHeld = 4;
        int heldCount = 0;
        const btBroadphaseProxy* held[kHeld] = {};
        bool Holds(const btBroadphaseProxy* p) const {
            for (int i = 0; i < heldCount; ++i)
                if (held[i] == p) return true;
            return false;
        }
    } clearRoom;

    std::unique_ptr<BodyCompound> compound;
    int jointCount = 0;      // joints that name it, counted at each sync
    float builtMass = 0.0f;  // settings the body was built with; an edit rebuilds it (the mass: updates it)
    RigidbodyConstraints builtConstraints = RigidbodyConstraints::None;
    CollisionDetectionMode builtMode = CollisionDetectionMode::Discrete;
    bool reportedBadPose = false;
    Vector3 solidScale;  // the world scale of its transform when its solids' frames were measured
    Vector3 lastPosition;
    Quaternion lastRotation;
    std::uint64_t syncVisit = 0;  // the last sync that visited it
    float weldMass = 0.0f;
    btVector3 weldInertia{0, 0, 0};                           // the diagonal, body axes, about com (contacts)
    btMatrix3x3 weldInvInertia = btMatrix3x3::getIdentity();  // body axes, about com (forces)
    // A body whose centre of mass moves in it (fuel burning, stores let go), by solid: its frame in the body as last
    // placed about a centre of mass, and the parts of that placing the centre does not change (see
    // Impl::PlaceSolids). Empty until the centre first moves. What a placing that only moves the centre reads comes
    // first.
    struct SolidPlacing {
        btVector3 at{0, 0, 0};
        int child = -1;  // its compound child, -1 for none
        bool valid = false;
        btTransform inBody = btTransform::getIdentity();
        btMatrix3x3 basis = btMatrix3x3::getIdentity();
    };
    std::vector<SolidPlacing> solidPlacings;
    // Whether every solid's compound child holds the axes of its placing, and no solid moved in the body since
    // (solidsPlaced as it was then): a new centre then moves only the children's origins.
    bool placingsHeld = false;
    int placingsAt = 0;
    // In the world's list of bodies the next sync looks at (see ListBody): one whose settings were written, whose
    // mass or centre of mass changed, or whose build is due. A body off the list has none of these.
    ListedBodies* listedIn = nullptr;
    bool listed = false;
};

struct JointRec : Pooled<JointRec> {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    int buildA = -1;  // the builds of its bodies when its constraint was made
    int buildB = -1;
    std::uint32_t seq = 0;
    bool broken = false;
    bool welded = false;  // a weld of a to b: no constraint
    bool referenced = false;
    // What the sync's weld test last read of the joint itself and of its bodies' settings (see Syncer::Topology):
    // broken, welded, the anchor rule, its own body's contacts, and whether each body is kinematic. Beside the
    // joint and its state, which the test reads with it at every sync: one line of the record for all three.
    struct Weighed {
        bool broken = false;
        bool welded = false;
        bool anchor = false;
        bool contacts = false;
        bool ownKinematic = false;
        bool otherKinematic = false;
        bool operator==(const Weighed&) const = default;
    } weighed;
    float lastAngle = 0.0f;
    btJointFeedback feedback;
    btTransform relBody0 = btTransform::getIdentity();  // A's body frame in B's (or the world's) when made
    btVector3 anchorInA{0, 0, 0};                       // joint point and axis in A's body frame
    btVector3 axisInA{1, 0, 0};
    Quaternion relative0;  // rotation of A relative to B when made (hinge angle zero)
    Vector3 axisInB;       // hinge axis in B's frame (world when B is null)
    // The constraint's frames in each body frame, and the centres of mass it has them about (the constraint's
    // own frames are about them): a centre of mass that moves re-frames the constraint.
    btTransform jointInA = btTransform::getIdentity();
    btTransform jointInB = btTransform::getIdentity();
    Vector3 comA;
    Vector3 comB;
};

// A setting of the record's component was written with a new value: the next sync compares it.
void ListSettingsEdit(ColliderRec& r);
void ListSettingsEdit(BodyRec& b);
// The body's mass, centre of mass or inertia changed: the next sync updates them in place.
void ListMassEdit(BodyRec& b);
// The body's build is due (a collider given or taken, a weld let go): the next sync builds it anew.
void ListBuild(BodyRec& b);
// Puts the body in its world's list for the next sync, once.
void ListBody(BodyRec& b);
// A walk over the listed bodies in registration order (seq order), as a pass over every body would meet them: a body
// listed ahead of the walk by what an earlier one did is met too, one listed behind it stays listed for what follows.
// Begin, then take bodies until none is left.
void BeginListed(ListedBodies& list);
BodyRec* NextListed(ListedBodies& list);

}  // namespace detail
}  // namespace sortie::engine
