#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"

namespace sortie::engine {
class AudioSource;
class Renderer;
}  // namespace sortie::engine

namespace sortie {

class AdvancedTouchControlController;
class GenericRadarController;
class Projection_computer_hud;
class WeaponDrop;

// The cockpit display of a station of heat-seeking missiles, shown while the station is selected: it keeps the
// station's next missile searching with the cockpit's cues, shows the seeker state with HUD symbols and a tone, puts
// the HUD marker on the locked target, steps every missile's seeker mode with button 0 of the right touch stick
// (slaving to the radar puts the radar in its boresight mode until the seeker leaves it), and shows the missile's
// ranges on the radar.
// It acts only on the local player's own aircraft: a copy's or an AI aircraft's display never takes the panel.
class HeatSeekMissileHUD : public engine::Component {
public:
    static constexpr float kUpdateSeconds = 0.5f;

    static inline bool updateDPAD_text = true;  // the radar page clears it while it owns the button captions

    engine::Ref<WeaponDrop> weaponDrop;
    engine::Ref<HeatSeekMissileController> heatSeekMissile;
    engine::Ref<engine::AudioSource> heatseekAudio;
    engine::AudioClipRef seeking_audio;
    engine::AudioClipRef locked_audio;
    engine::Ref<engine::GameObject> HeatSeek_HUD_Element_group;
    engine::Ref<engine::GameObject> HeatSeek_HUD_Element_cage;
    engine::Ref<engine::GameObject> HeatSeek_HUD_Element_uncage;
    engine::Ref<engine::Transform> tHeatSeekerHUD;
    engine::Ref<Projection_computer_hud> projectionComputer;
    engine::Ref<engine::Transform> HMD_transform;  // only on aircraft with a helmet sight
    engine::Ref<engine::Renderer> HMD_renderer;
    engine::Ref<GenericRadarController> radarController;
    engine::Ref<engine::Transform> tMissileAim;
    engine::Ref<AdvancedTouchControlController> advTouchController;
    HeatSeekMissileController::SeekerMode prevMissileMode = HeatSeekMissileController::SeekerMode::CAGE;
    int savedRadarMode = 0;
    bool prev_status = false;
    bool first_loop = true;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Messages.
    void ButtonJoyR_Tap(int index);

    // Named calls.
    void SlowUpdate();

    // A missile display runs only when its station belongs to the local player's own aircraft.
    static bool OwnAircraft(const engine::Component& display, const WeaponDrop* station);

private:
    AdvancedTouchControlController* Panel();
    HeatSeekMissileController* ActiveMissile() const;
    void Caption(const std::string& text);
    static void Show(const engine::Ref<engine::GameObject>& go, bool show);

    bool running_ = false;  // enabled on the local player's own aircraft
};

}  // namespace sortie
