#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

enum class Space { World, Self };

// Position, rotation and scale of an object, relative to its parent; world values are computed on demand and
// cached until something above changes.
class alignas(64) Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    // Euler angles in 0..360; angles written here read back as written (within 0..360) until the rotation is
    // changed another way.
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }
    void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right(), r)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(const Vector3& v, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root() const;
    // worldPositionStays keeps the world pose; otherwise the local values are kept as they are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // nullptr when out of range
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view nameOrPath) const;  // direct children by name, "A/B" paths
    bool IsChildOf(const Transform* ancestor) const;     // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Raised whenever the world pose changes (here or above); lowered by whoever reads it. It reads and
    // assigns as a bool; a copy keeps the value it had when copied.
    class ChangeFlag {
    public:
        explicit ChangeFlag(const Transform& owner) : owner_(owner) {}
        ChangeFlag(const ChangeFlag& other) : owner_(other.owner_), raised_(other), frozen_(true) {}
        ChangeFlag& operator=(const ChangeFlag& other) { return *this = static_cast<bool>(other); }
        operator bool() const { return raised_ || (!frozen_ && owner_.poseVersion() != loweredAt_); }
        ChangeFlag& operator=(bool raised) {
            raised_ = raised;
            loweredAt_ = owner_.poseVersion();
            return *this;
        }

    private:
        const Transform& owner_;
        std::uint64_t loweredAt_ = 0;
        bool raised_ = false;
        bool frozen_ = false;  // a copy
    };
    // hasChanged, the flag itself, is declared after the fields: the step reads it far less than the pose.

    // Change counters for caches of what transforms compute (the physics sync reads them every step).
    // poseVersion() moves on whenever the world pose may have changed: a cache compares it with the value it took
    // when it read the pose.
    std::uint64_t poseVersion() const;
    // position(), rotation() and the poseVersion() they belong to, from one walk up the chain instead of three.
    std::uint64_t ReadWorldPose(Vector3& position, Quaternion& rotation) const;
    // The pose in an ancestor's frame (its world position and rotation, its world scale applied), composed from the
    // local values between them: far from the origin it carries none of the world values' rounding. False when
    // `ancestor` is neither this transform nor above it.
    bool PoseIn(const Transform& ancestor, Vector3& position, Quaternion& rotation) const;
    // Stamps from one counter shared by every transform, drawn only by parent and scale changes (rare), so that
    // a cache can tell whether either happened anywhere since it took latestStamp().
    static std::uint64_t latestStamp();
    static std::uint64_t lastParentChange();
    static std::uint64_t lastScaleChange();

    // The edits a cache of world poses needs to hear of (the physics sync): a marked transform lists itself in its
    // world's transformEdits() at its first edit (pose, scale, parent) after the list was last taken, and counts
    // its scale and parent changes there, so that the cache visits only what was edited. Unmarked transforms pay
    // one test for it. Marks stay until destruction.
    void MarkForSync() {
        if (sync_ == Sync::Unmarked) sync_ = Sync::Marked;
    }
    bool markedForSync() const { return sync_ != Sync::Unmarked; }
    bool listedForSync() const { return sync_ == Sync::Listed; }
    // Lists a marked transform as edited without an edit of its own (a body's pending move).
    void NoteEdit() {
        if (sync_ == Sync::Marked) [[unlikely]]
            ListEdit();
    }
    // The list was taken: the next edit lists this transform again.
    void Unlist() {
        if (sync_ == Sync::Listed) sync_ = Sync::Marked;
    }

    // Watched transforms (those between a welded body and its carrier, the body's own included): any edit of one
    // (pose, scale, parent) draws a stamp into lastWatchedEdit(), so that a cache of what the chain between them
    // composes can tell that none of them was edited since it took latestStamp() without walking the chain.
    // Unwatched transforms pay one test for it. Watches stay until destruction.
    void Watch() { watched_ = true; }
    bool watched() const { return watched_; }
    static std::uint64_t lastWatchedEdit();

    // The world matrix of a transform whose pose moved is composed when it is first read (by a reader of the matrix
    // or by a child's world values) rather than with the pose: about half of those rebuilt are read by neither
    // before their next move. False composes it with the pose, for comparing the two.
    static void ComposeMatricesOnRead(bool onRead);
    // Rotation products (a world rotation: the parent's times the own; a local one set from the world) in SSE lanes,
    // to the same bits as Quaternion's operator* (detail::RotationProduct). False: by the operator, for comparing.
    static inline bool rotationsInLanes = true;
    // A read whose chain moved on rebuilds the world values below the lowest current transform, found by walking
    // up from the one read, rather than testing every transform from the top of the chain down. False: from the top
    // down, for comparing the two.
    static inline bool rebuildsFromBelow = true;

private:
    friend class GameObject;
    friend class World;

    void Invalidate() {
        ++edits_;
        NoteEdit();
        if (watched_) [[unlikely]]
            NoteWatchedEdit();
    }
    void ListEdit();
    static void NoteWatchedEdit();
    // Brings the cached world values up to date; returns poseVersion(). Inline in Transform.cpp, its only user: the
    // readers of the world values take its walk up the chain without a call.
    inline std::uint64_t Refresh() const;
    // Refresh's rebuild of what moved on (version: poseVersion()), one way or the other (rebuildsFromBelow).
    std::uint64_t RebuildFromBelow(std::uint64_t version) const;
    std::uint64_t RebuildFromTop() const;
    inline void Rebuild(std::uint64_t sum) const;
    // The world matrix, composed if it is not yet; the chain must be current (Refresh).
    const Matrix4x4& ComposedMatrix() const {
        if (!matrixComposed_) ComposeMatrix();
        return localToWorld_;
    }
    void ComposeMatrix() const;
    void LinkParent(Transform* parent, int index);  // plain hierarchy change, no lifecycle

    // The fields are in the order they are read, and the transform starts on a cache line of its own: a walk up
    // the chain (poseVersion, Refresh with nothing to rebuild) reads one line of each transform, the four fields
    // right after the component's; the world values that readers of the pose take share the next one.
    Transform* parent_ = nullptr;
    // Edits of this transform's own pose (and a step past what it read under its old parent when moved).
    // poseVersion() sums them up the chain: any edit above moves it on, and a write costs no walk below; the
    // world values are rebuilt when read with a sum other than the one they were built from.
    std::uint64_t edits_ = 0;
    mutable std::uint64_t builtAt_ = ~std::uint64_t{0};
    mutable const Transform* builtUnder_ = nullptr;

    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    Vector3 localPosition_ = Vector3::zero();
    enum class Sync : std::uint8_t { Unmarked, Marked, Listed };
    Sync sync_ = Sync::Unmarked;
    bool watched_ = false;
    mutable bool matrixComposed_ = false;  // localToWorld_ belongs to the world values built at builtAt_
    // The local matrix (local_ below), kept while the own pose is unedited: a parent's move rebuilds the world
    // values below without rebuilding each one's own rotation and scale.
    mutable std::uint64_t localAt_ = ~std::uint64_t{0};

    mutable Matrix4x4 localToWorld_;

    // The local rotation and the angles it was set from share a line: localEulerAngles reads one line.
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Vector3 eulerHint_;
    bool hasEulerHint_ = false;

    alignas(64) mutable Matrix4x4 local_;  // a line of its own, as the world matrix above

    std::vector<Transform*> children_;

public:
    ChangeFlag hasChanged{*this};
};

}  // namespace sortie::engine
