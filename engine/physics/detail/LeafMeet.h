#pragma once

// Private to engine/physics: the leaves of a tree that meet a leaf, found in SSE lanes. Never include from outside
// this folder.

#include <emmintrin.h>

#include "engine/physics/detail/BulletRecords.h"

namespace sortie::engine::detail {

// Hands meet every leaf of the tree under root (other than leaf itself) whose box meets leaf's, in the order
// btDbvt::collideTTpersistentStack(root, leaf) hands them to its policy: a node's second child and all under it
// before its first, a node whose box does not meet the leaf's passed over with all under it. Boxes meet as Bullet's
// Intersect compares them (on each axis, each one's least no more than the other's most; a NaN meets nothing).
class LeafMeet {
public:
    template <class Meet>
    static void Walk(const btDbvtNode* root, const btDbvtNode* leaf, Meet& meet) {
        if (root == nullptr) return;
        Visit(root, leaf, _mm_load_ps(leaf->volume.Mins().m_floats), _mm_load_ps(leaf->volume.Maxs().m_floats), meet);
    }

private:
    template <class Meet>
    static void Visit(const btDbvtNode* n, const btDbvtNode* leaf, __m128 lo, __m128 hi, Meet& meet) {
        for (;;) {
            if (n == leaf) return;
            const __m128 in = _mm_and_ps(_mm_cmple_ps(_mm_load_ps(n->volume.Mins().m_floats), hi),
                                         _mm_cmpge_ps(_mm_load_ps(n->volume.Maxs().m_floats), lo));
            if ((_mm_movemask_ps(in) & 0x7) != 0x7) return;
            if (n->isleaf()) {
                meet(n);
                return;
            }
            Visit(n->childs[1], leaf, lo, hi, meet);
            n = n->childs[0];
        }
    }
};

}  // namespace sortie::engine::detail
