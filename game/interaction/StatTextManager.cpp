#include "game/interaction/StatTextManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"

namespace sortie {

void StatTextManager::Start() {
    if (!textStatText) return;
    textStatText->text.clear();
    textStatText->SetEnabled(false);
}

void StatTextManager::AddText(const std::string& text) {
    if (!textStatText) return;
    textStatText->text = text;
    textStatText->SetEnabled(true);
    // A headless run has no screen: its log is where the pilot reads the line.
    engine::Debug::Log("status line: " + text);
    // Writes do not queue: the most recent one decides when the line hides.
    CancelInvoke("DisableText");
    Invoke("DisableText", kShowSeconds);
}

void StatTextManager::Clear() {
    if (textStatText) textStatText->text.clear();
}

void StatTextManager::DisableText() {
    if (textStatText) textStatText->SetEnabled(false);
}

}  // namespace sortie

using sortie::StatTextManager;
SORTIE_REGISTER(StatTextManager) {
    c.Field("textStatText", &StatTextManager::textStatText);
    c.Field("overSpeedRedText", &StatTextManager::overSpeedRedText);
    c.Method("AddText", &StatTextManager::AddText);
    c.Method("Clear", &StatTextManager::Clear);
    c.Method("DisableText", &StatTextManager::DisableText);
}
