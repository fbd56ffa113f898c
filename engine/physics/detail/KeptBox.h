#pragma once

// Private to engine/physics: whether a kinematic body's broadphase box still stands as it was last kept. Never
// include from outside this folder.

namespace sortie::engine::detail {

struct BodyRec;

// Whether the body's own object is where its box was last kept, with the same shapes, and was given no box since
// (see KeptBox): keeping its box again would measure the same box and find it held.
bool BoxStillKept(const BodyRec& b);
// Notes the box just kept for the body's own object as measured from what it is now.
void NoteBoxKept(BodyRec& b);

}  // namespace sortie::engine::detail
