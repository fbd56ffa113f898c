// A player's aircraft with the camera rigs its content carries, built in code: the manager with the cockpit and
// tail cameras on their mounts and the cineview rig with its follow, fly-by and free camera. Shared by the camera,
// spectator and floating-origin suites.

#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/foundation/SmoothFollowCSharp.h"
#include "game/interaction/CameraFreeMode.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/cameras/CameraController.h"
#include "game/interaction/cameras/CameraMountScript.h"
#include "game/interaction/cameras/CameraMountZoomPan.h"
#include "game/interaction/cameras/CameraZoomController.h"
#include "game/interaction/cameras/ViewModeController.h"
#include "game/interaction/cameras/cameraShaking.h"
#include "tests/support/EngineTest.h"

namespace sortie::test {

// Writes down the camera messages its object hears, in order.
class CameraMessages : public engine::Component {
public:
    std::vector<std::string> heard;
    void ResetZoomPan() { heard.push_back("ResetZoomPan"); }
    void ResetZoom() { heard.push_back("ResetZoom"); }
    void EnableCamera() { heard.push_back("EnableCamera"); }
    void DisableCamera() { heard.push_back("DisableCamera"); }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& h : heard)
            n += h == what;
        return n;
    }
};

struct CameraRig {
    engine::GameObject* player = nullptr;
    engine::Rigidbody* body = nullptr;
    CameraManager* manager = nullptr;
    // References: a test may destroy a rig.
    engine::Ref<engine::Camera> cockpit, tail, cine;
    engine::GameObject* cineRig = nullptr;  // CamPivot3
    ViewModeController* viewMode = nullptr;
    SmoothFollowCSharp* follow = nullptr;
    CameraFreeMode* freeMode = nullptr;
    CameraMessages* playerHears = nullptr;
    std::vector<CameraMessages*> camerasHear;  // cockpit, tail, cineview

    // The aircraft at `at`, tagged "Player" (or not), its rigs below it as the content hangs them; everything is
    // made inactive and woken at once, as content wakes.
    static CameraRig Build(engine::World& world, const engine::Vector3& at = {0, 1000, 0}, bool tagged = true) {
        CameraRig r;
        r.player = world.CreateGameObject("Jet", nullptr, false);
        if (tagged) r.player->tag = "Player";
        r.player->transform()->SetPosition(at);
        r.body = r.player->AddComponent<engine::Rigidbody>();
        r.body->useGravity = false;
        r.playerHears = world.CreateGameObject("Pilot", r.player->transform())->AddComponent<CameraMessages>();
        auto* eye = world.CreateGameObject("Eye", r.player->transform());
        eye->tag = "CamMount1";
        eye->transform()->SetLocalPosition({0, 0.5f, 4.6f});
        auto* tailMount = world.CreateGameObject("TailMount", r.player->transform());
        tailMount->tag = "CamMount2";
        tailMount->transform()->SetLocalPosition({0, 4.5f, -24});
        engine::GameObject* cams = world.CreateGameObject("CamManager", r.player->transform());
        cams->tag = "CamManager";
        r.manager = cams->AddComponent<CameraManager>();
        auto camera = [&](const char* name, engine::GameObject* parent) {
            engine::GameObject* go = world.CreateGameObject(name, parent->transform());
            go->tag = "MainCamera";
            auto* cam = go->AddComponent<engine::Camera>();
            go->AddComponent<engine::AudioListener>();
            auto* controller = go->AddComponent<CameraController>();
            go->AddComponent<CameraZoomController>();
            go->AddComponent<cameraShaking>();
            r.camerasHear.push_back(go->AddComponent<CameraMessages>());
            return std::pair{cam, controller};
        };
        engine::GameObject* pivot1 = world.CreateGameObject("CamPivot1", cams->transform());
        pivot1->tag = "CamPivot1";
        pivot1->AddComponent<CameraMountScript>()->mountPointTag = "CamMount1";
        auto [cockpit, cockpitController] = camera("CockpitCamera", pivot1);
        engine::GameObject* pivot2 = world.CreateGameObject("CamPivot2", cams->transform());
        pivot2->tag = "CamPivot2";
        pivot2->AddComponent<CameraMountScript>()->mountPointTag = "CamMount2";
        auto [tail, tailController] = camera("TailCamera", pivot2);
        r.cineRig = world.CreateGameObject("CamPivot3", cams->transform());
        r.cineRig->tag = "CamPivot3";
        r.viewMode = r.cineRig->AddComponent<ViewModeController>();
        r.follow = r.cineRig->AddComponent<SmoothFollowCSharp>();
        r.follow->target = r.player->transform();
        r.follow->targetTag = "Player";
        r.follow->lookAtTarget = r.player->transform();
        r.follow->lookAtTargetTag = "Player";
        r.follow->distance = 25.0f;
        r.follow->height = 6.0f;
        r.freeMode = r.cineRig->AddComponent<CameraFreeMode>();
        r.freeMode->smoothFollow = r.follow;
        engine::GameObject* pan = world.CreateGameObject("ZoomPan", r.cineRig->transform());
        r.viewMode->camZoomPan = pan->AddComponent<CameraMountZoomPan>();
        r.viewMode->smoothFollow = r.follow;
        auto [cine, cineController] = camera("CineCamera", pan);
        r.viewMode->tCamera = cine->transform();
        r.cockpit = cockpit;
        r.tail = tail;
        r.cine = cine;
        r.manager->cameraControllers = {cockpitController, tailController};
        r.manager->cineviewController = cineController;
        r.player->SetActive(true);
        return r;
    }

    // The camera whose picture is shown (the one enabled camera), or nullptr when none or several are.
    engine::Camera* Shown() const {
        engine::Camera* on = nullptr;
        for (engine::Camera* c : {cockpit.get(), tail.get(), cine.get()}) {
            if (c == nullptr || !c->enabled()) continue;
            if (on != nullptr) return nullptr;
            on = c;
        }
        return on;
    }
};

}  // namespace sortie::test
