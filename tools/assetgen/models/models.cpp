// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/models.h"

#include <cstdio>
#include <vector>

#include "kit/image_writer.h"
#include "models/low_detail.h"
#include "models/model_catalog.h"

namespace gen {

namespace {

const float kFarModelShare = 0.25f;

}  // namespace

bool generateModels(const std::string& dataDir) {
    bool ok = true;
    for (const ModelDesign& d : buildAllModels()) {
        std::vector<std::uint8_t> bytes = d.toFile().encode();
        const std::string model = dataDir + "/" + d.modelFile, skin = dataDir + "/" + d.skinFile;
        const std::string folder = model.substr(0, model.find_last_of('/'));
        if (bytes.empty()) {
            std::fprintf(stderr, "vx_assetgen: %s does not fit the model format\n", d.name.c_str());
            ok = false;
            continue;
        }
        if (!makeDirs(folder) || !writeFile(model, bytes) || !writeFile(skin, encodeTga24(d.skin))) {
            std::fprintf(stderr, "vx_assetgen: cannot write %s\n", model.c_str());
            ok = false;
        }
        if (!d.farModelFile.empty()) {
            // Aiming at a quarter of the triangles (seams, joints and the
            // pieces' sizes keep somewhat more): what a monster shows from
            // beyond some thirty units.
            const std::string far = dataDir + "/" + d.farModelFile;
            if (!writeFile(far, lowDetail(d.toFile(), kFarModelShare).encode())) {
                std::fprintf(stderr, "vx_assetgen: cannot write %s\n", far.c_str());
                ok = false;
            }
        }
    }
    return ok;
}

}  // namespace gen
