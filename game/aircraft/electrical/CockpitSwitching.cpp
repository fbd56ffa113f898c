/*
 * Helpers without state of their own: they match switch messages to systems, scale switch
 * positions and write status or error text.
 */
#include "game/aircraft/electrical/CockpitSwitching.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"

namespace sortie::cockpit {

// A null sender never matches an assigned switch. Since names are compared, two switches of the
// same name both match.
bool IsOwnSwitch(const Interactable_Object* own, const engine::GameObject* sender) {
    if (own == nullptr) return true;
    return sender != nullptr && sender->name == own->gameObject()->name;
}

float SwitchLevel(const Interactable_Object& sw) {
    if (sw.mode_count <= 1) return 0.0f;
    // With 3 positions, mode 1 gives 1 / 2 = 0.5 and mode 2 gives 1. The casts prevent an integer
    // division, which would turn that 0.5 into 0.
    return static_cast<float>(sw.selected_mode) / static_cast<float>(sw.mode_count - 1);
}

void ShowStatus(const engine::Component& from, const std::string& text) {
    if (auto* line = from.world().FindObjectOfType<StatTextManager>()) line->AddText(text);
}

void ReportMissing(const engine::Component& from, const char* field, bool& reported) {
    if (reported) return;
    reported = true;
    engine::Debug::LogError(from.typeName() + " '" + ObjectPath(from.gameObject()) + "': no " + field +
                            " is set; it does nothing");
}

}  // namespace sortie::cockpit
