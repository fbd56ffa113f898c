#include "game/interaction/cameras/cameraShaking.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/math/Bits.h"

namespace sortie {

void cameraShaking::Start() {
    t = transform();
    orgPos = transform()->localPosition();
}

void cameraShaking::Update() {
    if (counter > 0) {
        transform()->SetLocalPosition(orgPos + engine::Vector3(engine::Random::Range(-magnitude, magnitude),
                                                               engine::Random::Range(-magnitude, magnitude), 0.0f));
        magnitude /= kDecay;
        --counter;
        return;
    }
    // At rest the camera holds its own place: written again with the same bits, it would only make its world pose be
    // worked out anew every frame. -0 and 0 apart, as written.
    engine::Transform* own = transform();
    if (!engine::SameBits(own->localPosition(), orgPos)) own->SetLocalPosition(orgPos);
}

void cameraShaking::ShakeCamera(float duration) {
    // A duration that is not a count of frames (negative, not finite, absurdly long) shakes nothing.
    if (!(duration >= 0.0f && duration < 1e6f)) return;
    magnitude = duration * kDurationToMagnitude;
    counter = static_cast<int>(std::lround(duration));
}

void cameraShaking::ShakeCameraInOneSecond(float val) {
    magnitude = val;
    counter = vibFreq;
}

void cameraShaking::ShakeCameraIn3Second(float val) {
    magnitude = val;
    counter = 3 * vibFreq;
}

}  // namespace sortie

using sortie::cameraShaking;
SORTIE_REGISTER(cameraShaking) {
    c.Field("magnitude", &cameraShaking::magnitude);
    c.Field("counter", &cameraShaking::counter);
    c.Field("vibFreq", &cameraShaking::vibFreq);
    c.Field("t", &cameraShaking::t);
    c.Method("ShakeCamera", &cameraShaking::ShakeCamera);
    c.Method("ShakeCameraInOneSecond", &cameraShaking::ShakeCameraInOneSecond);
    c.Method("ShakeCameraIn3Second", &cameraShaking::ShakeCameraIn3Second);
}
