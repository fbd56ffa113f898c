#include "engine/physics/detail/ApartPrimitives.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace sortie::engine::detail {

namespace {

// The record is packed in the pair's spare pointer: how the point is taken (2 bits), the room in millimetres
// (14 bits, never 0 while kept) and the point in millimetres (16 signed bits an axis). A point or a room out of that
// reach is not kept.
constexpr btScalar kUnit = btScalar(1e-3);
constexpr btScalar kLongestRoom = btScalar(16.0);
constexpr btScalar kFarthestPoint = btScalar(32.0);
// The point is kept to within half a millimetre an axis; the rest covers the rounding of the measures compared.
constexpr btScalar kMargin = btScalar(2e-3);

static_assert(sizeof(void*) >= sizeof(std::uint64_t), "the pair keeps its record in its spare pointer");
static_assert(kTouchingRecord == 3, "how the point is taken, in the record's top two bits");

// How the measured point is taken, as the measure takes it.
enum Point : std::uint64_t {
    kOffset = 0,     // the offset of a's origin from b's
    kSphereInB = 1,  // a's centre in b's frame (a sphere and a box)
    kSphereInA = 2,  // b's centre in a's frame (a box and a sphere)
    kTouching = 3,   // the offset of a's origin from b's, of two spheres found touching (see KeepSpheresTouching)
};

Point PointOf(const btCollisionObject* a, const btCollisionObject* b) {
    const int ka = a->getCollisionShape()->getShapeType();
    const int kb = b->getCollisionShape()->getShapeType();
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE) return kSphereInB;
    if (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) return kSphereInA;
    return kOffset;
}

[[gnu::always_inline]] inline btVector3 MeasuredPoint(Point how, const btTransform& ta, const btTransform& tb) {
    if (how == kSphereInB) return tb.invXform(ta.getOrigin());
    if (how == kSphereInA) return ta.invXform(tb.getOrigin());
    return ta.getOrigin() - tb.getOrigin();
}

std::uint64_t Load(const btBroadphasePair& pair) {
    std::uint64_t bits;
    std::memcpy(&bits, &pair.m_internalInfo1, sizeof bits);
    return bits;
}

void Store(btBroadphasePair& pair, std::uint64_t bits) {
    pair.m_internalInfo1 = nullptr;
    std::memcpy(&pair.m_internalInfo1, &bits, sizeof bits);
}

// The record of a point (in millimetres an axis) and a room (in whole millimetres, rounded down), or 0 when either
// does not fit.
std::uint64_t Record(Point how, const btVector3& at, btScalar kept) {
    if (!(kept > kMargin) || !(btFabs(at.x()) < kFarthestPoint) || !(btFabs(at.y()) < kFarthestPoint) ||
        !(btFabs(at.z()) < kFarthestPoint))
        return 0;
    const auto mm = [](btScalar v) {
        return static_cast<std::uint64_t>(
            static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v / kUnit))));
    };
    const auto roomMm = static_cast<std::uint64_t>(std::floor(std::min(kept, kLongestRoom) / kUnit));
    return static_cast<std::uint64_t>(how) << 62 | roomMm << 48 | mm(at.x()) << 32 | mm(at.y()) << 16 | mm(at.z());
}

// Whether the point a record was kept of has moved by less than its room, less the slack where the objects are now
// and the margin for the rounding of both.
bool WithinRecord(std::uint64_t bits, const btTransform& ta, const btTransform& tb) {
    const btScalar left =
        static_cast<btScalar>((bits >> 48) & 0x3fff) * kUnit - kMargin - ApartSlack(ta.getOrigin(), tb.getOrigin());
    if (!(left > 0)) return false;
    const auto axis = [bits](int shift) {
        return static_cast<btScalar>(static_cast<std::int16_t>(static_cast<std::uint16_t>(bits >> shift))) * kUnit;
    };
    const btVector3 moved =
        MeasuredPoint(static_cast<Point>(bits >> 62), ta, tb) - btVector3(axis(32), axis(16), axis(0));
    return moved.length2() < left * left;
}

}  // namespace

void KeepPrimitivesApart(btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b,
                         btScalar room) {
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    const Point how = PointOf(a, b);
    const btVector3 at = MeasuredPoint(how, ta, tb);
    Store(pair, Record(how, at, room + ApartSlack(ta.getOrigin(), tb.getOrigin())));
}

bool PrimitivesStillApart(const btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b) {
    return WithinRecord(Load(pair), a->getWorldTransform(), b->getWorldTransform());
}

void KeepSpheresTouching(btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b) {
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    const btVector3 at = ta.getOrigin() - tb.getOrigin();
    const btScalar radii = static_cast<const btSphereShape*>(a->getCollisionShape())->getRadius() +
                           static_cast<const btSphereShape*>(b->getCollisionShape())->getRadius();
    Store(pair, Record(kTouching, at, radii - at.length() - ApartSlack(ta.getOrigin(), tb.getOrigin())));
}

bool SpheresStillTouching(const btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b) {
    return WithinRecord(Load(pair), a->getWorldTransform(), b->getWorldTransform());  // its point: the offset
}

}  // namespace sortie::engine::detail
