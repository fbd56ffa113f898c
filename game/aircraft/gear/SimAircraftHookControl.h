#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class Interactable_Object;
class SkyralisActuator;
class StatTextManager;

// The arrester hook: a kit actuator (engaged = down) moved by the touch hook button or the cockpit hook handle,
// with a status text and a touch icon coloured by the hook's travel.
class SimAircraftHookControl : public engine::Component {
public:
    static constexpr float kCheckPeriod = 0.5f;  // s

    engine::Ref<SkyralisActuator> hookActuator;
    engine::Ref<Interactable_Object> switch_hook;  // optional cockpit handle
    bool isRemote = false;
    bool isAI = false;
    bool act = true;  // hydraulic authority, written by the tail-hook gate
    engine::Ref<engine::Image> tapHookImage;
    engine::Ref<StatTextManager> statsText;

    void Start() override;

    void HookDown(bool down);
    // Messages.
    void TouchTap(const std::string& code);
    void SetRemoteMode() { isRemote = true; }
    void SetAIAircraft() { isAI = true; }
    // Named call, while the hook travels.
    void CheckHookStatus();

private:
    void Icon(float r, float g, float b);
};

}  // namespace sortie
