#pragma once

// Private to engine/physics: a tree leaf moved to a new box in SSE lanes. Never include from outside this folder.

#include <emmintrin.h>

#include "engine/physics/detail/BulletRecords.h"

namespace sortie::engine::detail {

// Gives the leaf of tree the box and puts it where btDbvt::update(leaf, box) puts it, leaving the tree as that does,
// node for node and bit for bit: the leaf taken out (its sibling takes its parent's place, and the boxes above
// shrink to their children's until one stays as it was), then put in again from the root, down to whichever child's
// box has the centre nearer to the leaf's (the second one when neither is nearer), under its parent node taken back
// (the node Bullet keeps for its next one freed), and the boxes above grown to their children's until one holds the
// new node's. Each box is worked out in lanes as Bullet's scalar code works out each of its elements, and the
// fourth float of each vector, padding Bullet does not write, is left as it was. A tree that looks ahead from the
// leaf's old place (m_lkhd set) takes Bullet's own move.
class LeafMove {
public:
    static void Move(btDbvt& tree, btDbvtNode* leaf, const btDbvtVolume& box) {
        if (tree.m_lkhd >= 0 || leaf == tree.m_root) {
            btDbvtVolume copy = box;
            tree.update(leaf, copy);
            return;
        }
        TakeOut(tree, leaf);
        leaf->volume = box;
        PutIn(tree, leaf);
    }
    // Takes the leaf out and puts it in again from the root, as btDbvt::update(leaf) does with no look-ahead.
    static void PutBack(btDbvt& tree, btDbvtNode* leaf) {
        if (leaf == tree.m_root) return;  // Bullet's takes the tree's only leaf out and puts it back as it was
        TakeOut(tree, leaf);
        PutIn(tree, leaf);
    }

private:
    static __m128 Lo(const btDbvtVolume& v) { return _mm_load_ps(v.Mins().m_floats); }
    static __m128 Hi(const btDbvtVolume& v) { return _mm_load_ps(v.Maxs().m_floats); }
    static __m128 Xyz() { return _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)); }

    // r's box set to the one holding a's and b's (Bullet's Merge), r's padding kept. Whether it changed, as
    // Bullet's NotEqual compares (a NaN is never equal).
    static bool Merge(const btDbvtVolume& a, const btDbvtVolume& b, btDbvtVolume& r) {
        const __m128 xyz = Xyz();
        const __m128 oldLo = Lo(r), oldHi = Hi(r);
        const __m128 lo = _mm_or_ps(_mm_and_ps(xyz, _mm_min_ps(Lo(a), Lo(b))), _mm_andnot_ps(xyz, oldLo));
        const __m128 hi = _mm_or_ps(_mm_and_ps(xyz, _mm_max_ps(Hi(a), Hi(b))), _mm_andnot_ps(xyz, oldHi));
        _mm_store_ps(r.tMins().m_floats, lo);
        _mm_store_ps(r.tMaxs().m_floats, hi);
        const __m128 changed = _mm_or_ps(_mm_cmpneq_ps(lo, oldLo), _mm_cmpneq_ps(hi, oldHi));
        return (_mm_movemask_ps(changed) & 0x7) != 0;
    }
    // Whether outer holds inner, as btDbvtAabbMm::Contain compares.
    static bool Holds(const btDbvtVolume& outer, const btDbvtVolume& inner) {
        const __m128 in = _mm_and_ps(_mm_cmple_ps(Lo(outer), Lo(inner)), _mm_cmpge_ps(Hi(outer), Hi(inner)));
        return (_mm_movemask_ps(in) & 0x7) == 0x7;
    }
    // Whether the box whose mins plus maxs are sum is nearer to a than to b by Bullet's Proximity (|dx| + |dy| + |dz|,
    // added in that order), the two worked out side by side in lanes 0 and 1. A NaN is nearer to neither.
    static bool Nearer(__m128 sum, const btDbvtVolume& a, const btDbvtVolume& b) {
        const __m128 abs = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        const __m128 da = _mm_and_ps(_mm_sub_ps(sum, _mm_add_ps(Lo(a), Hi(a))), abs);
        const __m128 db = _mm_and_ps(_mm_sub_ps(sum, _mm_add_ps(Lo(b), Hi(b))), abs);
        const __m128 xy = _mm_unpacklo_ps(da, db);  // ax bx ay by
        const __m128 zw = _mm_unpackhi_ps(da, db);  // az bz aw bw
        const __m128 d = _mm_add_ps(_mm_add_ps(xy, _mm_movehl_ps(xy, xy)), zw);
        return _mm_cvtss_f32(d) < _mm_cvtss_f32(_mm_shuffle_ps(d, d, 1));
    }

    static int SlotOf(const btDbvtNode* n) { return n->parent->childs[1] == n ? 1 : 0; }

    // The leaf out of the tree (it is not the root); its parent node becomes the one the tree keeps for its next
    // node, the one kept before freed.
    static void TakeOut(btDbvt& tree, btDbvtNode* leaf) {
        btDbvtNode* parent = leaf->parent;
        btDbvtNode* up = parent->parent;
        btDbvtNode* sibling = parent->childs[parent->childs[1] == leaf ? 0 : 1];
        btAlignedFree(tree.m_free);
        tree.m_free = parent;
        if (up == nullptr) {
            tree.m_root = sibling;
            sibling->parent = nullptr;
            return;
        }
        up->childs[SlotOf(parent)] = sibling;
        sibling->parent = up;
        for (; up != nullptr; up = up->parent)
            if (!Merge(up->childs[0]->volume, up->childs[1]->volume, up->volume)) break;
    }

    // The leaf into the tree (which holds another leaf at least), under the node the tree keeps.
    static void PutIn(btDbvt& tree, btDbvtNode* leaf) {
        const __m128 sum = _mm_add_ps(Lo(leaf->volume), Hi(leaf->volume));
        btDbvtNode* at = tree.m_root;
        while (at->isinternal())
            at = at->childs[Nearer(sum, at->childs[0]->volume, at->childs[1]->volume) ? 0 : 1];
        btDbvtNode* prev = at->parent;
        btDbvtNode* node = tree.m_free;
        tree.m_free = nullptr;
        node->parent = prev;
        Merge(leaf->volume, at->volume, node->volume);
        if (prev != nullptr)
            prev->childs[SlotOf(at)] = node;
        else
            tree.m_root = node;
        node->childs[0] = at;
        at->parent = node;
        node->childs[1] = leaf;
        leaf->parent = node;
        for (; prev != nullptr; node = prev, prev = node->parent) {
            if (Holds(prev->volume, node->volume)) break;
            Merge(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
        }
    }
};

}  // namespace sortie::engine::detail
