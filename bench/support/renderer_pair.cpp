// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/renderer_pair.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kit/image_writer.h"
#include "render/backends.h"
#include "render/renderer.h"

namespace rendererpair {

namespace {

// A fraction, not a percentage: of 640 x 480 = 307200 pixels, 1536 may differ and the frame still
// passes.
constexpr double kMostFarApart = 0.005;
constexpr int kLevels = 8;

// One channel is enough to make a pixel differ, and exactly 8 levels still counts as equal: 100
// against 108 passes, 100 against 109 does not. Alpha is left out.
bool differs(const std::uint8_t* a, const std::uint8_t* b) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(a[c]) - int(b[c])) > kLevels) return true;
    }
    return false;
}

}  // namespace

bool install(const char* name) {
    std::string why;
    std::unique_ptr<render::Renderer> renderer = render::makeRenderer(name, why);
    // On failure the renderer installed before stays in place, as nothing has been replaced yet.
    if (!renderer) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return false;
    }
    render::Renderer::install(std::move(renderer));
    // Goes through current() because the local pointer is empty after the move.
    render::Renderer::current().writeBaseline();
    return true;
}

void uninstall() { render::Renderer::install(nullptr); }

std::vector<std::uint8_t> readFrame(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    // Makes GL write the rows without padding, as the buffer's size assumes. At an alignment of 8,
    // a row of 3 pixels would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

double farApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Frames of different size, or empty ones, count as wholly different, so a failed read cannot
    // pass as a match.
    if (a.size() != b.size() || a.empty()) return 1.0;
    long n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) n += differs(&a[i], &b[i]) ? 1 : 0;
    return double(n) / double(a.size() / 4);
}

void Tally::compare(const std::string& outDir, const std::string& name, const std::vector<std::uint8_t>& gl1,
                    const std::vector<std::uint8_t>& gles2, int width, int height) {
    const double share = farApart(gl1, gles2);
    const bool pass = share <= kMostFarApart;
    std::printf("%-40s %6.3f %% %s\n", name.c_str(), 100.0 * share, pass ? "" : "TOO MANY DIFFER");
    ++frames_;
    if (!pass) ++failed_;
    // worst_ starts at -1, so the first frame is taken even when its share is 0. On a tie the
    // earlier frame keeps its place.
    if (share > worst_) worst_ = share, worstName_ = name;
    // Side by side, top row first.
    gen::RgbImage sheet(width * 3, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // GL's rows start at the bottom and the picture's at the top: with a height of 480,
            // picture row 0 reads frame row 479.
            const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            sheet.set(x, y, gl1[i], gl1[i + 1], gl1[i + 2]);
            sheet.set(width + x, y, gles2[i], gles2[i + 1], gles2[i + 2]);
            if (differs(&gl1[i], &gles2[i])) {
                sheet.set(2 * width + x, y, 255, 0, 0);
            } else {
                // Matching pixels show gl1 at a third of its brightness, 240 becoming 80, so that
                // the red ones stand out while the scene stays recognisable.
                sheet.set(2 * width + x, y, gl1[i] / 3, gl1[i + 1] / 3, gl1[i + 2] / 3);
            }
        }
    }
    gen::writePng(outDir + "/" + name + ".png", sheet);
}

bool Tally::report() const {
    std::printf("%d frames, %d over 0.5 %%; worst %s: %.3f %% of its pixels differ by more than %d levels\n", frames_,
                failed_, worstName_.c_str(), 100.0 * worst_, kLevels);
    // A run that compared no frames at all also counts as failed.
    return failed_ == 0 && frames_ > 0;
}

}  // namespace rendererpair
