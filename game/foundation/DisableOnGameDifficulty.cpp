#include "game/foundation/DisableOnGameDifficulty.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"

namespace sortie {

void DisableOnGameDifficulty::Start() {
    if (MainGamePlay::gameMode != gameMode) return;
    for (const auto& go : targets) {
        if (!go) {
            engine::Debug::LogError("DisableOnGameDifficulty: empty entry in targets of " + gameObject()->name);
            continue;
        }
        go->SetActive(false);
    }
}

}  // namespace sortie

using sortie::DisableOnGameDifficulty;
SORTIE_REGISTER(DisableOnGameDifficulty) {
    c.Field("gameMode", &DisableOnGameDifficulty::gameMode);
    c.Field("targets", &DisableOnGameDifficulty::targets);
}
