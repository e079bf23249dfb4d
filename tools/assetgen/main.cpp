// SPDX-License-Identifier: GPL-3.0-or-later
// The content generator: writes every file below data/ that the game reads.
// Usage: vx_assetgen DATA_DIR [GROUP...]
//   GROUP: landscape, pictures, models or sounds; none names all four.
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "landscape/landscape.h"
#include "models/models.h"
#include "pictures/pictures.h"

namespace {

struct Group {
    const char* name;
    bool (*generate)(const std::string&);
};
const Group kGroups[] = {{"landscape", gen::generateLandscapes},
                         {"pictures", gen::generatePictures},
                         {"models", gen::generateModels},
                         {"sounds", gen::generateSounds}};

const Group* findGroup(const char* name) {
    for (const Group& g : kGroups)
        if (std::strcmp(g.name, name) == 0) return &g;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR [landscape|pictures|models|sounds...]\n", argv[0]);
        return 2;
    }
    const std::string dataDir = argv[1];
    std::vector<const Group*> groups;
    for (int i = 2; i < argc; ++i) {
        const Group* g = findGroup(argv[i]);
        if (!g) {
            std::fprintf(stderr, "%s: no content group %s\n", argv[0], argv[i]);
            return 2;
        }
        groups.push_back(g);
    }
    if (groups.empty())
        for (const Group& g : kGroups) groups.push_back(&g);
    // The groups write disjoint files and share nothing: run them side by side.
    std::vector<char> ok(groups.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < groups.size(); ++i)
        threads.emplace_back([&, i] { ok[i] = groups[i]->generate(dataDir) ? 1 : 0; });
    for (auto& t : threads) t.join();
    for (char c : ok)
        if (!c) return 1;
    return 0;
}
