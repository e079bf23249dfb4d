// SPDX-License-Identifier: GPL-3.0-or-later
// Small drawing helpers shared by the Menu's screens: state switches and
// axis-aligned quads in the current model-view frame, through the renderer.
// Each leaves the matrices as they were.
#pragma once

class Texture;

namespace menudraw {

// Blending on, with the front end's source-alpha blend function.
void enableBlending();
// Alpha test on, so fully transparent texels (black in a BMP) are left out.
void enableAlphaTest();
// Alpha test, blending and texturing off.
void disableDrawingStates();

// An untextured quad from (x0, y0) at the bottom left to (x1, y1) at the
// top right, at depth z, in the current colour.
void rectangle(float x0, float y0, float x1, float y1, float z);
// The texture drawn over that quad on unit 0 (which it leaves on): (0, 1)
// at the top left, (1, 0) at the bottom right. A null texture draws the
// quad untextured.
void picture(const Texture* texture, float x0, float y0, float x1, float y1, float z);

}  // namespace menudraw
