/*
 * Runs ShapeBox and the shape's own getAabb side by side for six shapes in 204 frames and compares
 * the corners bit by bit. The frames are built once and reused for the whole list of shapes, so a
 * shape that fails can be compared with the others frame for frame.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/detail/ShapeBox.h"

namespace sortie::engine::detail {
namespace {

// The box ShapeBox works out for a shape must be the one the shape's own getAabb gives, to the bit, in every frame:
// turned or not, near the origin and far from it, at a negative zero, and for shapes scaled or given a margin.
struct ShapeCase {
    std::string name;
    std::unique_ptr<btCollisionShape> shape;
};

std::vector<ShapeCase> Shapes() {
    std::vector<ShapeCase> shapes;
    shapes.push_back({"a unit sphere", std::make_unique<btSphereShape>(btScalar(1))});
    shapes.push_back({"a small sphere", std::make_unique<btSphereShape>(btScalar(0.0137))});
    // Radius 0.3 scaled by 2.5 gives an effective radius of 0.75, so a box worked out from the
    // unscaled radius would show.
    auto scaled = std::make_unique<btSphereShape>(btScalar(0.3));
    scaled->setLocalScaling(btVector3(2.5f, 2.5f, 2.5f));
    shapes.push_back({"a scaled sphere", std::move(scaled)});
    shapes.push_back({"an empty shape", std::make_unique<btEmptyShape>()});
    auto margined = std::make_unique<btEmptyShape>();
    margined->setMargin(btScalar(0.07));
    shapes.push_back({"an empty shape with a margin", std::move(margined)});
    shapes.push_back({"a box (asked)", std::make_unique<btBoxShape>(btVector3(0.5f, 1.5f, 0.25f))});
    return shapes;
}

std::vector<btTransform> Frames() {
    std::vector<btTransform> frames = {
        btTransform::getIdentity(),
        btTransform(btQuaternion(btVector3(0, 1, 0), btScalar(0.7)), btVector3(-0.0f, 0.0f, -0.0f)),
        btTransform(btQuaternion(btVector3(1, 2, 3).normalized(), btScalar(2.1)), btVector3(12345.678f, -9.5f, 3e-7f)),
        btTransform(btQuaternion::getIdentity(), btVector3(-4.2e5f, 7.7e4f, 1.0f / 3.0f)),
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), far(-3e4f, 3e4f);
    for (int i = 0; i < 200; ++i) {
        // The added 1.5 keeps z between 0.5 and 2.5, so the axis can't have zero length and
        // normalizing it never divides by zero.
        const btVector3 axis = btVector3(unit(random), unit(random), unit(random)) + btVector3(0, 0, 1.5f);
        frames.emplace_back(btQuaternion(axis.normalized(), btScalar(3.0f * unit(random))),
                            btVector3(far(random), far(random) * 0.01f, far(random)));
    }
    return frames;
}

// Comparing with == would let -0.0 pass for 0.0; memcmp tells them apart. Only x, y and z are
// compared, because btVector3 also stores a fourth component that is no part of the box.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a.x(), &b.x(), sizeof(btScalar)) == 0 && std::memcmp(&a.y(), &b.y(), sizeof(btScalar)) == 0 &&
           std::memcmp(&a.z(), &b.z(), sizeof(btScalar)) == 0;
}

TEST(ShapeBoxTest, BoxesAreTheShapesOwnToTheBit) {
    const std::vector<btTransform> frames = Frames();
    for (const ShapeCase& c : Shapes()) {
        // Counted rather than checked in the loop, so a wrong shape gives one failure with its
        // total instead of up to 204.
        int differ = 0;
        for (const btTransform& t : frames) {
            btVector3 lo, hi, ownLo, ownHi;
            ShapeBox(c.shape.get(), t, lo, hi);
            c.shape->getAabb(t, ownLo, ownHi);
            if (!SameBits(lo, ownLo) || !SameBits(hi, ownHi)) ++differ;
        }
        EXPECT_EQ(differ, 0) << c.name << ": boxes not the shape's own in " << differ << " of " << frames.size()
                             << " frames";
    }
}

}  // namespace
}  // namespace sortie::engine::detail
