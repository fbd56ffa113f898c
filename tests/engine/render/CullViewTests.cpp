#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/CullView.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {
namespace {

// A camera set up one way, far from the origin and turned.
struct ViewCase {
    const char* name;
    std::function<void(Camera&)> setUp;
    bool finiteTurn = true;  // false: every box on a layer drawn is seen, or none is
};

const ViewCase kViewCases[] = {
    {"perspective", [](Camera&) {}},
    {"narrow and wide through an aspect of its own",
     [](Camera& c) {
         c.fieldOfView = 17.5f;
         c.SetAspect(3.1f);
     }},
    {"orthographic",
     [](Camera& c) {
         c.orthographic = true;
         c.orthographicSize = 40.0f;
     }},
    {"layer cull distances along the view",
     [](Camera& c) {
         c.layerCullDistances[3] = 60.0f;
         c.layerCullDistances[5] = 5000.0f;
     }},
    {"layer cull distances from the eye",
     [](Camera& c) {
         c.layerCullDistances[3] = 60.0f;
         c.layerCullSpherical = true;
     }},
    {"a culling mask and a near plane far out",
     [](Camera& c) {
         c.cullingMask = (1 << 3) | (1 << 8);
         c.nearClipPlane = 25.0f;
         c.farClipPlane = 300.0f;
     }},
    {"a field of view of no number of degrees",
     [](Camera& c) { c.fieldOfView = std::numeric_limits<float>::infinity(); }},
    {"a turn with an infinite element",
     [](Camera& c) {
         c.transform()->SetLocalRotation({std::numeric_limits<float>::infinity(), 0.0f, 0.5f, 1.0f});
     },
     false},
    {"a turn that is not a number",
     [](Camera& c) {
         c.transform()->SetLocalRotation({0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f});
     },
     false},
};

// A box, a point and a point whose half-sizes are zeros of either sign.
const Vector3 kSizes[] = {{1.0f, 2.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}};

// Boxes and points in the camera's own frame (turned into the world with it): inside, beyond each plane, across each
// plane, and with a face lying on a plane (the plane's distance and the box's size powers of two, so that the face is
// exactly on it where the arithmetic allows).
std::vector<Bounds> BoxesAround(const Camera& c) {
    std::vector<Bounds> local;
    const float near = c.nearClipPlane, far = c.farClipPlane;
    for (float z : {near - 8.0f, near - 0.5f, near, near + 0.5f, 0.5f * (near + far), far - 0.5f, far, far + 0.5f,
                    far + 8.0f, -near, 59.5f, 60.0f, 60.5f})
        for (float x : {0.0f, 1.0f, -1.0f})
            for (float spread : {0.0f, 0.1f, 1.0f, 10.0f, 400.0f})
                for (const Vector3& size : kSizes)
                    local.push_back(Bounds({x * spread, -x * spread * 0.5f, z}, size));
    // Across the side planes at a few depths, on and off them.
    const float t = c.orthographic ? 0.0f : std::tan(c.fieldOfView * Mathf::Deg2Rad * 0.5f);
    for (float z : {10.0f, 64.0f, 250.0f})
        for (float off : {-2.0f, -0.5f, 0.0f, 0.5f, 2.0f}) {
            const float edgeY = c.orthographic ? c.orthographicSize : z * t;
            const float edgeX = edgeY * c.aspect();
            for (const Vector3& size : kSizes) {
                local.push_back(Bounds({edgeX + off, 0.0f, z}, size * 2.0f));
                local.push_back(Bounds({-edgeX - off, 0.0f, z}, size * 2.0f));
                local.push_back(Bounds({0.0f, edgeY + off, z}, size * 2.0f));
                local.push_back(Bounds({0.0f, -edgeY - off, z}, size * 2.0f));
            }
        }
    local.push_back(Bounds({0, 0, 0}, {0, 0, 0}));            // a point at the eye
    local.push_back(Bounds({0, 0, 50}, {1e5f, 1e5f, 1e5f}));  // around everything
    std::vector<Bounds> world;
    for (const Bounds& b : local)
        world.push_back(Bounds(c.transform()->TransformPoint(b.center), b.size()));
    return world;
}

class CullViewMatchesTheCamera : public EngineTest, public ::testing::WithParamInterface<ViewCase> {};

// Points tested by their centres alone and by their reach as any box, each against the camera's own test.
TEST_P(CullViewMatchesTheCamera, ForEveryBoxAndLayer) {
    Camera* camera = Make("Eye")->AddComponent<Camera>();
    camera->transform()->SetPositionAndRotation({4000.5f, 812.25f, -15000.0f}, Quaternion::Euler(-12.0f, 137.0f, 4.0f));
    GetParam().setUp(*camera);
    for (bool withoutReach : {false, true}) {
        CullView::pointsWithoutReach = withoutReach;
        const CullView view(*camera);
        int seen = 0, unseen = 0;
        for (const Bounds& b : BoxesAround(*camera))
            for (int layer : {-1, 0, 3, 5, 8, 31, 32}) {
                const bool want = camera->Sees(b, layer);
                ASSERT_EQ(view.Sees(b, layer), want) << "box at " << Show(b.center) << " size " << Show(b.size())
                                                     << " layer " << layer << (withoutReach ? " points alone" : "");
                (want ? seen : unseen) += 1;
            }
        // Both answers come up, or the table tells nothing.
        EXPECT_GT(seen, 0);
        EXPECT_GT(unseen, 0);
    }
    CullView::pointsWithoutReach = true;
}

// The camera on a rig that moves between frames: the view is made while the chain above the camera is stale, as in
// a flight, where the jet carries the mount every step, and must see what the camera sees once the chain is current.
TEST_P(CullViewMatchesTheCamera, OnARigMovedSinceTheLastRead) {
    GameObject* rig = Make("Rig");
    GameObject* mount = Make("Mount");
    mount->transform()->SetParent(rig->transform(), false);
    mount->transform()->SetLocalPosition({0.75f, 1.5f, 6.25f});
    mount->transform()->SetLocalRotation(Quaternion::Euler(3.0f, -8.0f, 1.0f));
    GameObject* eye = Make("Eye");
    eye->transform()->SetParent(mount->transform(), false);
    eye->transform()->SetLocalPosition({0.0f, 0.125f, -0.5f});
    Camera* camera = eye->AddComponent<Camera>();
    GetParam().setUp(*camera);
    struct Move {
        Vector3 position;
        Vector3 euler;
    };
    const Move moves[] = {{{4000.5f, 812.25f, -15000.0f}, {-12.0f, 137.0f, 4.0f}},
                          {{4003.25f, 812.5f, -14987.5f}, {-11.5f, 137.5f, 4.25f}},
                          {{-250.0f, 5500.0f, 80.0f}, {30.0f, -90.0f, -45.0f}}};
    for (const Move& m : moves) {
        (void)camera->transform()->position();  // the chain current before the move, as after the last frame
        rig->transform()->SetPositionAndRotation(m.position, Quaternion::Euler(m.euler));
        const CullView view(*camera);
        int seen = 0, unseen = 0;
        for (const Bounds& b : BoxesAround(*camera))
            for (int layer : {0, 3, 5, 8}) {
                const bool want = camera->Sees(b, layer);
                ASSERT_EQ(view.Sees(b, layer), want) << "rig at " << Show(m.position) << ", box at " << Show(b.center)
                                                     << " size " << Show(b.size()) << " layer " << layer;
                (want ? seen : unseen) += 1;
            }
        EXPECT_GT(seen, 0);
        if (GetParam().finiteTurn) {
            EXPECT_GT(unseen, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CullViewMatchesTheCamera, ::testing::ValuesIn(kViewCases),
                         [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace sortie::engine::test
