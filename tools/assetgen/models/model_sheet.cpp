/*
 * Shows moments of each model's animations on a grid at one common scale, so that sizes can be
 * compared. render first gathers the cells as plain rows, because the image height depends on how
 * often they wrap, and then draws each cell from the ground up to its caption. renderCloseups
 * shares drawPose with it but fits the scale to each model. Both read the designs through a
 * reference and change nothing in them.
 */
#include "models/model_sheet.h"

#include <algorithm>
#include <cstdio>

#include "kit/text_renderer.h"

namespace gen {

namespace {

const int kCellW = 170;
const int kCellH = 190;
const int kColumns = 13;
const float kPixelsPerUnit = 10.0f;
const float kYaw = 0.55f;
const float kPitch = 0.28f;

// Start, end and fraction are passed to poseInRange as they are. The model pointer leads into the
// vector the sheet refers to, so a cell is valid only while that vector stays unchanged.
struct Cell {
    const ModelDesign* model;  // null: the size reference
    std::string label;
    int start, end;
    float fraction;
};

void label(RgbImage& img, const TextRenderer& text, const std::string& s, int x, int y, int size, const V3& c) {
    // Without the font the picture is still drawn, only without captions.
    if (!text.ok()) return;
    Mask m = text.render(s, size);
    for (int j = 0; j < m.height; ++j)
        for (int i = 0; i < m.width; ++i)
            img.blend(x + i, y + j, c.x * 255, c.y * 255, c.z * 255, m.get(i, j) / 255.0f);
}

}  // namespace

// Keeps a reference, not a copy: the caller's vector must outlive the sheet.
ModelSheet::ModelSheet(const std::vector<ModelDesign>& models) : models_(models) {}

void ModelSheet::drawPose(PreviewRenderer& r, const ModelDesign& d, const Rig::Pose& pose) {
    std::vector<Transform> skin = d.rig.skin(pose);
    const V3 origin(0, d.radius, 0);
    const V3 s = d.renderScale;
    auto world = [&](const V3& p) {
        return origin + V3(s.x * (p.x + d.renderOffset.x), s.y * (p.y + d.renderOffset.y),
                           s.z * (p.z + d.renderOffset.z));
    };
    const auto& verts = d.mesh.vertices();
    const auto& groups = d.mesh.groups();
    for (const auto& t : d.mesh.triangles()) {
        PreviewRenderer::Vertex v[3];
        for (int k = 0; k < 3; ++k) {
            const auto& c = t.c[k];
            const auto& mv = verts[c.vertex];
            V3 p = mv.position, n = c.normal;
            // A vertex with a negative joint stays in its bind position. Normals go through
            // vector() instead of point(), as a direction must not pick up the joint's shift.
            if (mv.joint >= 0) {
                p = skin[mv.joint].point(p);
                n = skin[mv.joint].vector(n);
            }
            // Positions are multiplied by the scale but normals divided by it: under an uneven
            // scale this keeps them perpendicular to the surface, and unit() restores their
            // length. No part of renderScale may be zero.
            v[k] = {world(p), V3(n.x / s.x, n.y / s.y, n.z / s.z).unit(), c.u, c.v};
        }
        PreviewRenderer::Material m;
        m.texture = &d.skin;
        int mat = groups[t.group].material;
        // An index outside the list, such as -1, leaves the renderer's default emissive colour in
        // place.
        if (mat >= 0 && mat < static_cast<int>(d.materials.size())) {
            const auto& e = d.materials[mat].emissive;
            m.emissive = V3(e[0], e[1], e[2]);
        }
        r.triangle(v[0], v[1], v[2], m);
    }
}

RgbImage ModelSheet::render() const {
    // Rows: each model's ranges at three moments, wrapped at kColumns - 1.
    std::vector<std::vector<Cell>> rows;
    for (const auto& d : models_) {
        std::vector<Cell> row{{nullptr, "size", 0, 0, 0}};
        for (const auto& clip : d.clips) {
            for (int m = 0; m < 3; ++m) {
                // A looping clip ends on the pose it starts with, so it is shown at 0, 1/3 and
                // 2/3; any other clip at 0, 1/2 and 1, to include its last pose.
                float f = clip.loops ? m / 3.0f : m / 2.0f;
                char buf[64];
                std::snprintf(buf, sizeof buf, "%s %d-%d @%.0f%%", clip.name.c_str(), clip.start, clip.end, f * 100);
                // Tested before the push, so a model that just fills the row (four clips give 12
                // cells, plus the size cell makes 13) leaves no extra row behind. A wrapped row
                // begins with a size cell of its own.
                if (static_cast<int>(row.size()) == kColumns) {
                    rows.push_back(row);
                    row = {{nullptr, "size", 0, 0, 0}};
                }
                row.push_back({&d, buf, clip.start, clip.end, f});
            }
        }
        rows.push_back(row);
        // The size cell knows the model of its row.
        for (auto& c : rows.back()) (void)c;
    }
    const int header = 34;
    RgbImage img(kCellW * kColumns, header + kCellH * static_cast<int>(rows.size()), 30, 30, 36);
    TextRenderer text("DejaVuSans.ttf");
    label(img, text, "Vorthanix models at game scale (10 px per world unit); circles: wizard radius 3.5 and each kind's radius",
          8, 6, 16, V3(0.9f, 0.9f, 0.9f));
    PreviewRenderer r(img);
    int modelOfRow = 0;
    const ModelDesign* previous = nullptr;
    for (std::size_t ri = 0; ri < rows.size(); ++ri) {
        const ModelDesign* rowModel = nullptr;
        // The size cell has no model, so the row's model is taken from its pose cells. A design
        // without clips leaves it null and gets no radius circle.
        for (const auto& c : rows[ri])
            if (c.model) rowModel = c.model;
        if (rowModel != previous) ++modelOfRow;
        previous = rowModel;
        for (std::size_t ci = 0; ci < rows[ri].size(); ++ci) {
            const Cell& c = rows[ri][ci];
            int x0 = static_cast<int>(ci) * kCellW, y0 = header + static_cast<int>(ri) * kCellH;
            float cx = x0 + kCellW * 0.5f, cy = y0 + kCellH - 34.0f;
            r.setView(x0 + 1, y0 + 1, x0 + kCellW - 1, y0 + kCellH - 1, cx, cy, kPixelsPerUnit, kYaw, kPitch);
            r.clear(V3(0.55f, 0.62f, 0.72f), V3(0.33f, 0.36f, 0.32f));
            r.ground(8, 2, V3(0.42f, 0.46f, 0.4f));
            if (!c.model) {
                // The centre is as high as the radius, so the circle rests on the ground at y = 0.
                r.circle(V3(0, 3.5f, 0), 3.5f, V3(1, 1, 0.3f));
                if (rowModel) r.circle(V3(0, rowModel->radius, 0), rowModel->radius, V3(1, 0.5f, 0.3f));
                label(img, text, "wizard r 3.5", x0 + 6, y0 + 4, 12, V3(1, 1, 0.4f));
                if (rowModel) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%s r %.1f", rowModel->name.c_str(), rowModel->radius);
                    label(img, text, buf, x0 + 6, y0 + 20, 12, V3(1, 0.6f, 0.4f));
                }
                continue;
            }
            r.circle(V3(0, c.model->radius, 0), c.model->radius, V3(0.75f, 0.5f, 0.4f));
            drawPose(r, *c.model, c.model->rig.poseInRange(c.start, c.end, c.fraction));
            label(img, text, c.label, x0 + 5, y0 + 3, 11, V3(1, 1, 1));
        }
    }
    return img;
}

RgbImage ModelSheet::renderCloseups() const {
    const int cell = 300;
    // For each model: front, three-quarter, side, back at rest, then the
    // middle of walk and attack and the end of the first death.
    const int columns = 7;
    RgbImage img(cell * columns, cell * static_cast<int>(models_.size()), 30, 30, 36);
    TextRenderer text("DejaVuSans.ttf");
    PreviewRenderer r(img);
    for (std::size_t mi = 0; mi < models_.size(); ++mi) {
        const ModelDesign& d = models_[mi];
        float top = -1e30f;
        std::vector<Transform> restSkin = d.rig.skin(d.rig.key(0));
        for (const auto& v : d.mesh.vertices()) top = std::max(top, restSkin[v.joint].point(v.position).y);
        float height = (top + d.renderOffset.y) * d.renderScale.y + d.radius;
        // At most 210 / 7 = 30 pixels per unit; a model 10.5 high gets 20 and so takes 210 of the
        // cell's 300 pixels.
        float ppu = cell * 0.7f / std::max(height, 7.0f);
        for (int c = 0; c < columns; ++c) {
            int x0 = c * cell, y0 = static_cast<int>(mi) * cell;
            float yaw = c < 4 ? c * 1.5708f * (c == 1 ? 0.5f : 1.0f) : 0.7f;
            if (c == 2) yaw = 1.5708f;
            if (c == 3) yaw = 3.1416f;
            r.setView(x0 + 1, y0 + 1, x0 + cell - 1, y0 + cell - 1, x0 + cell * 0.5f, y0 + cell - 40.0f, ppu, yaw, 0.2f);
            r.clear(V3(0.55f, 0.62f, 0.72f), V3(0.33f, 0.36f, 0.32f));
            r.ground(d.radius * 2, d.radius / 2, V3(0.42f, 0.46f, 0.4f));
            Rig::Pose pose = d.rig.key(0);
            std::string name = "rest";
            if (c >= 4 && d.clips.size() >= 4) {
                // Column 4 takes the second clip, column 5 the third and column 6 the fourth at
                // its very end. A design with fewer than four clips shows the rest pose here.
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
