// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/backends.h"

#include "platform/platform.h"
#include "render/gl1/gl1_renderer.h"
#include "render/gles2/gles2_renderer.h"

namespace render {

bool isRendererName(const std::string& name) { return name == "gl1" || name == "gles2"; }

std::unique_ptr<Renderer> makeRenderer(const std::string& name, std::string& why) {
    why.clear();
    if (name == "gl1") return std::make_unique<Gl1Renderer>();
    if (name == "gles2") return std::make_unique<gles2::Gles2Renderer>(platform::glProcAddress);
    why = "there is no renderer named '" + name + "' (gl1 or gles2)";
    return nullptr;
}

}  // namespace render
