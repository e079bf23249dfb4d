// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/backends.h"

#if VX_RENDER_GL1
#include "render/gl1/gl1_renderer.h"
#endif
#if VX_RENDER_GLES2
#include "platform/platform.h"
#include "render/gles2/gles2_renderer.h"
#endif

namespace render {

// The match is exact and case-sensitive, so "GL1" is refused; a name added here needs its branches
// in makeRenderer too.
bool isRendererName(const std::string& name) { return name == "gl1" || name == "gles2"; }

std::unique_ptr<Renderer> makeRenderer(const std::string& name, std::string& why) {
    // Emptied first, so a reason left by an earlier failed call does not outlive a success.
    why.clear();
#if VX_RENDER_GL1
    if (name == "gl1") return std::make_unique<Gl1Renderer>();
#endif
#if VX_RENDER_GLES2
    if (name == "gles2") return std::make_unique<gles2::Gles2Renderer>(platform::glProcAddress);
#endif
    // Reached for "gles2" only when the branch above is compiled out, since that one returns.
    if (name == "gles2") {
        why = "the gles2 renderer is not available in this build; use --renderer gl1";
        return nullptr;
    }
    if (name == "gl1") {
        why = "the gl1 renderer is not available in this build; use --renderer gles2";
        return nullptr;
    }
    why = "there is no renderer named '" + name + "' (gl1 or gles2)";
    return nullptr;
}

std::unique_ptr<Renderer> makeDefaultRenderer() {
    std::string why;
    // The order is the preference: with gl1 compiled out, the first pass yields null and the
    // second tries gles2.
    for (const char* name : {"gl1", "gles2"}) {
        if (std::unique_ptr<Renderer> renderer = makeRenderer(name, why)) return renderer;
    }
    return nullptr;
}

}  // namespace render
