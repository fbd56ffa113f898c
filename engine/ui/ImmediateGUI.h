#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

// Immediate-mode GUI: each call records a draw for this frame (UISystem::lastFrame() holds the previous frame's).
// Components draw from an "OnGUI" method, called once a frame after LateUpdate.
class GUI {
public:
    static Color color;  // tint of the following calls in this process's GUI pass
    static void Label(const Rect& r, std::string_view text);
    static void Box(const Rect& r, std::string_view text);
    // True when a queued press (UISystem::PressGuiButtonAt) lies in r.
    static bool Button(const Rect& r, std::string_view text);
    static void DrawTexture(const Rect& r, std::string_view textureName);
};

// The vector-shape kit: rings, discs, arcs, rectangles, lines and polygon borders in world space, recorded as
// draw calls. A shape's plane is given by rotation (its normal is the rotated +z).
class Draw {
public:
    static void Ring(const Vector3& centre, const Quaternion& rotation, float radius, float thickness, const Color& c);
    static void Disc(const Vector3& centre, const Quaternion& rotation, float radius, const Color& c);
    static void Arc(const Vector3& centre, const Quaternion& rotation, float radius, float thickness,
                    float angleStartRadians, float angleEndRadians, const Color& c);
    static void Rectangle(const Vector3& centre, const Quaternion& rotation, const Vector2& size, const Color& c);
    static void Line(const Vector3& a, const Vector3& b, float thickness, const Color& c);
    static void PolygonBorder(const std::vector<Vector3>& points, float thickness, bool closed, const Color& c);
};

}  // namespace sortie::engine
