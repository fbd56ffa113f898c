/*
 * Turns the analogue "Fire" axis into paired calls on the touch panel controller: one TapFire when
 * the axis rises past the threshold, one TapFireRelease when it falls back. Update compares the
 * axis with fireButtonRelease, which is true between presses, so a held trigger does not fire
 * again each frame.
 */
#include "game/interaction/vr/VR_FireButtonInput.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/input/InputName.h"
#include "engine/input/InputSystem.h"
#include "game/interaction/AdvancedTouchControlController.h"

namespace sortie {

void VR_FireButtonInput::Start() {
    if (!touchControler) touchControler = world().FindObjectOfType<AdvancedTouchControlController>(true);
}

void VR_FireButtonInput::Update() {
    static const engine::InputName kFire("Fire");  // read every frame: interned once
    engine::InputSystem& input = engine::InputSystem::Of(world());
    const float fire = input.IsDeclared(kFire) ? input.GetAxis(kFire) : 0.0f;
    // With readings of 0, 0.3, 0.6 and 0.05, TapFire runs once at 0.3 and the release once at
    // 0.05. Clearing act blocks new presses only; the release branch ignores it, so a shot already
    // begun still ends.
    if (fire > kPressed && act && fireButtonRelease) {
        fireButtonRelease = false;
        if (touchControler) touchControler->TapFire();
    } else if (fire <= kPressed && !fireButtonRelease) {
        fireButtonRelease = true;
        if (touchControler) touchControler->TapFireRelease();
    }
}

}  // namespace sortie

using sortie::VR_FireButtonInput;
SORTIE_REGISTER(VR_FireButtonInput) {
    c.Field("fireButtonRelease", &VR_FireButtonInput::fireButtonRelease);
    c.Field("fireCannonButtonRelease", &VR_FireButtonInput::fireCannonButtonRelease);
    c.Field("touchControler", &VR_FireButtonInput::touchControler);
}
