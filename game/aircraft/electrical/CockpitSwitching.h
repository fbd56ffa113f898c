#pragma once

#include <string>

namespace sortie::engine {
class Component;
class GameObject;
}  // namespace sortie::engine

namespace sortie {

class Interactable_Object;

// Small rules shared by the systems that cockpit switches drive.
namespace cockpit {

// A switch message is for a system when it comes from the system's own switch, matched by object name (several
// systems share one controller object); a system without a switch takes every message.
bool IsOwnSwitch(const Interactable_Object* own, const engine::GameObject* sender);

// The switch's level: position / (positions - 1). A switch with a single position reads 0.
float SwitchLevel(const Interactable_Object& sw);

// Writes the status line, when the scene has one.
void ShowStatus(const engine::Component& from, const std::string& text);

// Logs once that a required reference is missing; `reported` remembers it.
void ReportMissing(const engine::Component& from, const char* field, bool& reported);

}  // namespace cockpit
}  // namespace sortie
