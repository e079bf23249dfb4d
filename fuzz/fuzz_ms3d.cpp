// MS3D loader, then a few animation steps and a draw of whatever loaded,
// with the ranges a creature might choose.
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vxfuzz::makeContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = vxfuzz::writeInput("ms3d", data, size);
    FuzzModel m;
    // The last byte picks a range, so ranges inside and outside the model are tried.
    if (size > 0) {
        m.nextStart = (data[size - 1] & 0x0F) - 2;
        m.nextEnd = m.nextStart + (data[size - 1] >> 4);
    }
    m.loadModel(path.c_str());
    const float steps[] = {0.0f, 0.016f, 0.5f, 3.0f, 1e9f};
    for (float step : steps) {
        m.advanceAnimation(step);
        m.drawModel();
    }
    glFinish();
    return 0;
}
