/*
 * On each enable, starts the clip as a one-shot; without a source or clip nothing plays.
 */
#include "game/foundation/PlayOnEnable.h"

#include "engine/core/Register.h"

namespace sortie {

void PlayOnEnable::OnEnable() {
    if (source && clip) source->PlayOneShot(clip);
}

}  // namespace sortie

using sortie::PlayOnEnable;
SORTIE_REGISTER(PlayOnEnable) {
    c.Field("source", &PlayOnEnable::source);
    c.Field("clip", &PlayOnEnable::clip);
}
