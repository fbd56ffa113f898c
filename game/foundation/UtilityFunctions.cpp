/*
 * Computes standard-atmosphere quantities, wraps and blends angles, and answers small questions
 * about bodies, transforms and renderers. Density, calibrated airspeed and speed of sound start
 * from CalculateTemperature, while CalculateMach works out its own clamped temperature. The public
 * angle blends pass axis flags to LerpAngles, which turns the chosen axes along ShortestDelta.
 * SavePlayerProperty and SetFlaps act on outside state: a network player's properties, and the
 * wings and slats of an aircraft.
 */
#include "game/foundation/UtilityFunctions.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/net/NetClient.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"
#include "engine/text/Format.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisAerofoil.h"

namespace sortie {

using engine::Mathf;
using engine::Vector3;

float UtilityFunctions::T0 = 288.15f;
float UtilityFunctions::P0 = 101325.0f;
// Agrees with the values around it: P0 / (R * T0) = 101325 / (287.05 * 288.15) = 1.225.
// CalculateAirDensity derives its result from those and does not read this one.
float UtilityFunctions::rho0 = 1.225f;
float UtilityFunctions::g = 9.80665f;
float UtilityFunctions::L = 0.0065f;
float UtilityFunctions::R = 287.05f;
float UtilityFunctions::gamma = 1.4f;
float UtilityFunctions::air_humdity_factor = 0.75f;
float UtilityFunctions::missileAgileFactor = 2.0f;
float UtilityFunctions::missileAirDrag_factor = 0.3f;

float UtilityFunctions::CalculateTemperature(float altitude) {
    // Falls to zero at T0 / L, about 44331 m; callers that take a root or power of it need an
    // altitude below that.
    return T0 - L * altitude;
}

float UtilityFunctions::CalculateSpeedOfSound(float altitude) {
    return std::sqrt(gamma * R * CalculateTemperature(altitude));
}

float UtilityFunctions::CalculateAirDensity(float altitude) {
    const float t = CalculateTemperature(altitude);
    // Pressure under a linear lapse; the exponent is 9.80665 / (0.0065 * 287.05), about 5.256. The
    // ideal gas law below turns it into density.
    const float pressure = P0 * std::pow(t / T0, g / (L * R));
    return pressure / (R * t);
}

// Above 11000 m the temperature stays at 288.15 - 71.5 = 216.65 K, which gives a speed of sound
// near 295 m/s. CalculateSpeedOfSound keeps cooling there, so the two should not be mixed at high
// altitude.
float UtilityFunctions::CalculateMach(float altitudeMeters, float trueAirspeedMps) {
    constexpr float kTropopause = 11000.0f;
    const float h = Mathf::Clamp(altitudeMeters, 0.0f, 20000.0f);
    // The stratosphere up to 20 km is isothermal at the tropopause temperature.
    const float t = h <= kTropopause ? T0 - L * h : T0 - L * kTropopause;
    return trueAirspeedMps / std::sqrt(gamma * R * t);
}

// Finds the impact pressure at altitude, then the speed that would cause the same pressure at sea
// level. The literals 0.2, 3.5, 5 and 0.2857143 (1 / 3.5) are tied to a gamma of 1.4 and do not
// follow the static. At altitude 0 the two steps cancel: Mach 0.5 gives about 170 m/s, half of a0.
float UtilityFunctions::CalculateCAS(float speedMach, float altitude) {
    const float t = CalculateTemperature(altitude);
    const float pressure = P0 * std::pow(t / T0, g / (L * R));
    const float impact = pressure * (std::pow(1.0f + 0.2f * speedMach * speedMach, 3.5f) - 1.0f);
    const float a0 = CalculateSpeedOfSound(0.0f);
    return a0 * std::sqrt(5.0f * (std::pow(impact / P0 + 1.0f, 0.2857143f) - 1.0f));
}

Vector3 UtilityFunctions::SimpleTurnDragCompute(const engine::Rigidbody* /*rb*/, float /*maxTurnRate*/) {
    return Vector3::zero();
}

// For example 270 becomes fmod(450, 360) - 180 = -90. An input of 180 comes out as -180.
float UtilityFunctions::Convert360To180(float angle) {
    // fmod keeps the sign of the dividend, so only -180..540 maps into -180..180.
    return std::fmod(angle + 180.0f, 360.0f) - 180.0f;
}

Vector3 UtilityFunctions::Convert360To180_Euler(const Vector3& input) {
    return {Convert360To180(input.x), Convert360To180(input.y), Convert360To180(input.z)};
}

double UtilityFunctions::Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

namespace {

// The shortest way from start to end, -180..180.
float ShortestDelta(float start, float end) {
    float d = end - start;
    // Wraps into one turn first: from 350 to 10 the raw -340 becomes 20, and from 10 to 350 the
    // 340 becomes -20 below. The clamp catches rounding at the ends of the turn.
    d = d - std::floor(d / 360.0f) * 360.0f;
    d = Mathf::Clamp(d, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace

// An axis whose flag is false keeps what a default Vector3 holds, not the start angle. The result
// is not wrapped: 350 towards 10 ends at 370 for t = 1.
Vector3 UtilityFunctions::LerpAngles(const Vector3& start, const Vector3& end, float t, bool x, bool y, bool z) {
    const float k = Mathf::Clamp01(t);
    Vector3 out;
    if (x) out.x = start.x + ShortestDelta(start.x, end.x) * k;
    if (y) out.y = start.y + ShortestDelta(start.y, end.y) * k;
    if (z) out.z = start.z + ShortestDelta(start.z, end.z) * k;
    return out;
}

Vector3 UtilityFunctions::LerpVector3Angles(const Vector3& start, const Vector3& end, float t) {
    return LerpAngles(start, end, t, true, true, true);
}

Vector3 UtilityFunctions::LerpVector3AngleX(const Vector3& start, const Vector3& end, float t) {
    return LerpAngles(start, end, t, true, false, false);
}

Vector3 UtilityFunctions::LerpVector3AngleY(const Vector3& start, const Vector3& end, float t) {
    return LerpAngles(start, end, t, false, true, false);
}

Vector3 UtilityFunctions::LerpVector3AngleZ(const Vector3& start, const Vector3& end, float t) {
    return LerpAngles(start, end, t, false, false, true);
}

float UtilityFunctions::ClosingSpeedCompute(const engine::Rigidbody* rb1, const engine::Rigidbody* rb2) {
    if (rb1 == nullptr || rb2 == nullptr) return 0.0f;
    const Vector3 line = rb2->position() - rb1->position();
    const float distance = line.magnitude();
    // Coinciding bodies have no line of sight to divide by, so they count as not closing.
    if (distance < 0.00001f) return 0.0f;
    // Projects the relative velocity on the line from rb1 to rb2. With rb2 ahead at 50 m/s and rb1
    // chasing at 200 m/s the projection is -150, and the minus sign makes it 150.
    return -Vector3::Dot(line / distance, rb2->velocity() - rb1->velocity());
}

bool UtilityFunctions::IsTargetOnGround(const engine::Transform* target, float checkDistance, int groundLayer) {
    if (target == nullptr) return false;
    return engine::Physics::Raycast(target->position(), Vector3::down(), checkDistance, groundLayer);
}

std::string UtilityFunctions::Build_ID_name_recursively(const engine::Transform* t, bool includeRoot) {
    if (t == nullptr) return {};
    std::string path;
    // Climbs from the node to the root, so the names come out leaf first. The root adds no slash,
    // and a lone root without includeRoot gives an empty string.
    for (const engine::Transform* node = t; node != nullptr; node = node->parent()) {
        if (node->parent() != nullptr) {
            path += node->gameObject()->name;
            path += '/';
        } else if (includeRoot) {
            path += node->gameObject()->name;
        }
    }
    return path;
}

bool UtilityFunctions::IsLODVisible(const engine::LODGroup* lodGroup, int lodIndex) {
    if (lodGroup == nullptr || lodIndex < 0 || lodIndex >= lodGroup->lodCount()) return false;
    const auto& renderers = lodGroup->lods[static_cast<std::size_t>(lodIndex)].renderers;
    if (renderers.empty()) return false;
    for (const auto& renderer : renderers)
        if (renderer && renderer->isVisible()) return true;
    return false;
}

void UtilityFunctions::SavePlayerProperty(const engine::NetPlayer* ownerPlayer, std::string_view key, int value) {
    if (ownerPlayer == nullptr) return;
    // Starts from the current table so that the other keys go out along with the changed one.
    engine::NetProperties table = ownerPlayer->customProperties();
    table.Set(key, engine::NetValue(value));
    ownerPlayer->SetCustomProperties(table);
}

float UtilityFunctions::SetFlaps(FixedController* aircraft, const std::vector<engine::Ref<SkyralisAerofoil>>& wings,
                                 int flapStep) {
    float angle = 0.0f;
    for (const auto& ref : wings) {
        SkyralisAerofoil* wing = ref.get();
        if (wing == nullptr) continue;
        // The step is stored before the range check, so a wing without that notch still records
        // it; only the angle falls back to 0.
        wing->m_currentFlapStep = flapStep;
        if (flapStep >= 0 && flapStep < static_cast<int>(wing->m_flapSteps.size())) {
            angle = static_cast<float>(wing->m_flapSteps[static_cast<std::size_t>(flapStep)]);
        } else {
            angle = 0.0f;
            engine::Debug::LogError(
                engine::Format::String("Flap step {0} is not a notch of {1}", flapStep, wing->gameObject()->name));
        }
        // The slats follow the flaps: out with any notch, in at notch 0. The read-out only moves once the slats
        // travel, so every wing asks again.
        if (aircraft != nullptr) {
            const bool slatsOut = aircraft->m_slatDeflection > 0.0;
            const bool slatsIn = aircraft->m_slatDeflection == 0.0;
            // ToggleSlatState flips rather than sets, so it is called only when the slats disagree
            // with the requested notch.
            if ((flapStep == 0 && slatsOut) || (flapStep != 0 && slatsIn)) aircraft->ToggleSlatState();
        }
    }
    return angle;
}

}  // namespace sortie
