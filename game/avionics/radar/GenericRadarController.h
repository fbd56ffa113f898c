#pragma once

// The fire-control radar of every radar-carrying unit: a beam swept over a scan volume reports contacts to the radar
// displays, one target is held in single-target track (STT) for the missiles, launch-zone computers and HUDs, and
// every unit the beam illuminates hears that it is searched, tracked or shot at.
//
// Built from three objects of the content: a stabiliser platform (tStabilizer), the radar disc under it (tRadarDisc,
// whose forward axis is the beam) and the aircraft root with its rigid body. Two timers drive it while it is
// enabled: the scan tick (0.03 s) moves the angles, the beam tick (0.1 s) looks.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace sortie {

class IRSTSensor;
class RadarUIController;

class GenericRadarController : public engine::Component {
public:
    enum class RADAR_MODE { OFF = 0, RWS = 1, TWS = 2, STT = 3, IRST = 4, BORE = 5, GACQ = 6 };
    enum class CURSOR_MODE { TDC = 0, RANGE = 1, OFFSET = 2 };

    // SetRadarMode codes; not the RADAR_MODE numbers.
    static constexpr int kCodeOFF = 0, kCodeRWS = 1, kCodeBORE = 2, kCodeIRST = 3, kCodeGACQ = 4;
    static constexpr float kScanPeriod = 0.03f;  // s
    static constexpr float kBeamPeriod = 0.1f;   // s
    static constexpr int kGroundMask = 272;      // water and terrain: the clutter rays
    static constexpr float kFarStep = 500.0f;    // m between beam shells from 20 km on
    static constexpr float kNearStepLimit = 20000.0f;

    // On: a tick that would change nothing (a scan tick outside the search, acquisition and track; a beam tick
    // of a radar off and at rest) ends without reading the disc and the platform. Off: every tick takes the full
    // path, for comparing the two.
    static inline bool idleTicksShortcut = true;
    // On: a narrow beam looks for its reflectors in a few spheres along it, each around a run of its shells,
    // instead of one sphere around the whole beam, which holds much of the sky beside it. Off: the one sphere, for
    // comparing the two.
    static inline bool narrowBeamBounds = true;

    engine::Ref<RadarUIController> radarUIController;  // the radar page; may be missing
    engine::Ref<engine::Transform> tStabilizer;
    engine::Ref<engine::Transform> tRadarDisc;
    int radarHitLayer = 0;  // layer mask the beam detects
    engine::Ref<IRSTSensor> IRSensor;
    engine::Ref<engine::Camera> radarCamera;
    bool isAI = false;
    std::string radarSignalString = "RadarSingal";
    std::string radarUniqueSignature;
    float radarThreatLevel = 5.0f;
    int radarThreatType = 0;
    float radar_disc_fov = 5.0f;  // degrees, full cone of the track beam
    float max_Azimuth = 60.0f;    // degrees each side
    float max_Elevation = 40.0f;  // degrees, total; recomputed at start
    float elevation_pos = 56.0f;
    float elevation_neg = -36.0f;
    int elevation_bars = 4;
    float elevation_bar_degree = 1.5f;
    float miniumTargetAlt = 50.0f;    // m above ground: below it a target hides in the clutter
    float azimuth_scan_speed = 2.0f;  // degrees per scan tick; the sign is the sweep direction
    float chaffResistanceFactor = 0.98f;
    float radar_range = 0.0f;  // m, the current range scale
    float radar_max_range = 0.0f;
    float radar_min_range = 250.0f;
    float radar_boresight_range = 18520.0f;
    float radar_GACQ_range = 9260.0f;
    RADAR_MODE current_mode = RADAR_MODE::OFF;
    RADAR_MODE previous_mode = RADAR_MODE::OFF;
    CURSOR_MODE current_cursor_mode = CURSOR_MODE::RANGE;
    float azimuth = 0.0f;
    float azimuth_offset_angle = 0.0f;
    float azimuth_limit_left = 0.0f;
    float azimuth_limit_right = 0.0f;
    float elevation = 0.0f;
    float elevation_offset_angle = 0.0f;
    int elevation_bar_index = 1;
    float roll = 0.0f;
    float altitude = 0.0f;  // m above the "SeaLevel" object
    float vertical_scan = 0.0f;
    engine::Quaternion radarDiscTrueRotation{0.0f, 0.0f, 0.0f, 0.0f};  // the disc relative to the aircraft
    engine::Ref<engine::Transform> STT_target;
    engine::Ref<engine::Rigidbody> STT_target_rig;
    float STT_target_range = 0.0f;
    float STT_target_aspect_angle = 0.0f;
    float STT_target_closing_speed = 0.0f;  // m/s, positive while closing
    float STT_target_altitude = 0.0f;
    float weapon_max_range = 30000.0f;
    float weapon_eff_range = 10000.0f;
    float weapon_min_range = 1000.0f;
    float vertical_step = 0.0375f;
    engine::Ref<engine::Transform> t;
    engine::Ref<engine::Transform> tLooker;
    engine::Ref<engine::Transform> tSeaLevel;
    float max_Roll = 3600.0f;
    engine::Ref<engine::Rigidbody> myAircraftRig;
    int radar_mode = 0;   // position in the set-mode cycle
    int cursor_mode = 0;  // position in the cursor-mode cycle

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetRadarMode(int code);
    void cycle_radar_mode();
    void cycle_cursor_mode();
    void LockTarget(engine::Transform* target, RADAR_MODE previous);
    void UnLockTarget();
    void FOV_scan(float fov);
    // The beam march; the last radar-reflective collider of the first shell that holds one, or nullptr.
    engine::Collider* SendRadarBeam(float fov, float range);
    void SendRadarScan(engine::GameObject* target, float range, float maxRange, int signalType, int threatType,
                       float threatLevel, const std::string& signalText, const std::string& uniqueSignature);
    void SendRadarMissileLaunch();
    // The disc beyond its limits (degrees: turn either side, up, down)? Also stores radarDiscTrueRotation.
    bool IsGimbalLimit(float turnLimit, float upLimit, float downLimit);

    // Timers.
    void ScanTick();
    void BeamTick();

    // Messages.
    void Explode();
    void EjectNow();

    static const char* ModeName(RADAR_MODE mode);
    static const char* CursorModeName(CURSOR_MODE mode);

private:
    void Stabilize();
    // The STT check: the nearest reflective object in the narrow beam out to the target takes (or keeps) the lock.
    bool TargetLockRayCast();
    void ClearTarget();
    // Off with every angle at +0 and no target: what the beam tick's off branch would leave as it is.
    bool OffAtRest() const;
    // Hidden by ground clutter: within miniumTargetAlt of the ground or water below it.
    bool InClutter(const engine::Collider* c) const;
    bool IsOwnUnit(const engine::Collider* c) const;
    engine::GameObject* SignalObject() const;  // the locked target's body object, or the target itself
    void SetLocalAngles(engine::Transform* tr, float pitch, float yaw);

    // The radar's own unit, whose colliders the beam passes through: its body, else its unit marker's object.
    engine::Ref<engine::Transform> unitRoot_;

    // The beam's reflectors (not the unit's own), each with a sphere around its object that holds its shape.
    struct Reflector {
        engine::Vector3 at;
        float radius = 0.0f;
    };
    static constexpr float kShellMargin = 2.0f;         // m
    static constexpr float kShellMarginShare = 0.001f;  // of the shell's distance
    static constexpr int kBeamRuns = 4;                 // spheres along a narrow beam
    static constexpr float kNarrowBeam = 0.06f;         // the tangent of half its cone: a wider beam takes one
    std::vector<engine::Collider*> beamFound_;          // the march's scratch lists, kept for their capacity
    std::vector<Reflector> beamReflectors_;
    std::vector<unsigned char> beamShells_;  // per shell: some reflector may reach it
};

}  // namespace sortie
