/*
 * Links the selected missile station with the cockpit. OnEnable decides whether the aircraft is
 * the local player's and, if so, starts a half-second timer and claims the right touch stick.
 * SlowUpdate then hands the cockpit's cues to the station's current missile and turns its mode and
 * lock into symbols, tone, HUD marker and radar ranges. ButtonJoyR_Tap steps the seeker mode
 * between those runs and moves the radar in and out of boresight. OnDisable stops the timer and
 * switches off the missile last served, which heatSeekMissile remembers.
 */
#include "game/weapons/missiles/HeatSeekMissileHUD.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/avionics/hud/Projection_computer_hud.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie {

using SeekerMode = HeatSeekMissileController::SeekerMode;

void HeatSeekMissileHUD::Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

// A missing station or a missing aircraft body counts as not owned, while missing unit settings do
// not rule the aircraft out. The last word is the "Player" tag on the body found in the parents.
bool HeatSeekMissileHUD::OwnAircraft(const engine::Component& display, const WeaponDrop* station) {
    if (station == nullptr || station->isAI || station->remote()) return false;
    if (WeaponNetwork::IsRemoteCopy(display.gameObject())) return false;
    if (const auto* unit = display.GetComponentInParent<UnitMasterSettings>(true);
        unit != nullptr && (unit->isAI || unit->isREMOTE))
        return false;
    const engine::Rigidbody* aircraft = display.GetComponentInParent<engine::Rigidbody>(true);
    return aircraft != nullptr && aircraft->gameObject()->CompareTag("Player");
}

// The panel is looked up when the cached reference is empty, first through the touch manager and
// then by a world search. It can still be null, so callers test the result.
AdvancedTouchControlController* HeatSeekMissileHUD::Panel() {
    if (!advTouchController) {
        if (auto* manager = world().FindObjectOfType<BasicTouchControlManager>())
            advTouchController = manager->advTouchControl;
        if (!advTouchController) advTouchController = world().FindObjectOfType<AdvancedTouchControlController>();
    }
    return advTouchController.get();
}

HeatSeekMissileController* HeatSeekMissileHUD::ActiveMissile() const {
    WeaponDrop* station = weaponDrop.get();
    engine::GameObject* load = station != nullptr ? station->active_load() : nullptr;
    return load != nullptr ? load->GetComponentInChildren<HeatSeekMissileController>(true) : nullptr;
}

void HeatSeekMissileHUD::Caption(const std::string& text) {
    AdvancedTouchControlController* panel = Panel();
    if (panel == nullptr || panel->buttonJoyR_texts.empty() || !panel->buttonJoyR_texts[0]) return;
    panel->buttonJoyR_texts[0]->text = text;
}

void HeatSeekMissileHUD::Start() {
    // Outside VR the helmet cue loses its sideways offset; its local y and z stay as placed.
    if (!MainUICanvasController::_isVR && HMD_transform) {
        engine::Vector3 local = HMD_transform->localPosition();
        local.x = 0.0f;
        HMD_transform->SetLocalPosition(local);
    }
    if (heatseekAudio) heatseekAudio->loop = true;
}

void HeatSeekMissileHUD::OnEnable() {
    // The answer is stored for the whole enabled period: the timer, the button and OnDisable go by
    // running_ and do not test ownership again.
    running_ = OwnAircraft(*this, weaponDrop.get());
    if (!running_) return;
    InvokeRepeating("SlowUpdate", kUpdateSeconds, kUpdateSeconds);
    // The seeker stays silent until the first SlowUpdate, half a second later, picks the clip that
    // fits the lock state.
    if (heatseekAudio) heatseekAudio->Stop();
    Show(HeatSeek_HUD_Element_group, true);
    if (AdvancedTouchControlController* panel = Panel()) {
        panel->EnableJoystickR_group(true);
        Show(panel->airplane_joystick_R_Base, false);
        panel->joystick_R_ButtonController = gameObject();
        auto& buttons = panel->buttonsJoyR;
        auto& texts = panel->buttonJoyR_texts;
        if (!texts.empty() && texts[0]) texts[0]->text.clear();
        // One button is enough to step the mode, so buttons 1 and 2 are hidden. The size test
        // allows for a panel with fewer than three.
        for (std::size_t i = 0; i < buttons.size() && i < 3; ++i)
            Show(buttons[i], i == 0);
        if (texts.size() > 3 && texts[3]) texts[3]->gameObject()->SetActive(false);
    }
    first_loop = true;
    // The flag is shared by all displays of this class, so selecting the station takes the
    // captions back from the radar page.
    updateDPAD_text = true;
}

void HeatSeekMissileHUD::OnDisable() {
    CancelInvoke("SlowUpdate");
    // A display that never ran claimed nothing, so it must not hide symbols or touch a missile
    // here.
    if (!running_) return;
    running_ = false;
    if (heatSeekMissile) heatSeekMissile->isAct = false;
    Show(HeatSeek_HUD_Element_group, false);
    if (HMD_transform) HMD_transform->gameObject()->SetActive(false);
}

void HeatSeekMissileHUD::OnDestroy() {
    if (heatseekAudio) heatseekAudio->Stop();
}

void HeatSeekMissileHUD::ButtonJoyR_Tap(int /*index*/) {
    if (!running_ || !weaponDrop) return;
    // All loads step together, so the next missile on the station comes up in the mode chosen for
    // this one.
    for (const auto& load : weaponDrop->loads)
        if (load) load->BroadcastMessage("cycle_mode");
    HeatSeekMissileController* missile = ActiveMissile();
    // With no missile ready to launch, the one last served by SlowUpdate still supplies the mode
    // for the caption and the radar.
    if (missile == nullptr) missile = heatSeekMissile.get();
    if (missile == nullptr) return;
    const SeekerMode now = missile->seekerMode;
    Caption(HeatSeekMissileController::ModeName(now));
    if (GenericRadarController* radar = radarController.get()) {
        // Slaved to the radar the seeker looks along its antenna, held on the boresight; leaving puts back the
        // radar's own mode.
        if (now == SeekerMode::RDR_SLV && prevMissileMode != SeekerMode::RDR_SLV) {
            if (radar->current_mode != GenericRadarController::RADAR_MODE::BORE) {
                // The mode must be read before the switch below overwrites it. A radar already in
                // boresight is left alone, so boresight is not stored as the mode to return to.
                savedRadarMode = radar->radar_mode;
                radar->SetRadarMode(GenericRadarController::kCodeBORE);
            }
        } else if (now != SeekerMode::RDR_SLV && prevMissileMode == SeekerMode::RDR_SLV) {
            radar->SetRadarMode(savedRadarMode);
        }
    }
    // Kept from tap to tap so that entering and leaving the slaved mode are each acted on once.
    // Going from SCAN to RDR_SLV saves the radar mode, and the next step away from RDR_SLV
    // restores it.
    prevMissileMode = now;
}

void HeatSeekMissileHUD::SlowUpdate() {
    if (!running_ || !weaponDrop || weaponDrop->active_load() == nullptr) return;
    HeatSeekMissileController* missile = ActiveMissile();
    heatSeekMissile = missile;
    // The active load carries no heat seeker, so neither tone nor seeker marker applies.
    if (missile == nullptr) {
        if (heatseekAudio) heatseekAudio->Stop();
        if (tHeatSeekerHUD) tHeatSeekerHUD->gameObject()->SetActive(false);
        return;
    }
    // The cues are written again on each run because the station's active missile changes after a
    // launch, and the new one has not received them yet.
    missile->tMissileAim = tMissileAim;
    if (HMD_transform) {
        missile->tHMD = HMD_transform;
        missile->enable_HMD = true;
    } else {
        missile->enable_HMD = false;
    }
    GenericRadarController* radar = radarController.get();
    if (radar != nullptr) missile->tRadar = radar->tRadarDisc;
    missile->isAct = true;
    if (tHeatSeekerHUD) tHeatSeekerHUD->gameObject()->SetActive(true);

    switch (missile->seekerMode) {
        case SeekerMode::CAGE:
            Show(HeatSeek_HUD_Element_cage, true);
            Show(HeatSeek_HUD_Element_uncage, false);
            break;
        case SeekerMode::SCAN:
        case SeekerMode::RDR_SLV:
            Show(HeatSeek_HUD_Element_cage, false);
            Show(HeatSeek_HUD_Element_uncage, true);
            break;
        case SeekerMode::HMD:
            break;
    }
    // A lock overrides the symbols chosen by mode above, so this test has to come after the
    // switch. The projection computer gets the heat source as its target, and loses it on the
    // first update without a lock.
    if (missile->isLocked) {
        Show(HeatSeek_HUD_Element_cage, false);
        Show(HeatSeek_HUD_Element_uncage, false);
        if (projectionComputer) projectionComputer->tTarget = missile->tTarget;
    } else if (projectionComputer) {
        projectionComputer->tTarget.reset();
    }

    // The tone starts on the first update after the station is selected, then changes with the lock.
    if (heatseekAudio && (first_loop || missile->isLocked != prev_status)) {
        heatseekAudio->clip = missile->isLocked ? locked_audio : seeking_audio;
        heatseekAudio->loop = true;
        heatseekAudio->Play();
    }
    prev_status = missile->isLocked;
    first_loop = false;

    if (updateDPAD_text) Caption(HeatSeekMissileController::ModeName(missile->seekerMode));
    if (radar != nullptr) {
        // The seeker has a single outer limit, so the radar's effective and maximum range are both
        // set to it. With the controller's defaults the radar shows 300 m to 8334 m.
        radar->weapon_max_range = radar->weapon_eff_range = missile->maxRange;
        radar->weapon_min_range = missile->minRange;
    }
}

}  // namespace sortie

using sortie::HeatSeekMissileHUD;
// The name "SlowUpdate" must match the string given to InvokeRepeating and CancelInvoke. Run-time
// state such as heatSeekMissile, prev_status and first_loop is not registered.
SORTIE_REGISTER(HeatSeekMissileHUD) {
    using H = HeatSeekMissileHUD;
    c.Field("weaponDrop", &H::weaponDrop);
    c.Field("heatseekAudio", &H::heatseekAudio);
    c.Field("seeking_audio", &H::seeking_audio);
    c.Field("locked_audio", &H::locked_audio);
    c.Field("HeatSeek_HUD_Element_group", &H::HeatSeek_HUD_Element_group);
    c.Field("HeatSeek_HUD_Element_cage", &H::HeatSeek_HUD_Element_cage);
    c.Field("HeatSeek_HUD_Element_uncage", &H::HeatSeek_HUD_Element_uncage);
    c.Field("tHeatSeekerHUD", &H::tHeatSeekerHUD);
    c.Field("projectionComputer", &H::projectionComputer);
    c.Field("HMD_transform", &H::HMD_transform);
    c.Field("HMD_renderer", &H::HMD_renderer);
    c.Field("radarController", &H::radarController);
    c.Field("tMissileAim", &H::tMissileAim);
    c.Field("advTouchController", &H::advTouchController);
    c.Field("prevMissileMode", &H::prevMissileMode);
    c.Field("savedRadarMode", &H::savedRadarMode);
    c.Method("ButtonJoyR_Tap", &H::ButtonJoyR_Tap);
    c.Method("SlowUpdate", &H::SlowUpdate);
}
