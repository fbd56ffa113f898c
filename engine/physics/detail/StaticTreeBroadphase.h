#pragma once

// Private to engine/physics: the world's broadphase. Never include from outside this folder.

#include <algorithm>
#include <vector>

#include "engine/physics/detail/BulletRecords.h"

namespace sortie::engine::detail {

// Bullet's broadphase keeps two trees, one of the boxes that moved lately and one of the others, and moves boxes
// between them: a ray after the terrain walks every body, store and trigger near its path and turns each down by
// its layer. This one keeps beside them a tree of the static solids alone (the static colliders that are not
// triggers), each leaf with the very box Bullet's own leaf of the object holds. A walk asked for as static only
// visits that tree and hands the objects it reaches to the callback in the order Bullet's walk of its two trees
// would (the dynamic tree first, each tree's second child before its first), so that what a callback keeps of
// hits at equal distances is what it keeps from the whole broadphase.
class StaticTreeBroadphase : public btDbvtBroadphase {
public:
    // While set, rayTest and aabbTest visit the static solids alone (set by a query around its walk).
    bool staticOnly = false;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override {
        btBroadphaseProxy* proxy =
            btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
        if (ColliderRec* r = StaticSolid(proxy)) {
            r->staticLeaf = tree_.insert(static_cast<btDbvtProxy*>(proxy)->leaf->volume, proxy);
            MarkPending(*r);
        }
        return proxy;
    }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (ColliderRec* r = StaticSolid(proxy); r != nullptr && r->staticLeaf != nullptr) {
            if (r->staticPending) pending_.erase(std::find(pending_.begin(), pending_.end(), r));
            r->staticPending = false;
            tree_.remove(r->staticLeaf);
            r->staticLeaf = nullptr;
        }
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        if (ColliderRec* r = StaticSolid(proxy); r != nullptr && r->staticLeaf != nullptr) {
            Refit(*r);
            MarkPending(*r);
        }
    }

    // The step's pair search is where Bullet moves boxes into its tree of still objects, each with the box last
    // given to its proxy.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        // A box in the tree of still objects stays as it is until it is set again.
        std::erase_if(pending_, [this](ColliderRec* r) {
            Refit(*r);
            const bool still = static_cast<const btDbvtProxy*>(r->object->getBroadphaseHandle())->stage == STAGECOUNT;
            if (still) r->staticPending = false;
            return still;
        });
    }

    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override {
        if (!staticOnly) {
            btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
            return;
        }
        Gather gather{reached_};
        reached_.clear();
        tree_.rayTestInternal(tree_.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                              callback.m_lambda_max, aabbMin, aabbMax, stack_, gather);
        if (reached_.size() > 1) std::sort(reached_.begin(), reached_.end(), WalkedBefore);
        for (btBroadphaseProxy* p : reached_)
            callback.process(p);
    }

    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override {
        if (!staticOnly) {
            btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
            return;
        }
        StaticAabbTest(aabbMin, aabbMax, callback);
    }

    // The static solids whose boxes meet [aabbMin, aabbMax], in no particular order.
    void StaticAabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
        Gather gather{reached_};
        reached_.clear();
        tree_.collideTV(tree_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), gather);
        for (btBroadphaseProxy* p : reached_)
            callback.process(p);
    }

private:
    struct Gather : btDbvt::ICollide {
        std::vector<btBroadphaseProxy*>& out;
        explicit Gather(std::vector<btBroadphaseProxy*>& o) : out(o) {}
        void Process(const btDbvtNode* leaf) override { out.push_back(static_cast<btBroadphaseProxy*>(leaf->data)); }
    };

    // The record of a static solid's object, or nullptr.
    static ColliderRec* StaticSolid(const btBroadphaseProxy* proxy) {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == nullptr || o->getUserIndex() != kColliderObject) return nullptr;
        auto* r = static_cast<ColliderRec*>(o->getUserPointer());
        return r->body == nullptr && !r->trigger ? r : nullptr;
    }

    void MarkPending(ColliderRec& r) {
        if (r.staticPending) return;
        r.staticPending = true;
        pending_.push_back(&r);
    }

    // The leaf takes the box of Bullet's leaf of the object.
    void Refit(ColliderRec& r) {
        const btDbvtVolume& box = static_cast<const btDbvtProxy*>(r.object->getBroadphaseHandle())->leaf->volume;
        const btDbvtVolume& mine = r.staticLeaf->volume;
        if (Same(box.Mins(), mine.Mins()) && Same(box.Maxs(), mine.Maxs())) return;
        btDbvtVolume copy = box;
        tree_.update(r.staticLeaf, copy);
    }
    static bool Same(const btVector3& a, const btVector3& b) {
        return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
    }

    // Whether Bullet's walk reaches a's object before b's: its dynamic tree first; in a tree, the second child of
    // a node before the first (its walk's stack pops them so).
    static bool WalkedBefore(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
        const auto* pa = static_cast<const btDbvtProxy*>(a);
        const auto* pb = static_cast<const btDbvtProxy*>(b);
        const bool fixedA = pa->stage == STAGECOUNT, fixedB = pb->stage == STAGECOUNT;
        if (fixedA != fixedB) return fixedB;
        const btDbvtNode* x = pa->leaf;
        const btDbvtNode* y = pb->leaf;
        if (x == y) return false;
        int dx = Depth(x), dy = Depth(y);
        for (; dx > dy; --dx)
            x = x->parent;
        for (; dy > dx; --dy)
            y = y->parent;
        while (x->parent != y->parent) {
            x = x->parent;
            y = y->parent;
        }
        return x->parent->childs[1] == x;
    }
    static int Depth(const btDbvtNode* n) {
        int d = 0;
        for (; n->parent != nullptr; n = n->parent)
            ++d;
        return d;
    }

    btDbvt tree_;
    std::vector<ColliderRec*> pending_;
    std::vector<btBroadphaseProxy*> reached_;
    btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace sortie::engine::detail
