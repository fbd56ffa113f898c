#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class LODGroup;
class NetPlayer;
class Rigidbody;
class Transform;
}  // namespace sortie::engine

namespace sortie {

class FixedController;
class SkyralisAerofoil;

// Shared toolbox: the International Standard Atmosphere, unit factors, angle helpers, closing speed and a few scene
// helpers. Stateless; every function reads the process-wide constants when it is called. 32-bit floats throughout,
// except Lerp.
class UtilityFunctions {
public:
    // Process-wide values, set at start-up and read at call time.
    static float T0;                     // K, sea-level standard temperature
    static float P0;                     // Pa, sea-level standard pressure
    static float rho0;                   // kg/m^3, sea-level standard density
    static float g;                      // m/s^2
    static float L;                      // K/m, temperature lapse rate
    static float R;                      // J/(kg K), gas constant of air
    static float gamma;                  // ratio of specific heats of air
    static float air_humdity_factor;     // opacity scale of the vapour effects
    static float missileAgileFactor;     // multiplier of a missile's turn step
    static float missileAirDrag_factor;  // multiplier of a missile's air-density drag

    static constexpr float NM_To_Meter = 1852.0f;
    static constexpr float KM_To_Meter = 1000.0f;
    static constexpr float Meter_To_NM = 0.000539957f;
    static constexpr float Meter_To_KM = 0.001f;
    static constexpr float Meter_To_FT = 3.28084f;

    // Atmosphere; altitude in metres above sea level, speeds in m/s.
    static float CalculateTemperature(float altitude);  // K, linear lapse, no floor
    static float CalculateSpeedOfSound(float altitude);
    static float CalculateAirDensity(float altitude);
    // Altitude clamped to 0..20000 m, isothermal above 11000 m.
    static float CalculateMach(float altitudeMeters, float trueAirspeedMps);
    // Calibrated airspeed, m/s, from a Mach number (subsonic impact-pressure form).
    static float CalculateCAS(float speedMach, float altitude);
    // Kept for the callers that add it as a force: always zero.
    static engine::Vector3 SimpleTurnDragCompute(const engine::Rigidbody* rb, float maxTurnRate);

    // Angles, degrees.
    static float Convert360To180(float angle);
    static engine::Vector3 Convert360To180_Euler(const engine::Vector3& input);
    static double Lerp(double a, double b, double t);  // t not clamped
    static engine::Vector3 LerpVector3Angles(const engine::Vector3& start, const engine::Vector3& end, float t);
    static engine::Vector3 LerpVector3AngleX(const engine::Vector3& start, const engine::Vector3& end, float t);
    static engine::Vector3 LerpVector3AngleY(const engine::Vector3& start, const engine::Vector3& end, float t);
    static engine::Vector3 LerpVector3AngleZ(const engine::Vector3& start, const engine::Vector3& end, float t);

    // m/s, positive while the two bodies approach.
    static float ClosingSpeedCompute(const engine::Rigidbody* rb1, const engine::Rigidbody* rb2);

    // Scene helpers.
    static bool IsTargetOnGround(const engine::Transform* target, float checkDistance, int groundLayer);
    // "Gun/Wing/Jet" with the root, "Gun/Wing/" without it.
    static std::string Build_ID_name_recursively(const engine::Transform* t, bool includeRoot);
    // Whether any renderer of that level is seen by a camera; false for a level that is missing or empty.
    static bool IsLODVisible(const engine::LODGroup* lodGroup, int lodIndex);
    // Drops the entries whose object has been destroyed, keeping the order of the rest.
    template <class T>
    static void RemoveNullItems(std::vector<engine::Ref<T>>& itemList) {
        itemList.erase(std::remove_if(itemList.begin(), itemList.end(), [](const engine::Ref<T>& r) { return !r; }),
                       itemList.end());
    }

    // Puts an integer into a player's custom properties and sends the player's whole table.
    static void SavePlayerProperty(const engine::NetPlayer* ownerPlayer, std::string_view key, int value);

    // Sets flap notch `flapStep` on every wing and returns that notch's angle on the last wing (0 for none).
    static float SetFlaps(FixedController* aircraft, const std::vector<engine::Ref<SkyralisAerofoil>>& wings,
                          int flapStep);

private:
    static engine::Vector3 LerpAngles(const engine::Vector3& start, const engine::Vector3& end, float t, bool x, bool y,
                                      bool z);
};

}  // namespace sortie
