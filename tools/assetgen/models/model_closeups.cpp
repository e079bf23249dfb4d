// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/model_closeups.h"

#include <algorithm>
#include <cstdio>

#include "kit/text_renderer.h"

namespace gen {

namespace {

// Draws a sheet with one row per model and eleven cells across. For each row, render derives a
// scale from the rest pose; for each cell it sets the view, picks a pose from the rig, passes it
// to drawPose and writes the caption last, over the picture. drawPose moves every vertex by its
// joint and then applies the design's placement.
void label(RgbImage& img, const TextRenderer& text, const std::string& s, int x, int y, int size, const V3& c) {
    // Without a usable font the sheet is still drawn, only without captions.
    if (!text.ok()) return;
    Mask m = text.render(s, size);
    for (int j = 0; j < m.height; ++j)
        for (int i = 0; i < m.width; ++i)
            img.blend(x + i, y + j, c.x * 255, c.y * 255, c.z * 255, m.get(i, j) / 255.0f);
}

}  // namespace

// Keeps a reference, not a copy, so the vector passed in must outlive this object.
ModelCloseups::ModelCloseups(const std::vector<ModelDesign>& models) : models_(models) {}

void ModelCloseups::drawPose(PreviewRenderer& r, const ModelDesign& d, const Rig::Pose& pose) {
    std::vector<Transform> skin = d.rig.skin(pose);
    const V3 origin(0, d.originHeight(), 0);
    const V3 s = d.renderScale;
    // The offset is added before scaling, so it counts in model units; the origin height is added
    // afterwards, in world units.
    auto world = [&](const V3& p) {
        return origin +
               V3(s.x * (p.x + d.renderOffset.x), s.y * (p.y + d.renderOffset.y), s.z * (p.z + d.renderOffset.z));
    };
    const auto& verts = d.mesh.vertices();
    for (const auto& t : d.mesh.triangles()) {
        PreviewRenderer::Vertex v[3];
        for (int k = 0; k < 3; ++k) {
            const auto& c = t.c[k];
            const auto& mv = verts[c.vertex];
            // A negative joint means unbound: the vertex stays where the mesh has it.
            V3 p = mv.joint >= 0 ? skin[mv.joint].point(mv.position) : mv.position;
            v[k] = {world(p), c.u, c.v};
        }
        PreviewRenderer::Material m;
        m.texture = &d.skin;
        r.triangle(v[0], v[1], v[2], m);
    }
}

RgbImage ModelCloseups::render() const {
    const int cell = 300;
    // For each model: front, three-quarter, side, back at rest, then the
    // middle of walk and attack and the end of the first death.
    // Then the attack's keys after its start, from the side, and last its
    // striking key from the front quarter, a little farther off, where the
    // strike burst shows.
    const int columns = 11;
    RgbImage img(cell * columns, cell * static_cast<int>(models_.size()), 30, 30, 36);
    TextRenderer text("DejaVuSans.ttf");
    PreviewRenderer r(img);
    for (std::size_t mi = 0; mi < models_.size(); ++mi) {
        const ModelDesign& d = models_[mi];
        float top = -1e30f;
        std::vector<Transform> restSkin = d.rig.skin(d.rig.key(0));
        for (const auto& v : d.mesh.vertices()) top = std::max(top, restSkin[v.joint].point(v.position).y);
        float height = (top + d.renderOffset.y) * d.renderScale.y + d.originHeight();
        // Heights below 7 count as 7, so small models stay small in their cells: a height of 14
        // gives 15 pixels per unit, 7 or less gives 30.
        float ppu = cell * 0.7f / std::max(height, 7.0f);
        for (int c = 0; c < columns; ++c) {
            int x0 = c * cell, y0 = static_cast<int>(mi) * cell;
            // Only columns 0 and 1 keep the value of the product (0 and 0.785); the next two lines
            // replace it for the side and back views.
            float yaw = c < 4 ? c * 1.5708f * (c == 1 ? 0.5f : 1.0f) : 0.7f;
            if (c == 2 || (c >= 7 && c < 10)) yaw = 1.5708f;
            if (c == 3) yaw = 3.1416f;
            const float zoom = c == 10 ? 0.7f : 1.0f;
            r.setView(x0 + 1, y0 + 1, x0 + cell - 1, y0 + cell - 1, x0 + cell * 0.5f, y0 + cell - 40.0f, ppu * zoom,
                      yaw, 0.2f);
            r.clear(V3(0.55f, 0.62f, 0.72f), V3(0.33f, 0.36f, 0.32f));
            r.ground(d.radius * 2, d.radius / 2, V3(0.42f, 0.46f, 0.4f));
            // Stays in use, captioned "rest", wherever the model has too few clips for the column.
            Rig::Pose pose = d.rig.key(0);
            std::string name = "rest";
            if (c >= 7 && d.clips.size() >= 3) {
                // Columns 7 to 9 show start + 1 to start + 3, column 10 start + 2: for the
                // phoenix, whose attack starts at 5, keys 6, 7, 8 and then 7.
                const int k = d.clips[2].start + (c == 10 ? 2 : c - 6);
                pose = d.rig.key(k);
                name = (c == 10 ? "strike, key " : "attack key ") + std::to_string(k);
            } else if (c >= 4 && d.clips.size() >= 4) {
                const auto& clip = d.clips[c == 4 ? 1 : c == 5 ? 2 : 3];
                float f = c == 6 ? 1.0f : 0.4f;
                pose = d.rig.poseInRange(clip.start, clip.end, f);
                name = clip.name;
            }
            drawPose(r, d, pose);
            label(img, text, d.name + " " + name, x0 + 6, y0 + 4, 13, V3(1, 1, 1));
        }
    }
    return img;
}

}  // namespace gen
