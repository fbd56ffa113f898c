#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace sortie {

class CullArea;
class GunFunnelController;

// Keeps the viewpoint (its own object) near the world origin: when it has gone farther than a threshold, the
// whole world is moved back by the viewpoint's position in one step. Bodies, joints, contacts and navigation move
// through the physics engine without impulses or trigger events; live particles, trail points, the gun sight's
// history and the map's glide target are moved here. Positions measured between scene objects (heights and
// network positions from the "SeaLevel" object) do not change.
class FloatingOrigin : public engine::Component {
public:
    static constexpr float kCockpitThreshold = 500.0f;    // m, in the cockpit view
    static constexpr float kExternalThreshold = 1000.0f;  // m, in every other view
    static constexpr float kCheckPeriod = 0.2f;           // s
    static constexpr int kUILayer = 5;                    // roots on it (screen overlays) stay

    float threshold = 0.0f;  // m, set on every check
    bool isActive = true;
    // Kept for the content; nothing reads them.
    float physicsThreshold = 0.0f;
    float defaultSleepVelocity = 0.14f;
    float defaultAngularVelocity = 0.14f;
    bool isWarninged = false;
    engine::Ref<CullArea> _cullArea;
    engine::Vector3 cameraPosition;  // the viewpoint at the last check: the offset of a shift
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    std::vector<engine::Ref<engine::TrailRenderer>> trailRenderers;
    engine::Ref<GunFunnelController> gunFunnel;
    int gamePlayScene = 0;  // handle of the scene that was active when the component started
    engine::Ref<engine::Transform> t;
    int shiftCount = 0;

    void Awake() override;
    void Start() override;

    void SlowUpdate();
    // Moves the world by -cameraPosition at once.
    void Shift();

private:
    void Gather();
    std::vector<engine::Particle> particleBuffer_;
};

}  // namespace sortie
