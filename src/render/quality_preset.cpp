// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/quality_preset.h"

#include <GL/gl.h>

#include <cctype>

namespace {

// Holds the process-wide quality choice in one variable and converts levels to and from text.
// Detection only returns a level: forCurrentRenderer passes the driver's string to forRenderer,
// and neither stores the result, so it takes effect only once given to choose.
QualityPreset::Level chosen = QualityPreset::FULL;

}  // namespace

QualityPreset::Level QualityPreset::current() { return chosen; }

void QualityPreset::choose(Level level) { chosen = level; }

bool QualityPreset::parse(const std::string& text, Level& out) {
    if (text == "full") {
        out = FULL;
    } else if (text == "fast") {
        out = FAST;
    } else {
        return false;
    }
    return true;
}

const char* QualityPreset::name(Level level) { return level == FAST ? "fast" : "full"; }

QualityPreset::Level QualityPreset::forRenderer(const char* renderer) {
    if (renderer == nullptr) return FULL;
    std::string lower(renderer);
    // tolower needs a value in unsigned char's range, so a negative char is converted first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* software : {"llvmpipe", "softpipe", "swiftshader"}) {
        if (lower.find(software) != std::string::npos) return FAST;
    }
    return FULL;
}

QualityPreset::Level QualityPreset::forCurrentRenderer() {
    return forRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
