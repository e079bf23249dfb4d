// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gles2/gles2_functions.h"

namespace gles2 {

// Starts from an empty list, so it can be called again after a failure. A missing name does not
// stop the lookups, so missing_ ends up naming every absent entry point.
bool Functions::load(void* (*lookup)(const char* name)) {
    missing_.clear();
#ifdef __EMSCRIPTEN__
    (void)lookup;
#define VX_GLES2_LOAD(name, ret, params) this->name = ::name;
#else
#define VX_GLES2_LOAD(name, ret, params)                                 \
    this->name = reinterpret_cast<ret(APIENTRYP) params>(lookup(#name)); \
    if (this->name == nullptr) missing_ += missing_.empty() ? #name : " " #name;
#endif
    VX_GLES2_FUNCTIONS(VX_GLES2_LOAD)
#undef VX_GLES2_LOAD
    return missing_.empty();
}

}  // namespace gles2
