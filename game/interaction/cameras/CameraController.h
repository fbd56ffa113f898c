#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace sortie {

// One switchable camera with its listener, and the objects that go with it (cockpit parts shown only from inside).
// A new camera mutes the scene's sounds for its first seconds, while the view settles.
class CameraController : public engine::Component {
public:
    static constexpr float kQuietSeconds = 5.0f;

    std::vector<engine::Ref<engine::GameObject>> enableWhenEnableGOs;
    std::vector<engine::Ref<engine::GameObject>> disableWhenEnableGOs;
    engine::Ref<engine::Camera> myCamera;
    engine::Ref<engine::AudioListener> audioListener;

    void Awake() override;

    void EnableCamera();
    void DisableCamera();
    // Named call: the sounds come back.
    void SlowStart();

private:
    void Show(bool on);
};

}  // namespace sortie
