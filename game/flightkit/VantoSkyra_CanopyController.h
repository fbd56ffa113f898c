#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class Controller;
class Interactable_Object;
class SkyralisActuator;

// A kit aircraft's canopy on its actuator (engaged open at level 0, disengaged closed at level 1): the cockpit
// switch and command messages open and close it, it refuses to open above a low speed, closes by itself when the
// aircraft speeds up, and tells the per-aircraft canopy handle what happened.
class VantoSkyra_CanopyController : public engine::Component {
public:
    static constexpr float kCheckPeriod = 1.0f;  // s

    engine::Ref<Controller> m_vehicle;
    engine::Ref<SkyralisActuator> canopyActuator;
    engine::Ref<engine::GameObject> feedBack;
    engine::Ref<Interactable_Object> sw_CanopySwitch;
    float autoCloseCanopySpeed_knots = 20.0f;
    float animationLength = 5.0f;  // s of loop sound
    int canopy_sw_close_pos = 0;
    int canopy_sw_open_pos = 1;
    engine::Ref<engine::AudioSource> canopySFX_Loop, canopySFX_End;
    bool playEndSound = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsClosed() const;
    bool IsOpenable() const;
    // Also the handlers of the command messages; an argument is ignored.
    void OpenCanopy();
    void CloseCanopy();
    void InteractableObjectUpdate(engine::GameObject* sender);
    // Named calls.
    void AutoCloseCanopy();
    void SoundLoopEnd();

private:
    float Knots() const;
    bool HalfWay() const;
    void LoopSound(bool endSound);
    void Tell(const char* message);
};

}  // namespace sortie
