#include "engine/physics/detail/WeldedIntegration.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <emmintrin.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletRecords.h"
#include "engine/physics/detail/VectorLanes.h"
#include "engine/physics/detail/VelocityLimits.h"

namespace sortie::engine::detail {

namespace {

// A welded body's centre of mass in its carrier's body frame (see PhysicsWorld::Impl::CentreInCarrier).
btVector3 CentreInCarrier(const BodyRec& a, const Vector3& centre, bool reuse) {
    if (reuse && a.foldShare.valid && !a.massDirty) return a.foldShare.at;
    return a.weldInCarrier * ToBt(centre);
}

// Whether every element of axes is finite and of a size (1e-15 to 2) whose products with the identity's ones and
// zeros, and with moments that PlainMoments passes, are neither zero nor rounded away: a product with the identity
// then holds axes' own bits, and one with a diagonal each element times its column's moment.
bool PlainAxes(const btMatrix3x3& axes) {
    bool plain = true;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            const btScalar x = std::fabs(axes[i][k]);
            plain &= (x >= btScalar(1e-15)) & (x <= btScalar(2));  // false for a NaN
        }
    return plain;
}

// PlainAxes in SSE lanes: the same comparisons of each element's size, a NaN failing both.
bool PlainAxesInLanes(const btMatrix3x3& axes) {
    const __m128 sign = _mm_set1_ps(-0.0f), least = _mm_set1_ps(1e-15f), most = _mm_set1_ps(2.0f);
    __m128 plain = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (int i = 0; i < 3; ++i) {
        const __m128 x = _mm_andnot_ps(sign, _mm_loadu_ps(axes[i].m_floats));
        plain = _mm_and_ps(plain, _mm_and_ps(_mm_cmpge_ps(x, least), _mm_cmple_ps(x, most)));
    }
    return (_mm_movemask_ps(plain) & 7) == 7;
}

// A body's inertia turned into the world from its axes (turnT: the carrier's axes transposed, which are its own
// when carrierAxes).
[[gnu::always_inline]] inline btMatrix3x3 InertiaInWorld(const WeldPart& p, const btMatrix3x3& turnT) {
    const Vector3 d = p.inertia;
    if (p.scaled) {
        // Each element of the axes times its column's moment: the product with the diagonal adds it to zeros.
        const btMatrix3x3& t = p.turn;
        const btMatrix3x3 scaled(t[0][0] * d.x, t[0][1] * d.y, t[0][2] * d.z, t[1][0] * d.x, t[1][1] * d.y,
                                 t[1][2] * d.z, t[2][0] * d.x, t[2][1] * d.y, t[2][2] * d.z);
        return scaled * turnT;
    }
    return p.turn * btMatrix3x3(d.x, 0, 0, 0, d.y, 0, 0, 0, d.z) * p.turn.transpose();
}

// The carrier's axes in SSE lanes, for the products a body on them repeats: the columns (lane i of col[k] holds
// row i's element k) and each element in every lane. Each lane does what Bullet's scalar products do to one element,
// its sums in their order, so a product taken here holds the same bits.
struct AxesLanes {
    __m128 col[3];
    __m128 at[3][3];
    explicit AxesLanes(const btMatrix3x3& t) {
        for (int k = 0; k < 3; ++k)
            col[k] = _mm_setr_ps(t[0][k], t[1][k], t[2][k], 0.0f);
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                at[j][k] = _mm_set1_ps(t[j][k]);
    }
};

// The carrier (its own part first, with arm ownArm) and each body welded to it as the step reads them, into list:
// armOf(centre) gives a welded body's arm from its centre in the carrier; plain, whether the carrier's axes are plain
// (see PlainAxes).
template <class ArmOf>
[[gnu::always_inline]] inline void ListParts(const BodyRec& b, std::vector<WeldPart>& list, const btMatrix3x3& turn,
                                             const btVector3& ownArm, bool plain, bool reuse, bool fromRecord,
                                             ArmOf armOf) {
    Rigidbody* rb = b.rb;
    const std::size_t count = b.welds.size() + 1;
    if (list.size() != count) list.resize(count);
    list[0] = {rb, ownArm, turn, rb->inertiaTensor(), true, plain, plain && PlainMoments(rb->inertiaTensor())};
    std::size_t k = 0;
    for (const BodyRec* a : b.welds) {
        // Its share of the fold holds its centre and inertia while the share holds (see ShareOf).
        const bool shared = a->foldShare.valid && !a->massDirty;
        const btVector3 centre = reuse && shared ? a->foldShare.at : CentreInCarrier(*a, a->rb->centerOfMass(), reuse);
        const bool carrierAxes = plain && a->weldUnturned;
        // Its share notes whether the moments it holds are plain.
        const bool fromShare = fromRecord && shared;
        const Vector3 inertia = fromShare ? a->foldShare.inertia : a->rb->inertiaTensor();
        list[++k] = {a->rb,
                     armOf(centre),
                     carrierAxes ? turn : turn * a->weldInCarrier.getBasis(),
                     inertia,
                     !fromRecord || a->pushWaiting,
                     carrierAxes,
                     carrierAxes && (fromShare ? a->foldShare.plainMoments : PlainMoments(inertia))};
    }
}

// A body's pushes of the step as an impulse j and an angular impulse l (its angular accelerations and velocity
// changes through its inertia in the world), and for a held body what they would give it alone.
[[gnu::always_inline]] inline void TakePushes(const WeldPart& p, const Rigidbody::Accumulated& acc, float m, float dt,
                                              const btMatrix3x3& turnT, bool held, btVector3& j, btVector3& l,
                                              Vector3& ownPush, Vector3& ownTurn) {
    j = ToBt((acc.force + acc.acceleration * m) * dt + acc.impulse + acc.velocityChange * m);
    l = ToBt(acc.torque * dt + acc.angularImpulse);
    if (held) {
        ownPush = FromBt(j) / m;
        const Vector3 d = p.inertia;
        const btVector3 inv(d.x > 0 ? 1 / d.x : 0, d.y > 0 ? 1 / d.y : 0, d.z > 0 ? 1 / d.z : 0);
        ownTurn = FromBt(p.turn * (inv * (p.turn.transpose() * l))) + acc.angularAcceleration * dt +
                  acc.angularVelocityChange;
    }
    if (acc.angularAcceleration.sqrMagnitude() > 0.0f || acc.angularVelocityChange.sqrMagnitude() > 0.0f)
        l += InertiaInWorld(p, turnT) * ToBt(acc.angularAcceleration * dt + acc.angularVelocityChange);
}

// InertiaInWorld(p, turnT) * w * scale for a body on the carrier's axes with plain moments d: the scaled axes'
// columns, the product with the axes transposed column by column, and its product with w, as the scalar products
// work them out element by element.
[[gnu::always_inline]] inline __m128 TurnedInertiaLanes(const AxesLanes& a, const Vector3& d, const __m128 w[3],
                                                        float scale) {
    const __m128 s0 = _mm_mul_ps(a.col[0], _mm_set1_ps(d.x));
    const __m128 s1 = _mm_mul_ps(a.col[1], _mm_set1_ps(d.y));
    const __m128 s2 = _mm_mul_ps(a.col[2], _mm_set1_ps(d.z));
    __m128 sum = _mm_setzero_ps();
    for (int j = 0; j < 3; ++j) {
        // Column j of the inertia: row i's element j is the scaled row i dotted with the axes' row j.
        const __m128 column =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(s0, a.at[j][0]), _mm_mul_ps(s1, a.at[j][1])), _mm_mul_ps(s2, a.at[j][2]));
        const __m128 term = _mm_mul_ps(column, w[j]);
        sum = j == 0 ? term : _mm_add_ps(sum, term);
    }
    return _mm_mul_ps(sum, _mm_set1_ps(scale));
}
// The same, taken out of the lanes.
[[gnu::always_inline]] inline btVector3 TurnedInertiaTimes(const AxesLanes& a, const Vector3& d, const __m128 w[3],
                                                           float scale) {
    alignas(16) float r[4];
    _mm_store_ps(r, TurnedInertiaLanes(a, d, w, scale));
    return btVector3(r[0], r[1], r[2]);
}

// A matrix's columns (lane i of col[k] holds row i's element k), for its products with vectors: row i dotted with
// v, x first.
struct Columns {
    __m128 col[3];
    explicit Columns(const btMatrix3x3& m) {
        for (int k = 0; k < 3; ++k)
            col[k] = _mm_setr_ps(m[0][k], m[1][k], m[2][k], 0.0f);
    }
    [[gnu::always_inline]] __m128 Times(__m128 v) const {
        const __m128 x = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(col[0], x), _mm_mul_ps(col[1], y)), _mm_mul_ps(col[2], z));
    }
};

}  // namespace

bool IsIdentity(const btMatrix3x3& m) {
    return (m[0][0] == 1) & (m[0][1] == 0) & (m[0][2] == 0) & (m[1][0] == 0) & (m[1][1] == 1) & (m[1][2] == 0) &
           (m[2][0] == 0) & (m[2][1] == 0) & (m[2][2] == 1);
}

namespace {

// IntegrateWelded with every vector the bodies add up kept in SSE lanes (see PhysicsWorld::integrateInLanes): the
// same products and sums, each lane as the scalar arithmetic works out its element and in the same order, so the
// velocities are the same to the bit. The pushes, and the inertia of a body not on the carrier's axes, are worked out
// as the scalar step does and added in lanes.
void IntegrateInLanes(BodyRec& b, const Vector3& gravity, float dt, std::vector<WeldPart>& list, bool reuse,
                      bool fromRecord, bool trim) {
    Rigidbody* rb = b.rb;
    const btTransform& frame = b.body->getWorldTransform();  // about the common centre
    const btMatrix3x3& turn = frame.getBasis();
    const btVector3 w0 = ToBt(rb->angularVelocity());
    const btVector3 common = ToBt(b.com);
    const btVector3 ownArm = turn * (ToBt(rb->centerOfMass()) - common);
    const btVector3 v0 = ToBt(rb->velocity()) - w0.cross(ownArm);
    const btMatrix3x3 turnT = turn.transpose();
    const Columns invI(turn * b.weldInvInertia * turnT);
    const Columns axes(turn);
    const bool plain = trim && PlainAxesInLanes(turn);
    const std::size_t count = b.welds.size() + 1;
    const __m128 commonL = Lanes(common);
    ListParts(b, list, turn, ownArm, plain, reuse, fromRecord,
              [&](const btVector3& centre) { return BtOf(axes.Times(_mm_sub_ps(Lanes(centre), commonL))); });
    const __m128 zero = _mm_setzero_ps();
    const __m128 v0L = Lanes(v0), w0L = Lanes(w0);
    const __m128 heldTurn = _mm_add_ps(w0L, zero);  // w0 and no turn of its own
    __m128 linear = zero, angular = zero;           // impulses over the step
    bool allFall = true;
    __m128 fallMoment = zero;  // of the masses that fall, when not all do
    float fallMass = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        WeldPart& p = list[i];
        Rigidbody::Accumulated& acc = p.rb->accumulated();
        const float m = std::max(p.rb->mass.get(), 1e-7f);
        // What the drag below reads of the component, while it is at hand.
        p.m = m;
        p.lose = 1.0f - std::max(0.0f, 1.0f - p.rb->drag * dt);
        p.loseTurn = 1.0f - std::max(0.0f, 1.0f - p.rb->angularDrag * dt);
        const __m128 arm = _mm_loadu_ps(p.arm.m_floats);
        Vector3 ownPush, ownTurn;  // what its own pushes would give a held body alone
        const bool pushed = p.pushes && acc.any;
        if (pushed) {
            btVector3 j, l;
            TakePushes(p, acc, m, dt, turnT, i > 0, j, l, ownPush, ownTurn);
            const __m128 jL = Lanes(j);
            linear = _mm_add_ps(linear, jL);
            angular = _mm_add_ps(angular, _mm_add_ps(Lanes(l), Cross(arm, jL)));
        }
        if (i > 0) {
            BodyRec& held = *b.welds[i - 1];
            const __m128 carried = _mm_add_ps(v0L, Cross(w0L, arm));
            Store(held.heldVelocity, _mm_add_ps(carried, pushed ? Lanes(ownPush) : zero));
            Store(held.heldAngularVelocity, pushed ? _mm_add_ps(w0L, Lanes(ownTurn)) : heldTurn);
            held.pushWaiting = false;  // none left
        }
        if (pushed) acc = {};  // every push marks it
        if (p.rb->useGravity) {
            fallMass += m;
            fallMoment = _mm_add_ps(fallMoment, _mm_mul_ps(arm, _mm_set1_ps(m)));
        } else {
            allFall = false;
        }
    }
    __m128 v = _mm_add_ps(v0L, _mm_mul_ps(linear, _mm_set1_ps(btScalar(1.0) / b.weldMass)));
    __m128 w = _mm_add_ps(w0L, invI.Times(angular));
    const btVector3 g = ToBt(gravity) * dt;
    if (allFall) {
        v = _mm_add_ps(v, Lanes(g));
    } else if (fallMass > 0.0f) {
        v = _mm_add_ps(v, Lanes(g * (fallMass / b.weldMass)));
        w = _mm_add_ps(w, invI.Times(Cross(fallMoment, Lanes(g))));
    }
    // Drag: each body loses the share of its own motion that its drag takes, as an impulse where it is.
    linear = zero;
    angular = zero;
    std::optional<AxesLanes> lanes;
    if (plain) lanes.emplace(turn);
    const __m128 wLanes[3] = {_mm_shuffle_ps(w, w, _MM_SHUFFLE(0, 0, 0, 0)),
                              _mm_shuffle_ps(w, w, _MM_SHUFFLE(1, 1, 1, 1)),
                              _mm_shuffle_ps(w, w, _MM_SHUFFLE(2, 2, 2, 2))};
    for (std::size_t i = 0; i < count; ++i) {
        const WeldPart& p = list[i];
        const float m = p.m, lose = p.lose, loseTurn = p.loseTurn;
        if (lose > 0.0f) {
            const __m128 arm = _mm_loadu_ps(p.arm.m_floats);
            const __m128 j = _mm_mul_ps(_mm_add_ps(v, Cross(w, arm)), _mm_set1_ps(-m * lose));
            linear = _mm_add_ps(linear, j);
            angular = _mm_add_ps(angular, Cross(arm, j));
        }
        if (loseTurn > 0.0f) {
            if (p.scaled) {
                angular = _mm_sub_ps(angular, TurnedInertiaLanes(*lanes, p.inertia, wLanes, loseTurn));
            } else {
                angular = _mm_sub_ps(angular, Lanes(InertiaInWorld(p, turnT) * BtOf(w) * loseTurn));
            }
        }
    }
    v = _mm_add_ps(v, _mm_mul_ps(linear, _mm_set1_ps(btScalar(1.0) / b.weldMass)));
    w = _mm_add_ps(w, invI.Times(angular));
    Vector3 lv = Vector3Of(v), av = Vector3Of(w);
    LimitVelocities(*rb, lv, av);
    b.body->setLinearVelocity(ToBt(lv));
    b.body->setAngularVelocity(ToBt(av));
}

}  // namespace

void IntegrateWelded(BodyRec& b, const Vector3& gravity, float dt, std::vector<WeldPart>& scratch, bool reuse,
                     bool fromRecord, bool trim, bool inLanes) {
    if (inLanes) {
        IntegrateInLanes(b, gravity, dt, scratch, reuse, fromRecord, trim);
        return;
    }
    Rigidbody* rb = b.rb;
    const btTransform& frame = b.body->getWorldTransform();  // about the common centre
    const btMatrix3x3& turn = frame.getBasis();
    const btVector3 w0 = ToBt(rb->angularVelocity());
    // Arms from the common centre, turned out of the body frame: a difference of world positions would carry
    // their float steps (2 mm at 30 km, where the carrier's own arm is a fraction of a millimetre).
    const btVector3 common = ToBt(b.com);
    const btVector3 ownArm = turn * (ToBt(rb->centerOfMass()) - common);
    // The component keeps the velocity of its own centre of mass.
    const btVector3 v0 = ToBt(rb->velocity()) - w0.cross(ownArm);
    btVector3 v = v0;
    btVector3 w = w0;
    const btMatrix3x3 turnT = turn.transpose();
    const btMatrix3x3 invI = turn * b.weldInvInertia * turnT;
    // Axes whose products with a body's frame in the carrier and with its moments lose no term but zeros: a body
    // hanging unturned on its carrier takes the carrier's axes as its own, and a body on the carrier's axes has its
    // inertia turned into the world from them scaled by its moments.
    const bool plain = trim && PlainAxes(turn);
    std::vector<WeldPart>& list = scratch;
    const std::size_t count = b.welds.size() + 1;
    ListParts(b, list, turn, ownArm, plain, reuse, fromRecord,
              [&](const btVector3& centre) { return turn * (centre - common); });
    btVector3 linear(0, 0, 0), angular(0, 0, 0);  // impulses over the step
    bool allFall = true;
    btVector3 fallMoment(0, 0, 0);  // of the masses that fall, when not all do
    float fallMass = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const WeldPart& p = list[i];
        Rigidbody::Accumulated& acc = p.rb->accumulated();
        const float m = std::max(p.rb->mass.get(), 1e-7f);
        Vector3 ownPush, ownTurn;  // what its own pushes would give a held body alone
        const bool pushed = p.pushes && acc.any;
        if (pushed) {
            btVector3 j, l;
            TakePushes(p, acc, m, dt, turnT, i > 0, j, l, ownPush, ownTurn);
            linear += j;
            angular += l + p.arm.cross(j);
        }
        if (i > 0) {
            // It starts the step as its point of the carrier moves, whatever it was last given: a carrier set
            // going (a spawn, a script) carries it along at once.
            BodyRec& held = *b.welds[i - 1];
            held.heldVelocity = FromBt(v0 + w0.cross(p.arm)) + ownPush;
            held.heldAngularVelocity = FromBt(w0) + ownTurn;
            held.pushWaiting = false;  // none left
        }
        if (pushed) acc = {};  // every push marks it
        if (p.rb->useGravity) {
            fallMass += m;
            fallMoment += p.arm * m;
        } else {
            allFall = false;
        }
    }
    v += linear / b.weldMass;
    w += invI * angular;
    // All falling, the weight pulls through the common centre; otherwise where the falling masses are.
    const btVector3 g = ToBt(gravity) * dt;
    if (allFall) {
        v += g;
    } else if (fallMass > 0.0f) {
        v += g * (fallMass / b.weldMass);
        w += invI * fallMoment.cross(g);
    }
    // Drag: each body loses the share of its own motion that its drag takes, as an impulse where it is.
    linear.setValue(0, 0, 0);
    angular.setValue(0, 0, 0);
    std::optional<AxesLanes> lanes;
    if (plain) lanes.emplace(turn);
    const __m128 wLanes[3] = {_mm_set1_ps(w.x()), _mm_set1_ps(w.y()), _mm_set1_ps(w.z())};
    for (std::size_t i = 0; i < count; ++i) {
        const WeldPart& p = list[i];
        const float m = std::max(p.rb->mass.get(), 1e-7f);
        const float lose = 1.0f - std::max(0.0f, 1.0f - p.rb->drag * dt);
        const float loseTurn = 1.0f - std::max(0.0f, 1.0f - p.rb->angularDrag * dt);
        if (lose > 0.0f) {
            const btVector3 j = (v + w.cross(p.arm)) * (-m * lose);
            linear += j;
            angular += p.arm.cross(j);
        }
        if (loseTurn > 0.0f) {
            if (p.scaled)
                angular -= TurnedInertiaTimes(*lanes, p.inertia, wLanes, loseTurn);
            else
                angular -= InertiaInWorld(p, turnT) * w * loseTurn;
        }
    }
    v += linear / b.weldMass;
    w += invI * angular;
    Vector3 lv = FromBt(v), av = FromBt(w);
    LimitVelocities(*rb, lv, av);
    b.body->setLinearVelocity(ToBt(lv));
    b.body->setAngularVelocity(ToBt(av));
}

}  // namespace sortie::engine::detail
