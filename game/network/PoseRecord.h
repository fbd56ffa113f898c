#pragma once

// The pose of a moving body as its owner streams it (the player's aircraft, a fired store's twin, an AI unit):
// its sector, the offset inside it, its rotation and its velocity, all from the "SeaLevel" object. Writing moves
// the stream's anchor to the body's sector corner; reading places it there too, so the anchor sits on the same
// corner on every client.

#include <optional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkView.h"

namespace sortie {

class PoseRecord {
public:
    // One received pose, with the server time of the packet that carried it.
    struct State {
        double timestamp = 0.0;  // s
        engine::Vector3 pos;     // world
        engine::Vector3 velocity;
        engine::Quaternion rot{0, 0, 0, 0};
        engine::Vector3 angularVelocity;  // nothing streams it: zero
    };

    // seaLevel null: positions are measured from the world origin. anchor null: the offset is taken from the
    // sector corner and nothing is moved there.
    static void Write(engine::NetStream& stream, const engine::Vector3& position, const engine::Quaternion& rotation,
                      const engine::Vector3& velocity, engine::Transform* anchor, const engine::Transform* seaLevel,
                      engine::Vector3& sector);
    // nullopt, with the reason in why, when a value is missing, of another type or not finite, the sector is not a
    // whole number in range, or the rotation is zero; the anchor and sector are then left as they were.
    static std::optional<State> Read(engine::NetStream& stream, double timestamp, engine::Transform& anchor,
                                     const engine::Transform* seaLevel, engine::Vector3& sector, std::string& why);
};

}  // namespace sortie
