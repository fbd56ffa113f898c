/*
 * Each enable draws an index into the sprite names and assigns that name to the image.
 */
#include "game/foundation/RandomImageSwitcher.h"

#include "engine/core/Random.h"
#include "engine/core/Register.h"

namespace sortie {

void RandomImageSwitcher::OnEnable() {
    // An empty set has no index to draw, so the current picture stays. No earlier pick is
    // remembered; repeats can occur.
    if (!targetImage || possibleSprites.empty()) return;
    const int i = engine::Random::Range(0, static_cast<int>(possibleSprites.size()));
    targetImage->sprite = possibleSprites[static_cast<std::size_t>(i)];
}

}  // namespace sortie

using sortie::RandomImageSwitcher;
SORTIE_REGISTER(RandomImageSwitcher) {
    c.Field("targetImage", &RandomImageSwitcher::targetImage);
    c.Field("possibleSprites", &RandomImageSwitcher::possibleSprites);
}
