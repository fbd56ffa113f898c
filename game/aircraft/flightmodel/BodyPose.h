#pragma once

#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie {

// The world pose of a part of an aircraft (a surface, a thrust point), worked out from the body's pose and the
// part's pose in the body's frame. The body moves every physics step, which would make every part rebuild its
// world matrix; the part's pose in the body only changes when a local pose between them does, which is checked by
// comparing the local values. A part that is not below the body reads its own world pose.
class BodyPose {
public:
    void Bind(const engine::Transform* part, const engine::Transform* body);

    // The part's world rotation and position now.
    void Get(engine::Quaternion& rotation, engine::Vector3& position);

private:
    static constexpr int kMaxDepth = 4;  // links between the part and the body that are followed
    struct Link {
        const engine::Transform* transform = nullptr;
        engine::Vector3 position, scale;
        engine::Quaternion rotation;
    };
    bool Stale() const;
    void Relate();

    const engine::Transform* part_ = nullptr;
    const engine::Transform* body_ = nullptr;
    std::array<Link, kMaxDepth> links_{};
    int depth_ = 0;
    bool below_ = false;
    engine::Quaternion rotationInBody_;
    engine::Vector3 positionInBody_;
};

}  // namespace sortie
