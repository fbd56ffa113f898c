#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace sortie::engine::test {

// A nose wheel and two main wheels under a body two metres wide and six long, as the wheel tests' jets stand on them.
inline std::vector<WheelCollider*> AddTricycleWheels(World& world, GameObject* body) {
    std::vector<WheelCollider*> wheels;
    const Vector3 at[] = {{0, -1.0f, 2}, {-1.5f, -1.0f, -1}, {1.5f, -1.0f, -1}};
    for (int i = 0; i < 3; ++i) {
        GameObject* go = world.CreateGameObject("Wheel" + std::to_string(i));
        go->transform()->SetParent(body->transform());
        go->transform()->SetLocalPosition(at[i]);
        auto* w = go->AddComponent<WheelCollider>();
        w->radius = 0.4f;
        w->suspensionDistance = 0.5f;
        wheels.push_back(w);
    }
    return wheels;
}

// A wheeled body's pose and every wheel's contact (what it stands on, where, its normal, compression and force), to
// the bit, one line each: two worlds flown alike must read the same lines after every step.
inline std::vector<std::string> LookAtWheels(const Rigidbody* body, const std::vector<WheelCollider*>& wheels) {
    std::vector<std::string> out;
    char text[400];
    const Vector3 p = body->transform()->position();
    const Quaternion q = body->transform()->rotation();
    std::snprintf(text, sizeof text, "jet %a %a %a %a %a %a %a", p.x, p.y, p.z, q.x, q.y, q.z, q.w);
    out.emplace_back(text);
    for (const WheelCollider* w : wheels) {
        WheelHit hit;
        if (w->GetGroundHit(hit)) {
            std::snprintf(text, sizeof text, "%s on %s at %a %a %a n %a %a %a c %a f %a", w->gameObject()->name.c_str(),
                          hit.collider->gameObject()->name.c_str(), hit.point.x, hit.point.y, hit.point.z, hit.normal.x,
                          hit.normal.y, hit.normal.z, w->compression(), hit.force);
        } else {
            std::snprintf(text, sizeof text, "%s in the air", w->gameObject()->name.c_str());
        }
        out.emplace_back(text);
    }
    return out;
}

}  // namespace sortie::engine::test
