// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/preview_renderer.h"

#include <algorithm>
#include <cmath>

namespace gen {

// Draws lines, circles and depth-tested triangles into a caller's image, one rectangular cell at a
// time. setView has to come first, because it sets the pixel bounds and projection the drawing
// calls use; until then the cell is empty and nothing is drawn. clear then paints the cell and
// resets its depths, and triangle keeps the nearest surface at each pixel. Lines and circles
// neither read nor write depth, so they cover what is already there and later triangles cover
// them. The image is held by reference and the depth buffer is sized here, so the image must
// outlive the renderer and keep its dimensions.
PreviewRenderer::PreviewRenderer(RgbImage& target)
    : image_(target), depth_(static_cast<std::size_t>(target.width) * target.height, 1e30f) {}

void PreviewRenderer::setView(int x0, int y0, int x1, int y1, float cx, float cy, float pixelsPerUnit, float yaw,
                              float pitch) {
    // The cell is cut to the image, which keeps the pixel and depth indices computed from these
    // bounds inside both buffers. The origin (cx, cy) is not cut and may lie outside the cell.
    x0_ = std::max(0, x0);
    y0_ = std::max(0, y0);
    x1_ = std::min(image_.width, x1);
    y1_ = std::min(image_.height, y1);
    cx_ = cx;
    cy_ = cy;
    scale_ = pixelsPerUnit;
    cyaw_ = std::cos(yaw);
    syaw_ = std::sin(yaw);
    cpitch_ = std::cos(pitch);
    spitch_ = std::sin(pitch);
}

void PreviewRenderer::clear(const V3& top, const V3& bottom) {
    for (int y = y0_; y < y1_; ++y) {
        // Runs from 0 on the top row to 1 on the bottom one; the max avoids dividing by zero in a
        // cell one row high.
        float t = static_cast<float>(y - y0_) / std::max(1, y1_ - y0_ - 1);
        V3 c = lerp(top, bottom, t);
        for (int x = x0_; x < x1_; ++x) {
            plot(x, y, c);
            depth_[static_cast<std::size_t>(y) * image_.width + x] = 1e30f;
        }
    }
}

V3 PreviewRenderer::project(const V3& p) const {
    // Turn about y (the viewer walks round the model), then tilt about x.
    float x = cyaw_ * p.x + syaw_ * p.z;
    float z = -syaw_ * p.x + cyaw_ * p.z;
    float y = cpitch_ * p.y - spitch_ * z;
    float d = spitch_ * p.y + cpitch_ * z;  // larger is nearer the viewer
    // Depth is negated so that smaller means nearer, which lets 1e30 stand for an empty pixel.
    return {cx_ + x * scale_, cy_ - y * scale_, -d};
}

void PreviewRenderer::plot(int x, int y, const V3& c) {
    if (x < x0_ || y < y0_ || x >= x1_ || y >= y1_) return;
    auto clamp8 = [](float f) { return static_cast<std::uint8_t>(std::clamp(f * 255.0f + 0.5f, 0.0f, 255.0f)); };
    image_.set(x, y, clamp8(c.x), clamp8(c.y), clamp8(c.z));
}

void PreviewRenderer::triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Material& m) {
    V3 p[3] = {project(a.position), project(b.position), project(c.position)};
    // Counter-clockwise on screen (y down) means clockwise here: cull back faces.
    float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    // World points (0,0), (1,0), (0,1) seen from the front land on screen as (0,0), (1,0), (0,-1)
    // and give -1, so they are drawn. Zero is rejected too, which keeps the division below finite
    // for edge-on triangles.
    if (area >= 0) return;
    // Unlit, as the game draws its models: the skin's colour as it is.
    int minX = std::max(x0_, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    int maxX = std::min(x1_ - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    int minY = std::max(y0_, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    int maxY = std::min(y1_ - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    const float inv = 1.0f / area;
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Each weight is the signed area opposite its corner over the whole area. Both are
            // negative inside the triangle, so the weights come out positive there.
            float w0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) * inv;
            float w1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) * inv;
            float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
            float& dz = depth_[static_cast<std::size_t>(y) * image_.width + x];
            // On equal depth the earlier triangle wins, for instance along an edge two triangles
            // share.
            if (z >= dz) continue;
            dz = z;
            V3 col = m.diffuse;
            if (m.texture && m.texture->width > 0) {
                float u = w0 * a.u + w1 * b.u + w2 * c.u;
                float v = w0 * a.v + w1 * b.v + w2 * c.v;
                // Bilinear, clamped.
                float fx = std::clamp(u, 0.0f, 1.0f) * m.texture->width - 0.5f;
                float fy = std::clamp(v, 0.0f, 1.0f) * m.texture->height - 0.5f;
                // Texel centres sit at half steps: with width 4, u = 0.5 gives fx = 1.5, an equal
                // mix of texels 1 and 2. At u = 0, ix is -1 and the clamp below repeats texel 0.
                int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
                float tx = fx - ix, ty = fy - iy;
                V3 acc;
                for (int k = 0; k < 4; ++k) {
                    int sx = std::clamp(ix + (k & 1), 0, m.texture->width - 1);
                    int sy = std::clamp(iy + (k >> 1), 0, m.texture->height - 1);
                    const std::uint8_t* t = m.texture->at(sx, sy);
                    float w = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
                    acc += V3(t[0], t[1], t[2]) * (w / 255.0f);
                }
                col = V3(col.x * acc.x, col.y * acc.y, col.z * acc.z);
            }
            plot(x, y, col);
        }
    }
}

void PreviewRenderer::line(const V3& a, const V3& b, const V3& colour) {
    V3 p = project(a), q = project(b);
    // One step per pixel of the longer axis; the extra one keeps the divisor above zero when both
    // ends coincide.
    int steps = static_cast<int>(std::max(std::fabs(q.x - p.x), std::fabs(q.y - p.y))) + 1;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        plot(static_cast<int>(p.x + (q.x - p.x) * t), static_cast<int>(p.y + (q.y - p.y) * t), colour);
    }
}

void PreviewRenderer::ground(float halfSize, float step, const V3& colour) {
    // The small margin keeps the last line when the sum of steps drifts slightly past halfSize.
    // The step must be above 0 or the loop does not end.
    for (float s = -halfSize; s <= halfSize + 1e-3f; s += step) {
        line(V3(s, 0, -halfSize), V3(s, 0, halfSize), colour);
        line(V3(-halfSize, 0, s), V3(halfSize, 0, s), colour);
    }
}

void PreviewRenderer::circle(const V3& centre, float radius, const V3& colour) {
    V3 c = project(centre);
    // Seven points per pixel of radius exceed the circumference of about 6.28, so neighbouring
    // points lie less than a pixel apart.
    int steps = std::max(24, static_cast<int>(radius * scale_ * 7));
    for (int i = 0; i < steps; ++i) {
        float a = 6.2831853f * i / steps;
        plot(static_cast<int>(c.x + std::cos(a) * radius * scale_),
             static_cast<int>(c.y + std::sin(a) * radius * scale_), colour);
    }
}

}  // namespace gen
