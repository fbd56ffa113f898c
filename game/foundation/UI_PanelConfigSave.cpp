/*
 * Ties a panel's sliders and toggles to PlayerPrefs. Awake gathers the controls, loads their
 * stored values and then attaches the change listeners; after that, a change to one bound control
 * writes all of them through SaveSettings. Loading, binding and saving apply the same ignore test,
 * so an ignored control is neither read, watched nor written.
 */
#include "game/foundation/UI_PanelConfigSave.h"

#include "engine/core/Register.h"
#include "engine/prefs/PreferenceStore.h"

namespace sortie {

using engine::PlayerPrefs;
using engine::Slider;
using engine::Toggle;

void UI_PanelConfigSave::Awake() {
    // A list that already has entries is used as it stands; the search below the panel fills in
    // only an empty one. The two lists are treated separately, so one can be set by hand and the
    // other gathered.
    if (sliders.empty())
        for (Slider* s : GetComponentsInChildren<Slider>(true))
            sliders.emplace_back(s);
    if (toggles.empty())
        for (Toggle* t : GetComponentsInChildren<Toggle>(true))
            toggles.emplace_back(t);
    LoadSettings();
    // Bound only after loading, so the load itself saves nothing.
    engine::Ref<UI_PanelConfigSave> self(this);
    for (const auto& s : sliders)
        if (s && !IsInIgnoreList(s, nullptr))
            s->onValueChanged.AddListener([self](float v) {
                // The listener belongs to the slider, so the Ref is checked in case this component
                // is gone when the value changes.
                if (self) self->OnSliderValueChanged(v);
            });
    for (const auto& t : toggles)
        if (t && !IsInIgnoreList(nullptr, t))
            t->onValueChanged.AddListener([self](bool v) {
                if (self) self->OnToggleValueChanged(v);
            });
}

void UI_PanelConfigSave::Start() {
    Invoke("AnnounceLoadedSettings", 2.0f);
}

void UI_PanelConfigSave::AnnounceLoadedSettings() {
    BroadcastMessage("FinishLoadSettings");
}

void UI_PanelConfigSave::LoadSettings() {
    for (const auto& s : sliders) {
        if (!s || IsInIgnoreList(s, nullptr)) continue;
        // A slider object named "Volume" with version "_v1" is stored under "Volume_v1". Renaming
        // the object or changing `version` therefore leaves the old entry unread, and sliders with
        // equal names share one entry.
        const std::string key = s->gameObject()->name + version;
        // Without a stored entry the control keeps the value it already has.
        if (PlayerPrefs::HasKey(key)) s->SetValue(PlayerPrefs::GetFloat(key));
    }
    for (const auto& t : toggles) {
        if (!t || IsInIgnoreList(nullptr, t)) continue;
        const std::string key = t->gameObject()->name + version;
        // Toggles are stored as 1 or 0, and any number other than 1 reads as off.
        if (PlayerPrefs::HasKey(key)) t->SetIsOn(PlayerPrefs::GetInt(key) == 1);
    }
}

void UI_PanelConfigSave::SaveSettings() {
    for (const auto& s : sliders)
        if (s && !IsInIgnoreList(s, nullptr)) PlayerPrefs::SetFloat(s->gameObject()->name + version, s->value());
    for (const auto& t : toggles)
        if (t && !IsInIgnoreList(nullptr, t)) PlayerPrefs::SetInt(t->gameObject()->name + version, t->isOn() ? 1 : 0);
}

// The argument goes unused because SaveSettings reads the value from each control itself.
void UI_PanelConfigSave::OnSliderValueChanged(float) {
    SaveSettings();
}

void UI_PanelConfigSave::OnToggleValueChanged(bool) {
    SaveSettings();
}

// Callers pass one control and null for the other kind; a null argument skips its list, and empty
// entries in the ignore lists are passed over.
bool UI_PanelConfigSave::IsInIgnoreList(const Slider* slider, const Toggle* toggle) const {
    if (slider != nullptr)
        for (const auto& s : ignore_sliders)
            if (s && s->gameObject()->name == slider->gameObject()->name) return true;
    if (toggle != nullptr)
        for (const auto& t : ignore_toggles)
            if (t && t->gameObject()->name == toggle->gameObject()->name) return true;
    return false;
}

}  // namespace sortie

using sortie::UI_PanelConfigSave;
SORTIE_REGISTER(UI_PanelConfigSave) {
    c.Field("sliders", &UI_PanelConfigSave::sliders);
    c.Field("toggles", &UI_PanelConfigSave::toggles);
    c.Field("ignore_sliders", &UI_PanelConfigSave::ignore_sliders);
    c.Field("ignore_toggles", &UI_PanelConfigSave::ignore_toggles);
    c.Field("version", &UI_PanelConfigSave::version);
    c.Method("LoadSettings", &UI_PanelConfigSave::LoadSettings);
    c.Method("SaveSettings", &UI_PanelConfigSave::SaveSettings);
    c.Method("OnSliderValueChanged", &UI_PanelConfigSave::OnSliderValueChanged);
    c.Method("OnToggleValueChanged", &UI_PanelConfigSave::OnToggleValueChanged);
    c.Method("AnnounceLoadedSettings", &UI_PanelConfigSave::AnnounceLoadedSettings);
}
