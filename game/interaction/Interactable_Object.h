#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie {

// One clickable cockpit control. It owns only its position (0 .. mode_count - 1); the systems wired to
// connectController read that position when told about a click.
class Interactable_Object : public engine::Component {
public:
    std::vector<std::string> showMessageOnSlectedMode;  // status-line text per mode; may be short or empty
    int selected_mode = 0;
    int mode_count = 2;
    float autoReturnTimer = 0.0f;  // s; above 0 the switch springs back to autoReturnMode
    int autoReturnMode = 0;
    bool allowReverse = false;  // false wraps, true ping-pongs
    engine::Ref<engine::Transform> tSwitch;
    std::vector<engine::Vector3> localAngleReferences;     // per mode, or empty
    std::vector<engine::Vector3> localPositionReferences;  // per mode, or empty
    engine::Ref<engine::GameObject> connectController;
    bool act = true;
    engine::Ref<engine::AudioSource> audioSource;
    int step = 1;  // direction of ping-pong travel

    void Awake() override;
    void Start() override;

    // One click: advance, pose, spring-back timer, sound, tell the controller, status text.
    void ActionClick();
    // Puts the switch into mode without a click; tells no controller and shows no text.
    void UpdateRender(int mode);
    // The spring-back, run by the timer "Reset".
    void Reset();

    // The mode a click from mode leads to; updates the ping-pong direction.
    int NextMode(int mode);
};

}  // namespace sortie
