#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class CameraMountZoomPan;
class SmoothFollowCS;

// The spectator's camera rig: follows one spectatable unit with an orbiting camera and steps to the next or the
// previous one on the spectator's buttons, bringing the sound back in after each switch.
class SpectatorController : public engine::Component {
public:
    static constexpr float kRefreshPeriod = 3.0f;  // s between list refreshes
    static constexpr float kFadeStep = 0.1f;       // of volume...
    static constexpr float kFadePeriod = 0.1f;     // ...every this many seconds
    static constexpr int kHiddenLayer = 17;        // units on it are never spectated

    engine::Ref<SmoothFollowCS> smoothFollow;
    engine::Ref<CameraMountZoomPan> mountZoomPan;
    std::vector<engine::Ref<engine::GameObject>> playerList;  // the spectatable units of the last refresh
    int index = 0;
    bool first = true;  // the first refresh has not picked a unit yet
    float originalVolume = 1.0f;
    engine::Ref<engine::Transform> t;
    // Kept for the content; nothing reads them.
    float convFactor = 1.0f;
    std::string unitALT = "m";
    engine::Ref<engine::Transform> tCamMount;
    engine::Ref<engine::GameObject> camMount;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void TouchTap(const std::string& source);
    // Named calls.
    void SlowStart();
    void SlowUpdate();
    void ReEnableAudio();

    // The unit being shown, or nullptr.
    engine::GameObject* spectated() const;

private:
    void Step(int direction);
    bool fading_ = false;
};

}  // namespace sortie
