/*
 * Plain value types for spatial tests: a ray, a screen rectangle, a box and a plane. Nothing
 * derived is cached, so edges, corners and centres are worked out from the stored fields on each
 * call and follow any write to them. The ray and plane constructors normalise their vectors, and
 * the plane's distances are true lengths only while its normal stays a unit vector.
 */
#pragma once

#include <algorithm>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

// A half-line: origin and a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    // Because the direction is normalised here, the distance given to GetPoint is a length,
    // whatever the length of d.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned rectangle from its lower-left corner (screen space: y up).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // Swapped corners are kept as a negative size, which the edge accessors sort out:
    // MinMaxRect(5, 0, 2, 1) has width -3, yet xMin() is 2 and xMax() is 5.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return std::min(x, x + width); }
    constexpr float xMax() const { return std::max(x, x + width); }
    constexpr float yMin() const { return std::min(y, y + height); }
    constexpr float yMax() const { return std::max(y, y + height); }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    // Edges on the minimum side are inside, on the maximum side outside, so that tiled rects never both hold a
    // point.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // The comparisons are strict, so rectangles that only share an edge do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// An axis-aligned box by centre and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the half-size that is stored: a size of 2 gives extents of 1.
    constexpr Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMinMax(const Vector3& mn, const Vector3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    // Both corners are read before SetMinMax writes extents and center, so the old box is seen
    // whole.
    constexpr void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    constexpr void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // The amount is the growth of the whole side: Expand(2) moves each face out by 1.
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    // Unlike Rect::Contains, points on the maximum faces count as inside; Intersects likewise
    // counts boxes that just touch.
    constexpr bool Contains(const Vector3& p) const {
        const Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    constexpr Vector3 ClosestPoint(const Vector3& p) const {
        const Vector3 a = min(), b = max();
        // std::clamp requires the low bound not to exceed the high one, so the extents must not be
        // negative.
        return {std::clamp(p.x, a.x, b.x), std::clamp(p.y, a.y, b.y), std::clamp(p.z, a.z, b.z)};
    }
    // Zero for a point inside the box, since ClosestPoint then returns the point itself.
    constexpr float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
};

// n·x + distance = 0, n a unit normal.
struct Plane {
    // Must stay declared before distance: the constructor computes distance from the already
    // normalised member.
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& n, const Vector3& point) : normal(n.normalized()), distance(-Vector3::Dot(normal, point)) {}
    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
    // Distance along the ray to the plane; false when parallel or behind.
    bool Raycast(const Ray& ray, float& enter) const {
        const float denom = Vector3::Dot(normal, ray.direction);
        if (denom > -1e-7f && denom < 1e-7f) {
            enter = 0.0f;
            return false;
        }
        // With the plane y = 0 facing up and a ray from y = 10 straight down, denom is -1 and
        // enter is 10. For a plane behind the origin enter is left negative and the result is
        // false.
        enter = -GetDistanceToPoint(ray.origin) / denom;
        return enter > 0.0f;
    }
};

}  // namespace sortie::engine
