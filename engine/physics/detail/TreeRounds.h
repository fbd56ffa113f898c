#pragma once

// Private to engine/physics: the incremental rounds over a broadphase tree in SSE lanes. Never include from outside
// this folder.

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/LeafMove.h"

namespace sortie::engine::detail {

// Bullet's broadphase reshapes its tree of moving boxes a little at every pair search: each round walks down from
// the root, turning each node it passes whose parent lies after it in memory into that parent's place, and taking
// the child the tree's path counter names by one bit a level, and puts the leaf it ends at back from the root. A turn
// leaves the tree's shape and boxes as they were and changes only which node stands where. Run here with the leaf
// put back by LeafMove, to the same tree node for node and bit for bit as btDbvt's rounds, each node where
// Bullet's would stand.
class TreeRounds {
public:
    // What btDbvt::optimizeIncremental(rounds) does to tree (rounds of at least one).
    static void Run(btDbvt& tree, int rounds) {
        if (tree.m_root == nullptr) return;
        for (; rounds > 0; --rounds) {
            btDbvtNode* node = tree.m_root;
            unsigned bit = 0;
            while (node->isinternal()) {
                node = Turned(node, tree.m_root)->childs[(tree.m_opath >> bit) & 1];
                bit = (bit + 1) & 31;
            }
            LeafMove::PutBack(tree, node);
            ++tree.m_opath;
        }
    }

private:
    // When the parent p of the inner node n lies after it in memory, n takes p's place and p goes down as n's child
    // on n's side, holding n's children, the two swapping boxes; the node then standing where n stood is returned.
    static btDbvtNode* Turned(btDbvtNode* n, btDbvtNode*& root) {
        btDbvtNode* p = n->parent;
        if (!(p > n)) return n;
        const int side = p->childs[1] == n ? 1 : 0;
        btDbvtNode* sibling = p->childs[1 - side];
        btDbvtNode* up = p->parent;
        if (up != nullptr)
            up->childs[up->childs[1] == p ? 1 : 0] = n;
        else
            root = n;
        sibling->parent = n;
        p->parent = n;
        n->parent = up;
        p->childs[0] = n->childs[0];
        p->childs[1] = n->childs[1];
        n->childs[0]->parent = p;
        n->childs[1]->parent = p;
        n->childs[side] = p;
        n->childs[1 - side] = sibling;
        const btDbvtVolume box = p->volume;
        p->volume = n->volume;
        n->volume = box;
        return p;
    }
};

}  // namespace sortie::engine::detail
