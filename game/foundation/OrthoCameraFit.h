#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace sortie {

// Frames an object in an orthographic camera: the camera sees the object's renderer bounds with some padding.
class OrthoCameraFit : public engine::Component {
public:
    float padding = 0.1f;  // fraction added around the bounds
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> target;  // not used by code

    void FitToObject(engine::GameObject* obj);
};

}  // namespace sortie
