/*
 * Implements what the render pass needs from a drawn component: its materials, its world-space box
 * and its visibility. A renderer joins the RenderSystem's list when enabled and leaves it when
 * disabled; in between, the pass asks for bounds() and reports back through SetVisible. Line and
 * trail renderers work out their boxes from points instead of the local box, and a trail also
 * joins a second list through which Track is called each pass. The registrations at the end name
 * the fields that content can set.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/render/EnumField.h"
#include "engine/render/RenderSystem.h"

namespace sortie::engine {

void Renderer::OnEnable() {
    RenderSystem::Of(world()).Add(this);
}

// Hidden before it is removed: the pass visits only listed renderers, so afterwards nothing would
// clear visible_ or send OnBecameInvisible. GetSystem is used rather than Of so that disabling
// does not create a RenderSystem.
void Renderer::OnDisable() {
    SetVisible(false);
    if (auto* s = world().GetSystem<RenderSystem>()) s->Remove(this);
}

// Dropping the instance makes the next material() call copy the new shared material instead of
// returning a copy of the old one. Other slots are untouched.
void Renderer::SetSharedMaterial(MaterialRef m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(m);
    if (!instances_.empty()) instances_[0] = nullptr;
}

// The first call copies slot 0 and later calls return that same copy, so changes made through the
// pointer stay off other renderers sharing the original. The renderer keeps ownership; SetMaterial
// and SetSharedMaterial let go of the copy.
Material* Renderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>("Default-Material"));
    if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
    if (!instances_[0]) {
        const MaterialRef& shared = sharedMaterials[0];
        instances_[0] = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        // shared refers to slot 0 itself, so its name is read before the slot is overwritten
        // below. A material named "Hull" gives "Hull (Instance)".
        instances_[0]->name = (shared ? shared->name : std::string("Default-Material")) + " (Instance)";
        // The renderer draws its own copy from now on.
        sharedMaterials[0] = instances_[0];
    }
    return instances_[0].get();
}

// The given material fills both the shared slot and the instance, so material() returns it without
// copying. After a null one, material() makes a fresh default.
void Renderer::SetMaterial(MaterialRef m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    if (instances_.empty()) instances_.resize(1);
    sharedMaterials[0] = m;
    // Moved only now, as the line above still needed m.
    instances_[0] = std::move(m);
}

// Slots that already have an instance keep it, so pointers from material() stay good. Unlike
// material(), this adds no default slot when there are none.
const std::vector<MaterialRef>& Renderer::materials() {
    if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (instances_[i]) continue;
        const MaterialRef& shared = sharedMaterials[i];
        instances_[i] = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        instances_[i]->name = (shared ? shared->name : std::string("Default-Material")) + " (Instance)";
        sharedMaterials[i] = instances_[i];
    }
    return instances_;
}

// All eight corners are transformed because a rotated box needs a larger upright one: a unit cube
// turned 45 degrees about y is about 1.41 wide in x and z. Starting from the centre adds nothing
// extra, since it lies among the corners.
Bounds Renderer::bounds() const {
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Vector3 e = boundsSize * 0.5f;
    Bounds b(m.MultiplyPoint3x4(boundsCenter), Vector3::zero());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 gives +x, -y, +z.
        const Vector3 corner(boundsCenter.x + ((i & 1) ? e.x : -e.x), boundsCenter.y + ((i & 2) ? e.y : -e.y),
                             boundsCenter.z + ((i & 4) ? e.z : -e.z));
        b.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return b;
}

// Does nothing unless the state changes, so handlers run once per change and not once per frame.
// The new state is stored before they run, so a handler that reads isVisible() sees it.
void Renderer::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Copied first: a handler may add or remove components.
    std::vector<Component*> targets;
    for (const auto& c : gameObject()->components())
        targets.push_back(c.get());
    for (Component* c : targets) {
        // Checked just before each call, so a component disabled by an earlier handler is passed
        // over.
        if (!c->enabled()) continue;
        if (visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
}

// A negative count empties the line; a smaller one drops points from the end.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range");
        return;
    }
    positions[index] = p;
}

// Out of range gives zero without logging, unlike SetPosition, so a caller cannot tell it from a
// real point at the origin.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions[index];
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Bounds(transform()->position(), Vector3::zero());
    // Points are kept as given and turned into world space only here, so a line with useWorldSpace
    // off follows its object.
    auto world = [&](const Vector3& p) { return useWorldSpace ? p : transform()->TransformPoint(p); };
    Bounds b(world(positions[0]), Vector3::zero());
    for (const Vector3& p : positions)
        b.Encapsulate(world(p));
    // The points are only the line's middle, so the box is grown by the wider end: widths 1 and 3
    // with multiplier 2 expand it by 6.
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

// In two lists: the base one for culling and visibility, the trail one so that RenderFrame calls
// Track.
void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    RenderSystem::Of(world()).Add(this);
}

void TrailRenderer::OnDisable() {
    if (auto* s = world().GetSystem<RenderSystem>()) s->Remove(this);
    Renderer::OnDisable();
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return points_[index].position;
}

// Stamped with the current frame time and added whatever the distance. Track then measures from
// this point, as it is the newest.
void TrailRenderer::AddPosition(const Vector3& p) {
    points_.push_back({p, world().frameTime()});
}

// The object itself is not moved here. If it does not shift along with the points, the next Track
// sees the gap as movement and may drop a point.
void TrailRenderer::ShiftPoints(const Vector3& offset) {
    for (Point& p : points_)
        p.position += offset;
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Bounds(transform()->position(), Vector3::zero());
    Bounds b(points_[0].position, Vector3::zero());
    for (const Point& p : points_)
        b.Encapsulate(p.position);
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

// Old points go before a new one is considered. With time 5 and now 12, a point born at 6.9 goes
// and one born at 7 stays, as its age is not over 5. An emitting trail that stands still thus gets
// a new point once its last one expires.
void TrailRenderer::Track(double now) {
    points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born > time; }),
                  points_.end());
    if (emitting) {
        const Vector3 here = transform()->position();
        // The empty test comes first because back() needs a point to look at.
        if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
            points_.push_back({here, now});
    }
    // Waits for emission to stop and the last point to fade; a trail that is not emitting and has
    // no points goes on its first Track.
    if (autodestruct && points_.empty() && !emitting) world().Destroy(gameObject());
}

// Lets registration read the mode by name, so content does not depend on the enum's numbers. It
// must stand before the registration that uses it.
template <>
struct FieldTraits<ShadowCastingMode> {
    static void Read(const nlohmann::json& j, ShadowCastingMode& out, FieldReader& r);
};

void FieldTraits<ShadowCastingMode>::Read(const nlohmann::json& j, ShadowCastingMode& out, FieldReader& r) {
    static const std::pair<const char*, ShadowCastingMode> kNames[] = {{"Off", ShadowCastingMode::Off},
                                                                       {"On", ShadowCastingMode::On},
                                                                       {"TwoSided", ShadowCastingMode::TwoSided},
                                                                       {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}};
    detail::ReadEnumByName(j, out, r, kNames);
}

// The strings are the keys content uses, and "materials" fills sharedMaterials. Renaming a member
// is free, but changing a key cuts off content written with the old one.
SORTIE_REGISTER(Renderer) {
    c.Field("materials", &Renderer::sharedMaterials);
    c.Field("boundsCenter", &Renderer::boundsCenter);
    c.Field("boundsSize", &Renderer::boundsSize);
    c.Field("shadowCastingMode", &Renderer::shadowCastingMode);
    c.Field("receiveShadows", &Renderer::receiveShadows);
    c.Field("sortingOrder", &Renderer::sortingOrder);
    c.Field("sortingLayerName", &Renderer::sortingLayerName);
}
SORTIE_REGISTER(MeshRenderer) {
    c.Base<Renderer>();
}
SORTIE_REGISTER(SkinnedMeshRenderer) {
    c.Base<Renderer>();
}
SORTIE_REGISTER(SpriteRenderer) {
    c.Base<Renderer>();
    c.Field("sprite", &SpriteRenderer::sprite);
    c.Field("color", &SpriteRenderer::color);
    c.Field("flipX", &SpriteRenderer::flipX);
    c.Field("flipY", &SpriteRenderer::flipY);
}
SORTIE_REGISTER(LineRenderer) {
    c.Base<Renderer>();
    c.Field("positions", &LineRenderer::positions);
    c.Field("startWidth", &LineRenderer::startWidth);
    c.Field("endWidth", &LineRenderer::endWidth);
    c.Field("widthMultiplier", &LineRenderer::widthMultiplier);
    c.Field("startColor", &LineRenderer::startColor);
    c.Field("endColor", &LineRenderer::endColor);
    c.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    c.Field("loop", &LineRenderer::loop);
}
// The points are not a field, so a trail starts empty and gathers them through Track or
// AddPosition.
SORTIE_REGISTER(TrailRenderer) {
    c.Base<Renderer>();
    c.Field("time", &TrailRenderer::time);
    c.Field("startWidth", &TrailRenderer::startWidth);
    c.Field("endWidth", &TrailRenderer::endWidth);
    c.Field("widthMultiplier", &TrailRenderer::widthMultiplier);
    c.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    c.Field("emitting", &TrailRenderer::emitting);
    c.Field("autodestruct", &TrailRenderer::autodestruct);
    c.Field("startColor", &TrailRenderer::startColor);
    c.Field("endColor", &TrailRenderer::endColor);
}

}  // namespace sortie::engine
