// SPDX-License-Identifier: GPL-3.0-or-later
// The marked trails of earth and wind, as the game's terrain draws them and
// its path search walks them: one colour from under the wizard's start to
// the boss, standing out from the ground beside it; a way found along every
// leg; no way out of earth's ravine missing; the trail ahead in sight of the
// play camera wherever the wizard stands on it; and ground whose detail does
// not show the tile repeating.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "actors/path_node.h"
#include "actors/wizard.h"
#include "landscape/marked_trail.h"
#include "landscape/world_marks.h"
#include "landscape/world_plan.h"
#include "landscape_fixture.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "support/gl_test.h"

namespace {

using namespace landscape_test;

constexpr int kWidth = 640, kHeight = 480;
// The detail map repeats 50 times across the 128 cells of 10 units.
constexpr float kDetailPeriod = 1280.0f / 50.0f;

struct TrailWorld {
    const char* name;
    int plan;  // index in the generator's world plans
};

const TrailWorld kTrailWorlds[] = {{"earth", 1}, {"wind", 3}};

float luminance(const unsigned char* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

class TrailTest : public vxtest::GLTest {
protected:
    TrailTest() : GLTest(kWidth, kHeight) {}

    void load(Terrain& t, const gen::WorldPlan& plan) {
        const std::string dir = kData + "/maps/" + plan.name;
        t.loadHeightmap((dir + "/heightmap.bmp").c_str(), 128, 128);
        t.loadBaseTexture((dir + "/texture.tga").c_str());
        t.loadDetailTexture(
            (kData + (plan.kind == gen::WorldKind::Wind ? "/maps/sand.tga" : "/maps/rock.tga")).c_str());
        t.setScale(plan.scaleX, plan.scaleY, plan.scaleZ);
        for (int i = 0; i < 3; ++i) t.fogColor[i] = plan.fog[i];
        t.fogColor[3] = 1.0f;
        t.viewDistance = 300.0f;
    }

    // The terrain drawn as the level draws it, the play camera on a wizard
    // standing at (x, z) and looking along `yaw`; the frame and its depths
    // are kept for the questions below.
    void draw(Terrain& t, float x, float z, float yaw, float pitch, float distance) {
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        Camera::loadProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glClearColor(t.fogColor[0], t.fogColor[1], t.fogColor[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera = Camera();
        camera.yaw = yaw;
        camera.pitch = pitch;
        camera.distance = distance;
        camera.target = Vector3(x, t.heightAt(x, z) + 3.5f, z);
        camera.update();
        camera.apply();
        t.applyFog();
        t.render(&camera);
        glDisable(GL_FOG);
        glFinish();
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        rgb.resize(static_cast<std::size_t>(kWidth) * kHeight * 3);
        depth.resize(static_cast<std::size_t>(kWidth) * kHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        glDisable(GL_DEPTH_TEST);
    }

    // Where a world point falls in the last frame; false when off it.
    bool project(float x, float y, float z, int& px, int& py, double& pz) const {
        double wx, wy;
        if (!gluProject(x, y, z, model, projection, viewport, &wx, &wy, &pz) || pz <= 0.0 || pz >= 1.0) return false;
        px = static_cast<int>(wx), py = static_cast<int>(wy);
        return px >= 0 && py >= 0 && px < kWidth && py < kHeight;
    }
    static double eyeDepth(double d) { return 400.0 / (400.0 - d * 399.0); }  // near 1, far 400
    // Whether the ground point shows in the last frame, unhidden.
    bool shows(const Terrain& t, float x, float z) const {
        int px, py;
        double pz;
        const float y = t.heightAt(x, z) + 0.3f;
        if (!project(x, y, z, px, py, pz)) return false;
        return eyeDepth(depth[static_cast<std::size_t>(py) * kWidth + px]) > eyeDepth(pz) - 3.0;
    }
    const unsigned char* colourAt(const Terrain& t, float x, float z) const {
        int px, py;
        double pz;
        if (!project(x, t.heightAt(x, z), z, px, py, pz)) return nullptr;
        return &rgb[(static_cast<std::size_t>(py) * kWidth + px) * 3];
    }

    Camera camera;
    GLdouble model[16], projection[16];
    GLint viewport[4];
    std::vector<unsigned char> rgb;
    std::vector<float> depth;
};

// Points every `step` units along the trail, with the distance walked to each.
struct Station {
    float x, z, walked;
};
std::vector<Station> stations(const std::vector<gen::WorldPoint>& path, float step) {
    std::vector<Station> out;
    float walked = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float dx = path[i].x - path[i - 1].x, dz = path[i].z - path[i - 1].z, len = std::hypot(dx, dz);
        for (float s = 0; s < len; s += step)
            out.push_back({path[i - 1].x + dx * s / len, path[i - 1].z + dz * s / len, walked + s});
        walked += len;
    }
    out.push_back({path.back().x, path.back().z, walked});
    return out;
}

TEST(Trail, IsOneColourFromUnderTheStartToTheBoss) {
    for (const TrailWorld& w : kTrailWorlds) {
        SCOPED_TRACE(w.name);
        const gen::WorldPlan& plan = gen::worldPlans()[w.plan];
        const auto path = gen::trailPath(plan);
        ASSERT_GE(path.size(), 3u);
        EXPECT_EQ(path.front().x, plan.start.x);
        EXPECT_EQ(path.front().z, plan.start.z);
        EXPECT_EQ(path.back().x, plan.monsters.back().x);
        EXPECT_EQ(path.back().z, plan.monsters.back().z);
        const Tga map = loadTga(kData + "/maps/" + plan.name + "/texture.tga");
        ASSERT_EQ(map.width, 512);
        const gen::TrailColour c = gen::trailColour(plan.kind);
        // Every texel within the trail's grit of its colour, and the grit
        // even: the mean over the whole length is the colour itself.
        int off = 0, count = 0;
        double sum[3] = {0, 0, 0};
        const float want[3] = {c.r, c.g, c.b};
        for (const Station& s : stations(path, 5.0f)) {
            const unsigned char* t = texelOnGrid(map, s.x / plan.scaleX, s.z / plan.scaleZ);
            ++count;
            bool near = true;
            for (int k = 0; k < 3; ++k) {
                near = near && std::fabs(t[k] - want[k]) <= want[k] * gen::kTrailGrit + 1.0f;
                sum[k] += t[k];
            }
            off += near ? 0 : 1;
        }
        EXPECT_EQ(off, 0) << "of " << count << " points along the trail";
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(sum[k] / count, want[k], want[k] * 0.015) << "channel " << k;
    }
}

TEST_F(TrailTest, WizardsSearchFindsAWayAlongEveryLeg) {
    for (const TrailWorld& w : kTrailWorlds) {
        SCOPED_TRACE(w.name);
        const gen::WorldPlan& plan = gen::worldPlans()[w.plan];
        Terrain terrain;
        load(terrain, plan);
        Wizard wizard;
        wizard.attachTo(&terrain);
        wizard.setTerrain(&terrain);
        const auto path = gen::trailPath(plan);
        for (std::size_t i = 1; i < path.size(); ++i) {
            const gen::WorldPoint a = path[i - 1], b = path[i];
            wizard.position = Vector3(a.x, terrain.heightAt(a.x, a.z) + wizard.radius, a.z);
            wizard.destination = Vector3(b.x, wizard.position.y, b.z);
            wizard.reach = 1.0f;
            std::unique_ptr<PathNode> goal;
            ASSERT_TRUE(wizard.searchPath(goal)) << "leg " << i << " from (" << a.x << ", " << a.z << ")";
            const Node* last = wizard.pathRoot->firstChild->prevSibling;
            const Vector3 end = static_cast<const PathNode*>(last)->point;
            EXPECT_LT(std::hypot(end.x - b.x, end.z - b.z), wizard.radius + 1.0f) << "leg " << i;
        }
        wizard.detach();
    }
}

// Earth's ravine near the start keeps the first rock monster from walking
// straight at the wizard, but must trap no one: a wizard knocked or walked
// down onto its floor finds a way from wherever he stands back to the start.
TEST_F(TrailTest, EveryWalkableSpotInAndRoundEarthsRavineLeadsBackToTheStart) {
    const gen::WorldPlan& plan = gen::worldPlans()[1];
    Terrain terrain;
    load(terrain, plan);
    Wizard wizard;
    wizard.attachTo(&terrain);
    wizard.setTerrain(&terrain);
    const gen::GroundStroke line = gen::earthRavineLine(plan);
    const float startY = terrain.heightAt(plan.start.x, plan.start.z);
    int floor = 0, stuck = 0;
    for (int z = 0; z < 128; ++z)
        for (int x = 0; x < 128; ++x) {
            // The cells within 8 of the ravine's line take in its ramp and
            // the ground along its rims.
            const float d = line.distance(x + 0.5f, z + 0.5f);
            const float wx = (x + 0.5f) * plan.scaleX, wz = (z + 0.5f) * plan.scaleZ;
            if (d > 8.0f || terrain.slopeAt(wx, wz) > MAX_WALKABLE_SLOPE) continue;
            if (d < line.radius && terrain.heightAt(wx, wz) < startY - 10.0f) ++floor;
            wizard.position = Vector3(wx, terrain.heightAt(wx, wz) + wizard.radius, wz);
            wizard.destination = Vector3(plan.start.x, wizard.position.y, plan.start.z);
            wizard.reach = 1.0f;
            std::unique_ptr<PathNode> goal;
            if (!wizard.searchPath(goal)) {
                ++stuck;
                ADD_FAILURE() << "no way to the start from (" << wx << ", " << wz << "), height "
                              << terrain.heightAt(wx, wz);
            }
        }
    std::printf("earth: %d walkable cells on the ravine's floor, %d with no way out\n", floor, stuck);
    EXPECT_GE(floor, 6) << "the ravine has no floor to speak of";
    wizard.detach();
}

TEST_F(TrailTest, TrailAheadShowsInThePlayCameraAndStandsOutFromTheGround) {
    for (const TrailWorld& w : kTrailWorlds) {
        SCOPED_TRACE(w.name);
        const gen::WorldPlan& plan = gen::worldPlans()[w.plan];
        Terrain terrain;
        load(terrain, plan);
        const auto path = gen::trailPath(plan);
        const auto all = stations(path, 10.0f);
        const float length = all.back().walked;
        float shortest = 1e9f;  // of the stretches ahead seen, where the whole 50 was asked
        for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
            const Station& s = all[i];
            // Face the trail 30 units on.
            const Station& on = all[std::min(all.size() - 1, i + 3)];
            const float yaw = std::atan2(-(on.x - s.x), -(on.z - s.z)) * 57.29578f;
            draw(terrain, s.x, s.z, yaw, 30.0f, 35.0f);
            float seen = 0;
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const float fromEye = std::hypot(all[j].x - camera.eye.x, all[j].z - camera.eye.z);
                if (fromEye > 240.0f) break;
                if (shows(terrain, all[j].x, all[j].z)) seen = all[j].walked - s.walked;
            }
            // The trail ahead, or the boss's landmark where the trail ends.
            const float wanted = std::min(50.0f, length - s.walked);
            if (wanted >= 50.0f) shortest = std::min(shortest, seen);
            EXPECT_GE(seen, wanted) << "from (" << s.x << ", " << s.z << ")";
        }
        std::printf("%s: from every point the trail shows at least %.0f units ahead\n", w.name, shortest);

        // At the start, the colour under the wizard against the ground beside
        // the trail, there and further on, where the fog begins to close.
        const Station& s = all[0];
        draw(terrain, s.x, s.z, std::atan2(-(all[3].x - s.x), -(all[3].z - s.z)) * 57.29578f, 30.0f, 35.0f);
        struct Look {
            std::size_t station;       // 10 units apart
            float luminance, redBlue;  // the least difference that stands out
        };
        for (const Look look : {Look{0, 40.0f, 60.0f}, Look{12, 25.0f, 40.0f}, Look{18, 12.0f, 20.0f}}) {
            const Station& at = all[look.station];
            const Station& on = all[look.station + 1];
            const float dx = on.x - at.x, dz = on.z - at.z, len = std::hypot(dx, dz);
            const unsigned char* trail = colourAt(terrain, at.x, at.z);
            ASSERT_NE(trail, nullptr);
            const float side = (gen::kTrailHalfWidth + 1.0f) * plan.scaleX;
            int sides = 0;
            for (float k : {-1.0f, 1.0f}) {
                const unsigned char* beside = colourAt(terrain, at.x - dz / len * side * k, at.z + dx / len * side * k);
                if (!beside) continue;  // off the picture's edge
                ++sides;
                const float contrast = std::fabs(luminance(trail) - luminance(beside));
                const int hue = std::abs((trail[0] - trail[2]) - (beside[0] - beside[2]));
                std::printf("%s, %zu0 units on: trail %d %d %d, ground beside %d %d %d\n", w.name, look.station,
                            trail[0], trail[1], trail[2], beside[0], beside[1], beside[2]);
                EXPECT_TRUE(contrast >= look.luminance || hue >= look.redBlue)
                    << look.station * 10 << " units on: luminance " << contrast << ", red-blue " << hue;
            }
            EXPECT_GT(sides, 0) << "no ground beside the trail in the picture " << look.station * 10 << " units on";
        }
    }
}

// Correlation of the game view's luminance over a 15 x 15 unit square of
// ground with the same square one detail period to the side. The view looks
// along -z, so the two squares, side by side along x, stand at the same depth.
class GroundRepeatTest : public TrailTest {
protected:
    double correlation(const Terrain& t, float cx, float cz) {
        std::vector<double> a, b;
        for (float u = -7.5f; u <= 7.5f; u += 0.25f)
            for (float v = -7.5f; v <= 7.5f; v += 0.25f) {
                const unsigned char* p = colourAt(t, cx - kDetailPeriod / 2 + u, cz + v);
                const unsigned char* q = colourAt(t, cx + kDetailPeriod / 2 + u, cz + v);
                if (!p || !q) continue;
                a.push_back(luminance(p));
                b.push_back(luminance(q));
            }
        if (a.size() < 1000) return 1.0;
        double ma = 0, mb = 0;
        for (std::size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
        ma /= a.size(), mb /= b.size();
        double sab = 0, saa = 0, sbb = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            sab += (a[i] - ma) * (b[i] - mb), saa += (a[i] - ma) * (a[i] - ma), sbb += (b[i] - mb) * (b[i] - mb);
        return sab / std::sqrt(saa * sbb + 1e-9);
    }
};

TEST_F(GroundRepeatTest, PlayViewShowsNoRepeatAtTheDetailPeriod) {
    for (const TrailWorld& w : kTrailWorlds) {
        SCOPED_TRACE(w.name);
        const gen::WorldPlan& plan = gen::worldPlans()[w.plan];
        Terrain terrain;
        load(terrain, plan);
        // Open ground round the start and the first monsters, on the trail and off it.
        std::vector<gen::WorldPoint> spots{plan.start};
        for (int i = 0; i < 4; ++i) spots.push_back({plan.monsters[i].x + 40.0f, plan.monsters[i].z});
        for (const gen::WorldPoint& s : spots) {
            if (terrain.slopeAt(s.x, s.z) > 0.3f) continue;
            for (float distance : {15.0f, 35.0f}) {
                draw(terrain, s.x, s.z, 0.0f, 30.0f, distance);
                const double r = correlation(terrain, s.x, s.z);
                std::printf("%s at (%.0f, %.0f), camera %.0f away: repeat %.2f\n", w.name, s.x, s.z, distance, r);
                EXPECT_LT(r, 0.5) << "at (" << s.x << ", " << s.z << "), camera " << distance << " away";
            }
        }
    }
}

}  // namespace
