#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Value.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class GameObject;
class Rigidbody;
}  // namespace sortie::engine

namespace sortie {

// Small shared helpers: stick curve, signed angles, kinetic energy, part break-off and a plain value codec.
class Utils {
public:
    static float outLineFactor;  // px, offset of an outlined label's outline

    // Linear at factor 1, cubic at factor 0.
    static float expo_function(float inp, float factor);
    // Unsigned angle fwd -> targetDir in degrees, negative when fwd x targetDir points against upDir.
    static float ContAngle(const engine::Vector3& fwd, const engine::Vector3& targetDir, const engine::Vector3& upDir);
    // 1 or -1 for the side of fwd the target lies on, seen along up; 0 when in line.
    static float AngleDir(const engine::Vector3& fwd, const engine::Vector3& targetDir, const engine::Vector3& up);
    // J.
    static float KineticEnergy(const engine::Rigidbody* rb);
    // An outlined label for the immediate-mode overlay: the text in outColor shifted by outLineFactor px left,
    // right, up and down, then in inColor on top.
    static void DrawOutline(const engine::Rect& position, std::string_view text, const engine::Color& outColor,
                            const engine::Color& inColor);
    // Lets a broken-off part fall as a free body and removes it 10 s later. A part that already has a body is left
    // as it is.
    static void PartBreakOff(engine::GameObject* part, float mass, const engine::Vector3& velocity);

    // A plain value (none, bool, int, float, double, string, Vector2, Vector3, Quaternion) to bytes and back, in a
    // small versioned format of our own. Object references and records have no bytes: Serialize gives an empty
    // buffer for them. Deserialize refuses anything malformed (wrong header, unknown kind, short or trailing bytes).
    static std::vector<std::uint8_t> Serialize(const engine::Value& value);
    static std::optional<engine::Value> Deserialize(std::span<const std::uint8_t> bytes);
};

}  // namespace sortie
