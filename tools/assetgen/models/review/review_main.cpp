// SPDX-License-Identifier: GPL-3.0-or-later
// The models' review program (built only into vx_models_review): renders the
// model sheet through the game's model loader from data/ in the working
// directory (and the monsters' low-detail models on a sheet of their own),
// and close-ups of every model from the generator's own meshes.
// Usage: vx_models_review SHEET.png [DATA_DIR]   (DATA_DIR: write the models there first)
#include <cstdio>
#include <string>

#include "kit/image_writer.h"
#include "kit/picture_check.h"
#include "models/review/game_sheet.h"
#include "models/model_catalog.h"
#include "models/model_closeups.h"
#include "models/models.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SHEET.png [DATA_DIR]\n", argv[0]);
        return 2;
    }
    if (argc > 2 && !gen::generateModels(argv[2])) return 1;
    const std::vector<gen::ModelDesign> models = gen::buildAllModels();
    for (const auto& d : models)
        std::printf("%-12s %5zu vertices %5zu triangles %3d joints %3d keys  lowest y %.2f (ground %.2f)\n",
                    d.name.c_str(), d.mesh.vertices().size(), d.mesh.triangles().size(), d.rig.jointCount(),
                    d.rig.keyCount(), d.mesh.lowest(), d.groundY());
    const std::string sheet = argv[1];
    std::size_t slash = sheet.find_last_of('/');
    if (slash != std::string::npos) gen::makeDirs(sheet.substr(0, slash));
    gen::RgbImage image;
    std::string error;
    if (!gen::GameSheet(models).render(image, error)) {
        std::fprintf(stderr, "model sheet: %s\n", error.c_str());
        return 1;
    }
    // Each sheet must show something and be written.
    auto write = [](const std::string& path, const gen::RgbImage& picture) {
        const bool shows = gen::checkPicture(path, picture);
        return gen::writePng(path, picture) && gen::checkFile(path) && shows;
    };
    if (!write(sheet, image)) {
        std::fprintf(stderr, "cannot write %s, or it shows nothing\n", sheet.c_str());
        return 1;
    }
    gen::RgbImage view;
    if (!gen::GameSheet(models).renderGameView(view, error)) {
        std::fprintf(stderr, "game view: %s\n", error.c_str());
        return 1;
    }
    if (!write(sheet.substr(0, sheet.size() - 4) + "_game_view.png", view)) return 1;
    // The monsters' low-detail models on a sheet of their own, to hold
    // beside the full one.
    std::vector<gen::ModelDesign> far;
    for (const auto& d : models) {
        if (d.farModelFile.empty()) continue;
        far.push_back(d);
        far.back().modelFile = d.farModelFile;
    }
    gen::RgbImage farSheet;
    if (!gen::GameSheet(far).render(farSheet, error) ||
        !write(sheet.substr(0, sheet.size() - 4) + "_far.png", farSheet)) {
        std::fprintf(stderr, "far model sheet: %s\n", error.c_str());
        return 1;
    }
    std::string closeups = sheet.substr(0, sheet.size() - 4) + "_closeups.png";
    if (sheet.size() > 4 && !write(closeups, gen::ModelCloseups(models).render())) return 1;
    return 0;
}
