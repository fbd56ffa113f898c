#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace sortie {

// Keeps a settings panel's sliders and toggles in the preference store under each control's object name plus
// `version`: loads them when the panel is created, saves all of them on any change, and tells the panel's
// controllers 2 s after start that the stored values are in place.
class UI_PanelConfigSave : public engine::Component {
public:
    std::vector<engine::Ref<engine::Slider>> sliders;  // empty: every slider below the panel
    std::vector<engine::Ref<engine::Toggle>> toggles;  // empty: every toggle below the panel
    std::vector<engine::Ref<engine::Slider>> ignore_sliders;
    std::vector<engine::Ref<engine::Toggle>> ignore_toggles;
    std::string version = "_v1";

    void Awake() override;
    void Start() override;

    void LoadSettings();
    void SaveSettings();
    void OnSliderValueChanged(float value);
    void OnToggleValueChanged(bool value);
    // Matched by object name, so a control named like an ignored one is ignored too.
    bool IsInIgnoreList(const engine::Slider* slider, const engine::Toggle* toggle) const;
    // The timer behind "FinishLoadSettings"; named apart so the broadcast does not reach it.
    void AnnounceLoadedSettings();
};

}  // namespace sortie
