// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/review/game_sheet.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "assets/model_object.h"
#include "kit/text_renderer.h"
#include "math/camera.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace gen {

namespace {

// Renders contact sheets of animated models through OpenGL and returns them as pictures. Both
// entry points follow one path: install a headless backend, load the models, draw each cell or
// frame into its own viewport and scissor box of one framebuffer, read that back, and tear the
// context down. Captions are added afterwards on the finished picture, without GL. The drawing and
// caption passes work out the same layout separately, one counting rows from the bottom and the
// other from the top, so a change to one needs the same change in the other.
const int kCellW = 170;
const int kCellH = 190;
const int kGround = 34;  // pixels from the bottom of a cell to the ground point
// One size cell and twelve poses, which is four clips of three poses each.
const int kColumns = 13;
const int kHeader = 34;
const float kPixelsPerUnit = 10.0f;
const float kYawDegrees = 31.5f;
const float kPitchDegrees = 16.0f;

// Holds whatever range the sheet sets: leaving it starts it again.
class SheetModel : public ModelObject {
public:
    // Left empty so that reaching the end of a range does not switch to another one.
    void onAnimationEnd() override {}
};

struct Cell {
    // Also the index into the loaded models, so a negative value must be handled before that
    // lookup.
    int model;  // -1: the size reference of the row's model
    int rowModel;
    std::string label;
    int start, end;
    // Share of the range's playing time, from 0 to 1.
    float fraction;
};

// Blends the text's coverage mask over the picture with its top left corner at (x, y); the colour
// parts run from 0 to 1. Without a usable font it draws nothing, and the sheet still succeeds
// without captions.
void label(RgbImage& img, const TextRenderer& text, const std::string& s, int x, int y, int size, float r, float g,
           float b) {
    if (!text.ok()) return;
    Mask m = text.render(s, size);
    for (int j = 0; j < m.height; ++j)
        for (int i = 0; i < m.width; ++i) img.blend(x + i, y + j, r * 255, g * 255, b * 255, m.get(i, j) / 255.0f);
}

void circle(float radius, float r, float g, float b, float centreHeight = -1) {
    // A sphere of `radius` round a point `centreHeight` above the ground (by
    // default standing on it), outlined in the view plane.
    const float p = kPitchDegrees * 3.14159265f / 180.0f;
    if (centreHeight < 0) centreHeight = radius;
    // The pitch applied by hand to the point (0, centreHeight, 0), which the yaw leaves in place.
    // At 16 degrees a height of 3.5 becomes y = 3.36 and z = 0.96. The outline can then be drawn
    // under an identity matrix and stay a true circle facing the viewer.
    const float cy = centreHeight * std::cos(p), cz = centreHeight * std::sin(p);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(r, g, b);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < 64; ++i) {
        float a = 6.2831853f * i / 64;
        glVertex3f(std::cos(a) * radius, cy + std::sin(a) * radius, cz);
    }
    glEnd();
    // Brings back the tilted view, which the model drawn next in the cell relies on.
    glPopMatrix();
}

// Makes the offscreen context of a sheet and loads every model through the
// game's loader from data/; false (with the reason) when either fails.
bool openSheet(platform::HeadlessBackend& backend, int width, int height, const std::vector<ModelDesign>& models,
               std::vector<std::unique_ptr<SheetModel>>& loaded, std::string& error) {
    if (!backend.makeOffscreenContext(width, height)) {
        error = "no offscreen GL context";
        return false;
    }
    for (const ModelDesign& m : models) {
        // Added in the order of the designs, so one index serves both lists. A failure leaves the
        // earlier models in the list for the caller to release.
        loaded.emplace_back(new SheetModel);
        const std::string path = "data/" + m.modelFile;
        if (!loaded.back()->loadModel(path.c_str())) {
            error = "the game does not load " + path;
            return false;
        }
    }
    return true;
}

// A square of ground `plane` units from the origin each way, with grid lines
// every `step` units out to `grid`, lifted `lift` above it.
void drawGround(float plane, int grid, int step, float lift, const float fill[3], const float line[3]) {
    glColor3f(fill[0], fill[1], fill[2]);
    glBegin(GL_QUADS);
    // The corners run counter-clockwise seen from above, so the square's front faces up.
    glVertex3f(-plane, 0, -plane);
    glVertex3f(-plane, 0, plane);
    glVertex3f(plane, 0, plane);
    glVertex3f(plane, 0, -plane);
    glEnd();
    glColor3f(line[0], line[1], line[2]);
    glBegin(GL_LINES);
    const float g = static_cast<float>(grid);
    // A grid of 8 with a step of 2 gives nine lines each way, from -8 to 8.
    for (int i = -grid; i <= grid; i += step) {
        glVertex3f(static_cast<float>(i), lift, -g);
        glVertex3f(static_cast<float>(i), lift, g);
        glVertex3f(-g, lift, static_cast<float>(i));
        glVertex3f(g, lift, static_cast<float>(i));
    }
    glEnd();
}

// Draws a model placed as the creatures' render does (heading 0), its origin
// at `x` on the ground line.
void drawPlaced(ModelObject& obj, const ModelDesign& d, float x) {
    // White, so the colour last used for the ground or an outline does not carry over to the
    // model.
    glColor4f(1, 1, 1, 1);
    glPushMatrix();
    // GL applies these to a vertex from the last to the first: offset, scale, turn, then lift. The
    // offset is therefore in unscaled model units, and 2 at a scale of 0.5 moves the model by 1.
    glTranslatef(x, d.originHeight(), 0);
    glRotatef(0, 0, 1, 0);
    glScalef(d.renderScale.x, d.renderScale.y, d.renderScale.z);
    glTranslatef(d.renderOffset.x, d.renderOffset.y, d.renderOffset.z);
    obj.drawModel();
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

// The current colour buffer as a picture, top row first.
RgbImage readFramebuffer(int width, int height) {
    glFinish();
    // Four bytes per pixel keep each row a multiple of four, which matches GL's default pack
    // alignment, so rows have no padding.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    RgbImage out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // GL returns the bottom row first, so picture row 0 comes from buffer row height - 1.
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
            out.set(x, y, p[0], p[1], p[2]);
        }
    return out;
}

}  // namespace

// Keeps a reference, not a copy: the vector must outlive the sheet.
GameSheet::GameSheet(const std::vector<ModelDesign>& models) : models_(models) {}

// Lays out the cells first, because the framebuffer's height depends on the number of rows, then
// draws them and adds the captions from the same list. A model without clips still gets a row with
// its size cell.
bool GameSheet::render(RgbImage& out, std::string& error) const {
    std::vector<std::vector<Cell>> rows;
    for (std::size_t mi = 0; mi < models_.size(); ++mi) {
        const int m = static_cast<int>(mi);
        std::vector<Cell> row{{-1, m, "size", 0, 0, 0}};
        for (const auto& clip : models_[mi].clips)
            for (int k = 0; k < 3; ++k) {
                // A looping clip is shown at 0, 33 and 67 percent, since its end leads back to its
                // start; one that does not loop is shown at 0, 50 and 100 percent.
                float f = clip.loops ? k / 3.0f : k / 2.0f;
                char buf[64];
                std::snprintf(buf, sizeof buf, "%s %d-%d @%.0f%%", clip.name.c_str(), clip.start, clip.end, f * 100);
                // A full row is stored before the next pose is added, and the new one opens with
                // its own size cell. A fifth clip thus starts a second row.
                if (static_cast<int>(row.size()) == kColumns) {
                    rows.push_back(row);
                    row = {{-1, m, "size", 0, 0, 0}};
                }
                row.push_back({m, m, buf, clip.start, clip.end, f});
            }
        rows.push_back(row);
    }
    const int width = kCellW * kColumns, height = kHeader + kCellH * static_cast<int>(rows.size());

    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    std::vector<std::unique_ptr<SheetModel>> loaded;
    bool ok = openSheet(backend, width, height, models_, loaded, error);
    if (ok) {
        glClearColor(30 / 255.0f, 30 / 255.0f, 36 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // glClear ignores the viewport but obeys the scissor box, so this confines each cell's
        // clear to that cell. The full clear above comes first and leaves its dark colour in the
        // header, the gaps and unused cells.
        glEnable(GL_SCISSOR_TEST);
        for (std::size_t ri = 0; ri < rows.size(); ++ri)
            for (std::size_t ci = 0; ci < rows[ri].size(); ++ci) {
                const Cell& c = rows[ri][ci];
                const ModelDesign& d = models_[c.rowModel];
                const int x0 = static_cast<int>(ci) * kCellW + 1;
                // With one row the height is 224 and row 0 starts at 224 - 224 + 1 = 1. The extra
                // pixel here and the two taken off the size leave a thin border round the cell.
                const int y0 = height - (kHeader + static_cast<int>(ri + 1) * kCellH) + 1;  // GL rows from the bottom
                const int w = kCellW - 2, h = kCellH - 2;
                glViewport(x0, y0, w, h);
                glScissor(x0, y0, w, h);
                glClearColor(0.5f, 0.57f, 0.66f, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                glMatrixMode(GL_PROJECTION);
                glLoadIdentity();
                const float u = 1.0f / kPixelsPerUnit;
                // Puts the world origin 33 pixels above the viewport's bottom, with 15.5 units
                // visible above it and 3.3 below. The near plane is negative because the model
                // stands around the eye point.
                glOrtho(-w * 0.5f * u, w * 0.5f * u, -(kGround - 1) * u, (h - kGround + 1) * u, -200, 200);
                glMatrixMode(GL_MODELVIEW);
                glLoadIdentity();
                glRotatef(kPitchDegrees, 1, 0, 0);
                glRotatef(kYawDegrees, 0, 1, 0);
                // Ground grid, then the collision spheres' outlines.
                glDisable(GL_TEXTURE_2D);
                // With the test off, depth is not written either, so the ground and outlines
                // cannot hide any part of the model drawn after them.
                glDisable(GL_DEPTH_TEST);
                const float fill[3] = {0.36f, 0.4f, 0.34f}, line[3] = {0.45f, 0.5f, 0.42f};
                drawGround(30, 8, 2, 0, fill, line);
                if (c.model < 0) {
                    circle(3.5f, 1, 1, 0.3f);
                    circle(d.radius, 1, 0.5f, 0.3f, d.originHeight());
                    continue;
                }
                circle(d.radius, 0.75f, 0.5f, 0.4f, d.originHeight());
                // Pose by the game's clock: start the range, advance into it.
                SheetModel& obj = *loaded[c.model];
                obj.rangeStart = c.start;
                obj.rangeEnd = c.end;
                obj.currentKeyframe = c.start;
                obj.keyframeTime = 0;
                float total = 0;
                // Sums the time from the first keyframe up to the last one, whose own duration is
                // not counted.
                for (int k = c.start; k < c.end; ++k) total += obj.keyframeDurations[k];
                // The fraction is of time, not of keyframes: durations 0.2 and 0.3 at 50 percent
                // give 0.25. A full fraction stops just short of the total, so the pose is the end
                // of the range without finishing it.
                obj.advanceAnimation(c.fraction >= 1 ? total - 1e-4f : c.fraction * total);
                glEnable(GL_DEPTH_TEST);
                drawPlaced(obj, d, 0);
            }
        glDisable(GL_SCISSOR_TEST);
        out = readFramebuffer(width, height);
    }
    // The teardown runs on failure too. Models go first, while the context still exists for
    // whatever they release, and the backend pointer is cleared before the local backend goes out
    // of scope.
    loaded.clear();
    backend.releaseOffscreenContext();
    platform::shutdown();
    platform::setBackend(nullptr);
    if (!ok) return false;

    TextRenderer text("DejaVuSans.ttf");
    label(out, text,
          "Vorthanix models as the game loads and draws them (10 px per world unit); circles: wizard radius 3.5, "
          "each kind's radius",
          8, 6, 16, 0.9f, 0.9f, 0.9f);
    for (std::size_t ri = 0; ri < rows.size(); ++ri)
        for (std::size_t ci = 0; ci < rows[ri].size(); ++ci) {
            const Cell& c = rows[ri][ci];
            // Counted from the top here, as the picture was flipped when it was read back.
            const int x0 = static_cast<int>(ci) * kCellW, y0 = kHeader + static_cast<int>(ri) * kCellH;
            if (c.model >= 0) {
                label(out, text, c.label, x0 + 5, y0 + 3, 11, 1, 1, 1);
                continue;
            }
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s r %.1f", models_[c.rowModel].name.c_str(), models_[c.rowModel].radius);
            label(out, text, "wizard r 3.5", x0 + 6, y0 + 4, 12, 1, 1, 0.4f);
            label(out, text, buf, x0 + 6, y0 + 20, 12, 1, 0.6f, 0.4f);
        }
    return true;
}

// Draws the whole line-up again in each frame and moves just the camera, so neighbours can show in
// the close views. It needs at least one model, and each model at least one clip.
bool GameSheet::renderGameView(RgbImage& out, std::string& error) const {
    // Six frames in two rows: the whole row at 35 units, then each kind at
    // 15 units from it.
    const int frameW = 640, frameH = 480, width = 3 * frameW, height = 2 * frameH;
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    std::vector<std::unique_ptr<SheetModel>> loaded;
    bool ok = openSheet(backend, width, height, models_, loaded, error);
    const int frames = 1 + static_cast<int>(models_.size());
    if (ok) {
        // Side by side: the wizard in the middle, monsters spaced by their size.
        std::vector<float> xs;
        float x = 0;
        for (std::size_t mi = 0; mi < models_.size(); ++mi) {
            // Leaves 3 units between neighbouring collision spheres: radii 2 and 4 put the centres
            // 9 apart.
            if (mi > 0) x += models_[mi - 1].radius + models_[mi].radius + 3;
            xs.push_back(x);
        }
        glEnable(GL_SCISSOR_TEST);
        for (int f = 0; f < std::min(frames, 6); ++f) {
            const float distance = f == 0 ? 35.0f : 15.0f;
            // Fills three columns from the top left: frame 4 lands at x = 640, y = 0, the middle
            // of the lower row.
            const int fx = (f % 3) * frameW, fy = height - (f / 3 + 1) * frameH;
            glViewport(fx, fy, frameW, frameH);
            glScissor(fx, fy, frameW, frameH);
            glClearColor(0.62f, 0.68f, 0.74f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glMatrixMode(GL_PROJECTION);
            Camera::loadProjection();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            const float pitch = 30.0f * 3.14159265f / 180.0f;
            // Frame 0 aims midway between the first and last model; frame f after it aims at model
            // f - 1.
            const float tx = f == 0 ? (xs.front() + xs.back()) * 0.5f : xs[f - 1], ty = 3.5f;
            // Sine and cosine split the distance into height and setback: 35 units put the eye
            // 17.5 above the target and 30.3 in front of it.
            gluLookAt(tx, ty + distance * std::sin(pitch), distance * std::cos(pitch), tx, ty, 0, 0, 1, 0);
            glEnable(GL_DEPTH_TEST);
            glDisable(GL_TEXTURE_2D);
            const float fill[3] = {0.42f, 0.45f, 0.36f}, line[3] = {0.48f, 0.52f, 0.42f};
            // The depth test is on here, unlike in the sheet, so the lines are lifted slightly to
            // keep them from flickering into the plane.
            drawGround(200, 100, 5, 0.02f, fill, line);
            for (std::size_t mi = 0; mi < models_.size(); ++mi) {
                const ModelDesign& d = models_[mi];
                SheetModel& obj = *loaded[mi];
                // Takes the second clip by position, or the first when there is no other.
                const ModelDesign::Clip& walk = d.clips.size() > 1 ? d.clips[1] : d.clips[0];
                obj.rangeStart = walk.start;
                obj.rangeEnd = walk.end;
                obj.currentKeyframe = walk.start;
                obj.keyframeTime = 0;
                // The clock is reset before this, so a model has the same pose in each frame.
                obj.advanceAnimation(0.3f);
                drawPlaced(obj, d, xs[mi]);
            }
        }
        glDisable(GL_SCISSOR_TEST);
        out = readFramebuffer(width, height);
    }
    loaded.clear();
    backend.releaseOffscreenContext();
    platform::shutdown();
    platform::setBackend(nullptr);
    if (!ok) return false;
    TextRenderer text("DejaVuSans.ttf");
    label(out, text, "camera 35 units away, pitch 30, mid-stride", 8, 6, 14, 0.1f, 0.1f, 0.1f);
    // Uses the same limit and numbering as the drawing loop, with rows counted from the top.
    for (int f = 1; f < std::min(frames, 6); ++f)
        label(out, text, models_[f - 1].name + ", camera 15 units away", (f % 3) * frameW + 8, (f / 3) * frameH + 6, 14,
              0.1f, 0.1f, 0.1f);
    return true;
}

}  // namespace gen
