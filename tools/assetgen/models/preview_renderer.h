// SPDX-License-Identifier: GPL-3.0-or-later
// A small software rasteriser for close-ups of the generated meshes:
// textured, depth-tested, back-face culled triangles under an orthographic
// view, unlit like the game's model drawing.
#pragma once

#include <vector>

#include "kit/image_writer.h"
#include "models/vec3.h"

namespace gen {

class PreviewRenderer {
public:
    struct Vertex {
        V3 position;  // world space
        float u, v;
    };
    struct Material {
        const RgbImage* texture = nullptr;
        V3 diffuse{1, 1, 1};
    };

    explicit PreviewRenderer(RgbImage& target);

    // The view of one cell: the world origin lands at pixel (cx, cy); the
    // view turns by `yaw` about y and then looks down by `pitch` (radians).
    void setView(int x0, int y0, int x1, int y1, float cx, float cy, float pixelsPerUnit, float yaw, float pitch);
    // Fills the cell and clears its depth.
    void clear(const V3& top, const V3& bottom);

    void triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Material& m);
    // A flat grid on y = 0 and a circle in the view plane, drawn without depth.
    void ground(float halfSize, float step, const V3& colour);
    void circle(const V3& centre, float radius, const V3& colour);
    void line(const V3& a, const V3& b, const V3& colour);

private:
    V3 project(const V3& p) const;  // screen x, y and depth
    void plot(int x, int y, const V3& c);

    RgbImage& image_;
    std::vector<float> depth_;
    int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
    float cx_ = 0, cy_ = 0, scale_ = 1, cyaw_ = 1, syaw_ = 0, cpitch_ = 1, spitch_ = 0;
};

}  // namespace gen
