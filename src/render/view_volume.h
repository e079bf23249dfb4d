// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the world the renderer's current projection and model-view matrices
// show. Drawing code asks it which pieces clipping would throw away whole,
// so that those are never sent: the pieces that remain, and so every pixel,
// are the same as before.
#pragma once

class ViewVolume {
public:
    // Planes a point can lie beyond, one bit each.
    enum : unsigned {
        BEYOND_LEFT = 1,
        BEYOND_RIGHT = 2,
        BEYOND_BOTTOM = 4,
        BEYOND_TOP = 8,
        BEYOND_NEAR = 16,
        BEYOND_FAR = 32
    };

    // The volume of the renderer's matrices current now.
    static ViewVolume fromCurrentMatrices();
    // The volume of a projection and a model-view matrix, column-major as
    // GL keeps them.
    ViewVolume(const float projection[16], const float modelView[16]);

    // The planes the world point lies beyond. A point a hair's breadth
    // beyond a plane (within rounding of GL's own transform) counts as
    // inside it, so nothing GL would draw is ever reported outside.
    unsigned outcode(float x, float y, float z) const;
    // True when a convex piece with corners of these codes lies wholly
    // beyond one plane: clipping leaves nothing of it.
    static bool outside(unsigned a, unsigned b, unsigned c) { return (a & b & c) != 0; }
    static bool outside(unsigned a, unsigned b, unsigned c, unsigned d) { return (a & b & c & d) != 0; }

private:
    float clip_[16];  // projection x model-view, column-major
};
