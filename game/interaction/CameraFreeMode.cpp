/*
 * Moves the camera by scaling a marker instead of computing a path. Start builds two markers, the
 * second a child of the first; SlowUpdate decides when to take over, and Update runs the glide
 * while _status is set. Growing the parent's scale carries the child outwards, and the camera sits
 * on the child looking back at the parent.
 */
#include "game/interaction/CameraFreeMode.h"

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/foundation/SmoothFollowCSharp.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/cameras/CameraMountScript.h"

namespace sortie {

void CameraFreeMode::Start() {
    engine::GameObject* end = world().CreateGameObject("tEndPos_TailCameraFreeMode");
    tEndPos = end->transform();
    engine::GameObject* attach = world().CreateGameObject("tAttachPos", end->transform());
    // With this offset a parent scale of 50 puts the child 50 units out along both x and y.
    attach->transform()->SetLocalPosition({1.0f, 1.0f, 0.0f});
    tAttachPos = attach->transform();
    InvokeRepeating("SlowUpdate", kFirstCheck, kCheckPeriod);
}

void CameraFreeMode::OnDestroy() {
    // The glide's markers are roots of their own; they go with the camera.
    if (tEndPos) world().Destroy(tEndPos->gameObject());
}

void CameraFreeMode::SlowUpdate() {
    const bool mounted = mountScript && mountScript->hasMountPoint();
    const bool following = smoothFollow && smoothFollow->target;
    if (mounted || following) {
        // Clearing the flag lets a later loss start a new glide from wherever the camera is then.
        _status = false;
        return;
    }
    // A running glide must not be restarted, or its starting point would move along with the
    // camera.
    if (_status || !tEndPos) return;
    if (auto* touch = world().FindObjectOfType<BasicTouchControlManager>(true))
        touch->SetControlMode(BasicTouchControlManager::ControlMode::NONE);
    else
        BasicTouchControlManager::currentControlMode = BasicTouchControlManager::ControlMode::NONE;
    _status = true;
    tEndPos->SetPosition(transform()->position());
    tEndPos->SetLocalScale({1.0f, 1.0f, 0.0f});
}

void CameraFreeMode::Update() {
    if (!_status || !tEndPos || !tAttachPos) return;
    const float range = zoomOutRange_Factor * zoomOutRange;
    const float f = engine::Mathf::Clamp01(engine::Time::deltaTime() * kZoomOutRate);
    // The scale closes a fraction of the remaining gap each frame, so the glide slows down as it
    // nears the range. With a delta of 0.02 s, f is 0.004, and a scale of 1 heading for 500
    // becomes about 3.
    tEndPos->SetLocalScale(engine::Vector3::Lerp(tEndPos->localScale(), {range, range, range}, f));
    transform()->SetPosition(tAttachPos->position());
    transform()->LookAt(tEndPos.get());
}

}  // namespace sortie

using sortie::CameraFreeMode;
SORTIE_REGISTER(CameraFreeMode) {
    c.Field("mountScript", &CameraFreeMode::mountScript);
    c.Field("smoothFollow", &CameraFreeMode::smoothFollow);
    c.Field("_status", &CameraFreeMode::_status);
    c.Field("zoomOutRange", &CameraFreeMode::zoomOutRange);
    c.Field("tEndPos", &CameraFreeMode::tEndPos);
    c.Field("tAttachPos", &CameraFreeMode::tAttachPos);
    c.Method("SlowUpdate", &CameraFreeMode::SlowUpdate);
}
