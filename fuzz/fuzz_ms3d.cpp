// SPDX-License-Identifier: GPL-3.0-or-later
// MS3D loader on bytes in memory, with its skins uploaded (a material named
// ".\skin.tga" finds a small skin beside the model), then a few animation
// steps and a draw of whatever loaded, with the ranges a creature might choose.
#include <GL/gl.h>

#include "assets/model_object.h"
#include "fuzz_support.h"

namespace {

class FuzzModel : public ModelObject {
public:
    void onAnimationEnd() override {
        rangeStart = nextStart;
        rangeEnd = nextEnd;
    }
    int nextStart = 0;
    int nextEnd = 0;
};

// A 3 x 5 24-bit skin: rows of 9 bytes, which only an upload that reads
// tightly packed rows takes whole.
void writeSkin(const std::string& path) {
    std::vector<std::uint8_t> tga(18, 0);
    tga[2] = 2;
    tga[12] = 3;
    tga[14] = 5;
    tga[16] = 24;
    for (int i = 0; i < 3 * 5 * 3; ++i) tga.push_back(static_cast<std::uint8_t>(i * 17));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(tga.data(), 1, tga.size(), f) != tga.size()) std::abort();
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vxfuzz::makeContext();
    writeSkin(vxfuzz::scratchDir() + "/skin.tga");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzModel m;
    // The last byte picks a range, so ranges inside and outside the model are tried.
    if (size > 0) {
        m.nextStart = (data[size - 1] & 0x0F) - 2;
        m.nextEnd = m.nextStart + (data[size - 1] >> 4);
    }
    m.loadModelFromMemory(data, size, vxfuzz::scratchDir().c_str());
    const float steps[] = {0.0f, 0.016f, 0.5f, 3.0f, 1e9f};
    for (float step : steps) {
        m.advanceAnimation(step);
        m.drawModel();
    }
    glFinish();
    return 0;
}
