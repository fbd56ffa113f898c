#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptFind.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/network/ChatPilotSpeak.h"
#include "game/weapons/missiles/MissileWeaponView.h"

namespace sortie::engine {
class Camera;
class Rigidbody;
class SphereCollider;
class TextMesh;
}  // namespace sortie::engine

namespace sortie {

// The seeker and guidance of an infrared air-to-air missile. While it hangs and its display (or the AI) keeps it
// active, the seeker searches ahead for heat sources (layer-23 spheres whose radius is the temperature in 100 C)
// every 0.1 s and locks the nearest; after launch the missile steers to the first-order intercept point of the locked
// source for its guidance time. Flares win only by chance against the flare resistance, and a target that leaves the
// gimbal limit is lost.
class HeatSeekMissileController : public engine::Component {
public:
    enum class SeekerMode { CAGE = 0, SCAN = 1, RDR_SLV = 2, HMD = 3 };

    static constexpr int kHeatSourceLayer = 23;
    static constexpr float kSearchSeconds = 0.1f;        // the seeker's search period
    static constexpr float kSlowSeconds = 0.5f;          // read-out and warning period
    static constexpr float kCameraSeconds = 0.25f;       // after tracking starts
    static constexpr int kMaxSpheres = 1000;             // a search longer than this is refused as bad content
    static constexpr float kSearchMargin = 2.0f;         // m added to a source's bounds when a sphere is culled
    static constexpr float kSearchMarginShare = 0.001f;  // of the sphere's distance, likewise
    // A locked seeker's step points the steering frame at the target, which sets all of its rotation: the level
    // heading is then not worked out first. Cleared, the step levels the frame before it points it (the tests fly
    // both ways side by side).
    static inline bool levelOnlyUnaimed = true;

    // What every fixed step reads first, side by side: a store hanging with its seeker off stops at them.
    bool isRemote = false;
    bool fired = false;
    bool isAct = false;
    std::string ownerName;
    int myTeamId = 0;
    SeekerMode seekerMode = SeekerMode::SCAN;
    engine::Ref<engine::Rigidbody> rigMissile;  // found in the parents when unset
    engine::Ref<engine::Transform> tSeeker;     // origin and direction of the search; turns with the gimbal
    engine::Ref<engine::Transform> tGimbal;
    engine::Ref<engine::Transform> tSteering;    // kept level at the missile's heading, pointed at the target
    int seekerHitLayer = 0;                      // mask of the layers searched
    engine::Ref<engine::Transform> tMissileAim;  // the display's boresight cue
    bool isAI = false;
    engine::Ref<engine::Transform> tTarget;  // the locked heat source
    float seeker_FOV = 2.5f;                 // degrees, narrow cone (locked, CAGE, HMD)
    float seeker_scan_FOV = 6.0f;            // degrees, wide cone (SCAN, RDR_SLV)
    float gimbalMax = 40.0f;                 // degrees
    float gimbal_X = 0.0f;
    float gimbal_Y = 0.0f;
    engine::Ref<engine::TextMesh> textUI_speed;
    bool isLocked = false;
    bool isTrack = false;
    engine::Ref<engine::Camera> cameraOutside;
    float guidanceDuration = 50.0f;      // s of guidance once tracking starts
    float guidanceDelay = 2.0f;          // s from launch to tracking (0 on AI carriers)
    float turningGForce = 15.0f;         // g
    float tempThreshold_x100C = 5.0f;    // the least heat accepted (sphere radius), exclusive
    float flareResistanceFactor = 0.5f;  // chance that a flare is rejected
    float speed = 0.0f;                  // m/s
    float maxTurnRate = 0.0f;            // rad/s
    float altitude = 0.0f;               // m above the sea-level reference
    float missileBaseDrag = 0.14f;
    float maxRange = 8334.0f;  // m, end of the search; the launch range shown
    float minRange = 300.0f;   // m, first search distance and step
    float minimumTargetAlt = 20.0f;
    engine::Ref<engine::GameObject> identityGameObject;
    bool enable_HMD = false;
    engine::Ref<engine::Transform> tRadar;  // radar antenna, set by the display
    engine::Ref<engine::Transform> tHMD;    // helmet-sight cue, set by the display
    engine::Vector3 interceptPos;
    ChatPilotSpeak::SpeakCommand fireSpeakCommand = ChatPilotSpeak::SpeakCommand::FOX2;
    ChatPilotSpeak::SpeakCommand splashSpeakCommand = ChatPilotSpeak::SpeakCommand::SPLASH2;
    engine::Ref<engine::GameObject> flirScreen;  // the cockpit weapon-view screen
    engine::Ref<engine::Transform> tMissile;
    engine::Ref<engine::Rigidbody> targetRig;
    engine::Ref<engine::Rigidbody> ownerRig;
    engine::Ref<engine::Transform> tSeaLevel;
    float launchTime = 0.0f;
    float gimbal_limit = 0.0f;
    float topSpeed = 0.0f;  // Mach
    float speed_mach = 0.0f;
    int mode = 0;  // position in the seeker-mode cycle

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Messages.
    void SetRemoteMode() { isRemote = true; }
    void SetAIAircraft() { isAI = true; }
    void SetSide(int side) { myTeamId = side; }
    void SetOwnerName(const std::string& name) { ownerName = name; }
    void SetAct(bool act) { isAct = act; }
    void Fire();
    void cycle_mode();

    // Named calls.
    void SlowUpdate();
    void SlowUpdate2();
    void SlowTrack();
    void SlowCamera();
    void StopActive();
    void KeepWeaponViewOpen();

    // The seeker's search with a cone of fov degrees: the nearest sphere that holds a heat source decides.
    void Search(float fov);
    // False when the search settings were refused (logged once): the seeker then never searches.
    bool searchUsable() const { return searchUsable_; }
    static const char* ModeName(SeekerMode mode);

private:
    bool LocalHuman() const { return !isRemote && !isAI; }
    // The gimbal limit test of this step; an AI carrier's missile passes in the first seconds after launch.
    bool GimbalLimitExceeded(float limit);
    bool SteeringAimed() const;  // the step points the steering frame at the locked target
    void LoseTarget();
    void GimbalToRest();
    void ShowHelmetCue(bool show);
    MissileWeaponView View() const;
    bool CheckSearchSettings();
    // The heat sources a search could lock, with their shapes' bounds: empty when none can. False when the search
    // cannot be culled by them (a negative or undefined spread, unbounded shapes).
    bool GatherSources(float spread);
    // Marks in searchAsk_ the spheres of the march that a gathered source can touch.
    void MarkReachable(const engine::Vector3& origin, const engine::Vector3& direction, float spread, int spheres);
    // Whether the collider is one the search locks: a sphere hotter than the threshold on the heat layer.
    bool Locks(const engine::Collider* c) const;

    struct HeatSource {
        engine::Vector3 at;
        float radius;
    };
    bool searchUsable_ = true;
    std::vector<HeatSource> searchSources_;  // kept for its storage
    std::vector<unsigned char> searchAsk_;   // likewise
    // The world's spheres, inactive and disabled ones too, found again only once the world's structure changed.
    std::optional<engine::KeptFind<engine::SphereCollider>> spheres_;
};

}  // namespace sortie
