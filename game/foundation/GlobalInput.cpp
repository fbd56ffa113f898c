#include "game/foundation/GlobalInput.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"

namespace sortie {

void GlobalInput::OnDisable() {
    engine::Debug::Log("Save Input Settings");
}

}  // namespace sortie

using sortie::GlobalInput;
SORTIE_REGISTER(GlobalInput) {
    c.Field("rollSlider", &GlobalInput::rollSlider);
    c.Field("pitchSlider", &GlobalInput::pitchSlider);
    c.Field("yawSlider", &GlobalInput::yawSlider);
    c.Field("lookYawSlider", &GlobalInput::lookYawSlider);
    c.Field("lookPitchSlider", &GlobalInput::lookPitchSlider);
    c.Field("rollToggle", &GlobalInput::rollToggle);
    c.Field("pitchToggle", &GlobalInput::pitchToggle);
    c.Field("yawToggle", &GlobalInput::yawToggle);
    c.Field("lookYawToggle", &GlobalInput::lookYawToggle);
    c.Field("lookPicthToggle", &GlobalInput::lookPicthToggle);
    c.Method("SetValue", &GlobalInput::SetValue);
    c.Method("SetSliderToggleValue", &GlobalInput::SetSliderToggleValue);
    c.Method("LoadDefault", &GlobalInput::LoadDefault);
}
