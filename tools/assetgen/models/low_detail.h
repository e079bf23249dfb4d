// SPDX-License-Identifier: GPL-3.0-or-later
// A model of lower detail for drawing far away: the same skeleton, keys,
// materials and skin as the full model, with its surfaces thinned out by
// collapsing short, flat edges.
//
// An edge collapses by moving one end onto the other, so every remaining
// vertex sits where the full model has one and keeps its joint. Only
// between two vertices whose corners each share one skin coordinate and
// one group (so skin seams and material borders stay put), of the same
// joint (so no part is dragged by another's bone), and never so that a
// face turns over, an open rim moves inwards or a closed piece pinches
// into a non-manifold shape; the vertices at the ends of the box of each
// connected piece of 24 triangles or more never move (a head keeps its
// size round the teeth inside it, the model its feet). The cheapest collapse (quadric error, in the
// bind pose) goes first until the triangles are down to the share asked
// for, or no collapse is allowed.
#pragma once

#include "models/ms3d_file.h"

namespace gen {

// `keep`: the share of the full model's triangles to aim for (0..1).
// Deterministic: the same file gives the same result on every run.
Ms3dFile lowDetail(const Ms3dFile& full, float keep);

}  // namespace gen
