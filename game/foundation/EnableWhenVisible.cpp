#include "game/foundation/EnableWhenVisible.h"

#include "engine/core/Register.h"

namespace sortie {

void EnableWhenVisible::OnBecameVisible() {
    if (target) target->SetActive(true);
}

void EnableWhenVisible::OnBecameInvisible() {
    if (target) target->SetActive(false);
}

}  // namespace sortie

using sortie::EnableWhenVisible;
SORTIE_REGISTER(EnableWhenVisible) {
    c.Field("target", &EnableWhenVisible::target);
}
