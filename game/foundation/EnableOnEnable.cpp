#include "game/foundation/EnableOnEnable.h"

#include "engine/core/Register.h"

namespace sortie {

void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& targets, bool active) {
    for (const auto& go : targets)
        if (go) go->SetActive(active);
}

void EnableOnEnable::OnEnable() {
    SetAllActive(targets, true);
}

void EnableOnEnable::OnDisable() {
    SetAllActive(targets, false);
}

}  // namespace sortie

using sortie::EnableOnEnable;
SORTIE_REGISTER(EnableOnEnable) {
    c.Field("targets", &EnableOnEnable::targets);
}
