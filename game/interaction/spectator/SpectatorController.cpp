#include "game/interaction/spectator/SpectatorController.h"

#include <cstddef>

#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/environment/BlackOutRedOutController.h"
#include "game/foundation/SmoothFollowCS.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/OwnerInfo.h"
#include "game/interaction/cameras/CameraMountZoomPan.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

void SpectatorController::Awake() {
    originalVolume = engine::AudioListener::volume();
}

void SpectatorController::Start() {
    t = transform();
    if (engine::GameObject* cams = world().FindWithTag("CamManager")) cams->SendMessage("ActiveCamera", 1);
    Invoke("SlowStart", 1.0f);
}

void SpectatorController::SlowStart() {
    engine::AudioListener::SetPause(false);
    // The aircraft's rigs (and an ejected pilot's) go; this rig stays.
    for (const char* tag : {"CamPivot1", "CamPivot2", "CamPivot3"})
        for (engine::GameObject* pivot : world().FindGameObjectsWithTag(tag))
            if (pivot->name != gameObject()->name) world().Destroy(pivot);
    if (auto* touch = world().FindObjectOfType<BasicTouchControlManager>(true)) touch->goSpectator = gameObject();
    InvokeRepeating("SlowUpdate", 0.0f, kRefreshPeriod);
    if (auto* manager = world().FindObjectOfType<MainGamePlay>(true))
        if (manager->mainLoadingCanvas) manager->mainLoadingCanvas->SetActive(false);
}

void SpectatorController::Update() {
    // No blackout or redout while spectating.
    BlackOutRedOutController::gLoad = 1.0f;
}

void SpectatorController::LateUpdate() {
    // The rig rides on the unit it shows. A unit that may no longer be spectated has exploded and its wreck will
    // go, taking the camera with it: the rig stays where the unit was instead, until the next step.
    engine::Transform* parent = transform()->parent();
    if (parent == nullptr) return;
    const auto* owner = parent->gameObject()->GetComponent<OwnerInfo>();
    if (owner == nullptr || owner->allowSpectate) return;
    transform()->SetParent(nullptr);
    if (smoothFollow) {
        smoothFollow->target = nullptr;
        smoothFollow->targetTag.clear();  // or it would take the next unit of that tag
    }
}

void SpectatorController::SlowUpdate() {
    playerList.clear();
    for (OwnerInfo* unit : world().FindObjectsOfType<OwnerInfo>()) {
        if (!unit->allowSpectate || unit->gameObject()->layer() == kHiddenLayer) continue;
        playerList.emplace_back(unit->gameObject());
    }
    if (first) {
        first = false;
        Step(1);
    }
}

void SpectatorController::TouchTap(const std::string& source) {
    if (source == "tapViewNextPlayer")
        Step(1);
    else if (source == "tapViewPrevPlayer")
        Step(-1);
}

engine::GameObject* SpectatorController::spectated() const {
    if (index < 0 || static_cast<std::size_t>(index) >= playerList.size()) return nullptr;
    return playerList[static_cast<std::size_t>(index)].get();
}

void SpectatorController::Step(int direction) {
    if (playerList.empty()) return;
    const int count = static_cast<int>(playerList.size());
    index += direction;
    if (index < 0) index = count - 1;
    if (index >= count) index = 0;
    engine::GameObject* unit = spectated();
    if (unit == nullptr) return;
    CancelInvoke("ReEnableAudio");
    engine::AudioListener::SetVolume(0.0f);
    fading_ = true;
    if (smoothFollow) {
        smoothFollow->targetTag = unit->tag;
        smoothFollow->target = unit->transform();
    }
    if (mountZoomPan) mountZoomPan->ref_for_spect_mode = unit->transform();
    if (const auto* owner = unit->GetComponent<OwnerInfo>()) {
        const float s = owner->spectateDistance_scale;
        transform()->SetLocalScale({s, s, s});
    }
    InvokeRepeating("ReEnableAudio", 0.0f, kFadePeriod);
}

void SpectatorController::ReEnableAudio() {
    // Steps of 0.1 need not meet the original volume exactly: stop at or past it, on it.
    const float volume = engine::AudioListener::volume() + kFadeStep;
    if (volume >= originalVolume) {
        engine::AudioListener::SetVolume(originalVolume);
        fading_ = false;
        CancelInvoke("ReEnableAudio");
        return;
    }
    engine::AudioListener::SetVolume(volume);
}

void SpectatorController::OnDestroy() {
    CancelInvoke("SlowUpdate");
    CancelInvoke("SlowUpdate1");
    // A rig that goes mid-fade leaves the sound as it found it.
    if (fading_) engine::AudioListener::SetVolume(originalVolume);
    fading_ = false;
}

}  // namespace sortie

using sortie::SpectatorController;
SORTIE_REGISTER(SpectatorController) {
    c.Field("smoothFollow", &SpectatorController::smoothFollow);
    c.Field("mountZoomPan", &SpectatorController::mountZoomPan);
    c.Field("index", &SpectatorController::index);
    c.Field("first", &SpectatorController::first);
    c.Field("convFactor", &SpectatorController::convFactor);
    c.Field("unitALT", &SpectatorController::unitALT);
    c.Field("tCamMount", &SpectatorController::tCamMount);
    c.Field("camMount", &SpectatorController::camMount);
    c.Method("TouchTap", &SpectatorController::TouchTap);
    c.Method("SlowStart", &SpectatorController::SlowStart);
    c.Method("SlowUpdate", &SpectatorController::SlowUpdate);
    c.Method("ReEnableAudio", &SpectatorController::ReEnableAudio);
}
