// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/renderer.h"

#include "render/backends.h"

namespace render {

namespace {

// Never destroyed: textures and fonts released during the program's exit
// still find a renderer to hand their names back to.
std::unique_ptr<Renderer>& installed() {
    static std::unique_ptr<Renderer>* renderer = new std::unique_ptr<Renderer>();
    return *renderer;
}

}  // namespace

Renderer& Renderer::current() {
    std::unique_ptr<Renderer>& renderer = installed();
    if (!renderer) renderer = makeDefaultRenderer();
    return *renderer;
}

void Renderer::install(std::unique_ptr<Renderer> renderer) { installed() = std::move(renderer); }

}  // namespace render
