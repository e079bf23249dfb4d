// SPDX-License-Identifier: GPL-3.0-or-later
// Every model the content generator writes loads with our loader, with the
// counts an independent reader (assimp) finds in the same file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/asset_files.h"
#include "assets/model_object.h"
#include "support/gl_test.h"
#include "support/command.h"

namespace {

// Loads each .ms3d file below data/models with ModelObject, has the assimp command line tool read
// the same file, and compares the counts. The tool's text output is parsed with regular
// expressions into AssimpCounts, which the test then checks against the loaded model mesh by mesh
// and joint by joint. Commands run with stderr joined to stdout, so both streams land in the
// returned text. The model folder is a relative path, so the working directory decides what is
// found; with no models or no assimp the test is skipped.
std::string run(const std::string& command) { return vxtest::runCommand(command + " 2>&1"); }

// The shell's command -v prints where a program is found and nothing when it is not, so the name
// appears only if assimp is there.
bool haveAssimp() { return run("command -v assimp").find("assimp") != std::string::npos; }

std::vector<std::string> generatedModels() {
    std::vector<std::string> paths;
    // With the error code a missing folder gives an empty iteration instead of an exception, and
    // the empty list then skips the test.
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator("data/models", ec)) {
        if (e.path().extension() == ".ms3d") paths.push_back(e.path().generic_string());
    }
    // Directory order is unspecified; sorting makes runs visit the models in the same order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Reads the number after a label at the start of a line: "Faces:   128" gives 128, and a label
// that is not found gives -1. The pattern begins with a newline, so the caller puts one before the
// text to let its first line match too.
int field(const std::string& text, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("\n" + name + ":\\s+(\\d+)"))) return -1;
    return std::stoi(m[1]);
}

// What assimp reads in a model.
struct AssimpCounts {
    // -1 stands for not read, which cannot be mistaken for a real count of 0.
    int meshes = -1, materials = -1, vertices = -1, faces = -1, channels = -1;
    struct Mesh {
        int vertices, bones, faces;
    };
    std::vector<Mesh> perMesh;
    std::vector<int> positionKeys, rotationKeys;  // per animated joint
};

AssimpCounts readWithAssimp(const std::string& path) {
    AssimpCounts c;
    // A raw import: no step joins or drops anything.
    std::string info = "\n" + run("assimp info '" + path + "' -r");
    c.meshes = field(info, "Meshes");
    c.materials = field(info, "Materials");
    c.vertices = field(info, "Vertices");
    c.faces = field(info, "Faces");
    c.channels = field(info, "Animation Channels");
    // A row such as "  0 (body): [30 / 2 / 10 | " gives 30 vertices, 2 bones and 10 faces, the
    // order of the fields in Mesh.
    std::regex meshLine(R"(\n\s+\d+ \(.*\): \[(\d+) / (\d+) / (\d+) \| )");
    for (std::sregex_iterator it(info.begin(), info.end(), meshLine), end; it != end; ++it) {
        c.perMesh.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3])});
    }
    std::string xml = fx::scratchDir() + "/assimp-dump.xml";
    run("assimp dump '" + path + "' '" + xml + "' -xml");
    std::string dump;
    // If the dump cannot be opened both key lists stay empty, and the test then fails for a model
    // that has joints.
    if (std::FILE* f = std::fopen(xml.c_str(), "r")) {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) dump.append(buffer, n);
        std::fclose(f);
    }
    // The pattern itself contains a parenthesis followed by a quote, which would end a plain raw
    // string, hence the re delimiter. Each match is one joint's list: PositionKeyList num="24"
    // adds 24 to positionKeys.
    std::regex keys(R"re(<(Position|Rotation)KeyList num="(\d+)")re");
    for (std::sregex_iterator it(dump.begin(), dump.end(), keys), end; it != end; ++it) {
        ((*it)[1] == "Position" ? c.positionKeys : c.rotationKeys).push_back(std::stoi((*it)[2]));
    }
    return c;
}

class GeneratedModels : public vxtest::GLTest {};

TEST_F(GeneratedModels, LoadWithTheCountsAssimpReads) {
    std::vector<std::string> models = generatedModels();
    if (models.empty()) GTEST_SKIP() << "no generated models below data/models";
    if (!haveAssimp()) GTEST_SKIP() << "assimp not installed";
    for (const std::string& path : models) {
        SCOPED_TRACE(path);
        ModelObject model;
        // A fatal check: it ends the whole test, so the models after a failing one are not
        // examined.
        ASSERT_TRUE(model.loadModel(path.c_str()));
        AssimpCounts a = readWithAssimp(path);

        EXPECT_EQ(a.materials, model.numMaterials);
        for (int i = 0; i < model.numMaterials; ++i) {
            ASSERT_NE(model.materials[i].texture, nullptr) << model.materials[i].textureFile;
            // A skin that cannot be loaded still leaves a texture object, with width 0, so the
            // pointer alone proves nothing.
            EXPECT_GT(model.materials[i].texture->width, 0) << model.materials[i].textureFile;
        }

        // Triangles: assimp makes one mesh of each group that has any.
        std::vector<const ModelMesh*> meshes;
        int faces = 0;
        for (int i = 0; i < model.numMeshes; ++i) {
            // Skipping empty groups keeps meshes[m] in step with assimp's perMesh[m].
            if (model.meshes[i].numTriangles > 0) meshes.push_back(&model.meshes[i]);
            faces += model.meshes[i].numTriangles;
        }
        EXPECT_EQ(a.faces, faces);
        // A triangle that is in no group, or listed twice, shifts the sum away from the model's
        // own total.
        EXPECT_EQ(faces, model.numTriangles);
        ASSERT_EQ(a.meshes, static_cast<int>(meshes.size()));
        // Fatal because the loop below indexes perMesh by the same m.
        ASSERT_EQ(a.perMesh.size(), meshes.size());

        // Vertices: the raw import gives each corner a vertex of its own,
        // copied from the file's vertex its index names; bones: the joints
        // a mesh's corners are bound to.
        int corners = 0;
        for (std::size_t m = 0; m < meshes.size(); ++m) {
            // Sets, so that a joint shared by many corners counts once: corners on joints 3, 3, 4
            // and -1 give 2 bones, as -1 means unbound.
            std::set<int> used, bones;
            for (int k = 0; k < meshes[m]->numTriangles; ++k) {
                const ModelTriangle& t = model.triangles[meshes[m]->triangleIndices[k]];
                for (int index : t.vertexIndices) {
                    used.insert(index);
                    int bone = model.vertices[index].boneIndex;
                    if (bone >= 0) bones.insert(bone);
                }
            }
            EXPECT_EQ(a.perMesh[m].faces, meshes[m]->numTriangles) << "mesh " << m;
            // Shared corners are not joined in the raw import, so 10 triangles give 30 vertices
            // however few the file stores.
            EXPECT_EQ(a.perMesh[m].vertices, 3 * meshes[m]->numTriangles) << "mesh " << m;
            EXPECT_EQ(a.perMesh[m].bones, static_cast<int>(bones.size())) << "mesh " << m;
            corners += 3 * meshes[m]->numTriangles;
            EXPECT_LE(used.size(), static_cast<std::size_t>(model.numVertices));
        }
        EXPECT_EQ(a.vertices, corners);

        // Joints and keyframes: one animation channel per joint, each with
        // every keyframe.
        EXPECT_EQ(a.channels, model.numJoints);
        EXPECT_EQ(static_cast<int>(a.positionKeys.size()), model.numJoints);
        for (int keys : a.positionKeys) EXPECT_EQ(keys, model.numKeyframes);
        for (int keys : a.rotationKeys) EXPECT_EQ(keys, model.numKeyframes);
        EXPECT_GE(model.numKeyframes, 16);
    }
}

}  // namespace
