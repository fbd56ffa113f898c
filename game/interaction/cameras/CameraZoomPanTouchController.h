#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "game/foundation/UITestPointerOver.h"

namespace sortie {

// Turns finger gestures on the free screen area into a look delta (one finger) and a field-of-view change (two
// fingers), and a double tap into a reset of the look.
class CameraZoomPanTouchController : public engine::Component {
public:
    static constexpr float kDoubleTapSeconds = 0.25f;
    static constexpr float kUnlockSeconds = 0.25f;
    // Set by the cockpit switch labels while one is shown, so that taps on labels never reset the camera.
    static inline bool ignoreResetDoubleTap = false;

    engine::Ref<UITestPointerOver> pointOver;
    float rotateSpeed = 200.0f;  // degrees for a drag across the screen's height
    float zoomSpeed = -20.0f;    // degrees of field of view per pixel of pinch (the pinch is scaled down, below)
    engine::Vector3 AdjDelta;    // look delta of this frame
    float zoomMagnitude = 0.0f;  // field-of-view change of this frame, degrees
    engine::Ref<engine::GameObject> cameraMountController;  // hears "ResetZoomPan" on a double tap
    bool isLocking = false;  // a pinch is on: one finger does not look around until it ends
    float prevClickTime = -1.0f;

    void Start() override;
    void Update() override;

    void Pt_Down(const engine::PointerEventData& e);
    void Pt_Up(const engine::PointerEventData& e);
    void UnlockPan();

private:
    int Fingers() const;
};

}  // namespace sortie
