/*
 * Turns a camera's settings and its object's pose into projections, point conversions, a box
 * visibility test and a render pass. Conversions go through view space, where the eye is the
 * origin and z is the depth ahead: world to view to viewport to screen, and back again. The
 * viewport's pixel size sets the aspect, which the projection and the visibility test share.
 * Enabled cameras are listed in the world's RenderSystem, which also holds the screen size and the
 * hooks Render calls.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/EnumField.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace sortie::engine {

void Camera::OnEnable() {
    RenderSystem::Of(world()).Add(this);
}

void Camera::OnDisable() {
    // Looks the system up without relying on it being there; with none, there is no list to leave.
    if (auto* s = world().GetSystem<RenderSystem>()) s->Remove(this);
}

Camera* Camera::main() {
    World* w = World::Current();
    if (w == nullptr) return nullptr;
    return RenderSystem::Of(*w).mainCamera();
}

std::vector<Camera*> Camera::allCameras() {
    World* w = World::Current();
    // The caller gets its own list, empty when there is no current world.
    return w ? RenderSystem::Of(*w).cameras() : std::vector<Camera*>{};
}

Camera* Camera::current() {
    World* w = World::Current();
    return w ? RenderSystem::Of(*w).currentCamera() : nullptr;
}

Rect Camera::pixelRect() const {
    float w = 0.0f, h = 0.0f;
    if (targetTexture) {
        w = static_cast<float>(targetTexture->width());
        h = static_cast<float>(targetTexture->height());
    } else {
        const ScreenState& s = RenderSystem::Of(world()).screen;
        w = static_cast<float>(s.width);
        h = static_cast<float>(s.height);
    }
    // The edges are clamped, not the size, so a part hanging over the target is cut off. On a
    // target 800 wide, edges at -0.25 and 0.5 become 0 and 400 pixels.
    const float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    const float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    // Zero or a negative override means none is set, which is how ResetAspect clears it. A
    // viewport without height gives 1, avoiding a division by zero.
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::ToView(const Vector3& p) const {
    // Uses position and rotation but not scale, so scaling the camera's object leaves the view
    // unchanged. FromView is the exact reverse and must stay so.
    return Quaternion::Inverse(transform()->rotation()) * (p - transform()->position());
}

Vector3 Camera::FromView(const Vector3& v) const {
    return transform()->position() + transform()->rotation() * v;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    const Vector3 v = ToView(p);
    float nx = 0.0f, ny = 0.0f;
    if (orthographic) {
        nx = v.x / (orthographicSize * aspect());
        ny = v.y / orthographicSize;
    } else {
        // Divided by the signed depth: a point behind the eye comes out mirrored, with z < 0 to tell.
        const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // A depth near zero is replaced by a tiny one of the same sign to keep the division
        // finite; the z returned below is still the real depth.
        const float z = std::abs(v.z) < 1e-7f ? (v.z < 0.0f ? -1e-7f : 1e-7f) : v.z;
        nx = v.x / (z * t * aspect());
        ny = v.y / (z * t);
    }
    // Maps -1..1 across the view to 0..1. With a 60 degree field of view t is about 0.577, so a
    // point 10 ahead and 5.77 up has ny = 1 and lands on the top edge, y = 1.
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    // A viewport with no width or height gives 0 on that axis instead of dividing by zero.
    return {r.width > 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    return ViewportToScreenPoint(WorldToViewportPoint(p));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    if (orthographic) return FromView({nx * orthographicSize * aspect(), ny * orthographicSize, v.z});
    // v.z is the depth along the view direction, not the distance from the eye. At depth 10 and 60
    // degrees, y = 1 lies about 5.77 above the view axis.
    const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    return FromView({nx * t * aspect() * v.z, ny * t * v.z, v.z});
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    // The ray starts on the near plane, whatever z was passed in. Orthographic rays all run along
    // the camera's forward; perspective ones run away from the eye through that point.
    const Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // Size 5 at aspect 2 spans -10..10 across and -5..5 up.
        const float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Unit scale keeps this in step with ToView, which ignores the object's scale as well.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

bool Camera::Sees(const Bounds& b, int layer) const {
    // The range is checked first because layer is used both as a shift count and as an index into
    // layerCullDistances. CullView::Sees repeats this whole test with the same operations in the
    // same order, so a change to either must be made in both.
    if (layer < 0 || layer > 31 || (cullingMask & (1 << layer)) == 0) return false;
    // The box in view space, as a centre and a half-size along the view axes.
    const Quaternion inv = Quaternion::Inverse(transform()->rotation());
    const Vector3 c = ToView(b.center);
    // The box's three half-edges turned into view space; outside() adds up their reach along a
    // plane's normal.
    const Vector3 ax = inv * Vector3(b.extents.x, 0.0f, 0.0f), ay = inv * Vector3(0.0f, b.extents.y, 0.0f),
                  az = inv * Vector3(0.0f, 0.0f, b.extents.z);
    // A plane n·v + d >= 0 keeps the inside; the box is out when even its nearest corner lies behind.
    auto outside = [&](const Vector3& n, float d) {
        // Against the near plane at 0.3, an unturned box centred at z = -1 with a half-depth of 2
        // gives -1 - 0.3 + 2 = 0.7, so it reaches inside and is kept.
        const float radius =
            std::abs(Vector3::Dot(n, ax)) + std::abs(Vector3::Dot(n, ay)) + std::abs(Vector3::Dot(n, az));
        return Vector3::Dot(n, c) + d + radius < 0.0f;
    };
    float far = farClipPlane;
    const float cull = layerCullDistances[layer];
    // Zero leaves the far plane alone. The spherical test measures to the box's centre and ignores
    // its size, while the other form pulls the far plane in: 1000 with a cull distance of 200
    // becomes 200.
    if (cull > 0.0f) {
        if (layerCullSpherical) {
            if (Vector3::Distance(b.center, transform()->position()) > cull) return false;
        } else {
            far = std::min(far, cull);
        }
    }
    if (outside({0.0f, 0.0f, 1.0f}, -nearClipPlane) || outside({0.0f, 0.0f, -1.0f}, far)) return false;
    if (orthographic) {
        // The side planes run parallel to the view direction, so each one's offset is the
        // half-width or half-height.
        const float h = orthographicSize, w = h * aspect();
        return !(outside({1, 0, 0}, w) || outside({-1, 0, 0}, w) || outside({0, 1, 0}, h) || outside({0, -1, 0}, h));
    }
    // The perspective side planes all pass through the eye, so their offset is 0. The normal (1,
    // 0, tx) keeps points with x + tx * z >= 0, those right of the left edge.
    const float ty = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f), tx = ty * aspect();
    return !(outside(Vector3(1, 0, tx).normalized(), 0.0f) || outside(Vector3(-1, 0, tx).normalized(), 0.0f) ||
             outside(Vector3(0, 1, ty).normalized(), 0.0f) || outside(Vector3(0, -1, ty).normalized(), 0.0f));
}

namespace {
// The render pass's messages to a camera's object, sent every frame: their ids are found once.
void Tell(GameObject* go, int messageId) {
    // Checked for each message, since an earlier hook may have deactivated the object.
    if (go->activeInHierarchy()) go->Deliver(messageId, Value());
}
}  // namespace

void Camera::Render() {
    static const int kPreCull = MessageId("OnPreCull");
    static const int kPreRender = MessageId("OnPreRender");
    static const int kPostRender = MessageId("OnPostRender");
    RenderSystem& sys = RenderSystem::Of(world());
    for (auto& f : sys.onPreCull)
        f(this);
    Tell(gameObject(), kPreCull);
    // Culling comes after the pre-cull hooks, so what they change on the camera still counts. At
    // each stage the system's hooks run before the object's own message.
    sys.Cull(*this);
    for (auto& f : sys.onPreRender)
        f(this);
    Tell(gameObject(), kPreRender);
    // Nothing is drawn headless: the target shows the background colour.
    if (targetTexture && (clearFlags == CameraClearFlags::SolidColor || clearFlags == CameraClearFlags::Skybox))
        targetTexture->Clear(backgroundColor);
    for (auto& f : sys.onPostRender)
        f(this);
    Tell(gameObject(), kPostRender);
}

void FieldTraits<Rect>::Read(const nlohmann::json& j, Rect& out, FieldReader& r) {
    detail::ExpectArray(j, 4, r, "[x, y, width, height]");
    out = Rect(detail::NumberAt(j, 0, r), detail::NumberAt(j, 1, r), detail::NumberAt(j, 2, r),
               detail::NumberAt(j, 3, r));
}

// Must stand above the registration below: a specialization has to be declared before the first
// use that would instantiate the general template.
template <>
struct FieldTraits<CameraClearFlags> {
    static void Read(const nlohmann::json& j, CameraClearFlags& out, FieldReader& r) {
        static const std::pair<const char*, CameraClearFlags> kNames[] = {{"Skybox", CameraClearFlags::Skybox},
                                                                          {"SolidColor", CameraClearFlags::SolidColor},
                                                                          {"Depth", CameraClearFlags::Depth},
                                                                          {"Nothing", CameraClearFlags::Nothing}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};

// The aspect override and the replacement shader are not registered here; they are set through
// their methods.
SORTIE_REGISTER(Camera) {
    c.Field("fieldOfView", &Camera::fieldOfView);
    c.Field("orthographic", &Camera::orthographic);
    c.Field("orthographicSize", &Camera::orthographicSize);
    c.Field("nearClipPlane", &Camera::nearClipPlane);
    c.Field("farClipPlane", &Camera::farClipPlane);
    c.Field("cullingMask", &Camera::cullingMask);
    c.Field("layerCullDistances", &Camera::layerCullDistances);
    c.Field("layerCullSpherical", &Camera::layerCullSpherical);
    c.Field("depth", &Camera::depth);
    c.Field("rect", &Camera::rect);
    c.Field("backgroundColor", &Camera::backgroundColor);
    c.Field("clearFlags", &Camera::clearFlags);
    c.Field("targetTexture", &Camera::targetTexture);
    c.Field("allowHDR", &Camera::allowHDR);
    c.Field("useOcclusionCulling", &Camera::useOcclusionCulling);
}

}  // namespace sortie::engine
