#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace sortie::engine::test {

// What a query answered, to be compared bit for bit: its colliders, then each hit's distance, point and normal.
struct RayAnswer {
    std::vector<const Collider*> colliders;
    std::vector<std::uint32_t> bits;

    void Add(const RaycastHit& h) {
        colliders.push_back(h.collider);
        for (float f : {h.distance, h.point.x, h.point.y, h.point.z, h.normal.x, h.normal.y, h.normal.z}) {
            std::uint32_t b;
            std::memcpy(&b, &f, sizeof b);
            bits.push_back(b);
        }
    }
    bool operator==(const RayAnswer&) const = default;
    std::string Names() const {
        std::string s;
        for (const Collider* c : colliders)
            s += (c ? c->gameObject()->name : std::string("-")) + " ";
        return s;
    }
};

}  // namespace sortie::engine::test
