/*
 * Copies a shared flag onto the warning object from a repeating timer, so a change of the flag can
 * take up to 0.5 s to show.
 */
#include "game/interaction/TextStallController.h"

#include "engine/core/Register.h"

namespace sortie {

void TextStallController::OnEnable() {
    // The first check comes kCheckSeconds after enabling, not at once.
    InvokeRepeating("SlowUpdate", kCheckSeconds, kCheckSeconds);
}

void TextStallController::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void TextStallController::SlowUpdate() {
    if (GO_textStall) GO_textStall->SetActive(show);
}

}  // namespace sortie

using sortie::TextStallController;
SORTIE_REGISTER(TextStallController) {
    c.Field("GO_textStall", &TextStallController::GO_textStall);
    c.Method("SlowUpdate", &TextStallController::SlowUpdate);
}
