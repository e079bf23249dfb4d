// SPDX-License-Identifier: GPL-3.0-or-later
// What a new player sees of the town's four goals in the real Game at
// 640 x 480: each pad (the painted disc, its floating symbol and the standing
// stone beside it) stands out from the ground around it at the end of the
// opening flight and from the three other headings the edge turn reaches,
// clicks anywhere on a painted disc lead into that pad's world, and no house
// wall smears into long vertical streaks. The frames are also written to
// build/review/town/ for a look.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/wizard.h"
#include "game/game.h"
#include "kit/image_writer.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "scene/trigger.h"
#include "support/gl_test.h"
#include "worlds/level.h"
#include "worlds/town_level.h"
#include "worlds/world_values.h"

extern bool spaceLatch, escapeLatch, leftButtonLatch, rightButtonLatch;

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Pad {
    const char* name;
    int world;
    worlds::WorldSpot spot;
};
// The world table's order: earth, wind, water, fire.
const Pad kPads[4] = {{"earth", 1, worlds::TOWN_SYMBOLS[0]},
                      {"wind", 3, worlds::TOWN_SYMBOLS[1]},
                      {"water", 2, worlds::TOWN_SYMBOLS[2]},
                      {"fire", 4, worlds::TOWN_SYMBOLS[3]}};

struct Px {
    float x, y;
};

struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // bottom row first
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

float colourDistance(const std::uint8_t* p, const float* mean) {
    const float r = p[0] - mean[0], g = p[1] - mean[1], b = p[2] - mean[2];
    return std::sqrt(r * r + g * g + b * b);
}

float cross(Px o, Px a, Px b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Counter-clockwise convex hull (monotone chain).
std::vector<Px> hullOf(std::vector<Px> p) {
    if (p.size() < 3) return {};
    std::sort(p.begin(), p.end(), [](Px a, Px b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Px> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}

// Signed distance to a convex counter-clockwise polygon: negative inside.
float hullDistance(const std::vector<Px>& h, Px q) {
    float outside = -1e9f, edge = 1e9f;
    for (std::size_t i = 0; i < h.size(); ++i) {
        const Px a = h[i], b = h[(i + 1) % h.size()];
        const float lx = b.x - a.x, ly = b.y - a.y, len = std::hypot(lx, ly);
        if (len == 0.0f) continue;
        outside = std::max(outside, -cross(a, b, q) / len);
        const float u = std::clamp(((q.x - a.x) * lx + (q.y - a.y) * ly) / (len * len), 0.0f, 1.0f);
        edge = std::min(edge, std::hypot(q.x - a.x - u * lx, q.y - a.y - u * ly));
    }
    return outside <= 0.0f ? -edge : edge;
}

// What one pad shows in a frame: the pixels inside its outline that stand
// out from the ground just around it, and how far their mean lies from it.
struct PadLook {
    int standOut = 0;
    float contrast = 0.0f;
};

PadLook lookAt(const Frame& f, const std::vector<Px>& outline) {
    const std::vector<Px> hull = hullOf(outline);
    if (hull.empty()) return {};
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (Px p : hull) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    const int ix0 = std::max(0, static_cast<int>(x0) - 14), ix1 = std::min(f.width - 1, static_cast<int>(x1) + 14);
    const int iy0 = std::max(0, static_cast<int>(y0) - 14), iy1 = std::min(f.height - 1, static_cast<int>(y1) + 14);
    float around[3] = {0, 0, 0};
    int aroundCount = 0;
    std::vector<const std::uint8_t*> inside;
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const float d = hullDistance(hull, {x + 0.5f, y + 0.5f});
            if (d <= 0.0f) inside.push_back(f.at(x, y));
            if (d >= 3.0f && d <= 12.0f) {
                for (int c = 0; c < 3; ++c) around[c] += f.at(x, y)[c];
                ++aroundCount;
            }
        }
    PadLook look;
    if (aroundCount == 0) return look;
    for (float& c : around) c /= static_cast<float>(aroundCount);
    float sum[3] = {0, 0, 0};
    for (const std::uint8_t* p : inside)
        if (colourDistance(p, around) >= 80.0f) {
            ++look.standOut;
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
    if (look.standOut > 0) {
        for (float& c : sum) c /= static_cast<float>(look.standOut);
        const std::uint8_t mean[3] = {static_cast<std::uint8_t>(sum[0]), static_cast<std::uint8_t>(sum[1]),
                                      static_cast<std::uint8_t>(sum[2])};
        look.contrast = colourDistance(mean, around);
    }
    return look;
}

// The longest vertical streak of the 3D view: a run of rows in one column
// whose colour hardly changes from row to row while a strong edge runs
// beside it, as a wall's few texels stretched up a steep cell draw them.
// Left out: the sky (the fog colour), the front end's bars, and the given
// outlines (the wizard, the standing stones, whose edges are the shape's own).
int longestStreak(const Frame& f, const float* fog, const std::vector<std::vector<Px>>& leftOut, Px* where) {
    std::vector<std::uint8_t> skip(static_cast<std::size_t>(f.width) * f.height, 0);
    for (const auto& outline : leftOut) {
        const std::vector<Px> hull = hullOf(outline);
        if (hull.size() < 3) continue;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (hullDistance(hull, {x + 0.5f, y + 0.5f}) <= 4.0f)
                    skip[static_cast<std::size_t>(y) * f.width + x] = 1;
    }
    int longest = 0;
    for (int x = 24; x < f.width - 24; ++x) {
        int run = 0;
        for (int y = 40; y < f.height - 40; ++y) {
            const std::uint8_t* p = f.at(x, y);
            const std::uint8_t* below = f.at(x, y - 1);
            const std::uint8_t* side = f.at(x + 3, y);
            int vertical = 0, across = 0;
            for (int c = 0; c < 3; ++c) {
                vertical = std::max(vertical, std::abs(p[c] - below[c]));
                across = std::max(across, std::abs(p[c] - side[c]));
            }
            const bool out = skip[static_cast<std::size_t>(y) * f.width + x] ||
                             skip[static_cast<std::size_t>(y) * f.width + x + 3] || colourDistance(p, fog) < 24.0f;
            run = (!out && vertical <= 3 && across >= 20) ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                *where = {static_cast<float>(x), static_cast<float>(y)};
            }
        }
    }
    return longest;
}

class TownGoalsTest : public vxtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Level::firstEntrySeen = false;
        spaceLatch = escapeLatch = leftButtonLatch = rightButtonLatch = false;
        ASSERT_TRUE(Engine::registerWindowClass(nullptr, nullptr, nullptr));
        game.reset(new Game("Vorthanix", false, kWidth, kHeight, 16));
        game->wizard->world = 0;
        game->wizard->mode = MODE_PLAY;
        for (int i = 0; i < 3 && !town()->isLoaded(); ++i) frames(1, kStep);
        if (!town()->isLoaded() || town()->terrain->gridWidth == 0) GTEST_SKIP() << "no generated town";
    }
    void TearDown() override {
        game.reset();
        HeadlessTest::TearDown();
    }

    static constexpr float kStep = 1.0f / 60.0f;
    void frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) game->onFrame(seconds);
    }
    Level* town() { return game->townLevel; }
    Terrain* ground() { return town()->terrain; }

    // The opening flight played to its end, in steps of a tenth of a second.
    void flyIn() {
        for (int i = 0; i < 300 && game->wizard->mode != MODE_PLAY; ++i) frames(1, 0.1f);
        ASSERT_EQ(game->wizard->mode, MODE_PLAY);
        frames(1, kStep);
    }

    Frame grab() {
        Frame f;
        f.rgba = backend.readPixels(game->window, f.width, f.height);
        return f;
    }
    void save(const Frame& f, const std::string& name) {
        const std::string dir = std::string(VX_DATA_ROOT) + "/review/town";
        gen::makeDirs(dir);
        gen::RgbImage image(f.width, f.height);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const std::uint8_t* p = f.at(x, f.height - 1 - y);
                image.set(x, y, p[0], p[1], p[2]);
            }
        gen::writePng(dir + "/" + name + ".png", image);
    }

    // Window pixel of a world point in the view the Game sets up; false
    // behind the eye.
    bool project(const Vector3& p, Px& out) {
        game->prepareView();
        double wx, wy;
        if (!vxtest::windowPoint(p.x, p.y, p.z, wx, wy)) return false;
        out = {static_cast<float>(wx), static_cast<float>(wy)};
        return true;
    }
    Vector3 onGround(float x, float z) { return Vector3(x, ground()->heightAt(x, z), z); }

    // The highest ground within 16 units of the pad: its standing stone.
    Vector3 stoneTop(const Pad& pad) {
        Vector3 top = onGround(pad.spot.x, pad.spot.z);
        for (float dz = -16.0f; dz <= 16.0f; dz += 1.0f)
            for (float dx = -16.0f; dx <= 16.0f; dx += 1.0f) {
                const Vector3 p = onGround(pad.spot.x + dx, pad.spot.z + dz);
                if (p.y > top.y) top = p;
            }
        return top;
    }

    // The pad's outline on screen: its disc, its symbol at the lowest and
    // highest of its bob, its standing stone. Empty when its centre is out
    // of the view.
    std::vector<Px> outlineOf(const Pad& pad) {
        std::vector<Px> points;
        Px centre;
        if (!project(onGround(pad.spot.x, pad.spot.z), centre) || centre.x < 0 || centre.x >= kWidth || centre.y < 0 ||
            centre.y >= kHeight)
            return points;
        const float base = ground()->heightAt(pad.spot.x, pad.spot.z);
        auto add = [&](const Vector3& v) {
            Px p;
            if (project(v, p)) points.push_back(p);
        };
        for (int k = 0; k < 16; ++k) {
            const float a = k * 6.2831853f / 16.0f;
            add(onGround(pad.spot.x + discRadius() * std::cos(a), pad.spot.z + discRadius() * std::sin(a)));
        }
        for (float lift : {1.0f, 5.0f})
            for (float sx : {-7.0f, 7.0f})
                for (float sz : {-7.0f, 7.0f}) add(Vector3(pad.spot.x + sx, base + lift, pad.spot.z + sz));
        const Vector3 top = stoneTop(pad);
        add(top);
        for (float dx : {-3.0f, 3.0f})
            for (float dz : {-3.0f, 3.0f}) add(onGround(top.x + dx, top.z + dz));
        return points;
    }

    // The wizard's outline in the window, with a margin.
    std::vector<Px> wizardOutline() {
        std::vector<Px> points;
        const Vector3 w = game->wizard->position;
        for (float dy : {-4.0f, 5.0f})
            for (float dx : {-2.5f, 2.5f})
                for (float dz : {-2.5f, 2.5f}) {
                    Px p;
                    if (project(w + Vector3(dx, dy, dz), p)) points.push_back(p);
                }
        return points;
    }
    // A standing stone's outline: its top and the ground round its foot.
    std::vector<Px> stoneOutline(const Pad& pad) {
        std::vector<Px> points;
        const Vector3 top = stoneTop(pad);
        Px p;
        if (project(top, p)) points.push_back(p);
        for (float dx : {-4.0f, 4.0f})
            for (float dz : {-4.0f, 4.0f})
                if (project(onGround(top.x + dx, top.z + dz), p)) points.push_back(p);
        return points;
    }

    // Where a stop enters the pad's world: the wizard's sphere, standing on
    // the ground, meets the symbol's trigger, less the distance short of a
    // clicked point at which a walk ends.
    float discRadius() {
        const float touch = game->wizard->radius + 2.0f;  // the symbols' trigger radius
        return std::sqrt(touch * touch - game->wizard->radius * game->wizard->radius) - 1.0f;
    }

    // Moves the cursor to a window pixel and clicks the left button there.
    void clickAtPixel(Px p) {
        const float x = (p.x - kWidth / 2.0f) * 2.0f / kWidth, y = (p.y - kHeight / 2.0f) * 2.0f / kWidth;
        backend.moveMouse(static_cast<int>(std::lround((x - game->mouseX) * kWidth / 2)),
                          -static_cast<int>(std::lround((y - game->mouseY) * kWidth / 2)));
        game->processInput(kStep);
        backend.mouseButtons[0] = 0x80;
        game->processInput(kStep);
        backend.mouseButtons[0] = 0;
        game->processInput(kStep);
    }

    std::unique_ptr<Game> game;
};

// The end of the flight looks along 225 degrees; each quarter turn to the
// left by the edge of the screen brings another pad into view.
TEST_F(TownGoalsTest, EveryPadStandsOutFromTheFlightsEndAndTheThreeOtherHeadings) {
    flyIn();
    const float fog[3] = {ground()->fogColor[0] * 255.0f, ground()->fogColor[1] * 255.0f,
                          ground()->fogColor[2] * 255.0f};
    int seen[4] = {0, 0, 0, 0};
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE("turned " + std::to_string(90 * turn) + " degrees");
        if (turn > 0) {
            // The cursor at the left edge turns the camera 3 degrees a frame.
            const float yaw = game->camera->yaw;
            backend.moveMouse(-kWidth, 0);
            frames(30, kStep);
            backend.moveMouse(kWidth / 2, 0);
            frames(1, kStep);
            EXPECT_NEAR(std::fmod(game->camera->yaw - yaw + 360.0f, 360.0f), 90.0f, 0.01f);
        }
        const Frame f = grab();
        save(f, "heading_" + std::to_string(90 * turn));
        for (int i = 0; i < 4; ++i) {
            const std::vector<Px> outline = outlineOf(kPads[i]);
            if (outline.empty()) continue;
            ++seen[i];
            const PadLook look = lookAt(f, outline);
            EXPECT_GE(look.standOut, 400) << kPads[i].name << " pad";
            EXPECT_GE(look.contrast, 80.0f) << kPads[i].name << " pad";
        }
        std::vector<std::vector<Px>> leftOut{wizardOutline()};
        for (const Pad& pad : kPads) leftOut.push_back(stoneOutline(pad));
        Px at{0, 0};
        EXPECT_LE(longestStreak(f, fog, leftOut, &at), 20) << "a wall streak ending at " << at.x << ", " << at.y;
    }
    for (int i = 0; i < 4; ++i) EXPECT_GE(seen[i], 1) << kPads[i].name << " pad never in view";
}

// Halfway along each road from the plaza to a pad, where the houses stand
// nearest, the camera turned all round: the walls show no long streaks.
TEST_F(TownGoalsTest, HouseWallsShowNoLongStreaksFromTheRoads) {
    flyIn();
    const float fog[3] = {ground()->fogColor[0] * 255.0f, ground()->fogColor[1] * 255.0f,
                          ground()->fogColor[2] * 255.0f};
    for (const Pad& pad : kPads) {
        const float x = (worlds::TOWN_WORLD.start.x + pad.spot.x) / 2.0f,
                    z = (worlds::TOWN_WORLD.start.z + pad.spot.z) / 2.0f;
        game->wizard->position = onGround(x, z) + Vector3(0.0f, game->wizard->radius, 0.0f);
        for (int turn = 0; turn < 8; ++turn) {
            SCOPED_TRACE(std::string("on the road to ") + pad.name + ", yaw " + std::to_string(45 * turn));
            game->camera->yaw = 45.0f * turn;
            frames(2, kStep);  // the first clears with the colour the outlines' view left set
            const Frame f = grab();
            save(f, std::string("road_") + pad.name + "_" + std::to_string(45 * turn));
            std::vector<std::vector<Px>> leftOut{wizardOutline()};
            for (const Pad& other : kPads) leftOut.push_back(stoneOutline(other));
            Px at{0, 0};
            const int streak = longestStreak(f, fog, leftOut, &at);
            EXPECT_LE(streak, 20) << "a wall streak ending at " << at.x << ", " << at.y;
        }
    }
}

// Clicks spread over each disc, the wizard coming from the plaza's side:
// every one ends in that pad's world.
TEST_F(TownGoalsTest, ClicksAllOverAPaintedDiscEnterItsWorld) {
    const struct {
        float angle, share;  // where on the disc, degrees and share of its radius
    } spots[8] = {{0, 0.0f},    {0, 0.85f},  {60, 0.5f},   {120, 0.85f},
                  {180, 0.85f}, {200, 0.4f}, {270, 0.85f}, {330, 0.7f}};
    for (const Pad& pad : kPads) {
        for (const auto& spot : spots) {
            SCOPED_TRACE(std::string(pad.name) + " at " + std::to_string(spot.angle) + " degrees, " +
                         std::to_string(spot.share) + " of the radius");
            // Back in the town, playing.
            if (!town()->isLoaded()) {
                game->wizard->world = 0;
                frames(1, kStep);
                ASSERT_TRUE(town()->isLoaded());
            }
            game->camera->distance = 10.0f;
            frames(1, kStep);
            ASSERT_EQ(game->wizard->mode, MODE_PLAY);
            game->camera->distance = 15.0f;
            game->camera->pitch = 30.0f;

            // Ten units short of the pad on the way from the start, looking at it.
            const float sx = worlds::TOWN_WORLD.start.x, sz = worlds::TOWN_WORLD.start.z;
            const float dx = pad.spot.x - sx, dz = pad.spot.z - sz, len = std::hypot(dx, dz);
            const float wx = pad.spot.x - dx / len * 10.0f, wz = pad.spot.z - dz / len * 10.0f;
            game->wizard->position = onGround(wx, wz) + Vector3(0.0f, game->wizard->radius, 0.0f);
            game->wizard->setState(STATE_IDLE);
            game->camera->yaw = static_cast<float>(std::atan2(-dx, -dz) * RAD_TO_DEG);
            frames(1, kStep);

            const float a = spot.angle * 3.14159265f / 180.0f, r = spot.share * discRadius();
            Px p;
            ASSERT_TRUE(project(onGround(pad.spot.x + r * std::cos(a), pad.spot.z + r * std::sin(a)), p));
            clickAtPixel(p);
            ASSERT_EQ(game->wizard->getState(), STATE_WALK);
            for (int i = 0; i < 240 && game->wizard->world == 0; ++i) frames(1, 1.0f / 30.0f);
            EXPECT_EQ(game->wizard->world, pad.world);
        }
    }
}

}  // namespace
