// SPDX-License-Identifier: GPL-3.0-or-later
// The content generator built for the browser: the groups that need no
// font (landscape, models, sounds), one per run, so that the page can run
// them side by side in workers of their own. The pictures, drawn with
// FreeType, come with the page instead.
// Usage: vx_assetgen_web DATA_DIR GROUP
#include <cstdio>
#include <cstring>

#include "audio/audio.h"
#include "landscape/landscape.h"
#include "models/models.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR landscape|models|sounds\n", argv[0]);
        return 2;
    }
    const std::string dataDir = argv[1];
    if (std::strcmp(argv[2], "landscape") == 0) return gen::generateLandscapes(dataDir) ? 0 : 1;
    if (std::strcmp(argv[2], "models") == 0) return gen::generateModels(dataDir) ? 0 : 1;
    if (std::strcmp(argv[2], "sounds") == 0) return gen::generateSounds(dataDir) ? 0 : 1;
    std::fprintf(stderr, "%s: no content group %s\n", argv[0], argv[2]);
    return 2;
}
