// SPDX-License-Identifier: GPL-3.0-or-later
// The content generator: writes every file below data/ that the game reads.
// Usage: vx_assetgen DATA_DIR
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "landscape/landscape.h"
#include "models/models.h"
#include "pictures/pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    const std::string dataDir = argv[1];
    // The four groups write disjoint files and share nothing: run them side by side.
    std::vector<std::function<bool(const std::string&)>> groups = {gen::generateLandscapes, gen::generatePictures,
                                                                   gen::generateModels, gen::generateSounds};
    std::vector<char> ok(groups.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < groups.size(); ++i)
        threads.emplace_back([&, i] { ok[i] = groups[i](dataDir) ? 1 : 0; });
    for (auto& t : threads) t.join();
    for (char c : ok)
        if (!c) return 1;
    return 0;
}
