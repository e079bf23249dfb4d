// SPDX-License-Identifier: GPL-3.0-or-later
// The renderers a build can draw with, by the names the command line gives
// them ("gl1", "gles2"). What it does not do: install one (the entry point
// does, with Renderer::install, before the window is made).
#pragma once

#include <memory>
#include <string>

#include "render/renderer.h"

namespace render {

// True for a name of a renderer the game has ("gl1", "gles2"), built into
// this program or not.
bool isRendererName(const std::string& name);
// A new renderer of that name, or null when this build has none of it
// (then why says so, in a sentence for the player).
std::unique_ptr<Renderer> makeRenderer(const std::string& name, std::string& why);
// The renderer used when none is chosen: gl1 where this build has it, else
// gles2 (a build has at least one of them).
std::unique_ptr<Renderer> makeDefaultRenderer();

}  // namespace render
