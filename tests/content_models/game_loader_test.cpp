// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own model loader takes every generated model with its skin, and
// its keyframe clock plays each range to a finite pose.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "assets/model_object.h"
#include "support/gl_test.h"

namespace {

struct LoadCase {
    const char* path;  // from the working directory (the build root)
    int joints;
    int minKeys;
    int textureSize;
};

const LoadCase kLoads[] = {
    {"data/models/wizard/WizardANI.ms3d", 72, 54, 256}, {"data/models/rock/RockMonsterS.ms3d", 25, 16, 256},
    {"data/models/water/RipperS.ms3d", 18, 16, 256},    {"data/models/wind/SandStormS.ms3d", 30, 16, 256},
    {"data/models/fire/PhoenixS.ms3d", 22, 16, 256},
};

// Plays whatever range is set, round and round.
class LoopingModel : public ModelObject {
public:
    void onAnimationEnd() override {}
};

class GameLoader : public vxtest::GLTest {};

TEST_F(GameLoader, TakesEveryModelAndItsSkinAndPlaysItsRanges) {
    for (const auto& c : kLoads) {
        SCOPED_TRACE(c.path);
        LoopingModel m;
        ASSERT_TRUE(m.loadModel(c.path));
        EXPECT_EQ(m.numJoints, c.joints);
        EXPECT_GE(m.numKeyframes, c.minKeys);
        ASSERT_GT(m.numMaterials, 0);
        for (int i = 0; i < m.numMaterials; ++i) {
            ASSERT_NE(m.materials[i].texture, nullptr) << m.materials[i].textureFile;
            EXPECT_EQ(m.materials[i].texture->width, c.textureSize) << m.materials[i].textureFile;
            EXPECT_EQ(m.materials[i].texture->height, c.textureSize) << m.materials[i].textureFile;
            EXPECT_NE(m.materials[i].texture->glName, 0u) << m.materials[i].textureFile;
        }
        for (int k = 0; k < m.numKeyframes; ++k) EXPECT_GT(m.keyframeDurations[k], 0.0f) << "keyframe " << k;
        // Every range of the kind, played in small steps for a few cycles.
        const bool wizard = c.minKeys == 54;
        const int ranges[][2] = {{0, 2},
                                 {2, 5},
                                 {wizard ? 13 : 5, wizard ? 17 : 8},
                                 {wizard ? 34 : 11, wizard ? 38 : 15}};
        for (const auto& r : ranges) {
            m.rangeStart = r[0];
            m.rangeEnd = r[1];
            m.currentKeyframe = r[0];
            m.keyframeTime = 0;
            for (int step = 0; step < 300; ++step) {
                m.advanceAnimation(1.0f / 30);
                ASSERT_GE(m.currentKeyframe, r[0]);
                ASSERT_LE(m.currentKeyframe, r[1]);
            }
            for (int j = 0; j < m.numJoints; ++j)
                for (float e : m.joints[j].absolute.m) ASSERT_TRUE(std::isfinite(e)) << "joint " << j;
        }
        m.drawModel();
    }
}

}  // namespace
