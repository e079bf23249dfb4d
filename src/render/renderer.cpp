// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/renderer.h"

#include "render/gl1/gl1_renderer.h"

namespace render {

namespace {

std::unique_ptr<Renderer>& installed() {
    static std::unique_ptr<Renderer> renderer;
    return renderer;
}

}  // namespace

Renderer& Renderer::current() {
    std::unique_ptr<Renderer>& renderer = installed();
    if (!renderer) renderer = std::make_unique<Gl1Renderer>();
    return *renderer;
}

void Renderer::install(std::unique_ptr<Renderer> renderer) { installed() = std::move(renderer); }

}  // namespace render
