#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/detail/RotationLanes.h"
#include "engine/math/Mathf.h"

namespace sortie::engine {

namespace {
// Worlds may live on several threads (a server and its clients in one process).
std::atomic<std::uint64_t> gStamps{0};
std::atomic<std::uint64_t> gParentChange{0};
std::atomic<std::uint64_t> gScaleChange{0};
std::atomic<std::uint64_t> gWatchedEdit{0};
// Set once by a test or a tool before any world runs.
bool gComposeOnRead = true;

std::uint64_t NextStamp() {
    return gStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Never back: another thread may store an older stamp after a newer one was stored.
void Raise(std::atomic<std::uint64_t>& last, std::uint64_t stamp) {
    std::uint64_t seen = last.load(std::memory_order_relaxed);
    while (seen < stamp && !last.compare_exchange_weak(seen, stamp, std::memory_order_relaxed)) {
    }
}

// The world values' arithmetic, four rows at a time: each element is formed by the very operations of
// Matrix4x4's operator* and MultiplyPoint3x4, in their order (a product summed from 0, then term by term), so
// the results are the same to the bit, at a quarter of the instructions.
#if defined(__SSE2__)
// Lane i of v in all four lanes, taken from the column loaded once rather than loaded again per element.
template <int I>
__m128 Lane(__m128 v) {
    return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), _MM_SHUFFLE(I, I, I, I)));
}

void Compose(const Matrix4x4& a, const Matrix4x4& b, Matrix4x4& out) {
    const __m128 a0 = _mm_loadu_ps(a.m), a1 = _mm_loadu_ps(a.m + 4), a2 = _mm_loadu_ps(a.m + 8),
                 a3 = _mm_loadu_ps(a.m + 12);
    for (int c = 0; c < 4; ++c) {
        const __m128 bc = _mm_loadu_ps(b.m + 4 * c);
        __m128 sum = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(a0, Lane<0>(bc)));
        sum = _mm_add_ps(sum, _mm_mul_ps(a1, Lane<1>(bc)));
        sum = _mm_add_ps(sum, _mm_mul_ps(a2, Lane<2>(bc)));
        sum = _mm_add_ps(sum, _mm_mul_ps(a3, Lane<3>(bc)));
        _mm_storeu_ps(out.m + 4 * c, sum);
    }
}

Vector3 MapPoint(const Matrix4x4& a, const Vector3& p) {
    __m128 sum = _mm_mul_ps(_mm_loadu_ps(a.m), _mm_set1_ps(p.x));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(a.m + 4), _mm_set1_ps(p.y)));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(a.m + 8), _mm_set1_ps(p.z)));
    sum = _mm_add_ps(sum, _mm_loadu_ps(a.m + 12));
    float r[4];
    _mm_storeu_ps(r, sum);
    return {r[0], r[1], r[2]};
}
#else
void Compose(const Matrix4x4& a, const Matrix4x4& b, Matrix4x4& out) {
    out = a * b;
}

Vector3 MapPoint(const Matrix4x4& a, const Vector3& p) {
    return a.MultiplyPoint3x4(p);
}
#endif

// Matrix4x4::TRS written straight into the transform's matrix: the same products and sums, element by element,
// without the calls and the copies of whole matrices between them.
void FillTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale, Matrix4x4& out) {
    const Quaternion q = rotation.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float* m = out.m;
    m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    m[1] = (2.0f * (xy + wz)) * scale.x;
    m[2] = (2.0f * (xz - wy)) * scale.x;
    m[3] = 0.0f;
    m[4] = (2.0f * (xy - wz)) * scale.y;
    m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    m[6] = (2.0f * (yz + wx)) * scale.y;
    m[7] = 0.0f;
    m[8] = (2.0f * (xz + wy)) * scale.z;
    m[9] = (2.0f * (yz - wx)) * scale.z;
    m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    m[11] = 0.0f;
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
    m[15] = 1.0f;
}

// Whether two matrices hold the same bits (memcmp's test), four words a compare.
bool SameBits(const Matrix4x4& a, const Matrix4x4& b) {
#if defined(__SSE2__)
    auto same = [&](int at) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.m + at)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.m + at)));
    };
    const __m128i all = _mm_and_si128(_mm_and_si128(same(0), same(4)), _mm_and_si128(same(8), same(12)));
    return _mm_movemask_epi8(all) == 0xFFFF;
#else
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
#endif
}

// The inverse of a matrix, remembered for the last two matrices inverted on this thread (by their bits, so a
// remembered one is exactly what inverse() gives): children set from world poses under one parent that has not
// moved meanwhile (a pair of hands under a cockpit, a camera rig under its mount) invert the parent once. The memo
// sits in the thread's static block (initial-exec): reaching it costs no call, the library being loaded with the
// program.
struct InverseMemo {
    Matrix4x4 of;
    Matrix4x4 inverse;
    bool filled = false;
};
#if defined(__GNUC__)
#define SORTIE_STATIC_TLS __attribute__((tls_model("initial-exec")))
#else
#define SORTIE_STATIC_TLS
#endif
thread_local InverseMemo gInverseMemo[2] SORTIE_STATIC_TLS;
thread_local int gInverseNext SORTIE_STATIC_TLS = 0;

const Matrix4x4& InverseOf(const Matrix4x4& m) {
    InverseMemo* memo = gInverseMemo;
    for (int i = 0; i < 2; ++i)
        if (memo[i].filled && SameBits(memo[i].of, m)) return memo[i].inverse;
    int& next = gInverseNext;
    InverseMemo& e = memo[next];
    next ^= 1;
    e.of = m;
    e.inverse = m.inverse();
    e.filled = true;
    return e.inverse;
}
}  // namespace

std::uint64_t Transform::latestStamp() {
    return gStamps.load(std::memory_order_relaxed);
}
std::uint64_t Transform::lastParentChange() {
    return gParentChange.load(std::memory_order_relaxed);
}
std::uint64_t Transform::lastScaleChange() {
    return gScaleChange.load(std::memory_order_relaxed);
}
std::uint64_t Transform::lastWatchedEdit() {
    return gWatchedEdit.load(std::memory_order_relaxed);
}
void Transform::ComposeMatricesOnRead(bool onRead) {
    gComposeOnRead = onRead;
}
void Transform::NoteWatchedEdit() {
    Raise(gWatchedEdit, NextStamp());
}

Transform::~Transform() {
    if (sync_ == Sync::Listed && gameObject() != nullptr) std::erase(world().transformEdits_.listed, this);
}

void Transform::ListEdit() {
    World::TransformEdits& edits = world().transformEdits_;
    if (edits.unlisted) return;
    sync_ = Sync::Listed;
    edits.listed.push_back(this);
}

std::uint64_t Transform::poseVersion() const {
    std::uint64_t version = 0;
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        version += t->edits_;
    return version;
}

// The world values from the parent's (current) and the local ones, built for the chain's sum `sum`.
inline void Transform::Rebuild(std::uint64_t sum) const {
    if (const Transform* up = parent_) {
        worldRotation_ = rotationsInLanes ? detail::RotationProduct(up->worldRotation_, localRotation_)
                                          : up->worldRotation_ * localRotation_;
        worldPosition_ = MapPoint(up->ComposedMatrix(), localPosition_);
        worldScale_ = Vector3::Scale(up->worldScale_, localScale_);
    } else {
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
        worldScale_ = localScale_;
    }
    builtAt_ = sum;
    builtUnder_ = parent_;
    matrixComposed_ = false;
    if (!gComposeOnRead) ComposeMatrix();
}

inline std::uint64_t Transform::Refresh() const {
    // Current when nothing in the chain was edited since the values were built: every edit and relink moves the
    // sum on, so what lies above is current too and is not visited.
    std::uint64_t version = edits_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_)
        version += t->edits_;
    // The parent test catches a parent dropped without a relink (a destroyed subtree leaving its parent).
    if (version == builtAt_ && parent_ == builtUnder_) [[likely]]
        return version;
    return rebuildsFromBelow ? RebuildFromBelow(version) : RebuildFromTop();
}

// From the top of the chain down, each transform whose sum or parent moved on is rebuilt from the one above.
std::uint64_t Transform::RebuildFromTop() const {
    constexpr int kDepth = 32;
    const Transform* chain[kDepth];
    int n = 0;
    const Transform* top = this;
    for (; top != nullptr && n < kDepth; top = top->parent_)
        chain[n++] = top;
    std::uint64_t sum = top != nullptr ? top->Refresh() : 0;  // deeper than kDepth: the part above first
    for (int i = n - 1; i >= 0; --i) {
        const Transform* t = chain[i];
        sum += t->edits_;
        if (sum == t->builtAt_ && t->parent_ == t->builtUnder_) continue;
        t->Rebuild(sum);
    }
    return sum;
}

// Up from here to the first transform that is current (its sum and parent as built): nothing above it was edited
// since it was built, or its sum would have moved on, so what lies above is current too. Each sum up the chain is
// the one below less that one's own edits.
std::uint64_t Transform::RebuildFromBelow(std::uint64_t version) const {
    constexpr int kDepth = 32;
    const Transform* chain[kDepth];
    std::uint64_t sums[kDepth];
    int n = 0;
    std::uint64_t sum = version;
    for (const Transform* t = this; t != nullptr && (sum != t->builtAt_ || t->parent_ != t->builtUnder_);
         t = t->parent_) {
        if (n == kDepth) {  // deeper than kDepth: the part above first
            t->Refresh();
            break;
        }
        chain[n] = t;
        sums[n++] = sum;
        sum -= t->edits_;
    }
    for (int i = n - 1; i >= 0; --i)
        chain[i]->Rebuild(sums[i]);
    return version;
}

// The parent's matrix is current with the parent: a move anywhere above moves this transform's sum on too, so that
// it is rebuilt (and its matrix dropped) before it is read again.
void Transform::ComposeMatrix() const {
    if (localAt_ != edits_) {
        FillTRS(localPosition_, localRotation_, localScale_, local_);
        localAt_ = edits_;
    }
    if (parent_ != nullptr)
        Compose(parent_->ComposedMatrix(), local_, localToWorld_);
    else
        localToWorld_ = local_;
    matrixComposed_ = true;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Invalidate();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    hasEulerHint_ = false;
    Invalidate();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Invalidate();
    Raise(gScaleChange, NextStamp());
    if (sync_ != Sync::Unmarked) ++world().transformEdits_.scales;
}

Vector3 Transform::localEulerAngles() const {
    return hasEulerHint_ ? eulerHint_ : localRotation_.eulerAngles();
}

namespace {
// Into 0..360 with 360 itself excluded: a tiny negative angle rounds up to exactly 360 in float.
float WrapAngle(float degrees) {
    const float a = Mathf::Repeat(degrees, 360.0f);
    return a >= 360.0f ? 0.0f : a;
}
}  // namespace

void Transform::SetLocalEulerAngles(const Vector3& e) {
    localRotation_ = Quaternion::Euler(e);
    eulerHint_ = Vector3(WrapAngle(e.x), WrapAngle(e.y), WrapAngle(e.z));
    hasEulerHint_ = true;
    Invalidate();
}

Vector3 Transform::position() const {
    Refresh();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

std::uint64_t Transform::ReadWorldPose(Vector3& position, Quaternion& rotation) const {
    const std::uint64_t version = Refresh();
    position = worldPosition_;
    rotation = worldRotation_;
    return version;
}

bool Transform::PoseIn(const Transform& ancestor, Vector3& position, Quaternion& rotation) const {
    if (this == &ancestor) {
        position = Vector3::zero();
        rotation = Quaternion::identity();
        return true;
    }
    // Each parent's TRS in turn, as Refresh composes the world values.
    Vector3 p = localPosition_;
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t != &ancestor; t = t->parent_) {
        if (t == nullptr) return false;
        p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
        q = t->localRotation_ * q;
    }
    position = Vector3::Scale(ancestor.lossyScale(), p);
    rotation = q;
    return true;
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    Refresh();
    return ComposedMatrix();
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Invalidate();
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    hasEulerHint_ = false;
    Invalidate();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // SetPosition then SetRotation, with one walk up the parent's chain for both.
    if (parent_ != nullptr) {
        parent_->Refresh();
        localPosition_ = MapPoint(InverseOf(parent_->ComposedMatrix()), p);
        const Quaternion back = Quaternion::Inverse(parent_->worldRotation_);
        localRotation_ = rotationsInLanes ? detail::RotationProduct(back, q) : back * q;
    } else {
        localPosition_ = p;
        localRotation_ = q;
    }
    hasEulerHint_ = false;
    Invalidate();
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return MapPoint(InverseOf(localToWorldMatrix()), p);
}

void Transform::Translate(const Vector3& v, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(v) : v));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 f = worldPosition - position();
    if (f.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(f, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target != nullptr) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::LinkParent(Transform* parent, int index) {
    const std::uint64_t before = poseVersion();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_->gameObject()->TreeChanged();
    }
    parent_ = parent;
    if (parent != nullptr) {
        index = std::clamp(index, 0, parent->childCount());
        parent->children_.insert(parent->children_.begin() + index, this);
        parent->gameObject()->TreeChanged();
    }
    // Past every version read under the old parent, here and below (the sums below include this one's).
    const std::uint64_t after = poseVersion();
    edits_ += (before > after ? before - after : 0) + 1;
    NoteEdit();
    if (watched_) NoteWatchedEdit();
    if (sync_ != Sync::Unmarked) ++world().transformEdits_.parents;
    ++world().structureChanges_;
    // A new parent changes the scale inherited from above as well.
    const std::uint64_t stamp = NextStamp();
    Raise(gParentChange, stamp);
    Raise(gScaleChange, stamp);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent != nullptr && parent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + gameObject()->name + "' cannot be a child of its own descendant '" +
                        parent->gameObject()->name + "'");
        return;
    }
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    LinkParent(parent, parent ? parent->childCount() : 0);
    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent ? Quaternion::Inverse(parent->rotation()) * worldRot : worldRot;
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
        hasEulerHint_ = false;
        Invalidate();
        Raise(gScaleChange, NextStamp());
        if (sync_ != Sync::Unmarked) ++world().transformEdits_.scales;
    }
    GameObject* go = gameObject();
    if (parent != nullptr && parent->gameObject()->scene() != go->scene())
        go->SetSceneRecursive(parent->gameObject()->scene());
    go->RefreshActive();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds: " + std::to_string(index) + " of " +
                        std::to_string(childCount()) + " on '" + gameObject()->name + "'");
        return nullptr;
    }
    return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : t->children_) {
            if (child->gameObject()->name == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        t = next;
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    ++world().structureChanges_;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_ != nullptr) SetSiblingIndex(parent_->childCount());
}

void Transform::DetachChildren() {
    std::vector<Transform*> children = children_;
    for (Transform* child : children)
        child->SetParent(nullptr, true);
}

}  // namespace sortie::engine
