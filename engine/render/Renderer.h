#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace sortie::engine {

class LODGroup;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// Something drawn: materials, a bounding box, and whether any camera sees it (worked out at the end of each
// frame; OnBecameVisible / OnBecameInvisible go to the object's components when that changes).
class Renderer : public Component {
public:
    std::vector<MaterialRef> sharedMaterials;
    Vector3 boundsCenter;                 // local
    Vector3 boundsSize = Vector3::one();  // local
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    void OnEnable() override;
    void OnDisable() override;

    // The first shared material; setting it replaces the first slot and drops the instance.
    MaterialRef sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(MaterialRef m);
    // This renderer's own copy of its first material, made on first use from the shared one.
    Material* material();
    void SetMaterial(MaterialRef m);
    const std::vector<MaterialRef>& materials();  // own copies of every slot

    // The local box in world space (the box around its eight corners).
    virtual Bounds bounds() const;
    bool isVisible() const { return visible_; }

    // Called by the render pass.
    void SetVisible(bool visible);

private:
    friend class RenderSystem;
    std::vector<MaterialRef> instances_;
    bool visible_ = false;
    // The render pass's notes on this renderer, each good for the pass whose number it holds: a camera saw it, and
    // the level of detail group and level it belongs to.
    int lodLevel_ = 0;
    const LODGroup* lodGroup_ = nullptr;
    std::uint64_t lodIn_ = 0;
    std::uint64_t seenIn_ = 0;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

class SpriteRenderer : public Renderer {
public:
    std::string sprite;  // by name
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
};

// A polyline drawn with a width.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);               // new points start at the origin
    void SetPosition(int index, const Vector3& p);  // out of range: logged, ignored
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
    Bounds bounds() const override;
};

// Drops a point wherever its object has moved far enough, and forgets points older than `time`.
class TrailRenderer : public Renderer {
public:
    float time = 5.0f;  // s a point lives
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    float minVertexDistance = 0.1f;  // m
    bool emitting = true;
    bool autodestruct = false;
    Color startColor = Color::white();
    Color endColor = Color::white();

    void OnEnable() override;
    void OnDisable() override;

    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;
    void AddPosition(const Vector3& p);
    void Clear() { points_.clear(); }
    // Moves every kept point by offset, ages kept (a floating-origin shift).
    void ShiftPoints(const Vector3& offset);
    Bounds bounds() const override;

    // Called at the end of each frame.
    void Track(double now);

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::vector<Point> points_;
};

}  // namespace sortie::engine
