#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace sortie::engine::test {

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
                          hit.collider->gameObject()->name.c_str(), hit.point.x, hit.point.y, hit.point.z,
                          hit.normal.x, hit.normal.y, hit.normal.z, w->compression(), hit.force);
        } else {
            std::snprintf(text, sizeof text, "%s in the air", w->gameObject()->name.c_str());
        }
        out.emplace_back(text);
    }
    return out;
}

}  // namespace sortie::engine::test
