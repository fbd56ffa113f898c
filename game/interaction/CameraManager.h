#pragma once

// The camera manager of the player's aircraft (on its object tagged "CamManager"): switches between the cockpit
// camera, the tail camera and the shared cineview camera (chase and fly-by), keeps the active view and camera in
// statics that the HUD projection, the floating origin and the effects read, sets the shadow distance per view and
// forwards camera shakes.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class CameraController;

class CameraManager : public engine::Component {
public:
    // 0 cockpit, 1 second camera or chase, 2 fly-by; -1 after the fly-by of the tail-view cycle. Process-wide: the
    // manager of the next scene shows the same view.
    static inline int index = 0;
    // The camera of the view being shown.
    static inline engine::Ref<engine::Camera> activeCamera;
    static inline bool force_white_recile_on = false;  // set by the gunner seat; nothing reads it

    // Shadow distance per view index (m), for quality levels 2, 3, 4 and 5.
    std::vector<int> shadowDistance_simple, shadowDistance_good, shadowDistance_beautiful, shadowDistance_fantastic;
    std::vector<engine::Ref<CameraController>> cameraControllers;  // entry 0 is the cockpit camera
    engine::Ref<CameraController> cineviewController;              // the chase and fly-by camera
    engine::Ref<engine::Image> white_gun_rectile;
    engine::Ref<engine::GameObject> player;  // the object tagged "Player"

    void Start() override;

    // The aircraft's camera rigs (and the cockpit that goes with them) come inactive with its prefab: only the
    // player's own aircraft shows them. These switch them on for the local player's aircraft, and take them out of
    // the tree of another player's copy before it wakes, so that no search by tag finds a copy's rig.
    static void ActivateCameraRigs(engine::GameObject* aircraft);
    static void StripCameraRigs(engine::GameObject* copy);

    // Makes camera i the active view; nothing when there is no controller i (or it was destroyed).
    void ActiveCamera(int i);
    // "tapView" cycles the views, "tapZoomPan" resets look and zoom.
    void TouchTap(const std::string& source);
    void ShakeCameraInOneSecond(float val);
    void MuteAllCamera(bool setting);

private:
    void SetShadowDistance(int view) const;
    // "DisableCamera" to every controller but `except`, and to the cineview unless `except` is -1.
    void DisableAllCameras(int except);
    void Cineview(int mode);
    void LookUpPlayer();
    bool reportedDead_ = false;
};

}  // namespace sortie
