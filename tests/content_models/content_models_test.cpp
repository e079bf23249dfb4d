// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the five generated models with our own reader and with an
// independent one (assimp): structure, counts, keyframes, loop seams, feet on
// the ground at the game's scale, skins; and that a fresh run of the models
// group writes the same bytes as the build did.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "models/models.h"
#include "ms3d_reader.h"
#include "support/command.h"

namespace fs = std::filesystem;
using vxtest::Ms3dModel;

namespace {

// One row of the table that drives the ModelFile tests. The members are filled by position, so a
// new one belongs at the end with a default, or the existing rows shift. Rows that stop after
// deathEnds get 30 joints at most and 300 triangles at least.
struct ModelCase {
    const char* path;  // below data/
    // The model-space height of the ground: the world-space radius is divided by the scale to
    // bring it into model units, then the offset is taken off. For the rock monster that is -6 /
    // 0.135 - 25, about -69.4; for the ripper -3.5 / 0.27 - 5, about -18.0.
    float groundY;     // -radius / scale.y - offset.y of the kind (the sand storm floats 5 higher)
    // One more than the highest keyframe the row names: 54 for the wizard, whose last death clip
    // ends at key 53, and 16 for the monsters, which end at 15. Naming a later key in loops or
    // deathEnds means raising this too, since the posing code indexes keys without a bounds check.
    int minKeys;
    int maxTriangles;
    // Both ends are inclusive, and the pose at the second key must equal the pose at the first, so
    // that playback can wrap round without a jump.
    std::vector<std::pair<int, int>> loops;  // looping keyframe ranges
    float hover;                             // how far it may rise off the ground while alive
    std::vector<int> deathEnds;              // the last key of each death clip
    int maxJoints = 30;                      // the wizard's burst spikes have joints of their own
    int minTriangles = 300;
};

const ModelCase kModels[] = {
    {"models/wizard/WizardANI.ms3d",
     -3.5f / 0.135f + 1.5f,
     54,
     2000,
     {{0, 2}, {2, 5}, {13, 17}},
     6,
     {38, 43, 48, 53},
     80},
    {"models/rock/RockMonsterS.ms3d", -6.0f / 0.135f - 25.0f, 16, 1500, {{0, 2}, {2, 5}, {5, 8}}, 6, {15}},
    {"models/water/RipperS.ms3d", -3.5f / 0.27f - 5.0f, 16, 1500, {{0, 2}, {2, 5}, {5, 8}}, 6, {15}},
    {"models/wind/SandStormS.ms3d", -(3.5f + 5.0f) / 0.135f - 5.0f, 16, 1500, {{0, 2}, {2, 5}, {5, 8}}, 6, {15}},
    {"models/fire/PhoenixS.ms3d", -5.0f / 0.35f - 10.0f, 16, 1500, {{0, 2}, {2, 5}, {5, 8}}, 14, {15}},
    // The monsters' low-detail models, drawn far away.
    {"models/rock/RockMonsterFar.ms3d", -6.0f / 0.135f - 25.0f, 16, 600, {{0, 2}, {2, 5}, {5, 8}}, 6, {15}, 30, 150},
    {"models/water/RipperFar.ms3d", -3.5f / 0.27f - 5.0f, 16, 600, {{0, 2}, {2, 5}, {5, 8}}, 6, {15}, 30, 150},
    {"models/wind/SandStormFar.ms3d",
     -(3.5f + 5.0f) / 0.135f - 5.0f,
     16,
     600,
     {{0, 2}, {2, 5}, {5, 8}},
     6,
     {15},
     30,
     150},
    {"models/fire/PhoenixFar.ms3d", -5.0f / 0.35f - 10.0f, 16, 600, {{0, 2}, {2, 5}, {5, 8}}, 14, {15}, 30, 150},
};

// GoogleTest finds this by argument-dependent lookup and prints the path as the parameter; without
// it a failing case would be shown as a dump of the struct's raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.path; }

std::string dataPath(const std::string& rel) { return std::string(VX_DATA_ROOT) + "/data/" + rel; }

std::string run(const std::string& command) { return vxtest::runCommand(command); }

// Picks the first "name: number" out of assimp's printed report, so a line "Faces:  1200" gives
// 1200 for "Faces". A missing entry gives -1, which no count can equal, so the caller's comparison
// fails instead of std::stol throwing.
long field(const std::string& text, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(name + ":\\s+(-?[0-9]+)"))) return -1;
    return std::stol(m[1]);
}

std::string lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The game's joint transforms: rotation Rz * Ry * Rx from three angles, then
// a translation; row-major 3 x 4.
struct Mat {
    double m[12];
    // Angles are in radians, in the order x, y, z; the translation lands in elements 3, 7 and 11.
    // With r = (0, 0, pi/2) the first two rows become 0 -1 0 and 1 0 0, so the point (1, 0, 0)
    // turns to (0, 1, 0).
    static Mat key(const std::array<float, 3>& r, const std::array<float, 3>& t) {
        double cr = std::cos(r[0]), sr = std::sin(r[0]), cp = std::cos(r[1]), sp = std::sin(r[1]);
        double cy = std::cos(r[2]), sy = std::sin(r[2]);
        return {{cp * cy, sr * sp * cy - cr * sy, cr * sp * cy + sr * sy, t[0], cp * sy, sr * sp * sy + cr * cy,
                 cr * sp * sy - sr * cy, t[1], -sp, sr * cp, cr * cp, t[2]}};
    }
    // Applies b first and then this matrix, so a parent stands on the left of its child. The
    // fourth row is taken as 0 0 0 1, which is why this matrix's own translation is added in the
    // last column alone.
    Mat operator*(const Mat& b) const {
        Mat r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i * 4 + j] = m[i * 4] * b.m[j] + m[i * 4 + 1] * b.m[4 + j] + m[i * 4 + 2] * b.m[8 + j] +
                                 (j == 3 ? m[i * 4 + 3] : 0);
        return r;
    }
    std::array<double, 3> point(const std::array<double, 3>& p) const {
        return {m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3], m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7],
                m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11]};
    }
    // Inverse of a rigid transform applied to a point.
    std::array<double, 3> inversePoint(const std::array<double, 3>& p) const {
        // Takes the translation off first, then multiplies by the transposed rotation, reading the
        // columns of m as rows. The transpose is the inverse just as long as the matrix holds no
        // scale or shear, which is true of products of key().
        double d[3] = {p[0] - m[3], p[1] - m[7], p[2] - m[11]};
        return {m[0] * d[0] + m[4] * d[1] + m[8] * d[2], m[1] * d[0] + m[5] * d[1] + m[9] * d[2],
                m[2] * d[0] + m[6] * d[1] + m[10] * d[2]};
    }
};

// Gives -1 for a root and -2 for a parent that isn't found before the joint itself. Searching
// earlier joints alone makes a parent listed after its child count as missing; the posing loops
// need that order, because they read the parent's finished matrix in a single pass. Names match
// without regard to case.
int parentIndex(const Ms3dModel& m, std::size_t i) {
    if (m.joints[i].parent.empty()) return -1;
    for (std::size_t k = 0; k < i; ++k)
        if (lower(m.joints[k].name) == lower(m.joints[i].parent)) return static_cast<int>(k);
    return -2;
}

// Lowest and highest y of the model drawn at keyframe `key`, skinned as the game does.
std::pair<double, double> extentAtKey(const Ms3dModel& m, int key) {
    // bind holds each joint's rest transform in model space, pose the same joint at the keyframe.
    // The key must exist in every joint's rotation and translation lists. A model without vertices
    // gives back the starting values 1e30 and -1e30.
    std::vector<Mat> bind(m.joints.size()), pose(m.joints.size());
    for (std::size_t j = 0; j < m.joints.size(); ++j) {
        const auto& jt = m.joints[j];
        Mat rel = Mat::key(jt.rotation, jt.position);
        // A key is relative to the joint's rest transform, not a replacement for it: a key of zero
        // angles and zero translation leaves the joint at rest.
        Mat anim = rel * Mat::key(jt.rotations[key].value, jt.translations[key].value);
        int p = parentIndex(m, j);
        bind[j] = p < 0 ? rel : bind[p] * rel;
        pose[j] = p < 0 ? anim : pose[p] * anim;
    }
    double low = 1e30, high = -1e30;
    for (const auto& v : m.vertices) {
        std::array<double, 3> p = {v.position[0], v.position[1], v.position[2]};
        // The inverse bind matrix carries the vertex from model space into its joint's space, and
        // the pose matrix carries it out again where the joint now stands. At a key that equals
        // the rest pose the two cancel and the vertex stays put. A vertex without a joint isn't
        // moved at all.
        if (v.bone >= 0) p = pose[v.bone].point(bind[v.bone].inversePoint(p));
        low = std::min(low, p[1]);
        high = std::max(high, p[1]);
    }
    return {low, high};
}

double lowestAtKey(const Ms3dModel& m, int key) { return extentAtKey(m, key).first; }

class ModelFile : public ::testing::TestWithParam<ModelCase> {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so the tests below can take a
        // fully read model for granted.
        ASSERT_TRUE(vxtest::readMs3d(dataPath(GetParam().path), model, error)) << GetParam().path << ": " << error;
    }
    Ms3dModel model;
};

TEST_P(ModelFile, IsWellFormedWithinTheBudget) {
    const Ms3dModel& m = model;
    EXPECT_EQ(m.version, 4);
    EXPECT_EQ(m.trailingBytes, 0u);
    EXPECT_LE(static_cast<int>(m.triangles.size()), GetParam().maxTriangles);
    EXPECT_GE(static_cast<int>(m.triangles.size()), GetParam().minTriangles);
    EXPECT_GE(m.joints.size(), 10u);
    EXPECT_LE(static_cast<int>(m.joints.size()), GetParam().maxJoints);
    // Accepts a root (-1) or a parent found earlier in the list; the -2 of a missing or later
    // parent fails here. The posing functions would treat such a joint as a root.
    for (std::size_t j = 0; j < m.joints.size(); ++j) EXPECT_GE(parentIndex(m, j), -1) << m.joints[j].name;
    for (const auto& v : m.vertices) {
        ASSERT_GE(v.bone, 0);
        ASSERT_LT(v.bone, static_cast<int>(m.joints.size()));
    }
    // Records which group lists each triangle. This catches a triangle listed twice, and the loop
    // over the triangles then compares the record with the group number stored in the triangle
    // itself, so the two descriptions of the grouping can't drift apart.
    std::vector<int> owner(m.triangles.size(), -1);
    for (std::size_t g = 0; g < m.groups.size(); ++g) {
        EXPECT_GE(m.groups[g].material, 0);
        EXPECT_LT(m.groups[g].material, static_cast<int>(m.materials.size()));
        for (int t : m.groups[g].triangles) {
            // Fatal, because t indexes owner on the next line.
            ASSERT_LT(t, static_cast<int>(m.triangles.size()));
            EXPECT_EQ(owner[t], -1) << "triangle in two groups";
            owner[t] = static_cast<int>(g);
        }
    }
    for (std::size_t t = 0; t < m.triangles.size(); ++t) {
        const auto& tri = m.triangles[t];
        EXPECT_EQ(owner[t], tri.group) << "triangle " << t;
        for (int k = 0; k < 3; ++k) {
            ASSERT_LT(tri.vertices[k], static_cast<int>(m.vertices.size()));
            const auto& n = tri.normals[k];
            EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-3);
            EXPECT_TRUE(tri.s[k] >= 0 && tri.s[k] <= 1 && tri.t[k] >= 0 && tri.t[k] <= 1);
        }
    }
}

TEST_P(ModelFile, KeyframesAreEvenAndIncreasingAndLoopsClose) {
    const Ms3dModel& m = model;
    ASSERT_FALSE(m.joints.empty());
    const auto& first = m.joints[0].rotations;
    // Fatal, so that the loop ranges of the table index existing keys further down. The first
    // joint's rotation times then serve as the reference for all the other lists.
    ASSERT_GE(static_cast<int>(first.size()), GetParam().minKeys);
    // The first key comes after time 0, so no duration of the table is 0.
    EXPECT_GT(first[0].time, 0.0f);
    for (const auto& j : m.joints) {
        ASSERT_EQ(j.rotations.size(), first.size()) << j.name;
        ASSERT_EQ(j.translations.size(), first.size()) << j.name;
        for (std::size_t k = 0; k < first.size(); ++k) {
            // Every joint must have its keys at the same times, and rotation and translation must
            // agree, so one key index means one moment for the whole skeleton.
            EXPECT_FLOAT_EQ(j.rotations[k].time, first[k].time) << j.name << " key " << k;
            EXPECT_FLOAT_EQ(j.translations[k].time, first[k].time) << j.name << " key " << k;
            if (k > 0) {
                EXPECT_GT(j.rotations[k].time, j.rotations[k - 1].time) << j.name << " key " << k;
            }
        }
    }
    // Key times are in seconds, so time multiplied by the frame rate gives a frame number: a last
    // key at 2.5 s and 24 frames a second needs at least 60 frames.
    EXPECT_GE(m.totalFrames, static_cast<int>(std::lround(first.back().time * m.fps)));
    for (const auto& [start, end] : GetParam().loops) {
        for (const auto& j : m.joints) {
            // Matrices are compared instead of angles, because angles a full turn apart describe
            // the same rotation. The rest transform can be left out, as it multiplies both ends of
            // the range alike.
            Mat a = Mat::key(j.rotations[start].value, j.translations[start].value);
            Mat b = Mat::key(j.rotations[end].value, j.translations[end].value);
            for (int e = 0; e < 12; ++e)
                EXPECT_NEAR(a.m[e], b.m[e], 1e-3) << j.name << " range " << start << "-" << end;
        }
    }
}

TEST_P(ModelFile, StandsOnTheGroundAtTheGameScale) {
    const Ms3dModel& m = model;
    const float ground = GetParam().groundY;
    // The rest of the band is judged from the same ground height. For the rock monster, with the
    // ground at about -69.4, the first key must have its lowest vertex between -69.9 and -68.9,
    // and the looping keys between -72.4 and -63.4.
    EXPECT_NEAR(lowestAtKey(m, 0), ground, 0.5);
    // Idle, walk and attack keep the feet near the ground: nothing sinks
    // into it or floats far above it (the models are 30 to 110 units tall;
    // the phoenix flies and may rise higher).
    for (const auto& [start, end] : GetParam().loops)
        for (int k = start; k <= end; ++k) {
            // Each in-between key is tested as well as the ends, since a loop that closes could
            // still dip or lift in the middle.
            double low = lowestAtKey(m, k);
            EXPECT_GT(low, ground - 3.0) << "key " << k;
            EXPECT_LT(low, ground + GetParam().hover) << "key " << k;
        }
}

TEST_P(ModelFile, DiesIntoAHeapOnTheGround) {
    const Ms3dModel& m = model;
    const float ground = GetParam().groundY;
    // The standing height runs from the ground to the highest vertex at key 0, not from the lowest
    // vertex, so a model that hovers a little is measured against the same base as its heap.
    const double standing = extentAtKey(m, 0).second - ground;
    for (int k : GetParam().deathEnds) {
        auto [low, high] = extentAtKey(m, k);
        EXPECT_GT(low, ground - 3.0) << "key " << k;
        EXPECT_LT(low, ground + 4.0) << "key " << k << " floats";
        // The top of the heap must be below three fifths of the standing height: a model 100 units
        // tall at key 0 has to end with no vertex 60 or more units above the ground.
        EXPECT_LT(high - ground, 0.6 * standing) << "key " << k << " still stands";
    }
}

TEST_P(ModelFile, AssimpReadsWhatWeWrote) {
    const Ms3dModel& m = model;
    const std::string file = dataPath(GetParam().path);
    // The -r flag asks for the import without post-processing, so that vertices aren't merged or
    // split and the counts can be compared directly. The error stream is folded in so that a
    // failed run shows its reason in the assertion message.
    const std::string info = run("assimp info '" + file + "' -r 2>&1");
    ASSERT_NE(info.find("Importing file"), std::string::npos) << info;
    EXPECT_EQ(field(info, "Faces"), static_cast<long>(m.triangles.size()));
    // A raw import keeps three corners a triangle.
    EXPECT_EQ(field(info, "Vertices"), 3 * static_cast<long>(m.triangles.size()));
    EXPECT_EQ(field(info, "Animation Channels"), static_cast<long>(m.joints.size()));
    // assimp counts for every group the joints its vertices are bound to.
    long bones = 0;
    for (const auto& g : m.groups) {
        // The set is made anew for each group, so a joint that moves vertices of two groups counts
        // twice in the sum.
        std::set<int> used;
        for (int t : g.triangles)
            for (int v : m.triangles[t].vertices) used.insert(m.vertices[v].bone);
        bones += static_cast<long>(used.size());
    }
    EXPECT_EQ(field(info, "Bones"), bones);
    // Taken from the stored positions, without skinning, to match the bounds assimp prints for the
    // imported meshes. The pattern captures x and y, and the second capture is the y compared
    // here.
    float low = 1e30f;
    for (const auto& v : m.vertices) low = std::min(low, v.position[1]);
    std::smatch mm;
    ASSERT_TRUE(std::regex_search(info, mm, std::regex("Minimum point\\s+\\(\\s*(\\S+)\\s+(\\S+)")));
    EXPECT_NEAR(std::stod(mm[2]), low, 1e-3);

    // The key lists, from assimp's dump of what it read.
    const std::string dump = std::string(VX_TEST_DIR) + "/" + fs::path(file).stem().string() + ".assxml";
    run("assimp dump '" + file + "' '" + dump + "' 2>&1");
    std::ifstream in(dump);
    ASSERT_TRUE(in) << dump;
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, std::pair<long, long>> counts;
    std::map<std::string, std::vector<double>> times;
    // Expects the position list straight after the opening tag; a node written otherwise isn't
    // matched and shows up as a missing joint in the count below.
    std::regex anim("<NodeAnim node=\"([^\"]+)\">\\s*<PositionKeyList num=\"([0-9]+)\">");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), anim); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const std::size_t at = static_cast<std::size_t>(it->position(0));
        std::smatch r;
        // Cuts the text at the end of this node, so that the rotation count and key times can't be
        // taken from the next joint.
        std::string rest = xml.substr(at, xml.find("</NodeAnim>", at) - at);
        ASSERT_TRUE(std::regex_search(rest, r, std::regex("<RotationKeyList num=\"([0-9]+)\">"))) << name;
        counts[name] = {std::stol((*it)[2]), std::stol(r[1])};
        // Both the pattern and the text are named variables because a regex iterator keeps
        // referring to them while it runs.
        std::regex key("<PositionKey time=\"([^\"]+)\">");
        for (auto k = std::sregex_iterator(rest.begin(), rest.end(), key); k != std::sregex_iterator(); ++k)
            times[name].push_back(std::stod((*k)[1]));
    }
    // The map is keyed by joint name, so two joints with the same name would fold into one entry
    // and fail here too.
    ASSERT_EQ(counts.size(), m.joints.size());
    for (const auto& j : m.joints) {
        ASSERT_TRUE(counts.count(j.name)) << j.name;
        EXPECT_EQ(counts[j.name].first, static_cast<long>(j.translations.size())) << j.name;
        EXPECT_EQ(counts[j.name].second, static_cast<long>(j.rotations.size())) << j.name;
        ASSERT_EQ(times[j.name].size(), j.translations.size()) << j.name;
        // Assimp reports key times in frames while our reader keeps seconds, hence the factor fps
        // in the comparison.
        for (std::size_t k = 0; k < j.translations.size(); ++k)
            EXPECT_NEAR(times[j.name][k], j.translations[k].time * m.fps, 1e-2) << j.name << " key " << k;
    }
    // Reached when no fatal assertion has fired; otherwise the dump stays on disk, where it can be
    // looked at.
    fs::remove(dump);
}

TEST_P(ModelFile, SkinsAre24BitTgaFilesThatResolve) {
    const std::string modelDir = fs::path(GetParam().path).parent_path().string();
    for (const auto& mat : model.materials) {
        ASSERT_FALSE(mat.texture.empty()) << mat.name;
        // The game's rule: ".\name" lies in the model's folder; anything
        // else is a path from the working directory. '\' separates folders.
        std::string path = mat.texture.rfind(".\\", 0) == 0 ? "data/" + modelDir + mat.texture.substr(1) : mat.texture;
        // For a model in models/rock, ".\skin.tga" loses its dot, becomes
        // "data/models/rock\skin.tga", and here "data/models/rock/skin.tga". The data root stands
        // in for the game's working directory.
        std::replace(path.begin(), path.end(), '\\', '/');
        std::ifstream f(std::string(VX_DATA_ROOT) + "/" + path, std::ios::binary);
        ASSERT_TRUE(f) << mat.texture << " -> " << path;
        unsigned char h[18];
        ASSERT_TRUE(f.read(reinterpret_cast<char*>(h), 18));
        EXPECT_EQ(h[0], 0);  // no image id: the game reads the pixels right after the header
        EXPECT_EQ(h[1], 0);  // no colour map
        EXPECT_EQ(h[2], 2);  // uncompressed true colour
        EXPECT_EQ(h[16], 24);
        // Width and height are stored low byte first: bytes 0 and 1 give 0 | (1 << 8) = 256.
        int w = h[12] | (h[13] << 8), ht = h[14] | (h[15] << 8);
        // A power of two has a single bit set, so w & (w - 1) is 0: 128 & 127 is 0, whereas 96 &
        // 95 is 64.
        EXPECT_TRUE(w >= 64 && (w & (w - 1)) == 0) << w;
        EXPECT_TRUE(ht >= 64 && (ht & (ht - 1)) == 0) << ht;
        f.seekg(0, std::ios::end);
        // The file must end with the last pixel, at three bytes each after the 18-byte header, so
        // neither a cut-off image nor a trailing footer passes.
        EXPECT_EQ(static_cast<long>(f.tellg()), 18L + 3L * w * ht);
    }
}

// Texels that lie on a line one or two texels wide: brighter or darker by
// more than `contrast` (0..255) than the texels on both sides of it, across
// or down.
std::vector<bool> thinLineTexels(const std::vector<double>& b, int w, int h, double contrast) {
    // Looks along one direction, given by dx and dy, from the texel before to two texels beyond.
    auto thin = [&](int x, int y, int dx, int dy) {
        auto at = [&](int o) { return b[static_cast<std::size_t>(y + o * dy) * w + (x + o * dx)]; };
        const double c = at(0), before = at(-1), after = at(1), beyond = at(2);
        if ((c - before > contrast && c - after > contrast) || (before - c > contrast && after - c > contrast))
            return true;
        // Here the texel and the next one are taken as a pair. With a contrast of 30, the run 100
        // 140 140 100 fails the single-texel test at the first 140 but passes this one, as the
        // darker of the pair is 40 above both neighbours. In 100 140 140 140 100 the texel beyond
        // is as bright as the pair, so a line three wide isn't marked.
        const double lo = std::min(c, after), hi = std::max(c, after);
        return (lo - before > contrast && lo - beyond > contrast) || (before - hi > contrast && beyond - hi > contrast);
    };
    std::vector<bool> on(static_cast<std::size_t>(w) * h, false);
    // The margin of two keeps at(-1) and at(2) inside the image in both directions; border texels
    // are therefore left unmarked.
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) on[static_cast<std::size_t>(y) * w + x] = thin(x, y, 1, 0) || thin(x, y, 0, 1);
    return on;
}

// Share of such texels in the whole skin, and in its worst 32 x 32 tile: a
// region of feathers or fins is a small part of a skin but shimmers all the
// same.
struct ThinShare {
    double whole = 0, worstTile = 0;
};
ThinShare thinLineShare(const std::vector<double>& b, int w, int h, double contrast) {
    const std::vector<bool> on = thinLineTexels(b, w, h, contrast);
    ThinShare s;
    s.whole = static_cast<double>(std::count(on.begin(), on.end(), true)) / (static_cast<double>(w) * h);
    const int tile = 32;
    // Whole tiles alone are counted. Sides that are powers of two from 64 up divide by 32 without
    // a remainder, so such a skin is covered completely.
    for (int ty = 0; ty + tile <= h; ty += tile)
        for (int tx = 0; tx + tile <= w; tx += tile) {
            int n = 0;
            for (int y = ty; y < ty + tile; ++y)
                for (int x = tx; x < tx + tile; ++x) n += on[static_cast<std::size_t>(y) * w + x] ? 1 : 0;
            s.worstTile = std::max(s.worstTile, static_cast<double>(n) / (tile * tile));
        }
    return s;
}

TEST_P(ModelFile, SkinsPaintNoLineThinnerThanThreeTexels) {
    // Skins are drawn without mipmaps: a line of one or two texels shimmers
    // as the model moves away, even a faint one across a patch of feathers.
    const std::string modelDir = fs::path(GetParam().path).parent_path().string();
    for (const auto& mat : model.materials) {
        std::string path = mat.texture.rfind(".\\", 0) == 0 ? "data/" + modelDir + mat.texture.substr(1) : mat.texture;
        std::replace(path.begin(), path.end(), '\\', '/');
        std::ifstream f(std::string(VX_DATA_ROOT) + "/" + path, std::ios::binary);
        ASSERT_TRUE(f) << path;
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 18u);
        const int w = bytes[12] | (bytes[13] << 8), h = bytes[14] | (bytes[15] << 8);
        // Fatal, because the brightness loop reads three bytes for every texel the header
        // promises.
        ASSERT_EQ(bytes.size(), 18u + 3u * w * h);
        std::vector<double> brightness(static_cast<std::size_t>(w) * h);
        // The plain mean of the three channels gives the same result whatever order the file
        // stores them in.
        for (std::size_t i = 0; i < brightness.size(); ++i)
            brightness[i] = (bytes[18 + 3 * i] + bytes[19 + 3 * i] + bytes[20 + 3 * i]) / 3.0;
        // Strong lines are limited over the whole skin and faint ones in the worst tile. A 256 x
        // 256 skin has 65536 texels, so at most 327 may be marked at a contrast of 50.
        EXPECT_LT(thinLineShare(brightness, w, h, 50.0).whole, 0.005) << path;
        const ThinShare faint = thinLineShare(brightness, w, h, 30.0);
        std::printf("%s: faint thin lines on %.2f %% of the skin, %.2f %% of its worst tile\n", path.c_str(),
                    100.0 * faint.whole, 100.0 * faint.worstTile);
        // A tile has 1024 texels, so ten marked ones (0.98 %) pass and eleven (1.07 %) fail.
        EXPECT_LT(faint.worstTile, 0.01) << path << ": a patch of faint one- or two-texel lines";
    }
}

// Model-space positions of every vertex drawn at keyframe `key`, skinned as the game does.
std::vector<std::array<double, 3>> posedVertices(const Ms3dModel& m, int key) {
    // Poses the joints as extentAtKey does, but keeps every point. The result is in the order of
    // m.vertices, which the Solids class and the burst test rely on when they use one index for
    // vertex, flag and position.
    std::vector<Mat> bind(m.joints.size()), pose(m.joints.size());
    for (std::size_t j = 0; j < m.joints.size(); ++j) {
        const auto& jt = m.joints[j];
        Mat rel = Mat::key(jt.rotation, jt.position);
        Mat anim = rel * Mat::key(jt.rotations[key].value, jt.translations[key].value);
        int p = parentIndex(m, j);
        bind[j] = p < 0 ? rel : bind[p] * rel;
        pose[j] = p < 0 ? anim : pose[p] * anim;
    }
    std::vector<std::array<double, 3>> out;
    for (const auto& v : m.vertices) {
        std::array<double, 3> p = {v.position[0], v.position[1], v.position[2]};
        if (v.bone >= 0) p = pose[v.bone].point(bind[v.bone].inversePoint(p));
        out.push_back(p);
    }
    return out;
}

// Whether a ray from o along d crosses triangle (a, b, c).
bool rayHits(const std::array<double, 3>& o, const std::array<double, 3>& d, const std::array<double, 3>& a,
             const std::array<double, 3>& b, const std::array<double, 3>& c) {
    auto sub = [](const std::array<double, 3>& x, const std::array<double, 3>& y) {
        return std::array<double, 3>{x[0] - y[0], x[1] - y[1], x[2] - y[2]};
    };
    auto cross = [](const std::array<double, 3>& x, const std::array<double, 3>& y) {
        return std::array<double, 3>{x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    };
    auto dot = [](const std::array<double, 3>& x, const std::array<double, 3>& y) {
        return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
    };
    // The Moller-Trumbore method: solves o + t * d = a + u * e1 + v * e2. For o = (0.25, 0.25,
    // -1), d = (0, 0, 1) and the triangle (0,0,0), (1,0,0), (0,1,0) it gets det = -1, u = 0.25, v
    // = 0.25 and t = 1, a hit.
    const auto e1 = sub(b, a), e2 = sub(c, a), p = cross(d, e2);
    const double det = dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
    // area; dividing by it would give meaningless values. Its sign is not tested, so triangles
    // count from either side.
    if (std::fabs(det) < 1e-12) return false;
    const auto t0 = sub(o, a);
    const double u = dot(t0, p) / det;
    if (u < 0 || u > 1) return false;
    const auto q = cross(t0, e1);
    const double v = dot(d, q) / det;
    if (v < 0 || u + v > 1) return false;
    // Crossings behind the origin must not count, or the odd-even rule in Solids::inside would see
    // both sides of the surface.
    return dot(e2, q) / det > 0;
}

// The model's closed solids other than the strike pieces, each a set of
// triangles joined by shared vertices, posed at a key; a point lies inside
// one when rays from it cross that solid's surface an odd number of times.
class Solids {
public:
    // Keeps a reference to the positions, not a copy, so the vector passed as `at` must outlive
    // this object. Both skip and at are indexed by vertex number.
    Solids(const Ms3dModel& m, const std::vector<bool>& skip, const std::vector<std::array<double, 3>>& at) : at_(at) {
        std::vector<int> root(m.vertices.size());
        for (std::size_t i = 0; i < root.size(); ++i) root[i] = static_cast<int>(i);
        // A union-find: each vertex points towards a representative, and find shortens the path as
        // it returns. Joining the corners of every triangle leaves one representative for each
        // connected piece. Vertices at the same place but with different numbers aren't joined.
        std::function<int(int)> find = [&](int i) { return root[i] == i ? i : root[i] = find(root[i]); };
        for (const auto& t : m.triangles)
            for (int k = 1; k < 3; ++k) root[find(t.vertices[k])] = find(t.vertices[0]);
        std::map<int, std::size_t> index;
        for (const auto& t : m.triangles) {
            // The first corner decides for the whole triangle, which relies on no triangle mixing
            // strike vertices with body vertices.
            if (skip[t.vertices[0]]) continue;
            const int r = find(t.vertices[0]);
            if (!index.count(r)) {
                // The slot number is taken before the empty solid is appended, so it is the index
                // of the new element.
                index[r] = solids_.size();
                solids_.emplace_back();
            }
            solids_[index[r]].push_back(t.vertices);
        }
    }
    bool inside(const std::array<double, 3>& p) const {
        // Three slightly skewed rays, so that none runs along an edge; two of three decide.
        const std::array<double, 3> rays[3] = {{1, 0.013, 0.007}, {0.011, 1, 0.017}, {0.009, 0.019, 1}};
        // Each solid is counted by itself, because solids may overlap: a point inside two of them
        // would have one crossing from each, and the total of two would look like outside.
        for (const auto& solid : solids_) {
            int odd = 0;
            for (const auto& d : rays) {
                int hits = 0;
                for (const auto& t : solid) hits += rayHits(p, d, at_[t[0]], at_[t[1]], at_[t[2]]) ? 1 : 0;
                odd += hits % 2;
            }
            if (odd >= 2) return true;
        }
        return false;
    }

private:
    const std::vector<std::array<double, 3>>& at_;
    std::vector<std::vector<std::array<int, 3>>> solids_;
};

struct StrikeCase {
    const char* path;
    int strikeKey;  // the attack's striking keyframe
};

class StrikeBurstOf : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(StrikeBurstOf, HidesInsideTheBodyUntilTheStrikeThrowsItOut) {
    Ms3dModel m;
    std::string error;
    ASSERT_TRUE(vxtest::readMs3d(dataPath(GetParam().path), m, error)) << error;
    std::vector<bool> piece(m.vertices.size(), false);
    int pieces = 0;
    for (std::size_t v = 0; v < m.vertices.size(); ++v) {
        const int b = m.vertices[v].bone;
        // rfind from position 0 tests whether the joint's name begins with "strike_", with case
        // respected. Whatever hangs on such a joint is a burst piece and is left out of the body
        // that has to hide it.
        piece[v] = b >= 0 && m.joints[b].name.rfind("strike_", 0) == 0;
        pieces += piece[v] ? 1 : 0;
    }
    ASSERT_GT(pieces, 0) << "no strike burst";
    const int keys = static_cast<int>(m.joints[0].rotations.size());
    for (int k = 0; k < keys; ++k) {
        const auto at = posedVertices(m, k);
        // Rebuilt for every key, since the body moves as well as the burst. It refers to the
        // positions in `at`, so it has to be declared after them.
        const Solids body(m, piece, at);
        int outside = 0;
        for (std::size_t v = 0; v < at.size(); ++v) outside += piece[v] && !body.inside(at[v]) ? 1 : 0;
        if (k == GetParam().strikeKey) {
            // Integer division: of 41 burst corners, 21 or more must be outside.
            EXPECT_GT(outside, pieces / 2) << "the burst stays hidden at the strike";
        } else {
            EXPECT_EQ(outside, 0) << "key " << k << ": " << outside << " of " << pieces << " burst corners show";
        }
    }
}

const StrikeCase kStrikes[] = {
    {"models/rock/RockMonsterS.ms3d", 7},
    {"models/water/RipperS.ms3d", 7},
    {"models/wind/SandStormS.ms3d", 7},
    {"models/fire/PhoenixS.ms3d", 7},
};

// The stem serves as the case name because GoogleTest accepts letters, digits and underscores
// there, and the slashes and dots of a path would be refused. Stems must stay unique within a
// suite.
INSTANTIATE_TEST_SUITE_P(Monsters, StrikeBurstOf, ::testing::ValuesIn(kStrikes),
                         [](const auto& info) { return fs::path(info.param.path).stem().string(); });

INSTANTIATE_TEST_SUITE_P(Models, ModelFile, ::testing::ValuesIn(kModels), [](const auto& info) {
    std::string n = fs::path(info.param.path).stem().string();
    return n;
});

// Each low-detail model is its full model thinned: the same skeleton, keys,
// groups and materials (so the full model's pose and skin serve it), a
// quarter to two fifths of the triangles, and every vertex one of the full
// model's, bound to the same joint.
TEST(FarModels, AreTheirFullModelsThinned) {
    const std::pair<const char*, const char*> pairs[] = {
        {"models/rock/RockMonsterS.ms3d", "models/rock/RockMonsterFar.ms3d"},
        {"models/water/RipperS.ms3d", "models/water/RipperFar.ms3d"},
        {"models/wind/SandStormS.ms3d", "models/wind/SandStormFar.ms3d"},
        {"models/fire/PhoenixS.ms3d", "models/fire/PhoenixFar.ms3d"},
    };
    for (const auto& [fullPath, farPath] : pairs) {
        Ms3dModel full, far;
        std::string error;
        ASSERT_TRUE(vxtest::readMs3d(dataPath(fullPath), full, error)) << error;
        ASSERT_TRUE(vxtest::readMs3d(dataPath(farPath), far, error)) << error;
        // With 1200 triangles in the full model, the limits below admit 181 to 539 in the thinned
        // one.
        const double share = static_cast<double>(far.triangles.size()) / static_cast<double>(full.triangles.size());
        EXPECT_GT(share, 0.15) << farPath;
        EXPECT_LT(share, 0.45) << farPath;
        ASSERT_EQ(far.joints.size(), full.joints.size()) << farPath;
        for (std::size_t j = 0; j < full.joints.size(); ++j) {
            EXPECT_EQ(far.joints[j].name, full.joints[j].name);
            EXPECT_EQ(far.joints[j].parent, full.joints[j].parent);
            ASSERT_EQ(far.joints[j].rotations.size(), full.joints[j].rotations.size());
            for (std::size_t k = 0; k < full.joints[j].rotations.size(); ++k) {
                // Exact equality, without a tolerance: a pose computed from one model's keys has
                // to fit the other's vertices.
                EXPECT_EQ(far.joints[j].rotations[k].value, full.joints[j].rotations[k].value);
                EXPECT_EQ(far.joints[j].translations[k].value, full.joints[j].translations[k].value);
            }
        }
        ASSERT_EQ(far.materials.size(), full.materials.size());
        for (std::size_t i = 0; i < full.materials.size(); ++i)
            EXPECT_EQ(far.materials[i].texture, full.materials[i].texture);
        ASSERT_EQ(far.groups.size(), full.groups.size());
        for (std::size_t g = 0; g < full.groups.size(); ++g) {
            EXPECT_EQ(far.groups[g].material, full.groups[g].material);
            // A group without triangles would still satisfy the count above, yet that part of the
            // creature would vanish at a distance.
            EXPECT_FALSE(far.groups[g].triangles.empty()) << farPath << " loses group " << full.groups[g].name;
        }
        // Position and joint form one key, compared exactly, so a vertex that was moved slightly
        // or bound to another joint isn't found.
        std::set<std::pair<std::array<float, 3>, int>> fullVertices;
        for (const auto& v : full.vertices) fullVertices.insert({v.position, v.bone});
        for (const auto& v : far.vertices)
            EXPECT_TRUE(fullVertices.count({v.position, v.bone})) << farPath << " has a vertex of its own";
    }
}

TEST(ModelSkins, AtLeastOneModelNamesItsSkinInItsOwnFolder) {
    int relative = 0;
    for (const auto& c : kModels) {
        Ms3dModel m;
        std::string error;
        ASSERT_TRUE(vxtest::readMs3d(dataPath(c.path), m, error)) << error;
        for (const auto& mat : m.materials) relative += mat.texture.rfind(".\\", 0) == 0;
    }
    // Guarantees that the skin tests above meet the folder-relative form of the path at least
    // once, not just paths from the working directory.
    EXPECT_GT(relative, 0);
}

TEST(ModelGenerator, WritesTheSameBytesOnEveryRun) {
    const fs::path fresh = fs::path(VX_TEST_DIR) / "models_fresh";
    // Clears what an earlier, aborted run may have left, which would otherwise be compared and
    // counted along with the new files.
    fs::remove_all(fresh);
    ASSERT_TRUE(gen::generateModels(fresh.string()));
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(fresh)) {
        if (!e.is_regular_file()) continue;
        // The generator lays its files out below the given root as they lie below data/, so the
        // relative path leads straight to the build's copy.
        const fs::path rel = fs::relative(e.path(), fresh);
        std::ifstream a(e.path(), std::ios::binary), b(dataPath(rel.string()), std::ios::binary);
        ASSERT_TRUE(b) << rel;
        std::string x((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
        std::string y((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
        // Compared inside EXPECT_TRUE so that a difference doesn't print two whole binary files,
        // as EXPECT_EQ would.
        EXPECT_TRUE(x == y) << rel << " differs from the build's copy";
        ++files;
    }
    // The loop walks over the fresh files alone, so this count is what notices a file the
    // generator no longer writes. It has to change when the set of generated files does.
    EXPECT_EQ(files, 14);
    fs::remove_all(fresh);
}

}  // namespace
