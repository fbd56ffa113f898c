#pragma once

// Private to engine/physics: the world's broadphase. Never include from outside this folder.

#include <xmmintrin.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/detail/BulletRecords.h"
#include "engine/physics/detail/LeafMeet.h"
#include "engine/physics/detail/LeafMove.h"
#include "engine/physics/detail/TreeRounds.h"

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

    // Proxies made and destroyed: each comes and goes with an object of the world.
    std::uint64_t proxyChanges = 0;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override {
        ++proxyChanges;
        Rewatch();
        btBroadphaseProxy* proxy =
            btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
        if (KeepsMoving(proxy)) Park(static_cast<btDbvtProxy*>(proxy));
        NoteBoxSet(proxy);
        if (ColliderRec* r = StaticSolid(proxy)) {
            r->staticLeaf = tree_.insert(static_cast<btDbvtProxy*>(proxy)->leaf->volume, proxy);
            MarkPending(*r);
        }
        return proxy;
    }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        ++proxyChanges;
        Rewatch();
        if (auto* p = static_cast<btDbvtProxy*>(proxy); p->stage == kParked) Unpark(p);
        if (const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            o != nullptr && o->getUserIndex() == kColliderObject) {
            auto* r = static_cast<ColliderRec*>(o->getUserPointer());
            if (r->seekPairs) {
                r->seekPairs = false;
                --pairsToSeek;
            }
        }
        if (ColliderRec* r = StaticSolid(proxy); r != nullptr && r->staticLeaf != nullptr) {
            if (r->staticPending) pending_.erase(std::find(pending_.begin(), pending_.end(), r));
            r->staticPending = false;
            tree_.remove(r->staticLeaf);
            r->staticLeaf = nullptr;
        }
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }

    // While *keepLeaves (the world's keepLooseBoxes), a box given here (a fitted one: a pose the sync wrote, a
    // centre of mass moved) is one the proxy's tree leaf may already hold, and then the leaf stays as it is; one
    // it does not hold is loosened as Loosen does, along the object's motion over *stepTime. Bullet's own leaves
    // reach no further than a margin of 5 cm: an object carried at speed (a hand in a cockpit) left its leaf at
    // every step, and Bullet took a leaf left alone into its tree of still objects and out again, each time
    // searching both trees for pairs. A looser box only makes a pair earlier: the narrow phase decides what
    // touches. Unset, the box is Bullet's.
    const bool* keepLeaves = nullptr;
    const float* stepTime = nullptr;
    std::uint64_t boxesSet = 0;  // boxes handed to Bullet

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        if (keepLeaves != nullptr && *keepLeaves) {
            Loosen(proxy, aabbMin, aabbMax, MotionOf(proxy), dispatcher);
            return;
        }
        SetBox(proxy, aabbMin, aabbMax, dispatcher);
    }

    // While *keepMovers (the world's keepMoversDynamic), the boxes of bodies and of their triggers stay in Bullet's
    // tree of moving objects. Bullet takes a box left alone for two of its pair searches into its tree of still
    // objects and back into the other at its next change, each time out of one tree and into the other; a loose box
    // (see Loosen) is left alone for steps at a time, then changed, and paid both moves at every change. Such a box
    // is taken out of Bullet's stage lists instead (parked: the lists are what the pair search takes boxes to the
    // other tree from), and moved inside its tree, its leaf holding the box exactly (as Bullet's does after the move
    // between trees, which most of its changes were; one changed again within two steps Bullet grows by its 5 cm
    // margin), and searched for pairs as Bullet searches a box it moved. The static colliders keep Bullet's way.
    // The pairs found are those Bullet finds, maybe in another order (the trees are shaped otherwise) and, for a box
    // Bullet would have grown, maybe a step later. A parked proxy is given back to a stage list before Bullet sees
    // it again (its removal, a box set while the switch is off).
    const bool* keepMovers = nullptr;
    // The leaves this broadphase moves itself (those kept among the movers, those of the tree of static solids) are
    // moved by LeafMove, in SSE lanes, to the same trees to the bit as Bullet's scalar move leaves. False takes
    // Bullet's.
    static inline bool moveLeavesInLanes = true;
    // The leaves a box moved among the movers meets are found by LeafMeet, in SSE lanes, in the order Bullet's walk
    // of both trees finds them. False takes Bullet's walk.
    static inline bool meetLeavesInLanes = true;
    // The pair search's rounds over the tree of moving boxes are run by TreeRounds, to the same tree to the bit as
    // Bullet's. False leaves them to Bullet.
    static inline bool roundsInLanes = true;
    std::uint64_t moversKept = 0;  // parked proxies, summed over the pair searches

    // Bullet's box for the proxy set to [aabbMin, aabbMax] as it is, the tree of static solids following.
    void SetBox(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                btDispatcher* dispatcher) {
        ++boxesSet;
        NoteBoxSet(proxy);
        auto* p = static_cast<btDbvtProxy*>(proxy);
        const bool keep = KeepsMoving(proxy);
        if (p->stage == kParked && !keep) Unpark(p);
        if (keep && p->stage != STAGECOUNT) {
            Park(p);
            MoveInDynamicSet(p, aabbMin, aabbMax);
            if (!clearWatch_.empty()) WatchClear(p);
            return;
        }
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        if (keep) Park(p);  // just taken out of the tree of still objects
        if (ColliderRec* r = StaticSolid(proxy); r != nullptr && r->staticLeaf != nullptr) {
            Refit(*r);
            MarkPending(*r);
        }
        if (!clearWatch_.empty()) WatchClear(p);
    }

    // The boxes kept clear around bodies' wheel rays (BodyRec::ClearRoom) hold while their epoch is this one: it
    // moves on when an object comes or goes, or a collider joins or leaves a body (what a wheel ray could test
    // changes with either). A tree leaf grows only where a box is set (SetBox) or made; Bullet's own moves of leaves
    // between its trees give a leaf its proxy's box, which the leaf held. Every other change of a leaf shrinks it.
    std::uint64_t watchEpoch = 1;
    void Rewatch() {
        ++watchEpoch;
        clearWatch_.clear();
    }
    // A body whose room was found clear in this epoch: forgotten when a leaf that a ray could test grows into it.
    // Every box set that could be tested is compared with the rooms watched, up to kMostWatched at a time
    // (CanWatch): enough for a room around each jet of a large flight, whose boxes lie outside all rooms but a few.
    static constexpr std::size_t kMostWatched = 64;
    bool CanWatch(const BodyRec& b) const {
        return b.clearRoom.listed == watchEpoch || clearWatch_.size() < kMostWatched;
    }
    void WatchClear(BodyRec& b) {
        if (clearWatch_.empty()) {
            watchLo_ = b.clearRoom.lo;
            watchHi_ = b.clearRoom.hi;
        } else {
            watchLo_.setMin(b.clearRoom.lo);
            watchHi_.setMax(b.clearRoom.hi);
        }
        if (b.clearRoom.listed == watchEpoch) return;
        b.clearRoom.listed = watchEpoch;
        clearWatch_.push_back(&b);
    }

    // The stage a parked proxy has: in no list.
    static constexpr int kParked = STAGECOUNT + 1;
    int parked = 0;

    static constexpr int kLooseSteps = 16;
    static constexpr double kLooseRoom = 1.0 / 16;  // of the box's diagonal
    // The proxy's tree leaf holds [mn, mx] as it is, or the box is set anew to hold it for kLooseSteps of the
    // motion. The leaf is what the broadphase's walks and pairs read; Bullet keeps it while a box set inside it
    // (a fitted one, from a pose written between steps) stays there.
    // A box that meets nothing (a welded body's or its triggers') is moved in the tree without the search for the
    // pairs it would make, since the pair filter turns every one of them down.
    void Loosen(btBroadphaseProxy* proxy, const btVector3& mn, const btVector3& mx, const btVector3& stepMotion,
                btDispatcher* dispatcher, bool meetsNothing = false) {
        if (pairsToSeek != 0 && !meetsNothing && keepLeaves != nullptr && *keepLeaves) SeekPairs(proxy);
        const btDbvtVolume& leaf = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
        const btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
        if (leaf.Contain(box)) {
            // Bullet moves a box left alone for two steps into its tree of still objects, rebuilt from the box
            // last given to the proxy: one fitted since (a pose written between steps) would by then lie behind
            // the object. The proxy keeps its leaf's box instead.
            if (!btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax).Contain(box)) {
                proxy->m_aabbMin = leaf.Mins();
                proxy->m_aabbMax = leaf.Maxs();
                NoteBoxSet(proxy);
            }
            return;
        }
        const btVector3 ahead = stepMotion * btScalar(kLooseSteps);
        // Room on every side as well: the box of a turning shape grows, and a store under a jet that only wobbles
        // would leave a box fitted to it within a few steps.
        const btScalar side = (mx - mn).length() * btScalar(kLooseRoom);
        const btVector3 room(side, side, side);
        btVector3 newLo = mn, newHi = mx;
        newLo.setMin(mn + ahead);
        newHi.setMax(mx + ahead);
        const bool deferred = m_deferedcollide;
        if (meetsNothing) m_deferedcollide = true;
        SetBox(proxy, newLo - room, newHi + room, dispatcher);
        m_deferedcollide = deferred;
    }

    // Whether Loosen would leave the proxy as it is for [mn, mx]: its leaf and its own box both hold the box, and no
    // trigger waits for its pairs to be sought. Compared as btDbvtVolume::Contain compares.
    bool Holds(const btBroadphaseProxy* proxy, const btVector3& mn, const btVector3& mx) const {
        if (pairsToSeek != 0) return false;
        const btDbvtVolume& leaf = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        return Inside(leaf.Mins(), leaf.Maxs(), mn, mx) && Inside(proxy->m_aabbMin, proxy->m_aabbMax, mn, mx);
    }
    // Whether Holds would find the proxy holding [mn, mx] by the hold kept for its object (a box its leaf and its
    // own box both held since the last box given to it): one the hold holds they hold as well.
    bool HeldBy(const KnownHold& hold, const btVector3& mn, const btVector3& mx) const {
        return pairsToSeek == 0 && Inside(hold.lo, hold.hi, mn, mx);
    }
    // Holds, keeping in hold the box the two hold when they hold [mn, mx].
    bool Holds(const btBroadphaseProxy* proxy, const btVector3& mn, const btVector3& mx, KnownHold& hold) const {
        if (pairsToSeek != 0) return false;
        const btDbvtVolume& leaf = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        if (!Inside(leaf.Mins(), leaf.Maxs(), mn, mx) || !Inside(proxy->m_aabbMin, proxy->m_aabbMax, mn, mx))
            return false;
        // Each held [mn, mx] on every axis, so none of their bounds is a NaN.
        hold.lo = leaf.Mins();
        hold.lo.setMax(proxy->m_aabbMin);
        hold.hi = leaf.Maxs();
        hold.hi.setMin(proxy->m_aabbMax);
        return true;
    }

    // The step's pair search is where Bullet moves boxes into its tree of still objects, each with the box last
    // given to its proxy (those of a stage list; parked ones are in none).
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        moversKept += static_cast<std::uint64_t>(parked);
        // Bullet's search starts with its rounds over the tree of moving boxes; unless it also moves boxes to the
        // tree of still ones this time (the stage list it turns to holds some) or walks the trees itself, they are
        // run first in lanes and the tree is out of its sight while it does the rest.
        if (roundsInLanes && !m_deferedcollide && m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT] == nullptr) {
            TreeRounds::Run(m_sets[0], 1 + (m_sets[0].m_leaves * m_dupdates) / 100);
            btDbvtNode* const moving = m_sets[0].m_root;
            m_sets[0].m_root = nullptr;
            btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
            m_sets[0].m_root = moving;
        } else {
            btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        }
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

    // The tree of the static solids, each leaf with its object's box in Bullet's tree.
    const btDbvt& staticTree() const { return tree_; }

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

    // Triggers whose pairs are to be sought at their next box (see ColliderRec::seekPairs).
    int pairsToSeek = 0;
    void SeekPairsLater(ColliderRec& r) {
        if (r.seekPairs) return;
        r.seekPairs = true;
        ++pairsToSeek;
    }

private:
    // The proxy's leaf was set anew: a room kept clear that it meets now is forgotten, unless nothing in the leaf
    // could be tested by a wheel ray (a trigger, a wheel, a body without solids) or the room is its own body's
    // (whose rays never test it). See PhysicsWorld::Impl::ProbeHittable.
    void WatchClear(const btDbvtProxy* p) {
        const btDbvtVolume& leaf = p->leaf->volume;
        // The rooms watched all lie within [watchLo_, watchHi_] (which may be larger than they are now).
        if (!Intersect(leaf, btDbvtVolume::FromMM(watchLo_, watchHi_))) return;
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == nullptr) return;
        const BodyRec* owner = nullptr;
        if (o->getUserIndex() == kBodyObject) {
            owner = static_cast<const BodyRec*>(o->getUserPointer());
            if (owner->solids.empty()) return;
        } else if (o->getUserIndex() == kColliderObject) {
            const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
            if (r->trigger || r->wheel) return;
            owner = r->body;
        } else {
            return;
        }
        bool dropped = false;
        for (std::size_t i = 0; i < clearWatch_.size();) {
            BodyRec* b = clearWatch_[i];
            // The leaves a room was found clear past are tested with the boxes the room answers for.
            if (Intersect(leaf, btDbvtVolume::FromMM(b->clearRoom.lo, b->clearRoom.hi)) && b != owner &&
                !b->clearRoom.Holds(p)) {
                b->clearRoom.epoch = 0;
                b->clearRoom.listed = 0;
                clearWatch_[i] = clearWatch_.back();
                clearWatch_.pop_back();
                dropped = true;
            } else {
                ++i;
            }
        }
        if (!dropped || clearWatch_.empty()) return;
        watchLo_ = clearWatch_.front()->clearRoom.lo;
        watchHi_ = clearWatch_.front()->clearRoom.hi;
        for (const BodyRec* b : clearWatch_) {
            watchLo_.setMin(b->clearRoom.lo);
            watchHi_.setMax(b->clearRoom.hi);
        }
    }

    // A box given to the proxy of a body or of a trigger on a body: the body hears of it (see
    // BodyRec::heldBoxesSet), and the hold kept for a collider's object is forgotten (see KnownHold). Every write to
    // a proxy's box passes here.
    static void NoteBoxSet(const btBroadphaseProxy* proxy) {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == nullptr) return;
        BodyRec* b = nullptr;
        if (o->getUserIndex() == kBodyObject) {
            b = static_cast<BodyRec*>(o->getUserPointer());
        } else if (o->getUserIndex() == kColliderObject) {
            auto* r = static_cast<ColliderRec*>(o->getUserPointer());
            r->hold.Forget();
            b = r->body;
        }
        if (b != nullptr) b->heldBoxesSet = true;
    }

    // Whether the proxy's box is kept in the tree of moving objects: a body's or a trigger's on a body.
    bool KeepsMoving(const btBroadphaseProxy* proxy) const {
        if (keepMovers == nullptr || !*keepMovers) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == nullptr) return false;
        if (o->getUserIndex() == kBodyObject) return true;
        return o->getUserIndex() == kColliderObject && static_cast<const ColliderRec*>(o->getUserPointer())->body;
    }

    // A stage list is linked through links[0] (the one before) and links[1] (the one after), its root first.
    static void Unlink(btDbvtProxy* p, btDbvtProxy*& root) {
        if (p->links[0] != nullptr)
            p->links[0]->links[1] = p->links[1];
        else
            root = p->links[1];
        if (p->links[1] != nullptr) p->links[1]->links[0] = p->links[0];
    }
    static void Link(btDbvtProxy* p, btDbvtProxy*& root) {
        p->links[0] = nullptr;
        p->links[1] = root;
        if (root != nullptr) root->links[0] = p;
        root = p;
    }
    // A proxy of the tree of moving objects out of its stage list, and back into the current one as Bullet's box
    // change would put it.
    void Park(btDbvtProxy* p) {
        if (p->stage == kParked || p->stage == STAGECOUNT) return;
        Unlink(p, m_stageRoots[p->stage]);
        p->links[0] = p->links[1] = nullptr;
        p->stage = kParked;
        ++parked;
    }
    void Unpark(btDbvtProxy* p) {
        p->stage = m_stageCurrent;
        Link(p, m_stageRoots[m_stageCurrent]);
        --parked;
    }

    // What Bullet's box change does to a box out of its tree of still objects (a leaf put into the tree of moving
    // objects anew, holding the box exactly; a search of both trees for the pairs it meets, unless deferred), with
    // the leaf moved inside the tree of moving objects.
    void MoveInDynamicSet(btDbvtProxy* p, const btVector3& aabbMin, const btVector3& aabbMax) {
        btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
        ++m_updates_call;
        ++m_updates_done;
        MoveLeaf(m_sets[DYNAMIC_SET], p->leaf, box);
        p->m_aabbMin = aabbMin;
        p->m_aabbMax = aabbMax;
        m_needcleanup = true;
        if (m_deferedcollide) return;
        if (meetLeavesInLanes) {
            auto meet = [this, p](const btDbvtNode* other) {
                m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(other->data), p);
                ++m_newpairs;
            };
            LeafMeet::Walk(m_sets[FIXED_SET].m_root, p->leaf, meet);
            LeafMeet::Walk(m_sets[DYNAMIC_SET].m_root, p->leaf, meet);
            return;
        }
        struct Pairs : btDbvt::ICollide {
            btDbvtBroadphase* bp = nullptr;
            void Process(const btDbvtNode* a, const btDbvtNode* b) override {
                if (a == b) return;
                bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                    static_cast<btDbvtProxy*>(b->data));
                ++bp->m_newpairs;
            }
        } pairs;
        pairs.bp = this;
        m_sets[FIXED_SET].collideTTpersistentStack(m_sets[FIXED_SET].m_root, p->leaf, pairs);
        m_sets[DYNAMIC_SET].collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, p->leaf, pairs);
    }

    // A box kept in its leaf is not searched for pairs, which Bullet does only when a leaf changes: a trigger of a
    // body just let go by its carrier has its pairs looked for here, at its first box since, with every leaf its
    // own meets (the pair cache keeps those it has and asks the filter about the others).
    void SeekPairs(btBroadphaseProxy* proxy) {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == nullptr || o->getUserIndex() != kColliderObject) return;
        auto* r = static_cast<ColliderRec*>(o->getUserPointer());
        if (!r->seekPairs) return;
        r->seekPairs = false;
        --pairsToSeek;
        struct Meet : btDbvt::ICollide {
            btOverlappingPairCache* cache = nullptr;
            btDbvtProxy* self = nullptr;
            void Process(const btDbvtNode* leaf) override {
                auto* other = static_cast<btDbvtProxy*>(leaf->data);
                if (other != self) cache->addOverlappingPair(self, other);
            }
        } meet;
        meet.cache = m_paircache;
        meet.self = static_cast<btDbvtProxy*>(proxy);
        for (btDbvt& tree : m_sets)
            tree.collideTV(tree.m_root, meet.self->leaf->volume, meet);
    }

    // How far the proxy's object moves in a step: a body's linear velocity, a trigger's body's; a static collider
    // stays.
    btVector3 MotionOf(const btBroadphaseProxy* proxy) const {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btRigidBody* body = nullptr;
        if (o == nullptr) return btVector3(0, 0, 0);
        if (o->getUserIndex() == kBodyObject) {
            body = btRigidBody::upcast(o);
        } else if (o->getUserIndex() == kColliderObject) {
            const BodyRec* owner = static_cast<const ColliderRec*>(o->getUserPointer())->body;
            if (owner != nullptr) body = owner->body.get();
        }
        if (body == nullptr || stepTime == nullptr) return btVector3(0, 0, 0);
        return body->getLinearVelocity() * btScalar(*stepTime);
    }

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
        MoveLeaf(tree_, r.staticLeaf, box);
    }
    // A leaf moved to box as btDbvt::update moves it, in lanes while moveLeavesInLanes.
    static void MoveLeaf(btDbvt& tree, btDbvtNode* leaf, const btDbvtVolume& box) {
        if (moveLeavesInLanes) {
            LeafMove::Move(tree, leaf, box);
            return;
        }
        btDbvtVolume copy = box;
        tree.update(leaf, copy);
    }
    // The three axes at once, each compared as Contain compares it (a NaN holds nothing, and is held by nothing);
    // the fourth float of each vector is padding, left out of the mask.
    static bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& mn, const btVector3& mx) {
        const __m128 below = _mm_cmple_ps(_mm_loadu_ps(lo.m_floats), _mm_loadu_ps(mn.m_floats));
        const __m128 above = _mm_cmpge_ps(_mm_loadu_ps(hi.m_floats), _mm_loadu_ps(mx.m_floats));
        return (_mm_movemask_ps(_mm_and_ps(below, above)) & 0x7) == 0x7;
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
    std::vector<BodyRec*> clearWatch_;
    btVector3 watchLo_{0, 0, 0}, watchHi_{0, 0, 0};
    std::vector<ColliderRec*> pending_;
    std::vector<btBroadphaseProxy*> reached_;
    btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace sortie::engine::detail
