// SPDX-License-Identifier: GPL-3.0-or-later
// The flat, half-transparent layer of lava or water that fire and water lay
// over their whole world at one height: its image, uploaded repeating, and
// its drawing. The image repeats every 30 world units across a square from
// (0, 0) to (size, size).
//
// GL fogs per corner: one square whose corners all lie beyond the fog's end
// would come out as pure fog colour everywhere, so the layer is drawn in
// tiles of one image repeat each. Tiles farther from the eye than twice
// the view distance are left out: fog has already turned them, and the
// ground below them, into the sky's colour. So are the tiles wholly outside
// the view, which clipping would throw away.
#pragma once

class Texture;

class FlatLayer {
public:
    static constexpr float TILE = 30.0f;  // world units per image repeat

    // A new texture with the picture at path (a 24-bit TGA), uploaded with
    // linear filters and repeating. A file that cannot be read leaves a
    // texture without an image; the layer then draws untextured. Needs a
    // current GL context.
    static Texture* load(const char* path);
    // Blended, textured, colour (1, 1, 1, 0.5), at height over the square
    // of side size, around the eye (eyeX, eyeZ). Uses the fog the caller
    // set; leaves blending and texturing off.
    static void draw(const Texture& texture, float size, float height, float eyeX, float eyeZ, float viewDistance);
    // Deletes the texture and its record; null afterwards.
    static void release(Texture*& texture);
};
