#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Geometry.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace sortie::engine {

class RenderTexture;
class Shader;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view: projection, viewport, what layers it sees and how far, and where it draws. Points convert between
// world, viewport (0..1 from the lower left, z the distance in front) and screen (pixels) space.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, m
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int cullingMask = -1;                        // one bit per layer
    std::array<float, 32> layerCullDistances{};  // m per layer; 0 means the far plane
    bool layerCullSpherical = false;             // distance from the eye instead of along the view direction
    float depth = 0.0f;                          // lower renders first
    Rect rect = {0.0f, 0.0f, 1.0f, 1.0f};        // normalized viewport
    Color backgroundColor = {0.192f, 0.302f, 0.475f, 0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    std::shared_ptr<RenderTexture> targetTexture;
    bool allowHDR = true;
    bool useOcclusionCulling = true;

    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera tagged "MainCamera" that was made first, or nullptr.
    static Camera* main();
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // The camera rendering right now (inside the render hooks), or nullptr.
    static Camera* current();

    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0.0f; }
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;

    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 WorldToScreenPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& v) const;
    Vector3 ScreenToWorldPoint(const Vector3& s) const;
    Vector3 ViewportToScreenPoint(const Vector3& v) const;
    Vector3 ScreenToViewportPoint(const Vector3& s) const;
    Ray ViewportPointToRay(const Vector3& v) const;
    Ray ScreenPointToRay(const Vector3& s) const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    // Whether a world box lies inside the view volume, and within the cull distance of layer.
    bool Sees(const Bounds& b, int layer) const;

    // Draws everything with this shader (objects whose shader has the tag, when one is given) until reset.
    void SetReplacementShader(std::shared_ptr<Shader> shader, std::string replacementTag) {
        replacementShader_ = std::move(shader);
        replacementTag_ = std::move(replacementTag);
    }
    void ResetReplacementShader() {
        replacementShader_.reset();
        replacementTag_.clear();
    }
    const std::shared_ptr<Shader>& replacementShader() const { return replacementShader_; }
    const std::string& replacementTag() const { return replacementTag_; }

    // Renders this camera now: hooks, then its target cleared to the background colour.
    void Render();

private:
    Vector3 ToView(const Vector3& world) const;
    Vector3 FromView(const Vector3& view) const;
    float aspectOverride_ = 0.0f;
    std::shared_ptr<Shader> replacementShader_;
    std::string replacementTag_;
};

// [x, y, width, height].
template <>
struct FieldTraits<Rect> {
    static void Read(const nlohmann::json& j, Rect& out, FieldReader& r);
};

}  // namespace sortie::engine
