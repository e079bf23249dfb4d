// SPDX-License-Identifier: GPL-3.0-or-later
// What the renderer comparisons share: installing a backend by name on the
// headless context, reading a frame back, and comparing two frames of the
// same view (gl1 against gles2): a frame passes when at most 0.5 % of its
// pixels differ by more than 8 levels in a channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rendererpair {

// Installs the renderer of that name and writes its baseline in the current
// context; false (with a message) when it cannot start.
bool install(const char* name);
// Puts back the default renderer.
void uninstall();
// The whole drawable, bottom row first, RGBA.
std::vector<std::uint8_t> readFrame(int width, int height);

// Share (0 .. 1) of the pixels that differ by more than 8 levels in any
// colour channel.
double farApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

class Tally {
public:
    // Compares one frame pair, prints its share, writes OUT_DIR/NAME.png
    // (gl1 | gles2 | differences) and keeps the worst.
    void compare(const std::string& outDir, const std::string& name, const std::vector<std::uint8_t>& gl1,
                 const std::vector<std::uint8_t>& gles2, int width, int height);
    // Prints the worst frame; true when every frame passed.
    bool report() const;

private:
    int frames_ = 0, failed_ = 0;
    double worst_ = -1.0;
    std::string worstName_;
};

}  // namespace rendererpair
