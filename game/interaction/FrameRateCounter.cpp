#include "game/interaction/FrameRateCounter.h"

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace sortie {

void FrameRateCounter::Update() {
    // Unscaled, so a paused game still shows how fast it draws.
    const float dt = engine::Time::unscaledDeltaTime();
    currentFps = dt > 0.0f ? engine::Mathf::RoundToInt(1.0f / dt) : 0;
}

SORTIE_REGISTER(FrameRateCounter) {}

}  // namespace sortie
